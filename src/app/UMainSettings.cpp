// The main window's keys of the settings store: read when the window is
// shown, written when it closes.
#include "app/UMain.h"

#include "services/FastIni.h"
#include "services/File.h"
#include "services/Func.h"
#include "services/MidiColors.h"
#include "services/MidiDevices.h"
#include "services/StyleSave.h"
#include "ui/DisplayText.h"
#include "ui/EventGridView.h"
#include "ui/FormPersist.h"
#include "ui/ScreenFit.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QTableWidget>

namespace {

const char* const kMain = "Main";
const char* const kSettingsSetupSection = "SETUP";
const char* const kSettingsSkinSection = "Skin";
constexpr int kMinPanelWidth = 40;

std::string Key(const char* word, int index)
{
    return word + std::to_string(index);
}

// A colour number outside 0x000000..0xFFFFFF keeps the colour it has.
int ReadColor(const TFastIniFile& ini, const char* section, const std::string& key, int defaultColor)
{
    return ini.ReadIntegerIn(section, key, 0, kMaxColorNumber, defaultColor);
}

template <size_t N>
void ReadColorsWhenPresent(const char* section, const char* word, std::array<int, N>& colors)
{
    for (size_t i = 0; i < N; ++i)
        colors[i] = ReadColor(*SettingsIni, section, Key(word, static_cast<int>(i)), colors[i]);
}

template <size_t N>
void WriteColors(const char* section, const char* word, const std::array<int, N>& colors)
{
    for (size_t i = 0; i < N; ++i)
        SettingsIni->WriteInteger(section, Key(word, static_cast<int>(i)), colors[i]);
}

// The device numbers read from the settings, to tell them from a number
// set before they were looked up.
int ReadMidiOutDevice = -1, ReadMidiInDevice = -1;

// A device number set without ApplyMidiDevices: its stored name, which
// belongs to the device chosen before, gives way to the new number's.
void KeepMidiDeviceNumbers()
{
    SettleMainMidiDevices();
    if (MidiOutDevice == MidiOutChoice.index && MidiInDevice == MidiInChoice.index)
        return;
    auto nameFor = [](int device, const MidiDeviceChoice& choice) {
        return device == choice.index ? choice.name : std::string();
    };
    ChooseMidiDevices(MidiOutDevice, nameFor(MidiOutDevice, MidiOutChoice), MidiInDevice,
                      nameFor(MidiInDevice, MidiInChoice));
}

void SetComboIndex(QComboBox* combo, int index)
{
    if (index >= 0 && index < combo->count())
        combo->setCurrentIndex(index);
}

}  // namespace

bool MainMidiDevicesUnsettled = false;

void SettleMainMidiDevices()
{
    if (!MainMidiDevicesUnsettled)
        return;
    MainMidiDevicesUnsettled = false;
    SettleMidiDevices();
    if (MidiOutDevice == ReadMidiOutDevice)
        MidiOutDevice = MidiOutChoice.index;
    if (MidiInDevice == ReadMidiInDevice)
        MidiInDevice = MidiInChoice.index;
}

void ApplyMidiDevices(int outIndex, const std::string& outName, int inIndex, const std::string& inName)
{
    MainMidiDevicesUnsettled = false;
    ChooseMidiDevices(outIndex, outName, inIndex, inName);
    MidiOutDevice = MidiOutChoice.index;
    MidiInDevice = MidiInChoice.index;
    if (SettingsIni)
        SaveMidiDevices(*SettingsIni, kMain);
}

void TMain::LoadSettings()
{
    TFastIniFile& ini = *SettingsIni;
    Language = ini.ReadString(kMain, "Language", "");

    const QRect bounds = ReadStoredBounds(ini, kMain, geometry());
    ReadTop = bounds.y();
    ReadLeft = bounds.x();
    ReadHeight = bounds.height();
    ReadWidth = bounds.width();
    setGeometry(ReadLeft, ReadTop, ReadWidth, ReadHeight);
    KeepOnScreen();

    for (int i = 0; i < 6; ++i) {
        // Narrower panels would hide their controls, and one wider than the
        // screen would push the grid off it.
        const int width = ReadStoredWidth(ini, kMain, Key("Panel", i + 2), PanelWidth(i), kMinPanelWidth);
        SetPanelWidth(i, width);
    }

    SetComboIndex(FindKindCombo, ini.ReadInteger(kMain, "FindIndex", 0));
    SetComboIndex(FindChanCombo, ini.ReadInteger(kMain, "FindChan", 0));

    SaveDialogFolder = ini.ReadString(kMain, "SaveDialog", "");
    OpenDialogFolder = ini.ReadString(kMain, "OpenDialog", "");
    ExportImportDir = ini.ReadString(kMain, "ExportImportDir", "");

    File1 = ini.ReadString(kMain, "File1", "");
    File2 = ini.ReadString(kMain, "File2", "");
    File3 = ini.ReadString(kMain, "File3", "");
    File4 = ini.ReadString(kMain, "File4", "");

    InsFile = ini.ReadString(kMain, "InsFile", "");
    if (!FileExists(InsFile))
        InsFile.clear();

    pmUseColor->setChecked(ini.ReadBool(kMain, "UseColor", true));
    pmGradient->setChecked(ini.ReadBool(kMain, "Gradient", false));

    // The ports get their devices after the window's first paint, or when
    // first needed (found by name when the numbers have moved since the
    // last run); until then the numbers stand as stored. No port is opened.
    ReadMidiDevices(ini, kMain);
    MainMidiDevicesUnsettled = true;
    MidiOutDevice = ReadMidiOutDevice = MidiOutChoice.index;
    MidiInDevice = ReadMidiInDevice = MidiInChoice.index;

    ClearCasm = ini.ReadBool(kMain, "ClearCasm", true);
    DelConfirm = ini.ReadBool(kMain, "DelConfirm", true);
    DelNote = ini.ReadBool(kMain, "DelNote", false);
    BrevantoAdvanced = ini.ReadBool(kMain, "BrevantoAdvanced", false);

    for (int i = 1; i <= 8; ++i)
        StoredColumnWidths[i] = ReadStoredWidth(ini, kMain, Key("Col", i), 0);
    PostApplyStoredColumns();

    for (int i = 0; i < kEventKindCount; ++i) {
        EventColors[i].Brush = uint32_t(ReadColor(ini, "Colors", Key("Brush", i), int(EventColors[i].Brush)));
        EventColors[i].Pen = uint32_t(ReadColor(ini, "Colors", Key("Pen", i), int(EventColors[i].Pen)));
    }
    ReadColorsWhenPresent("CasmColors", "Brush", CasmColors);
    ReadColorsWhenPresent("ChanColors", "Brush", ChanColors);
    for (int i = 0; i < ChannelCount; ++i)
        ChanNames[i] = SettingsText(ini.ReadString("ChanNames", Key("Name", i), DefaultChanNames[i]), ChanNameMaxLength);

    CurColor = ReadColor(ini, kMain, "CurColor", CurColor);
    OverWrite = ini.ReadBool(kMain, "OverWrite", true);
    // 1-based indexes into the dialogs' lists of file types.
    OpenDialogFilterIndex = ini.ReadIntegerIn(kMain, "OpenDialogFilterIndex", 1, OpenDialogFilterCount(), 1);
    SaveDialogFilterIndex = ini.ReadIntegerIn(kMain, "SaveDialogFilterIndex", 1, int(StyleSaveFilters().size()), 1);

    ImportExportMid = ini.ReadString(kMain, "ImortExporMid", "Midi part");
    ImportExportCsm = ini.ReadString(kMain, "ImortExporCsm", "Casm part");
    ImportExportAdd = ini.ReadString(kMain, "ImortExporAdd", "Add part");

    LoadFont(GridFont, GridFontColor, kMain, 9);
    ApplyGridFont();

    AlignLeft = ini.ReadBool(kMain, "AlignLeft", true);
    pmAlignLeft->setChecked(AlignLeft);
}

// Bounds stored on a larger screen, or on one no longer attached, would put
// the window partly out of reach: it is brought wholly onto the screen it
// opens on, smaller where it must be.
void TMain::KeepOnScreen()
{
    FitWindowToScreen(*this);
}

void TMain::ApplyGridFont()
{
    EventGrid->setFont(GridFont);
    QFontMetrics metrics(GridFont);
    EventGrid->setRowHeight(metrics.boundingRect("Yy").height() + 2);
}

void TMain::SaveSettings()
{
    TFastIniFile& ini = *SettingsIni;
    ini.WriteString(kMain, "Language", Language);

    // A maximised or minimised window keeps the bounds it returns to.
    QRect bounds = isMaximized() || isMinimized() || isFullScreen() ? normalGeometry() : geometry();
    ini.WriteInteger(kMain, "Top", bounds.y());
    ini.WriteInteger(kMain, "Left", bounds.x());
    ini.WriteInteger(kMain, "Height", bounds.height());
    ini.WriteInteger(kMain, "Width", bounds.width());

    for (int i = 0; i < 6; ++i)
        ini.WriteInteger(kMain, Key("Panel", i + 2), PanelWidth(i));

    ini.WriteInteger(kMain, "FindIndex", FindKindCombo->currentIndex());
    ini.WriteInteger(kMain, "FindChan", FindChanCombo->currentIndex());

    ini.WriteString(kMain, "SaveDialog", SaveDialogFolder);
    ini.WriteString(kMain, "OpenDialog", OpenDialogFolder);
    ini.WriteString(kMain, "ExportImportDir", ExportImportDir);

    ini.WriteString(kMain, "File1", File1);
    ini.WriteString(kMain, "File2", File2);
    ini.WriteString(kMain, "File3", File3);
    ini.WriteString(kMain, "File4", File4);
    ini.WriteString(kMain, "InsFile", InsFile);

    ini.WriteBool(kMain, "UseColor", pmUseColor->isChecked());
    ini.WriteBool(kMain, "Gradient", pmGradient->isChecked());
    KeepMidiDeviceNumbers();
    SaveMidiDevices(ini, kMain);

    ini.WriteBool(kMain, "ClearCasm", ClearCasm);
    ini.WriteBool(kMain, "DelConfirm", DelConfirm);
    ini.WriteBool(kMain, "DelNote", DelNote);
    ini.WriteBool(kMain, "BrevantoAdvanced", BrevantoAdvanced);

    for (int i = 1; i <= 8; ++i)
        ini.WriteInteger(kMain, Key("Col", i), Header->sectionSize(i));

    for (int i = 0; i < kEventKindCount; ++i)
        ini.WriteInteger("Colors", Key("Brush", i), static_cast<int>(EventColors[i].Brush));
    for (int i = 0; i < kEventKindCount; ++i)
        ini.WriteInteger("Colors", Key("Pen", i), static_cast<int>(EventColors[i].Pen));
    WriteColors("CasmColors", "Brush", CasmColors);
    WriteColors("ChanColors", "Brush", ChanColors);
    for (int i = 0; i < ChannelCount; ++i)
        ini.WriteString("ChanNames", Key("Name", i), ChanNames[i]);

    ini.WriteInteger(kMain, "CurColor", CurColor);
    ini.WriteBool(kMain, "OverWrite", OverWrite);
    ini.WriteInteger(kMain, "OpenDialogFilterIndex", OpenDialogFilterIndex);
    ini.WriteInteger(kMain, "SaveDialogFilterIndex", SaveDialogFilterIndex);

    ini.WriteString(kMain, "ImortExporMid", ImportExportMid);
    ini.WriteString(kMain, "ImortExporCsm", ImportExportCsm);
    ini.WriteString(kMain, "ImortExporAdd", ImportExportAdd);

    SaveFont(GridFont, GridFontColor, kMain);
    ini.WriteBool(kMain, "AlignLeft", AlignLeft);
}

// The keys that other commands own (the grid's Autosize, the options
// dialog) are written at close only when missing, so the file always holds
// every key and a value set during the run is never overwritten.
void TMain::EnsureKeys()
{
    TFastIniFile& ini = *SettingsIni;
    auto ensure = [&ini](const char* section, const char* key, bool value) {
        if (!ini.ValueExists(section, key))
            ini.WriteBool(section, key, value);
    };
    ensure(kMain, "AutoSize", pmAutosize->isChecked());
    ensure(kSettingsSetupSection, "AutoUpdate", false);
    ensure(kSettingsSetupSection, "ShowHints", hintsShown_);
    ensure(kSettingsSetupSection, "CmContrast", CmContrast);
    ensure(kSettingsSkinSection, "UseSkin", SkinManager.Active());
    ensure(kSettingsSkinSection, "SkinEffects", SkinManager.Effects());
}

void TMain::LoadSkinSettings()
{
    TFastIniFile& ini = *SettingsIni;
    std::string skins = GetExeFolder() + "Skins";
    if (FolderExists(skins))
        SkinManager.SetSkinDir(skins + "/");
    else
        SkinManager.SetSkinDir(ini.ReadString(kSettingsSkinSection, "SkinDir", SkinManager.SkinDir()));
    SkinManager.SetSkinName(ini.ReadString(kSettingsSkinSection, "SkinName", SkinManager.SkinName()));
    SkinManager.SetActive(ini.ReadBool(kSettingsSkinSection, "UseSkin", true));
    SetSkinEffects(ini.ReadBool(kSettingsSkinSection, "SkinEffects", false));
}

void TMain::SaveSkinSettings()
{
    SettingsIni->WriteString(kSettingsSkinSection, "SkinName", SkinManager.SkinName());
    SettingsIni->WriteString(kSettingsSkinSection, "SkinDir", SkinManager.SkinDir());
}

void TMain::SetSkinEffects(bool on)
{
    SkinManager.SetEffects(on);
}
