#include "app/UFAbout.h"

#include "app/UMain.h"
#include "services/Func.h"
#include "services/Lang.h"
#include "ui/Opener.h"
#include "ui/ProgramIcon.h"
#include "ui/WindowSettings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TFormAbout* FormAbout = nullptr;

namespace {

const char* const kHomePage = "https://brevanto.org/";
const char* const kHomePageRussian = "https://brevanto.org/ru/";

}  // namespace

QString VersionLine()
{
    ProgramVersion v = GetProgramVersion();
    return QString("Version %1.%2.%3.%4").arg(v.Major).arg(v.Minor).arg(v.Release).arg(v.Build);
}

QString TFormAbout::HomePage(const std::string& languageFile)
{
    return languageFile == "Russian.lng" ? kHomePageRussian : kHomePage;
}

TFormAbout::TFormAbout(QWidget* owner) : QDialog(owner)
{
    setObjectName("FormAbout");
    setWindowTitle("About");
    setWindowTitle(QString::fromStdString(LangText(82, windowTitle().toStdString())));

    Pages = new QTabWidget(this);
    auto* info = new QWidget;
    auto* picture = new QLabel(info);
    picture->setPixmap(ProgramPicture());
    TitleLabel = new QLabel("Brevanto", info);
    QFont titleFont = TitleLabel->font();
    titleFont.setPointSize(titleFont.pointSize() + 6);
    titleFont.setBold(true);
    TitleLabel->setFont(titleFont);
    VersionLabel = new QLabel(VersionLine(), info);
    TranslatorLabel = new QLabel(QString::fromStdString(LangText(365, "")), info);
    auto* maker = new QLabel("The Brevanto developers", info);
    QString page = HomePage(Language);
    LinkLabel = new QLabel(QString("<a href=\"%1\">%1</a>").arg(page), info);
    LinkLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(LinkLabel, &QLabel::linkActivated, this, [](const QString& link) { Opener().OpenUrl(QUrl(link)); });

    auto* text = new QVBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(TitleLabel), static_cast<QWidget*>(VersionLabel),
                       static_cast<QWidget*>(TranslatorLabel), static_cast<QWidget*>(maker),
                       static_cast<QWidget*>(LinkLabel)})
        text->addWidget(w);
    text->addStretch(1);
    auto* infoLayout = new QHBoxLayout(info);
    infoLayout->addWidget(picture, 0, Qt::AlignTop);
    infoLayout->addLayout(text, 1);
    Pages->addTab(info, QString::fromStdString(" " + LangText(718, "Info") + " "));

    auto* author = new QWidget;
    auto* authorLayout = new QVBoxLayout(author);
    authorLayout->addWidget(new QLabel("Thank you for using Brevanto.", author), 0, Qt::AlignHCenter);
    Pages->addTab(author, QString::fromStdString(" " + LangText(719, "From the author") + " "));
    Pages->setTabVisible(1, false);

    OkButton = new QPushButton("OK", this);
    OkButton->setObjectName("ButtonOK");
    OkButton->setDefault(true);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;  // keeps the button centred on every resize
    buttons->addStretch(1);
    buttons->addWidget(OkButton);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Pages, 1);
    layout->addLayout(buttons);
    ApplyWindowScale(*this);
    setFixedSize(sizeHint().expandedTo(QSize(420, 260)));
}
