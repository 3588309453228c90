#include "services/Xg.h"

#include "model/XgLookup.h"
#include "services/DataFiles.h"
#include "services/FastIni.h"
#include "services/File.h"
#include "services/Func.h"
#include "services/Lang.h"
#include "services/XgTables.h"
#include "services/XgText.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>


XG XgData;

std::string MissingFileText(const std::string& fileName)
{
    return "Missing file \"" + fileName + "\"...\nPlease reinstall Brevanto...";
}

std::string RefusedLinesText(const std::vector<std::string>& refused)
{
    constexpr size_t kShown = 20;
    std::string text = "These lines of the XG definition files are not used:";
    for (size_t i = 0; i < refused.size() && i < kShown; ++i)
        text += "\n" + refused[i];
    if (refused.size() > kShown)
        text += "\n... and " + std::to_string(refused.size() - kShown) + " more";
    return text + "\nA save over such a file asks first and keeps the old file as \".bak\".";
}

std::string SaveOverUnreadFileQuestion(const std::string& path, const std::string& fault)
{
    const std::string backup = FileNamePartOf(BackupPathOf(path));
    return "\"" + FileNamePartOf(path) + "\" did not read whole:\n" + fault +
           "\nA save writes only what was read and keeps the old file as \"" + backup + "\".\nSave it?";
}

std::string UnreadCatalogueText(const std::string& path, const std::vector<std::string>& unread)
{
    constexpr size_t kShown = 20;
    std::string text = "These entries of \"" + path +
                       "\" do not read: they are kept as they stand, and they name no event until they are mended.";
    for (size_t i = 0; i < unread.size() && i < kShown; ++i)
        text += "\n" + unread[i];
    if (unread.size() > kShown)
        text += "\n... and " + std::to_string(unread.size() - kShown) + " more";
    return text;
}

namespace {

// The file-name part of a path, trimmed and in lower case.
std::string LowerFileName(const std::string& path)
{
    size_t slash = path.find_last_of("/\\");
    std::string name = TrimControls(slash == std::string::npos ? path : path.substr(slash + 1));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return name;
}

// The path made absolute, with links, "." and ".." resolved as far as its
// folders exist: two ways of naming one file, there yet or not, give one
// text.
std::string PathKey(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    return error ? std::filesystem::path(path).lexically_normal().string() : resolved.string();
}

bool SamePath(const std::string& a, const std::string& b)
{
    return !a.empty() && !b.empty() && PathKey(a) == PathKey(b);
}

std::string FileNamePart(const std::string& path)
{
    size_t slash = path.find_last_of("/\\");
    return TrimControls(slash == std::string::npos ? path : path.substr(slash + 1));
}

// [EFFECTS] is read up to its first missing key: entries after a gap are
// not read.
void RefuseEffectListGap(const TFastIniFile& store, XgRefusedLines& refusals)
{
    const TIniSection* effects = store.FindSection(XG::kEffectsSection);
    if (!effects)
        return;
    int n = 0;
    while (effects->ValueExists(std::to_string(n)))
        ++n;
    if (HasNumberedKeyAfter(*effects, n))
        refusals.Refuse(XG::kEffectsSection, std::to_string(n), "missing; the entries after it are not read");
}

}  // namespace

std::string FileNamePartOf(const std::string& path)
{
    return FileNamePart(path);
}

XG::XG() = default;

XG::~XG()
{
    // Unsaved changes are dropped here as in Close.
    if (memoryStore_)
        memoryStore_->Modified = false;
}

void XG::Load(const XgShowMessage& show)
{
    Close();
    const std::string title = LangText(366, "Error");
    if (!XgTables.Open() && show)
        show(MissingFileText(XGTABLES::kFileName), title);
    std::string memoryPath = FindDataFile(kMemoryFileName);
    if (memoryPath.empty()) {
        if (show)
            show(MissingFileText(kMemoryFileName), title);
        return;
    }
    memoryStore_ = std::make_unique<TFastIniFile>(memoryPath);
    // Whatever folder it came from, every later write goes to the data folder.
    memoryStore_->FileName = DataFolder + kMemoryFileName;
    std::vector<std::string> refused;
    Effects.LoadFromIni(memoryStore_.get(), &refused);
    XgRefusedLines memoryRefusals{kMemoryFileName, {}};
    memoryRefusals.RefuseUnreadText(*memoryStore_);
    RefuseEffectListGap(*memoryStore_, memoryRefusals);
    MemoryItems.LoadFromIni(memoryStore_.get(), &memoryRefusals);
    memoryFileFault_ = memoryRefusals.Texts.empty() ? std::string() : memoryRefusals.Texts.front();
    refused.insert(refused.end(), memoryRefusals.Texts.begin(), memoryRefusals.Texts.end());
    std::string sysexPath = FindDataFile(SYSEX_MSG_LIST::kFileName);
    std::vector<std::string> unread;
    if (!sysexPath.empty())
        SysExMessages.LoadFromFile(sysexPath, &unread, &refused);
    if (!refused.empty() && show)
        show(RefusedLinesText(refused), title);
    if (!unread.empty() && show)
        show(UnreadCatalogueText(sysexPath, unread), title);
}

void XG::Close()
{
    Released.Notify();
    if (memoryStore_) {
        memoryStore_->Modified = false;
        memoryStore_.reset();
    }
    Effects.Clear();
    XgTables.Close();
    MemoryItems.Clear();
    SysExMessages.Clear();
    SysExMessages.ReadFault.clear();
    memoryFileFault_.clear();
}

bool XG::SaveMemoryFile()
{
    memorySaveDeclined_ = false;
    if (!memoryStore_ || !memoryStore_->Modified)
        return true;
    memoryStore_->FileName = DataFolder + kMemoryFileName;
    // What did not read would be lost by the write: the user decides, and
    // without anyone to ask the file stays as it is.
    if (!memoryFileFault_.empty() &&
        !(AskSaveOverUnreadFile &&
          AskSaveOverUnreadFile(SaveOverUnreadFileQuestion(memoryStore_->FileName, memoryFileFault_),
                                LangText(91, "Attention...")))) {
        memorySaveDeclined_ = true;
        return false;
    }
    if (!KeepBackupOf(memoryStore_->FileName, !memoryFileFault_.empty()) || !memoryStore_->UpdateFile())
        return false;
    memoryFileFault_.clear();
    return true;
}

std::string XG::UnreadFileFault(const std::string& path) const
{
    if (!memoryFileFault_.empty() && memoryStore_ && SamePath(path, memoryStore_->FileName))
        return memoryFileFault_;
    if (!SysExMessages.ReadFault.empty() && SamePath(path, DataFolder + SYSEX_MSG_LIST::kFileName))
        return SysExMessages.ReadFault;
    for (int i = 0; i < Effects.Count(); ++i) {
        const XGEFFECT* effect = Effects.Get(i);
        if (!effect->ReadFault.empty() && SamePath(path, effect->FilePath))
            return effect->ReadFault;
    }
    return {};
}

void XG::FileWrittenOver(const std::string& path)
{
    if (memoryStore_ && SamePath(path, memoryStore_->FileName))
        memoryFileFault_.clear();
    if (SamePath(path, DataFolder + SYSEX_MSG_LIST::kFileName))
        SysExMessages.ReadFault.clear();
    for (int i = 0; i < Effects.Count(); ++i) {
        XGEFFECT* effect = Effects.Get(i);
        if (SamePath(path, effect->FilePath))
            effect->ReadFault.clear();
    }
}

int XG::GetEffectFiles(std::vector<std::string>& files) const
{
    files.clear();
    if (!memoryStore_)
        return 0;
    for (int n = 0;; ++n) {
        std::string key = std::to_string(n);
        if (!memoryStore_->ValueExists(kEffectsSection, key))
            break;
        std::string name = TrimControls(memoryStore_->ReadString(kEffectsSection, key, ""));
        if (!name.empty())
            files.push_back(name);
    }
    return static_cast<int>(files.size());
}

void XG::SetEffectFiles(const std::vector<std::string>& files)
{
    if (!memoryStore_)
        return;
    memoryStore_->GetOrAddSection(kEffectsSection).Clear();
    memoryStore_->Modified = true;
    for (size_t i = 0; i < files.size(); ++i) {
        std::string name = TrimControls(files[i]);
        if (!name.empty())
            memoryStore_->WriteString(kEffectsSection, std::to_string(i), name);
    }
}

bool XG::HasEffectFile(const std::string& path) const
{
    std::string wanted = LowerFileName(path);
    if (wanted.empty() || !memoryStore_)
        return false;
    for (int n = 0;; ++n) {
        std::string key = std::to_string(n);
        if (!memoryStore_->ValueExists(kEffectsSection, key))
            return false;
        std::string entry = LowerFileName(memoryStore_->ReadString(kEffectsSection, key, ""));
        if (!entry.empty() && entry == wanted)
            return true;
    }
}

bool XG::AddEffectFile(const std::string& path)
{
    if (!memoryStore_ || HasEffectFile(path))
        return false;
    std::string name = FileNamePart(path);
    if (name.empty())
        return false;
    std::vector<std::string> files;
    GetEffectFiles(files);
    files.push_back(name);
    SetEffectFiles(files);
    return true;
}

bool XG::RemoveEffectFile(const std::string& path)
{
    if (!HasEffectFile(path))
        return false;
    const std::string wanted = LowerFileName(path);
    std::vector<std::string> files;
    GetEffectFiles(files);
    std::erase_if(files, [&](const std::string& file) { return LowerFileName(file) == wanted; });
    SetEffectFiles(files);
    return true;
}

bool EffectFileExists(const XGEFFECT& effect)
{
    if (FileExists(effect.FilePath))
        return true;
    const std::string name = FileNamePart(effect.FilePath);
    return !name.empty() && !FindDataFile(name).empty();
}

// ---- Backups and saving ----------------------------------------------------

std::string BackupPathOf(const std::string& path)
{
    size_t slash = path.find_last_of("/\\");
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + ".bak";
    return path.substr(0, dot) + ".bak";
}

namespace {

// The definition files whose ".bak" was made in this run from the file as
// it stood before a write over it although it had not read whole.
std::set<std::string>& BackupsOfUnreadFiles()
{
    static std::set<std::string> paths;
    return paths;
}

}  // namespace

bool KeepBackupOf(const std::string& path, bool notReadWhole)
{
    if (!FileExists(path))
        return true;
    const std::string key = PathKey(path);
    // That ".bak" is the one copy of what the program could not read: every
    // later file of this run was written from what was read, so replacing
    // the ".bak" with one of them would lose it for good.
    if (BackupsOfUnreadFiles().count(key) && FileExists(BackupPathOf(path)))
        return true;
    // A copy rather than a rename: should the new file fail to be written,
    // the old one is still in its place.
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes) || !WriteFileReplacing(BackupPathOf(path), bytes))
        return false;
    if (notReadWhole)
        BackupsOfUnreadFiles().insert(key);
    return true;
}

bool SaveEffectFile(const XGEFFECT& effect, const std::string& path, bool notReadWhole)
{
    return KeepBackupOf(path, notReadWhole) && effect.SaveToFile(path);
}

bool SaveSysExCatalogue(const SYSEX_MSG_LIST& catalogue, const std::string& path, bool notReadWhole)
{
    return KeepBackupOf(path, notReadWhole) && catalogue.SaveToFile(path);
}

// ---- The event list's way to the model ---------------------------------------

namespace {

class XG_MODEL_LOOKUP : public XgLookup {
public:
    bool FindSysExTemplate(const uint8_t* body, size_t length, SysExTemplateFlags& flags) const override
    {
        const SYSEX_MSG* match = XgData.SysExMessages.FindMatch(body, length);
        if (!match)
            return false;
        flags.Enabled = match->Enabled;
        flags.EnabledInOts = match->EnabledInOts;
        return true;
    }

    bool EffectOwnsAddress(const XGEFFECT* effect, uint32_t address) const override
    {
        return effect && (effect->BaseAddress() == address || effect->HasAddress(address));
    }

    std::string DescribeXgParamChange(const uint8_t* body, size_t length) const override
    {
        return XgData.Describe(body, length);
    }

    std::string FindSysExName(const uint8_t* body, size_t length) const override
    {
        return XgData.FindSysExName(body, length);
    }

    std::string DescribeRawXgParamChange(const uint8_t* body, size_t length) const override
    {
        return XG::DescribeRaw(body, length);
    }

    void BeginNamingPass() const override { XgData.BeginNamingPass(); }
    void EndNamingPass() const override { XgData.EndNamingPass(); }
    // The state: the index of each effect block's current type (-1 none).
    NamingState CurrentNamingState() const override
    {
        NamingState indexes(size_t(XgData.Effects.Count()), -1);
        for (int i = 0; i < XgData.Effects.Count(); ++i) {
            const XGEFFECT* effect = XgData.Effects.Get(i);
            if (effect->CurrentType)
                indexes[size_t(i)] = effect->Types.IndexOf(effect->CurrentType);
        }
        return indexes;
    }
    void RestoreNamingState(const NamingState& state) const override
    {
        const bool sameModel = int(state.size()) == XgData.Effects.Count();
        for (int i = 0; i < XgData.Effects.Count(); ++i) {
            XGEFFECT* effect = XgData.Effects.Get(i);
            effect->CurrentType = sameModel ? effect->GetType(state[size_t(i)]) : nullptr;
        }
    }
};

const XG_MODEL_LOOKUP modelLookup;

}  // namespace

void InstallXgLookup()
{
    SetXgLookup(&modelLookup);
}

XG::SysExWindowItem XG::FindSysExWindowItem(const uint8_t* body, size_t length) const
{
    if (const SYSEX_MSG* message = SysExMessages.FindMatch(body, length)) {
        const int index = SysExMessages.IndexOf(message);
        if (index >= 0)
            return {SysExWindowItem::Template, index};
    }
    if (const XGMEMORY_ITEM* item = MemoryItems.FindByAddress(body, length)) {
        const int index = MemoryItems.IndexOf(item);
        if (index >= 0)
            return {SysExWindowItem::MemoryItem, index};
    }
    return {};
}
