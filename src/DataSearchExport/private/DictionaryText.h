#pragma once

#include <QString>

namespace DataSearch {
struct DictionaryInfo;
}

namespace Ambrel {

/// The entry's text in the client's language: the Chinese text for "zh_cn", the English for "en", the Spanish for
/// "es", the French for "fr", compared case-sensitively; empty for any other code.
QString GetDictionaryTextByLanguage(const DataSearch::DictionaryInfo& entry);

} // namespace Ambrel
