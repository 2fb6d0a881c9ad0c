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

} // namespace

FtpTestPeer::FtpTestPeer(const QByteArray& file)
    : m_file(file)
{
    EXPECT_TRUE(m_peer.Listening()) << "the FTP peer cannot listen";
}

FtpTestPeer::~FtpTestPeer() = default;

QByteArray FtpTestPeer::Url(const QByteArray& path) const
{
    return "ftp://127.0.0.1:" + QByteArray::number(m_peer.Port()) + path;
}

QList<QByteArray> FtpTestPeer::Commands() const
{
    const std::lock_guard lock(m_mutex);
    return m_commands;
}

bool FtpTestPeer::ReadLine(int socket, QByteArray& pending, QByteArray& line)
{
    int end = -1;
    while ((end = pending.indexOf("\r\n")) < 0) {
        if (m_peer.Stopping())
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
    const bool sent = LoopbackListener::SendAll(data, m_file);
    ::shutdown(data, SHUT_RDWR);
    ::close(data);
    return sent;
}

void FtpTestPeer::Talk(int socket)
{
    if (!LoopbackListener::SendAll(socket, "220 ready\r\n"))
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
            dataListener = LoopbackListener::Listen(port, kBacklog);
            answer = "229 passive (|||" + QByteArray::number(port) + "|)";
        } else if (verb == "RETR") {
            if (!LoopbackListener::SendAll(socket, "150 sending\r\n"))
                break;
            answer = dataListener >= 0 && SendFile(dataListener) ? "226 transfer complete" : "425 no data connection";
        } else if (verb == "QUIT") {
            LoopbackListener::SendAll(socket, "221 bye\r\n");
            break;
        } else {
            answer = "502 not implemented";
        }
        if (!LoopbackListener::SendAll(socket, answer + "\r\n"))
            break;
    }
    if (dataListener >= 0)
        ::close(dataListener);
}
