#include "xg/XgByteInput.h"

#include "model/HexFunc.h"
#include "services/XgEffect.h"

#include <QLineEdit>
#include <QValidator>

#include <algorithm>
#include <cctype>

namespace {

bool IsHex(char c)
{
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// The leading hexadecimal digits as a value, stopping once it is above 7F
// (so a long run of digits cannot overflow).
uint32_t LeadingHexValue(const std::string& text)
{
    uint32_t value = 0;
    for (size_t i = 0; i < text.size() && IsHex(text[i]) && IsXgDataByte(value); ++i)
        value = value << 4 | HexDigitValue(text[i]);
    return value;
}

// A text as far as typed: the lowest value any completion can give is the
// text padded with zeros, so a byte above 7F there is above 7F for good.
std::optional<uint16_t> TypedTypeValue(const std::string& text)
{
    if (text.size() > 4)
        return std::nullopt;
    std::string padded = text.substr(0, 4);
    padded.resize(4, '0');
    return XgTypeValueOfText(padded);
}

class TXgByteValidator : public QValidator {
public:
    TXgByteValidator(QObject* parent, bool typeValue) : QValidator(parent), typeValue_(typeValue) {}
    State validate(QString& input, int&) const override
    {
        const std::string text = input.toStdString();
        const bool fits = typeValue_ ? TypedTypeValue(text).has_value() : XgByteOfText(text).has_value();
        return fits ? Acceptable : Invalid;
    }

private:
    bool typeValue_;
};

class TDecimalNumberValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        if (NumberTextReadsAsTyped(input.toStdString(), false))
            return Acceptable;
        const QString sign = input.trimmed();
        return sign == "-" || sign == "+" ? Intermediate : Invalid;
    }
};

}  // namespace

std::optional<uint8_t> XgByteOfText(const std::string& text)
{
    // A character that is no hex digit would read as another byte ("4G" as 04).
    if (!NumberTextReadsAsTyped(text, true))
        return std::nullopt;
    const size_t first = text.find_first_not_of(" \t");
    const uint32_t value = first == std::string::npos ? 0 : LeadingHexValue(text.substr(first));
    if (!IsXgDataByte(value))
        return std::nullopt;
    return uint8_t(value);
}

std::optional<uint16_t> XgTypeValueOfText(const std::string& text)
{
    // A character that is no hex digit would make the value 0000, one after
    // the fourth would be dropped.
    if (text.size() != 4 || !std::all_of(text.begin(), text.end(), IsHexCharacter))
        return std::nullopt;
    XGEFFECT_TYPE type;
    type.ParseValue(text);
    if (!type.HasSendableValue())
        return std::nullopt;
    return type.Value;
}

std::string XgByteRefusedText(const std::string& text)
{
    if (!NumberTextReadsAsTyped(text, true))
        return NotANumberText(text, true);
    return "\"" + text + "\" is above 7F: XG addresses and data go from 00 to 7F.";
}

void AcceptOnlyXgBytes(QLineEdit& edit)
{
    edit.setValidator(new TXgByteValidator(&edit, false));
}

void AcceptOnlyXgTypeValues(QLineEdit& edit)
{
    edit.setValidator(new TXgByteValidator(&edit, true));
}

void AcceptOnlyDecimalNumbers(QLineEdit& edit)
{
    edit.setValidator(new TDecimalNumberValidator(&edit));
}
