#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// Undoes the content codings of one reply (gzip and deflate) as its body arrives, and knows whether each coding came
/// to its end: a coded body that stops short must not pass for a whole one, and libcurl does not tell. Lives on the
/// thread of the transfer that it serves.
class ContentDecoder
{
public:
    /// Takes decoded bytes; false stops the body.
    using Sink = std::function<bool(const char* data, size_t size)>;

    enum class Fed
    {
        Taken,
        /// The sink refused.
        Refused,
        /// The body does not decode, or its coding is unknown.
        Damaged,
    };

    ContentDecoder();
    ~ContentDecoder();
    ContentDecoder(const ContentDecoder&) = delete;
    ContentDecoder& operator=(const ContentDecoder&) = delete;

    /// Forgets the codings of an earlier reply.
    void Reset();
    /// Adds the codings of one Content-Encoding value, in the order applied.
    void AddCodings(std::string_view value);
    /// Notes the transfer codings of one Transfer-Encoding value: none but chunked, which libcurl undoes, was asked
    /// for, so any other makes the body one that cannot be taken.
    void AddTransferCodings(std::string_view value);
    /// Whether the body goes through unchanged.
    bool IsPlain() const { return m_stages.empty() && !m_unknown; }
    /// The content codings added, as one text: the representation that the body is, empty for the plain one. Two
    /// bodies of one text count their bytes alike.
    const std::string& Representation() const { return m_representation; }
    /// The same text for these Content-Encoding values, as another reply gave them.
    static std::string Representation(const std::vector<std::string>& values);
    Fed Feed(const char* data, size_t size, const Sink& sink);
    /// True when every coding has ended, or when no coded byte has come.
    bool Ended() const;

private:
    struct Stage;
    Fed FeedStage(size_t index, const char* data, size_t size, const Sink& sink);
    /// Runs the stage's stream over the input until it is used up or the stream ends; moves past what was taken.
    Fed Inflate(size_t index, Stage& stage, const char*& data, size_t& size, const Sink& sink);

    std::vector<std::unique_ptr<Stage>> m_stages;
    bool m_unknown = false;
    bool m_fed = false;
    std::string m_representation;
};
