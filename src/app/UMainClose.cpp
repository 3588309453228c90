// Unsaved changes to the style: what a save would write is remembered as
// hashes, each part after every open and after every save that wrote it,
// and the window asks before it closes or opens another style over a style
// that differs from it.
#include "app/UFMessage.h"
#include "app/UFYesNo.h"
#include "app/UMain.h"
#include "model/AddData.h"
#include "model/MemStream.h"
#include "services/File.h"
#include "services/Lang.h"
#include "services/StyleOpen.h"
#include "services/StyleSave.h"
#include "services/WorkFolder.h"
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

// The extensions of the save types that write the part, as a list:
// ".sty, .bcs and .pcs".
std::string ExtensionsKeeping(bool (*writes)(int))
{
    std::vector<std::string> extensions;
    for (int type = 1; type <= StyleSaveTypeCount; ++type)
        if (writes(type))
            extensions.emplace_back(StyleSaveType(type)->Extension);
    std::string list;
    for (size_t i = 0; i < extensions.size(); ++i) {
        if (i > 0)
            list += i + 1 == extensions.size() ? " and " : ", ";
        list += extensions[i];
    }
    return list;
}

// What a save of that type left behind of the changes, and the types that
// keep it: "The CASM was not saved: a .mid file does not keep it; the style
// types .sty, ... do."
std::string NotSavedText(const TMain::UNSAVED_PARTS& left, int type)
{
    const STYLE_SAVE_TYPE* saved = StyleSaveType(type);
    const std::string file = saved ? std::string("a ") + saved->Extension + " file" : std::string("that file");
    std::string text;
    const auto add = [&](const char* part, bool (*writes)(int)) {
        if (!text.empty())
            text += "\n";
        text += std::string("The ") + part + " was not saved: " + file + " does not keep it; the style types " +
                ExtensionsKeeping(writes) + " do.";
    };
    if (left.Casm)
        add("CASM", SaveTypeWritesCasm);
    if (left.AddOn)
        add("add-on data (OTS, MDB, MH)", SaveTypeWritesAddOn);
    if (left.Midi) {
        if (!text.empty())
            text += "\n";
        text += "The MIDI part was not saved.";
    }
    return text;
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

void TMain::OnStyleSaved(int type)
{
    const STYLE_FINGERPRINT now = TakeStyleFingerprint();
    savedStyle_.Midi = now.Midi;
    // A MIDI file holds no CASM and no add-on chunks: what changed in them
    // is still unsaved after it, unless the style has none left either.
    const bool holdsCasm = WorkFileHeld(CasmWorkFileName) && FileExists(CasmWorkFilePath());
    if (SaveTypeWritesCasm(type) || !holdsCasm)
        savedStyle_.Casm = now.Casm;
    if (SaveTypeWritesAddOn(type) || AddOnSize() == 0)
        savedStyle_.AddOn = now.AddOn;
    ++StyleSaveCount;
}

TMain::UNSAVED_PARTS TMain::UnsavedParts() const
{
    UNSAVED_PARTS parts;
    // A MIDI part that did not read whole cannot be saved: nothing to offer.
    if (!StyleCommands.MidiPartRead)
        return parts;
    const STYLE_FINGERPRINT now = TakeStyleFingerprint();
    parts.Midi = now.Midi != savedStyle_.Midi;
    parts.Casm = now.Casm != savedStyle_.Casm;
    parts.AddOn = now.AddOn != savedStyle_.AddOn;
    return parts;
}

bool TMain::HasUnsavedChanges() const
{
    return UnsavedParts().Any();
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
    // Cancelled, or failed with its own message.
    if (StyleSaveCount == savesBefore)
        return false;
    // The type chosen may not keep all that changed: the style stays.
    const UNSAVED_PARTS left = UnsavedParts();
    if (!left.Any())
        return true;
    ShowErrorMessage(this, NotSavedText(left, SaveDialogFilterIndex), LangText(91, "Attention..."));
    return false;
}
