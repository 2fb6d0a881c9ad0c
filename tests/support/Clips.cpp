/*
 * Makes video files for tests by passing pictures from a pattern source to a muxer, either a whole
 * clip at once or a few pictures at a time into a file that stays open. The recording functions
 * find the camera on the host, settle the folder its recordings belong in, and name the file by
 * its start time before the clip is written there. An unknown camera fails the test and gives an
 * empty path.
 */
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

#include <optional>

#include <gtest/gtest.h>

using namespace host::media;

QString MakeClip(const Clip& clip, QString path)
{
    // Counts on for the life of the process, so clips made without a path never overwrite one
    // another.
    static int count = 0;
    if (path.isEmpty())
        path = TempPath(QStringLiteral("clip%1").arg(++count) + Muxer::kExtension);

    QFile file(path);
    Pattern pattern;
    // Each step runs only if the one before succeeded, and the loop and Finish below depend on the
    // same flag. The path is returned even after a failure, which the test sees as a failed
    // expectation.
    bool written = QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) &&
                   pattern.Open(clip.size, clip.colour) == 0;
    Muxer muxer(file, true);
    Packet packet;
    // A count of pictures wins over the seconds, even when it is 0. By default, 2 seconds at 25
    // pictures a second make 50.
    const int frames = clip.frames >= 0 ? clip.frames : clip.seconds * Pattern::kFrameRate;
    for (int frame = 0; written && frame < frames; ++frame)
        written = pattern.Read(packet) == 0 && muxer.Write(packet);
    EXPECT_TRUE(written && muxer.Finish()) << "Cannot make " << path.toStdString();
    return path;
}

// The muxer is declared after the file it writes to, so it is destroyed first. It is optional
// because it is built only after the attempt to open the file.
struct GrowingClip::Writer
{
    explicit Writer(const QString& path)
        : file(path)
    {}

    QFile file;
    Pattern pattern;
    std::optional<Muxer> muxer;
    int frames = 0;
    bool ok = false;
};

GrowingClip::GrowingClip(const QString& path, const Clip& clip)
    : m_writer(std::make_unique<Writer>(path))
{
    // Opened as the host's recorder opens its files.
    m_writer->ok = QDir().mkpath(QFileInfo(path).path()) &&
                   m_writer->file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                   m_writer->pattern.Open(clip.size, clip.colour) == 0;
    m_writer->muxer.emplace(m_writer->file, true);
    EXPECT_TRUE(m_writer->ok) << "Cannot write " << path.toStdString();
}

GrowingClip::~GrowingClip() = default;

bool GrowingClip::Add(int frames)
{
    Packet packet;
    // The total runs on across calls: after Add(10) and Add(15) Frames gives 25. Once a picture
    // fails, ok stays false and later calls write nothing.
    for (int frame = 0; m_writer->ok && frame < frames; ++frame, ++m_writer->frames)
        m_writer->ok = m_writer->pattern.Read(packet) == 0 && m_writer->muxer->Write(packet);
    return m_writer->ok;
}

bool GrowingClip::Finish()
{
    // After a failed write the muxer is not finished and the result is false, but the file is
    // closed either way.
    const bool finished = m_writer->ok && m_writer->muxer->Finish();
    m_writer->file.close();
    return finished;
}

QString GrowingClip::Path() const
{
    return m_writer->file.fileName();
}

int GrowingClip::Frames() const
{
    return m_writer->frames;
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
        // The channel found points into the found device's own array, so its distance from the
        // start is its index, which picks the same channel in the copy. For the third channel that
        // is 2.
        device.channels[camera.channel - camera.device->channels.data()].recordings = folder.toStdString();
        host.Devices().Add(device);
    }
    // The start is turned into local time first, so a start given in UTC is named by the local
    // clock.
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
    // Set only when empty, so a folder that the test chose earlier is kept.
    if (context.ClientRecordFolder().isEmpty())
        context.SetClientRecordFolder(TempPath("client"));
    const QString folder = context.ClientRecordFolder() + '/' +
                           RecordFolder::DeviceDayStep(camera.device->name, start.date(), camera.device->id) + '/';
    // Created here because a caller may open the returned path itself instead of going through
    // MakeClip.
    QDir().mkpath(folder);
    // As the record component names them, so that two begun in one second are told apart.
    const QString stem = folder + QString::fromStdString(camera.device->name + '_' + camera.channel->name) + "_main_" +
                         start.toString(kFileNameTime);
    return Common::FreeFilePath(stem, Muxer::kExtension);
}

QString AddClientRecording(host::Host& host, const QString& cameraId, const QDateTime& start, const Clip& clip)
{
    const QString path = ClientRecordingPath(host, cameraId, start);
    // An empty path must not reach MakeClip, which would take it as a request for a new scratch
    // file and hide that the camera was not found.
    return path.isEmpty() ? path : MakeClip(clip, path);
}

bool LooksLike(const QColor& pixel, const QColor& colour)
{
    constexpr int kTolerance = 24;
    // The channel that is furthest off decides. Against pure red, (240, 10, 12) is off by at most
    // 15 and matches, while (225, 0, 0) is off by 30 and does not.
    return std::max({qAbs(pixel.red() - colour.red()), qAbs(pixel.green() - colour.green()),
                     qAbs(pixel.blue() - colour.blue())}) <= kTolerance;
}
