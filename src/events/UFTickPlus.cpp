#include "events/UFTickPlus.h"

TFormTickPlus* FormTickPlus = nullptr;

TFormTickPlus::TFormTickPlus(QWidget* owner)
    : TSingleValueDialog(owner, {"FormTickPlus", LangQ(346, "Edit Tick+"), {}, "UpDown", 0, 32767, 0}), UpDown(ValueUpDown)
{
}
