#pragma once

#include <QString>

namespace Ambrel {

/// Where a failure reason is shown: in a task's failure line, or in the name of a failed person's picture copy. The
/// two differ only for code 6, which a failure line leaves without text.
enum class ReasonUse
{
    FailureLine,
    PictureName,
};

/// The readable reason of a download failure code (4 and above).
QString FailureReason(int code, ReasonUse use);

} // namespace Ambrel
