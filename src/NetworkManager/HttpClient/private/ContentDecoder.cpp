#include "NetworkManager/HttpClient/private/ContentDecoder.h"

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

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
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
    bool ended = false;
    /// Deflate comes with zlib's wrapper or, from some servers, without: its first two bytes tell.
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
}

void ContentDecoder::AddCodings(std::string_view value)
{
    while (!value.empty()) {
        const size_t comma = value.find(',');
        const std::string coding = Lower(Trimmed(value.substr(0, comma)));
        value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
        // "none" as libcurl knows it, for servers that send it.
        if (coding.empty() || coding == "identity" || coding == "none")
            continue;
        if (coding == "gzip" || coding == "x-gzip")
            m_stages.push_back(std::make_unique<Stage>(true));
        else if (coding == "deflate")
            m_stages.push_back(std::make_unique<Stage>(false));
        else
            m_unknown = true;
    }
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
    // What follows the end of a coded stream is not part of the body.
    if (stage.ended || size == 0)
        return Fed::Taken;
    std::string joined;
    if (!stage.started) {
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
    return Fed::Taken;
}

bool ContentDecoder::Ended() const
{
    if (!m_fed)
        return true;
    return std::all_of(m_stages.begin(), m_stages.end(), [](const auto& stage) { return stage->ended; });
}
