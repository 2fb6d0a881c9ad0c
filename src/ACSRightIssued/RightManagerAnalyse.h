#pragma once

#include "ACSRightIssued/RightManagerAnalyseResult.h"
#include "Common/Export.h"

#include <memory>

namespace Ambrel {

/// The access-control rights engine. So far it answers whether a person is on the block list. Callable from any
/// thread.
class AMBREL_EXPORT RightManagerAnalyse
{
public:
    /// Created on first use.
    static RightManagerAnalyse* GetInstance();
    static void UnInstance();

    /// Whether the owner holds a block-list card in the host's person store; false without one.
    bool checkUserInBlackList(const char* ownerId) const;

    /// Forgets every door-group link of the department, before the department itself goes.
    RightManagerAnalyseResult_e DeleteDoorGroupDepDBByDepID(unsigned long departmentId);

private:
    RightManagerAnalyse() = default;
};

} // namespace Ambrel
