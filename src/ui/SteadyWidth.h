#pragma once
// Controls laid out so that they never make their window larger: a window as
// wide as its widest row of controls, or one that grows whenever a text or a
// control in it shows, runs off a small screen with its buttons and status
// bar.
class QLabel;
class QScrollArea;
class QWidget;

// A row of controls wider than a small screen, in a frameless area that
// scrolls sideways when the window is narrower than the row. The area is as
// high as the row (and its scroll bar while it shows one), and shows and
// hides with the row. The row is taken into the area; the area is what goes
// into the layout.
QScrollArea* NewSideScroll(QWidget* row);

// A panel whose rows show and hide with what the window shows, in a
// frameless area that scrolls when the window is smaller than the panel:
// a row that shows never makes the window taller. The panel is taken into
// the area; the area is what goes into the layout or splitter.
QScrollArea* NewPanelScroll(QWidget* panel);

// A label whose text changes with what the window shows (a chosen row's
// value, a heading with a name): it takes the width its layout gives it,
// and a text too long for that shows whole in the label's tool tip.
void KeepTextFromWidening(QLabel& label);
