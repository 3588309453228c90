#include "casm/UFSpecialFeatures.h"

#include "model/CasmStruct.h"
#include "services/Lang.h"

#include <algorithm>
#include <cstring>

TFormSpecialFeatures* FormSpecialFeatures = nullptr;

TFormSpecialFeatures::TFormSpecialFeatures(QWidget* owner)
    : THexBytesDialog(owner, {"FormSpecialFeatures", 487, "Special Features bytes", "SFStringGrid",
                              LangText(205, "Length"),
                              LangText(488, "Enter Special Features size") + " (1...9)", kCtabMaxSpecial})
{
}

void TFormSpecialFeatures::SetData(int length, const uint8_t* bytes)
{
    std::fill(std::begin(Data), std::end(Data), uint8_t(0));
    Length = uint8_t(std::clamp(length, 0, int(sizeof Data)));
    if (Length != 0 && bytes)
        std::memcpy(Data, bytes, Length);
}

QString TFormSpecialFeatures::RowLabel(int row) const
{
    return row == 1 ? QString("Special features") : QString::number(row);
}
