#include "services/SelectEventsSettings.h"

#include "services/FastIni.h"
#include "services/Func.h"

SELECT_EVENTS_FILTER SelectEventsFilter;

namespace {

constexpr const char* kSelectEventsSection = "Select";

int ReadInRange(const char* key, int defaultValue, int low, int high)
{
    return SettingsIni->ReadIntegerIn(kSelectEventsSection, key, low, high, defaultValue);
}

// A bound of the data bytes, as the dialog takes it: 0 to 255.
uint8_t ReadBound(const char* key, int defaultValue)
{
    return static_cast<uint8_t>(ReadInRange(key, defaultValue, 0, 255));
}

}  // namespace

void LoadSelectEventsFilter()
{
    if (!SettingsIni)
        return;
    const SELECT_EVENTS_FILTER defaults;
    SELECT_EVENTS_FILTER& f = SelectEventsFilter;
    f.Unselect = SettingsIni->ReadBool(kSelectEventsSection, "Unselect", defaults.Unselect);
    f.SelectChan = ReadInRange("SelectChan", defaults.SelectChan, 1, 16);
    f.AnyChan = SettingsIni->ReadBool(kSelectEventsSection, "AnyChan", defaults.AnyChan);
    f.EventType = ReadInRange("EventType", defaults.EventType, 0, kSelectEventTypeCount - 1);
    f.Data1L = ReadBound("Data1L", defaults.Data1L);
    f.Data1H = ReadBound("Data1H", defaults.Data1H);
    f.Data2L = ReadBound("Data2L", defaults.Data2L);
    f.Data2H = ReadBound("Data2H", defaults.Data2H);
    f.DataInHex = SettingsIni->ReadBool(kSelectEventsSection, "DataInHex", defaults.DataInHex);
}

void SaveSelectEventsFilter()
{
    if (!SettingsIni)
        return;
    const SELECT_EVENTS_FILTER& f = SelectEventsFilter;
    SettingsIni->WriteBool(kSelectEventsSection, "Unselect", f.Unselect);
    SettingsIni->WriteInteger(kSelectEventsSection, "SelectChan", f.SelectChan);
    SettingsIni->WriteBool(kSelectEventsSection, "AnyChan", f.AnyChan);
    SettingsIni->WriteInteger(kSelectEventsSection, "EventType", f.EventType);
    SettingsIni->WriteInteger(kSelectEventsSection, "Data1L", f.Data1L);
    SettingsIni->WriteInteger(kSelectEventsSection, "Data1H", f.Data1H);
    SettingsIni->WriteInteger(kSelectEventsSection, "Data2L", f.Data2L);
    SettingsIni->WriteInteger(kSelectEventsSection, "Data2H", f.Data2H);
    SettingsIni->WriteBool(kSelectEventsSection, "DataInHex", f.DataInHex);
}
