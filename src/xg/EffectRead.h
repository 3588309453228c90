#pragma once
// "Set as current in PSR and read" of the effect definition editor: the
// selected type is made the instrument's current type, then the
// instrument's type and the values of that type's parameters and of the
// effect's common parameters are read back one address at a time and shown
// in the "XG Device" cells of the parameter lists. An answer naming another
// type of the effect selects and reads that type.
#include "services/XgReadBack.h"
#include <cstdint>

class QAction;
class QWidget;
class TEffectEditorHost;
class TEffectParamPanel;
class XGEFFECT;
struct TYPE_PARAM;

class TEffectReader {
public:
    // Phases of a read.
    enum { rsIdle = 0, rsType = 1, rsTypeParams = 2, rsCommonParams = 3 };

    TEffectReader(QWidget* owner, TEffectEditorHost& host, TEffectParamPanel& params);
    // A running read is stopped before its queue and timer go.
    ~TEffectReader();
    TEffectReader(const TEffectReader&) = delete;
    TEffectReader& operator=(const TEffectReader&) = delete;

    // The shared read-back steps: 20 ms drain timer, device 0.
    TXgReader Reader{20};

    // Sends the selected type to the instrument and starts reading; nothing
    // without a selected type.
    void pmReadPSRClick();
    // Makes the window's "Set as current in PSR and read" start the read,
    // with F4 as a key of the type list's own (the parameter lists have
    // keys of theirs).
    void AttachReadAction(QAction* action, QWidget* typeList);
    void StopRead();
    bool Reading() const { return Reader.Reading(); }
    int ReadState() const { return Reader.ReadState.Phase; }
    int ReadIndex() const { return Reader.ReadState.ItemIndex; }

private:
    XGEFFECT* Effect() const;
    void SendTypeChange(int typeIndex, bool& sent);
    void HandleValue(uint16_t value);
    void HandleTimeout();
    void HandleType(uint16_t value);
    void RequestNext();
    void StoreDeviceValue(uint16_t value);
    void ShowError(const std::string& text);

    QWidget* owner_;
    TEffectEditorHost& host_;
    TEffectParamPanel& params_;
};
