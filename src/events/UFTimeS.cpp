#include "events/UFTimeS.h"

#include "events/UpDownEdit.h"
#include "ui/WindowSettings.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TFormTimeSignature* FormTimeSignature = nullptr;

namespace {

QGroupBox* NewGroup(QWidget* parent, const char* name, const QString& caption)
{
    auto* group = new QGroupBox(caption, parent);
    group->setObjectName(name);
    new QHBoxLayout(group);
    return group;
}

}  // namespace

TFormTimeSignature::TFormTimeSignature(QWidget* owner) : TSmallDialog(owner, "FormTimeSignature")
{
    setWindowTitle(LangQ(347, "Time Signature Event"));
    GroupBox1 = NewGroup(Client, "GroupBox1", LangQ(348, "Time Signature"));
    UpDownNum = NewUpDown(GroupBox1, "UpDownNum", 1, 32, 4);
    UpDownDen = NewUpDown(GroupBox1, "UpDownDen", 2, 32, 4);
    GroupBox1->layout()->addWidget(UpDownNum);
    GroupBox1->layout()->addWidget(new QLabel("/", GroupBox1));
    GroupBox1->layout()->addWidget(UpDownDen);
    GroupBox2 = NewGroup(Client, "GroupBox2", LangQ(349, "MIDI Clocks per metronome tick "));
    UpDownMet = NewUpDown(GroupBox2, "UpDownMet", 1, 128, 24);
    GroupBox2->layout()->addWidget(UpDownMet);
    GroupBox3 = NewGroup(Client, "GroupBox3", LangQ(350, "Number of 1/32 notes per 24 MIDI clocks "));
    UpDownMC32 = NewUpDown(GroupBox3, "UpDownMC32", 1, 256, 8);
    GroupBox3->layout()->addWidget(UpDownMC32);
    auto* layout = new QVBoxLayout(Client);
    layout->addWidget(GroupBox1);
    layout->addWidget(GroupBox2);
    layout->addWidget(GroupBox3);
    ApplyWindowScale(*this);
}
