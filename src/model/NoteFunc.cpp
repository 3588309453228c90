#include "model/NoteFunc.h"

#include <cctype>

const char* const NoteNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

namespace {

constexpr int kLowestOctave = -2;
constexpr int kHighestOctave = 8;

// Semitone of a letter within its octave; -1 when no note has that letter (or
// that sharp: B# and E# are not note names here).
int LetterValue(char letter, bool sharp)
{
    switch (std::toupper(static_cast<unsigned char>(letter))) {
    case 'C': return sharp ? 1 : 0;
    case 'D': return sharp ? 3 : 2;
    case 'E': return sharp ? -1 : 4;
    case 'F': return sharp ? 6 : 5;
    case 'G': return sharp ? 8 : 7;
    case 'A': return sharp ? 10 : 9;
    case 'B': return sharp ? -1 : 11;
    default: return -1;
    }
}

// The C library's decimal conversion, bounded so a long digit run cannot overflow.
int SignedDecimal(const std::string& text, size_t pos)
{
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+'))
        negative = text[pos++] == '-';
    long value = 0;
    for (; pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])); ++pos)
        if (value < 1000000)
            value = value * 10 + (text[pos] - '0');
    return static_cast<int>(negative ? -value : value);
}

}  // namespace

std::string NoteName(unsigned note)
{
    if (note > 127)
        return std::to_string(note);
    std::string name = std::string(NoteNames[note % 12]) + std::to_string(static_cast<int>(note / 12) - 2);
    if (name.size() < 3)
        name += ' ';
    return name;
}

int NoteFromName(const std::string& text)
{
    if (text.empty())
        return 0;
    bool sharp = text.size() > 1 && text[1] == '#';
    int letter = LetterValue(text[0], sharp);
    if (letter < 0)
        return 0;
    int octave = SignedDecimal(text, sharp ? 2 : 1);
    if (octave < kLowestOctave || octave > kHighestOctave)
        return 0;
    int note = letter + 12 * octave + 24;
    return note > 127 ? 127 : note;
}
