#pragma once

#include "Common/Export.h"

#include <QObject>

#include <string>
#include <vector>

/// One colour of the dictionary. Texts are UTF-8.
struct ColorDictionaryInfo
{
    int id = -1;
    unsigned int idCode = ~0u;
    std::string strMemo;
    std::string strInName;
    std::string strParam1;
    std::string strParam2;
};

/// The colours of the current skin's "Ambrel/xml/ColorDictionary.xml", read once; none if the file is missing or
/// damaged. Readable from any thread. A lookup takes the first match and gives 0, or -1 if there is none.
class AMBREL_EXPORT CColorDictionaryInfo : public QObject
{
    Q_OBJECT

public:
    explicit CColorDictionaryInfo(QObject* parent = nullptr);

    /// All entries, in the file's order.
    void GetColorDictionary(std::vector<ColorDictionaryInfo>& list) const;
    int GetColorDictionaryByCode(unsigned int code, ColorDictionaryInfo& info) const;
    /// Without a match, `info` gets the last entry named "Unknown", if any, with its second parameter as its name.
    int GetColorDictionaryByInName(std::string name, ColorDictionaryInfo& info) const;

private:
    const std::vector<ColorDictionaryInfo> m_entries;
};
