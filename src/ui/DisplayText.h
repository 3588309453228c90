#pragma once
// Texts from files are bytes: shown as UTF-8 when they are valid UTF-8,
// else read as Windows-1252, the code page the keyboards' editors wrote.
#include <QString>
#include <string>
#include <string_view>

QString DisplayText(std::string_view bytes);

// The bytes to store for an edited text, in the encoding of the text it
// replaces: UTF-8 when that was UTF-8 with letters beyond ASCII, else
// Windows-1252 as long as every character has a byte there, else UTF-8.
std::string StoredTextBytes(const QString& text, std::string_view replaced);
