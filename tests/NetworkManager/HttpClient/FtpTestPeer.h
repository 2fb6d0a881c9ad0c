#pragma once

#include <QByteArray>
#include <QList>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

/// A small FTP server on 127.0.0.1 that lets anyone in and serves one file in passive mode, whatever its name:
/// enough for a client to fetch it. Records every command. Each control connection is served on a thread of its own;
/// the destructor ends them all.
class FtpTestPeer
{
public:
    explicit FtpTestPeer(const QByteArray& file);
    ~FtpTestPeer();
    FtpTestPeer(const FtpTestPeer&) = delete;
    FtpTestPeer& operator=(const FtpTestPeer&) = delete;

    /// "ftp://127.0.0.1:port" and the path.
    QByteArray Url(const QByteArray& path) const;
    /// Every command received, as sent, without its line end.
    QList<QByteArray> Commands() const;

private:
    void Accept();
    void Talk(int socket);
    bool ReadLine(int socket, QByteArray& pending, QByteArray& line);
    /// Accepts the data connection of a passive transfer and sends the file on it.
    bool SendFile(int dataListener);

    const QByteArray m_file;
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_mutex;
    QList<QByteArray> m_commands;
    std::vector<int> m_sockets;
    std::vector<std::thread> m_talkers;
    std::thread m_acceptor;
};
