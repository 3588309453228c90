#pragma once
// Where the cells of the two mute widgets lie, and which cell a point hits.
// Pixel coordinates inside the widget; a cell spans Left..Right and
// Top..Bottom with both edges belonging to it, so neighbours share an edge
// and the cell of the lower index owns it.
constexpr int kNoteMuteKeyCount = 12;

struct TMuteCell {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Contains(int x, int y) const { return Left <= x && x <= Right && Top <= y && y <= Bottom; }
};

// Chord types 0..10, 11..22 and 23..33 in three rows of 10 x 10 cells.
TMuteCell ChordMuteCellRect(int type);
// One octave of keys, C first: naturals below, sharps above.
TMuteCell NoteMuteKeyRect(int note);
// The first cell in index order that holds the point; -1 for none.
int ChordMuteCellAt(int x, int y);
int NoteMuteKeyAt(int x, int y);
