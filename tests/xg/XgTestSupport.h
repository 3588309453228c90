#pragma once
// What the XG window tests share: a small XG model of one reverb block, an
// owner that keeps an event list with a current row, and window options
// that record the error boxes.
#include "model/MidiEvent.h"
#include "services/Xg.h"
#include "ui/WindowSettings.h"
#include "ui/XgOwner.h"

#include <QWidget>
#include <string>
#include <vector>

inline TYPE_PARAM* AddTestParam(TYPE_PARAM_LIST& list, uint8_t l, const char* name, int min, int max, int def,
                                const char* kind = "LSB", int number = -1)
{
    TYPE_PARAM* p = list.Add();
    p->H = 0x02;
    p->M = 0x01;
    p->L = l;
    p->Name = name;
    p->DataKind = kind;
    p->Min = min;
    p->Max = max;
    p->Def = def;
    p->Number = number;
    p->Value = uint16_t(def);
    return p;
}

// Reverb at 02 01 00: "No Effect" (no parameters), "Hall 1" (two
// parameters and a hint) and "Room 1" (one); one common parameter.
inline XGEFFECT* BuildTestReverb()
{
    XgData.Close();
    XGEFFECT* reverb = XgData.Effects.Add();
    reverb->Name = "Reverb";
    reverb->H = 0x02;
    reverb->M = 0x01;
    reverb->L = 0x00;
    XGEFFECT_TYPE* none = reverb->Types.Add();
    none->Name = "No Effect";
    none->Value = 0x0000;
    XGEFFECT_TYPE* hall = reverb->Types.Add();
    hall->Name = "Hall 1";
    hall->Hint = "concert hall";
    hall->Value = 0x0100;
    AddTestParam(hall->Params, 0x02, "Reverb Time", 0, 127, 64, "LSB", 1);
    AddTestParam(hall->Params, 0x03, "Diffusion", 0, 16383, 100, "MSBLSB", 2);
    XGEFFECT_TYPE* room = reverb->Types.Add();
    room->Name = "Room 1";
    room->Value = 0x0200;
    AddTestParam(room->Params, 0x02, "Room Size", 0, 128, 10, "LSB", 1);
    AddTestParam(reverb->CommonParams, 0x0C, "Return", 0, 127, 64);
    return reverb;
}

// The body of an event (the bytes after F0) as a vector.
inline std::vector<uint8_t> BodyOf(const MIDI_EVENT& event)
{
    uint8_t body[256];
    const uint32_t length = event.GetSysExData(body, sizeof body);
    return std::vector<uint8_t>(body, body + length);
}

class TTestXgOwner : public QWidget, public TXgOwner {
public:
    MIDI_EVENT_LIST List;
    int Current = 0;
    bool InsertSysExAtCurrentRow(const uint8_t* body, uint32_t length) override
    {
        return List.InsertSysEx(body, length, Current);
    }
    void SelectNextRow() override
    {
        if (Current + 1 < List.Count())
            ++Current;
    }
    void DeleteXgBlockEvents(const XGEFFECT* effect) override { List.DeleteXgParams(effect, 255); }
    void DeleteXgParamEvents(int device, uint32_t address) override { List.DeleteXgParamsAt(uint8_t(device), address); }
};

class TRecordingSettings : public TWindowSettings {
public:
    TRecordingSettings() { SetWindowSettings(this); }
    ~TRecordingSettings() override { SetWindowSettings(nullptr); }
    void ShowErrorMessage(QWidget*, const std::string& text, const std::string& title) override
    {
        errors.push_back(title + ": " + text);
    }
    std::vector<std::string> errors;
};

// Records the reloads of the XG model that the XG windows ask for.
class TReloadRecorder : public TXgHost {
public:
    TReloadRecorder() { SetXgHost(this); }
    ~TReloadRecorder() override { SetXgHost(nullptr); }
    void PostXgReload(bool reopen) override { reloads.push_back(reopen); }
    std::vector<bool> reloads;
};
