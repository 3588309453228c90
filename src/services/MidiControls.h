#pragma once
// Names of controllers and General MIDI instruments. Controller names come
// from "Control.ini" (section "Controllers", key = number) when it is there,
// else from a built-in table.
#include <memory>
#include <string>

class TFastIniFile;

// The 128 General MIDI instrument names by program number.
extern const char* const GmPatchNames[128];

struct CONTROLLER_NAME {
    int Number;  // 255 ends the table
    const char* Name;
};
// The built-in controller names, searched in order up to the number 255.
extern const CONTROLLER_NAME ControllerNames[];

class MIDI_CONTROLLERS {
public:
    static constexpr const char* kFileName = "Control.ini";
    static constexpr const char* kSection = "Controllers";

    MIDI_CONTROLLERS();
    ~MIDI_CONTROLLERS();
    MIDI_CONTROLLERS(const MIDI_CONTROLLERS&) = delete;
    MIDI_CONTROLLERS& operator=(const MIDI_CONTROLLERS&) = delete;

    // Reads "Control.ini" from the data folder, else the program's folder;
    // false (and nothing changed) when neither has it.
    bool Load();
    // Drops the names; the file is never written.
    void Unload();
    bool IsLoaded() const { return ini_ != nullptr; }
    // The file's name for the controller; empty when not loaded or not there.
    std::string GetName(int number) const;

private:
    std::unique_ptr<TFastIniFile> ini_;
};

extern MIDI_CONTROLLERS MidiControllers;

// The controller's name from "Control.ini", else from ControllerNames, else
// the number in decimal.
std::string GetControllerName(int number);
