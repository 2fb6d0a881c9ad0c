/*
 * Answers HTTP requests on a loopback socket from a table of published paths, imitating the
 * framing, validators and odd habits of various web servers. The Publish methods store a Resource
 * under m_mutex: settings plus a function that picks the bytes and extra header lines for a
 * request. Talk runs one connection, and for each request Answer copies the Resource out of the
 * table, checks the login, then redirects, spent links and refused HEADs, and only then calls that
 * function and shapes the result by Style and Head. Copies of a Resource share one Memory, with
 * its own mutex, so what a request records is seen by later ones.
 */
#include "OrdinaryHttpServer.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include <sys/socket.h>

namespace {

using Style = OrdinaryHttpServer::Style;

// Body bytes in each chunk of a chunked reply; the last chunk may hold fewer.
constexpr int kChunk = 1000;

// Compresses the whole file in one call into a gzip stream; an empty result means that zlib
// failed, since even an empty file yields a header and trailer.
QByteArray Gzipped(const QByteArray& file)
{
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
    // zlib wrapper, as "Content-Encoding: gzip" requires.
    constexpr int kGzipWindow = 16 + MAX_WBITS;
    constexpr int kMemoryLevel = 8;
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // deflateBound gives the worst-case size for these settings, so a single deflate with Z_FINISH
    // has room to reach Z_STREAM_END; the buffer is cut to the real size afterwards.
    QByteArray out(int(deflateBound(&stream, uLong(file.size()))), '\0');
    // The cast only satisfies zlib's pointer type; deflate reads its input and does not write to
    // it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(file.constData()));
    stream.avail_in = uInt(file.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int ended = deflate(&stream, Z_FINISH);
    out.resize(int(stream.total_out));
    deflateEnd(&stream);
    return ended == Z_STREAM_END ? out : QByteArray();
}

// Builds an entity tag from the content alone: the first 16 hex digits of its SHA-1, in the quotes
// that belong to the tag. Equal bytes give equal tags across requests and paths, and a weak one
// differs from the strong one by its W/ prefix.
QByteArray Tag(const QByteArray& bytes, bool weak = false)
{
    const QByteArray hash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(16);
    return (weak ? "W/\"" : "\"") + hash + '"';
}

// Frames a body for chunked transfer, with each size in hexadecimal. A body of 2500 bytes becomes
// chunks of 3e8, 3e8 and 1f4 bytes, then the zero chunk that ends it. An empty body gives the zero
// chunk alone, as the loop does not run.
QByteArray ChunkedBody(const QByteArray& body)
{
    QByteArray out;
    for (int at = 0; at < body.size(); at += kChunk) {
        const QByteArray piece = body.mid(at, kChunk);
        out += QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
    }
    return out + "0\r\n\r\n";
}

/// The values of every header line of this name, each split at commas (or at semicolons for cookies), trimmed.
QList<QByteArray> Items(const HttpExchange& exchange, const QByteArray& name, char separator = ',')
{
    QList<QByteArray> items;
    for (const QByteArray& line : exchange.headerLines) {
        const int colon = line.indexOf(':');
        // Header names are compared without regard to case, and a line with no colon or no name
        // before it is skipped. Only the first colon divides the line, so a value may contain more
        // of them.
        if (colon <= 0 || line.left(colon).trimmed().toLower() != name.toLower())
            continue;
        for (const QByteArray& item : line.mid(colon + 1).split(separator))
            if (!item.trimmed().isEmpty())
                items.append(item.trimmed());
    }
    return items;
}

/// The token of a list item and whether its q value leaves it wanted.
QByteArray Token(const QByteArray& item, bool& wanted)
{
    const QList<QByteArray> parts = item.split(';');
    wanted = true;
    for (int i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts[i].trimmed().toLower();
        // "gzip;q=0" gives the token "gzip" with wanted false. A q value that is not a number
        // reads as 0.0 and so counts as unwanted too; an item without q stays wanted.
        if (parameter.startsWith("q=") && parameter.mid(2).toDouble() <= 0.0)
            wanted = false;
    }
    return parts.value(0).trimmed().toLower();
}

// A missing header means no gzip, and "*" is not taken as naming it. "br, gzip;q=0.5" accepts,
// "gzip;q=0" does not.
bool AcceptsGzip(const HttpExchange& exchange)
{
    for (const QByteArray& item : Items(exchange, "Accept-Encoding")) {
        bool wanted = false;
        const QByteArray coding = Token(item, wanted);
        if (wanted && (coding == "gzip" || coding == "x-gzip"))
            return true;
    }
    return false;
}

/// A single byte range of a file of `length` bytes, as RFC 7233 reads "bytes=...": none when the header is absent,
/// malformed or asks several ranges, which a server may answer whole. `satisfiable` false for a 416, which some
/// servers also give a range that ends before it begins, where the standard has it ignored.
struct Range
{
    qint64 first = 0;
    qint64 last = 0;
    bool satisfiable = true;
};

// Has three outcomes: no value, so the caller sends the whole body; a value with `satisfiable`
// false, for a 416; or inclusive offsets clamped to the body. For 1000 bytes, "bytes=900-2000"
// gives 900 to 999 and "bytes=1000-" is unsatisfiable. Whether there is a value at all does not
// depend on `length`, which the GzipWholePlainRanges case in Answer relies on.
std::optional<Range> RequestedRange(const HttpExchange& exchange, qint64 length, bool refuseReversed)
{
    const QByteArray value = exchange.Header("Range").trimmed();
    if (!value.toLower().startsWith("bytes="))
        return std::nullopt;
    const QByteArray spec = value.mid(6).trimmed();
    if (spec.contains(','))
        return std::nullopt;
    const int dash = spec.indexOf('-');
    if (dash < 0)
        return std::nullopt;
    bool firstRead = false;
    bool lastRead = false;
    const QByteArray firstText = spec.left(dash).trimmed();
    const QByteArray lastText = spec.mid(dash + 1).trimmed();
    // Empty text and numbers too large for 64 bits both leave the flag false, so the checks below
    // must tell an omitted bound from an unreadable one.
    const qint64 first = firstText.toLongLong(&firstRead);
    const qint64 last = lastText.toLongLong(&lastRead);
    Range range;
    if (firstText.isEmpty()) {
        // A suffix: the last `last` bytes.
        if (!lastRead || last < 0)
            return std::nullopt;
        // For 1000 bytes, "bytes=-200" gives 800 to 999 and "bytes=-5000" starts at 0, the whole
        // body. "bytes=-0", or a suffix of an empty body, selects no byte and is unsatisfiable.
        range.satisfiable = last > 0 && length > 0;
        range.first = std::max<qint64>(0, length - last);
        range.last = length - 1;
        return range;
    }
    if (!firstRead || first < 0 || (!lastText.isEmpty() && !lastRead))
        return std::nullopt;
    // A reversed range such as "bytes=9-5" must be caught before the clamping below, which would
    // otherwise return a last offset smaller than the first.
    if (!lastText.isEmpty() && last < first) {
        if (!refuseReversed)
            return std::nullopt;
        range.satisfiable = false;
        return range;
    }
    range.satisfiable = first < length;
    range.first = first;
    range.last = lastText.isEmpty() ? length - 1 : std::min(last, length - 1);
    return range;
}

QByteArray StatusLine(const QByteArray& protocol, int status)
{
    const QMap<int, QByteArray> texts = {{200, "OK"},
                                         {206, "Partial Content"},
                                         {301, "Moved Permanently"},
                                         {302, "Found"},
                                         {307, "Temporary Redirect"},
                                         {308, "Permanent Redirect"},
                                         {401, "Unauthorized"},
                                         {403, "Forbidden"},
                                         {404, "Not Found"},
                                         {405, "Method Not Allowed"},
                                         {410, "Gone"},
                                         {416, "Range Not Satisfiable"}};
    // A status that the table lacks still gets a well-formed line, with the word "Status" as its
    // reason.
    return protocol + ' ' + QByteArray::number(status) + ' ' + texts.value(status, "Status") + "\r\n";
}

/// What a site sends in place of a page that needs a session.
QByteArray LoginPage()
{
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head><meta charset=\"utf-8\"><title>Sign in</title></head>\n"
           "<body>\n<form method=\"post\" action=\"/login\">\n<p>Your session has ended. Please sign in again.</p>\n"
           "<label>User <input name=\"user\" autocomplete=\"username\"></label>\n"
           "<label>Password <input name=\"password\" type=\"password\"></label>\n"
           "<button type=\"submit\">Sign in</button>\n</form>\n</body>\n</html>\n";
}

/// A reply of this status with a short page, none to HEAD; these lines in its head.
QByteArray Page(const HttpExchange& exchange, int status, const QList<QByteArray>& lines = {})
{
    // With an empty protocol the status line is " 404 Not Found" and its line end; trimming leaves
    // just the code and reason for the page's text.
    const QByteArray page = "<html><body>" + StatusLine({}, status).trimmed() + "</body></html>\n";
    QByteArray reply = StatusLine("HTTP/1.1", status) + "Content-Type: text/html\r\n";
    for (const QByteArray& line : lines)
        reply += line + "\r\n";
    // The length is that of the page even for HEAD, which gets the same head and no body.
    reply += "Content-Length: " + QByteArray::number(page.size()) + "\r\n\r\n";
    return exchange.method == "HEAD" ? reply : reply + page;
}

} // namespace

// m_peer is the last member, so the mutex and the table already exist when its callback can first
// run Talk. A failure to listen is recorded as a test failure without stopping the constructor.
OrdinaryHttpServer::OrdinaryHttpServer()
{
    EXPECT_TRUE(m_peer.Listening()) << "the ordinary server cannot listen";
}

OrdinaryHttpServer::~OrdinaryHttpServer() = default;

QString OrdinaryHttpServer::Url(const QByteArray& path) const
{
    // The port is filled in before the path on purpose: a path such as "/a%20b" contains what
    // QString::arg takes for a place marker, and a later arg would replace it.
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_peer.Port()).arg(QString::fromUtf8(path));
}

void OrdinaryHttpServer::Publish(const QByteArray& path, Style style, const QByteArray& file)
{
    const std::lock_guard lock(m_mutex);
    // The lambda holds its own copy of the file, so the caller's may go away. Publishing a path
    // again replaces its whole Resource, Memory included; a request already being answered goes on
    // with its copy.
    m_resources[path] = {style, [file](const HttpExchange&) { return Variant{file, {}, false}; }};
}

void OrdinaryHttpServer::PublishForCookie(const QByteArray& path, Style style, const QByteArray& file,
                                          const QByteArray& cookie)
{
    const std::lock_guard lock(m_mutex);
    m_resources[path] = {
        style, [file, cookie](const HttpExchange& exchange) {
            // The whole "name=value" must match, case included; other cookies on the line do not
            // matter.
            if (Items(exchange, "Cookie", ';').contains(cookie))
                return Variant{file, {"Cache-Control: private"}, false};
            // Marking the page as generated makes Answer ignore the path's style and leave out
            // ETag and Last-Modified.
            return Variant{LoginPage(), {"Content-Type: text/html; charset=utf-8", "Cache-Control: no-store"}, true};
        }};
}

void OrdinaryHttpServer::PublishForHost(const QByteArray& path, Style style, const QByteArray& file,
                                        const QByteArray& host, const QByteArray& otherFile)
{
    const std::lock_guard lock(m_mutex);
    m_resources[path] = {style, [=](const HttpExchange& exchange) {
                             const QByteArray named = exchange.Header("Host").toLower();
                             // Cuts off the port, but only at a colon that follows any closing
                             // bracket, so that IPv6 literals survive: "example.org:8080" gives
                             // "example.org", "[::1]:8080" gives "[::1]", and "[::1]" stays whole.
                             // `host` is therefore to be given without a port.
                             const QByteArray name =
                                 named.left(named.lastIndexOf(':') > named.lastIndexOf(']') ? named.lastIndexOf(':')
                                                                                            : named.size());
                             return Variant{name == host.toLower() ? file : otherFile, {}, false};
                         }};
}

void OrdinaryHttpServer::PublishInLanguages(const QByteArray& path, Style style,
                                            const QMap<QByteArray, QByteArray>& files, const QByteArray& fallback)
{
    const std::lock_guard lock(m_mutex);
    m_resources[path] = {
        style, [=](const HttpExchange& exchange) {
            QByteArray chosen = fallback;
            for (const QByteArray& item : Items(exchange, "Accept-Language")) {
                bool wanted = false;
                const QByteArray tag = Token(item, wanted);
                // A requested "en" matches the key "en" or "en-GB", the first in key order, but a
                // requested "en-gb" does not match the key "en". Tags are tried in the order they
                // are listed; q values do not rank them, so "de;q=0.1, en" prefers German.
                const auto found = std::find_if(files.keyBegin(), files.keyEnd(), [&](const auto& key) {
                    return key.toLower() == tag || key.toLower().startsWith(tag + '-');
                });
                if (wanted && found != files.keyEnd()) {
                    chosen = *found;
                    break;
                }
            }
            // If `fallback` is chosen but is no key of `files`, the body is empty.
            return Variant{files.value(chosen), {"Vary: Accept-Language", "Content-Language: " + chosen}, false};
        }};
}

void OrdinaryHttpServer::PublishBehindCache(const QByteArray& path, Style style, const QByteArray& current,
                                            const QByteArray& older)
{
    const std::lock_guard lock(m_mutex);
    m_resources[path] = {
        style, [=](const HttpExchange& exchange) {
            // The directive must stand as its own item, in lower case; others, such as
            // "max-age=0", still get the older copy.
            const bool revalidate =
                Items(exchange, "Cache-Control").contains("no-cache") || Items(exchange, "Pragma").contains("no-cache");
            if (revalidate)
                return Variant{current, {"Cache-Control: private", "X-Cache: MISS"}, false};
            // The older copy carries its own Last-Modified, and its ETag follows from its bytes,
            // so an If-Range taken from one copy does not match the other when their contents
            // differ.
            return Variant{older, {"Age: 86400", "X-Cache: HIT"}, false, "Mon, 28 Dec 2026 10:00:00 GMT"};
        }};
}

void OrdinaryHttpServer::Add(const QByteArray& path, Resource resource)
{
    const std::lock_guard lock(m_mutex);
    m_resources[path] = std::move(resource);
}

QByteArray OrdinaryHttpServer::MadeAt(int request, const QByteArray& base, bool shrinking)
{
    constexpr int kShrinkingFrom = 1000;
    // Request 3 with base "x" gives "made at request 3", a line end, then "x+++"; shrinking, the
    // same request ends in 997 plus signs.
    return "made at request " + QByteArray::number(request) + "\n" + base +
           QByteArray(shrinking ? kShrinkingFrom - request : request, '+');
}

// Leaves `once`, `moved` and the memory at their defaults, so each resource built here starts with
// a fresh Memory.
OrdinaryHttpServer::Resource OrdinaryHttpServer::Gated(Style style, const Login& login, Head head,
                                                       std::function<Variant(const HttpExchange&)> choose)
{
    Resource resource;
    resource.style = style;
    resource.login = login;
    resource.head = head;
    resource.choose = std::move(choose);
    return resource;
}

void OrdinaryHttpServer::PublishMadePerRequest(const QByteArray& path, Style style, const QByteArray& base,
                                               const Login& login, Head head, bool shrinking)
{
    // The lambda and the resource share this one Memory. The lambda locks its mutex, which is not
    // recursive, so Answer must not hold that lock while it calls `choose`.
    const auto memory = std::make_shared<Memory>();
    Resource resource = Gated(style, login, head, [base, shrinking, memory](const HttpExchange&) {
        const std::lock_guard lock(memory->mutex);
        return Variant{MadeAt(++memory->requests, base, shrinking), {"Cache-Control: no-store"}, false};
    });
    resource.memory = memory;
    Add(path, std::move(resource));
}

void OrdinaryHttpServer::PublishOnce(const QByteArray& path, Style style, const QByteArray& file, const Login& login)
{
    Resource resource = Gated(style, login, Head::AsGet, [file](const HttpExchange&) {
        return Variant{file, {"Cache-Control: no-store"}, false};
    });
    resource.once = true;
    Add(path, std::move(resource));
}

void OrdinaryHttpServer::PublishWithHead(const QByteArray& path, Style style, const QByteArray& file, Head head,
                                         const Login& login)
{
    Add(path, Gated(style, login, head, [file](const HttpExchange&) { return Variant{file, {}, false}; }));
}

void OrdinaryHttpServer::PublishMoved(const QByteArray& path, int status, const QByteArray& to, const Login& login)
{
    // `choose` stays empty here, and calling an empty std::function throws, so Answer has to
    // return the redirect before it gets that far. That test is on a non-zero status.
    Resource resource;
    resource.login = login;
    resource.moved = status;
    resource.movedTo = to;
    Add(path, std::move(resource));
}

QByteArray OrdinaryHttpServer::LastSent(const QByteArray& path) const
{
    std::shared_ptr<Memory> memory;
    {
        const std::lock_guard lock(m_mutex);
        // For an unknown path, value() returns a default Resource with a new Memory, so the
        // pointer is not null and the result is empty. The table's lock is released before the
        // memory's is taken, so the two are not held together.
        memory = m_resources.value(path).memory;
    }
    const std::lock_guard lock(memory->mutex);
    return memory->lastSent;
}

QByteArray OrdinaryHttpServer::Refusal(const HttpExchange& exchange, const Login& login)
{
    // An empty field of `login` demands nothing. Where both are set, the authorization is checked
    // first, so a request lacking both gets the 401 and not the login page.
    if (!login.authorization.isEmpty() && exchange.Header("Authorization").trimmed() != login.authorization)
        return Page(exchange, 401, {"WWW-Authenticate: Basic realm=\"cameras\""});
    if (login.cookie.isEmpty() || Items(exchange, "Cookie", ';').contains(login.cookie))
        return {};
    const QByteArray page = LoginPage();
    const QByteArray head = StatusLine("HTTP/1.1", 200) +
                            "Content-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\nContent-Length: " +
                            QByteArray::number(page.size()) + "\r\n\r\n";
    return exchange.method == "HEAD" ? head : head + page;
}

QByteArray OrdinaryHttpServer::Answer(const HttpExchange& exchange, bool& close, QByteArray& after) const
{
    Resource resource;
    {
        const std::lock_guard lock(m_mutex);
        // The query is cut off for the lookup, so "/f?a=1" and "/f?a=2" share one resource, while
        // the record of used links below keeps the full target and counts them apart.
        const auto found = m_resources.constFind(exchange.target.split('?').value(0));
        if (found == m_resources.constEnd()) {
            const QByteArray page = "<html><body>Not found</body></html>\n";
            return StatusLine("HTTP/1.1", 404) +
                   "Content-Type: text/html\r\nContent-Length: " + QByteArray::number(page.size()) + "\r\n\r\n" +
                   (exchange.method == "HEAD" ? QByteArray() : page);
        }
        // Copied so that the table is not locked while the reply is made; the copy's `memory`
        // points to the same object as the stored one.
        resource = found.value();
    }
    // Comes before everything that reads or changes the path's state, so a refused request neither
    // uses up a link nor advances the request counter.
    const QByteArray refusal = Refusal(exchange, resource.login);
    if (!refusal.isEmpty())
        return refusal;
    if (resource.moved != 0) {
        // As a handler on Python's http.server writes it: the page after the head, framed by nothing, and the
        // connection kept for the next request. A client that follows it reads none of it.
        // It writes the head and the page apart, so the page comes after a client has read the head.
        if (exchange.method != "HEAD")
            after = "<html><body>" + StatusLine({}, resource.moved).trimmed() + "</body></html>\n";
        // No Content-Length, no chunking and no close: the head gives the client no way to tell
        // where the page in `after` ends.
        return StatusLine("HTTP/1.1", resource.moved) + "Location: " + resource.movedTo +
               "\r\nContent-Type: text/html\r\n\r\n";
    }
    const bool use = exchange.method != "HEAD";
    if (resource.once && use) {
        const std::lock_guard lock(resource.memory->mutex);
        if (resource.memory->used.contains(exchange.target))
            return Page(exchange, 410);
    }
    // The comparison depends on Refused405, Refused403 and Refused404 standing next to each other
    // in Head; a value inserted between them would be refused with 404.
    if (!use && resource.head >= Head::Refused405 && resource.head <= Head::Refused404) {
        const int status = resource.head == Head::Refused405 ? 405 : resource.head == Head::Refused403 ? 403 : 404;
        return Page(exchange, status, status == 405 ? QList<QByteArray>{"Allow: GET"} : QList<QByteArray>{});
    }
    // Called for HEAD as well, so a page made per request advances its counter on either method.
    const Variant variant = resource.choose(exchange);
    const bool gzip = AcceptsGzip(exchange) && (use || resource.head != Head::Uncompressed);
    const Style style = variant.generated ? Style::StaticWithoutRanges : resource.style;

    QByteArray protocol = "HTTP/1.1";
    QByteArray body = variant.file;
    QList<QByteArray> headers = variant.headers;
    // These defaults describe a static file with ranges and a strong tag; each case below changes
    // only what differs from that.
    bool ranges = true;
    bool chunked = false;
    bool lengthKnown = true;
    QByteArray etag = Tag(variant.file);
    bool bareRefusal = false;
    bool refuseReversed = false;
    switch (style) {
    case Style::StaticRanges:
        refuseReversed = true;
        break;
    case Style::StaticRangesLenient:
        break;
    case Style::RangeRefusedBare:
        bareRefusal = true;
        refuseReversed = true;
        break;
    case Style::StaticWithoutRanges:
        ranges = false;
        break;
    case Style::Chunked:
        // Without a tag the reply also carries no Last-Modified, since the two are added together
        // below.
        ranges = false;
        chunked = true;
        lengthKnown = false;
        etag.clear();
        break;
    case Style::GzipOnTheFly:
        // Added even when the plain file is sent, because the choice depended on Accept-Encoding
        // either way.
        headers.append("Vary: Accept-Encoding");
        if (gzip) {
            body = Gzipped(variant.file);
            headers.append("Content-Encoding: gzip");
            etag = Tag(variant.file, true);
            ranges = false;
            chunked = true;
            lengthKnown = false;
        }
        break;
    case Style::Precompressed:
        refuseReversed = true;
        headers.append("Vary: Accept-Encoding");
        if (gzip) {
            // Compressed anew for each request, yet with the same bytes each time, so ranges from
            // separate requests fit together. The tag is taken from the compressed bytes, so it
            // differs from the plain file's and an If-Range for one form does not match the other.
            body = Gzipped(variant.file);
            headers.append("Content-Encoding: gzip");
            etag = Tag(body);
        }
        break;
    // Only the presence of a range is asked here. When there is none, the later call on the
    // compressed size finds none either, so compressed bytes are not sliced. A range whose
    // If-Range does not match gets the whole file, still uncompressed.
    case Style::GzipWholePlainRanges:
        headers.append("Vary: Accept-Encoding");
        // Only a whole reply is compressed; a range is answered in the bytes of the file.
        if (gzip && !RequestedRange(exchange, variant.file.size(), false)) {
            body = Gzipped(variant.file);
            headers.append("Content-Encoding: gzip");
            etag = Tag(variant.file, true);
        }
        break;
    case Style::Http10Closing:
        protocol = "HTTP/1.0";
        ranges = false;
        lengthKnown = false;
        etag.clear();
        close = true;
        break;
    }
    if (variant.generated)
        etag.clear();

    int status = 200;
    if (ranges) {
        headers.append("Accept-Ranges: bytes");
        const QByteArray ifRange = exchange.Header("If-Range");
        // Without If-Range the range is honoured; otherwise the text must equal the tag or the
        // date exactly. On a mismatch the range is dropped and the whole body goes out with 200,
        // so a client does not join parts of two versions.
        const bool current = ifRange.isEmpty() || ifRange == etag || ifRange == variant.modified;
        const std::optional<Range> range =
            current ? RequestedRange(exchange, body.size(), refuseReversed) : std::nullopt;
        if (range && !range->satisfiable) {
            status = 416;
            // Read before the body is replaced, as Content-Range must state the length of the
            // object, not of the error page.
            const qint64 length = body.size();
            body = "<html><body>Range Not Satisfiable</body></html>\n";
            // Replaces the whole list, so Content-Encoding, Vary and Accept-Ranges, which
            // described the object, do not go out with the error page.
            headers = {"Content-Type: text/html"};
            if (!bareRefusal)
                headers.append("Content-Range: bytes */" + QByteArray::number(length));
            etag.clear();
        } else if (range) {
            status = 206;
            headers.append("Content-Range: bytes " + QByteArray::number(range->first) + '-' +
                           QByteArray::number(range->last) + '/' + QByteArray::number(body.size()));
            // Both offsets are inclusive, hence the one added: 800 to 999 of 1000 bytes gives 200
            // bytes and "bytes 800-999/1000". The header above needs the full size, so the body is
            // cut after it.
            body = body.mid(int(range->first), int(range->last - range->first + 1));
        }
    }
    if (!etag.isEmpty()) {
        headers.append("ETag: " + etag);
        headers.append("Last-Modified: " + variant.modified);
    }
    if (chunked)
        headers.append("Transfer-Encoding: chunked");
    else if (lengthKnown)
        headers.append("Content-Length: " + QByteArray::number(body.size()));
    if (!use && resource.head != Head::AsGet && resource.head != Head::Uncompressed) {
        // The GET's length is taken out first so that the head does not carry two. For a body of
        // 5000 bytes, LongerLength then states 6000 and ShorterLength 2500; NoLength falls through
        // to -1 and adds none.
        headers.erase(std::remove_if(headers.begin(), headers.end(),
                                     [](const QByteArray& line) { return line.startsWith("Content-Length:"); }),
                      headers.end());
        const qint64 length = resource.head == Head::ZeroLength      ? 0
                              : resource.head == Head::LongerLength  ? body.size() + 1000
                              : resource.head == Head::ShorterLength ? body.size() / 2
                              : resource.head == Head::Measured      ? body.size()
                                                                     : -1;
        if (length >= 0)
            headers.append("Content-Length: " + QByteArray::number(length));
    }
    // A 416 does not use up a one-time link, while a 206 does. What is remembered is the plain
    // file from `choose`, even if the reply carries a part of it or its compressed form.
    if (use && status >= 200 && status < 300) {
        const std::lock_guard lock(resource.memory->mutex);
        resource.memory->lastSent = variant.file;
        if (resource.once)
            resource.memory->used.append(exchange.target);
    }
    // Closes at the client's request too, not just for HTTP/1.0, and announces it in the head.
    if (exchange.Header("Connection").toLower() == "close" || protocol == "HTTP/1.0") {
        close = true;
        headers.append("Connection: close");
    }

    QByteArray reply = StatusLine(protocol, status);
    for (const QByteArray& header : headers)
        reply += header + "\r\n";
    reply += "\r\n";
    // HEAD keeps the header lines about framing but gets no body, not even the zero chunk.
    if (exchange.method != "HEAD")
        reply += chunked ? ChunkedBody(body) : body;
    return reply;
}

// Serves requests one after another on one connection until no further one can be read, a send
// fails or a reply asks to close.
void OrdinaryHttpServer::Talk(int socket)
{
    HttpRequestReader requests(socket, m_peer);
    while (const std::optional<HttpExchange> next = requests.Next()) {
        const HttpExchange& exchange = *next;
        bool close = false;
        QByteArray after;
        const QByteArray reply = Answer(exchange, close, after);
        if (!LoopbackListener::SendAll(socket, reply))
            return;
        if (!after.isEmpty()) {
            constexpr auto kApart = std::chrono::milliseconds(20);
            // The pause keeps the two writes from reaching the client together, so it can act on
            // the head before the page arrives.
            std::this_thread::sleep_for(kApart);
            if (!LoopbackListener::SendAll(socket, after))
                return;
        }
        // Comes after the sends, since for an HTTP/1.0 reply the end of the connection is what
        // marks the end of the body.
        if (close) {
            ::shutdown(socket, SHUT_RDWR);
            return;
        }
    }
}
