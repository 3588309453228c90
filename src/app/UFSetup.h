#pragma once
// The options dialog: editing and file options, the colours of the event
// kinds and of the CASM table editor, channel names, the file association
// of the style types, the language, the skin and the MIDI devices. Most
// choices are taken on OK; skin, skin effects and contrast act at once and
// are undone when the dialog is not left with OK.
#include <QDialog>
#include <QLabel>
#include <array>
#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimer;
class QTreeWidget;

// A colour label of the Event Color and CASM View pages: a mouse button on
// it asks for a new colour, its background (left button) or text colour
// (other buttons). Colours are Windows colour numbers 0x00BBGGRR.
class TColorLabel : public QLabel {
public:
    TColorLabel(const QString& text, QWidget* parent);
    void SetColors(int brush, int pen);
    int Brush() const { return brush_; }
    // A label whose text colour is no setting writes in black or white,
    // whichever stands out more from its background.
    bool ContrastingText = false;
    int Pen() const { return pen_; }
    std::function<void(TColorLabel&, Qt::MouseButton)> Pressed;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    int brush_ = 0xFFFFFF;
    int pen_ = 0;
};

class TFormSetup : public QDialog {
public:
    static constexpr int kEventKinds = 18;
    static constexpr int kParts = 18;
    static constexpr int kChannels = 16;
    static constexpr int kAssociations = 6;
    static constexpr int kTimerMs = 100;
    static constexpr int kTestTicks = 20;

    explicit TFormSetup(QWidget* owner);
    ~TFormSetup() override;

    // Read by the main window after OK.
    bool EventColorsChanged = false;
    bool LanguageChanged = false;
    bool OpeningCmContrast = false;

    // Handlers.
    void FillLanguageList();
    void ColorLabelPressed(TColorLabel& label, Qt::MouseButton button);
    void ButtonCasmDefaultClick();
    void ButtonChanDefaultClick();
    void ButtonNamesDefaultClick();
    void ButtonInsFileClick();
    void ButtonDownloadInsClick();
    void ButtonDataDirClick();
    void ButtonAppDirClick();
    void ButtonAssocClick(int tag);
    void pmExportLanguageClick();
    void pmImportLanguageClick();
    void ButtonEnglishClick();
    void CheckBoxUseSkinClick();
    void SkinOptionsClick();
    void CheckBoxContrastClick();
    void SkinSelectorChange();
    void ButtonTestOutClick();
    void ButtonTestInClick();
    // One 100 ms tick of the output test's countdown.
    void Timer1Tick();
    void ButtonOKClick();
    // Runs once, when the dialog closes or, never closed, is deleted.
    void FormClose(bool byOk);

    QTabWidget* PageControl1;
    // Basic.
    QCheckBox* CheckBoxDelConfirm;
    QCheckBox* CheckBoxDelNote;
    QCheckBox* CheckBoxOverWrite;
    QCheckBox* CheckBoxAdvanced;
    QCheckBox* CheckBoxClearCasm;
    QCheckBox* CheckBoxAutoUpdate;
    QLineEdit* EditInsFile;
    QPushButton* ButtonInsFile;
    QPushButton* ButtonDownloadIns;
    QPushButton* ButtonDataDir;
    QPushButton* ButtonAppDir;
    // Event Color: kinds 1 to 18.
    std::array<TColorLabel*, kEventKinds> EventColorLabels{};
    // CASM View.
    std::array<TColorLabel*, kParts> PartColorLabels{};
    std::array<TColorLabel*, kChannels> ChanColorLabels{};
    std::array<QLineEdit*, kChannels> ChanNameEdits{};
    TColorLabel* CurColorLabel;
    QPushButton* ButtonCasmDefault;
    QPushButton* ButtonChanDefault;
    QPushButton* ButtonNamesDefault;
    // File Association, in the order STY, BCS, PRS, SST, PST, PCS.
    std::array<QPushButton*, kAssociations> AssocButtons{};
    // Language.
    QTreeWidget* ListLanguages;
    QMenu* LanguageMenu;
    QAction* pmExportLanguage;
    QAction* pmImportLanguage;
    QPushButton* ButtonEnglish;
    // Skin.
    QComboBox* SkinSelector;
    QCheckBox* CheckBoxUseSkin;
    QCheckBox* CheckBoxSkinEffects;
    QCheckBox* CheckBoxFontScale;
    QCheckBox* CheckBoxContrast;
    QCheckBox* CheckBoxShowHints;
    QLabel* MessagePanel;
    // MIDI Setup.
    QListWidget* ListMidiOut;
    QListWidget* ListMidiIn;
    QPushButton* ButtonTestOut;
    QPushButton* ButtonTestIn;
    QAction* pmCancelOut;
    QAction* pmCancelIn;

    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;
    QTimer* Timer1;
    int TestCountdown = 0;  // ticks of 100 ms to the test's Note Off

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* BuildBasicPage();
    QWidget* BuildEventColorPage();
    QWidget* BuildCasmViewPage();
    QWidget* BuildAssociationPage();
    QWidget* BuildLanguagePage();
    QWidget* BuildSkinPage();
    QWidget* BuildMidiPage();
    QWidget* BuildDevicePanel(int groupNumber, const char* groupText, QListWidget*& list, QPushButton*& test,
                              QAction*& cancelSelection);
    TColorLabel* NewColorLabel(const QString& text, QWidget* parent);
    void LoadControls();
    void FillDeviceList(QListWidget& list, const std::vector<std::string>& names, int device, QPushButton& test);
    void ApplySkinChange(const std::string& name);
    void RestoreSkinOptions();
    void SendPendingNoteOff();
    void TakeDevices();
    void TakeColors();
    void TakeLanguage();
    std::string SelectedLanguage() const;

    std::string openingSkinName_;
    bool skinTouched_ = false;
    bool loading_ = true;  // the boxes' handlers wait until the controls are filled
    bool closed_ = false;
    std::string insFolder_;  // where the next instrument browse starts
};

extern TFormSetup* FormSetup;
