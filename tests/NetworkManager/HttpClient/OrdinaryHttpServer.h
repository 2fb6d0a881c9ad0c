#pragma once

#include "support/HttpTestServer.h"
#include "support/LoopbackListener.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <mutex>

/// Web servers on 127.0.0.1 that behave as ordinary ones do in the field, for downloads: byte-exact ranges with their
/// Content-Range and "416 */length", ETag, Last-Modified and If-Range, Vary, chunked framing, gzip made with zlib,
/// HTTP/1.0 bodies ended by the connection, and replies chosen by a cookie, a virtual host, a language or a cache.
/// HTTP/1.1 connections are kept alive; each is served on a thread of its own, and the destructor ends them all.
class OrdinaryHttpServer
{
public:
    /// How the server sends a file.
    enum class Style
    {
        /// A static file: its length, byte ranges (206 with Content-Range, 416 with "bytes */length", a range that
        /// ends before it begins among them).
        StaticRanges,
        /// A static file with byte ranges that ignores a range ending before it begins, as the standard has it, and
        /// sends the whole file.
        StaticRangesLenient,
        /// A static file sent whole whatever range is asked.
        StaticWithoutRanges,
        /// A generated reply: chunked, no length, no ranges.
        Chunked,
        /// Compressed on the fly for a client that accepts gzip: chunked, a weak ETag, no ranges; to any other, the
        /// static file.
        GzipOnTheFly,
        /// A precompressed copy beside the file, sent to a client that accepts gzip as a static file of its own: its
        /// length, its ETag and ranges of its compressed bytes; to any other, the plain file.
        Precompressed,
        /// Compresses every whole reply, with its compressed length, and answers a range in plain bytes, uncompressed;
        /// a range that ends before it begins is ignored, as the standard has it.
        GzipWholePlainRanges,
        /// An HTTP/1.0 server: no length, no ranges, the body ends when the connection closes.
        Http10Closing,
        /// A static file with ranges, a 416 of which carries no Content-Range.
        RangeRefusedBare,
    };

    OrdinaryHttpServer();
    ~OrdinaryHttpServer();
    OrdinaryHttpServer(const OrdinaryHttpServer&) = delete;
    OrdinaryHttpServer& operator=(const OrdinaryHttpServer&) = delete;

    /// "http://127.0.0.1:port" and the path.
    QString Url(const QByteArray& path) const;

    /// The file at this path, sent in this style. Unknown paths get 404.
    void Publish(const QByteArray& path, Style style, const QByteArray& file);
    /// Sent only with the cookie "name=value"; without it a login page comes, 200, generated, never ranged.
    void PublishForCookie(const QByteArray& path, Style style, const QByteArray& file, const QByteArray& cookie);
    /// Sent on the virtual host `host`; every other Host gets the default site's file at this path, `otherFile`.
    void PublishForHost(const QByteArray& path, Style style, const QByteArray& file, const QByteArray& host,
                        const QByteArray& otherFile);
    /// One file per language tag, chosen by Accept-Language (its first tag that has one, q=0 excepted), else the
    /// file of `fallback`; Vary: Accept-Language.
    void PublishInLanguages(const QByteArray& path, Style style, const QMap<QByteArray, QByteArray>& files,
                            const QByteArray& fallback);
    /// Behind a cache that holds an older copy: a request with "Cache-Control: no-cache" or "Pragma: no-cache" goes
    /// through to the origin and gets the current file, which the origin marks private so that the cache keeps its
    /// copy; every other request gets the cache's copy.
    void PublishBehindCache(const QByteArray& path, Style style, const QByteArray& current, const QByteArray& older);

private:
    static constexpr const char* kModified = "Tue, 29 Dec 2026 10:00:00 GMT";
    /// One file as the server holds it for a request: its bytes and what it adds to the head.
    struct Variant
    {
        QByteArray file;
        QList<QByteArray> headers;
        /// Made for this request: sent whole with its length, in no style.
        bool generated = false;
        /// Its Last-Modified date.
        QByteArray modified = kModified;
    };
    struct Resource
    {
        Style style = Style::StaticRanges;
        std::function<Variant(const HttpExchange&)> choose;
    };

    void Talk(int socket);
    /// The reply to one request, head and body; `close` when the connection ends after it.
    QByteArray Answer(const HttpExchange& exchange, bool& close) const;

    mutable std::mutex m_mutex;
    QMap<QByteArray, Resource> m_resources;
    // Last, so that the connections end before the resources go.
    LoopbackListener m_peer{[this](int socket) { Talk(socket); }};
};
