#pragma once

#include <QByteArray>
#include <QString>

#include "Common/TextUtil.h"

#include <cstring>

namespace JorvSdk {
struct ADSReportAlarmMsg;
}

// How the source of a report of the platform SDK becomes the client's channel id text. All ask the host's device
// manager, on the calling thread; a source that cannot be named gives an empty text.
namespace Ambrel::Intake {

/// A fixed text field of the SDK up to its NUL, or whole when it has none.
template <std::size_t N>
QByteArray FieldText(const char (&field)[N])
{
    return QByteArray(field, static_cast<int>(qstrnlen(field, N)));
}

/// Clears a fixed text field of the SDK and fills it with as much UTF-8 text as fits before a NUL.
template <std::size_t N>
void SetFieldText(char (&field)[N], const QByteArray& text)
{
    std::memset(field, 0, N);
    Common::CopyText(field, std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

/// The device id and device channel number of an SDK channel id text, read as "%lld$%*d$%*d$%d"; both 0 unless all
/// of it matches.
struct SdkChannel
{
    static SdkChannel Scan(const QByteArray& sdkText);

    qint64 deviceId = 0;
    int number = 0;
};

/// The first field of a channel id text as a 64-bit number; 0 when it is none.
qint64 DeviceIdOf(const QString& channelId);

/// The source of an alarm report of the alarm module.
QString TransferChannelID(const QByteArray& sdkText, int kivAlarmType);
/// `TransferChannelID` of the report. The filter and the callback of one report both ask, one after the other on
/// the SDK's thread, so each thread keeps the answer for the last report that it was asked about.
QString SourceOfReport(const JorvSdk::ADSReportAlarmMsg& report);
/// The source of an access controller's event (device type 12, and door stations for type 118).
QString TransferACSChannelID(const QByteArray& sdkText, int kivAlarmType);
/// The source of a smart lock's event, found through the lock that knows the card. `sdkChannelId` receives the SDK's
/// form of it, and `found` whether the lock was found.
QString TransferSmartLockChannelID(const QByteArray& sdkText, int kivAlarmType, const QByteArray& cardNumber,
                                   bool& found, QString& sdkChannelId);
/// The id of the device's alarm-input channel with that number on the device, or -1.
qint64 AlarmInputChannelId(qint64 deviceId, int channelNo);

} // namespace Ambrel::Intake
