/*
 * Stores one configuration row per type and packs the hidden nodes of a device tree into two text
 * columns of such a row. EncodeHiddenNodes fills an info that Save can write, and
 * DecodeHiddenNodes unpacks one that Read has fetched. The two texts are matched by position
 * alone, so both sides must keep the same order and drop the same parts.
 */
#include "ACSRightIssued/private/RightConfigStore.h"

#include "ACSRightIssued/ACSSQLite3Helper.h"

namespace Ambrel {

bool RightConfigStore::Read(AcsRightConfigInfo& info, AcsRightConfigureType_e type)
{
    // Should several rows share a type, the lowest KeyID wins, which is also the row that Save
    // updates.
    ACSSQLite3Query query = m_db.execQuery("SELECT ConfigureValue,ConfigureEnable,ConfigureName,ConfigureExtendInfo "
                                           "FROM ACS_RIGHT_CONFIGURE WHERE ConfigureType = ? ORDER BY KeyID",
                                           static_cast<int>(type));
    if (query.eof())
        return false;
    info.type = type;
    // A NULL column leaves the caller's field as it was, so defaults set before the call survive.
    if (!query.fieldIsNull(0))
        info.value = query.getIntField(0);
    if (!query.fieldIsNull(1))
        info.bEnable = query.getIntField(1) == 1;
    if (!query.fieldIsNull(2))
        info.strName = query.getStringField(2);
    if (!query.fieldIsNull(3))
        info.strExtendInfo = query.getStringField(3);
    return true;
}

bool RightConfigStore::Save(const AcsRightConfigInfo& info)
{
    ACSSQLite3Query existing =
        m_db.execQuery("SELECT KeyID FROM ACS_RIGHT_CONFIGURE WHERE ConfigureType = ? ORDER BY KeyID", info.type);
    const bool found = !existing.eof();
    // Means something only when a row was found; the insert below does not use it.
    const qint64 key = existing.getInt64Field(0);
    // Ends the read on the table before the same table is written.
    existing.finalize();
    const int enabled = info.bEnable ? 1 : 0;
    if (!found)
        return m_db.execDML(
                   "INSERT INTO ACS_RIGHT_CONFIGURE(ConfigureType,ConfigureValue,ConfigureEnable,ConfigureName,"
                   "ConfigureExtendInfo) VALUES(?, ?, ?, ?, ?)",
                   info.type, info.value, enabled, info.strName, info.strExtendInfo) == 0;
    return m_db.execDML("UPDATE ACS_RIGHT_CONFIGURE SET ConfigureValue = ?, ConfigureEnable = ?, ConfigureName = ?, "
                        "ConfigureExtendInfo = ? WHERE KeyID = ?",
                        info.value, enabled, info.strName, info.strExtendInfo, key) == 0;
}

int RightConfigStore::TreeConfigureType(ACSDeviceTreeType_e tree)
{
    // Tested first, because the range below starts at 1 and would turn kind 0 into -1.
    if (tree == ACSDeviceTree_Main)
        return AcsRightConfigure_Tree6;
    return tree >= 1 && tree <= ACSDeviceTree_Last ? static_cast<int>(tree) : -1;
}

bool RightConfigStore::EncodeHiddenNodes(ACSDeviceTreeType_e tree, const std::map<qint64, std::set<int>>& hidden,
                                         AcsRightConfigInfo& info)
{
    const int type = TreeConfigureType(tree);
    if (type < 0)
        return false;
    info.type = type;
    info.value = 0;
    info.bEnable = true;
    info.strName.clear();
    info.strExtendInfo.clear();
    // With 5:{1}, 6:{} and 7:{2} this writes "5,7," and "1|,2|,". Had device 6 been kept, the
    // texts would be "5,6,7," and "1|,,2|,", and the reader would give node 2 to device 6.
    for (const auto& [device, nodes] : hidden) {
        // The reader drops empty parts, so a device without nodes would hand its place to the next device's.
        if (nodes.empty())
            continue;
        info.strName += QString::number(device) + QLatin1Char(',');
        for (const int node : nodes)
            info.strExtendInfo += QString::number(node) + QLatin1Char('|');
        info.strExtendInfo += QLatin1Char(',');
    }
    return true;
}

void RightConfigStore::DecodeHiddenNodes(const AcsRightConfigInfo& info, std::map<qint64, std::set<int>>& hidden)
{
    const QStringList devices = info.strName.split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QStringList nodes = info.strExtendInfo.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Stops at the shorter list, so a device without a node part, or the reverse, is ignored.
    for (int index = 0; index < std::min(devices.size(), nodes.size()); ++index) {
        // Adds to what the map already holds for the device; the caller passes an empty map to get
        // the stored nodes alone.
        std::set<int>& set = hidden[devices[index].toLongLong()];
        for (const QString& node : nodes[index].split(QLatin1Char('|'), Qt::SkipEmptyParts))
            set.insert(node.toInt());
    }
}

} // namespace Ambrel
