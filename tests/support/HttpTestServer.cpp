/*
 * Plays an HTTP server on the loopback address that gives the replies a test has set and records
 * the requests it gets. Talk serves one connection: it reads requests in turn through
 * HttpRequestReader, records each, asks ReplyFor for the answer and sends it with the delay,
 * compression, range or early cut that the reply asks for. The mutex guards the replies, the
 * choosers and the record, which the test may touch while a connection is served. Replies are
 * looked up per request, so a test can change them between two requests.
 */
#include "support/HttpTestServer.h"

#include <gtest/gtest.h>

#include <chrono>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The longest single wait before the stop flag is looked at again, so it bounds how long an idle
// or stalled connection holds up a shutdown.
constexpr int kPollMs = 20;

QByteArray StatusText(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 206:
        return "Partial Content";
    case 301:
        return "Moved Permanently";
    case 404:
        return "Not Found";
    case 416:
        return "Range Not Satisfiable";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

/// "bytes=a-b" or "bytes=a-"; false when there is no range.
bool ParseRange(const QByteArray& value, qint64& first, qint64& last)
{
    if (!value.startsWith("bytes="))
        return false;
    // "bytes=100-" gives 100 and -1, where -1 stands for an open end. A list such as
    // "bytes=0-1,5-6" splits into three parts and counts as no range, so the whole body is sent.
    const QList<QByteArray> ends = value.mid(6).split('-');
    if (ends.size() != 2)
        return false;
    first = ends[0].toLongLong();
    last = ends[1].isEmpty() ? -1 : ends[1].toLongLong();
    return true;
}

} // namespace

QByteArray HttpExchange::Header(const QByteArray& name) const
{
    for (const QByteArray& line : headerLines) {
        const int colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

HttpTestServer::HttpTestServer()
{
    EXPECT_TRUE(m_peer.Listening()) << "the test server cannot listen";
}

HttpTestServer::~HttpTestServer() = default;

QString HttpTestServer::Url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_peer.Port()).arg(path);
}

void HttpTestServer::Serve(const QByteArray& path, const HttpReply& reply)
{
    const std::lock_guard lock(m_mutex);
    m_replies[path] = reply;
}

QList<HttpExchange> HttpTestServer::Requests() const
{
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

void HttpTestServer::ClearRequests()
{
    const std::lock_guard lock(m_mutex);
    m_requests.clear();
}

void HttpTestServer::ServeChosen(const QByteArray& path, std::function<HttpReply(const HttpExchange&)> choose)
{
    const std::lock_guard lock(m_mutex);
    // A chooser takes precedence over a fixed reply set for the same path, in whichever order the
    // two were set.
    m_choosers[path] = std::move(choose);
}

HttpReply HttpTestServer::ReplyFor(const HttpExchange& exchange) const
{
    // The query is cut off, so "/a?b=1" is answered by what was set for "/a".
    const QByteArray path = exchange.target.split('?').value(0);
    std::function<HttpReply(const HttpExchange&)> choose;
    {
        const std::lock_guard lock(m_mutex);
        // Copied out so that it runs with the mutex released: a chooser may then call Serve or
        // Requests itself, and a slow one does not hold up other connections.
        choose = m_choosers.value(path);
    }
    if (choose)
        return choose(exchange);
    const std::lock_guard lock(m_mutex);
    HttpReply missing;
    missing.status = 404;
    missing.body = "<html>not here</html>";
    return m_replies.value(path, missing);
}

// Waits until at least one more byte has been added to m_pending. It gives false when the server
// is stopping, the client has closed, or the socket fails, and the callers then give up the
// request.
bool HttpRequestReader::ReadMore()
{
    while (!m_peer.Stopping()) {
        pollfd waiting{m_socket, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, kPollMs);
        if (ready == 0)
            continue;
        char buffer[16384];
        const ssize_t n = ready > 0 ? ::recv(m_socket, buffer, sizeof buffer, 0) : -1;
        if (n <= 0)
            return false;
        m_pending.append(buffer, int(n));
        return true;
    }
    return false;
}

// Bytes past the current request stay in m_pending for the next call, so requests sent back to
// back are not lost. The callback runs between head and body because a client may hold its body
// back until it is answered; if it returns false, the request is dropped.
std::optional<HttpExchange> HttpRequestReader::Next(const std::function<bool(const HttpExchange&)>& beforeBody)
{
    int headEnd = -1;
    while ((headEnd = m_pending.indexOf("\r\n\r\n")) < 0)
        if (!ReadMore())
            return std::nullopt;
    HttpExchange exchange;
    QList<QByteArray> lines = m_pending.left(headEnd).split('\n');
    m_pending.remove(0, headEnd + 4);
    const QList<QByteArray> requestLine = lines.takeFirst().trimmed().split(' ');
    // Taking the parts with value() leaves them empty for a malformed request line, where indexing
    // would run past the end.
    exchange.method = requestLine.value(0);
    exchange.target = requestLine.value(1);
    for (const QByteArray& line : lines)
        exchange.headerLines.append(line.trimmed());
    if (beforeBody && !beforeBody(exchange))
        return std::nullopt;
    // Without a Content-Length this is 0, so the body is empty and nothing more is waited for.
    const qint64 bodyLength = exchange.Header("Content-Length").toLongLong();
    while (m_pending.size() < bodyLength)
        if (!ReadMore())
            return std::nullopt;
    exchange.body = m_pending.left(int(bodyLength));
    m_pending.remove(0, int(bodyLength));
    return exchange;
}

void HttpTestServer::Talk(int socket)
{
    HttpRequestReader requests(socket, m_peer);
    const auto answerContinue = [socket](const HttpExchange& head) {
        return head.Header("Expect").toLower() != "100-continue" ||
               LoopbackListener::SendAll(socket, "HTTP/1.1 100 Continue\r\n\r\n");
    };
    while (const std::optional<HttpExchange> next = requests.Next(answerContinue)) {
        const HttpExchange& exchange = *next;
        {
            const std::lock_guard lock(m_mutex);
            // Recorded before anything of the reply is sent, so a test that has its answer will
            // find the request in the list.
            m_requests.append(exchange);
        }

        HttpReply reply = ReplyFor(exchange);
        const auto stallEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(reply.stallMs);
        while (!m_peer.Stopping() && std::chrono::steady_clock::now() < stallEnd)
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        if (m_peer.Stopping())
            return;
        if (reply.script) {
            // The script writes the raw bytes, status line included, and its send function returns
            // false once the server stops or sending fails. The connection ends afterwards, as
            // nothing here knows where the script's reply ends.
            reply.script([this, socket](const QByteArray& bytes) {
                return !m_peer.Stopping() && LoopbackListener::SendAll(socket, bytes);
            });
            ::shutdown(socket, SHUT_RDWR);
            return;
        }

        int status = reply.status;
        QByteArray body = reply.body;
        QList<QByteArray> headers = reply.headers;
        qint64 first = 0;
        qint64 last = -1;
        const bool ranged = ParseRange(exchange.Header("Range"), first, last);
        // The body is chosen before the range is cut, since a range counts bytes of the form that
        // is sent. With plainRanges set, a range request gets the plain body even if the client
        // accepts gzip.
        if (!reply.gzipBody.isEmpty() && exchange.Header("Accept-Encoding").contains("gzip") &&
            !(reply.plainRanges && ranged && reply.ranges)) {
            body = reply.gzipBody;
            headers.append("Content-Encoding: gzip");
        }
        if (reply.ranges && status == 200 && ranged) {
            const qint64 size = body.size();
            // A start at or past the end cannot be met, so an empty body refuses every range.
            if (first >= size || (last >= 0 && last < first)) {
                status = 416;
                body = "<html>range</html>";
                headers.append("Content-Range: bytes */" + QByteArray::number(size));
            } else {
                // With 1000 bytes, "bytes=900-" and "bytes=900-5000" both end at 999, which sends
                // 100 bytes as "bytes 900-999/1000".
                last = last < 0 || last >= size ? size - 1 : last;
                status = 206;
                body = body.mid(int(first), int(last - first + 1));
                headers.append("Content-Range: bytes " + QByteArray::number(first) + '-' + QByteArray::number(last) +
                               '/' + QByteArray::number(size));
            }
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + StatusText(status) + "\r\n";
        for (const QByteArray& header : headers)
            head += header + "\r\n";
        // States the full length even for HEAD, which gets no body, and for a reply that is cut
        // short below, so that the client can tell that bytes are missing.
        head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
        if (!LoopbackListener::SendAll(socket, head))
            return;
        if (exchange.method == "HEAD")
            continue;
        // A negative value means no cut, while 0 closes the connection straight after the headers.
        if (reply.cutAfter >= 0) {
            LoopbackListener::SendAll(socket, body.left(reply.cutAfter));
            ::shutdown(socket, SHUT_RDWR);
            return;
        }
        if (!LoopbackListener::SendAll(socket, body))
            return;
    }
}
