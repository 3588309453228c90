#pragma once
// What the CASM editing windows ask of the main window, which they must
// not include: to be told that "#casm.csm" was written (it refreshes the
// windows that show the style's structure), and the style parts named by
// the markers of the loaded MIDI part. Without an installed host the
// windows are told nothing and see no marker parts.
#include "model/StyleParts.h"

class QWidget;

class TCasmHost {
public:
    virtual ~TCasmHost() = default;
    // "#casm.csm" was written (or a save was tried); runs after the caller's
    // handler, as a queued call.
    virtual void CasmSaved() {}
    // The frames editor removed the CASM ("#casm.csm" and the loaded CASM are
    // gone): the commands that need a CASM go off.
    virtual void CasmRemoved() {}
    // The frames editor read another CASM into CasmList and CasmLength
    // without writing "#casm.csm": the windows that show the loaded CASM
    // follow it.
    virtual void CasmLoaded() {}
    // The style parts whose names stand among the markers of the loaded style.
    virtual STYLE_PARTS StyleMarkerParts() const { return {}; }
    // The main window's "Please wait! Loading ..." notice: shown and painted
    // now, it stays until the caller deletes it (a load posts the deletion
    // after itself). It may go earlier, with the next notice shown or its
    // owner, so the caller holds it in a QPointer. Null when none is shown.
    virtual QWidget* ShowLoadingNotice() { return nullptr; }
};

// The installed host, else one that does nothing.
TCasmHost& CasmHost();
// Installs the host (not owned); null returns to the default.
void SetCasmHost(TCasmHost* host);
