#include "xg/SysExTemplateFill.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return text;
}

std::string HexDigits(int value, int digits)
{
    char text[8];
    std::snprintf(text, sizeof text, "%0*X", digits, unsigned(value));
    return text;
}

// Replaces the first place of the placeholder; the copy in lower case says
// where it is (the template writes the letters in either case).
void ReplaceFirst(std::string& text, const std::string& lower, const std::string& placeholder,
                  const std::string& value)
{
    const size_t at = lower.find(placeholder);
    if (at != std::string::npos)
        text.replace(at, placeholder.size(), value);
}

}  // namespace

std::string FillSysExPlaceholders(const std::string& templateText, const TSysExChoices& choices)
{
    std::string text = templateText;
    // Values are hex digits, never placeholder letters, so one lower-case
    // copy serves every look-up.
    const std::string lower = Lower(templateText);
    ReplaceFirst(text, lower, "v", HexDigits(choices.Device & 0x0F, 1));
    ReplaceFirst(text, lower, "m", HexDigits(choices.Channel & 0x0F, 1));
    ReplaceFirst(text, lower, "nn", HexDigits(choices.Note & 0x7F, 2));
    ReplaceFirst(text, lower, "pp", HexDigits(choices.PanelPart & 0x7F, 2));
    ReplaceFirst(text, lower, "rr", HexDigits(choices.Controller & 0x7F, 2));
    return text;
}
