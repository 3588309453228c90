#pragma once
// The keyboard-modifier query: asked when called, replaceable by tests.
#include <QFlags>
#include <Qt>
#include <functional>

bool IsCtrlDown();
bool IsAltDown();
bool IsShiftDown();
// Installs a query for the modifier keys held down; an empty one asks the
// keyboard again.
void SetModifierQuery(std::function<Qt::KeyboardModifiers()> query);
