#include "DataSearchExport/private/CappedArchive.h"

#include "Common/ByteReader.h"
#include "kalp/Log.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QXmlStreamReader>

#include <zip.h>

#include <algorithm>

namespace Ambrel::Xlsx {
namespace {

constexpr qint64 kMiB = 1024 * 1024;
// What one part may inflate to. Parts stream, so this bounds the time a file takes rather than its memory. The
// export writes its texts inline, so its sheet comes to about what its cells hold once read: the cap stays above the
// memory cap, so that only that one decides for the system's own files.
constexpr qint64 kMaxPartBytes = 1024 * kMiB;
// Inflated to stored bytes: the sheets of real workbooks stay near 25, a zip bomb goes past 1,000. Small parts may
// pack better, so the ratio counts only past the first MiB.
constexpr qint64 kMaxRatio = 200;
constexpr qint64 kRatioGraceBytes = kMiB;
// The parser holds a whole text, tag or comment at once, several times over; none is this long in a real part, whose
// cells hold at most 32,767 characters.
constexpr qint64 kMaxTokenBytes = 4 * kMiB;
// What the workbook read may hold, its cells and texts above all; with the allocator's and the parser's share the
// file then costs under 1 GiB. The export's 400,000 rows of 12 columns fit.
constexpr qint64 kMaxHeldBytes = 640 * kMiB;
// The zip library spends some 300 bytes on each entry of a directory as it opens the archive. A workbook has a few
// parts a sheet, and a directory without zip64 records at most 65,535; a zip64 one may claim millions.
constexpr quint64 kMaxEntries = 65535;
// Where the zip library looks for the end of the directory: its record, the longest comment and the zip64 locator.
constexpr qint64 kEndRecordSearch = 22 + 65535 + 20;
// The zip format's end records and the fields read of them.
constexpr char kEndRecord[] = "PK\x05\x06";
constexpr qint64 kEndRecordEntries = 10;
constexpr char kLocator[] = "PK\x06\x07";
constexpr qint64 kLocatorBytes = 20;
constexpr qint64 kLocatorRecord = 8;
constexpr char kZip64Record[] = "PK\x06\x06";
constexpr qint64 kZip64RecordBytes = 56;
constexpr qint64 kZip64DiskEntries = 24;
constexpr qint64 kZip64Entries = 32;

/// Follows the markup of a part just far enough to tell how long its current token is: a text or tag runs to the next
/// "<", a comment, character section or instruction to its end. Refuses document type declarations outright.
class TokenLength
{
public:
    /// False once a token is too long or a declaration begins.
    bool Take(const char* data, qint64 size)
    {
        for (const char* c = data; c < data + size; ++c) {
            m_last = (m_last << 8) | uint8_t(*c);
            ++m_length;
            switch (m_state) {
            case State::Text:
                if (*c == '<') {
                    m_state = State::Open;
                    m_length = 0;
                }
                break;
            case State::Open:
                m_state = *c == '?' ? State::Instruction : *c == '!' ? State::Declaration : State::Text;
                m_prefix = *c;
                break;
            case State::Declaration:
                m_prefix += *c;
                if (m_prefix == kComment)
                    m_state = State::Comment;
                else if (m_prefix == kSection)
                    m_state = State::Section;
                else if (kComment.rfind(m_prefix, 0) != 0 && kSection.rfind(m_prefix, 0) != 0)
                    return false;
                break;
            case State::Comment:
                m_state = (m_last & 0xFFFFFF) == Tail("-->") ? State::Text : m_state;
                break;
            case State::Section:
                m_state = (m_last & 0xFFFFFF) == Tail("]]>") ? State::Text : m_state;
                break;
            case State::Instruction:
                m_state = (m_last & 0xFFFF) == Tail("?>") ? State::Text : m_state;
                break;
            }
            if (m_length > kMaxTokenBytes)
                return false;
        }
        return true;
    }

private:
    enum class State
    {
        Text,
        Open,
        Declaration,
        Comment,
        Section,
        Instruction
    };

    static constexpr uint32_t Tail(const char* end)
    {
        uint32_t bytes = 0;
        for (; *end; ++end)
            bytes = (bytes << 8) | uint8_t(*end);
        return bytes;
    }

    inline static const std::string kComment = "!--";
    inline static const std::string kSection = "![CDATA[";
    State m_state = State::Text;
    std::string m_prefix;
    uint32_t m_last = 0;
    qint64 m_length = 0;
};

/// One part of the archive, inflated as it is read; it ends with an error once the part passes its caps.
class PartDevice : public QIODevice
{
public:
    PartDevice(zip_t* zip, zip_uint64_t index, qint64 archiveBytes)
        : m_file(zip_fopen_index(zip, index, 0), &zip_fclose)
        , m_stored(std::max<qint64>(1, archiveBytes))
    {
        zip_stat_t stat;
        zip_stat_init(&stat);
        // A directory that claims more than the archive holds is not believed.
        if (zip_stat_index(zip, index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_COMP_SIZE))
            m_stored = std::max<qint64>(1, std::min<qint64>(qint64(stat.comp_size), archiveBytes));
        if (m_file)
            open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }
    bool OverCap() const { return m_overCap; }
    /// The part did not inflate whole: damaged, or not what the directory says.
    bool Failed() const { return m_failed; }

protected:
    qint64 readData(char* data, qint64 size) override
    {
        if (!m_file || m_overCap || m_failed)
            return -1;
        const zip_int64_t n = zip_fread(m_file.get(), data, zip_uint64_t(size));
        // The end of a sequential device is -1 as well.
        if (n <= 0) {
            m_failed = n < 0;
            return -1;
        }
        m_inflated += n;
        if (m_inflated > kMaxPartBytes || !m_token.Take(data, n) ||
            (m_inflated > kRatioGraceBytes && m_inflated > m_stored * kMaxRatio)) {
            m_overCap = true;
            return -1;
        }
        return n;
    }

    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> m_file;
    qint64 m_stored;
    qint64 m_inflated = 0;
    TokenLength m_token;
    bool m_overCap = false;
    bool m_failed = false;
};

/// The most entries that any end record near the end of the archive claims for its directory, zip64 ones included;
/// the zip library takes one of them.
quint64 ClaimedEntries(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const qint64 from = std::max<qint64>(0, file.size() - kEndRecordSearch);
    if (!file.seek(from))
        return 0;
    const QByteArray tail = file.read(kEndRecordSearch);
    const Common::ByteReader end(tail);
    quint64 most = 0;
    for (int at = tail.lastIndexOf(kEndRecord); at >= 0; at = at > 0 ? tail.lastIndexOf(kEndRecord, at - 1) : -1) {
        most = std::max<quint64>(most, end.Read<quint16>(at + kEndRecordEntries).value_or(0));
        const qint64 locatorAt = from + at - kLocatorBytes;
        if (locatorAt < 0 || !file.seek(locatorAt))
            continue;
        const QByteArray locator = file.read(kLocatorBytes);
        const auto recordAt = Common::ByteReader(locator).Read<quint64>(kLocatorRecord);
        if (!locator.startsWith(kLocator) || !recordAt || *recordAt > quint64(file.size()) ||
            !file.seek(qint64(*recordAt)))
            continue;
        const QByteArray record = file.read(kZip64RecordBytes);
        const Common::ByteReader fields(record);
        if (record.startsWith(kZip64Record))
            most = std::max({most, fields.Read<quint64>(kZip64DiskEntries).value_or(0),
                             fields.Read<quint64>(kZip64Entries).value_or(0)});
    }
    return most;
}

} // namespace

CappedArchive::CappedArchive(const std::string& path)
    : m_path(path)
    , m_bytes(QFileInfo(QFile::decodeName(path.c_str())).size())
    , m_zip(nullptr, &zip_discard)
{
    if (ClaimedEntries(QFile::decodeName(path.c_str())) > kMaxEntries)
        Refuse("its directory claims more than " + std::to_string(kMaxEntries) + " entries");
    else
        m_zip.reset(zip_open(path.c_str(), ZIP_RDONLY, nullptr));
}

CappedArchive::~CappedArchive() = default;

CappedArchive::Result CappedArchive::Part(const std::string& name, const std::function<bool(QXmlStreamReader&)>& read)
{
    if (m_refused)
        return Result::Refused;
    if (!m_zip)
        return Result::Unread;
    const std::optional<uint64_t> index = Locate(name);
    if (!index)
        return Result::Missing;
    PartDevice device(m_zip.get(), *index, m_bytes);
    if (!device.isOpen())
        return Result::Unread;
    QXmlStreamReader xml(&device);
    // Names are matched as written, prefix and all, and an undeclared prefix is no reason to refuse a part.
    xml.setNamespaceProcessing(false);
    bool ok = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // Parts carry no document type, and its entities would be a way to inflate further.
        if (token == QXmlStreamReader::DTD)
            break;
        if (token == QXmlStreamReader::StartElement) {
            ok = read(xml);
            break;
        }
    }
    while (ok && !xml.atEnd())
        xml.readNext();
    if (device.OverCap())
        return Refuse("its part " + name + " inflates past the reader's limits");
    if (m_refused)
        return Result::Refused;
    return ok && !xml.hasError() && !device.Failed() ? Result::Read : Result::Unread;
}

bool CappedArchive::FoldedLess::operator()(std::string_view a, std::string_view b) const
{
    const auto folded = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) {
        return static_cast<unsigned char>(folded(x)) < static_cast<unsigned char>(folded(y));
    });
}

std::optional<uint64_t> CappedArchive::Locate(const std::string& name)
{
    const zip_int64_t exact = zip_name_locate(m_zip.get(), name.c_str(), 0);
    if (exact >= 0)
        return zip_uint64_t(exact);
    // Part names are the same whatever the case of their ASCII letters; the first of two that differ only so counts.
    if (!m_folded) {
        m_folded = std::make_unique<FoldedNames>();
        const zip_int64_t entries = zip_get_num_entries(m_zip.get(), 0);
        for (zip_int64_t i = 0; i < entries; ++i) {
            if (const char* entry = zip_get_name(m_zip.get(), zip_uint64_t(i), 0))
                m_folded->emplace(entry, zip_uint64_t(i));
        }
    }
    const auto found = m_folded->find(name);
    return found == m_folded->end() ? std::nullopt : std::optional(found->second);
}

bool CappedArchive::Hold(qint64 bytes)
{
    m_held += bytes;
    if (m_held > kMaxHeldBytes && !m_refused)
        Refuse("its workbook would hold more than " + std::to_string(kMaxHeldBytes / kMiB) + " MiB");
    return !m_refused;
}

CappedArchive::Result CappedArchive::Refuse(const std::string& why)
{
    if (!m_refused)
        KALP_LOG(Warning, "The workbook %s is refused: %s", m_path.c_str(), why.c_str());
    m_refused = true;
    return Result::Refused;
}

} // namespace Ambrel::Xlsx
