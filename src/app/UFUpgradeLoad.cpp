#include "app/UFUpgradeLoad.h"

#include "app/UFMessage.h"
#include "services/Lang.h"
#include "services/ReleaseNotes.h"
#include "services/StyleSave.h"
#include "ui/WindowSettings.h"
#include "ui/SmallDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

TFormUpgradeLoad* FormUpgradeLoad = nullptr;

namespace {

std::string LoadErrorTitle()
{
    return LangText(366, "Error");
}

}  // namespace

TFormUpgradeLoad::TFormUpgradeLoad(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName("FormUpgradeLoad");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(LangQ(469, "Download"));
    InfoLabel = new QLabel(LangQ(468, "The Brevanto update is being downloaded"));
    ProgressLabel = new QLabel("---");
    ProgressLabel->setObjectName("ProgressLabel");
    ProgressBar = new QProgressBar;
    ProgressBar->setTextVisible(false);
    ProgressBar->setValue(0);
    BreakButton = new QPushButton(LangQ(470, "Break"));
    BreakButton->setObjectName("BreakButton");
    connect(BreakButton, &QPushButton::clicked, this, &TFormUpgradeLoad::BreakClick);
    connect(&http_, &THttpsGet::Progress, this, &TFormUpgradeLoad::OnProgress);
    connect(&http_, &THttpsGet::BodyData, this, &TFormUpgradeLoad::OnBody);
    connect(&http_, &THttpsGet::Finished, this, &TFormUpgradeLoad::OnFinished);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BreakButton);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(InfoLabel);
    layout->addWidget(ProgressLabel);
    layout->addWidget(ProgressBar);
    layout->addLayout(buttons);
    setMinimumWidth(380);
    ApplyWindowScale(*this);
}

TFormUpgradeLoad::~TFormUpgradeLoad()
{
    // A download still running ends here; an unfinished file goes with file_.
    http_.Abort();
    FormUpgradeLoad = nullptr;
}

std::string TFormUpgradeLoad::TargetFileName()
{
    return DataFolder + kInstallerFileName;
}

void TFormUpgradeLoad::SetVersionText(const std::string& text)
{
    InfoLabel->setText(InfoLabel->text() + "  " + QString::fromStdString(text));
}

void TFormUpgradeLoad::showEvent(QShowEvent* event)
{
    if (QScreen* shown = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(shown->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}

void TFormUpgradeLoad::Download()
{
    std::string whyNot;
    const QUrl url = UpdateUrl(kInstallerPath, whyNot);
    if (url.isEmpty()) {
        HTTPS_RESULT result;
        result.Failed = true;
        result.ErrorText = QString::fromStdString(whyNot);
        Report(result);
        return;
    }
    http_.Start(url);
}

// The bar counts in steps that fit its int range also for files of 2 GB and more.
void TFormUpgradeLoad::SetBarPosition(qint64 bytes)
{
    const qint64 step = Total / INT_MAX + 1;
    ProgressBar->setValue(int(bytes / step));
}

void TFormUpgradeLoad::OnProgress(qint64 received, qint64 total)
{
    if (total > 0 && total != Total) {
        Total = total;
        ProgressBar->setRange(0, int(Total / (Total / INT_MAX + 1)));
        ProgressBar->setValue(0);
        ProgressLabel->setText("0 %");
    }
    if (Total <= 0)
        return;
    received = std::min(received, Total);  // a compressed answer may count past its length
    SetBarPosition(received);
    ProgressLabel->setText(QString::number(received * 100 / Total) + " %");
    if (BreakFlag)
        http_.Abort();
}

void TFormUpgradeLoad::OnBody(const QByteArray& bytes)
{
    bodyArrived_ = true;
    if (!writeError_.isEmpty())
        return;
    if (!file_) {
        file_ = std::make_unique<QSaveFile>(QString::fromStdString(TargetFileName()));
        if (!file_->open(QIODevice::WriteOnly))
            writeError_ = file_->errorString();
    }
    if (writeError_.isEmpty() && file_->write(bytes) != bytes.size())
        writeError_ = file_->errorString();
    if (!writeError_.isEmpty())
        http_.Abort();
}

void TFormUpgradeLoad::BreakClick()
{
    BreakFlag = true;
    http_.Abort();
}

void TFormUpgradeLoad::OnFinished(const HTTPS_RESULT& result)
{
    Report(result);
}

void TFormUpgradeLoad::Report(const HTTPS_RESULT& result)
{
    const bool saved = !result.Failed && result.Status < 400 && bodyArrived_ && !BreakFlag && writeError_.isEmpty();
    if (saved)
        SaveFile();
    else if (!writeError_.isEmpty())
        ShowErrorMessage(this, SaveFailedText(TargetFileName(), writeError_.toStdString()), LoadErrorTitle());
    else if (result.Failed)
        ShowErrorMessage(this, HttpGetErrorText(result.ErrorText, result.Status), LoadErrorTitle());
    else if (!BreakFlag && (result.Status >= 400 || !bodyArrived_))
        ShowErrorMessage(this,
                         LangText(463, "Failed to download update file") + "\n" + kInstallerFileName + "...\n" +
                             result.StatusText.toStdString(),
                         LoadErrorTitle());
    file_.reset();  // not committed: the unfinished file is removed
    close();
}

void TFormUpgradeLoad::SaveFile()
{
    if (!file_->commit()) {
        ShowErrorMessage(this, SaveFailedText(TargetFileName(), file_->errorString().toStdString()), LoadErrorTitle());
        return;
    }
    ShowInfoMessage(this, LangText(469, "Download") + ":\n" + TargetFileName(), LangText(462, "Program update"));
}

void StartDownload(QWidget* owner, const ProgramVersion& newest)
{
    auto* form = new TFormUpgradeLoad(owner);
    FormUpgradeLoad = form;
    form->SetVersionText(VersionText(newest));
    form->show();
    form->Download();
}
