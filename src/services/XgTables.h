#pragma once
// The XG value tables of "xgtables.ini": one section per table, mapping raw
// parameter values 0..127 to texts, with a hint, a unit and a text for values
// the table does not list. A parameter whose data kind names a table shows
// its values through it.
#include <memory>
#include <string>
#include <vector>

class TFastIniFile;

class XGTABLES {
public:
    static constexpr const char* kFileName = "xgtables.ini";

    XGTABLES();
    ~XGTABLES();
    XGTABLES(const XGTABLES&) = delete;
    XGTABLES& operator=(const XGTABLES&) = delete;

    // Opens the tables found by FindDataFile (data folder first); false when
    // there is no file, the tables then stay closed.
    bool Open();
    // Drops the tables; edits not saved are lost.
    void Close();
    bool IsOpen() const { return store_ != nullptr; }
    // Writes the whole tables to the data folder, wherever they were read
    // from; true when written. Nothing happens while closed.
    bool Save();
    // Deletes the data folder's copy and opens again, so the shipped tables
    // (when there are any) become current.
    void RestoreDefaults();

    bool TableExists(const std::string& name) const;
    // Every table name in file order.
    void GetTableNames(std::vector<std::string>& names) const;
    // The data kinds a parameter can have: "LSB", "MSBLSB", then every
    // value table by name in file order.
    std::vector<std::string> DataKinds() const;
    // Every table as name, " - " and its hint.
    void GetTableList(std::vector<std::string>& lines) const;

    std::string GetHint(const std::string& name) const;
    void SetHint(const std::string& name, const std::string& text);
    std::string GetUnit(const std::string& name) const;
    void SetUnit(const std::string& name, const std::string& text);
    std::string GetNotFound(const std::string& name) const;
    void SetNotFound(const std::string& name, const std::string& text);

    // The text of the key; the table's "NOTFOUND" text when the key is
    // missing or empty.
    std::string GetValueText(const std::string& name, const std::string& key) const;
    // Lowest / highest numbered key 0..127 of the table; -1 when none.
    int FirstIndex(const std::string& name) const;
    int LastIndex(const std::string& name) const;
    // One "n=text" line per numbered key 0..127, ascending.
    void GetLines(const std::string& name, std::vector<std::string>& lines) const;
    // Replaces the numbered keys 0..127 by the "n=text" lines (in memory only).
    void SetLines(const std::string& name, const std::vector<std::string>& lines);
    void DeleteTable(const std::string& name);

    // The open store, null while closed.
    TFastIniFile* Store() const { return store_.get(); }

private:
    std::string Read(const std::string& name, const std::string& key) const;
    void Write(const std::string& name, const std::string& key, const std::string& text);
    std::unique_ptr<TFastIniFile> store_;
};

extern XGTABLES XgTables;
