#include "model/StyleParts.h"

#include "model/ChunkIO.h"

#include <array>

const char* const StylePartNames[kStylePartCount] = {
    "Main A",  "Fill In AA", "Fill In AB", "Intro A", "Ending A", "Break AA",
    "Main B",  "Fill In BA", "Fill In BB", "Intro B", "Ending B", "Break BB",
    "Main C",  "Fill In CC", "Intro C",    "Ending C", "Main D",  "Fill In DD",
};

int STYLE_PARTS::IndexOfName(const std::string& name)
{
    for (int i = 0; i < kStylePartCount; ++i)
        if (name == StylePartNames[i])
            return i;
    return -1;
}

void STYLE_PARTS::AddName(const std::string& name)
{
    int i = IndexOfName(name);
    if (i >= 0)
        Set(i, true);
}

void STYLE_PARTS::Set(int i, bool flag)
{
    if (i < 0 || i >= kStylePartCount)
        return;
    if (flag)
        Bits |= 1u << i;
    else
        Bits &= ~(1u << i);
}

int STYLE_PARTS::Remove(const STYLE_PARTS& other)
{
    uint32_t common = Bits & other.Bits;
    Bits &= ~common;
    int count = 0;
    for (; common; common &= common - 1)
        ++count;
    return count;
}

void STYLE_PARTS::FromStrings(const std::vector<std::string>& names)
{
    Clear();
    for (const std::string& name : names)
        AddName(name);
}

void STYLE_PARTS::ToStrings(std::vector<std::string>& names) const
{
    names.clear();
    for (int i = 0; i < kStylePartCount; ++i)
        if (Has(i))
            names.emplace_back(StylePartNames[i]);
}

std::string STYLE_PARTS::Join(const char* separator) const
{
    std::string text;
    for (int i = 0; i < kStylePartCount; ++i) {
        if (!Has(i))
            continue;
        if (!text.empty())
            text += separator;
        text += StylePartNames[i];
    }
    return text;
}

std::string STYLE_PARTS::GetText() const { return Join(", "); }
std::string STYLE_PARTS::GetSdecText() const { return Join(","); }

void STYLE_PARTS::WriteSdec(TMemStream& out) const
{
    WriteSdecChunk(out, GetSdecText());
}

void WriteSdecChunk(TMemStream& out, const std::string& text)
{
    WriteStreamId(out, "Sdec");
    out.WriteLongBE(uint32_t(text.size()));
    out.Write(text.data(), text.size());
}

namespace {

std::vector<std::string> SdecPieces(const std::string& text)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        pieces.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return pieces;
        start = comma + 1;
    }
}

bool IsOtherName(const std::string& piece)
{
    return !piece.empty() && STYLE_PARTS::IndexOfName(piece) < 0;
}

}  // namespace

std::vector<std::string> OtherSdecNames(const std::string& text)
{
    std::vector<std::string> names;
    for (std::string& piece : SdecPieces(text))
        if (IsOtherName(piece))
            names.push_back(std::move(piece));
    return names;
}

std::string ComposeSdecText(const STYLE_PARTS& parts, const std::vector<std::string>& others,
                            const std::string& read)
{
    // after[0]: the other names written first; after[i + 1]: those that
    // follow part i. The others are kept in read order, so they are matched
    // against the read text's other names in turn.
    std::array<std::vector<std::string>, kStylePartCount + 1> after;
    size_t next = 0;
    int anchor = 0;
    for (const std::string& piece : SdecPieces(read)) {
        const int part = STYLE_PARTS::IndexOfName(piece);
        if (part >= 0) {
            if (parts.Has(part))
                anchor = part + 1;
        } else if (next < others.size() && piece == others[next]) {
            after[size_t(anchor)].push_back(piece);
            ++next;
        }
    }
    std::vector<std::string> names = after[0];
    for (int i = 0; i < kStylePartCount; ++i) {
        if (!parts.Has(i))
            continue;
        names.emplace_back(StylePartNames[i]);
        names.insert(names.end(), after[size_t(i) + 1].begin(), after[size_t(i) + 1].end());
    }
    names.insert(names.end(), others.begin() + std::ptrdiff_t(next), others.end());
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += ',';
        text += names[i];
    }
    return text;
}
