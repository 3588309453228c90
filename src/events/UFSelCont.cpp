#include "events/UFSelCont.h"

#include "events/UpDownEdit.h"
#include "model/EventValues.h"
#include "services/DataFiles.h"
#include "services/FastIni.h"
#include "services/Func.h"
#include "services/MidiControls.h"
#include "ui/DialogService.h"
#include "ui/WindowSettings.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>

TFormSelCont* FormSelCont = nullptr;

int ControllerLineNumber(const QString& line)
{
    return TextToInt(line.toStdString());
}

TFormSelCont::TFormSelCont(QWidget* owner, int controller, int value)
    : TSmallDialog(owner, "FormSelCont"), Controller(controller), Value(value)
{
    setWindowTitle(LangQ(304, "Select Controller"));
    ListBox = new QListWidget(Client);
    ListBox->setObjectName("ListBox");
    ListBox->setMinimumWidth(220);
    GroupBox1 = new QGroupBox(LangQ(305, "Value"), Client);
    GroupBox1->setObjectName("GroupBox1");
    TrackBar = NewValueTrackBar(GroupBox1, 10);
    EditVal = new QLineEdit(GroupBox1);
    EditVal->setObjectName("EditVal");
    EditVal->setMaximumWidth(60);
    auto* valueRow = new QHBoxLayout(GroupBox1);
    valueRow->addWidget(TrackBar);
    valueRow->addWidget(EditVal, 0, Qt::AlignTop);
    auto* layout = new QHBoxLayout(Client);
    layout->addWidget(ListBox, 1);
    layout->addWidget(GroupBox1);

    valueControls_ = new TTrackBarValue(TrackBar, EditVal, Value);
    ApplyWindowScale(*this);
}

void TFormSelCont::FormShow()
{
    FillControllerList();
    valueControls_->Show();
}

void TFormSelCont::FillControllerList()
{
    ListBox->clear();
    // The names of "Control.ini" as the program loaded them at start.
    if (!MidiControllers.IsLoaded())
        return;
    const int lineHeight = ListBox->fontMetrics().boundingRect("Yy").height() + 4;
    int chosen = -1;
    for (int key = 0; key < 128; ++key) {
        const std::string text = MidiControllers.GetName(key);
        if (text.empty())
            continue;
        auto* line = new QListWidgetItem(QString::fromStdString(text), ListBox);
        line->setSizeHint(QSize(0, lineHeight));
        if (ControllerLineNumber(line->text()) == Controller)
            chosen = ListBox->count() - 1;
    }
    // With no line of the controller's number none is chosen, and OK keeps the controller.
    ListBox->setCurrentRow(chosen);
    if (chosen < 0)
        ListBox->clearSelection();
}

void TFormSelCont::done(int result)
{
    if (result == mrOk) {
        QListWidgetItem* line = ListBox->currentItem();
        ChosenLine = line && line->isSelected() ? ListBox->row(line) : -1;
        if (ChosenLine >= 0)
            Controller = ClampDataByte(ControllerLineNumber(line->text()));
    }
    TSmallDialog::done(result);
}
