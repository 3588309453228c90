#include "events/UFKeyAfter.h"

#include "events/UpDownEdit.h"
#include "model/EventValues.h"
#include "services/Func.h"
#include "ui/UFSelNote.h"
#include "ui/WindowSettings.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QSlider>
#include <QToolButton>

TFormKeyAfter* FormKeyAfter = nullptr;

namespace {

// A few piano keys: the picture of the button that opens the note picker.
QIcon KeyboardIcon()
{
    QPixmap picture(22, 16);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, 21, 15);
    for (int x = 4; x < 22; x += 4)
        painter.drawLine(x, 0, x, 15);
    for (int x : {3, 7, 15})
        painter.fillRect(x, 0, 3, 9, Qt::black);
    return QIcon(picture);
}

}  // namespace

TFormKeyAfter::TFormKeyAfter(QWidget* owner, int value, int note)
    : TSmallDialog(owner, "FormKeyAfter"), Value(value), Note(note)
{
    setWindowTitle(LangQ(288, "Key after-touch"));
    GroupBox2 = new QGroupBox(LangQ(289, "Note"), Client);
    GroupBox2->setObjectName("GroupBox2");
    EditN = new QLineEdit(GroupBox2);
    EditN->setObjectName("EditN");
    sSpeedButton1 = new QToolButton(GroupBox2);
    sSpeedButton1->setObjectName("sSpeedButton1");
    sSpeedButton1->setIcon(KeyboardIcon());
    auto* noteRow = new QHBoxLayout(GroupBox2);
    noteRow->addWidget(EditN);
    noteRow->addWidget(sSpeedButton1);

    GroupBox1 = new QGroupBox(LangQ(290, "Velocity"), Client);
    GroupBox1->setObjectName("GroupBox1");
    TrackBar = NewValueTrackBar(GroupBox1, 16);
    EditV = new QLineEdit(GroupBox1);
    EditV->setObjectName("EditV");
    auto* valueRow = new QHBoxLayout(GroupBox1);
    valueRow->addWidget(TrackBar);
    valueRow->addWidget(EditV, 0, Qt::AlignTop);

    auto* layout = new QHBoxLayout(Client);
    layout->addWidget(GroupBox2, 0, Qt::AlignTop);
    layout->addWidget(GroupBox1);

    // What the window shows when it is created.
    (new TTrackBarValue(TrackBar, EditV, Value))->Show();
    updating_ = true;
    if (Note < 0) {
        GroupBox2->hide();
        setWindowTitle(LangQ(291, "Channel after-touch"));
    } else {
        EditN->setText(QString::number(Note));
    }
    updating_ = false;

    connect(EditN, &QLineEdit::textChanged, this, &TFormKeyAfter::EditNChange);
    connect(EditN, &QLineEdit::editingFinished, this, [this] { EditN->setText(QString::number(Note)); });
    connect(sSpeedButton1, &QToolButton::clicked, this, &TFormKeyAfter::sSpeedButton1Click);
    ApplyWindowScale(*this);
}

void TFormKeyAfter::EditNChange(const QString& text)
{
    if (!updating_)
        Note = ClampDataByte(TextToInt(text.toStdString()));
}

void TFormKeyAfter::sSpeedButton1Click()
{
    if (PickNote(this, Note)) {
        updating_ = true;
        EditN->setText(QString::number(Note));
        updating_ = false;
    }
}
