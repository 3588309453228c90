#pragma once
// Texts from files are bytes: shown as UTF-8 when they are valid UTF-8,
// else read as Windows-1252, the code page the keyboards' editors wrote.
#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

class QLineEdit;

QString DisplayText(std::string_view bytes);

// The bytes to store for an edited text, in the encoding of the text it
// replaces: UTF-8 when that was UTF-8 with letters beyond ASCII, else
// Windows-1252 as long as every character has a byte there, else UTF-8.
std::string StoredTextBytes(const QString& text, std::string_view replaced);

// --- Texts in a style's fixed-size records (the 8-byte channel names of a
// CASM): one Windows-1252 byte per character, as the keyboards store them.
// Every window reads and writes them by these rules, so they agree.
// The bytes as text, one character a byte; a control byte shows as a blank.
QString StyleRecordText(std::string_view bytes);
// The bytes of an entered text: its first maxBytes characters, each as its
// Windows-1252 byte. A character without one is stored as "?", so the text
// shown after the edit says what was kept.
std::string StyleRecordBytes(const QString& text, size_t maxBytes);
// True when every character of the text has a Windows-1252 byte.
bool IsStyleRecordText(const QString& text);
// An entry of such a text takes at most maxBytes characters and refuses
// characters without a Windows-1252 byte.
void LimitToStyleRecordText(QLineEdit& edit, int maxBytes);

// --- Texts kept in the settings: UTF-8, cut only between whole characters.
// The first maxChars characters of the text (a byte that does not belong to
// a valid UTF-8 character counts as one).
std::string SettingsText(std::string_view utf8, size_t maxChars);
