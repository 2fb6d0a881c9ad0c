/*
 * Runs the outside programs that the stream tests need: a tool that is waited for to its end, or a
 * camera server kept as a child process. The server reports its port on its first line of output,
 * and Address builds the stream's address from it. The port is kept after Kill, so the next Start
 * asks for the same one.
 */
#include "rtsp/RtspServer.h"

#include <QCoreApplication>

#include <signal.h>

namespace {
constexpr int kPatienceMs = 120000;
}

std::optional<QByteArray> RunTool(const QString& program, const QString& arguments, const QString& path)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The split comes before the path is put in, so a path with spaces stays one argument.
    process.start(program, ("-v error " + arguments).split(' ').replaceInStrings("%1", path));
    if (!process.waitForFinished(kPatienceMs) || process.exitStatus() != QProcess::NormalExit || process.exitCode())
        return std::nullopt;
    return process.readAll().trimmed();
}

RtspServer::RtspServer(const QString& codec, const QString& file, const QStringList& account)
    : m_arguments(QStringList{codec, file} + account)
{}

bool RtspServer::Start()
{
    m_process.start(QCoreApplication::applicationDirPath() + "/rtsp_server",
                    QStringList(QString::number(m_port)) + m_arguments);
    // The port is 0 before the first start, which asks for any free one. A failed start sets it
    // back to 0, so a later try is not tied to the old port.
    m_port = m_process.waitForReadyRead(kPatienceMs) ? m_process.readLine().trimmed().toInt() : 0;
    return m_port > 0;
}

void RtspServer::Kill()
{
    m_process.kill();
    m_process.waitForFinished(kPatienceMs);
}

void RtspServer::Freeze()
{
    // The id is 0 when no process runs, and kill with 0 would stop the test's own process group.
    if (m_process.processId() > 0)
        ::kill(pid_t(m_process.processId()), SIGSTOP);
}

QString RtspServer::Address() const
{
    return QStringLiteral("rtsp://127.0.0.1:%1/camera").arg(m_port);
}
