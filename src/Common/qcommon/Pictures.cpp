#include "Common/qcommon.h"

#include "Common/FileUtil.h"
#include "kalp/Log.h"

#include <QBuffer>
#include <QSaveFile>

#include <algorithm>

namespace {

constexpr int kBestQuality = 100;

int JpegSize(const QImage& image, int quality)
{
    QBuffer buffer;
    image.save(&buffer, "JPG", quality);
    return int(buffer.size());
}

qint64 Area(QSize size)
{
    return qint64(size.width()) * size.height();
}

} // namespace

int QCommon::CompressImageSize(const QImage& image, const int& limit, int& quality)
{
    for (int tried = kBestQuality;; tried -= std::max(tried / 10, 1)) {
        const int size = JpegSize(image, tried);
        if (size <= limit || tried == 0) {
            quality = tried;
            return size;
        }
    }
}

QImage QCommon::CompressImageResolutionRatio(const QImage& image, const int& width, const int& height,
                                             bool keepAspectRatio)
{
    if (width == 0 || height == 0)
        return image;

    QImage result = image;
    while (Area(result.size()) > Area({width, height})) {
        const QSize bounds(result.width() - result.width() / 10, result.height() - result.height() / 10);
        const QImage smaller = result.scaled(bounds, keepAspectRatio ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio);
        if (smaller.isNull() || smaller.size() == result.size())
            break;
        result = smaller;
    }
    return result;
}

void QCommon::SaveBase64ToFile(const QString& fileName, const QByteArray& base64)
{
    // The content stays out of the log: it is somebody's photo, as a rule.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        KALP_LOG(Error, "SaveBase64ToFile, open file fail, filename:%s, length:%d", qUtf8Printable(fileName),
                 base64.size());
        return;
    }
    // commit() notices neither a short write nor a failed flush.
    const QByteArray content = QByteArray::fromBase64(base64);
    if (file.write(content) != content.size() || !file.flush() || !file.commit()) {
        KALP_LOG(Error, "SaveBase64ToFile, write file fail, filename:%s, error:%s", qUtf8Printable(fileName),
                 qUtf8Printable(file.errorString()));
    }
}

void QCommon::ReadBase64FromFile(const QString& fileName, QByteArray& base64)
{
    if (const auto content = Common::ReadWholeFile(fileName))
        base64 = content->toBase64();
    else
        KALP_LOG(Error, "ReadBase64FromFile, open file fail, filename:%s", qUtf8Printable(fileName));
}
