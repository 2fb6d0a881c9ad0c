#pragma once

#include <QString>

namespace Common {

/// The absolute path of the folder that the platform library was loaded from.
QString LibraryFolder();

} // namespace Common
