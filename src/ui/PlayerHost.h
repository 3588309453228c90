#pragma once
// What the section player asks of the window that opens it (the main
// window): the style's division, tempo and time signature, the channels
// and events of a section, and the message box and scaling of the program.
#include "model/TimedEvent.h"

#include <cstdint>
#include <optional>
#include <string>

class QWidget;

class TPlayerHost {
public:
    virtual ~TPlayerHost() = default;

    // Ticks per quarter note of the style's MIDI part.
    virtual uint16_t GetTicksPerQuarter() = 0;
    // Microseconds per quarter note and the time-signature numerator of the
    // style's list; 0 when it has none.
    virtual uint32_t StyleTempo() = 0;
    virtual uint8_t StyleBeatsPerBar() = 0;
    // Fills the 16 channel records the player was given for the section of
    // this marker; false when there is no such marker (records left reset).
    virtual bool GetSectionChannels(const std::string& name) = 0;
    // Appends the player events of the section of this marker, or of what
    // lies before the first section when no name is given, for one channel
    // (0 .. 15) or all (255).
    virtual void CollectSectionEvents(TMidiEventList& events, const std::optional<std::string>& name,
                                      uint8_t channel) = 0;
    // The program's error box.
    virtual void ShowErrorMessage(QWidget* owner, const std::string& text, const std::string& title) = 0;
    // Scales a new window by the screen when the "FontScale" setting asks.
    virtual void ApplyFontScale(QWidget& window) = 0;
};
