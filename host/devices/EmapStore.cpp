#include "host/devices/EmapStore.h"

#include "Common/FileUtil.h"
#include "kalp/Log.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace host {
namespace {

QJsonObject ToJson(const ULVOLogic::EmapInfo& map)
{
    QJsonArray children;
    for (qint64 child : map.children)
        children.append(QString::number(child));
    return {{"id", QString::number(map.id)},
            {"parent", QString::number(map.parentId)},
            {"name", QString::fromStdString(map.name)},
            {"mapFile", QString::fromStdString(map.mapFile)},
            {"imageFile", QString::fromStdString(map.imageFile)},
            {"children", children}};
}

ULVOLogic::EmapInfo FromJson(const QJsonObject& object)
{
    ULVOLogic::EmapInfo map;
    map.id = object.value("id").toString().toLongLong();
    map.parentId = object.value("parent").toString(QString::number(ULVOLogic::EmapInfo::kNoParent)).toLongLong();
    map.name = object.value("name").toString().toStdString();
    map.mapFile = object.value("mapFile").toString().toStdString();
    map.imageFile = object.value("imageFile").toString().toStdString();
    for (const QJsonValue& child : object.value("children").toArray())
        map.children.push_back(child.toString().toLongLong());
    return map;
}

} // namespace

void EmapStore::Open(const QString& path)
{
    const std::lock_guard lock(m_mutex);
    m_path = path;
    m_maps.clear();
    const auto content = Common::ReadWholeFile(path);
    if (!content)
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*content, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        KALP_LOG(Warning, "The map records of %s cannot be read; the file is set aside", qPrintable(path));
        if (!Common::SetDamagedFileAside(path))
            m_path.clear();
        return;
    }
    for (const QJsonValue& value : document.array()) {
        const ULVOLogic::EmapInfo map = FromJson(value.toObject());
        m_maps[map.id] = map;
    }
}

std::optional<ULVOLogic::EmapInfo> EmapStore::Find(qint64 mapId) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_maps.find(mapId);
    if (found == m_maps.end())
        return std::nullopt;
    return found->second;
}

void EmapStore::Put(const ULVOLogic::EmapInfo& map)
{
    const std::lock_guard lock(m_mutex);
    m_maps[map.id] = map;
    Save();
}

qint64 EmapStore::Create(ULVOLogic::EmapInfo map)
{
    const std::lock_guard lock(m_mutex);
    map.id = m_maps.empty() ? 1 : m_maps.rbegin()->first + 1;
    map.children.clear();
    const auto parent = m_maps.find(map.parentId);
    if (parent != m_maps.end())
        parent->second.children.push_back(map.id);
    m_maps[map.id] = map;
    Save();
    return map.id;
}

bool EmapStore::Modify(qint64 mapId, const std::string& name, const std::string& mapFile, const std::string& imageFile)
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_maps.find(mapId);
    if (found == m_maps.end())
        return false;
    found->second.name = name;
    found->second.mapFile = mapFile;
    found->second.imageFile = imageFile;
    Save();
    return true;
}

bool EmapStore::Remove(qint64 mapId)
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_maps.find(mapId);
    if (found == m_maps.end())
        return false;
    const auto parent = m_maps.find(found->second.parentId);
    if (parent != m_maps.end()) {
        auto& children = parent->second.children;
        children.erase(std::remove(children.begin(), children.end(), mapId), children.end());
    }
    m_maps.erase(found);
    Save();
    return true;
}

void EmapStore::Save() const
{
    if (m_path.isEmpty())
        return;
    QJsonArray maps;
    for (const auto& entry : m_maps)
        maps.append(ToJson(entry.second));
    if (!Common::SaveAtomically(m_path, QJsonDocument(maps).toJson()))
        KALP_LOG(Warning, "The map records cannot be written to %s", qPrintable(m_path));
}

} // namespace host
