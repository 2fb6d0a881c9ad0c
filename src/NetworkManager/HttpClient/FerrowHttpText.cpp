#include "NetworkManager/HttpClient/FerrowHttp.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QTextCodec>

#include <cstring>

// The static text utilities of the transfer wrapper. "ANSI" is the locale's own encoding here.

namespace {

constexpr uint64_t kNotFound = ~uint64_t(0);
constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr unsigned char kLastBlank = 32;
constexpr int kSixBits = 0x3F;
constexpr int kByte = 0xFF;

QString PathOf(const wchar_t* path)
{
    return path ? QString::fromWCharArray(path) : QString();
}

QTextCodec* AnsiCodec()
{
    return QTextCodec::codecForLocale();
}

bool IsUnreserved(unsigned char byte)
{
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
           byte == '-' || byte == '.' || byte == '~';
}

int DigitValue(char digit)
{
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    return digit - '0';
}

bool UrlEncode(std::string& text, bool upperCase)
{
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string encoded;
    for (const char* at = text.c_str(); *at; ++at) {
        const auto byte = static_cast<unsigned char>(*at);
        if (IsUnreserved(byte)) {
            encoded += char(byte);
        } else if (byte == ' ') {
            encoded += '+';
        } else {
            encoded += '%';
            encoded += digits[byte >> 4];
            encoded += digits[byte & 0xF];
        }
    }
    text = encoded;
    return true;
}

bool UrlDecode(std::string& text)
{
    std::string decoded;
    const size_t length = std::strlen(text.c_str());
    for (size_t at = 0; at < length; ++at) {
        const char c = text[at];
        if (c == '+') {
            decoded += ' ';
        } else if (c == '%') {
            // Kept when fewer than two characters follow, so the end of the text is never passed.
            if (at + 2 >= length) {
                decoded += c;
                continue;
            }
            decoded += char((16 * DigitValue(text[at + 1]) + DigitValue(text[at + 2])) & kByte);
            at += 2;
        } else {
            decoded += c;
        }
    }
    text = decoded;
    return true;
}

int Base64Value(unsigned char symbol)
{
    const char* found = symbol ? std::strchr(kBase64Alphabet, symbol) : nullptr;
    return found ? int(found - kBase64Alphabet) : -1;
}

} // namespace

bool CFerrowHttp::fw_readTextFile(const wchar_t* path, std::string& text)
{
    QFile file(PathOf(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray contents = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    text.assign(contents.constData(), size_t(contents.size()));
    return true;
}

std::string CFerrowHttp::fw_getTimeStamp(int offsetMs)
{
    return std::to_string(QDateTime::currentMSecsSinceEpoch() + offsetMs);
}

bool CFerrowHttp::fw_writeLog(const wchar_t* path, const char* text)
{
    QFile file(PathOf(path));
    if (!file.open(QIODevice::Append))
        return false;
    const QByteArray line = QByteArray(text ? text : "") + "\r\n";
    const bool written = file.write(line) == line.size() && file.flush();
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

uint64_t CFerrowHttp::fw_getMidString(std::string source, std::string& out, const char* begin, const char* end,
                                      int from)
{
    out.clear();
    if (!begin || !end || from < 0)
        return kNotFound;
    const size_t found = source.find(begin, size_t(from));
    if (found == std::string::npos)
        return kNotFound;
    const size_t inside = found + std::strlen(begin);
    const size_t closing = source.find(end, inside);
    if (closing == std::string::npos)
        return kNotFound;
    out = source.substr(inside, closing - inside);
    return closing + std::strlen(end);
}

uint64_t CFerrowHttp::fw_split(std::string source, std::string delimiter, std::vector<std::string>& parts)
{
    parts.clear();
    if (delimiter.empty()) {
        // Nothing to split at: the whole text is the one part.
        parts.push_back(source);
        return parts.size();
    }
    source += delimiter;
    for (size_t at = 0; at < source.size();) {
        const size_t next = source.find(delimiter, at);
        parts.push_back(source.substr(at, next - at));
        at = next + delimiter.size();
    }
    return parts.size();
}

void CFerrowHttp::fw_replace(std::string& text, const char* from, const char* to)
{
    if (!from || !*from || !to)
        return;
    const size_t fromLength = std::strlen(from);
    const size_t toLength = std::strlen(to);
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + toLength))
        text.replace(at, fromLength, to);
}

void CFerrowHttp::fw_utf8ToAnsi(std::string& text)
{
    if (text.empty())
        return;
    const QByteArray ansi = AnsiCodec()->fromUnicode(QString::fromUtf8(text.data(), int(text.size())));
    text.assign(ansi.constData(), size_t(ansi.size()));
}

void CFerrowHttp::fw_ansiToUtf8(std::string& text)
{
    if (text.empty())
        return;
    const QByteArray utf8 = AnsiCodec()->toUnicode(text.data(), int(text.size())).toUtf8();
    text.assign(utf8.constData(), size_t(utf8.size()));
}

void CFerrowHttp::fw_ansiToUnicode(const std::string& in, std::wstring& out)
{
    if (in.empty())
        return;
    out = AnsiCodec()->toUnicode(in.data(), int(in.size())).toStdWString();
}

void CFerrowHttp::fw_unicodeToAnsi(const std::wstring& in, std::string& out)
{
    if (in.empty())
        return;
    const QByteArray ansi = AnsiCodec()->fromUnicode(QString::fromStdWString(in));
    out.assign(ansi.constData(), size_t(ansi.size()));
}

void CFerrowHttp::fw_utf8ToUnicode(const std::string& in, std::wstring& out)
{
    if (in.empty())
        return;
    // Directly, so that no character is lost to the locale's encoding.
    out = QString::fromUtf8(in.data(), int(in.size())).toStdWString();
}

void CFerrowHttp::fw_unicodeToUtf8(const std::wstring& in, std::string& out)
{
    if (in.empty())
        return;
    const QByteArray utf8 = QString::fromStdWString(in).toUtf8();
    out.assign(utf8.constData(), size_t(utf8.size()));
}

bool CFerrowHttp::fw_urlEncodeUtf8(std::string& text, bool upperCase)
{
    return UrlEncode(text, upperCase);
}

bool CFerrowHttp::fw_urlEncodeAnsi(std::string& text, bool upperCase)
{
    return UrlEncode(text, upperCase);
}

bool CFerrowHttp::fw_urlDecodeUtf8(std::string& text)
{
    return UrlDecode(text);
}

bool CFerrowHttp::fw_urlDecodeAnsi(std::string& text)
{
    return UrlDecode(text);
}

std::string CFerrowHttp::fw_base64Encode(const char* data, int length)
{
    if (!data || length < 1)
        return {};
    return _base64EncodeRaw(data, data + length);
}

std::string CFerrowHttp::fw_base64Decode(const char* data, int length)
{
    if (!data || length < 0)
        return {};
    return _base64DecodeRaw(data, data + length);
}

std::string CFerrowHttp::_base64EncodeRaw(const char* first, const char* last)
{
    std::string encoded;
    encoded.reserve(size_t((last - first + 2) / 3 * 4));
    for (const char* at = first; at < last; at += 3) {
        const size_t held = std::min<ptrdiff_t>(3, last - at);
        uint32_t group = uint32_t(static_cast<unsigned char>(at[0])) << 16;
        if (held > 1)
            group |= uint32_t(static_cast<unsigned char>(at[1])) << 8;
        if (held > 2)
            group |= uint32_t(static_cast<unsigned char>(at[2]));
        encoded += kBase64Alphabet[(group >> 18) & kSixBits];
        encoded += kBase64Alphabet[(group >> 12) & kSixBits];
        encoded += held > 1 ? kBase64Alphabet[(group >> 6) & kSixBits] : '=';
        encoded += held > 2 ? kBase64Alphabet[group & kSixBits] : '=';
    }
    return encoded;
}

std::string CFerrowHttp::_base64DecodeRaw(const char* first, const char* last)
{
    std::string decoded;
    uint32_t group = 0;
    int symbols = 0;
    for (const char* at = first; at < last; ++at) {
        const auto byte = static_cast<unsigned char>(*at);
        if (byte <= kLastBlank)
            continue;
        const int value = Base64Value(byte);
        if (value < 0)
            break;
        group = (group << 6) | uint32_t(value);
        if (++symbols == 4) {
            decoded += char((group >> 16) & kByte);
            decoded += char((group >> 8) & kByte);
            decoded += char(group & kByte);
            group = 0;
            symbols = 0;
        }
    }
    if (symbols == 2) {
        decoded += char((group >> 4) & kByte);
    } else if (symbols == 3) {
        decoded += char((group >> 10) & kByte);
        decoded += char((group >> 2) & kByte);
    }
    return decoded;
}
