#pragma once

#include "Common/AlarmEvent.h"

#include <QList>
#include <QString>

struct SMTP_Mail;

namespace Ambrel::Links {

/// The texts of one alarm in a mail.
struct MailNames
{
    QString node;   ///< The organisation node of the source's device.
    QString device; ///< The device or channel name.
    QString alarm;  ///< The alarm type's name.
};

/// Builds alarm mails. Plain values; no widget, no settings.
class AlarmMail
{
public:
    /// Names the source of an alarm.
    using Namer = MailNames (*)(const AlarmEvent& event);
    /// Seconds to add to an alarm's time before it is shown.
    using Offset = int (*)(const AlarmEvent& event);

    AlarmMail(Namer namer, Offset offset)
        : m_namer(namer)
        , m_offset(offset)
    {}

    /// "time-node-device-alarm" of one alarm.
    QString Line(const AlarmEvent& event) const;
    /// The mail of these alarms (oldest first; at least one) with the pictures of these items attached.
    SMTP_Mail Build(const QList<AlarmEvent>& alarms, const QList<AlarmEvent>& pictures) const;

private:
    Namer m_namer;
    Offset m_offset;
};

/// Line breaks out: a name goes into a header or a file name.
QString OneLine(const QString& text);

} // namespace Ambrel::Links
