#pragma once

// Where each usage report goes, after the server's base address.
namespace ReportPath {

inline constexpr char kPlatformUseRecord[] = "/QUAB/rest/vorlaneplus/record/platformuse/add";
inline constexpr char kPCDevice[] = "/QUAB/rest/vorlaneplus/record/pcdevice/add";
inline constexpr char kResourcesWarning[] = "/QUAB/rest/vorlaneplus/record/systemwarning/add";
inline constexpr char kUserFeedback[] = "/QUAB/rest/vorlaneplus/record/feedback/add";

} // namespace ReportPath
