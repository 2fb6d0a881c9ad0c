/*
 * Runs a small SMTP server as a Python child process and reads back the mails it stores. The
 * script prints its port on standard output once it listens, writes each mail to a numbered
 * folder, and runs until its standard input is closed. Files are the only path from the script to
 * Mails, and a last file named done marks a mail as complete.
 */
#include "MailServer.h"

#include "support/Files.h"

#include <QDir>

namespace {

// Binding a probe socket to port 0 lets the system choose a free port. Any login is accepted and
// kept, so tests can check the credentials sent. Folder names are padded to three digits so that
// sorting by name gives the order of arrival.
constexpr char kScript[] = R"(
import email, email.policy, os, socket, sys
from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult

folder = sys.argv[1]

class Keeper:
    def __init__(self):
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        mail = os.path.join(folder, '%03d' % self.count)
        os.makedirs(mail)
        def write(name, data):
            with open(os.path.join(mail, name), 'wb') as file:
                file.write(data if isinstance(data, bytes) else data.encode('utf-8'))
        write('from', envelope.mail_from)
        write('rcpt', '\n'.join(envelope.rcpt_tos))
        login = session.auth_data
        write('login', login.login + b'\n' + login.password if login else b'')
        message = email.message_from_bytes(envelope.original_content, policy=email.policy.default)
        write('subject', str(message['subject']))
        body = message.get_body(('plain',))
        write('body', body.get_content() if body else '')
        for index, part in enumerate(message.iter_attachments()):
            write('name%d' % index, part.get_filename() or '')
            write('data%d' % index, part.get_payload(decode=True))
        write('done', '')
        return '250 OK'

def accept(server, session, envelope, mechanism, auth_data):
    return AuthResult(success=True, auth_data=auth_data)

probe = socket.socket()
probe.bind(('127.0.0.1', 0))
port = probe.getsockname()[1]
probe.close()
controller = Controller(Keeper(), hostname='127.0.0.1', port=port, authenticator=accept, auth_required=False,
                        auth_require_tls=False)
controller.start()
print(port, flush=True)
sys.stdin.read()
controller.stop()
)";

constexpr char kPython[] = "/usr/bin/python3";

} // namespace

MailServer::MailServer()
    : m_folder(TempPath("mailserver"))
{
    // Folders of an earlier run would be read as new mails, and the script's makedirs fails when a
    // folder already exists.
    QDir(m_folder).removeRecursively();
    QDir().mkpath(m_folder);
    WriteFile(TempPath("mailserver.py"), kScript);
    // Python's errors go to the test's own error output, which leaves standard output to the port
    // number.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(kPython, {TempPath("mailserver.py"), m_folder});
    // On failure m_port stays 0, which IsRunning reports as not running.
    if (!m_process.waitForStarted() || !m_process.waitForReadyRead(20000))
        return;
    m_port = m_process.readLine().trimmed().toInt();
}

MailServer::~MailServer()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // The end of input releases the script's blocking read, after which it stops the server by
    // itself. Killing it is the fallback after ten seconds.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

QList<ReceivedMail> MailServer::Mails() const
{
    QList<ReceivedMail> mails;
    const QDir folder(m_folder);
    for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString mail = folder.filePath(name) + "/";
        // Stops at the first unfinished mail instead of skipping it, so the list has no gaps; a
        // later call picks it up.
        if (!QFile::exists(mail + "done"))
            break;
        ReceivedMail received;
        received.from = QString::fromUtf8(ReadFile(mail + "from"));
        received.receivers = QString::fromUtf8(ReadFile(mail + "rcpt")).split('\n');
        received.login = ReadFile(mail + "login");
        received.subject = QString::fromUtf8(ReadFile(mail + "subject"));
        received.body = QString::fromUtf8(ReadFile(mail + "body"));
        // The script numbers attachments from 0 and writes a name file even for an unnamed one, so
        // the first missing number is the end.
        for (int index = 0; QFile::exists(mail + QString("name%1").arg(index)); ++index) {
            received.names << QString::fromUtf8(ReadFile(mail + QString("name%1").arg(index)));
            received.attachments << ReadFile(mail + QString("data%1").arg(index));
        }
        mails << received;
    }
    return mails;
}
