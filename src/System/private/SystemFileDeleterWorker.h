#pragma once

#include <QObject>
#include <QString>

/// Removes one file or folder on the deleter's thread, retrying once a second up to 60 times.
class SystemFileDeleterWorker : public QObject
{
    Q_OBJECT

public:
    static constexpr int kRetries = 60;
    static constexpr int kRetryMs = 1000;

    SystemFileDeleterWorker();

signals:
    void SignalOperFinished(bool bResult, QString str, bool bFile);
    void SignalDeleteFile(QString path);
    void SignalDeleteDir(QString path);

public slots:
    void OnDeleteFile(QString strFile);
    void OnDeleteDir(QString strDir);
    void OnDelayTry();

private:
    bool Begin(const QString& path, bool file);
    void Retry();
    void Finish(bool done);

    bool m_busy = false;
    QString m_path;
    int m_retries = 0;
    bool m_file = true;
};
