#pragma once

#include <QString>

#include <functional>

namespace Ambrel {

/// Gives the client's language code, such as "zh_cn" or "en". Called on any thread.
using ClientLanguageQuery = std::function<QString()>;

/// Set at start, before any export runs; until then the language is unknown (an empty code).
void SetClientLanguageQuery(ClientLanguageQuery query);
QString ClientLanguage();

} // namespace Ambrel
