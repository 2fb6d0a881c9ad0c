#pragma once

#include "ACSRightIssued/AcsRightTypes.h"

#include <map>
#include <set>

namespace Ambrel {

class ACSSQLite3DB;

/// The rows of ACS_RIGHT_CONFIGURE, one per configuration type. The caller holds the engine's lock.
class RightConfigStore
{
public:
    explicit RightConfigStore(ACSSQLite3DB& db)
        : m_db(db)
    {}

    /// False, leaving `info` alone, when there is no row of that type.
    bool Read(AcsRightConfigInfo& info, AcsRightConfigureType_e type);
    /// Inserts or updates the row of the info's type; false when the statement failed.
    bool Save(const AcsRightConfigInfo& info);

    /// The configuration type of a device tree: kind 0 is type 6, kinds 1 to 5 their own; -1 for any other.
    static int TreeConfigureType(ACSDeviceTreeType_e tree);
    /// The hidden nodes as stored: the devices "5,7," in the name, their nodes "1|4|,2|," in the extend info.
    static bool EncodeHiddenNodes(ACSDeviceTreeType_e tree, const std::map<qint64, std::set<int>>& hidden,
                                  AcsRightConfigInfo& info);
    static void DecodeHiddenNodes(const AcsRightConfigInfo& info, std::map<qint64, std::set<int>>& hidden);

private:
    ACSSQLite3DB& m_db;
};

} // namespace Ambrel
