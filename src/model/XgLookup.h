#pragma once
// The questions the event list puts to the XG model (the SysEx catalogue and
// the effect blocks). The event list is built before the XG model and must
// not depend on it, so it asks through this interface; the XG model installs
// its own answers with SetXgLookup. The default answers find nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class XGEFFECT;  // an effect block of the XG model

// The two flags of a SysEx catalogue template that the event list reads.
struct SysExTemplateFlags {
    bool Enabled = true;       // the template is enabled
    bool EnabledInOts = true;  // the template is enabled in OTS tracks
};

class XgLookup {
public:
    virtual ~XgLookup() = default;

    // The flags of the first catalogue template that matches a SysEx body
    // (the bytes after F0, F7 included); false when no template matches.
    virtual bool FindSysExTemplate(const uint8_t* body, size_t length, SysExTemplateFlags& flags) const
    {
        return false;
    }

    // True when the packed address (H + M * 256 + L * 65536) is the effect
    // block's base (type-select) address or the address of one of its
    // parameters, common or of any of its types.
    virtual bool EffectOwnsAddress(const XGEFFECT* effect, uint32_t address) const { return false; }

    // Names of SysEx events for the event grids (SysExComment); each takes a
    // body and gives the empty text when the model cannot name it.
    // The readable text of an XG parameter change: a system message, or the
    // effect and type or parameter with its value.
    virtual std::string DescribeXgParamChange(const uint8_t* body, size_t length) const { return {}; }
    // The name of the first catalogue template that matches the body.
    virtual std::string FindSysExName(const uint8_t* body, size_t length) const { return {}; }
    // An XG parameter change no definition names: its address and value.
    virtual std::string DescribeRawXgParamChange(const uint8_t* body, size_t length) const { return {}; }

    // A parameter's name follows the effect type set before it, so a list's
    // SysEx events are named in list order between these two calls, from the
    // same start whatever was named before: Begin keeps the model's state and
    // resets it, End puts the kept state back. Passes may nest.
    virtual void BeginNamingPass() const {}
    virtual void EndNamingPass() const {}
    // What a pass has built up so far (for each effect block the type it
    // set), kept by a grid that names a list so that after an edit it can
    // resume the pass at the first changed event instead of the list's start.
    // Only an XG parameter change can alter it.
    using NamingState = std::vector<int>;
    virtual NamingState CurrentNamingState() const { return {}; }
    // Puts a kept state back within a pass; a state of another model (the
    // definitions were read again) resets the pass instead.
    virtual void RestoreNamingState(const NamingState& state) const {}
};

// One naming pass over a list, for as long as it lives.
class XG_NAMING_PASS {
public:
    XG_NAMING_PASS();
    ~XG_NAMING_PASS();
    XG_NAMING_PASS(const XG_NAMING_PASS&) = delete;
    XG_NAMING_PASS& operator=(const XG_NAMING_PASS&) = delete;

private:
    const XgLookup& lookup_;  // the one it began on also ends it
};

// The lookup in use; the default one until SetXgLookup installs another.
const XgLookup& CurrentXgLookup();
// Installs a lookup (not owned; it must outlive its use). Null restores the
// default that finds nothing.
void SetXgLookup(const XgLookup* lookup);
