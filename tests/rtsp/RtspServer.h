#pragma once

#include <QProcess>

#include <optional>

/// Runs one of FFmpeg's programs and gives what it printed; nothing if it failed. "%1" in the arguments is `path`.
std::optional<QByteArray> RunTool(const QString& program, const QString& arguments, const QString& path);

/// A camera on the loopback address that shows each client a Matroska file from its start.
class RtspServer
{
public:
    /// `codec` is "h264" or "h265"; `account` is empty, or a user name and a password.
    RtspServer(const QString& codec, const QString& file, const QStringList& account = {});
    ~RtspServer() { Kill(); }

    /// Starting again takes the same port.
    [[nodiscard]] bool Start();
    void Kill();
    /// Stops the server where it is, with its connections open, as a camera that hangs.
    void Freeze();
    QString Address() const;

private:
    QStringList m_arguments;
    int m_port = 0;
    QProcess m_process;
};
