#include "events/UFChan.h"

TFormChan* FormChan = nullptr;

TFormChan::TFormChan(QWidget* owner)
    : TSingleValueDialog(owner, {"FormChan", LangQ(207, "MIDI Channel"), {}, "UpDown", 1, 16, 1}), UpDown(ValueUpDown)
{
}
