#include "PicAccessCtrl/private/PictureNames.h"

#include "Common/FileUtil.h"

namespace PictureNames {

namespace {
constexpr int kMainStream = 1;
}

QString Extension(int format)
{
    switch (format) {
    case 1:
        return QStringLiteral(".jpg");
    case 2:
        return QStringLiteral(".tiff");
    default:
        return QStringLiteral(".bmp");
    }
}

QString Clean(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    Common::ReplaceForbiddenCharacters(bytes);
    return QString::fromUtf8(bytes);
}

qint64 DeviceIdNumber(const QString& deviceIdText)
{
    bool ok = false;
    const qint64 number = deviceIdText.toLongLong(&ok);
    return ok ? number : 0;
}

QString CaptureBaseName(const QString& deviceName, const QString& channelName, int streamType, const QDateTime& time,
                        const QString& deviceIdText)
{
    // One call of arg, so that a "%1" inside a name stays as it is.
    return QStringLiteral("%1_%2_%3_%4_@%5")
        .arg(Clean(deviceName), Clean(channelName),
             streamType == kMainStream ? QStringLiteral("main") : QStringLiteral("sub"),
             time.toString(QStringLiteral("yyyyMMddhhmmss")), QString::number(DeviceIdNumber(deviceIdText)));
}

QString AutoCaptureFolder(const QString& deviceName, const QString& channelName, const QDate& date,
                          const QString& deviceIdText)
{
    return QStringLiteral("%1_%2_%3@%4")
        .arg(Clean(deviceName), Clean(channelName), date.toString(QStringLiteral("yyyyMMdd")), Clean(deviceIdText));
}

QString NormalFolder(const QString& folder)
{
    QString normal = QString(folder).replace('\\', '/');
    while (normal.size() > 1 && normal.endsWith('/'))
        normal.chop(1);
    return normal;
}

} // namespace PictureNames
