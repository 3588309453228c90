#include "app/UFExtEditWait.h"

#include "services/Lang.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <filesystem>

TFormExtEditWait* FormExtEditWait = nullptr;
TFormExtEditWait* FormExtEditWaitMain = nullptr;

std::string ExtEditWaitText(int trackIndex, const std::string& fileName)
{
    std::string text = LangText(576, "   Waiting for the completion of editing the MIDI file");
    text += " '" + std::filesystem::path(fileName).filename().string() + "' ";
    text += " (";
    if (trackIndex == -1)
        text += LangText(577, "The style data") + ")";
    else
        text += LangText(578, "The OTS track") + " " + std::to_string(trackIndex + 1) + ")";
    return text;
}

TFormExtEditWait::TFormExtEditWait(QWidget* owner, int trackIndex, const std::string& fileName)
    : QDialog(owner)
{
    setObjectName("FormExtEditWait");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("External editor");
    Label = new QLabel(QString::fromStdString(ExtEditWaitText(trackIndex, fileName)), this);
    Label->setObjectName("Label1");
    Label->setTextFormat(Qt::PlainText);  // it names the file
    Label->setAlignment(Qt::AlignCenter);
    Label->setWordWrap(true);
    QFont large = Label->font();
    large.setPointSize(large.pointSize() + 4);
    Label->setFont(large);
    Label->setMinimumSize(480, 120);
    QSizePolicy keepPlace = Label->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);  // the blinking label must not move the button
    Label->setSizePolicy(keepPlace);
    BottomPanel = new QWidget(this);
    CancelButton = new QPushButton("Cancel", BottomPanel);
    CancelButton->setObjectName("ButtonCancel");
    CancelButton->setText(QString::fromStdString(LangText(81, CancelButton->text().toStdString())));
    auto* bottom = new QHBoxLayout(BottomPanel);  // keeps the button centred on every resize
    bottom->addStretch(1);
    bottom->addWidget(CancelButton);
    bottom->addStretch(1);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label, 1);
    layout->addWidget(BottomPanel);
    Timer = new QTimer(this);
    Timer->setInterval(1000);
    connect(Timer, &QTimer::timeout, this, &TFormExtEditWait::TimerTick);
    Timer->start();
}

TFormExtEditWait::~TFormExtEditWait()
{
    FormExtEditWait = nullptr;
    FormExtEditWaitMain = nullptr;
}

void TFormExtEditWait::TimerTick()
{
    Label->setVisible(!Label->isVisible());
}
