#include "ui/Keyboard.h"

#include <QGuiApplication>

namespace {

std::function<Qt::KeyboardModifiers()>& ModifierQuery()
{
    static std::function<Qt::KeyboardModifiers()> query;
    return query;
}

Qt::KeyboardModifiers HeldModifiers()
{
    if (ModifierQuery())
        return ModifierQuery()();
    return QGuiApplication::queryKeyboardModifiers();
}

}  // namespace

bool IsCtrlDown()
{
    return HeldModifiers().testFlag(Qt::ControlModifier);
}

bool IsAltDown()
{
    return HeldModifiers().testFlag(Qt::AltModifier);
}

bool IsShiftDown()
{
    return HeldModifiers().testFlag(Qt::ShiftModifier);
}

void SetModifierQuery(std::function<Qt::KeyboardModifiers()> query)
{
    ModifierQuery() = std::move(query);
}
