#pragma once

namespace host {
class Host;
}

/// Measures the attendance extractor on the host and prints its figures; false if an extraction failed.
bool RunAttendanceConversion(host::Host& host);
