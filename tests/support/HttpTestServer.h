#pragma once

#include "support/LoopbackListener.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <mutex>
#include <optional>

/// One request as the test server received it.
struct HttpExchange
{
    QByteArray method;
    QByteArray target;
    /// In the order sent, as whole lines without their line end.
    QList<QByteArray> headerLines;
    QByteArray body;

    /// The value of the first header of that name, compared without case; empty if there is none.
    QByteArray Header(const QByteArray& name) const;
};

/// Reads the requests of one connection in turn, for the tests' HTTP servers.
class HttpRequestReader
{
public:
    HttpRequestReader(int socket, const LoopbackListener& peer)
        : m_socket(socket)
        , m_peer(peer)
    {}

    /// The next request with its body; nothing once the client has gone or the listener stops. `beforeBody` sees the
    /// head first, as an answer to "Expect: 100-continue" must; false from it ends the connection.
    std::optional<HttpExchange> Next(const std::function<bool(const HttpExchange&)>& beforeBody = {});

private:
    bool ReadMore();

    const int m_socket;
    const LoopbackListener& m_peer;
    QByteArray m_pending;
};

/// What the test server answers on one path.
struct HttpReply
{
    int status = 200;
    QByteArray body;
    QList<QByteArray> headers;
    /// Serve the body by the request's byte range (206, or 416 with the body's length past its end).
    bool ranges = false;
    /// When set, sent in place of the body, with "Content-Encoding: gzip", to a request that accepts gzip; a range
    /// then counts the bytes of this coded body.
    QByteArray gzipBody;
    /// With gzipBody: only a request without a range gets it; a range is served from the plain body, as a server that
    /// compresses whole replies answers ranges.
    bool plainRanges = false;
    /// Wait this long before answering, as a stalled server would.
    int stallMs = 0;
    /// Send this many bytes of the body, then close the connection; -1 for all of it.
    int cutAfter = -1;
    /// When set, it answers in place of all the above, through a sender that is false once the client has gone;
    /// the connection closes after it. For peers that break the protocol.
    std::function<void(const std::function<bool(const QByteArray&)>& send)> script;
};

/// A small HTTP/1.1 server on 127.0.0.1 for the tests: answers each path as told, keeps connections alive, and
/// records every request. A connection is served on a thread of its own; the destructor ends them all.
class HttpTestServer
{
public:
    HttpTestServer();
    ~HttpTestServer();

    /// "http://127.0.0.1:port" and the path.
    QString Url(const QString& path) const;
    quint16 Port() const { return m_peer.Port(); }
    /// Unknown paths get 404 with a short page.
    void Serve(const QByteArray& path, const HttpReply& reply);
    /// The reply on this path is chosen by each request, as a server chooses by a cookie, a host or a language.
    void ServeChosen(const QByteArray& path, std::function<HttpReply(const HttpExchange&)> choose);
    QList<HttpExchange> Requests() const;
    void ClearRequests();

private:
    void Talk(int socket);
    HttpReply ReplyFor(const HttpExchange& exchange) const;

    mutable std::mutex m_mutex;
    QMap<QByteArray, HttpReply> m_replies;
    QMap<QByteArray, std::function<HttpReply(const HttpExchange&)>> m_choosers;
    QList<HttpExchange> m_requests;
    // Last, so that the connections end before the replies and requests go.
    LoopbackListener m_peer{[this](int socket) { Talk(socket); }};
};
