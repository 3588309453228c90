// Creating a CASM section from the section markers, and converting the
// CASM between the SFF1 and SFF2 layouts: each ends with "#casm.csm"
// replaced (through a temporary file) and read again as the loaded CASM.
#include "app/UFMessage.h"
#include "app/UMain.h"
#include "casm/UFCrCasm.h"
#include "casm/UFToSFF1.h"
#include "casm/UFToSFF2.h"
#include "model/CasmLoader.h"
#include "model/CasmStruct.h"
#include "model/ChunkIO.h"
#include "services/FastIni.h"
#include "services/Lang.h"
#include "services/NewCasm.h"
#include "services/StyleOpen.h"
#include "services/WorkFolder.h"
#include "ui/DialogService.h"

#include <QLabel>
#include <cctype>
#include <QListWidget>

namespace {

std::string ConversionFailedText(const char* from, const char* to)
{
    return std::string("Error while ") + from + " > " + to + " converting...";
}

// "Unable create a temporary file..." with the file and why.
std::string WriteFailedText(const std::string& path, const std::string& reason)
{
    std::string text = LangText(101, "Unable create a temporary file...") + " " + path;
    if (!reason.empty())
        text += "\n" + reason;
    return text;
}

// "Unable to create the CASM..." with why the section names do not fit.
std::string SdecTooLongText(size_t length)
{
    return LangText(105, "Unable to create the CASM...") + "\nThe section names take " + std::to_string(length) +
           " bytes; a CASM section holds at most " + std::to_string(kSdecTextMax) + ".";
}

// "Error while SFF2 > SFF1 converting..." with the section group that the
// conversion cannot take or would leave in a form the CASM readers refuse,
// and the rule.
std::string ConversionFaultText(const char* from, const char* to, const CSEG_LIST& list, int group,
                                const CasmCheck& check)
{
    std::string fault = list.Get(group) ? SectionFaultText(list.Get(group)->SdecText(), check) : CasmFaultText(check);
    if (!list.Get(group) && !fault.empty())
        fault[0] = char(std::toupper(static_cast<unsigned char>(fault[0])));
    return ConversionFailedText(from, to) + "\n" + fault + "\nNothing was converted.";
}

// The list as it would be written, read back into a list of its own: the
// conversion works on it, so that the loaded CASM, and every window that
// shows its records, changes only when the result is taken.
bool CopyOfCasm(const CSEG_LIST& list, CSEG_LIST& copy)
{
    const std::vector<uint8_t> bytes = list.ToBytes();
    return ReadCasm(bytes.data(), bytes.size(), copy).Result == CasmLoadResult::Ok;
}

}  // namespace

int TMain::BuildSdecText()
{
    SdecText = ::BuildSdecText(*StyleEvents);
    return int(SdecText.size());
}

void TMain::FillChannelInfo()
{
    StyleEvents->GetChannelInfo(ChannelInfo.data());
}

void TMain::InitNewCtab(int part)
{
    const std::unique_ptr<TFastIniFile> casmIni = OpenCasmIni();
    ::InitNewCtab(part, NewCtab.data(), casmIni.get());
}

bool TMain::WriteNewCasm()
{
    std::string reason;
    switch (WriteNewCasmFile(CasmWorkFilePath(), SdecText, ChannelInfo.data(), &reason)) {
    case NewCasmResult::Written:
        HoldWorkFile(CasmWorkFileName);  // the open style's CASM from now on
        return true;
    case NewCasmResult::NoChannel:
        ShowErrorMessage(this, LangText(105, "Unable to create the CASM..."),
                         LangText(108, "No channel assignment..."));
        return false;
    case NewCasmResult::SdecTooLong:
        ShowErrorMessage(this, SdecTooLongText(SdecText.size()), "Error");
        return false;
    case NewCasmResult::WriteFailed:
        ShowErrorMessage(this, WriteFailedText(CasmWorkFilePath(), reason),
                         LangText(105, "Unable to create the CASM..."));
        return false;
    }
    return false;
}

void TMain::mCreateCASMClick()
{
    if (!IsMainActive() || Reading)
        return;
    if (BuildSdecText() == 0) {
        ShowErrorMessage(this, LangText(105, "Unable to create the CASM..."),
                         LangText(106, "No Markers in the MIDI part..."));
        return;
    }
    // More section names than one "Sdec" holds: refused before anything is asked.
    if (SdecText.size() > size_t(kSdecTextMax)) {
        ShowErrorMessage(this, SdecTooLongText(SdecText.size()), "Error");
        return;
    }
    FillChannelInfo();
    {
        TFormCrCasm dialog(this, ChannelInfo.data());
        FormCrCasm = &dialog;
        const int result = Dialogs().ExecModal(dialog);
        FormCrCasm = nullptr;
        if (result != mrOk)
            return;
    }
    // Nothing written: "#casm.csm" and the loaded CASM are as they were.
    if (!WriteNewCasm())
        return;
    StyleCommands.CasmHex = true;
    EnableCasmCommands(false);
    CasmLoadMessages messages{LangText, [this](const std::string& text, const std::string& title) {
                                  ShowErrorMessage(this, text, title);
                              }};
    if (LoadCasm(CasmWorkFilePath(), &messages))
        EnableCasmCommands(true);
    if (ReloadCasmWindows)
        ReloadCasmWindows();
    CasmChanged();
}

void TMain::PrepareConversion()
{
    if (!FramesEditorOpen || !FramesEditorOpen())
        ReloadCasmWorkFile();
}

void TMain::RenameFirstMarker(const char* from, const char* to)
{
    const int index = StyleEvents->FindMarker(from);
    if (index < 0)
        return;
    SetEventGridRow(index);
    const uint8_t block[5] = {4, uint8_t(to[0]), uint8_t(to[1]), uint8_t(to[2]), uint8_t(to[3])};
    StyleEvents->Get(index)->ChangeData(block, 5);
    RefreshCurrentRow();
    for (int i = 0; i < MarkersList->count(); ++i)
        if (MarkersList->item(i)->text() == from)
            MarkersList->item(i)->setText(to);
    ShowSectionStatus();
}

void TMain::FinishConversion(const std::function<bool(CSEG_LIST&)>& convert, bool renameMarker, const char* from,
                             const char* to)
{
    CSEG_LIST converted;
    int group = -1;
    CasmCheck check = CasmList.Check(&group);
    if (check.Fault != CasmFault::None) {
        ShowErrorMessage(this, ConversionFaultText(from, to, CasmList, group, check), "Error");
        return;
    }
    if (!CopyOfCasm(CasmList, converted) || !convert(converted)) {
        ShowErrorMessage(this, ConversionFailedText(from, to) + "\nNothing was converted.", "Error");
        return;
    }
    // Nothing reaches "#casm.csm" that a CASM reader would refuse.
    check = converted.Check(&group);
    if (check.Fault != CasmFault::None) {
        ShowErrorMessage(this, ConversionFaultText(from, to, converted, group, check), "Error");
        return;
    }
    std::string reason;
    if (!WriteFileBytesReplacing(CasmWorkFilePath(), converted.ToBytes(), &reason)) {
        ShowErrorMessage(this, WriteFailedText(CasmWorkFilePath(), reason), "Error");
        return;
    }
    // The marker follows the CASM only when the converted CASM is the style's.
    if (renameMarker)
        RenameFirstMarker(from, to);
    EnableCasmCommands(false);
    if (LoadCasm(CasmWorkFilePath()))
        EnableCasmCommands(true);
    if (ReloadCasmWindows)
        ReloadCasmWindows();
    // The converted CASM has a length of its own.
    CasmChanged();
}

void TMain::mSFF2toSFF1Click()
{
    PrepareConversion();
    // Nothing of the layout is left (the frames editor deleted it): the
    // group that has none is named, as a failed conversion names it.
    // Without a CASM there is nothing to name.
    if (CasmList.CountCtb2() == 0) {
        int group = -1;
        const CasmCheck check = CasmList.CheckSFF1(1, &group);
        if (group >= 0)
            ShowErrorMessage(this, ConversionFaultText("SFF2", "SFF1", CasmList, group, check), "Error");
        return;
    }
    int range = 1;
    bool extended = false;
    bool renameMarker = false;
    {
        TFormToSFF1 dialog(this);
        FormToSFF1 = &dialog;
        const int result = Dialogs().ExecModal(dialog);
        FormToSFF1 = nullptr;
        if (result != mrOk)
            return;
        range = dialog.KeyRange();
        extended = dialog.ExtendedNtt();
        renameMarker = dialog.ReplaceMarker();
    }
    // One Ctab record comes of each Ctb2 record: a group of more than 16 of
    // them, or of two of one source channel, would be written and then
    // refused by every reader. Refused here, before the CASM changes.
    int group = -1;
    const CasmCheck check = CasmList.CheckSFF1(range, &group);
    if (check.Fault != CasmFault::None) {
        ShowErrorMessage(this, ConversionFaultText("SFF2", "SFF1", CasmList, group, check), "Error");
        return;
    }
    FinishConversion([range, extended](CSEG_LIST& list) { return list.ToSFF1(range, extended); }, renameMarker,
                     "SFF2", "SFF1");
}

void TMain::mSFF1toSFF2Click()
{
    PrepareConversion();
    if (CasmList.CountCtab() == 0) {
        int group = -1;
        const CasmCheck check = CasmList.CheckSFF2(&group);
        if (group >= 0)
            ShowErrorMessage(this, ConversionFaultText("SFF1", "SFF2", CasmList, group, check), "Error");
        return;
    }
    uint8_t lowest = 48;
    uint8_t highest = 127;
    bool renameMarker = false;
    {
        TFormToSFF2 dialog(this);
        FormToSFF2 = &dialog;
        const int result = Dialogs().ExecModal(dialog);
        FormToSFF2 = nullptr;
        if (result != mrOk)
            return;
        lowest = dialog.LowestNote;
        highest = dialog.HighestNote;
        renameMarker = dialog.ReplaceMarker();
    }
    // A group without Ctab records would stop the conversion: named here,
    // before anything changes.
    int group = -1;
    const CasmCheck check = CasmList.CheckSFF2(&group);
    if (check.Fault != CasmFault::None) {
        ShowErrorMessage(this, ConversionFaultText("SFF1", "SFF2", CasmList, group, check), "Error");
        return;
    }
    FinishConversion([lowest, highest](CSEG_LIST& list) { return list.ToSFF2(lowest, highest); }, renameMarker,
                     "SFF1", "SFF2");
}
