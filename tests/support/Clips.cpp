#include "support/Clips.h"

#include "Common/FileUtil.h"
#include "PicAccessCtrl/RecordFolder.h"
#include "host/Host.h"
#include "host/media/Camera.h"
#include "host/media/Context.h"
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

QString ClientRecordingPath(host::Host& host, const QString& cameraId, const QDateTime& start)
{
    const Camera camera = Camera::Find(host.Devices(), cameraId.toStdString());
    if (!camera.channel) {
        ADD_FAILURE() << "No camera " << cameraId.toStdString();
        return {};
    }
    Context& context = host.Media().Context();
    if (context.ClientRecordFolder().isEmpty())
        context.SetClientRecordFolder(TempPath("client"));
    const QString folder = context.ClientRecordFolder() + '/' +
                           RecordFolder::DeviceDayStep(camera.device->name, start.date(), camera.device->id) + '/';
    QDir().mkpath(folder);
    // As the record component names them, so that two begun in one second are told apart.
    const QString stem = folder + QString::fromStdString(camera.device->name + '_' + camera.channel->name) + "_main_" +
                         start.toString(kFileNameTime);
    return Common::FreeFilePath(stem, Muxer::kExtension);
}

QString AddClientRecording(host::Host& host, const QString& cameraId, const QDateTime& start, const Clip& clip)
{
    const QString path = ClientRecordingPath(host, cameraId, start);
    return path.isEmpty() ? path : MakeClip(clip, path);
}

bool LooksLike(const QColor& pixel, const QColor& colour)
{
    constexpr int kTolerance = 24;
    return std::max({qAbs(pixel.red() - colour.red()), qAbs(pixel.green() - colour.green()),
                     qAbs(pixel.blue() - colour.blue())}) <= kTolerance;
}
