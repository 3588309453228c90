#pragma once
// The main window's settings and message boxes as the windows of the other
// layers reach them. The main window keeps the settings in globals of its
// own module, which those windows must not include; it installs an access
// object here instead. Without one the windows see the program's defaults:
// no scaling change, no contrast, no gradient, no instrument file, no MIDI
// output, and plain message boxes.
#include <array>
#include <string>

class QWidget;

class TWindowSettings {
public:
    virtual ~TWindowSettings() = default;

    // "FontScale": when off, windows scale themselves by 96 / screen dpi.
    virtual bool FontScale() const { return fontScale_; }
    // "CmContrast": the mute widgets draw in high contrast.
    virtual bool CmContrast() const { return cmContrast_; }
    // The main grid's "Gradient" option, which the small grids follow too.
    virtual bool Gradient() const { return gradient_; }
    // "DelNote": note events may be copied, cut and deleted in the event
    // grids; "DelConfirm": deleting asks first; "AlignLeft": the data,
    // comment and text columns of the event grids start at the left.
    virtual bool DelNote() const { return delNote_; }
    virtual bool DelConfirm() const { return delConfirm_; }
    virtual bool AlignLeft() const { return alignLeft_; }
    // "InsFile": the instrument definition file; empty when none.
    virtual std::string InsFile() const { return insFile_; }
    virtual void SetInsFile(const std::string& path) { insFile_ = path; }
    // "MidiOut": the MIDI output device number; negative = none.
    virtual int MidiOutDevice() const { return midiOutDevice_; }
    // The program's information and error boxes; they return when the user
    // closed them.
    virtual void ShowInfoMessage(QWidget* owner, const std::string& text, const std::string& title);
    virtual void ShowErrorMessage(QWidget* owner, const std::string& text, const std::string& title);
    // The program's yes/no question; true on "Yes".
    virtual bool YesNoDialog(QWidget* owner, const std::string& text, const std::string& title);
    // Colours as Windows colour numbers (0x00BBGGRR): of the 18 style parts,
    // of the 16 destination channels and of the CASM table's focused cell,
    // and the names of the 16 destination channels.
    virtual std::array<int, 18> CasmColors() const { return casmColors_; }
    virtual std::array<int, 16> ChanColors() const { return chanColors_; }
    virtual std::array<std::string, 16> ChanNames() const { return chanNames_; }
    virtual int CurColor() const { return curColor_; }
    // The program's one-line text question (window "FormInpText"): true when
    // the user confirmed, and only then text takes the answer.
    virtual bool InputText(QWidget* owner, const std::string& caption, const std::string& prompt,
                           std::string& text);

    // Values of this plain store, for tests and for the defaults.
    void SetFontScale(bool on) { fontScale_ = on; }
    void SetCmContrast(bool on) { cmContrast_ = on; }
    void SetGradient(bool on) { gradient_ = on; }
    void SetDelNote(bool on) { delNote_ = on; }
    void SetDelConfirm(bool on) { delConfirm_ = on; }
    void SetAlignLeft(bool on) { alignLeft_ = on; }
    void SetMidiOutDevice(int device) { midiOutDevice_ = device; }
    void SetCasmColors(const std::array<int, 18>& colors) { casmColors_ = colors; }
    void SetChanColors(const std::array<int, 16>& colors) { chanColors_ = colors; }
    void SetChanNames(const std::array<std::string, 16>& names) { chanNames_ = names; }
    void SetCurColor(int color) { curColor_ = color; }

private:
    bool fontScale_ = true;
    bool cmContrast_ = false;
    bool gradient_ = false;
    bool delNote_ = false;
    bool delConfirm_ = true;
    bool alignLeft_ = true;
    std::string insFile_;
    int midiOutDevice_ = -1;
    std::array<int, 18> casmColors_ = WhiteColors<18>();
    std::array<int, 16> chanColors_ = WhiteColors<16>();
    std::array<std::string, 16> chanNames_;
    int curColor_ = 0x0000FF;

    template <size_t N>
    static std::array<int, N> WhiteColors()
    {
        std::array<int, N> colors;
        colors.fill(0xFFFFFF);
        return colors;
    }
};

// The installed settings, else a plain store with the defaults.
TWindowSettings& WindowSettings();
// Installs the access object (not owned); null returns to the defaults.
void SetWindowSettings(TWindowSettings* settings);

// Scales the window by 96 / screen dots per inch when "FontScale" is off.
void ApplyWindowScale(QWidget& window);
