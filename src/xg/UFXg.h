#pragma once
// The XG effects window: one tab per effect block of the XG model. The user
// picks a type and values, inserts them as XG parameter changes into the
// MIDI data of the window that owns this one, removes them again, sends
// them to the instrument and reads the instrument's settings back.
#include "services/Xg.h"
#include "services/XgReadBack.h"
#include <QMainWindow>
#include <cstdint>
#include <string>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class TFrameEffect;
class TXgOwner;
class XGEFFECT;
struct TYPE_PARAM;
struct XGEFFECT_TYPE;

class TFormXg : public QMainWindow {
public:
    // Read phases.
    enum { phIdle = 0, phType = 1, phValues = 2 };

    // owner: the window whose MIDI data "Insert into MIDI" and "Remove from
    // MIDI" change, when it implements TXgOwner.
    explicit TFormXg(QWidget* owner);
    ~TFormXg() override;

    QWidget* Owner = nullptr;
    TXgOwner* OwnerHooks = nullptr;  // null: inserts and deletes nothing
    TXgReader Reader{50};
    TFrameEffect* ReadFrame = nullptr;  // the frame whose effect is being read
    bool ShowHint = true;               // "ShowHints" of "SETUP": the knobs' hints show

    QLabel* StatusPanels[4] = {};
    QTabWidget* PageControl1 = nullptr;
    QComboBox* ComboBoxDevice = nullptr;
    QPushButton* ButtonRemoveMidi = nullptr;
    QPushButton* ButtonInsertMidi = nullptr;
    QAction* mEffManager = nullptr;
    QAction* mCreateEffect = nullptr;
    QAction* mExit = nullptr;

    // One tab per effect of the model whose file exists (or that was read
    // from a file it could not use); the number of tabs.
    int CreateEffectPages();
    // The effect leaves the model: its tab goes, and no frame points to it.
    void ForgetEffect(const XGEFFECT* effect);
    void ShowEffectEvent(XGEFFECT* effect, XGEFFECT_TYPE* type);
    void ShowParamEvent(TYPE_PARAM* param, uint16_t value);

    void ReadEffect(TFrameEffect* frame);
    void SendToDevice(const uint8_t* bytes, size_t length);
    void SetStatusText(int panel, const QString& text);
    QString StatusText(int panel) const;
    void ShowError(const std::string& text);

    TFrameEffect* ActiveFrame() const;
    TFrameEffect* FrameAt(int page) const;

    void ButtonInsertMidiClick();
    void ButtonRemoveMidiClick();
    void mEffManagerClick();
    void mCreateEffectClick();
    void StopRead();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    void EffectPageShow(int page);
    // Opens the window tall enough for one whole row of knobs with their
    // lamps, as far as the screen allows.
    void ShowWholeKnobRow();
    void InsertIntoOwner(const uint8_t* message, int length);
    void OwnerNextRow();
    void RequestNextParam();
    void OnReadValue(uint16_t value);
    void OnReadTimeout();
    // XgData is about to free the effects: the frames let go, the window closes.
    void ReleaseModel();
    bool shownOnce_ = false;
    TReleaseSubscription xgReleased_{XgData.Released, [this] { ReleaseModel(); }};
};

// The window while it exists.
extern TFormXg* FormXg;
