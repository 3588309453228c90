#include "ui/DisplayText.h"

#include <QLineEdit>
#include <QStringDecoder>
#include <QValidator>

namespace {

// Windows-1252 at 80..9F; the five unassigned bytes map to themselves.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool IsAscii(std::string_view bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool IsUtf8(std::string_view bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    return !utf8.hasError();
}

// The Windows-1252 byte of a character; false when it has none.
bool Cp1252Byte(QChar c, char& byte)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
        byte = static_cast<char>(u);
        return true;
    }
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == u) {
            byte = static_cast<char>(0x80 + i);
            return true;
        }
    return false;
}

// Refuses characters that have no Windows-1252 byte.
class TStyleRecordValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override { return IsStyleRecordText(input) ? Acceptable : Invalid; }
};

// The length of the UTF-8 character that starts at bytes[at]: 1 for a byte
// that starts none (a stray continuation byte, a cut or invalid sequence).
size_t Utf8CharLength(std::string_view bytes, size_t at)
{
    const auto lead = static_cast<unsigned char>(bytes[at]);
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 1;
    if (length == 1 || at + length > bytes.size())
        return 1;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(QByteArrayView(bytes.data() + at, qsizetype(length)));
    return utf8.hasError() ? 1 : length;
}

}  // namespace

QString DisplayText(std::string_view bytes)
{
    if (IsAscii(bytes))
        return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (!utf8.hasError())
        return text;
    text.clear();
    text.reserve(qsizetype(bytes.size()));
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text.append(b >= 0x80 && b < 0xA0 ? QChar(kCp1252High[b - 0x80]) : QChar(b));
    }
    return text;
}

std::string StoredTextBytes(const QString& text, std::string_view replaced)
{
    const QByteArray utf8 = text.toUtf8();
    if (!IsAscii(replaced) && IsUtf8(replaced))
        return utf8.toStdString();
    std::string bytes;
    bytes.reserve(size_t(text.size()));
    for (QChar c : text) {
        char byte;
        if (!Cp1252Byte(c, byte))
            return utf8.toStdString();
        bytes.push_back(byte);
    }
    return bytes;
}

QString StyleRecordText(std::string_view bytes)
{
    QString text;
    text.reserve(qsizetype(bytes.size()));
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20)
            text.append(QChar(' '));
        else
            text.append(b >= 0x80 && b < 0xA0 ? QChar(kCp1252High[b - 0x80]) : QChar(b));
    }
    return text;
}

std::string StyleRecordBytes(const QString& text, size_t maxBytes)
{
    std::string bytes;
    for (char32_t c : text.toUcs4()) {
        if (bytes.size() == maxBytes)
            break;
        char byte;
        const bool kept = c <= 0xFFFF && Cp1252Byte(QChar(char16_t(c)), byte);
        bytes.push_back(kept ? byte : '?');
    }
    return bytes;
}

bool IsStyleRecordText(const QString& text)
{
    char byte;
    for (QChar c : text)
        if (!Cp1252Byte(c, byte))
            return false;
    return true;
}

void LimitToStyleRecordText(QLineEdit& edit, int maxBytes)
{
    edit.setMaxLength(maxBytes);
    edit.setValidator(new TStyleRecordValidator(&edit));
}

std::string SettingsText(std::string_view utf8, size_t maxChars)
{
    size_t at = 0;
    for (size_t chars = 0; chars < maxChars && at < utf8.size(); ++chars)
        at += Utf8CharLength(utf8, at);
    return std::string(utf8.substr(0, at));
}
