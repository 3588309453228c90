#include "casm/ChordPicker.h"

#include "ui/ButtonPanel.h"
#include "ui/RadioGroup.h"
#include "model/ChordMute.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TChordPickerDialog::TChordPickerDialog(QWidget* owner, const char* name, int captionNumber, const char* caption,
                                       const char* useForAll)
    : TCasmDialog(owner, name)
{
    setWindowTitle(Lang(captionNumber, caption));
    auto* panelMain = new QFrame(this);
    panelMain->setObjectName("PanelMain");
    panelMain->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panelMain->setLineWidth(2);
    mainRow_ = new QHBoxLayout;
    CheckBoxAll = new QCheckBox(Lang(211, useForAll), panelMain);
    CheckBoxAll->setObjectName("CheckBoxAll");
    auto* column = new QVBoxLayout(panelMain);
    column->addLayout(mainRow_, 1);
    column->addWidget(CheckBoxAll);

    ButtonAssign = NewResultButton("ButtonAssign", Lang(210, "&Assign"), mrOk);
    ButtonAssign->setDefault(true);
    ButtonCancel = NewResultButton("ButtonCancel", Lang(81, "&Cancel"), mrCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panelMain, 1);
    layout->addWidget(new TButtonPanel(this, ButtonAssign, ButtonCancel));
}

TRadioGroup* TChordPickerDialog::AddChordRootGroup()
{
    QStringList roots;
    for (const char* name : KeyNames)
        roots << name;
    auto* group = new TRadioGroup(QStringLiteral("Chord Root"), roots, this);
    group->setObjectName("RadioGroupChordRoot");
    mainRow_->addWidget(group);
    return group;
}

TRadioGroup* TChordPickerDialog::AddChordTypeGroup()
{
    QStringList types;
    for (const char* name : ChordTypeNames)
        types << name;
    auto* group = new TRadioGroup(QStringLiteral("Chord Type"), types, this, 3);
    group->setObjectName("RadioGroupChordType");
    mainRow_->addWidget(group, 1);
    return group;
}
