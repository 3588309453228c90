// The event grids' view against a table view set up as the grids were
// before it: the same pictures, the same moves of the current cell and of
// the top row, and positions that hold on millions of rows.
#include "ui/EventGridView.h"

#include "model/MidiEvent.h"
#include "ui/EventGridDelegate.h"
#include "ui/EventGridModel.h"

#include "../model/SmfTestUtil.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

using namespace smftest;

namespace {

// Column widths of the grids, reused in turn when a model has more columns than entries.
const std::array<int, 9> kColumnWidths = {40, 37, 46, 41, 89, 48, 130, 133, 236};
const int kRowHeight = 20;

// A style's worth of different event kinds: markers, bank and program
// changes, notes, a SysEx and a tempo, 60 rows.
void Fill(MIDI_EVENT_LIST& list)
{
    // The division and numerator are set ahead of the events, which the list uses for their times.
    list.Division = 480;
    list.Numerator = 4;
    AddMarker(list, "SFF1");
    AddMeta(list, 0x51, {0x07, 0xA1, 0x20});
    AddSysEx(list, {0x43, 0x10, 0x4C, 0, 0, 0x7E, 0, 0xF7});
    AddMarker(list, "Main A");
    for (int i = 0; i < 14; ++i) {
        // The four events of each round go to channel i % 8, with bank select, program i and note
        // 60 + i.
        AddShort(list, uint8_t(0xB0 + i % 8), 0, 8);
        AddShort(list, uint8_t(0xC0 + i % 8), uint8_t(i), 0, 10);
        AddShort(list, uint8_t(0x90 + i % 8), uint8_t(60 + i), 100, 120);
        AddShort(list, uint8_t(0x80 + i % 8), uint8_t(60 + i), 0, 240);
    }
    AddMeta(list, 0x2F, {});
}

// The table view as the event grids had it: no headers, fixed rows of one
// height, no selection, no editing, no word wrap.
void SetUpAsTheGridsWere(QTableView& table)
{
    // Each step copies one setting the grids had, so the table view serves as the reference for
    // the grid view.
    table.horizontalHeader()->setVisible(false);
    table.verticalHeader()->setVisible(false);
    table.verticalHeader()->setMinimumSectionSize(1);
    table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table.horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table.verticalHeader()->setDefaultSectionSize(kRowHeight);
    table.setWordWrap(false);
    table.setSelectionMode(QAbstractItemView::NoSelection);
    table.setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// One model shown by a table view and by the grid view, side by side, both
// with the grids' delegate, palette, font and sizes.
class TwoViews {
public:
    // Both views get the same model, a delegate each, grey base colour, font and size, so that
    // their grabbed pictures can be compared pixel for pixel.
    explicit TwoViews(QAbstractItemModel& model, QSize size = QSize(520, 300))
    {
        QPalette grey;
        grey.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
        const QFont font("Arial", 9);
        for (QAbstractItemView* view : Views()) {
            view->setModel(&model);
            view->setItemDelegate(new TEventGridDelegate(view));
            view->setPalette(grey);
            view->setFont(font);
            view->resize(size);
        }
        SetUpAsTheGridsWere(table);
        // The grid view gets its own set-up and row height, as the table view got
        // SetUpAsTheGridsWere above.
        SetUpEventGridView(&grid);
        grid.setRowHeight(kRowHeight);
        for (int column = 0; column < model.columnCount(); ++column) {
            // Widths are set in both views column for column; the modulo wraps the nine widths.
            table.setColumnWidth(column, kColumnWidths[size_t(column) % kColumnWidths.size()]);
            grid.setColumnWidth(column, kColumnWidths[size_t(column) % kColumnWidths.size()]);
        }
        table.show();
        grid.show();
        // Settling before the first check lets both views finish their layout and scroll bars.
        Settle();
    }

    std::array<QAbstractItemView*, 2> Views() { return {&table, &grid}; }

    // The table view lays itself out on a zero timer, and a scroll area shows
    // or hides its bars on a queued call after that.
    static void Settle()
    {
        // Three rounds cover the zero timer and the queued call after it.
        for (int round = 0; round < 3; ++round)
            QApplication::processEvents();
    }

    // Both views on the same current cell, then settled.
    void SetCurrent(int row, int column, QAbstractItemView::ScrollHint hint)
    {
        for (QAbstractItemView* view : Views()) {
            // Each view takes the index from its own model pointer, which here is the one shared
            // model.
            view->setCurrentIndex(view->model()->index(row, column));
            view->scrollTo(view->currentIndex(), hint);
        }
        Settle();
    }

    static std::string State(QAbstractItemView& view)
    {
        const QModelIndex current = view.currentIndex();
        // Text of the current cell and both scroll bars' values and maxima, so one EXPECT_EQ
        // compares whole view states.
        return "current " + std::to_string(current.row()) + ":" + std::to_string(current.column()) + " top " +
               std::to_string(view.verticalScrollBar()->value()) + "/" +
               std::to_string(view.verticalScrollBar()->maximum()) + " left " +
               std::to_string(view.horizontalScrollBar()->value()) + "/" +
               std::to_string(view.horizontalScrollBar()->maximum());
    }

    QTableView table;
    TEventGridView grid;
};

// The first pixel where two pictures differ, or "" when they are the same.
std::string FirstDifference(const QImage& expected, const QImage& actual)
{
    // Comparing sizes first keeps the pixel loop inside both images.
    if (expected.size() != actual.size())
        return "sizes differ";
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (expected.pixel(x, y) != actual.pixel(x, y))
                return "pixel " + std::to_string(x) + "," + std::to_string(y);
    return "";
}

}  // namespace

TEST(EventGridView, PaintsWhatATableViewPaints)
{
    // Sixty rows of mixed events, with rows 5 and 6 marked, give the delegate colours and marks to
    // paint.
    MIDI_EVENT_LIST list;
    Fill(list);
    TEventGridModel model(&list);
    model.Refresh();
    model.SetMark(5, true);
    model.SetMark(6, true);
    // Narrower than the columns: the horizontal scroll bar shows.
    TwoViews views(model, QSize(520, 300));

    // Each state sets a current cell with a scroll hint and sometimes a horizontal position, then
    // compares the views' states and pictures.
    const struct {
        const char* name;
        int row, column;
        QAbstractItemView::ScrollHint hint;
        int left;  // horizontal scroll bar value afterwards, -1 to leave it
    } states[] = {
        {"top, current row 2", 2, 1, QAbstractItemView::EnsureVisible, -1},
        {"current row in the middle, centred", 30, 4, QAbstractItemView::PositionAtCenter, -1},
        {"last row at the bottom edge", 60, 2, QAbstractItemView::EnsureVisible, -1},
        {"scrolled right", 40, 8, QAbstractItemView::PositionAtTop, 3},
        {"scrolled to the bar's end", 12, 0, QAbstractItemView::PositionAtBottom, 100},
    };
    for (const auto& state : states) {
        views.SetCurrent(state.row, state.column, state.hint);
        // Horizontal values are set after scrollTo, and settled again, because scrollTo may itself
        // move the bar.
        if (state.left >= 0) {
            for (QAbstractItemView* view : views.Views())
                view->horizontalScrollBar()->setValue(state.left);
            TwoViews::Settle();
        }
        EXPECT_EQ(TwoViews::State(views.grid), TwoViews::State(views.table)) << state.name;
        // grab paints the widget into an image, so any difference in cell colours, text or grid
        // lines shows as a differing pixel.
        const QImage expected = views.table.grab().toImage();
        const QImage actual = views.grid.grab().toImage();
        EXPECT_EQ(FirstDifference(expected, actual), "") << state.name;
    }

    // Without colours and with the grid lines off, the plain cells match too.
    views.table.setShowGrid(false);
    views.grid.setShowGrid(false);
    // Colour mapping is switched off in both delegates, so the cells are painted without colours.
    for (QAbstractItemView* view : views.Views())
        static_cast<TEventGridDelegate*>(view->itemDelegate())->ColorMapping = false;
    views.SetCurrent(20, 3, QAbstractItemView::PositionAtCenter);
    EXPECT_EQ(FirstDifference(views.table.grab().toImage(), views.grid.grab().toImage()), "") << "no grid lines";
}

TEST(EventGridView, KeysAndScrollHintsMoveTheCurrentCellAndTopRowAsATableView)
{
    // A plain model of 100 rows and 9 columns keeps the checks to movement alone.
    QStandardItemModel model(100, 9);
    // 10 whole rows and a part of the 11th in view.
    TwoViews views(model, QSize(900, 10 * kRowHeight + 7));
    for (QAbstractItemView* view : views.Views()) {
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The height adds the frame on both sides, so the viewport is exactly 207 pixels tall, ten
        // rows of 20 and 7 pixels of an eleventh.
        view->resize(900, 10 * kRowHeight + 7 + 2 * static_cast<QFrame*>(view)->frameWidth());
    }
    TwoViews::Settle();
    ASSERT_EQ(views.grid.viewport()->height(), 10 * kRowHeight + 7);

    const auto none = Qt::NoModifier;
    // Each case sets a current cell and top row, presses one key, and states the cell and top row
    // expected. With ten whole rows in view, PageDown from row 3 at top 0 gives row 13, whose row
    // is then the last whole one, so the top is 13 - 9 = 4.
    const struct {
        int row, column, top;  // before
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int expectedRow, expectedColumn, expectedTop;
    } keys[] = {
        {5, 2, 0, Qt::Key_Down, none, 6, 2, 0},
        {9, 2, 0, Qt::Key_Down, none, 10, 2, 1},      // below the last whole row: scrolls one
        {0, 2, 0, Qt::Key_Up, none, 0, 2, 0},         // stays at the first row
        {99, 2, 90, Qt::Key_Down, none, 99, 2, 90},   // and at the last
        {20, 2, 20, Qt::Key_Up, none, 19, 2, 19},     // above the top: it becomes the top
        {5, 0, 0, Qt::Key_Left, none, 5, 0, 0},
        {5, 8, 0, Qt::Key_Right, none, 5, 8, 0},
        {5, 4, 0, Qt::Key_Home, none, 5, 0, 0},
        {5, 4, 0, Qt::Key_End, none, 5, 8, 0},
        {50, 4, 45, Qt::Key_Home, Qt::ControlModifier, 0, 0, 0},
        {50, 4, 45, Qt::Key_End, Qt::ControlModifier, 99, 8, 90},
        {3, 2, 0, Qt::Key_PageDown, none, 13, 2, 4},
        {95, 2, 90, Qt::Key_PageDown, none, 99, 2, 90},
        {50, 2, 45, Qt::Key_PageUp, none, 40, 2, 40},
        {5, 2, 0, Qt::Key_PageUp, none, 0, 2, 0},
        {5, 8, 0, Qt::Key_Tab, none, 6, 0, 0},         // Tab walks on to the next row
        {99, 8, 90, Qt::Key_Tab, none, 0, 0, 0},       // and round to the start
        {5, 0, 0, Qt::Key_Backtab, Qt::ShiftModifier, 4, 8, 0},
    };
    // Every case starts both views from the same cell and top row, so the results do not depend on
    // the case before.
    for (const auto& k : keys) {
        for (QAbstractItemView* view : views.Views()) {
            view->setCurrentIndex(model.index(k.row, k.column));
            view->verticalScrollBar()->setValue(k.top);
            QTest::keyClick(view, k.key, k.modifiers);
        }
        TwoViews::Settle();
        // The bar's maximum is 100 rows less the ten whole rows in view, 90, and the horizontal
        // bar stays at 0 of 0 since it is off and the columns fit.
        const std::string expected = "current " + std::to_string(k.expectedRow) + ":" +
                                     std::to_string(k.expectedColumn) + " top " + std::to_string(k.expectedTop) + "/90 left 0/0";
        EXPECT_EQ(TwoViews::State(views.grid), expected) << "key " << k.key << " from row " << k.row;
        EXPECT_EQ(TwoViews::State(views.table), expected) << "the table view, key " << k.key << " from row " << k.row;
    }

    // Each case sets a top row and scrolls to a row with a hint. For row 30 from top 0,
    // EnsureVisible and PositionAtBottom both make it the last whole row, giving top 30 - 9 = 21.
    const struct {
        int row, top;  // the row scrolled to, the top row before
        QAbstractItemView::ScrollHint hint;
        int expectedTop;
    } hints[] = {
        {30, 0, QAbstractItemView::EnsureVisible, 21},     // below: at the bottom
        {30, 50, QAbstractItemView::EnsureVisible, 30},    // above: at the top
        {30, 25, QAbstractItemView::EnsureVisible, 25},    // in view: no scrolling
        {30, 0, QAbstractItemView::PositionAtTop, 30},
        {30, 0, QAbstractItemView::PositionAtBottom, 21},
        {30, 0, QAbstractItemView::PositionAtCenter, 26},
        {3, 50, QAbstractItemView::PositionAtCenter, 0},
        {3, 50, QAbstractItemView::PositionAtBottom, 0},
        {97, 0, QAbstractItemView::PositionAtTop, 90},     // no further than the bar goes
        {10, 0, QAbstractItemView::EnsureVisible, 1},      // the part-shown row counts as out of view
    };
    // Scrolling here leaves the current cell alone; only the top row is compared.
    for (const auto& h : hints) {
        for (QAbstractItemView* view : views.Views()) {
            view->verticalScrollBar()->setValue(h.top);
            view->scrollTo(model.index(h.row, 1), h.hint);
        }
        TwoViews::Settle();
        EXPECT_EQ(views.grid.verticalScrollBar()->value(), h.expectedTop) << "row " << h.row << " hint " << h.hint;
        EXPECT_EQ(views.table.verticalScrollBar()->value(), h.expectedTop) << "the table view, row " << h.row;
    }
}

// Wheel turns of 120 units per step, negative going down, must move the grid's top row and end in
// the same state as in the table view.
TEST(EventGridView, WheelScrollsRowsAsATableView)
{
    QStandardItemModel model(100, 9);
    TwoViews views(model);
    views.SetCurrent(0, 0, QAbstractItemView::EnsureVisible);  // as a focused view would have it
    for (const auto& [top, steps] : {std::pair{0, -1}, std::pair{40, -2}, std::pair{40, 1}, std::pair{1, 1}}) {
        for (QAbstractItemView* view : views.Views()) {
            view->verticalScrollBar()->setValue(top);
            const QPoint at = view->viewport()->rect().center();
            // The wheel event is sent to each viewport at its centre, with only an angle delta
            // set.
            QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * steps), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(view->viewport(), &wheel);
        }
        TwoViews::Settle();
        EXPECT_EQ(TwoViews::State(views.grid), TwoViews::State(views.table)) << top << " " << steps;
        // Each case starts where the bar can move in the wheel's direction, so an unchanged value
        // means the wheel was not taken.
        EXPECT_NE(views.grid.verticalScrollBar()->value(), top) << top << " " << steps;
    }
}

TEST(EventGridView, ClickMakesTheCellUnderTheMouseCurrent)
{
    QStandardItemModel model(100, 9);
    TwoViews views(model);
    // With the grid scrolled to top row 40 and the horizontal bar at 2, the clicked cells lie away
    // from the model's origin.
    views.grid.verticalScrollBar()->setValue(40);
    views.grid.horizontalScrollBar()->setValue(2);
    int pressed = 0;
    QObject::connect(&views.grid, &QAbstractItemView::pressed, [&] { ++pressed; });
    for (const auto& [row, column] : {std::pair{43, 5}, std::pair{40, 2}, std::pair{47, 7}}) {
        const QModelIndex cell = model.index(row, column);
        const QRect rect = views.grid.visualRect(cell);
        // Each target cell lies in view; rowAt and columnAt must map its centre back to its row
        // and column before the click.
        ASSERT_TRUE(views.grid.viewport()->rect().contains(rect.center())) << row;
        EXPECT_EQ(views.grid.rowAt(rect.center().y()), row);
        EXPECT_EQ(views.grid.columnAt(rect.center().x()), column);
        QTest::mouseClick(views.grid.viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        EXPECT_EQ(views.grid.currentIndex(), cell);
    }
    // Each click emits pressed once, three in all.
    EXPECT_EQ(pressed, 3);
    // Below the last row: nothing is hit.
    views.grid.verticalScrollBar()->setValue(views.grid.verticalScrollBar()->maximum());
    // One row height below the top of row 99 lies past the last row, where rowAt gives -1 and
    // indexAt an invalid index.
    EXPECT_EQ(views.grid.rowAt(views.grid.rowViewportPosition(99) + kRowHeight), -1);
    EXPECT_FALSE(views.grid.indexAt(QPoint(5, views.grid.rowViewportPosition(99) + kRowHeight)).isValid());
}

TEST(EventGridView, CurrentRowAndScrollRangeFollowRowsInsertedAndRemoved)
{
    QStandardItemModel model(100, 9);
    TwoViews views(model);
    // Row 50 at the top; pageStep then gives the rows in view used for the expected maximum.
    views.SetCurrent(50, 3, QAbstractItemView::PositionAtTop);
    const int rowsInView = views.grid.verticalScrollBar()->pageStep();
    ASSERT_GT(rowsInView, 3);

    const struct {
        const char* edit;
        std::function<void()> apply;
        // Expected current row and row count after each edit, applied in turn. E.g. 5 rows
        // inserted at 10 move current row 50 to 55, and the bar's maximum becomes 105 less the
        // rows in view, never below 0.
        int currentRow, rows;
    } edits[] = {
        {"5 rows inserted before it", [&] { model.insertRows(10, 5); }, 55, 105},
        {"2 rows inserted after it", [&] { model.insertRows(70, 2); }, 55, 107},
        {"3 rows removed before it", [&] { model.removeRows(0, 3); }, 52, 104},
        {"rows removed after it", [&] { model.removeRows(60, 40); }, 52, 64},
        {"a row appended", [&] { model.insertRows(64, 1); }, 52, 65},
        {"rows removed down to fewer than fit, the current one among them", [&] { model.removeRows(0, 60); }, 0, 5},
    };
    for (const auto& e : edits) {
        // Edits build on each other: the last removes rows 0 to 59 while the current row is 52, so
        // the current row goes back to 0 with 5 rows left.
        e.apply();
        TwoViews::Settle();
        EXPECT_EQ(views.grid.currentIndex().row(), e.currentRow) << e.edit;
        EXPECT_EQ(views.grid.verticalScrollBar()->maximum(), std::max(0, e.rows - rowsInView)) << e.edit;
        EXPECT_EQ(TwoViews::State(views.grid), TwoViews::State(views.table)) << e.edit;
        EXPECT_EQ(FirstDifference(views.table.grab().toImage(), views.grid.grab().toImage()), "") << e.edit;
    }
}

namespace {

// Rows without texts, as many as asked.
class TManyRows : public QAbstractTableModel {
public:
    explicit TManyRows(int rows) : rows_(rows) {}
    int rowCount(const QModelIndex& = {}) const override { return rows_; }
    int columnCount(const QModelIndex& = {}) const override { return 3; }
    QVariant data(const QModelIndex&, int) const override { return {}; }
    // Announces a change over all three columns of rows first to last.
    void Changed(int first, int last) { emit dataChanged(index(first, 0), index(last, 2)); }
    void Insert(int first, int count)
    {
        // The begin and end calls wrap the count change, as a view requires of a model inserting
        // rows.
        beginInsertRows({}, first, first + count - 1);
        rows_ += count;
        endInsertRows();
    }

private:
    int rows_;
};

// The region of the viewport's next paint.
class TPaintedRegion : public QObject {
public:
    explicit TPaintedRegion(QWidget& viewport) { viewport.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Regions are added up, since several paint events may come in one round of processEvents.
        if (event->type() == QEvent::Paint)
            Region += static_cast<QPaintEvent*>(event)->region();
        // Returning false lets the viewport still paint.
        return false;
    }
    QRegion Region;
};

}  // namespace

TEST(EventGridView, RepaintsTheRowsAChangeReaches)
{
    // Four million rows with the view scrolled to row 1000 check that repainting follows the
    // changed rows and not the whole model.
    TManyRows model(4000000);
    TEventGridView view;
    view.setModel(&model);
    view.setRowHeight(kRowHeight);
    view.resize(300, 30 * kRowHeight);
    view.show();
    QApplication::processEvents();
    view.verticalScrollBar()->setValue(1000);
    QApplication::processEvents();
    TPaintedRegion painted(*view.viewport());
    const QRect all = view.viewport()->rect();
    // From a row's top edge to the viewport's bottom, clipped to the viewport.
    auto rowsFrom = [&](int row) { return QRect(0, view.rowViewportPosition(row), all.width(), all.height()) & all; };
    const struct {
        const char* change;
        std::function<void()> apply;
        QRect repainted;  // at least
        int untouchedRow;  // a row in view left as it was, -1 for none
    } changes[] = {
        {"rows 1005 to 1010 changed", [&] { model.Changed(1005, 1010); }, rowsFrom(1005) & QRect(0, 0, all.width(), view.rowViewportPosition(1011)), 1003},
        {"the marks of the whole style changed", [&] { model.Changed(0, 3999999); }, all, -1},
        {"a row inserted at 1012", [&] { model.Insert(1012, 1); }, rowsFrom(1012), 1008},
        {"a row inserted far above", [&] { model.Insert(10, 1); }, all, -1},
    };
    for (const auto& c : changes) {
        painted.Region = QRegion();
        c.apply();
        QApplication::processEvents();
        EXPECT_TRUE(painted.Region.contains(c.repainted)) << c.change;
        if (c.untouchedRow >= 0)
            EXPECT_FALSE(painted.Region.intersects(view.visualRect(model.index(c.untouchedRow, 1)))) << c.change;
    }
}

TEST(EventGridView, RowsFarBeyondTheRangeOfAPixelCoordinateStayInPlace)
{
    // 4,000,000 rows of 600 pixels: 2.4e9 pixels, more than an int holds.
    TManyRows model(4000000);
    TEventGridView view;
    view.setModel(&model);
    view.resize(400, 1300);
    // The row height is set after the resize and before showing, so the first layout uses
    // 600-pixel rows.
    view.setRowHeight(600);
    view.show();
    QApplication::processEvents();
    const QModelIndex last = model.index(3999999, 1);
    // PositionAtBottom on the last row must take the bar to its maximum, and the row must lie in
    // the viewport where indexAt and rowAt find it.
    view.scrollTo(last, QAbstractItemView::PositionAtBottom);
    EXPECT_EQ(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());
    const QRect rect = view.visualRect(last);
    EXPECT_TRUE(view.viewport()->rect().contains(rect.center())) << rect.y();
    EXPECT_EQ(view.indexAt(rect.center()), last);
    EXPECT_EQ(view.rowAt(view.viewport()->height() - 1), 3999999);

    view.scrollTo(model.index(3000000, 0), QAbstractItemView::PositionAtTop);
    // The bar's value equals the top row's index, 3000000, and row positions are counted from that
    // row: 0 for it and 600 for the next.
    EXPECT_EQ(view.verticalScrollBar()->value(), 3000000);
    EXPECT_EQ(view.rowViewportPosition(3000000), 0);
    EXPECT_EQ(view.rowViewportPosition(3000001), 600);
    // A point one pixel above the viewport falls in the row before the top one.
    EXPECT_EQ(view.rowAt(-1), 2999999);
    // Rows a whole style away are still above the viewport, not wrapped into it.
    EXPECT_LT(view.rowViewportPosition(0), 0);
    EXPECT_GT(view.rowViewportPosition(3999999), view.viewport()->height());
    // Painting at this depth must still give a picture.
    EXPECT_FALSE(view.grab().isNull());
}
