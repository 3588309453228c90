// Unsaved changes to the style: what a save would write is remembered as
// hashes after every open and save, and the window asks before it closes
// or opens another style over a style that differs from it.
#include "app/UFYesNo.h"
#include "app/UMain.h"
#include "model/AddData.h"
#include "model/MemStream.h"
#include "services/File.h"
#include "services/Lang.h"
#include "services/StyleOpen.h"
#include "ui/DialogService.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

#include <functional>
#include <string_view>

namespace {

size_t HashBytes(const uint8_t* data, size_t size)
{
    return std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(data), size));
}

size_t HashBytes(const std::vector<uint8_t>& bytes)
{
    return HashBytes(bytes.data(), bytes.size());
}

// A missing file hashes as an empty one: a save writes nothing for it.
size_t HashFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!FileExists(path) || !ReadWholeFile(path, bytes))
        bytes.clear();
    return HashBytes(bytes);
}

size_t HashAddOnLists()
{
    return HashBytes(AddDataBytes());
}

enum class SaveAnswer { Save, Discard, Stay };

// "Save changes?" with Yes, No and Cancel. Esc and the dialog's close
// button are Cancel: only a plain No lets the changes go.
SaveAnswer AskSaveChanges(QWidget* owner)
{
    auto* form = new TFormYesNo(owner);
    FormYesNo = form;
    QPushButton* cancel = form->Buttons->addButton(QString::fromStdString(LangText(81, "Cancel")),
                                                    QDialogButtonBox::RejectRole);
    cancel->setObjectName("ButtonCancel");
    QObject::connect(cancel, &QPushButton::clicked, form, &QDialog::reject);
    form->Panel->setText("Save changes?");
    form->setWindowTitle(QString::fromStdString(LangText(91, "Attention...")));
    const int result = Dialogs().ExecModal(*form);
    delete form;
    FormYesNo = nullptr;
    if (result == mrYes)
        return SaveAnswer::Save;
    return result == mrNo ? SaveAnswer::Discard : SaveAnswer::Stay;
}

}  // namespace

TMain::STYLE_FINGERPRINT TMain::TakeStyleFingerprint() const
{
    STYLE_FINGERPRINT print;
    TMemStream midi;
    StyleEvents->SaveToStream(midi);
    print.Midi = HashBytes(midi.Bytes());
    print.Casm = HashFile(CasmWorkFilePath());
    const size_t lists = HashAddOnLists();
    print.AddOn = lists != openedAddOn_ ? lists : HashFile(CasmAddWorkFilePath());
    return print;
}

void TMain::RememberOpenedAddOn()
{
    openedAddOn_ = HashAddOnLists();
}

bool TMain::AddOnListsEdited() const
{
    return HashAddOnLists() != openedAddOn_;
}

void TMain::RememberSavedStyle()
{
    savedStyle_ = TakeStyleFingerprint();
}

void TMain::OnStyleSaved()
{
    RememberSavedStyle();
    ++StyleSaveCount;
}

bool TMain::HasUnsavedChanges() const
{
    // A MIDI part that did not read whole cannot be saved: nothing to offer.
    if (!StyleCommands.MidiPartRead)
        return false;
    const STYLE_FINGERPRINT now = TakeStyleFingerprint();
    return now.Midi != savedStyle_.Midi || now.Casm != savedStyle_.Casm || now.AddOn != savedStyle_.AddOn;
}

bool TMain::ReleaseStyleBeforeClose()
{
    return !askSaveOnClose_ || ReleaseUnsavedStyle();
}

bool TMain::CloseWithoutQuestions()
{
    askSaveOnClose_ = false;
    return close();
}

bool TMain::ReleaseUnsavedStyle()
{
    if (!AskCasmEditorsToSave())
        return false;
    if (!HasUnsavedChanges())
        return true;
    switch (AskSaveChanges(this)) {
    case SaveAnswer::Discard:
        return true;
    case SaveAnswer::Stay:
        return false;
    case SaveAnswer::Save:
        break;
    }
    const int savesBefore = StyleSaveCount;
    mSaveasClick();
    return StyleSaveCount != savesBefore;
}
