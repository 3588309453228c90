#pragma once
// What the "Style Instruments" window asks of the main window, whose event
// grid shows the list the window edits. The main window implements it.
class TInstrumHost {
public:
    virtual ~TInstrumHost() = default;
    // Makes the row the event grid's current row; an index outside the
    // grid does nothing.
    virtual void SetEventGridRow(int index) = 0;
    // Rewrites the current row from its event and repaints the grid.
    virtual void RefreshCurrentRow() = 0;
    // Rebuilds the grid from the event list, keeping the current row.
    virtual void RefreshEventGrid() = 0;
};
