#include "System/private/SystemFileDeleterWorker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

SystemFileDeleterWorker::SystemFileDeleterWorker()
{
    connect(this, &SystemFileDeleterWorker::SignalDeleteFile, this, &SystemFileDeleterWorker::OnDeleteFile);
    connect(this, &SystemFileDeleterWorker::SignalDeleteDir, this, &SystemFileDeleterWorker::OnDeleteDir);
}

bool SystemFileDeleterWorker::Begin(const QString& path, bool file)
{
    // One worker serves one path.
    if (m_busy || (!m_path.isEmpty() && m_path != path)) {
        emit SignalOperFinished(false, path, file);
        return false;
    }
    m_busy = true;
    m_file = file;
    if (m_path.isEmpty())
        m_path = path;
    return true;
}

void SystemFileDeleterWorker::OnDeleteFile(QString strFile)
{
    if (!Begin(strFile, true))
        return;
    const QFileInfo file(strFile);
    if (!file.exists() && !file.isSymLink())
        return Finish(true);
    if (QFile::remove(strFile))
        return Finish(true);
    Retry();
}

void SystemFileDeleterWorker::OnDeleteDir(QString strDir)
{
    if (!Begin(strDir, false))
        return;

    QDir dir(strDir);
    for (const QString& name : dir.entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        QFile::remove(dir.filePath(name));

    const QFileInfo folder(strDir);
    QDir parent = folder.dir();
    const bool gone = !folder.exists() || !parent.exists() || parent.rmdir(folder.absoluteFilePath());
    if (gone)
        return Finish(true);
    Retry();
}

void SystemFileDeleterWorker::Retry()
{
    if (++m_retries > kRetries)
        return Finish(false);
    m_busy = false;
    QTimer::singleShot(kRetryMs, this, &SystemFileDeleterWorker::OnDelayTry);
}

void SystemFileDeleterWorker::OnDelayTry()
{
    if (m_file)
        OnDeleteFile(m_path);
    else
        OnDeleteDir(m_path);
}

void SystemFileDeleterWorker::Finish(bool done)
{
    emit SignalOperFinished(done, m_path, m_file);
    m_retries = 0;
    m_busy = false;
}
