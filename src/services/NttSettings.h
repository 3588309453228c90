#pragma once
// The NTT conversion table kept in the settings file, section "NttConversion",
// keys "0" to "10".

// NttTable from SettingsIni; missing keys take the built-in entries. Without
// an open settings store the table becomes the built-in one.
void LoadNttConversion();
// NttTable into SettingsIni (nothing without an open settings store).
void SaveNttConversion();
