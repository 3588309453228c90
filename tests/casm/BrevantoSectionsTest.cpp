// The table editor's whole-section operations: jumping through the sections
// list, deleting and replacing a section from its popup, and the CASM
// Constructor's tiles, colours and drops.
#include "BrevantoWindowFixture.h"

#include "casm/UFCasmConstructor.h"
#include "casm/UFReplSect.h"

#include <QInputDialog>
#include <QMessageBox>

using namespace casmtest;

namespace {

// Builds one Ctab chunk per channel, in the order given, each from DefaultRecord with the channel
// passed twice and the name "Ch" plus the number, and then overwrites its Ntt byte. For example,
// Records({9, 11}, 4) gives two chunks named "Ch9" and "Ch11", both with Ntt 4.
Bytes Records(std::initializer_list<int> channels, uint8_t ntt = 2)
{
    Bytes records;
    for (int channel : channels) {
        Bytes record = DefaultRecord(uint8_t(channel), uint8_t(channel), "Ch" + std::to_string(channel));
        record[ctNtt] = ntt;
        // Each pass concatenates everything built so far with the new chunk, so the records keep
        // the order of the channel list.
        records = Cat({records, Chunk("Ctab", record)});
    }
    return records;
}

// Concatenates the groups in the order given and wraps them in one CASM chunk. An empty list gives
// a CASM chunk with an empty body.
Bytes Casm(std::initializer_list<Bytes> groups)
{
    Bytes body;
    for (const Bytes& group : groups)
        body = Cat({body, group});
    return Chunk("CASM", body);
}

// The Sdec text holds comma-separated names, and every name gets its own copy of the records. Six
// names over Records({8, 9, 10}) open as 6 × 3 = 18 rows.
Bytes SectionGroup(const std::string& names, const Bytes& records)
{
    return Chunk("CSEG", Cat({Chunk("Sdec", Text(names)), records}));
}

class BrevantoSectionsTest : public BrevantoWindowTest {
protected:
    // Looks an action up by objectName among the menu's own actions. A miss records a non-fatal
    // failure and returns nullptr.
    QAction* Command(QMenu* menu, const char* name)
    {
        for (QAction* action : menu->actions())
            if (action->objectName() == name)
                return action;
        ADD_FAILURE() << "no command " << name;
        return nullptr;
    }

    // Requires exactly one exact match in the sections list and makes it current, which is what
    // the section popup's commands act on. The fatal assertion ends only this helper, not the
    // calling test.
    void ChooseSection(const QString& name)
    {
        const auto found = window->ListSections->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        window->ListSections->setCurrentItem(found[0]);
    }

    // Names in the window's CtabRows order, which is not the grid's sorted order.
    std::vector<std::string> RowSections()
    {
        std::vector<std::string> names;
        for (auto& row : window->CtabRows)
            names.push_back(row->Section());
        return names;
    }
};

// Sends a mouse event to a tile the way a drag delivers them to the pressed tile.
void SendMouse(QLabel& tile, QEvent::Type type, QPoint inParent)
{
    // The point arrives in the parent's coordinates and is made local using the tile's position at
    // the moment of sending. The left button counts as held on every event except the release.
    const QPoint local = inParent - tile.pos();
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, tile.mapToGlobal(local), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(&tile, &event);
}

// Drags the tile by the offset, in two moves.
void Drag(QLabel& tile, QPoint offset)
{
    // Each SendMouse call works out the local point from the tile's current position. This keeps
    // the later moves in the parent's coordinates while the drag itself moves the tile.
    const QPoint start = tile.geometry().center();
    SendMouse(tile, QEvent::MouseButtonPress, start);
    SendMouse(tile, QEvent::MouseMove, start + offset / 2);
    SendMouse(tile, QEvent::MouseMove, start + offset);
    SendMouse(tile, QEvent::MouseButtonRelease, start + offset);
}

}  // namespace

// Six names over three channels give 18 rows.
TEST_F(BrevantoSectionsTest, SectionListClickJumpsAndStepsThroughTheSectionInChannelOrder)
{
    TFormBrevanto& w = Open(Casm({SectionGroup("Main B,Main C,Main A,Main D,Intro A,Intro B", Records({8, 9, 10}))}));
    ASSERT_EQ(w.CtabRows.size(), 18u);
    // After the channel-order sort, Main A holds one row per channel, at 3, 9 and 15.
    w.SortActions[1]->trigger();
    for (int g : {3, 9, 15})
        ASSERT_EQ(w.CellText(TFormBrevanto::ColSection, g), "Main A") << g;
    w.SetCurrentGridRow(9);
    const auto item = w.ListSections->findItems("Main A", Qt::MatchExactly).front();
    const QPoint at = w.ListSections->visualItemRect(item).center();
    // The click goes through the viewport at the item's centre, so the list's real mouse handling
    // runs. From row 9 the first click steps to 15, and the second wraps round to 3.
    QTest::mouseClick(w.ListSections->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(w.CurrentGridRow(), 15);
    QTest::mouseClick(w.ListSections->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(w.CurrentGridRow(), 3);
    // In the section order every click goes to the section's first row.
    w.SortActions[0]->trigger();
    w.SetCurrentGridRow(9);
    // In section order, Intro A and Intro B come before Main A, and every click lands on Main A's
    // first row, 7. A name that no row holds leaves the current row where it was.
    w.ListSectionsClick("Main A");
    EXPECT_EQ(w.CurrentGridRow(), 7);
    w.ListSectionsClick("Main A");
    EXPECT_EQ(w.CurrentGridRow(), 7);
    w.ListSectionsClick("Ending D");
    EXPECT_EQ(w.CurrentGridRow(), 7);
}

TEST_F(BrevantoSectionsTest, DeleteSectionAsksOnlyWithDelConfirm)
{
    // Default settings ask before deleting, and the answer No leaves all eight rows.
    TWindowSettings settings;
    SetWindowSettings(&settings);
    TFormBrevanto& w = Open(EightRowCasm());
    ChooseSection("Main B");
    dialogs.ThenResult(mrNo);
    Command(w.PopupMenuReplace, "PmMenuReplDelete")->trigger();
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{"FormYesNo"});
    EXPECT_EQ(w.CtabRows.size(), 8u);

    // With confirmation off, the same command removes Main B's four rows. It also removes Main B
    // from the sections list, shrinks the grid and enables undo.
    settings.SetDelConfirm(false);
    Command(w.PopupMenuReplace, "PmMenuReplDelete")->trigger();
    EXPECT_EQ(RowSections(), std::vector<std::string>(4, "Main A"));
    EXPECT_TRUE(w.ListSections->findItems("Main B", Qt::MatchExactly).isEmpty());
    EXPECT_EQ(w.ListSections->count(), 1);
    EXPECT_TRUE(w.mUndo->isEnabled());
    EXPECT_EQ(w.StringGrid1->model()->rowCount(), 4);
}

TEST_F(BrevantoSectionsTest, ReplaceTakesTheChannelsBothSectionsHoldAndReportsTheCount)
{
    // Main A holds channels 9, 10 and 11 with Ntt 2, and Main B holds channels 9 and 11 with Ntt
    // 4. Rows 0 to 2 are Main A and rows 3 and 4 are Main B.
    TFormBrevanto& w = Open(Casm({SectionGroup("Main A", Records({9, 10, 11})), SectionGroup("Main B", Records({9, 11}, 4))}));
    w.SetMark(1);
    ChooseSection("Main A");
    QString label;
    QStringList offered;
    // Queued answers are used in the order the dialogs open. This first one answers the replace
    // form: it records its label and choices, then picks the first choice.
    dialogs.Then([&](QDialog& d) {
        auto& replace = static_cast<TFormReplSect&>(d);
        label = replace.LabelSection->text();
        for (int i = 0; i < replace.ListBox1->count(); ++i)
            offered << replace.ListBox1->item(i)->text();
        replace.ListBox1->setCurrentRow(0);
        return 1;
    });
    std::string text, title;
    // The second answer reads the report box that follows the replacement.
    dialogs.Then([&](QDialog& d) {
        auto& box = static_cast<QMessageBox&>(d);
        text = box.text().toStdString();
        title = box.windowTitle().toStdString();
        return 1;
    });
    Command(w.PopupMenuReplace, "pmRepl")->trigger();
    EXPECT_EQ(label, "Section: Main A");
    // Only the other section is offered, not the one being replaced.
    EXPECT_EQ(offered, QStringList{"Main B"});
    EXPECT_EQ(text, "Main A");
    EXPECT_EQ(title, "Replaced from Main B : 2");
    // Only channels 9 and 11 exist in both sections, so the count is 2. Rows 0 and 2 take Ntt 4
    // and the modified mark, while row 1 (channel 10) keeps Ntt 2.
    EXPECT_EQ(Byte(ctNtt), (std::vector<int>{4, 2, 4, 4, 4}));
    EXPECT_EQ(Byte(ctModified), (std::vector<int>{1, 0, 1, 0, 0}));
    EXPECT_EQ(Byte(ctSelected), (std::vector<int>{1, 0, 0, 0, 0}));
    EXPECT_EQ(RowSections(), (std::vector<std::string>{"Main A", "Main A", "Main A", "Main B", "Main B"}));
    EXPECT_TRUE(w.mUndo->isEnabled());
}

// A name stored as the keyboards store it (Windows-1252, here "Main \xE9")
// is shown as such, and the commands on a section act on its bytes.
TEST_F(BrevantoSectionsTest, SectionCommandsActOnANameStoredInWindows1252)
{
    TWindowSettings settings;
    settings.SetDelConfirm(false);
    SetWindowSettings(&settings);
    // The raw byte 0xE9 sits in the Sdec text, and the list and grid show it as the character
    // U+00E9.
    const std::string stored = "Main \xE9";
    const QString shown = QString("Main ") + QChar(0xE9);
    TFormBrevanto& w = Open(Casm({SectionGroup("Main B", Records({9, 11}, 4)), SectionGroup(stored, Records({9, 10, 11}))}));
    EXPECT_EQ(w.CellText(TFormBrevanto::ColSection, 3), shown.toStdString());
    w.SetCurrentGridRow(1);
    w.ListSectionsClick(shown);
    EXPECT_EQ(w.CurrentGridRow(), 3);

    ChooseSection(shown);
    dialogs.Then([&](QDialog& d) {
        auto& replace = static_cast<TFormReplSect&>(d);
        EXPECT_EQ(replace.LabelSection->text(), "Section: " + shown);
        replace.ListBox1->setCurrentRow(0);
        return 1;
    });
    std::string title;
    dialogs.Then([&](QDialog& d) {
        title = d.windowTitle().toStdString();
        return 1;
    });
    Command(w.PopupMenuReplace, "pmRepl")->trigger();
    EXPECT_EQ(title, "Replaced from Main B : 2");
    // Main B's rows 0 and 1 already had Ntt 4. Of the stored section's rows, channels 9 and 11 are
    // replaced and channel 10 keeps 2.
    EXPECT_EQ(Byte(ctNtt), (std::vector<int>{4, 4, 4, 2, 4}));

    ChooseSection(shown);
    Command(w.PopupMenuReplace, "PmMenuReplDelete")->trigger();
    EXPECT_EQ(RowSections(), std::vector<std::string>(2, "Main B"));
    EXPECT_EQ(w.ListSections->count(), 1);
}

TEST(CasmConstructorDropTest, TouchTestAndDropDecision)
{
    // Tiles and the trash are plain rectangles in the constructor's coordinates, so the decision
    // can be tested without a window.
    const QRect trash(40, 320, 96, 96);
    const std::vector<QRect> tiles = {QRect(48, 56, 149, 25), QRect(48, 96, 149, 25), QRect(212, 96, 149, 25)};
    struct Case {
        const char* name;
        QRect dragged;
        int index;
        bool deletes;
        int copyOnto;
    } cases[] = {
        {"onto tile 1", QRect(50, 100, 149, 25), 2, false, 1},
        {"corner on the edge", QRect(197 + 0, 81, 149, 25), 2, false, 0},  // its top-left is tile 0's bottom-right
        {"itself only", QRect(212, 96, 149, 25), 2, false, -1},
        {"first in tile order", QRect(48, 70, 149, 25), 2, false, 0},
        {"trash", QRect(60, 380, 149, 25), 0, true, -1},
        {"nowhere", QRect(600, 400, 149, 25), 1, false, -1},
    };
    for (const Case& c : cases) {
        const TTileDrop drop = DecideTileDrop(c.dragged, c.index, trash, tiles);
        EXPECT_EQ(drop.DeleteSection, c.deletes) << c.name;
        EXPECT_EQ(drop.CopyOnto, c.copyOnto) << c.name;
    }
    // The colour tables have 22 entries: other group numbers are grey.
    for (int group : {0, 23, 64})
        EXPECT_EQ(TileColorsOfGroup(group).Background, 0xF3F3F3) << group;
    // Both ends of the table have their own colours, while 0, 23 and 64 fall outside it.
    EXPECT_EQ(TileColorsOfGroup(1).Background, 0x80FFFF);
    EXPECT_EQ(TileColorsOfGroup(22).Background, 0x400040);
}

TEST_F(BrevantoSectionsTest, ConstructorColoursSectionsByContentAndCopiesOrDeletesOnDrop)
{
    // Six rows: Main A and Main B with two each, Intro A with one row of Ntt 3, and Ending A with
    // one row. Sections that share a group share a colour, and a section with no rows, such as
    // Break DD, is grey.
    TFormBrevanto& w = Open(Casm({SectionGroup("Main A,Main B", Records({8, 9})), SectionGroup("Intro A", Records({8}, 3)),
                                  SectionGroup("Ending A", Records({10}))}));
    auto background = [](QLabel* tile) { return tile->palette().color(QPalette::Window); };
    dialogs.Then([&](QDialog& d) {
        auto& c = static_cast<TFormCasmConstructor&>(d);
        // The constructor is reachable through the global while it is open, and the global is null
        // again after it closes.
        EXPECT_EQ(FormCasmConstructor, &c);
        c.ColorTiles();
        EXPECT_EQ(background(c.Tile("Main A")), WinToColor(0x80FFFF));
        EXPECT_EQ(background(c.Tile("Main B")), WinToColor(0x80FFFF));
        EXPECT_EQ(background(c.Tile("Intro A")), WinToColor(0xFFDFBF));
        EXPECT_EQ(background(c.Tile("Ending A")), WinToColor(0xB9B9FF));
        EXPECT_EQ(background(c.Tile("Break DD")), WinToColor(0xF3F3F3));

        // Released where it touches nothing: no change, back in its place.
        QLabel* mainB = c.Tile("Main B");
        const QPoint home = mainB->pos();
        Drag(*mainB, QPoint(250, 250));
        EXPECT_EQ(mainB->pos(), home);
        EXPECT_FALSE(c.TmpText->isVisible());
        EXPECT_EQ(w.CtabRows.size(), 6u);

        // "Intro A" over "Main A": Main A's rows go, Intro A's are appended.
        QLabel* introA = c.Tile("Intro A");
        Drag(*introA, c.Tile("Main A")->pos() - introA->pos());
        // Main A's two rows are freed and Intro A's single record is appended under the name Main
        // A, with Ntt 3. Main A then takes Intro A's colour.
        EXPECT_EQ(RowSections(), (std::vector<std::string>{"Main B", "Main B", "Intro A", "Ending A", "Main A"}));
        EXPECT_EQ(w.CtabRows.back()->Bytes[ctNtt], 3);
        EXPECT_EQ(background(c.Tile("Main A")), background(c.Tile("Intro A")));
        EXPECT_NE(background(c.Tile("Main A")), background(c.Tile("Main B")));

        // A grey tile over a coloured one deletes that section and adds nothing.
        QLabel* grey = c.Tile("Break DD");
        Drag(*grey, c.Tile("Ending A")->pos() - grey->pos());
        EXPECT_EQ(RowSections(), (std::vector<std::string>{"Main B", "Main B", "Intro A", "Main A"}));
        EXPECT_EQ(background(c.Tile("Ending A")), WinToColor(0xF3F3F3));

        // On the trash: the section goes.
        Drag(*mainB, c.Trash->geometry().center() - mainB->geometry().center());
        // The trashed tile also returns to its home position.
        EXPECT_EQ(RowSections(), (std::vector<std::string>{"Intro A", "Main A"}));
        EXPECT_EQ(mainB->pos(), home);
        return 1;
    });
    w.findChild<QAction*>("C1")->trigger();
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{"FormCasmConstructor"});
    EXPECT_EQ(FormCasmConstructor, nullptr);
    // The whole-section commands refill the list: after the drops only Intro A and Main A are
    // left.
    EXPECT_EQ(w.ListSections->count(), 2);
    EXPECT_TRUE(w.mUndo->isEnabled());
}

TEST_F(BrevantoSectionsTest, SectionPopupRenamesTheCurrentAndTheMarkedRows)
{
    TFormBrevanto& w = Open(EightRowCasm());
    // Marking grid rows 2 and 3 covers CtabRows 1 and 2, which the popup renames together with the
    // current row.
    Select({2, 3});
    Click(TFormBrevanto::ColSrc, 2);
    DoubleClick(TFormBrevanto::ColSection, 2);
    Choose(w.SectionMenu, 16);  // "Main D"
    EXPECT_EQ(RowSections(), (std::vector<std::string>{"Main A", "Main D", "Main D", "Main A", "Main B", "Main B",
                                                       "Main B", "Main B"}));
    EXPECT_EQ(Byte(ctModified), (std::vector<int>{0, 1, 1, 0, 0, 0, 0, 0}));
    // The list is refilled only by the whole-section commands.
    EXPECT_EQ(w.ListSections->count(), 2);

    // Queues an answer that checks the prompt and types the text, then chooses menu entry 100, the
    // one for entering a new name.
    auto enterNew = [&](const QString& typed) {
        dialogs.Then([typed](QDialog& d) {
            auto& input = static_cast<QInputDialog&>(d);
            EXPECT_EQ(input.labelText(), "Enter new...");
            input.setTextValue(typed);
            return 1;
        });
        DoubleClick(TFormBrevanto::ColSection, 2);
        Choose(w.SectionMenu, 100);
    };
    // An empty entry leaves the name as it was.
    enterNew("");
    EXPECT_EQ(w.CtabRows[1]->Section(), "Main D");
    // Forty characters are cut to 31 and applied to both marked rows. Row 3 is not marked and
    // keeps Main A.
    enterNew(QString(40, 'n'));
    EXPECT_EQ(w.CtabRows[1]->Section(), std::string(31, 'n'));
    EXPECT_EQ(w.CtabRows[2]->Section(), std::string(31, 'n'));
    EXPECT_EQ(w.CtabRows[3]->Section(), "Main A");
    // A "," would make the rows two sections once saved and read: refused.
    std::string refused;
    // Two answers are queued: one for the input and one for the refusal box that follows, whose
    // text is read from the message box's label child.
    dialogs.Then([](QDialog& d) {
        static_cast<QInputDialog&>(d).setTextValue("Main A,Main B");
        return 1;
    });
    dialogs.Then([&](QDialog& d) {
        refused = d.findChild<QLabel*>("qt_msgbox_label")->text().toStdString();
        return 1;
    });
    DoubleClick(TFormBrevanto::ColSection, 2);
    Choose(w.SectionMenu, 100);
    EXPECT_EQ(refused, "Section \"Main A,Main B\": the name holds a \",\", which separates section names.");
    EXPECT_EQ(w.CtabRows[1]->Section(), std::string(31, 'n'));
}

// The popup's field for a new name takes what a row holds, as the keyboards
// store it: at most 31 characters, each with a Windows-1252 byte.
TEST_F(BrevantoSectionsTest, TheSectionPopupsFieldTakesOnlyWhatARowHolds)
{
    TFormBrevanto& w = Open(EightRowCasm());
    // Sends one key event per character, so the field's limits are applied keystroke by keystroke.
    auto type = [](QLineEdit& field, const QString& text) {
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, &field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    };
    QString typed;
    int maxLength = 0;
    dialogs.Then([&](QDialog& d) {
        auto* field = d.findChild<QLineEdit*>();
        EXPECT_NE(field, nullptr);
        // Returning 0 rejects the dialog, so a missing field does not end in a null dereference.
        if (!field)
            return 0;
        maxLength = field->maxLength();
        field->clear();
        type(*field, QString("Main ") + QChar(0x03A9));  // no Windows-1252 byte: not taken
        type(*field, QString(40, QChar(0xE9)));
        typed = field->text();
        return 1;
    });
    DoubleClick(TFormBrevanto::ColSection, 2);
    Choose(w.SectionMenu, 100);
    EXPECT_EQ(maxLength, 31);
    // Omega is refused, and after "Main " only 31 − 5 = 26 of the forty é characters fit.
    EXPECT_EQ(typed, "Main " + QString(26, QChar(0xE9)));
    EXPECT_EQ(w.CtabRows[1]->Section(), "Main " + std::string(26, '\xE9'));
    EXPECT_EQ(w.CellText(TFormBrevanto::ColSection, 2), (QString("Main ") + QString(26, QChar(0xE9))).toStdString());
}

// The rows of a section dropped on, trashed or deleted may hold the current
// row: the grid lets go of them before they are freed and stays on the row
// number it was on, or the last row left (it read the freed row before).
TEST_F(BrevantoSectionsTest, SectionOperationsFreeingTheCurrentRowKeepTheGridRowNumber)
{
    enum How { CopyOnto, Trash, DeleteFromPopup };
    const struct {
        How how;
        int currentRow;
        int expectedRow;  // the same number, or the last row left
    } cases[] = {{CopyOnto, 3, 3}, {Trash, 2, 2}, {DeleteFromPopup, 3, 2}};
    TWindowSettings settings;
    settings.SetDelConfirm(false);
    SetWindowSettings(&settings);
    for (const auto& c : cases) {
        // Five rows: Main A holds channels 8, 9 and 10, and Intro A holds two rows with Ntt 3.
        TFormBrevanto& w = Open(Casm({SectionGroup("Main A", Records({8, 9, 10})), SectionGroup("Intro A", Records({8, 9}, 3))}));
        w.SetCurrentGridRow(c.currentRow);
        ASSERT_EQ(w.CurrentRow()->Section(), "Main A");
        if (c.how == DeleteFromPopup) {
            ChooseSection("Main A");
            Command(w.PopupMenuReplace, "PmMenuReplDelete")->trigger();
        } else {
            dialogs.Then([&](QDialog& d) {
                auto& constructor = static_cast<TFormCasmConstructor&>(d);
                QLabel* dragged = constructor.Tile(c.how == CopyOnto ? "Intro A" : "Main A");
                const QRect onto =
                    c.how == CopyOnto ? constructor.Tile("Main A")->geometry() : constructor.Trash->geometry();
                Drag(*dragged, onto.center() - dragged->geometry().center());
                return 1;
            });
            w.findChild<QAction*>("C1")->trigger();
        }
        EXPECT_EQ(w.CurrentGridRow(), c.expectedRow) << c.how;
        ASSERT_NE(w.CurrentRow(), nullptr) << c.how;
        // The current row must still be one the window holds, not a freed one.
        EXPECT_NE(w.RowIndex(w.CurrentRow()), -1) << c.how;
    }
}
