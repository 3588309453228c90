#include "xg/XgMemoryTab.h"
#include "xg/UFSelXgTable.h"
#include "xg/UFSysExMsg.h"
#include "xg/XgMemoryPage.h"

#include "services/FastIni.h"
#include "services/Func.h"
#include "services/XgTables.h"

#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr const char* kSection = "SYSEXMSG";
constexpr const char* kColumnsSection = "SysExMsg_ListView";

// The window as the page's host; it holds the page, so the page never
// outlives it.
class TXgMemoryTab : public QWidget, public TXgMemoryPageHost {
public:
    TXgMemoryTab(TFormSysExMsg& form, QWidget* parent) : QWidget(parent), form_(form)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        Page = new TXgMemoryPage(*this, this);
        layout->addWidget(Page);
    }
    ~TXgMemoryTab() override { delete Page; }

    int DeviceNumber() const override { return form_.Device(); }
    TXgOwner* XgOwner() const override { return form_.OwnerHooks; }
    void XgMemoryChanged() override { form_.MarkXgMemoryChanged(); }
    void ShowXgMemoryStatus(const QString&) override { form_.UpdateStatus(); }
    void XgMemoryRowShown(bool shown) override
    {
        // The catalogue page sets the buttons for its own rows.
        if (form_.PageControl1->currentWidget() != form_.TabSheetXgMemory)
            return;
        form_.ButtonInsertMidi->setEnabled(shown);
        form_.ButtonRemoveMidi->setEnabled(shown);
    }
    bool SelectXgTable(const std::string& current, std::string& chosen) override
    {
        return ChooseXgTable(&form_, current, chosen);
    }

    TXgMemoryPage* Page = nullptr;

private:
    TFormSysExMsg& form_;
};

}  // namespace

TXgMemoryPage* InstallXgMemoryPage(TFormSysExMsg& form)
{
    auto* sheetLayout = new QVBoxLayout(form.TabSheetXgMemory);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    auto* tab = new TXgMemoryTab(form, form.TabSheetXgMemory);
    sheetLayout->addWidget(tab);
    TXgMemoryPage* page = tab->Page;

    TXgMemoryPageHooks& hooks = form.MemoryPage;
    hooks.InsertIntoMidi = [page] { page->InsertIntoMidi(); };
    hooks.RemoveFromMidi = [page] { page->RemoveFromMidi(); };
    hooks.PageShown = [page] { page->ListView1Click(); };
    hooks.ShowItem = [page](int index) { page->ShowXgMemoryItem(index); };
    hooks.FormShow = [page] {
        page->FillDataKinds();
        if (SettingsIni)
            page->LoadSettings(*SettingsIni, kSection, kColumnsSection);
        page->FillList();
    };
    hooks.FormClose = [page] {
        // The read ends before the window closes its ports.
        if (page->Reader.Reading())
            page->StopRead();
        if (SettingsIni)
            page->SaveSettings(*SettingsIni, kSection, kColumnsSection);
    };
    return page;
}

TXgMemoryPage* XgMemoryPageOf(const TFormSysExMsg& form)
{
    // The page has no meta-object of its own: looked up by name.
    return dynamic_cast<TXgMemoryPage*>(form.TabSheetXgMemory->findChild<QWidget*>("XgMemoryPage"));
}
