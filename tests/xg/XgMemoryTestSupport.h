#pragma once
// What the XG memory page tests share: a host standing in for the SysEx
// message window, an owner that logs the order of its calls, and items.
#include "XgTestSupport.h"
#include "xg/XgMemoryPage.h"

#include <QString>
#include <functional>
#include <string>
#include <vector>

class TTestMemoryHost : public TXgMemoryPageHost {
public:
    int DeviceNumber() const override { return device; }
    TXgOwner* XgOwner() const override { return owner; }
    void XgMemoryChanged() override { ++changes; }
    void ShowXgMemoryStatus(const QString& text) override { status = text; }
    bool SelectXgTable(const std::string& current, std::string& chosen) override
    {
        asked.push_back(current);
        return selectTable ? selectTable(chosen) : false;
    }

    int device = 0;
    TXgOwner* owner = nullptr;
    int changes = 0;
    QString status;
    std::vector<std::string> asked;  // the tables the dialog was preset to
    std::function<bool(std::string& chosen)> selectTable;
};

// An owner that also writes down each call in order.
class TLoggingXgOwner : public TTestXgOwner {
public:
    bool InsertSysExAtCurrentRow(const uint8_t* body, uint32_t length) override
    {
        calls.push_back("insert");
        return TTestXgOwner::InsertSysExAtCurrentRow(body, length);
    }
    void SelectNextRow() override
    {
        calls.push_back("next");
        TTestXgOwner::SelectNextRow();
    }
    std::vector<std::string> calls;
};

inline XGMEMORY_ITEM* AddMemoryItem(uint8_t h, uint8_t m, uint8_t l, const char* name, int min, int max, int def,
                                    const char* kind = "LSB")
{
    XGMEMORY_ITEM* item = XgData.MemoryItems.Add();
    item->H = h;
    item->M = m;
    item->L = l;
    item->Name = name;
    item->Group = "Test";
    item->DataKind = kind;
    item->Min = min;
    item->Max = max;
    item->Def = def;
    return item;
}
