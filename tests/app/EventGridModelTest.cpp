#include "ui/EventGridModel.h"

#include "model/EventText.h"
#include "model/MidiEvent.h"
#include "model/XgLookup.h"
#include "services/MidiColors.h"
#include "services/Xg.h"
#include "ui/AlphaColors.h"
#include "ui/DisplayText.h"
#include "ui/EventGridDelegate.h"
#include "events/EventEditCommands.h"

#include "../common/GridCells.h"
#include "../model/SmfTestUtil.h"
#include "../services/DataFolders.h"
#include "../services/XgOrderDefinitions.h"

#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>
#include <functional>
#include <set>
#include <gtest/gtest.h>

using namespace smftest;

namespace {

using Col = TEventGridModel::Column;

// Rows: 0 marker "SFF1", 1 marker "Main A", 2 CC0, 3 CC32, 4 program change,
// 5 note on, 6 note off, 7 program change without bank, 8 marker "Main B",
// 9 note on, 10 end of track.
void Fill(MIDI_EVENT_LIST& list)
{
    list.Division = 480;
    list.Numerator = 4;
    AddMarker(list, "SFF1");
    AddMarker(list, "Main A");
    AddShort(list, 0xB2, 0, 8);
    AddShort(list, 0xB2, 32, 0);
    AddShort(list, 0xC2, 5, 0, 10);
    AddShort(list, 0x92, 60, 100, 1920);
    AddShort(list, 0x82, 60, 0, 10);
    AddShort(list, 0xC3, 7);
    AddMarker(list, "Main B");
    AddShort(list, 0x99, 36, 90);
    AddMeta(list, 0x2F, {});
}

std::string Text(const TEventGridModel& model, int row, int column)
{
    return model.CellText(row, column);
}

}  // namespace

TEST(EventGridModel, MbtText)
{
    const struct {
        int64_t tick;
        int division, numerator;
        const char* text;
    } cases[] = {
        {0, 480, 4, "1:01:0"},     {1930, 480, 4, "2:01:10"}, {479, 480, 4, "1:01:479"},
        {480 * 3, 480, 3, "2:01:0"}, {1930, 480, 0, "2:01:10"}, {1930, 0, 4, ""},
        {int64_t(480) * 4 * 100000, 480, 4, "100001:01:0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TEventGridModel::MbtText(c.tick, c.division, c.numerator), c.text) << c.tick;
}

TEST(EventGridModel, RowTextsFollowTheEvents)
{
    MIDI_EVENT_LIST list;
    Fill(list);
    TEventGridModel model(&list);
    EXPECT_EQ(model.rowCount(), 1);
    model.Refresh();
    ASSERT_EQ(model.rowCount(), 11);
    EXPECT_EQ(model.columnCount(), 9);

    EXPECT_EQ(Text(model, 0, Col::ColN), "1");
    EXPECT_EQ(Text(model, 0, Col::ColSel), "");
    EXPECT_EQ(Text(model, 4, Col::ColTick), "10");
    EXPECT_EQ(Text(model, 4, Col::ColMbt), "1:01:10");
    EXPECT_EQ(Text(model, 5, Col::ColMbt), "2:01:10");
    EXPECT_EQ(Text(model, 6, Col::ColMbt), "2:01:20");
    EXPECT_EQ(Text(model, 4, Col::ColChannel), "3");
    EXPECT_EQ(Text(model, 0, Col::ColChannel), "");
    EXPECT_EQ(Text(model, 9, Col::ColChannel), "10");
    EXPECT_EQ(Text(model, 4, Col::ColEvent), EventHexText(0xC2, 5, nullptr, 0));
    EXPECT_EQ(Text(model, 5, Col::ColData), EventDataText(0x92, 60, 100, nullptr, 0));
    EXPECT_EQ(Text(model, 5, Col::ColText), EventTypeName(0x92, 60));
    // A program change with both bank selects names the patch of that bank;
    // without them the value text carries the patch of bank 0.
    EXPECT_EQ(Text(model, 4, Col::ColComment), EventPatchName(0xC2, 5, 8, 0));
    EXPECT_EQ(Text(model, 7, Col::ColComment),
              EventValueText(0xC3, 7, 0, nullptr, 0) + " (" + EventPatchName(0xC3, 7, 0, 0) + ")");
    EXPECT_EQ(model.data(model.index(1, Col::ColData)).toString(),
              DisplayText(EventDataText(0xFF, 6, 0, list.Get(1)->Block(), list.Get(1)->BlockLength())));
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), "M:B:T");

    // Division 0 leaves the column empty; numerator 0 is stored back as 4.
    list.Division = 0;
    list.Numerator = 0;
    model.FillTimeColumn();
    EXPECT_EQ(Text(model, 5, Col::ColMbt), "");
    EXPECT_EQ(list.Numerator, 4);
}

TEST(EventGridModel, EmptyListShowsOneEmptyRow)
{
    MIDI_EVENT_LIST list;
    TEventGridModel model(&list);
    model.Refresh();
    ASSERT_EQ(model.rowCount(), 1);
    for (int c = 1; c < 9; ++c)
        EXPECT_EQ(Text(model, 0, c), "") << c;
    model.SetMark(0, true);
    EXPECT_EQ(model.CountMarkedRows(), 0);
    EXPECT_FALSE(model.HasEvent(0));

    // While a style is read the grid shows no event, whatever the list holds.
    Fill(list);
    model.Refresh();
    model.Clear();
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(Text(model, 0, Col::ColText), "");
    EXPECT_FALSE(model.Mark(0));
}

TEST(EventGridModel, MarksTravelWithTheirEvents)
{
    MIDI_EVENT_LIST list;
    Fill(list);
    TEventGridModel model(&list);
    model.Refresh();
    model.SetMark(3, true);
    model.SetMark(10, true);
    EXPECT_EQ(model.CountMarkedRows(), 2);

    // Deleting an event above moves both marks up with their events.
    list.Delete(0);
    EXPECT_EQ(Text(model, 10, Col::ColText), "");  // a stale row paints nothing
    EXPECT_FALSE(model.Mark(10)) << "nor is it marked";
    model.Refresh();
    EXPECT_EQ(model.rowCount(), 10);
    EXPECT_EQ(model.MarkedRows(), (std::vector<int>{2, 9}));
    list.Insert(0);
    model.Refresh();
    EXPECT_EQ(model.MarkedRows(), (std::vector<int>{3, 10}));

    // Until the next rebuild, rows beyond a shrunk list are tolerated; a
    // deleted event took its mark with it.
    for (int i = 0; i < 5; ++i)
        list.Delete(list.Count() - 1);
    model.FillTimeColumn();
    EXPECT_EQ(Text(model, 10, Col::ColMbt), "");
    EXPECT_EQ(model.MarkSection("Main A", true), 1);
    EXPECT_TRUE(model.Mark(5));
    EXPECT_FALSE(model.Mark(6));
    model.SetMark(10, true);
    EXPECT_FALSE(model.Mark(10)) << "a row without an event takes no mark";

    // The last row alone marked counts as one.
    model.Refresh();
    model.SetAllMarks(false);
    model.SetMark(5, true);
    EXPECT_EQ(model.CountMarkedRows(), 1);
}

// Removed rows are told to the views run by run up to 64 runs (more in a
// grid of many thousands of rows); rows scattered in more runs are rebuilt,
// which then costs less. Either way the grid shows what a rebuild shows.
TEST(EventGridModel, RemovalsInManyRunsAreRebuilt)
{
    std::vector<int> everyOther;  // 70 runs of one row
    for (int row = 11; row < 11 + 2 * 70; row += 2)
        everyOther.push_back(row);
    struct Case {
        const char* what;
        std::vector<int> rows;
        int removals, resets;
    };
    const Case cases[] = {
        {"one row", {5}, 1, 0},
        {"two runs", {2, 3, 9}, 2, 0},
        {"two runs in any order, a row twice", {9, 2, 3, 3}, 2, 0},
        {"three runs", {1, 4, 9}, 3, 0},
        {"70 runs", everyOther, 0, 1},
    };
    for (const Case& c : cases) {
        MIDI_EVENT_LIST list;
        Fill(list);
        for (int note = 0; note < 150; ++note)
            AddShort(list, 0x90, uint8_t(40 + note % 40), 100, 10);
        const int count = list.Count();
        TEventGridModel model(&list);
        model.Refresh();
        (void)model.TakeMarkersChange();
        (void)model.TakeTextsChange();
        const gridcells::SignalCounts signalled(model);
        const int distinct = int(std::set<int>(c.rows.begin(), c.rows.end()).size());
        EXPECT_EQ(model.RemoveRows(c.rows), distinct) << c.what;
        EXPECT_EQ(model.rowCount(), count - distinct) << c.what;
        EXPECT_EQ(signalled.Removed, c.removals) << c.what;
        EXPECT_EQ(signalled.Resets, c.resets) << c.what;
        EXPECT_EQ(gridcells::Shown(model), gridcells::Rebuilt(model, false)) << c.what;
        // Only the markers at rows 0, 1 and 8 are texts.
        const bool textGone = std::any_of(c.rows.begin(), c.rows.end(), [](int r) { return r <= 1 || r == 8; });
        const bool listsChange = model.TakeMarkersChange().Any() || model.TakeTextsChange().Any();
        EXPECT_EQ(listsChange, textGone) << c.what << ": the text lists follow only a text's removal";
    }
}

TEST(EventGridModel, ShiftAndCtrlRanges)
{
    MIDI_EVENT_LIST list;
    Fill(list);
    TEventGridModel model(&list);
    model.Refresh();
    auto marked = [&] {
        std::string rows;
        for (int r = 0; r < model.RowCount(); ++r)
            if (model.Mark(r))
                rows += std::to_string(r) + " ";
        return rows;
    };

    model.Click(4, false, false);
    model.Click(9, false, true);
    EXPECT_EQ(marked(), "4 5 6 7 8 9 ");
    model.SetAllMarks(false);
    model.SetAnchor(4);
    model.Click(2, false, true);
    EXPECT_EQ(marked(), "2 3 4 ");
    model.Click(3, true, false);
    EXPECT_EQ(marked(), "2 4 ");
    // Row 0 clears the anchor, so no range starts there.
    EXPECT_FALSE(model.Click(0, false, false));
    EXPECT_EQ(model.Anchor(), 0);
    model.Click(6, false, true);
    EXPECT_EQ(marked(), "2 4 ");

    // Shift+Down twice after a plain click on row 5: each press toggles the
    // next row, then the move toggles the range.
    model.SetAllMarks(false);
    model.Click(5, false, false);
    for (int row : {5, 6}) {
        model.ToggleMark(row + 1);
        model.Click(row + 1, false, true);
    }
    EXPECT_EQ(marked(), "5 6 ");
}

TEST(EventGridModel, SectionMarksStatusAndNotePairs)
{
    MIDI_EVENT_LIST list;
    Fill(list);
    AddShort(list, 0x92, 60, 100);  // row 11: a second note on, no note off
    AddShort(list, 0x92, 60, 0);    // row 12: velocity 0 is a note on
    TEventGridModel model(&list);
    model.Refresh();

    EXPECT_EQ(model.MarkSection("Main A", true), 1);
    for (int r = 0; r < model.RowCount(); ++r)
        EXPECT_EQ(model.Mark(r), r >= 1 && r <= 7) << r;
    EXPECT_EQ(model.MarkSection("Main X", true), -1);

    EXPECT_EQ(SectionAtRow(list, 0), "");
    EXPECT_EQ(SectionAtRow(list, 1), "Main A");
    EXPECT_EQ(SectionAtRow(list, 7), "Main A");
    EXPECT_EQ(SectionAtRow(list, 9), "Main B");

    EXPECT_EQ(FindNoteOffFrom(list, 5, 2, 60), 6);
    EXPECT_EQ(FindNoteOnBefore(list, 6, 2, 60), 5);
    EXPECT_EQ(NotePairMessage(list, 5), "Note Off event is found at row 7");
    EXPECT_EQ(NotePairMessage(list, 6), "Note On event is found at row 6");
    EXPECT_EQ(NotePairMessage(list, 9), "ERROR: Note Off event is not found ...");
    EXPECT_EQ(NotePairMessage(list, 11), "ERROR: Note Off event is not found ...");
    EXPECT_EQ(FindNoteOffFrom(list, 11, 2, 60), -1);
    EXPECT_EQ(NotePairMessage(list, 4), "");
    // A Note Off met first ends the upward search.
    AddShort(list, 0x82, 61, 0);
    AddShort(list, 0x82, 61, 0);
    EXPECT_EQ(NotePairMessage(list, 14), "ERROR: Note On event is not found ...");
}

namespace {

class DisablingLookup : public XgLookup {
public:
    bool FindSysExTemplate(const uint8_t* body, size_t length, SysExTemplateFlags& flags) const override
    {
        flags.Enabled = body[0] != 0x43;
        return true;
    }
};

QColor PixelAt(const QImage& image, QPoint p)
{
    return image.pixelColor(p);
}

}  // namespace

TEST(EventGridDelegate, KindColoursCurrentRowAndStrikeThrough)
{
    DisablingLookup lookup;
    SetXgLookup(&lookup);
    ResetEventColors();
    MIDI_EVENT_LIST list;
    list.Division = 480;
    AddSysEx(list, {0x43, 0x10, 0x4C, 0, 0, 0x7E, 0, 0xF7});  // disabled
    AddSysEx(list, {0x7E, 0x7F, 0x09, 0x01, 0xF7});            // enabled
    AddShort(list, 0x90, 60, 100);
    TEventGridModel model(&list);
    model.Refresh();
    EXPECT_TRUE(model.IsDisabledSysEx(0));
    EXPECT_FALSE(model.IsDisabledSysEx(1));

    QTableView view;
    view.setModel(&model);
    auto* delegate = new TEventGridDelegate(&view);
    view.setItemDelegate(delegate);
    view.setCurrentIndex(model.index(2, 2));

    auto render = [&](int row, int column) {
        QImage image(60, 20, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 60, 20);
        option.font = QFont("Sans", 1);  // text too small to cover the probes
        option.font.setPixelSize(1);
        delegate->paint(&painter, option, model.index(row, column));
        return image;
    };
    uint32_t pen, brush;
    model.RowColors(0, pen, brush);
    QImage struck = render(0, Col::ColComment);
    EXPECT_EQ(PixelAt(struck, {2, 2}), WinToColor(int(brush)));
    EXPECT_EQ(PixelAt(struck, {30, 10}), WinToColor(int(pen)));  // the line at half height
    QImage plain = render(1, Col::ColComment);
    EXPECT_EQ(PixelAt(plain, {30, 10}), WinToColor(int(brush)));

    // The current row swaps the kind's colours.
    model.RowColors(2, pen, brush);
    EXPECT_EQ(PixelAt(render(2, Col::ColData), {2, 2}), WinToColor(int(pen)));
    model.RowColors(1, pen, brush);
    EXPECT_EQ(PixelAt(render(1, Col::ColData), {2, 2}), WinToColor(int(brush)));

    // Without colour mapping: white, the current row black.
    delegate->ColorMapping = false;
    EXPECT_EQ(PixelAt(render(1, Col::ColData), {2, 2}), QColor(Qt::white));
    EXPECT_EQ(PixelAt(render(2, Col::ColData), {2, 2}), QColor(Qt::black));

    // Gradient: each line 3 darker than the one above.
    delegate->ColorMapping = true;
    delegate->Gradient = true;
    QImage gradient = render(0, Col::ColN);
    EXPECT_EQ(PixelAt(gradient, {1, 0}), delegate->PanelColor);
    EXPECT_EQ(PixelAt(gradient, {1, 19}).red(), std::max(0, delegate->PanelColor.red() - 57));
    SetXgLookup(nullptr);
}

TEST(EventGridModel, SysExCommentsDoNotDependOnTheOrderRowsAreFetched)
{
    ScratchDataFolders folders;
    xgorder::WriteDefinitions(folders.data.path());
    XgData.Load();
    InstallXgLookup();
    ASSERT_EQ(XgData.Effects.Count(), 1);
    XGEFFECT* variation = XgData.Effects.Get(0);
    // Rows: parameters before any type change, type DELAY and its
    // parameters around a note, type HALL and its parameters, an unknown
    // type value, and a message nobody names.
    MIDI_EVENT_LIST list;
    AddSysEx(list, xgorder::Param(1));
    AddSysEx(list, xgorder::TypeChange(3));
    AddSysEx(list, xgorder::Param(2));
    AddShort(list, 0x90, 60, 100);
    AddSysEx(list, xgorder::Param(3));
    AddSysEx(list, xgorder::TypeChange(1));
    AddSysEx(list, xgorder::Param(4));
    AddSysEx(list, xgorder::Param(5));
    AddSysEx(list, xgorder::TypeChange(0x7F));
    AddSysEx(list, xgorder::Param(6));
    AddSysEx(list, {0x7D, 0x01, 0xF7});
    const int rows = list.Count();
    const std::vector<std::string> expected = {
        "VARIATION.ECHO.Lch Delay1=1",  // the default type until a type change comes
        "VARIATION: DELAY L,C,R",
        "VARIATION.DELAY L,C,R.Lch Delay=2",
        list.Get(3)->GetValueText(),  // the note
        "VARIATION.DELAY L,C,R.Lch Delay=3",
        "VARIATION: HALL",
        "VARIATION.HALL.Time=4",
        "VARIATION.HALL.Time=5",
        "VARIATION: 7F00",  // an unknown type leaves the current one
        "VARIATION.HALL.Time=6",
        "",
    };
    ASSERT_EQ(int(expected.size()), rows);

    // An effects window holds a type of its own all along, and the rows
    // were named out of order before.
    XGEFFECT_TYPE* held = variation->Types.Get(2);
    for (int row = rows - 1; row >= 0; --row)
        list.Get(row)->GetValueText();
    variation->CurrentType = held;
    TEventGridModel model(&list);
    model.Refresh();
    auto comment = [&](int row) {
        return model.data(model.index(row, Col::ColComment)).toString().toStdString();
    };
    for (int pass = 0; pass < 2; ++pass) {
        for (int row = 0; row < rows; ++row)
            EXPECT_EQ(comment(row), expected[size_t(row)]) << "top-down, row " << row;
        for (int row = rows - 1; row >= 0; --row)
            EXPECT_EQ(comment(row), expected[size_t(row)]) << "bottom-up, row " << row;
    }
    for (int row : {7, 0, 4, 2, 6}) {
        model.Refresh();
        EXPECT_EQ(comment(row), expected[size_t(row)]) << "alone, row " << row;
    }
    EXPECT_EQ(variation->CurrentType, held);

    // An edit of a type change renames the parameter rows after it, and the
    // grid is told so.
    int firstChanged = rows, lastChanged = -1;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&](const QModelIndex& from, const QModelIndex& to) {
        if (from.column() <= Col::ColComment && to.column() >= Col::ColComment) {
            firstChanged = std::min(firstChanged, from.row());
            lastChanged = std::max(lastChanged, to.row());
        }
    });
    const Bytes echo = Block(xgorder::TypeChange(2));
    list.Get(1)->ChangeData(echo.data(), uint32_t(echo.size()));
    model.RefreshRow(1);
    EXPECT_EQ(comment(1), "VARIATION: ECHO");
    EXPECT_EQ(comment(4), "VARIATION.ECHO.Lch Delay1=3");
    EXPECT_EQ(comment(6), "VARIATION.HALL.Time=4");
    EXPECT_LE(firstChanged, 2);
    EXPECT_GE(lastChanged, 4);
    EXPECT_EQ(variation->CurrentType, held);

    SetXgLookup(nullptr);
    XgData.Close();
}

namespace {

// A style of named SysEx runs: before each run of parameters stands a type
// change, so a parameter's name depends on the rows above it; markers,
// texts and notes with delta times between them.
void FillNamedStyle(MIDI_EVENT_LIST& list)
{
    list.Division = 480;
    list.Numerator = 4;
    AddMarker(list, "SFF2");
    for (int block = 0; block < 6; ++block) {
        AddSysEx(list, xgorder::TypeChange(uint8_t(1 + block % 3)));
        AddSysEx(list, xgorder::Param(uint8_t(block)));
        AddMarker(list, block % 2 ? "Main A" : "Main B");
        for (int note = 0; note < 4; ++note) {
            AddShort(list, 0x90, uint8_t(60 + note), 100, 10 * note + block);
            AddSysEx(list, xgorder::Param(uint8_t(block * 10 + note)));
            AddShort(list, 0x80, uint8_t(60 + note), 0, 120);
        }
        AddMeta(list, 0x01, TextBytes("text " + std::to_string(block)), 7);
    }
    AddMeta(list, 0x2F, {});
}

// The texts of the events at rows, in order.
std::vector<std::string> TextsAt(const std::vector<int>& rows, const MIDI_EVENT_LIST& list)
{
    std::vector<std::string> texts;
    for (int row : rows)
        texts.push_back(list.Get(row)->GetDataText());
    return texts;
}

// A window's list of markers or texts, kept up to date only by the changes
// the model tells.
struct TextListMirror {
    std::vector<std::string> Items;
    void Follow(const TEventGridModel::TextsChange& change, const std::vector<int>& rows, const MIDI_EVENT_LIST& list)
    {
        if (change.All) {
            Items = TextsAt(rows, list);
            return;
        }
        ASSERT_LE(change.First + change.Removed, int(Items.size()));
        ASSERT_LE(change.First + change.Inserted, int(rows.size()));
        Items.erase(Items.begin() + change.First, Items.begin() + change.First + change.Removed);
        for (int i = change.First; i < change.First + change.Inserted; ++i)
            Items.insert(Items.begin() + i, list.Get(rows[size_t(i)])->GetDataText());
    }
};

}  // namespace

// Each edit is told to the model row by row; what its views then show is
// what a model built afresh over the edited list shows, cell by cell, and
// the lists of markers and texts told only what changed hold what a
// rebuild lists.
TEST(EventGridModel, EditsShowWhatARebuildShows)
{
    ScratchDataFolders folders;
    xgorder::WriteDefinitions(folders.data.path());
    XgData.Load();
    InstallXgLookup();
    MIDI_EVENT_LIST style;
    FillNamedStyle(style);
    const int count = style.Count();
    const int middle = count / 2;
    // Rows: at the start, a type change in the middle, and the last rows.
    const int positions[] = {0, 1, middle, count - 2, count - 1};
    ASSERT_EQ(style.Get(1)->Status, 0xF0);

    using Edit = std::function<void(MIDI_EVENT_LIST&, TEventGridModel&, int row)>;
    const auto typeChangeAt = [](MIDI_EVENT_LIST& list, int row, uint8_t type) {
        MIDI_EVENT* e = list.Insert(row);
        e->Status = 0xF0;
        const Bytes block = Block(xgorder::TypeChange(type));
        e->SetData(block.data(), uint32_t(block.size()));
    };
    const struct {
        const char* name;
        Edit edit;
    } edits[] = {
        {"insert a type change",
         [&](MIDI_EVENT_LIST& list, TEventGridModel& model, int row) {
             model.InsertRows(row, 1, [&] { typeChangeAt(list, row, 3); });
         }},
        {"insert a note",
         [](MIDI_EVENT_LIST& list, TEventGridModel& model, int row) {
             model.InsertRows(row, 1, [&] {
                 MIDI_EVENT* e = list.Insert(row);
                 e->Status = 0x91;
                 e->Data1 = 40;
                 e->Delta = 33;
             });
         }},
        {"delete one", [](MIDI_EVENT_LIST&, TEventGridModel& model, int row) { model.RemoveRows({row}); }},
        {"delete marked runs",
         [](MIDI_EVENT_LIST& list, TEventGridModel& model, int row) {
             model.SetMark(row, true);
             model.SetMark(std::min(row + 1, list.Count() - 1), true);
             model.SetMark(std::max(row - 3, 0), true);
             ASSERT_EQ(DeleteEvents(model, row, true, false, {}), gcRows);
         }},
        {"delete markers and a text apart",
         [](MIDI_EVENT_LIST& list, TEventGridModel& model, int row) {
             // The first marker from row on (or from the start), the next
             // marker and text event below it with other rows between:
             // separate removals, two of them changing the markers.
             const auto isMeta = [&](int r, uint8_t type) {
                 return list.Get(r)->Status == 0xFF && list.Get(r)->Data1 == type;
             };
             const auto firstFrom = [&](int from, uint8_t type) {
                 for (int r = std::max(0, from); r < list.Count(); ++r)
                     if (isMeta(r, type))
                         return r;
                 return -1;
             };
             int marker = firstFrom(row, 0x06);
             if (marker < 0 || firstFrom(marker + 2, 0x06) < 0)
                 marker = firstFrom(0, 0x06);
             const int nextMarker = firstFrom(marker + 2, 0x06), text = firstFrom(marker + 2, 0x01);
             ASSERT_GE(nextMarker, 0);
             ASSERT_GE(text, 0);
             EXPECT_EQ(model.RemoveRows({text, nextMarker, marker}), 3);
         }},
        {"cut the current row",
         [](MIDI_EVENT_LIST&, TEventGridModel& model, int row) {
             ASSERT_EQ(CopyMarkedEvents(model, row, true, true), gcRows);
         }},
        {"paste a type change and its parameters",
         [&](MIDI_EVENT_LIST& list, TEventGridModel& model, int row) {
             EventClipboard.Clear();
             typeChangeAt(EventClipboard, 0, 2);
             AddSysEx(EventClipboard, xgorder::Param(77));
             AddMarker(EventClipboard, "Fill In AA");
             AddShort(EventClipboard, 0x92, 50, 90, 240);
             ASSERT_TRUE(PasteEvents(model, row));
         }},
        {"move up",
         [](MIDI_EVENT_LIST& list, TEventGridModel& model, int row) {
             const int to = MoveEvent(list, row, true);
             if (to >= 0)
                 model.RowsSwapped(row, to);
         }},
        {"move down",
         [](MIDI_EVENT_LIST& list, TEventGridModel& model, int row) {
             const int to = MoveEvent(list, row, false);
             if (to >= 0)
                 model.RowsSwapped(row, to);
         }},
        {"edit a value",
         [](MIDI_EVENT_LIST& list, TEventGridModel& model, int row) {
             MIDI_EVENT& e = *list.Get(row);
             if (e.Status == 0xF0) {
                 const Bytes block = Block(xgorder::TypeChange(1));
                 e.ChangeData(block.data(), uint32_t(block.size()));
             } else {
                 e.Data1 ^= 1;
             }
             model.RefreshRow(row);
         }},
        {"edit a delta time told as a changed row",
         [](MIDI_EVENT_LIST& list, TEventGridModel& model, int row) {
             list.Get(row)->Delta += 7;
             model.RefreshRow(row);
         }},
        {"edit a delta time",
         [](MIDI_EVENT_LIST& list, TEventGridModel& model, int row) {
             list.Get(row)->Delta += 1000;
             model.TimesChangedFrom(row);
         }},
    };
    for (const bool ots : {false, true}) {
        for (const auto& edit : edits) {
            for (const int row : positions) {
                MIDI_EVENT_LIST list;
                list.Assign(style);
                TEventGridModel model(&list);
                model.SetOtsFlags(ots);
                model.Refresh();
                model.SetMark(2, true);
                model.SetMark(count - 1, true);
                const std::vector<const MIDI_EVENT*> marked = {list.Get(2), list.Get(count - 1)};
                (void)gridcells::Shown(model);  // every tick and name worked out before the edit
                TextListMirror markers, texts;
                markers.Follow(model.TakeMarkersChange(), model.MarkerRows(), list);
                texts.Follow(model.TakeTextsChange(), model.TextRows(), list);
                const gridcells::SignalCounts signalled(model);
                edit.edit(list, model, row);
                const TEventGridModel::TextsChange markersChange = model.TakeMarkersChange();
                const TEventGridModel::TextsChange textsChange = model.TakeTextsChange();
                EXPECT_FALSE(markersChange.All || textsChange.All) << edit.name << " at row " << row;
                markers.Follow(markersChange, model.MarkerRows(), list);
                texts.Follow(textsChange, model.TextRows(), list);
                TEventGridModel rebuilt(&list);
                rebuilt.Refresh();
                EXPECT_EQ(markers.Items, TextsAt(rebuilt.MarkerRows(), list)) << edit.name << " at row " << row;
                EXPECT_EQ(texts.Items, TextsAt(rebuilt.TextRows(), list)) << edit.name << " at row " << row;
                EXPECT_EQ(signalled.Resets, 0) << edit.name << " at row " << row << ": told row by row";

                const std::vector<std::string> shown = gridcells::Shown(model);
                const std::vector<std::string> expected = gridcells::Rebuilt(model, ots);
                ASSERT_EQ(shown.size(), expected.size()) << edit.name << " at row " << row;
                for (size_t r = 0; r < shown.size(); ++r)
                    EXPECT_EQ(shown[r], expected[r]) << edit.name << " at row " << row << ", shown row " << r;
                // The marked events keep their marks wherever the edit moved
                // them (the commands that take marked rows clear them all).
                const bool clearsMarks = edit.name == std::string("delete marked runs") ||
                                         edit.name == std::string("cut the current row");
                for (const MIDI_EVENT* event : marked) {
                    const int at = list.IndexOf(event);
                    if (at >= 0)
                        EXPECT_EQ(model.Mark(at), !clearsMarks) << edit.name << " at row " << row;
                }
            }
        }
    }
    EventClipboard.Clear();
    SetXgLookup(nullptr);
    XgData.Close();
}

// A view or proxy that asks the model while rows are about to go finds them
// still there, and one that asks while rows are about to come finds the
// rows as they were; once told, it finds the new rows.
TEST(EventGridModel, ViewsAskingDuringAnInsertionOrRemovalFindTheRowsAsAnnounced)
{
    MIDI_EVENT_LIST list;
    for (int i = 0; i < 40; ++i)
        AddShort(list, 0xC0, uint8_t(i));
    TEventGridModel model(&list);
    model.Refresh();
    const auto programAt = [&](int row) {
        return model.data(model.index(row, Col::ColData)).toString().toStdString();
    };
    const auto programs = [&](int first, int last) {
        std::vector<std::string> shown;
        for (int row = first; row <= last; ++row)
            shown.push_back(programAt(row));
        return shown;
    };
    const auto expected = [](std::initializer_list<int> values) {
        std::vector<std::string> texts;
        for (int value : values) {
            MIDI_EVENT e;
            e.Status = 0xC0;
            e.Data1 = uint8_t(value);
            texts.push_back(e.GetDataText());
        }
        return texts;
    };

    // What the listeners saw, one line per signal.
    std::vector<std::vector<std::string>> seen;
    std::vector<int> rowCounts;
    QObject::connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved, [&](const QModelIndex&, int first, int last) {
        rowCounts.push_back(model.rowCount());
        seen.push_back(programs(first, last));
    });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [&](const QModelIndex&, int first, int) {
        rowCounts.push_back(model.rowCount());
        seen.push_back(programs(first, first));
    });
    QObject::connect(&model, &QAbstractItemModel::rowsAboutToBeInserted, [&](const QModelIndex&, int first, int) {
        rowCounts.push_back(model.rowCount());
        seen.push_back(programs(first, first));
    });
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int last) {
        rowCounts.push_back(model.rowCount());
        seen.push_back(programs(first, last));
    });

    // Two runs, the lower one told first.
    EXPECT_EQ(model.RemoveRows({5, 6, 7, 20}), 4);
    EXPECT_EQ(rowCounts, (std::vector<int>{40, 39, 39, 36}));
    const std::vector<std::vector<std::string>> removals = {
        expected({20}), expected({21}), expected({5, 6, 7}), expected({8})};
    EXPECT_EQ(seen, removals);

    seen.clear();
    rowCounts.clear();
    EventClipboard.Clear();
    AddShort(EventClipboard, 0xC0, 100);
    AddShort(EventClipboard, 0xC0, 101);
    ASSERT_TRUE(PasteEvents(model, 3));
    EXPECT_EQ(rowCounts, (std::vector<int>{36, 38}));
    const std::vector<std::vector<std::string>> insertion = {expected({3}), expected({100, 101})};
    EXPECT_EQ(seen, insertion);
    EventClipboard.Clear();
}

TEST(DisplayText, Utf8WhenValidElseWindows1252)
{
    EXPECT_EQ(DisplayText("Main A"), "Main A");
    EXPECT_EQ(DisplayText("Caf\xC3\xA9"), QString::fromUtf8("Caf\xC3\xA9"));
    EXPECT_EQ(DisplayText("Caf\xE9 \x80 \x99"), QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC \xE2\x84\xA2"));
    EXPECT_EQ(DisplayText(std::string("a\0b", 3)).size(), 3);
}

TEST(DisplayText, StyleRecordsTakeOneWindows1252ByteACharacterAndSettingsWholeUtf8Characters)
{
    const QString e35 = QString(35, QChar(0xE9));
    struct StyleCase {
        QString typed;
        std::string bytes;  // at most 8
        QString shown;      // the bytes read back
    };
    const StyleCase styleCases[] = {
        {e35, std::string(8, '\xE9'), QString(8, QChar(0xE9))},
        {QString::fromUtf8("Gitarre\xC3\xBC"), "Gitarre\xFC", QString::fromUtf8("Gitarre\xC3\xBC")},
        {QString::fromUtf8("\xE2\x82\xAC" "uro"), "\x80uro", QString::fromUtf8("\xE2\x82\xAC" "uro")},
        // "ł" and "ź" have no byte: "?" shows what was not kept.
        {QString::fromUtf8("\xC5\x82\xC3\xB3" "d\xC5\xBA"), "?\xF3" "d?", QString::fromUtf8("?\xC3\xB3" "d?")},
        {QString::fromUcs4(U"\U0001F3B9 Keys"), "? Keys", "? Keys"},
    };
    for (const StyleCase& c : styleCases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(StyleRecordBytes(c.typed, 8), c.bytes);
        EXPECT_EQ(StyleRecordText(c.bytes), c.shown);
    }
    EXPECT_EQ(StyleRecordText(std::string("a\0\x07z", 4)), "a  z") << "control bytes show as blanks";

    struct SettingsCase {
        std::string text;
        std::string kept;  // at most 31 characters
    };
    const std::string e = "\xC3\xA9", euro = "\xE2\x82\xAC";
    auto times = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += s;
        return out;
    };
    const SettingsCase settingsCases[] = {
        {times(e, 35), times(e, 31)},
        {"Gitarre\xC3\xBC", "Gitarre\xC3\xBC"},
        {times(euro, 40), times(euro, 31)},
        {times("\xC5\x82", 32), times("\xC5\x82", 31)},
        {times("x", 30) + "\xF0\x9F\x8E\xB9\xF0\x9F\x8E\xB9", times("x", 30) + "\xF0\x9F\x8E\xB9"},
        // Bytes that are no UTF-8 count one character each and stay as they are.
        {times("\xE9", 35), times("\xE9", 31)},
        {times("x", 30) + "\xC3", times("x", 30) + "\xC3"},
    };
    for (const SettingsCase& c : settingsCases)
        EXPECT_EQ(SettingsText(c.text, 31), c.kept) << c.text;
}
