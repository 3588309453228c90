#pragma once
// Texts from files are bytes: shown as UTF-8 when they are valid UTF-8,
// else read as Windows-1252, the code page the keyboards' editors wrote.
#include <QString>
#include <string_view>

QString DisplayText(std::string_view bytes);
