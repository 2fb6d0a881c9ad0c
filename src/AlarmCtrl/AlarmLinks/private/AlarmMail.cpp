/*
 * Composes alarm mails from plain alarm values. A single alarm's line serves as subject and body;
 * several alarms get a subject with their time span and count, and one body line each. The namer
 * and offset functions given to the constructor supply the names and the time shift.
 */
#include "AlarmCtrl/AlarmLinks/private/AlarmMail.h"

#include "Common/LocalTime.h"
#include "Smtp/Smtp.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QPair>

namespace Ambrel::Links {

namespace {
// The time in the name of an attached picture.
constexpr char kPictureTimeFormat[] = "yyyy-MM-dd-hh:mm:ss";
} // namespace

QString OneLine(const QString& text)
{
    QString line = text;
    // Each character is replaced on its own, so "\r\n" becomes two spaces.
    line.replace('\r', ' ').replace('\n', ' ');
    return line;
}

QString AlarmMail::Line(const AlarmEvent& event) const
{
    return Line(event, m_namer(event));
}

QString AlarmMail::Line(const AlarmEvent& event, const MailNames& names) const
{
    // Read as an unsigned 32-bit count of seconds, as devices report it.
    const quint32 seconds = static_cast<quint32>(event.nAlarmTime + m_offset(event));
    const QString time = QDateTime::fromSecsSinceEpoch(seconds).toString(Common::kLocalTimeFormat);
    // One pass, so that a "%2" inside a name stays as it is.
    return QString("%1-%2-%3-%4").arg(time, names.node, names.device, names.alarm);
}

SMTP_Mail AlarmMail::Build(const QList<AlarmEvent>& alarms, const QList<AlarmEvent>& pictures) const
{
    SMTP_Mail mail;
    QString subject;
    QString body;
    if (alarms.size() == 1) {
        subject = Line(alarms.first());
        body = subject + "\n";
    } else {
        // Here first() and last() need a list that is not empty, and the oldest-first order makes
        // them the ends of the time span.
        subject =
            QCoreApplication::translate("AlarmLinkSMTP", "%1-%2 have been appear %3 alarms")
                .arg(alarms.first().dtAlarmTime.toString(Common::kLocalTimeFormat),
                     alarms.last().dtAlarmTime.toString(Common::kLocalTimeFormat), QString::number(alarms.size()));
        // A storm repeats few sources; each is named once.
        QHash<QPair<QString, int>, MailNames> known;
        for (const AlarmEvent& alarm : alarms) {
            // Names depend on source and type alone here: 500 alarms of one type from 3 sources
            // call the namer 3 times. The time is still worked out for each alarm.
            const QPair<QString, int> key(alarm.typeInfo.strEventSource, alarm.typeInfo.AlarmType);
            auto found = known.find(key);
            if (found == known.end())
                found = known.insert(key, m_namer(alarm));
            body += Line(alarm, *found) + "\n";
        }
    }
    // Only the subject must be a single line; the body keeps its line breaks.
    mail.subject = OneLine(subject).toStdString();
    mail.body = body.toStdString();

    for (const AlarmEvent& item : pictures) {
        const QString& path = item.strPicPath;
        // Without a slash there is no file name to cut out, so the picture is left out. "/a/b.jpg"
        // gives the file name "b.jpg" and the extension "jpg".
        const int slash = path.lastIndexOf('/');
        if (path.isEmpty() || slash < 0)
            continue;
        const int dot = path.lastIndexOf('.');
        const QString extension = dot < 0 ? path : path.mid(dot + 1);
        const MailNames names = m_namer(item);
        QString display =
            QString("%1-%2-%3-%4.%5")
                .arg(item.dtAlarmTime.toString(kPictureTimeFormat), names.node, names.device, names.alarm, extension);
        display.replace(' ', '_');
        mail.attachments.push_back(
            {path.toStdString(), path.mid(slash + 1).toStdString(), OneLine(display).toStdString()});
    }
    return mail;
}

} // namespace Ambrel::Links
