#include "casm/UFCtb2Unknown.h"

#include "model/CasmStruct.h"
#include "services/Lang.h"

TFormCtb2Unknown* FormCtb2Unknown = nullptr;

TFormCtb2Unknown::TFormCtb2Unknown(QWidget* owner)
    : THexBytesDialog(owner, {"FormCtb2Unknown", 486, "Ctb2 unknown bytes", "Ctb2UnknownSG", "Ctb2",
                              LangText(485, "Enter Ctb2 unknown size") + " (1...32)", kCtb2MaxSpecial})
{
}

void TFormCtb2Unknown::SetData(int length, const uint8_t* bytes)
{
    Data.clear();
    if (length > 0 && bytes)
        Data.assign(bytes, bytes + length);
}
