#pragma once

#include "kalp/DNetEngine.h"

#include <QByteArray>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

inline constexpr char kLoopback[] = "127.0.0.1";

/// Records the events of its sockets. As a listener's handler, it serves the accepted connections itself.
class Endpoint : public kalp::DSocketHandler
{
public:
    void OnAccept(kalp::SocketId, kalp::SocketId newSock, const char*, int,
                  kalp::DRef<kalp::DSocketHandler>& newHandler) override;
    void OnData(kalp::SocketId sock, const char* data, int len, const char*, int) override;
    void OnClose(kalp::SocketId, int) override { ++closes; }

    QByteArray Received() const;

    std::function<void(kalp::SocketId)> onData; ///< Set before the first connection.
    std::atomic<bool> refuses = false;
    std::atomic<kalp::SocketId> connection = kalp::kInvalidSocket; ///< The latest.
    std::atomic<int> closes = 0;

private:
    mutable std::mutex m_mutex;
    QByteArray m_received;
};

/// A started engine with one endpoint.
struct Node
{
    explicit Node(kalp::DNetEngine* newEngine = new kalp::DNetEngine);

    /// The port, or -1.
    int Listen();
    bool Connect(int port, const char* host = kLoopback);
    /// Sends on the latest connection, as soon as that is possible.
    bool Send(const QByteArray& data);

    const kalp::DRef<Endpoint> endpoint{new Endpoint};
    const std::unique_ptr<kalp::DNetEngine> engine;
};

/// The files of a self-signed certificate, made by the openssl program.
struct Certificate
{
    /// The extensions come on top of those of an authority.
    explicit Certificate(const QString& name, const QStringList& extensions = {});

    /// A TLS engine that has this certificate sign its own.
    kalp::DNetEngine* NewEngine(const char* caFile = nullptr, int authMode = 0) const;

    static constexpr char kPassPhrase[] = "phrase";
    const QByteArray cert;
    const QByteArray key;
};
