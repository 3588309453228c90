#include "events/UFPitch.h"

TFormPitch* FormPitch = nullptr;

TFormPitch::TFormPitch(QWidget* owner)
    : TSingleValueDialog(owner, {"FormPitch", LangQ(302, "Pitch wheel change"), LangQ(303, "Value:"), "UpDown1", 0, 16383, 8192}), UpDown1(ValueUpDown)
{
}
