#include "events/UFTempo.h"

TFormTempo* FormTempo = nullptr;

TFormTempo::TFormTempo(QWidget* owner)
    : TSingleValueDialog(owner, {"FormTempo", LangQ(340, "Tempo Event"), LangQ(341, "BPM:"), "UpDown", 1, 480, 120}), UpDown(ValueUpDown)
{
}
