#pragma once
// The set of style parts a CASM section group serves, and the texts it is
// stored and shown as.
#include <cstdint>
#include <string>
#include <vector>

class TMemStream;

constexpr int kStylePartCount = 18;
// The 18 part names in bit order; also the standard section names.
extern const char* const StylePartNames[kStylePartCount];

class STYLE_PARTS {
public:
    STYLE_PARTS() = default;
    explicit STYLE_PARTS(uint32_t bits) : Bits(bits & kAllBits) {}

    void Clear() { Bits = 0; }
    // 0..17 for a name equal to a table name (letter case counts), else -1.
    static int IndexOfName(const std::string& name);
    // Adds the named part; other names are ignored.
    void AddName(const std::string& name);
    bool Has(int i) const { return i >= 0 && i < kStylePartCount && (Bits >> i) & 1u; }
    void Set(int i, bool flag);
    // Removes every part that is also in other; the number removed.
    int Remove(const STYLE_PARTS& other);
    bool IsEmpty() const { return Bits == 0; }

    void FromStrings(const std::vector<std::string>& names);
    void ToStrings(std::vector<std::string>& names) const;
    // The names in table order joined by ", " (for the screen).
    std::string GetText() const;
    // The names in table order joined by "," (the "Sdec" text).
    std::string GetSdecText() const;
    size_t SdecTextLength() const { return GetSdecText().size(); }
    // The "Sdec" chunk with its header.
    size_t SdecSize() const { return 8 + SdecTextLength(); }
    // "Sdec", the text's length, the text.
    void WriteSdec(TMemStream& out) const;

    bool operator==(const STYLE_PARTS& other) const { return Bits == other.Bits; }
    bool operator!=(const STYLE_PARTS& other) const { return Bits != other.Bits; }
    STYLE_PARTS operator|(const STYLE_PARTS& other) const { return STYLE_PARTS(Bits | other.Bits); }

    static constexpr uint32_t kAllBits = (1u << kStylePartCount) - 1;
    uint32_t Bits = 0;

private:
    std::string Join(const char* separator) const;
};

// True when the text is one of the 18 style part names, exactly.
inline bool IsStandardSectionName(const std::string& text)
{
    return STYLE_PARTS::IndexOfName(text) >= 0;
}

// "Sdec" chunk: id, big-endian length, the text bytes.
void WriteSdecChunk(TMemStream& out, const std::string& text);

// The names of an "Sdec" text that are no style part name (newer keyboards
// name "Intro D" and "Ending D"), in text order. The text is split at every
// ","; empty pieces name nothing.
std::vector<std::string> OtherSdecNames(const std::string& text);

// The "Sdec" text of a group that serves the parts and keeps the other
// names: the parts in table order, and each other name right after the name
// it followed in the text as read (read) that is still written, else first.
// A section the program does not know so keeps its bytes and its place; it
// is never dropped because the known parts changed. Other names the text as
// read does not hold come last.
std::string ComposeSdecText(const STYLE_PARTS& parts, const std::vector<std::string>& others,
                            const std::string& read);
