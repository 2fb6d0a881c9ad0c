#pragma once

namespace VeskGUI {

/// A date and time as the user reads them: in the date editor, the views, the popups and the remarks they write. The
/// 24-hour clock.
inline constexpr char kShownTimeFormat[] = "yyyy-MM-dd hh:mm:ss";

} // namespace VeskGUI
