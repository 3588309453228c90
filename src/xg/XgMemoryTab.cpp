/*
 * Connects the SysEx message window to its XG memory page. The tab wraps the page in a margin-free
 * layout, forwards the window's commands to it, and answers the page's host calls from the
 * window's state. FormShow fills the data kinds, loads the settings when SettingsIni is set, and
 * only then fills the list. FormClose stops a running read and saves the settings.
 */
#include "xg/XgMemoryTab.h"
#include "xg/UFSelXgTable.h"
#include "xg/UFSysExMsg.h"

#include "services/FastIni.h"
#include "services/Func.h"
#include "services/XgTables.h"

#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Holds the page's note and part; the column widths go to the second section.
constexpr const char* kXgMemorySection = "SYSEXMSG";
constexpr const char* kColumnsSection = "SysExMsg_ListView";

}  // namespace

TXgMemoryTab::TXgMemoryTab(TFormSysExMsg& form, QWidget* parent) : QWidget(parent), form_(form)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The tab is both the page's host and its Qt parent.
    Page = new TXgMemoryPage(*this, this);
    layout->addWidget(Page);
}

// The page goes first: it is this tab's child and calls it as its host.
TXgMemoryTab::~TXgMemoryTab()
{
    delete Page;
}

void TXgMemoryTab::InsertIntoMidi()
{
    Page->InsertIntoMidi();
}

void TXgMemoryTab::RemoveFromMidi()
{
    Page->RemoveFromMidi();
}

void TXgMemoryTab::PageShown()
{
    Page->ListView1Click();
}

void TXgMemoryTab::ShowItem(int index)
{
    Page->ShowXgMemoryItem(index);
}

void TXgMemoryTab::FormShow()
{
    Page->FillDataKinds();
    // Without SettingsIni nothing is loaded or saved, so the page keeps its defaults.
    if (SettingsIni)
        Page->LoadSettings(*SettingsIni, kXgMemorySection, kColumnsSection);
    Page->FillList();
}

void TXgMemoryTab::FormClose()
{
    // The read ends before the window closes its ports.
    if (Page->Reader.Reading())
        Page->StopRead();
    if (SettingsIni)
        Page->SaveSettings(*SettingsIni, kXgMemorySection, kColumnsSection);
}

int TXgMemoryTab::DeviceNumber() const
{
    return form_.Device();
}

TXgOwner* TXgMemoryTab::XgOwner() const
{
    return form_.OwnerHooks;
}

void TXgMemoryTab::XgMemoryChanged()
{
    form_.MarkXgMemoryChanged();
}

void TXgMemoryTab::ShowXgMemoryStatus(const QString&)
{
    // The text is ignored because the window builds its status line itself.
    form_.UpdateStatus();
}

void TXgMemoryTab::XgMemoryRowShown(bool shown)
{
    // The catalogue page sets the buttons for its own rows.
    if (form_.PageControl1->currentWidget() != form_.TabSheetXgMemory)
        return;
    form_.ButtonInsertMidi->setEnabled(shown);
    form_.ButtonRemoveMidi->setEnabled(shown);
}

bool TXgMemoryTab::SelectXgTable(const std::string& current, std::string& chosen)
{
    return ChooseXgTable(&form_, current, chosen);
}

TXgMemoryTab* InstallXgMemoryTab(TFormSysExMsg& form)
{
    auto* sheetLayout = new QVBoxLayout(form.TabSheetXgMemory);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    auto* tab = new TXgMemoryTab(form, form.TabSheetXgMemory);
    sheetLayout->addWidget(tab);
    return tab;
}

TXgMemoryPage* XgMemoryPageOf(const TFormSysExMsg& form)
{
    // MemoryTab must already be set, since it is dereferenced without a check.
    return form.MemoryTab->Page;
}
