#pragma once

namespace Ambrel {

/// The result of a rights-store operation: 0 success, negative failure.
enum RightManagerAnalyseResult_e
{
    RightManagerAnalyse_Success = 0,
    RightManagerAnalyse_Failed = -1,
};

} // namespace Ambrel
