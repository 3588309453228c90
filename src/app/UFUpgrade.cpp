#include "app/UFUpgrade.h"

#include "app/UFMessage.h"
#include "app/UFUpgradeLoad.h"
#include "app/UpdateHttp.h"
#include "services/Lang.h"
#include "services/ReleaseNotes.h"
#include "ui/DialogService.h"
#include "ui/DisplayText.h"
#include "ui/WindowSettings.h"
#include "ui/SmallDialog.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

TFormUpgrade* FormUpgrade = nullptr;

namespace {

constexpr int kUpgradeIconSize = 16;
// Release notes beyond this size are refused: they are a page of text.
constexpr qsizetype kMaxNotesBytes = 1 << 20;

void DrawLetterI(QPainter& p, const QColor& colour)
{
    p.setPen(QPen(colour, 2));
    p.drawPoint(QPointF(8, 4.5));
    p.drawLine(QPointF(8, 7), QPointF(8, 12));
}

void DrawInformation(QPainter& p)
{
    p.setBrush(QColor(40, 100, 200));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(1, 1, 14, 14));
    DrawLetterI(p, Qt::white);
}

void DrawCheckMark(QPainter& p)
{
    p.setPen(QPen(QColor(30, 150, 40), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)}));
}

void DrawVote(QPainter& p)
{
    // A ballot box with a paper going in.
    p.setPen(QPen(QColor(90, 60, 20), 1));
    p.setBrush(QColor(230, 180, 90));
    p.drawRect(QRectF(2.5, 7.5, 11, 7));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5.5, 1.5, 5, 7));
    p.drawLine(QPointF(4, 8.5), QPointF(12, 8.5));
}

void DrawBeetle(QPainter& p)
{
    p.setPen(QPen(Qt::black, 1));
    for (double y : {6.0, 9.0, 12.0}) {
        p.drawLine(QPointF(2, y), QPointF(14, y));
    }
    p.setBrush(QColor(190, 40, 30));
    p.drawEllipse(QRectF(4, 4, 8, 11));
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(5.5, 1, 5, 4));
    p.drawLine(QPointF(8, 5), QPointF(8, 15));
}

void DrawWarning(QPainter& p)
{
    p.setPen(QPen(QColor(120, 90, 0), 1));
    p.setBrush(QColor(250, 200, 30));
    p.drawPolygon(QPolygonF({QPointF(8, 1), QPointF(15, 14.5), QPointF(1, 14.5)}));
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(QPointF(8, 5.5), QPointF(8, 10));
    p.drawPoint(QPointF(8, 12.5));
}

void DrawInformationSquare(QPainter& p)
{
    p.setBrush(QColor(235, 240, 255));
    p.setPen(QPen(QColor(40, 100, 200), 1));
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2, 2);
    DrawLetterI(p, QColor(40, 100, 200));
}

void DrawTag(QPainter& p)
{
    QPainterPath tag;
    tag.moveTo(1.5, 7.5);
    tag.lineTo(7.5, 1.5);
    tag.lineTo(14.5, 1.5);
    tag.lineTo(14.5, 8.5);
    tag.lineTo(8.5, 14.5);
    tag.closeSubpath();
    p.setPen(QPen(QColor(130, 80, 20), 1));
    p.setBrush(QColor(240, 200, 120));
    p.drawPath(tag);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(10, 3.5, 2.5, 2.5));
}

QIcon DrawIcon(int index)
{
    static void (*const painters[UpgradeIconCount])(QPainter&) = {
        DrawInformation, DrawCheckMark, DrawVote, DrawBeetle, DrawWarning, DrawInformationSquare, DrawTag};
    QPixmap pixmap(kUpgradeIconSize, kUpgradeIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painters[index](painter);
    painter.end();
    return QIcon(pixmap);
}

QTreeWidgetItem* NewTreeItem(const std::string& text, int icon)
{
    auto* item = new QTreeWidgetItem(QStringList(QString::fromStdString(text)));
    item->setIcon(0, UpgradeIcon(icon));
    item->setData(0, Qt::UserRole, icon);
    return item;
}

QTreeWidget* NewTree(const char* name)
{
    auto* tree = new QTreeWidget;
    tree->setObjectName(name);
    tree->setHeaderHidden(true);
    tree->setIconSize(QSize(kUpgradeIconSize, kUpgradeIconSize));
    return tree;
}

QString ErrorTitle()
{
    return LangQ(366, "Error");
}

// What the answer calls for: an error box, the update window or the note
// that this is the newest version.
void ShowNotes(QWidget* owner, bool silent, const QByteArray& body)
{
    if (body.isEmpty()) {
        ShowErrorMessage(owner, LangText(460, "Couldn't get version history"), ErrorTitle().toStdString());
        return;
    }
    const std::vector<std::string> lines =
        SplitReleaseNotes(DisplayText(std::string_view(body.constData(), size_t(body.size()))).toStdString());
    auto* form = new TFormUpgrade(owner);
    FormUpgrade = form;
    const int newer = form->LoadReleaseTree(lines);
    form->LoadPlansTree(lines);
    form->LoadAuthorNote(lines);
    int result = 0;
    if (newer > 0)
        result = Dialogs().ExecModal(*form);
    const ProgramVersion newest = form->Newest;
    delete form;
    FormUpgrade = nullptr;
    if (newer == 0) {
        if (!silent)
            ShowInfoMessage(owner, LangText(461, "You are using the latest version") + "...",
                            LangText(462, "Program update"));
    } else if (result == 1) {
        StartDownload(owner, newest);
    }
}

void ShowAnswer(QWidget* owner, bool silent, const HTTPS_RESULT& result, const QByteArray& body, bool tooLarge)
{
    const std::string title = ErrorTitle().toStdString();
    if (tooLarge)
        ShowErrorMessage(owner, HttpGetErrorText("the release notes are larger than 1 MiB", result.Status), title);
    else if (result.Failed)
        ShowErrorMessage(owner, HttpGetErrorText(result.ErrorText, result.Status), title);
    else if (result.Status >= 400)
        ShowErrorMessage(owner, LangText(460, "Couldn't get version history") + "...\n" + result.StatusText.toStdString(),
                         title);
    else
        ShowNotes(owner, silent, body);
}

class TUpdateCheck;
// The check waiting for its answer; null when none.
QPointer<TUpdateCheck> RunningCheck;

// One check waiting for its answer; it goes when the answer came (or with
// its owner, which ends the request).
class TUpdateCheck : public QObject {
public:
    TUpdateCheck(QWidget* owner, bool silent) : QObject(owner), owner_(owner), silent_(silent)
    {
        connect(&http_, &THttpsGet::BodyData, this, [this](const QByteArray& bytes) { Take(bytes); });
        connect(&http_, &THttpsGet::Finished, this, [this](const HTTPS_RESULT& result) { Finish(result); });
    }
    void Start(const QUrl& url) { http_.Start(url); }

private:
    void Take(const QByteArray& bytes)
    {
        body_ += bytes;
        if (body_.size() > kMaxNotesBytes) {
            tooLarge_ = true;
            http_.Abort();
        }
    }
    // The windows of the answer run their own event loops: the check is
    // done with before they are shown.
    void Finish(const HTTPS_RESULT& result)
    {
        QWidget* owner = owner_;
        const bool silent = silent_;
        const QByteArray body = std::move(body_);
        const bool tooLarge = tooLarge_;
        deleteLater();
        RunningCheck = nullptr;
        ShowAnswer(owner, silent, result, body, tooLarge);
    }

    QWidget* owner_;
    bool silent_;
    THttpsGet http_;
    QByteArray body_;
    bool tooLarge_ = false;
};

}  // namespace

QIcon UpgradeIcon(int index)
{
    static std::vector<QIcon> icons;
    if (icons.empty())
        for (int i = 0; i < UpgradeIconCount; ++i)
            icons.push_back(DrawIcon(i));
    return index >= 0 && index < UpgradeIconCount ? icons[size_t(index)] : QIcon();
}

TFormUpgrade::TFormUpgrade(QWidget* owner) : QDialog(owner)
{
    setObjectName("FormUpgrade");
    setWindowTitle(LangQ(462, "Program update"));
    InstalledLabel = new QLabel(LangQ(466, "Installed version"));
    VersionLabel = new QLabel("--------");
    VersionLabel->setObjectName("VersionLabel");
    if (GetFileVersion(QCoreApplication::applicationFilePath().toStdString(), Installed)) {
        VersionLabel->setText(QString::fromStdString(VersionText(Installed)));
        QFont bold = VersionLabel->font();
        bold.setBold(true);
        VersionLabel->setFont(bold);
    }
    UpdateButton = new QPushButton(LangQ(467, "Update"));
    UpdateButton->setObjectName("UpdateButton");
    connect(UpdateButton, &QPushButton::clicked, this, [this] { done(1); });
    auto* top = new QHBoxLayout;
    top->addWidget(InstalledLabel);
    top->addWidget(VersionLabel);
    top->addStretch(1);
    top->addWidget(UpdateButton);

    ReleaseTree = NewTree("ReleaseTree");
    PlansTree = NewTree("PlansTree");
    AuthorGroup = new QGroupBox(LangQ(475, "From the author"));
    AuthorNote = new QPlainTextEdit("Thank you for using Brevanto.");
    AuthorNote->setObjectName("AuthorNote");
    AuthorNote->setReadOnly(true);
    auto* authorLayout = new QVBoxLayout(AuthorGroup);
    authorLayout->addWidget(AuthorNote);
    auto* plansPage = new QWidget;
    auto* plansLayout = new QVBoxLayout(plansPage);
    plansLayout->addWidget(PlansTree, 2);
    plansLayout->addWidget(AuthorGroup, 1);

    Pages = new QTabWidget;
    Pages->addTab(ReleaseTree, " " + LangQ(471, "Release Information") + " ");
    Pages->addTab(plansPage, " " + LangQ(472, "Plans") + " ");
    Pages->setCurrentIndex(0);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Pages, 1);
    resize(560, 420);
    ApplyWindowScale(*this);
}

int TFormUpgrade::LoadReleaseTree(const std::vector<std::string>& lines)
{
    ReleaseTree->clear();
    const std::vector<RELEASE_VERSION> versions = ParseReleaseVersions(lines, Installed);
    if (!versions.empty())
        Newest = versions.front().Version;
    for (const RELEASE_VERSION& version : versions) {
        auto* node = NewTreeItem(LangText(473, "Version") + ": " + VersionText(version.Version) + "  " +
                                     LangText(474, "Date") + ": " + version.Date,
                                 0);
        for (const RELEASE_ENTRY& change : version.Changes)
            node->addChild(NewTreeItem(change.Text, change.Icon));
        ReleaseTree->addTopLevelItem(node);
    }
    ReleaseTree->expandAll();
    if (ReleaseTree->topLevelItemCount() > 0)
        ReleaseTree->setCurrentItem(ReleaseTree->topLevelItem(0));
    return int(versions.size());
}

int TFormUpgrade::LoadPlansTree(const std::vector<std::string>& lines)
{
    PlansTree->clear();
    const std::vector<RELEASE_ENTRY> plans = ParsePlans(lines);
    for (const RELEASE_ENTRY& plan : plans)
        PlansTree->addTopLevelItem(NewTreeItem(plan.Text, plan.Icon));
    return int(plans.size());
}

int TFormUpgrade::LoadAuthorNote(const std::vector<std::string>& lines)
{
    bool found = false;
    const std::vector<std::string> note = ParseAuthorNote(lines, found);
    if (!found)
        return 0;
    AuthorNote->clear();
    for (const std::string& line : note)
        AuthorNote->appendPlainText(QString::fromStdString(line));
    return int(note.size());
}

void CheckForUpdate(QWidget* owner, bool silent)
{
    if (RunningCheck)
        return;
    std::string whyNot;
    const QUrl url = UpdateUrl(kReleaseNotesPath, whyNot);
    if (url.isEmpty()) {
        // Without a server the quiet check has nothing to do.
        if (!silent)
            ShowErrorMessage(owner, HttpGetErrorText(QString::fromStdString(whyNot), 0), ErrorTitle().toStdString());
        return;
    }
    RunningCheck = new TUpdateCheck(owner, silent);
    RunningCheck->Start(url);
}

bool IsUpdateCheckRunning()
{
    return !RunningCheck.isNull();
}
