#pragma once

#include "support/HttpTestServer.h"
#include "support/LoopbackListener.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>

/// Web servers on 127.0.0.1 that behave as ordinary ones do in the field, for downloads: byte-exact ranges with their
/// Content-Range and "416 */length", ETag, Last-Modified and If-Range, Vary, chunked framing, gzip made with zlib,
/// HTTP/1.0 bodies ended by the connection, and replies chosen by a cookie, a virtual host, a language or a cache;
/// pages made anew for each request, links served once, HEAD answered as many servers do, redirects with a body, and
/// a login by basic authentication or by a session cookie in front of any of them. HTTP/1.1 connections are kept
/// alive; each is served on a thread of its own, and the destructor ends them all.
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

    /// How a server answers HEAD, which only measures the object.
    enum class Head
    {
        /// The head that a GET would have, without its body.
        AsGet,
        /// Refused, as servers that serve only GET do: 405 with "Allow: GET", 403, 404.
        Refused405,
        Refused403,
        Refused404,
        /// Without a length: the server does not make the object to measure it.
        NoLength,
        /// "Content-Length: 0", as frameworks that send nothing to HEAD say.
        ZeroLength,
        /// A length other than the GET's, longer or shorter: a stale copy's, or another representation's.
        LongerLength,
        ShorterLength,
        /// The length of the object made for it, where a GET's body is framed by the close.
        Measured,
        /// The plain object's head, as a server whose compression on the fly leaves HEAD alone.
        Uncompressed,
    };

    /// What a request must carry to be given anything of a path; without it a server refuses: 401 with a challenge
    /// for basic authentication, a login page of its own for a session.
    struct Login
    {
        /// "Basic " and the credentials, as the Authorization line carries them.
        QByteArray authorization;
        /// "name=value".
        QByteArray cookie;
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
    /// Made anew for each request, HEAD included, as a camera's snapshot or a generated export is: "made at request
    /// N", then `base`, then N bytes more, so that each is one byte longer than the one before, or, `shrinking`, 1,000
    /// less N, one byte shorter. Never ranged.
    void PublishMadePerRequest(const QByteArray& path, Style style, const QByteArray& base, const Login& login = {},
                               Head head = Head::AsGet, bool shrinking = false);
    /// The page that a request numbered `request` gets.
    static QByteArray MadeAt(int request, const QByteArray& base, bool shrinking = false);
    /// A link that serves its object once: a GET of the path and its query, once answered with the object or a part
    /// of it, gets "410 Gone" from then on. HEAD, and a refusal, are no use of it.
    void PublishOnce(const QByteArray& path, Style style, const QByteArray& file, const Login& login = {});
    /// The file, its HEAD answered as `head` says.
    void PublishWithHead(const QByteArray& path, Style style, const QByteArray& file, Head head,
                         const Login& login = {});
    /// A redirect with this status to `to` on the same server, with a short page after the head that nothing frames,
    /// on a connection kept alive (none to HEAD), as handlers written on Python's http.server send it.
    void PublishMoved(const QByteArray& path, int status, const QByteArray& to, const Login& login = {});
    /// The body of the last GET of this path that was answered whole with the object; empty before any.
    QByteArray LastSent(const QByteArray& path) const;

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
    /// What a path remembers of the requests it answered.
    struct Memory
    {
        std::mutex mutex;
        int requests = 0;
        QByteArray lastSent;
        /// Targets, query included, that a GET has used.
        QList<QByteArray> used;
    };
    struct Resource
    {
        Style style = Style::StaticRanges;
        std::function<Variant(const HttpExchange&)> choose;
        Head head = Head::AsGet;
        Login login = {};
        bool once = false;
        /// A redirect's status and target; 0 for none.
        int moved = 0;
        QByteArray movedTo = {};
        std::shared_ptr<Memory> memory = std::make_shared<Memory>();
    };

    void Talk(int socket);
    /// The reply to one request, head and body; `close` when the connection ends after it, `after` what follows it
    /// in a write of its own.
    QByteArray Answer(const HttpExchange& exchange, bool& close, QByteArray& after) const;
    /// The refusal of a request that lacks the path's login; empty when it has it.
    static QByteArray Refusal(const HttpExchange& exchange, const Login& login);
    /// A resource behind this login whose HEAD is answered so.
    static Resource Gated(Style style, const Login& login, Head head,
                          std::function<Variant(const HttpExchange&)> choose);
    void Add(const QByteArray& path, Resource resource);

    mutable std::mutex m_mutex;
    QMap<QByteArray, Resource> m_resources;
    // Last, so that the connections end before the resources go.
    LoopbackListener m_peer{[this](int socket) { Talk(socket); }};
};
