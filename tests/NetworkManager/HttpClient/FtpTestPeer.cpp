#include "FtpTestPeer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kPollMs = 20;
// How long a passive transfer waits for the client's data connection.
constexpr int kDataConnectMs = 10000;

/// A listening socket on 127.0.0.1 at a free port; -1 if there is none.
int ListenOnLoopback(quint16& port)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 4) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (listener >= 0)
            ::close(listener);
        return -1;
    }
    port = ntohs(address.sin_port);
    return listener;
}

bool SendAll(int socket, const QByteArray& bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(socket, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

} // namespace

FtpTestPeer::FtpTestPeer(const QByteArray& file)
    : m_file(file)
{
    m_listener = ListenOnLoopback(m_port);
    EXPECT_GE(m_listener, 0) << "the FTP peer cannot listen";
    m_acceptor = std::thread([this] { Accept(); });
}

FtpTestPeer::~FtpTestPeer()
{
    m_stopping = true;
    m_acceptor.join();
    {
        const std::lock_guard lock(m_mutex);
        for (const int socket : m_sockets)
            ::shutdown(socket, SHUT_RDWR);
    }
    for (std::thread& talker : m_talkers)
        talker.join();
    for (const int socket : m_sockets)
        ::close(socket);
    if (m_listener >= 0)
        ::close(m_listener);
}

QByteArray FtpTestPeer::Url(const QByteArray& path) const
{
    return "ftp://127.0.0.1:" + QByteArray::number(m_port) + path;
}

QList<QByteArray> FtpTestPeer::Commands() const
{
    const std::lock_guard lock(m_mutex);
    return m_commands;
}

void FtpTestPeer::Accept()
{
    while (!m_stopping && m_listener >= 0) {
        pollfd waiting{m_listener, POLLIN, 0};
        if (::poll(&waiting, 1, kPollMs) <= 0)
            continue;
        const int socket = ::accept(m_listener, nullptr, nullptr);
        if (socket < 0)
            continue;
        const std::lock_guard lock(m_mutex);
        m_sockets.push_back(socket);
        m_talkers.emplace_back([this, socket] { Talk(socket); });
    }
}

bool FtpTestPeer::ReadLine(int socket, QByteArray& pending, QByteArray& line)
{
    int end = -1;
    while ((end = pending.indexOf("\r\n")) < 0) {
        if (m_stopping)
            return false;
        pollfd waiting{socket, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, kPollMs);
        if (ready == 0)
            continue;
        char buffer[4096];
        const ssize_t n = ready > 0 ? ::recv(socket, buffer, sizeof buffer, 0) : -1;
        if (n <= 0)
            return false;
        pending.append(buffer, int(n));
    }
    line = pending.left(end);
    pending.remove(0, end + 2);
    return true;
}

bool FtpTestPeer::SendFile(int dataListener)
{
    pollfd waiting{dataListener, POLLIN, 0};
    if (::poll(&waiting, 1, kDataConnectMs) <= 0)
        return false;
    const int data = ::accept(dataListener, nullptr, nullptr);
    if (data < 0)
        return false;
    const bool sent = SendAll(data, m_file);
    ::shutdown(data, SHUT_RDWR);
    ::close(data);
    return sent;
}

void FtpTestPeer::Talk(int socket)
{
    if (!SendAll(socket, "220 ready\r\n"))
        return;
    QByteArray pending;
    QByteArray line;
    int dataListener = -1;
    while (ReadLine(socket, pending, line)) {
        {
            const std::lock_guard lock(m_mutex);
            m_commands.append(line);
        }
        const QByteArray verb = line.split(' ').value(0).toUpper();
        QByteArray answer;
        if (verb == "USER") {
            answer = "331 password please";
        } else if (verb == "PASS") {
            answer = "230 logged in";
        } else if (verb == "PWD") {
            answer = "257 \"/\" is the current folder";
        } else if (verb == "CWD") {
            answer = "250 done";
        } else if (verb == "TYPE") {
            answer = "200 type set";
        } else if (verb == "SIZE") {
            answer = "213 " + QByteArray::number(m_file.size());
        } else if (verb == "REST") {
            answer = "350 restarting";
        } else if (verb == "EPSV") {
            quint16 port = 0;
            if (dataListener >= 0)
                ::close(dataListener);
            dataListener = ListenOnLoopback(port);
            answer = "229 passive (|||" + QByteArray::number(port) + "|)";
        } else if (verb == "RETR") {
            if (!SendAll(socket, "150 sending\r\n"))
                break;
            answer = dataListener >= 0 && SendFile(dataListener) ? "226 transfer complete" : "425 no data connection";
        } else if (verb == "QUIT") {
            SendAll(socket, "221 bye\r\n");
            break;
        } else {
            answer = "502 not implemented";
        }
        if (!SendAll(socket, answer + "\r\n"))
            break;
    }
    if (dataListener >= 0)
        ::close(dataListener);
}
