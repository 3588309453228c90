#include "app/UFControllers.h"

#include "services/FastIni.h"
#include "services/Func.h"
#include "services/MidiControls.h"

#include <QAction>
#include <QListWidget>
#include <QVBoxLayout>

TFormControllers* FormControllers = nullptr;

namespace {

constexpr const char* kControllersSection = "SelControllers";

// An item's controller number: the leading digits of its name.
int ItemController(const QListWidgetItem& item)
{
    return TextToInt(item.text().toStdString());
}

}  // namespace

TFormControllers::TFormControllers(QWidget* owner) : TSmallDialog(owner, "FormControllers")
{
    setWindowTitle("Select controllers");
    CheckListBox1 = new QListWidget(Client);
    CheckListBox1->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* all = new QAction(LangQ(199, "Select all"), CheckListBox1);
    auto* none = new QAction(LangQ(200, "Unselect all"), CheckListBox1);
    connect(all, &QAction::triggered, this, [this] { SetAllChecked(true); });
    connect(none, &QAction::triggered, this, [this] { SetAllChecked(false); });
    CheckListBox1->addActions({all, none});
    auto* column = new QVBoxLayout(Client);
    column->addWidget(CheckListBox1);
    FillList();
}

void TFormControllers::FillList()
{
    CheckListBox1->clear();
    MIDI_CONTROLLERS names;
    if (!names.Load())
        return;
    for (int number = 0; number < 128; ++number) {
        const std::string name = names.GetName(number);
        if (name.empty())
            continue;
        auto* item = new QListWidgetItem(QString::fromStdString(name), CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        const bool chosen = !SettingsIni || SettingsIni->ReadBool(kControllersSection, std::to_string(number), true);
        item->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
    }
}

void TFormControllers::SetAllChecked(bool on)
{
    for (int i = 0; i < CheckListBox1->count(); ++i)
        CheckListBox1->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

std::vector<int> TFormControllers::CheckedControllers() const
{
    std::vector<int> out;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked)
            out.push_back(ItemController(*CheckListBox1->item(i)));
    return out;
}

void TFormControllers::SaveChoices()
{
    if (!SettingsIni)
        return;
    SettingsIni->EraseSection(kControllersSection);
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->checkState() != Qt::Checked)
            SettingsIni->WriteBool(kControllersSection, std::to_string(ItemController(*CheckListBox1->item(i))), false);
}

void TFormControllers::done(int result)
{
    SaveChoices();
    TSmallDialog::done(result);
}
