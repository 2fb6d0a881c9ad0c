#include "Common/qcommon.h"

namespace {

QMap<qint64, QString> moduleNames;
QMap<qint64, QString> moduleLogos;
std::map<std::string, int> pluginModules;

} // namespace

void QCommon::SetModuleNames(QMap<qint64, QString> names)
{
    moduleNames = std::move(names);
}

QMap<qint64, QString> QCommon::GetModuleNames()
{
    return moduleNames;
}

void QCommon::SetModuleLogos(QMap<qint64, QString> logos)
{
    moduleLogos = std::move(logos);
}

QMap<qint64, QString> QCommon::GetModuleLogos()
{
    return moduleLogos;
}

void QCommon::SetMdlPluginID(std::map<std::string, int> modules)
{
    pluginModules = std::move(modules);
}

std::map<std::string, int> QCommon::GetMdlPluginID()
{
    return pluginModules;
}
