#include "support/Clips.h"

#include "host/Host.h"
#include "host/media/Camera.h"
#include "host/media/Muxer.h"
#include "host/media/Pattern.h"
#include "host/media/Recordings.h"
#include "support/Files.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace host::media;

QString MakeClip(const Clip& clip, QString path)
{
    static int count = 0;
    if (path.isEmpty())
        path = TempPath(QStringLiteral("clip%1").arg(++count) + Muxer::kExtension);

    QFile file(path);
    Pattern pattern;
    bool written = QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) &&
                   pattern.Open(clip.size, clip.colour) == 0;
    Muxer muxer(file, true);
    Packet packet;
    const int frames = clip.frames >= 0 ? clip.frames : clip.seconds * Pattern::kFrameRate;
    for (int frame = 0; written && frame < frames; ++frame)
        written = pattern.Read(packet) == 0 && muxer.Write(packet);
    EXPECT_TRUE(written && muxer.Finish()) << "Cannot make " << path.toStdString();
    return path;
}

QString AddRecording(host::Host& host, const QString& cameraId, const QDateTime& start, const Clip& clip)
{
    const Camera camera = Camera::Find(host.Devices(), cameraId.toStdString());
    if (!camera.channel) {
        ADD_FAILURE() << "No camera " << cameraId.toStdString();
        return {};
    }

    QString folder = QString::fromStdString(camera.channel->recordings);
    if (folder.isEmpty()) {
        folder = TempPath("recordings/" + cameraId);
        host::Device device = *camera.device;
        device.channels[camera.channel - camera.device->channels.data()].recordings = folder.toStdString();
        host.Devices().Add(device);
    }
    return MakeClip(clip, folder + '/' + start.toLocalTime().toString(kFileNameTime) + Muxer::kExtension);
}

bool LooksLike(const QColor& pixel, const QColor& colour)
{
    constexpr int kTolerance = 24;
    return std::max({qAbs(pixel.red() - colour.red()), qAbs(pixel.green() - colour.green()),
                     qAbs(pixel.blue() - colour.blue())}) <= kTolerance;
}
