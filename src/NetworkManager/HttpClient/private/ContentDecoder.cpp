#include "NetworkManager/HttpClient/private/ContentDecoder.h"

#include "NetworkManager/HttpClient/private/HeaderFields.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace {

constexpr int kGzipWindowBits = 16 + MAX_WBITS;
constexpr int kZlibWindowBits = MAX_WBITS;
constexpr int kRawWindowBits = -MAX_WBITS;
constexpr size_t kZlibHeaderSize = 2;
constexpr int kZlibHeaderCheck = 31;
constexpr int kDeflateMethod = 8;
constexpr size_t kOutputBlock = 16 * 1024;
constexpr std::string_view kGzipMagic = "\x1F\x8B";

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

/// The codings of a header value, in lower case, in the order given.
std::vector<std::string> Codings(std::string_view value)
{
    std::vector<std::string> codings;
    while (!value.empty()) {
        const size_t comma = value.find(',');
        codings.push_back(Lower(HeaderFields::TrimBlanks(value.substr(0, comma))));
        value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
    }
    return codings;
}

/// A coding as libcurl names it; empty for those that leave the body as it is.
std::string NamedCoding(const std::string& coding)
{
    // "none" as libcurl knows it, for servers that send it.
    if (coding.empty() || coding == "identity" || coding == "none")
        return {};
    return coding == "x-gzip" ? "gzip" : coding;
}

void AddTo(std::string& representation, const std::string& coding)
{
    if (coding.empty())
        return;
    if (!representation.empty())
        representation += ',';
    representation += coding;
}

} // namespace

struct ContentDecoder::Stage
{
    explicit Stage(bool gzip)
        : gzip(gzip)
    {}
    ~Stage()
    {
        if (started)
            inflateEnd(&stream);
    }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    bool gzip;
    bool started = false;
    /// The stream, or for gzip the member, has ended.
    bool ended = false;
    /// What follows is not part of the body.
    bool trailing = false;
    /// Deflate comes with zlib's wrapper or, from some servers, without: its first two bytes tell. After a gzip
    /// member, the bytes that may begin the next one.
    std::string head;
    z_stream stream{};
    std::vector<unsigned char> output = std::vector<unsigned char>(kOutputBlock);
};

ContentDecoder::ContentDecoder() = default;
ContentDecoder::~ContentDecoder() = default;

void ContentDecoder::Reset()
{
    m_stages.clear();
    m_unknown = false;
    m_fed = false;
    m_representation.clear();
}

std::string ContentDecoder::Representation(const std::vector<std::string>& values)
{
    std::string representation;
    for (const std::string& value : values)
        for (const std::string& coding : Codings(value))
            AddTo(representation, NamedCoding(coding));
    return representation;
}

void ContentDecoder::AddCodings(std::string_view value)
{
    for (const std::string& given : Codings(value)) {
        const std::string coding = NamedCoding(given);
        if (coding.empty())
            continue;
        AddTo(m_representation, coding);
        if (coding == "gzip")
            m_stages.push_back(std::make_unique<Stage>(true));
        else if (coding == "deflate")
            m_stages.push_back(std::make_unique<Stage>(false));
        else
            m_unknown = true;
    }
}

void ContentDecoder::AddTransferCodings(std::string_view value)
{
    for (const std::string& coding : Codings(value))
        if (!coding.empty() && coding != "chunked" && coding != "identity")
            m_unknown = true;
}

ContentDecoder::Fed ContentDecoder::Feed(const char* data, size_t size, const Sink& sink)
{
    if (size == 0)
        return Fed::Taken;
    m_fed = true;
    if (m_unknown)
        return Fed::Damaged;
    if (m_stages.empty())
        return sink(data, size) ? Fed::Taken : Fed::Refused;
    // The coding applied last is undone first.
    return FeedStage(m_stages.size() - 1, data, size, sink);
}

ContentDecoder::Fed ContentDecoder::FeedStage(size_t index, const char* data, size_t size, const Sink& sink)
{
    Stage& stage = *m_stages[index];
    std::string joined;
    if (!stage.started && size > 0) {
        int windowBits = kGzipWindowBits;
        if (!stage.gzip) {
            if (stage.head.size() + size < kZlibHeaderSize) {
                stage.head.append(data, size);
                return Fed::Taken;
            }
            joined = stage.head + std::string(data, size);
            stage.head.clear();
            data = joined.data();
            size = joined.size();
            const auto first = static_cast<unsigned char>(data[0]);
            const auto second = static_cast<unsigned char>(data[1]);
            const bool wrapped = (first & 0x0F) == kDeflateMethod && (first * 256 + second) % kZlibHeaderCheck == 0;
            windowBits = wrapped ? kZlibWindowBits : kRawWindowBits;
        }
        if (inflateInit2(&stage.stream, windowBits) != Z_OK)
            return Fed::Damaged;
        stage.started = true;
    }

    while (size > 0 && !stage.trailing) {
        if (stage.ended) {
            // A gzip body is a series of members, as gzip(1) reads it; what follows the last one and begins none is
            // not part of the body, nor is anything after a deflate stream.
            if (!stage.gzip) {
                stage.trailing = true;
                break;
            }
            if (stage.head.empty() && size >= kGzipMagic.size()) {
                if (std::string_view(data, kGzipMagic.size()) != kGzipMagic) {
                    stage.trailing = true;
                    break;
                }
            } else {
                // The magic split between blocks: its first part waits for the rest.
                while (size > 0 && stage.head.size() < kGzipMagic.size()) {
                    stage.head += *data++;
                    --size;
                }
                if (kGzipMagic.substr(0, stage.head.size()) != stage.head) {
                    stage.trailing = true;
                    break;
                }
                if (stage.head.size() < kGzipMagic.size())
                    break;
                // The next member comes whole to zlib, its magic too.
                std::string next = stage.head;
                next.append(data, size);
                joined = std::move(next);
                stage.head.clear();
                data = joined.data();
                size = joined.size();
            }
            inflateReset(&stage.stream);
            stage.ended = false;
        }
        const Fed fed = Inflate(index, stage, data, size, sink);
        if (fed != Fed::Taken)
            return fed;
        // zlib that takes nothing more of what is left is stuck on it.
        if (!stage.ended && size > 0)
            return Fed::Damaged;
    }
    return Fed::Taken;
}

ContentDecoder::Fed ContentDecoder::Inflate(size_t index, Stage& stage, const char*& data, size_t& size,
                                            const Sink& sink)
{
    z_stream& stream = stage.stream;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    stream.avail_in = uInt(size);
    // A full output block may leave more in zlib's hands than the input shows, so go on until a block is not full.
    do {
        stream.next_out = stage.output.data();
        stream.avail_out = uInt(stage.output.size());
        const int status = inflate(&stream, Z_NO_FLUSH);
        if (status == Z_STREAM_END)
            stage.ended = true;
        else if (status != Z_OK && status != Z_BUF_ERROR)
            return Fed::Damaged;
        const size_t produced = stage.output.size() - stream.avail_out;
        if (produced > 0) {
            const auto* out = reinterpret_cast<const char*>(stage.output.data());
            const Fed fed = index == 0 ? (sink(out, produced) ? Fed::Taken : Fed::Refused)
                                       : FeedStage(index - 1, out, produced, sink);
            if (fed != Fed::Taken)
                return fed;
        } else if (status == Z_BUF_ERROR) {
            break;
        }
    } while ((stream.avail_in > 0 || stream.avail_out == 0) && !stage.ended);
    data += size - stream.avail_in;
    size = stream.avail_in;
    return Fed::Taken;
}

bool ContentDecoder::Ended() const
{
    if (!m_fed)
        return true;
    return std::all_of(m_stages.begin(), m_stages.end(), [](const auto& stage) { return stage->ended; });
}
