// Every window and dialog of the program, shown at its default size over a
// real style: each must show the whole text of its labels, buttons, check
// boxes, line edits, combo boxes, header sections and the cells of its
// grids, and keep every control inside the window.
#include "AppTestSupport.h"

#include "WindowFit.h"

#include "app/UFAbout.h"
#include "app/UFControllers.h"
#include "app/UFExtEditWait.h"
#include "app/UFInpText.h"
#include "app/UFMessage.h"
#include "app/UFNotesCheck.h"
#include "app/UFPartFiles.h"
#include "app/UFStyleStruct.h"
#include "app/UFTextSearch.h"
#include "app/UFTranspose.h"
#include "app/UFUpgrade.h"
#include "app/UFUpgradeLoad.h"
#include "app/UFYesNo.h"
#include "app/UMain.h"
#include "casm/UFAssign.h"
#include "casm/UFAssign2.h"
#include "casm/UFBinCasm.h"
#include "casm/UFBrevanto.h"
#include "casm/UFBrevanto2.h"
#include "casm/UFChRoot.h"
#include "casm/UFChType.h"
#include "casm/UFChordMute.h"
#include "casm/UFChordRT.h"
#include "casm/UFChords.h"
#include "casm/UFCloneChan.h"
#include "casm/UFCntt.h"
#include "casm/UFCompare.h"
#include "casm/UFCtb2Unknown.h"
#include "casm/UFEdBin.h"
#include "casm/UFLoadOptions.h"
#include "casm/UFNoteMute.h"
#include "casm/UFNttConv.h"
#include "casm/UFReplSect.h"
#include "casm/UFSName.h"
#include "casm/UFSelSec.h"
#include "casm/UFSelectChan.h"
#include "casm/UFSpecialFeatures.h"
#include "casm/UFStyleParts.h"
#include "casm/UFToSFF1.h"
#include "casm/UFToSFF2.h"
#include "casm/UFTrChan.h"
#include "events/UFChan.h"
#include "events/UFFindInstr.h"
#include "events/UFInsert.h"
#include "events/UFKeyAfter.h"
#include "events/UFKeySign.h"
#include "events/UFPitch.h"
#include "events/UFSelCont.h"
#include "events/UFSelInst.h"
#include "events/UFSelPatch.h"
#include "events/UFSelect.h"
#include "events/UFSmtpe.h"
#include "events/UFSsi.h"
#include "events/UFSysex.h"
#include "events/UFTempo.h"
#include "events/UFTestMidiIn.h"
#include "events/UFText.h"
#include "events/UFTickPlus.h"
#include "events/UFTimeS.h"
#include "events/UFXgAdr.h"
#include "services/Xg.h"
#include "services/XgTables.h"
#include "ui/UFCheckCasm.h"
#include "ui/UFMess.h"
#include "ui/UFSelNote.h"
#include "xg/UFEffManager.h"
#include "xg/UFEffectEdit.h"
#include "xg/UFSelXgTable.h"
#include "xg/UFSysExEdit.h"
#include "xg/UFTableEdit.h"
#include "xg/UFViewDefault.h"
#include "xg/UFSysExMsg.h"
#include "xg/UFXg.h"
#include "xg/XgWindows.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include "ui/EventGridView.h"
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <map>

namespace {

// The faults of every window checked, by window name.
using FaultMap = std::map<std::string, QStringList>;

// Each modal dialog the program asks for is shown, checked and cancelled;
// a hook named after the dialog may first open the dialogs it leads to.
class TWalkDialogs : public TScriptedDialogs {
public:
    explicit TWalkDialogs(FaultMap& faults) : faults_(faults) {}
    int ExecModal(QDialog& dialog) override
    {
        const std::string name = dialog.objectName().toStdString();
        shown.push_back(name);
        faults_[name] += ShownWindowFitFaults(dialog, Options());
        if (auto hook = hooks.find(name); hook != hooks.end())
            hook->second(dialog);
        dialog.hide();
        return mrCancel;
    }
    bool OpenFile(QWidget*, TFileDialogRequest&) override { return false; }
    bool SaveFile(QWidget*, TFileDialogRequest&) override { return false; }
    static TFitOptions Options()
    {
        TFitOptions options;
        // Spreadsheet-like event grids: a long comment or text runs out of
        // its column as in any such grid; the user widens the column.
        options.GridsWithCutCells = {"Main/EventGrid", "FormMidiEditor/StringGrid1"};
        return options;
    }

    std::map<std::string, std::function<void(QWidget&)>> hooks;

private:
    FaultMap& faults_;
};

class WindowWalkTest : public StyleWindowTest {
protected:
    void SetUp() override
    {
        StyleWindowTest::SetUp();
        window->MainActiveQuery = [] { return true; };
        window->ModalWindowRunner = [this](QWidget& shown) { Check(shown); };
    }
    void TearDown() override
    {
        delete FormBrevanto;
        delete FormBrevanto2;
        StyleWindowTest::TearDown();
    }
    void OpenStyle(const char* name)
    {
        ASSERT_TRUE(window->OnDropFiles({QString::fromStdString((testpaths::stylesDir() / name).string())}));
        QCoreApplication::processEvents();
    }
    void Check(QWidget& shown, const std::string& name = {})
    {
        const std::string key = name.empty() ? shown.objectName().toStdString() : name;
        faults[key] += ShownWindowFitFaults(shown, TWalkDialogs::Options());
    }
    // A dialog made as its command makes it, shown and checked.
    template <typename Dialog, typename... Args>
    void CheckNew(Args&&... args)
    {
        Dialog dialog(std::forward<Args>(args)...);
        Check(dialog);
        dialog.hide();
    }

    FaultMap faults;
    TWalkDialogs dialogs{faults};
    TRecordingOpener opener;
};

}  // namespace

TEST_F(WindowWalkTest, EveryWindowShowsItsWholeTexts)
{
    REQUIRE_STYLES();
    QWidget* owner = window.get();

    // The main window and the windows of an SFF1 style with OTS and MDB.
    OpenStyle("OrganBallad.S043.bcs");
    QApplication::setActiveWindow(window.get());
    window->pmSelectAllClick();
    Check(*window, "Main");
    window->mTransposeClick();
    window->mControlChangeClick();
    window->mInstrumentsClick();
    window->mPlayerClick();
    window->mCreateCASMClick();
    window->pmSelEventsClick();
    window->pmInsertClick();
    window->mAboutClick();
    QApplication::setActiveWindow(window.get());
    window->mSetupClick();
    for (int row : {0, 1, 2, 3, 4, 5, 8, 12, 20, 40}) {
        window->EventGrid->selectRow(row);
        window->pmEditClick();
    }

    // F9: the table editor, and its save asks for the section order.
    dialogs.hooks["FormCasmOrder"] = [](QWidget&) {};
    window->ModalWindowRunner = [this](QWidget& shown) {
        Check(shown);
        if (auto* editor = qobject_cast<TFormBrevanto*>(&shown))
            editor->SaveClick();
    };
    window->mBrevanto->trigger();
    window->ModalWindowRunner = [this](QWidget& shown) { Check(shown); };

    window->mCASMHexClick();
    ASSERT_TRUE(FormBinCasm);
    Check(*FormBinCasm);
    delete FormBinCasm.data();
    {
        QPointer<TFormCompare> compare =
            ShowCompareResults(owner, {"Main A: 1 channel(s) differ", "Ctab 8: byte 12 differs (00 / 01)"});
        Check(*compare);
        delete compare.data();
    }

    window->mStyleStructClick();
    ASSERT_NE(FormStyleStruct, nullptr);
    Check(*FormStyleStruct);
    ASSERT_GT(FormStyleStruct->ListOts->topLevelItemCount(), 0);
    FormStyleStruct->ListOts->topLevelItem(0)->setSelected(true);
    FormStyleStruct->ButtonEditOTSClick();
    FormStyleStruct->ButtonEditMDBClick();
    delete FormStyleStruct;

    window->mXGEffectsClick();
    ASSERT_NE(FormXg, nullptr);
    Check(*FormXg);
    window->CloseXgWindow();
    window->mSysExClick();
    ASSERT_NE(FormSysExMsg, nullptr);
    Check(*FormSysExMsg);
    delete FormSysExMsg;
    if (XgData.Effects.Count() > 0) {
        if (TFormViewDefault* viewer = OpenDefaultsViewer(owner, XgData.Effects.Get(0))) {
            Check(*viewer);
            delete viewer;
        }
        TFormEffectEditor editor(owner, XgData.Effects.Get(0));
        Check(editor);
    }

    // The windows that list the instruments of the channels, over every
    // shared style: the instrument names are the longest texts they show.
    for (const auto& style : testpaths::styleFiles()) {
        if (!window->OnDropFiles({QString::fromStdString(style.string())}))
            continue;
        QCoreApplication::processEvents();
        window->mInstrumentsClick();
        window->mCreateCASMClick();
    }

    // A file that is no MIDI file: the status bar says where it went wrong.
    {
        auto bytes = testpaths::readFile(testpaths::stylesDir() / "OrganBallad.S043.bcs");
        bytes[0] = 'X';  // no "MThd": wrong data at the start
        const auto broken = temp / "broken.sty";
        testpaths::writeFile(broken, bytes);
        window->OnDropFiles({QString::fromStdString(broken.string())});
        QCoreApplication::processEvents();
        Check(*window, "Main (a file that cannot be read)");
    }

    // The frames editor over an SFF2 style.
    OpenStyle("BritRockPop7.T310.prs");
    Check(*window, "Main (SFF2)");
    window->mBrevanto->trigger();

    // The common dialogs with the texts they show.
    ShowErrorMessage(owner, UnableToOpenText("/home/user/Styles/A long folder name/OrganBallad.S043.bcs"), "Error");
    ShowInfoMessage(owner, "The CASM was saved.", "Message");
    YesNoDialog(owner, "Really delete the selected ?", "Confirmation");
    std::string text = "Main A";
    InputTextDialog(owner, "Section name", "New name of the section:", text);
    CheckNew<TFormExtEditWait>(owner, 2, "/tmp/ots.mid");
    CheckNew<TFormMess>(owner);
    CheckNew<TFormUpgrade>(owner);
    CheckNew<TFormUpgradeLoad>(owner);
    CheckNew<TFormPartFiles>(owner, TFormPartFiles::Kind::Export);
    CheckNew<TFormPartFiles>(owner, TFormPartFiles::Kind::Import);

    // The CASM dialogs.
    CheckNew<TFormAssign>(owner, true);
    CheckNew<TFormAssign>(owner, false);
    CheckNew<TFormAssign2>(owner);
    CheckNew<TFormChordRoot>(owner);
    CheckNew<TFormChordType>(owner);
    CheckNew<TFormChordMute>(owner);
    CheckNew<TFormChordRootType>(owner);
    CheckNew<TFormChords>(owner);
    CheckNew<TFormCloneChan>(owner);
    CheckNew<TFormEditCntt>(owner);
    CheckNew<TFormCtb2Unknown>(owner);
    CheckNew<TFormEdBin>(owner);
    CheckNew<TFormLoadOptions>(owner);
    CheckNew<TFormNoteMute>(owner);
    CheckNew<TFormNttConv>(owner);
    CheckNew<TFormReplSect>(owner);
    CheckNew<TFormSName>(owner);
    CheckNew<TFormSelSec>(owner);
    CheckNew<TFormSelChannel>(owner);
    CheckNew<TFormSpecialFeatures>(owner);
    CheckNew<TFormStyleParts>(owner);
    CheckNew<TFormToSFF1>(owner);
    CheckNew<TFormToSFF2>(owner);
    CheckNew<TFormTrChTbl>(owner);
    CheckNew<TFormCheckCasm>(owner);

    // The event dialogs and pickers.
    CheckNew<TFormChan>(owner);
    CheckNew<TFormFindInstrument>(owner);
    CheckNew<TFormKeyAfter>(owner, 64, 60);
    CheckNew<TFormKeySig>(owner);
    CheckNew<TFormPitch>(owner);
    CheckNew<TFormSelCont>(owner, 7, 100);
    CheckNew<TFormSelInst>(owner);
    CheckNew<TFormSelPatch>(owner);
    CheckNew<TFormSelectEvents>(owner);
    CheckNew<TFormSmtpe>(owner);
    CheckNew<TFormSsi>(owner);
    CheckNew<TFormSysex>(owner);
    CheckNew<TFormTempo>(owner);
    CheckNew<TFormTexts>(owner);
    CheckNew<TFormTickPlus>(owner);
    CheckNew<TFormTimeSignature>(owner);
    CheckNew<TFormXgAdr>(owner);
    CheckNew<TFormSelNote>(owner);
    CheckNew<TFormSelInsert>(owner);
    CheckNew<TFormTestMidiIn>(owner);

    // The XG dialogs.
    CheckNew<TFormEffManager>(owner);
    CheckNew<TFormSelXgTable>(owner, false);
    CheckNew<TFormSelXgTable>(owner, true);
    CheckNew<TFormSysExEdit>(owner);
    std::vector<std::string> tables;
    XgTables.GetTableList(tables);
    if (!tables.empty())
        CheckNew<TFormTableEdit>(owner, tables.front().substr(0, tables.front().find(" - ")));

    // Faults that another change of the same issue mends; each names it.
    // Faults of these windows that match no entry still fail the test.
    struct Expected {
        const char* window;
        const char* fault;  // a part of each fault's text
    };
    // None at present (the XG effects window's knob rows, once laid out
    // below its bottom edge, now scroll in their frame); an entry reads
    // {"FormXg", "/FrameParam"}, with a comment naming the change to come.
    const std::vector<Expected> expectedFaults = {};
    std::string report;
    for (const Expected& expected : expectedFaults) {
        QStringList& list = faults[expected.window];
        const qsizetype before = list.size();
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const QString& fault) { return fault.contains(expected.fault); }),
                   list.end());
        if (list.size() == before)
            report += std::string(expected.window) + ": no fault \"" + expected.fault +
                      "\" any more, remove it from the expected faults\n";
    }
    for (const auto& [name, list] : faults)
        if (!list.isEmpty())
            report += list.join("\n").toStdString() + "\n";
    EXPECT_EQ(report, "");
    // The walk reached the windows it names (a command that stopped opening
    // its window would otherwise pass unseen).
    for (const char* name : {"Main", "FormSetup", "FormBrevanto", "FormBrevanto2", "FormCasmOrder", "FormInstrum",
                             "FormMMPlayer", "FormCrCasm", "FormMidiEditor", "FormMdbEditor", "FormXg",
                             "FormSysExMsg", "MessageForm", "FormYesNo"})
        EXPECT_TRUE(faults.count(name)) << name << " was not reached";
}

namespace {

// The push buttons of a dialog made in a narrow interface font and shown
// at its smallest that lie partly outside the panel that holds them or
// outside the dialog.
template <typename Dialog>
QStringList ButtonsOutsideAtTheSmallest()
{
    Dialog dialog(nullptr);
    dialog.resize(1, 1);
    dialog.show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QStringList outside;
    for (const QPushButton* button : dialog.template findChildren<QPushButton*>()) {
        if (!button->isVisible())
            continue;
        const QWidget* panel = button->parentWidget();
        const QRect inDialog(button->mapTo(&dialog, QPoint(0, 0)), button->size());
        if (!panel->rect().contains(button->geometry()) || !dialog.rect().contains(inDialog))
            outside << dialog.objectName() + "/" + button->objectName() +
                           QString(": %1,%2 %3x%4 in a panel of %5x%6")
                               .arg(button->x())
                               .arg(button->y())
                               .arg(button->width())
                               .arg(button->height())
                               .arg(panel->width())
                               .arg(panel->height());
    }
    dialog.hide();
    return outside;
}

}  // namespace

// However narrow the interface font makes the rest of a dialog, its button
// panel stays as wide as the buttons it centres: a font narrower than the
// buttons' least width (an 8-pixel font here, whatever fonts the machine
// has) must not push a button out of its panel.
TEST_F(AppTest, ButtonPanelsHoldTheirButtonsAtTheSmallestDialog)
{
    const QFont interfaceFont = QApplication::font();
    QFont narrow = interfaceFont;
    narrow.setPixelSize(8);
    QApplication::setFont(narrow);
    QStringList outside;
    outside << ButtonsOutsideAtTheSmallest<TFormXgAdr>();       // its own panel
    outside << ButtonsOutsideAtTheSmallest<TFormEffManager>();  // its own panel
    outside << ButtonsOutsideAtTheSmallest<TFormReplSect>();    // the shared panel of two buttons
    outside << ButtonsOutsideAtTheSmallest<TFormSelSec>();      // the shared panel of one button
    outside << ButtonsOutsideAtTheSmallest<TFormCheckCasm>();
    outside << ButtonsOutsideAtTheSmallest<TFormTempo>();       // the small dialogs' panel
    QApplication::setFont(interfaceFont);
    EXPECT_EQ(outside.join("\n").toStdString(), "");
}
