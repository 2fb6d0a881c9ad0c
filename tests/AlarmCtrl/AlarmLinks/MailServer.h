#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

/// One mail as the loopback server received it.
struct ReceivedMail
{
    QString from;
    QStringList receivers;
    QByteArray login;  ///< What the client logged in with, "user\npassword"; empty without a login.
    QString subject;   ///< Decoded.
    QString body;      ///< The text part, decoded.
    QStringList names; ///< Attachment names, in order.
    QList<QByteArray> attachments;
};

/// An SMTP server on 127.0.0.1 that keeps every mail, run by the system's Python with aiosmtpd.
class MailServer
{
public:
    MailServer();
    ~MailServer();

    /// False when the server could not be started (no Python or no aiosmtpd).
    bool IsRunning() const { return m_port > 0; }
    int Port() const { return m_port; }
    /// The mails received so far, oldest first.
    QList<ReceivedMail> Mails() const;

private:
    QString m_folder;
    QProcess m_process;
    int m_port = 0;
};
