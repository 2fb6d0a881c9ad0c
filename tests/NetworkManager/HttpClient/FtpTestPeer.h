#pragma once

#include <QByteArray>
#include <QList>

#include "support/LoopbackListener.h"

#include <mutex>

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
    static constexpr int kBacklog = 4;

    void Talk(int socket);
    bool ReadLine(int socket, QByteArray& pending, QByteArray& line);
    /// Accepts the data connection of a passive transfer and sends the file on it.
    bool SendFile(int dataListener);

    const QByteArray m_file;
    mutable std::mutex m_mutex;
    QList<QByteArray> m_commands;
    // Last, so that the connections end before the file and the commands go.
    LoopbackListener m_peer{[this](int socket) { Talk(socket); }, kBacklog};
};
