#pragma once

#include <QtGlobal>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QXmlStreamReader;
struct zip;

namespace Ambrel::Xlsx {

/// A workbook's zip archive, read part by part within caps. A zip's directory can claim any size and a part can
/// inflate a thousandfold, so nothing is sized from the directory: each part is inflated in small blocks and parsed
/// as it streams, and the whole file is refused, with a log line, once its directory claims too many entries, a part
/// inflates too far or too far beyond its stored size, a single text or comment runs too long, or what is read from
/// it would hold too much. The system's own export of 100,000 rows inflates to 62 MB and holds about 150 MB of cells.
/// One thread at a time.
class CappedArchive
{
public:
    explicit CappedArchive(const std::string& path);
    ~CappedArchive();
    CappedArchive(const CappedArchive&) = delete;
    CappedArchive& operator=(const CappedArchive&) = delete;

    enum class Result
    {
        Read,
        /// Not in the archive.
        Missing,
        /// Malformed, damaged, or stopped by its reader.
        Unread,
        /// Past a cap: the whole file is refused.
        Refused
    };

    /// Streams the part to `read`, given the parser on the root element; `read` answers false to stop.
    Result Part(const std::string& name, const std::function<bool(QXmlStreamReader&)>& read);
    /// Counts what the workbook read will hold; false once that is too much.
    bool Hold(qint64 bytes);
    /// Refuses the whole file, with a log line saying why, once.
    Result Refuse(const std::string& why);

private:
    /// Orders names as their ASCII letters in one case do.
    struct FoldedLess
    {
        bool operator()(std::string_view a, std::string_view b) const;
    };
    /// The archive's names, as the zip library holds them, by their folded case.
    using FoldedNames = std::map<std::string_view, uint64_t, FoldedLess>;

    /// The entry of a part, its name matched exactly or else without regard to the case of its ASCII letters.
    std::optional<uint64_t> Locate(const std::string& name);

    std::string m_path;
    qint64 m_bytes;
    std::unique_ptr<zip, void (*)(zip*)> m_zip;
    qint64 m_held = 0;
    bool m_refused = false;
    /// Made at the first name that is not found as it is written.
    std::unique_ptr<FoldedNames> m_folded;
};

} // namespace Ambrel::Xlsx
