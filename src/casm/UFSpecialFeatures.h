#pragma once
// The special-feature bytes of a Ctab record (1 to 9 bytes from byte 26).
#include "casm/HexBytesDialog.h"

class TFormSpecialFeatures : public THexBytesDialog {
    Q_OBJECT
public:
    explicit TFormSpecialFeatures(QWidget* owner);

    // The bytes in use are the first Length; the others are kept, so a
    // length that grows again shows what they held.
    uint8_t Data[256] = {};
    uint8_t Length = 0;

    // Zeros, then the first length bytes.
    void SetData(int length, const uint8_t* bytes);
    int ByteCount() const override { return Length; }
    uint8_t* HeldBytes() override { return Data; }

protected:
    QString RowLabel(int row) const override;
    void ChangeLength(int n) override { Length = uint8_t(n); }
};

extern TFormSpecialFeatures* FormSpecialFeatures;
