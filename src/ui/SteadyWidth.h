#pragma once
// Controls laid out so that they never widen their window: a window as wide
// as its widest row of controls, or one that grows whenever a text in it
// grows, runs off a small screen with its buttons and status bar.
class QLabel;
class QScrollArea;
class QWidget;

// A row of controls wider than a small screen, in a frameless area that
// scrolls sideways when the window is narrower than the row. The area is as
// high as the row (and its scroll bar while it shows one), and shows and
// hides with the row. The row is taken into the area; the area is what goes
// into the layout.
QScrollArea* NewSideScroll(QWidget* row);

// A label whose text changes with what the window shows (a chosen row's
// value, a heading with a name): it takes the width its layout gives it,
// and a text too long for that shows whole in the label's tool tip.
void KeepTextFromWidening(QLabel& label);
