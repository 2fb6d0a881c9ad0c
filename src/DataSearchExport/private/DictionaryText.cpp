#include "DataSearchExport/private/DictionaryText.h"

#include "DataSearch/DictionaryInfo.h"
#include "DataSearchExport/ClientLanguage.h"

#include <string>

namespace Ambrel {
namespace {

struct LanguageText
{
    const char* code;
    std::string DataSearch::DictionaryInfo::*text;
};

constexpr LanguageText kLanguageTexts[] = {
    {"zh_cn", &DataSearch::DictionaryInfo::strChinese},
    {"en", &DataSearch::DictionaryInfo::strEnglish},
    {"es", &DataSearch::DictionaryInfo::strSpanish},
    {"fr", &DataSearch::DictionaryInfo::strFrench},
};

} // namespace

QString GetDictionaryTextByLanguage(const DataSearch::DictionaryInfo& entry)
{
    const QString language = ClientLanguage();
    for (const LanguageText& candidate : kLanguageTexts)
        if (language == QLatin1String(candidate.code))
            return QString::fromStdString(entry.*candidate.text);
    return {};
}

} // namespace Ambrel
