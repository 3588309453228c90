/*
 * A dialog that lists the effect definition files the model uses, each with a check box, rebuilt
 * from XgData every time it is shown. The list's context menu adds an ini file picked from the
 * data folder or the program's folder; AddFile checks that the file has a TYPE section and copies
 * it into the data folder. OK writes the checked names back to XgData in list order only when
 * IsChanged finds a difference, then sets Changed and closes with 1. Cancel closes with 2.
 */
#include "xg/UFEffManager.h"
#include "services/DataFiles.h"
#include "services/FastIni.h"
#include "services/Func.h"
#include "services/Lang.h"
#include "services/Xg.h"
#include "ui/ButtonPanel.h"
#include "ui/DialogService.h"
#include "ui/WindowSettings.h"
#include "ui/SmallDialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// Null until it is assigned.
TFormEffManager* FormEffManager = nullptr;

namespace {

// The two buttons stand this far from the middle of their panel.
constexpr int kManagerButtonGap = 16;

std::vector<std::string> ListedEffectFiles()
{
    std::vector<std::string> files;
    XgData.GetEffectFiles(files);
    return files;
}

} // namespace

TFormEffManager::TFormEffManager(QWidget* owner) : QDialog(owner)
{
    setObjectName("FormEffManager");
    setWindowTitle(LangQ(631, "Effects manager"));
    auto* layout = new QVBoxLayout(this);
    CheckListBox1 = new QListWidget(this);
    // ActionsContextMenu makes the two actions below the list's right-click menu.
    CheckListBox1->setContextMenuPolicy(Qt::ActionsContextMenu);
    pmAdd = new QAction(LangQ(645, "Add file ..."), CheckListBox1);
    pmAddStandard = new QAction(LangQ(646, "Add standard file ..."), CheckListBox1);
    CheckListBox1->addAction(pmAdd);
    CheckListBox1->addAction(pmAddStandard);
    connect(pmAdd, &QAction::triggered, this, [this] { AddFrom(DataFolder); });
    connect(pmAddStandard, &QAction::triggered, this, [this] { AddFrom(GetExeFolder()); });
    layout->addWidget(CheckListBox1, 1);
    Panel1 = new QWidget(this);
    Panel1->setFixedHeight(40);
    ButtonOK = new QPushButton(LangQ(80, "OK"), Panel1);
    ButtonCancel = new QPushButton(LangQ(81, "Cancel"), Panel1);
    connect(ButtonOK, &QPushButton::clicked, this, &TFormEffManager::ButtonOKClick);
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { done(2); });
    for (QPushButton* button : {ButtonOK, ButtonCancel})
        button->resize(button->sizeHint());
    // Never narrower than the two buttons either side of its middle.
    Panel1->setMinimumWidth(ButtonPanelMinimumWidth(ButtonOK, ButtonCancel, kManagerButtonGap));
    layout->addWidget(Panel1);
    resize(360, 320);
    ApplyWindowScale(*this);
}

void TFormEffManager::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFormEffManager::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Each button sits 16 pixels from the panel's middle, at y 6. Example: a panel 300 wide and an
    // OK button 75 wide put OK at 59 and Cancel at 166.
    const int half = Panel1->width() / 2;
    ButtonOK->move(half - ButtonOK->width() - kManagerButtonGap, 6);
    ButtonCancel->move(half + kManagerButtonGap, 6);
}

void TFormEffManager::AppendLine(const QString& fileName, bool checked)
{
    auto* item = new QListWidgetItem(fileName, CheckListBox1);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    // Each row is the font's height plus 8 pixels.
    item->setSizeHint(QSize(-1, QFontMetrics(CheckListBox1->font()).height() + 8));
}

void TFormEffManager::FormShow()
{
    CheckListBox1->clear();
    // A file is checked only when FindDataFile finds it.
    for (const std::string& file : ListedEffectFiles())
        AppendLine(QString::fromStdString(file), !FindDataFile(file).empty());
}

bool TFormEffManager::Listed(const QString& fileName) const
{
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->text().compare(fileName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void TFormEffManager::AddFrom(const std::string& folder)
{
    TFileDialogRequest request;
    request.Folder = QString::fromStdString(folder);
    request.Filters = {"ini files (*.ini)"};
    request.MustExist = true;
    // A cancelled file dialog adds nothing.
    if (Dialogs().OpenFile(this, request))
        AddFile(request.FileName.toStdString());
}

void TFormEffManager::AddFile(const std::string& path)
{
    const QFileInfo source(QString::fromStdString(path));
    const QString fileName = source.fileName();
    TFastIniFile definition(path);
    // A file without a TYPE section is refused before anything is copied.
    if (!definition.SectionExists("TYPE")) {
        WindowSettings().ShowErrorMessage(this, "File is not effect ...\n" + fileName.toStdString(),
                                          LangText(366, "Error"));
        return;
    }
    const QString target = QDir(QString::fromStdString(DataFolder)).filePath(fileName);
    const bool inDataFolder =
        QDir::cleanPath(source.absolutePath()) == QDir::cleanPath(QString::fromStdString(DataFolder));
    // The data folder's file of that name, letter case ignored, as the
    // model finds it; it is never overwritten.
    const auto targetExists = [&] { return !FindFileInFolder(DataFolder, fileName.toStdString()).empty(); };
    // No copy is made for a file already in the data folder, or when a file of its name already
    // exists there. A failed copy shows an error and adds nothing.
    if (!inDataFolder && !targetExists() && !QFile::copy(source.absoluteFilePath(), target)) {
        WindowSettings().ShowErrorMessage(this, LangText(116, "Unable to save...") + "\n" + target.toStdString(),
                                          LangText(366, "Error"));
        return;
    }
    // Checked after the copy, so a row is added only when the file is now in the data folder and
    // not yet listed; it is added checked.
    if (targetExists() && !Listed(fileName))
        AppendLine(fileName, true);
}

bool TFormEffManager::IsChanged() const
{
    const std::vector<std::string> listed = ListedEffectFiles();
    // A row count that differs from the number of loaded effects counts as a change.
    if (CheckListBox1->count() != XgData.Effects.Count())
        return true;
    for (int i = 0; i < CheckListBox1->count(); ++i) {
        const QListWidgetItem* item = CheckListBox1->item(i);
        // Any unchecked row is a change. So is a name that differs from the model's file at the
        // same position, with letter case counted.
        if (item->checkState() != Qt::Checked)
            return true;
        if (i >= int(listed.size()) || item->text().toStdString() != listed[i])
            return true;
    }
    return false;
}

void TFormEffManager::ButtonOKClick()
{
    // Without a change, the model is left alone and Changed stays as it was.
    if (IsChanged()) {
        std::vector<std::string> files;
        for (int i = 0; i < CheckListBox1->count(); ++i)
            if (CheckListBox1->item(i)->checkState() == Qt::Checked)
                files.push_back(CheckListBox1->item(i)->text().toStdString());
        // Only checked rows are written, in the list's order.
        XgData.SetEffectFiles(files);
        Changed = true;
    }
    done(1);
}
