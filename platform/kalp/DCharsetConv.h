#pragma once

class QTextCodec;

namespace kalp {

/// Converts text between code pages. 1 is UTF-8, 2 the system's local 8-bit code page, 5 GB18030, whose byte order
/// follows the pinyin order of the common Chinese characters; other numbers read as UTF-8. Build one and reuse it:
/// construction looks the codecs up. Not for concurrent use.
class DCharsetConv
{
public:
    DCharsetConv(int from, int to);
    ~DCharsetConv();

    void SetCP(int from, int to);

    /// Writes the converted text and a terminating zero into `out`, cut at a character boundary when it is too long.
    /// Returns the number of bytes written before the zero, or -1 for bad arguments.
    int Conv(const char* in, int length, char* out, int size) const;

private:
    QTextCodec* m_from = nullptr;
    QTextCodec* m_to = nullptr;
};

} // namespace kalp
