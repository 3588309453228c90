#pragma once
// The program's model of the connected XG instrument as its definition files
// describe it: the effect blocks, the XG memory items and the SysEx
// catalogue, with the store of "xgmemory.ini" that lists the effect files and
// holds the memory items. The one instance is XgData; it also turns SysEx
// bodies into the texts the event grids show.
#include "model/ReleaseNotice.h"
#include "services/XgEffect.h"
#include "services/XgMemory.h"
#include "services/XgSysEx.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TFastIniFile;

// How the model hands a message to the user: text and title. The windows
// supply it; without one, messages are dropped.
using XgShowMessage = std::function<void(const std::string& text, const std::string& title)>;
// How the model asks the user a question: text and title; true for Yes.
using XgAskQuestion = std::function<bool(const std::string& text, const std::string& title)>;

class XG {
public:
    static constexpr const char* kMemoryFileName = "xgmemory.ini";
    static constexpr const char* kEffectsSection = "EFFECTS";

    XG();
    ~XG();
    XG(const XG&) = delete;
    XG& operator=(const XG&) = delete;

    XGEFFECT_LIST Effects;
    XGMEMORY_ITEM_LIST MemoryItems;
    SYSEX_MSG_LIST SysExMessages;  // the catalogue

    // Drops the model, then reads "xgtables.ini", "xgmemory.ini" (with its
    // effect files and memory items) and "xgsys.ini", each from the data
    // folder or else the program's folder. A missing "xgtables.ini" or
    // "xgmemory.ini" is passed to show; without "xgmemory.ini" nothing more
    // is read. Definition lines with an address or type byte above 7F, or
    // numbers their fields cannot hold, are left out; they and every part
    // of a definition file that is not read are passed to show in one
    // message that names each. Catalogue entries that do not read are kept,
    // and named in a message of their own.
    void Load(const XgShowMessage& show = nullptr);
    // Drops the whole model; nothing is written. Load drops it too.
    void Close();
    // Told before Close (or Load) frees the model: every window that shows
    // its effects, types, parameters or items by pointer lets go of them
    // then and closes.
    TReleaseNotice Released;
    // The store of "xgmemory.ini"; null while nothing is loaded.
    TFastIniFile* MemoryStore() const { return memoryStore_.get(); }

    // Writes the memory store to the data folder when it is marked modified:
    // the previous file is kept as "xgmemory.bak" and the new one goes
    // through a temporary file. False when that failed; the store then keeps
    // its edits and stays marked modified. Over a file that did not read
    // whole, AskSaveOverUnreadFile asks first; No (or no one to ask) writes
    // nothing, returns false and sets MemorySaveDeclined.
    bool SaveMemoryFile();
    bool MemorySaveDeclined() const { return memorySaveDeclined_; }
    // Why "xgmemory.ini" did not read whole (the first part not used); empty
    // when it did, and once a save rewrote it.
    const std::string& MemoryFileFault() const { return memoryFileFault_; }
    // Asks before a save writes over a definition file that did not read
    // whole; the windows install it.
    XgAskQuestion AskSaveOverUnreadFile;
    // Why the definition file at path did not read whole, when the model
    // read it so: an effect's file, "xgmemory.ini" or "xgsys.ini" (the last
    // two where the saves write them, in the data folder). Empty otherwise.
    // Every write over such a file asks first, and keeps its ".bak" with
    // KeepBackupOf(path, true).
    std::string UnreadFileFault(const std::string& path) const;
    // After a write over path: the model's files there hold what was read,
    // so their faults are forgotten.
    void FileWrittenOver(const std::string& path);
    // Every effect file name of "EFFECTS" up to the first missing key.
    int GetEffectFiles(std::vector<std::string>& files) const;
    // Replaces the list of effect files in the store (not on disk).
    void SetEffectFiles(const std::vector<std::string>& files);
    // The file name of the path is in the list, letter case ignored.
    bool HasEffectFile(const std::string& path) const;
    // Appends the path's file name unless it is there already.
    bool AddEffectFile(const std::string& path);
    // Takes the path's file name out of the list (letter case ignored);
    // false when it was not there.
    bool RemoveEffectFile(const std::string& path);
    XGEFFECT* FindEffectByAddress(uint32_t packed) const { return Effects.FindByAddress(packed); }

    // What the SysEx message window shows for a SysEx body: the first
    // catalogue template that matches, else the XG memory item of its
    // address, else nothing.
    struct SysExWindowItem {
        enum Kind { None, Template, MemoryItem } kind = None;
        int index = -1;
    };
    SysExWindowItem FindSysExWindowItem(const uint8_t* body, size_t length) const;

    // --- Texts of SysEx events. Bodies too short for the bytes a text needs
    // give the empty text, never a read past their end.
    // XG system messages (XG System On, Master Volume, ...).
    static std::string DescribeSystem(const uint8_t* body, size_t length);
    // An XG parameter change named from the model; may set the current type
    // of an effect (a type change does).
    std::string Describe(const uint8_t* body, size_t length);
    // The name of the first catalogue template that matches.
    std::string FindSysExName(const uint8_t* body, size_t length) const;
    // "XG MEMORY: [H M L]=value" of an XG parameter change.
    static std::string DescribeRaw(const uint8_t* body, size_t length);
    // A list's events are named in one pass, in list order, from no current
    // type: a parameter before any type change names itself by its effect's
    // default type. Begin keeps every effect's current type and clears it;
    // End puts the kept types back, so the effects windows keep theirs.
    // Passes may nest.
    void BeginNamingPass();
    void EndNamingPass();

private:
    std::unique_ptr<TFastIniFile> memoryStore_;
    std::string memoryFileFault_;
    bool memorySaveDeclined_ = false;
    std::vector<std::vector<XGEFFECT_TYPE*>> keptTypes_;  // one entry per open pass
};

extern XG XgData;

// The message that names the definition lines left out, and the parts of
// definition files not read (at most the first 20 of them).
std::string RefusedLinesText(const std::vector<std::string>& refused);
// The question before a save writes over the definition file at path that
// did not read whole for the reason fault.
std::string SaveOverUnreadFileQuestion(const std::string& path, const std::string& fault);
// The file name of a path, trimmed.
std::string FileNamePartOf(const std::string& path);

// The message that names the entries of the SysEx catalogue at path that
// did not read (at most the first 20 of them).
std::string UnreadCatalogueText(const std::string& path, const std::vector<std::string>& unread);

// The message about a definition file the program cannot do without:
// "Missing file "NAME"..." and a second line asking to reinstall.
std::string MissingFileText(const std::string& fileName);

// "name.bak" beside a definition file: its extension replaced by ".bak".
std::string BackupPathOf(const std::string& path);
// Keeps a copy of an existing file as its ".bak", replacing an older one;
// true when there was nothing to keep or the copy was written. A ".bak"
// kept of a file that did not read whole (notReadWhole) is the one copy of
// what the program could not read: it stays for the rest of the run, and
// later writes over the file keep it.
bool KeepBackupOf(const std::string& path, bool notReadWhole = false);
// The effect / the catalogue written over path after its ".bak" was kept;
// false when either step failed (the old file then stays whole).
bool SaveEffectFile(const XGEFFECT& effect, const std::string& path, bool notReadWhole = false);
bool SaveSysExCatalogue(const SYSEX_MSG_LIST& catalogue, const std::string& path, bool notReadWhole = false);
// The effect's definition file exists: at its path, or under its file name in
// the data folder or beside the program. An effect read from beside the
// program has a file even while its path already names the data folder,
// where the editor's saves go; only a new effect never written has none.
bool EffectFileExists(const XGEFFECT& effect);

// Lets the event list reach the model: catalogue flags, effect addresses and
// the texts of SysEx events (SysExComment of the event texts). Called once at
// start-up.
void InstallXgLookup();
