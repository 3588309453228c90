#pragma once
// The bytes of a Ctb2 record after its fixed 40 (0 to 32 bytes).
#include "casm/HexBytesDialog.h"

#include <vector>

class TFormCtb2Unknown : public THexBytesDialog {
    Q_OBJECT
public:
    explicit TFormCtb2Unknown(QWidget* owner);

    // Exactly the bytes held; empty for none.
    std::vector<uint8_t> Data;
    int Length() const { return int(Data.size()); }

    void SetData(int length, const uint8_t* bytes);
    int ByteCount() const override { return Length(); }
    uint8_t* HeldBytes() override { return Data.data(); }

protected:
    QString RowLabel(int row) const override { return QString::number(row + 39); }
    // Kept bytes stay, new ones are zero.
    void ChangeLength(int n) override { Data.resize(size_t(n), 0); }
};

extern TFormCtb2Unknown* FormCtb2Unknown;
