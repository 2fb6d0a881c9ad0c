#pragma once

#include <QByteArray>
#include <QString>

#include <limits>
#include <vector>

/// A piece of an alarm's picture buffer, to be written as a file of its own.
struct EventPicPart
{
    qint32 nOffset = 0;
    qint32 nLength = 0;
    QString strName;
};

struct EventPicInfo
{
    EventPicPart tBig; ///< Named as the record's picture.
    EventPicPart tSmall;
    std::vector<EventPicPart> vecFace;
};

/// The picture and rule files of one alarm, waiting to be written. Folders are relative to the capture folder, without
/// a leading or trailing separator.
struct EventFileInfo
{
    /// A copy of bytes from outside; empty for null, or a length below 1 or beyond what a QByteArray holds.
    static QByteArray Copy(const void* data, qint64 length)
    {
        const bool usable = data && length > 0 && length <= std::numeric_limits<int>::max();
        return usable ? QByteArray(static_cast<const char*>(data), static_cast<int>(length)) : QByteArray();
    }

    QString strPicFolder;
    QString strPicName; ///< Of the whole picture, or of the big part.
    QString strRuleFolder;
    QString strRuleName;
    QByteArray baRuleData;
    QByteArray baPicData;
    int nChannelNo = 0;
    int nAlarmType = 0; ///< Selects the layout of the rule data.
    bool bHasPicParts = false;
    EventPicInfo tPicInfo; ///< Only with bHasPicParts.
};
