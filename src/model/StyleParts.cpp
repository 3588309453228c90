#include "model/StyleParts.h"

#include "model/ChunkIO.h"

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
