#pragma once

#include <QMetaType>
#include <QString>
#include <QVector>

namespace Ambrel {

/// One attendance or access-card record on its way from a device to the client's tables.
struct tagAttendanceCardRec
{
    /// The reader number of a record that no card reader made (a recognised face).
    static constexpr int kNoReader = 999;

    qint64 llDeviceID = 0;
    int nDoor = 0;
    QString strCardNo;
    qint64 llTime = 0; ///< Milliseconds since 1970, the device's offset from UTC applied.
    QString strUserID;
    int nRecordValue = 0;
    int nOpenMethod = 0;
    QString strPicName;
    QString strPicPath; ///< On the device.
    int nReaderID = 0;
    int nCardType = 0;
    bool bStatus = false;
    int nErrorCode = 0;
    int nReserved1 = 0;
    int nReserved2 = 0;
    int nReserved3 = 0;
};

} // namespace Ambrel

using AttendanceCardRec_t = Ambrel::tagAttendanceCardRec;
Q_DECLARE_METATYPE(AttendanceCardRec_t)
Q_DECLARE_METATYPE(QVector<AttendanceCardRec_t>)
