#include "casm/UFNoteMute.h"

#include "ui/ButtonPanel.h"
#include "model/ChordMute.h"
#include "model/NoteFunc.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFormNoteMute* FormNoteMute = nullptr;

TFormNoteMute::TFormNoteMute(QWidget* owner) : TCasmDialog(owner, "FormNoteMute")
{
    setWindowTitle(Lang(267, "Note Mute"));
    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName("CheckListBox1");
    QFont listFont("Arial");
    listFont.setPixelSize(12);
    CheckListBox1->setFont(listFont);
    for (const char* name : NoteNames) {
        auto* item = new QListWidgetItem(name, CheckListBox1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    ButtonAll = NewDialogButton(this, "ButtonAll", Lang(251, "&Check All"));
    ButtonUnselectAll = NewDialogButton(this, "ButtonUnselectAll", Lang(252, "U&ncheck All"));
    Label1 = new QLabel(Lang(268, "Unchecked notes will be muted..."), this);
    Label1->setObjectName("Label1");
    QWidget* buttons = NewOkCancelPanel(ButtonOK, ButtonCancel);

    auto* side = new QVBoxLayout;
    side->addWidget(ButtonAll);
    side->addWidget(ButtonUnselectAll);
    side->addWidget(Label1);
    side->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addWidget(CheckListBox1, 1);
    body->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);
    resize(315, 320);

    connect(CheckListBox1, &QListWidget::itemChanged, this, [this] { CheckListBox1ClickCheck(); });
    connect(ButtonAll, &QPushButton::clicked, this, [this] {
        SetNoNoteMuted(NoteMute);
        SetNoteMute(NoteMute);
    });
    connect(ButtonUnselectAll, &QPushButton::clicked, this, [this] {
        SetAllNotesMuted(NoteMute);
        SetNoteMute(NoteMute);
    });
    ScaleWhenAsked();
}

void TFormNoteMute::FormShow()
{
    UpdateChecks();
    SizeListRows(*CheckListBox1, 4);
}

void TFormNoteMute::UpdateChecks()
{
    updating_ = true;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        CheckListBox1->item(i)->setCheckState(NoteMuteGet(NoteMute, i) ? Qt::Checked : Qt::Unchecked);
    updating_ = false;
}

void TFormNoteMute::SetNoteMute(const uint8_t* value)
{
    NoteMute[0] = value[0];
    NoteMute[1] = value[1];
    UpdateChecks();
}

void TFormNoteMute::CheckListBox1ClickCheck()
{
    if (updating_)
        return;
    // Only the bits of the 12 notes: the high half of byte 0 stays as preset.
    for (int i = 0; i < CheckListBox1->count(); ++i)
        NoteMuteSet(NoteMute, i, CheckListBox1->item(i)->checkState() == Qt::Checked);
}
