#pragma once
// The main window's options and message boxes as the windows of the other
// layers see them (the access object they reach through WindowSettings()).
#include "ui/CasmHost.h"
#include "ui/WindowSettings.h"

class TMainWindowSettings : public TWindowSettings {
public:
    bool FontScale() const override;
    bool CmContrast() const override;
    bool Gradient() const override;
    bool DelNote() const override;
    bool DelConfirm() const override;
    bool AlignLeft() const override;
    std::string InsFile() const override;
    void SetInsFile(const std::string& path) override;
    int MidiOutDevice() const override;
    void ShowInfoMessage(QWidget* owner, const std::string& text, const std::string& title) override;
    void ShowErrorMessage(QWidget* owner, const std::string& text, const std::string& title) override;
    bool InputText(QWidget* owner, const std::string& caption, const std::string& prompt,
                   std::string& text) override;
    bool YesNoDialog(QWidget* owner, const std::string& text, const std::string& title) override;
    std::array<int, 18> CasmColors() const override;
    std::array<int, 16> ChanColors() const override;
    std::array<std::string, 16> ChanNames() const override;
    int CurColor() const override;
};

// What the CASM editing windows ask of the main window.
class TMainCasmHost : public TCasmHost {
public:
    void CasmSaved() override;
    void CasmRemoved() override;
    void CasmLoaded() override;
    STYLE_PARTS StyleMarkerParts() const override;
    QWidget* ShowLoadingNotice() override;
};
