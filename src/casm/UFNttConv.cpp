#include "casm/UFNttConv.h"

#include "model/Conv.h"
#include "ui/ButtonPanel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormNttConv* FormNttConv = nullptr;

namespace {

const char* const kSff2Names[TFormNttConv::kRows] = {
    "Bypass",         "Melody",                "Chord",         "Melodic minor ",
    "Melodic minor 5th Var.", "Harmonic minor", "Harmonic minor 5th Var", "Natural minor",
    "Natural minor 5th Var",  "Dorian",         "Dorian 5th Var"};
const QStringList kSff1Names = {"Bypass", "Melody", "Chord", "Bass", "Melodic Minor", "Harmonic Minor"};

}  // namespace

TFrameNttConv::TFrameNttConv(QWidget* parent) : QWidget(parent)
{
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sLabel1 = new QLabel(">>", this);
    ComboBox = new QComboBox(this);
    ComboBox->setObjectName("ComboBox");
    ComboBox->addItems(kSff1Names);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(Label1, 1);
    layout->addWidget(sLabel1);
    layout->addWidget(ComboBox, 1);
}

TFormNttConv::TFormNttConv(QWidget* owner) : TCasmDialog(owner, "FormNttConv", false)
{
    setWindowTitle(Lang(559, "NTT conversion setup"));
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < kRows; ++i) {
        Frames[size_t(i)] = new TFrameNttConv(this);
        Frames[size_t(i)]->setObjectName(QString("FrameNttConv%1").arg(i));
        Frames[size_t(i)]->Label1->setText(kSff2Names[i]);
        layout->addWidget(Frames[size_t(i)]);
    }
    ButtonDefault = NewDialogButton(this, "ButtonDefault", Lang(390, "Default"));
    auto* defaultRow = new QHBoxLayout;
    defaultRow->addStretch(1);
    defaultRow->addWidget(ButtonDefault);
    layout->addLayout(defaultRow);
    layout->addStretch(1);
    QWidget* buttons = NewOkCancelPanel(ButtonOK, ButtonCancel);
    // OK stores the table before it closes.
    disconnect(ButtonOK, &QPushButton::clicked, this, nullptr);
    connect(ButtonOK, &QPushButton::clicked, this, &TFormNttConv::ButtonOKClick);
    connect(ButtonDefault, &QPushButton::clicked, this, &TFormNttConv::ButtonDefaultClick);
    layout->addWidget(buttons);
    resize(429, 472);
    ShowTable(NttTable);
}

void TFormNttConv::ShowTable(const uint8_t* table)
{
    for (int i = 0; i < kRows; ++i) {
        QComboBox* combo = Frames[size_t(i)]->ComboBox;
        combo->setCurrentIndex(table[i] < combo->count() ? table[i] : -1);
    }
}

void TFormNttConv::ButtonDefaultClick()
{
    ShowTable(NttTableDefault);
}

void TFormNttConv::ButtonOKClick()
{
    // A row without a choice keeps its entry: no entry ever leaves 0..5.
    for (int i = 0; i < kRows; ++i) {
        const int chosen = Frames[size_t(i)]->ComboBox->currentIndex();
        if (chosen >= 0)
            NttTable[i] = uint8_t(chosen);
    }
    done(mrOk);
}
