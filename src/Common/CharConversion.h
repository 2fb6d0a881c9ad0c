#pragma once

#include "Common/Export.h"

// Conversions into a buffer that lives as long as the object. Narrow text is UTF-8. The result is always terminated:
// what does not fit is cut off between two characters, and a null pointer counts as an empty text.

class AMBREL_EXPORT CMultiCharToWide
{
public:
    static constexpr int kCapacity = 1024;

    CMultiCharToWide(const char* text);

    operator const wchar_t*() const { return m_buffer; }

private:
    wchar_t m_buffer[kCapacity] = {};
};

class AMBREL_EXPORT CWideToMultiChar
{
public:
    static constexpr int kCapacity = 1024;

    CWideToMultiChar(const wchar_t* text);
    /// Converts `length` characters, which may include the terminator.
    CWideToMultiChar(const wchar_t* text, int length);

    operator const char*() const { return m_buffer; }

private:
    char m_buffer[kCapacity] = {};
};
