#pragma once

#include <QDateTime>
#include <QString>

/// One access-control event as the access-control event popup keeps and shows it. A plain value.
struct ACSEventRecord
{
    QString strSource;    ///< The channel id text of the door that reported it; the key of its camera links.
    QString strGroupKey;  ///< The source, "$" and the number of the multi-person group it may belong to.
    qint64 nDeviceID = 0; ///< The reporting device.
    int nEventType = 0;   ///< The alarm type; 122 is kept as 120.
    int nChannel = 0;     ///< The door's channel number.
    QString strDoorText;  ///< "device/door".
    QString strEventTime; ///< "yyyy-MM-dd hh:mm:ss"
    QDateTime dtReceive;  ///< When the popup took it in; a verification request counts down from here.
    QString strCardNo;
    QString strUserID;
    QString strName;
    QString strGender;
    QString strDepartment;
    QString strTel;
    QString strIDNumber;
    QString strPictures;       ///< The person's picture file names, joined by "|".
    QString strEventName;      ///< The popup's title while the record is shown.
    bool bRemoteCheck = false; ///< It asks the operator to open the door or let the request go.
    bool bCombination = false; ///< It belongs to a multi-person group.
    int nDoorNumber = 0;       ///< The door as the device reported it; 0 when it did not.

    friend bool operator==(const ACSEventRecord& a, const ACSEventRecord& b)
    {
        return a.strSource == b.strSource && a.strGroupKey == b.strGroupKey && a.nDeviceID == b.nDeviceID &&
               a.nEventType == b.nEventType && a.nChannel == b.nChannel && a.strDoorText == b.strDoorText &&
               a.strEventTime == b.strEventTime && a.dtReceive == b.dtReceive && a.strCardNo == b.strCardNo &&
               a.strUserID == b.strUserID && a.strName == b.strName && a.strGender == b.strGender &&
               a.strDepartment == b.strDepartment && a.strTel == b.strTel && a.strIDNumber == b.strIDNumber &&
               a.strPictures == b.strPictures && a.strEventName == b.strEventName && a.bRemoteCheck == b.bRemoteCheck &&
               a.bCombination == b.bCombination && a.nDoorNumber == b.nDoorNumber;
    }
};
