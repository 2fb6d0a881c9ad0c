#include "Common/CharConversion.h"

#include "kalp/DStr.h"

#include <QString>

CMultiCharToWide::CMultiCharToWide(const char* text)
{
    QString::fromUtf8(text).toStdWString().copy(m_buffer, kCapacity - 1);
}

CWideToMultiChar::CWideToMultiChar(const wchar_t* text)
    : CWideToMultiChar(text, -1)
{}

CWideToMultiChar::CWideToMultiChar(const wchar_t* text, int length)
{
    if (text)
        kalp::DStr::strcpy_x(m_buffer, kCapacity, qUtf8Printable(QString::fromWCharArray(text, length)));
}
