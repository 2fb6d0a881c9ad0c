#include "DataSearchExport/ClientLanguage.h"

namespace Ambrel {
namespace {

ClientLanguageQuery& Query()
{
    static ClientLanguageQuery query;
    return query;
}

} // namespace

void SetClientLanguageQuery(ClientLanguageQuery query)
{
    Query() = std::move(query);
}

QString ClientLanguage()
{
    return Query() ? Query()() : QString();
}

} // namespace Ambrel
