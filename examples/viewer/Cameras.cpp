/*
 * Adds cameras and door controllers to the host's device manager, and names, filters and reports
 * on the camera ids that result. Such an id is the text of a video channel id built from the
 * device id that the manager returns; naming and alarms parse the device id back out of it. Names
 * are settled for the whole list before any given source is added, because a name also picks the
 * camera's recordings folder.
 */
#include "Cameras.h"

#include "Common/ChannelId.h"
#include "Common/qcommon.h"
#include "host/Host.h"
#include "kalp/Log.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

namespace viewer {

namespace {

constexpr int kFirstDevicePort = 20000;

constexpr int kMotionDetection = 3;

/// Calm, well-told-apart colours, in the size of a common camera's second stream.
constexpr const char* kGeneratedSources[] = {
    "pattern:704x576:#2f6f9f",
    "pattern:704x576:#3f8a5a",
    "pattern:704x576:#a0633a",
    "pattern:704x576:#7a4f94",
};

QString AddCamera(host::DeviceManager& devices, const QString& name, const QString& source, const QString& recordings)
{
    host::Device camera = host::Device::Camera(name.toStdString(), source.toStdString());
    if (!recordings.isEmpty() && QFileInfo(recordings + '/' + name).isDir())
        camera.channels.front().recordings = QDir(recordings).filePath(name).toStdString();
    // A device is known by its address and port, as its connection notices name it, so each camera has a port of
    // its own.
    camera.id = devices.Add(camera);
    // The port is derived from the id that the first Add returned, so the record is submitted a
    // second time with both set. Id 7 gives port 20007.
    camera.port = kFirstDevicePort + int(camera.id);
    const qint64 deviceId = devices.Add(camera);
    // Hosts name a camera to the library by its first video channel.
    return Ambrel::ChannelId::Video(deviceId, 0).ToText();
}

} // namespace

QStringList AddCameras(host::DeviceManager& devices, const QStringList& sources, const QString& recordingsFolder,
                       const QStringList& names)
{
    QStringList cameras;
    // With no sources the generated cameras are the whole result: `names` is ignored and the loops
    // below run zero times.
    if (sources.isEmpty()) {
        int number = 0;
        for (const char* source : kGeneratedSources)
            cameras << AddCamera(devices, QStringLiteral("Camera %1").arg(++number), source, recordingsFolder);
    }
    QStringList wanted;
    for (int index = 0; index < sources.size(); ++index) {
        const QString given = names.value(index);
        wanted << (given.isEmpty() ? CameraName(sources[index]) : given);
    }
    // Same length and order as `wanted`, so one index serves names and sources alike. Only this
    // list is compared, not devices added earlier.
    const QStringList unique = UniqueNames(wanted);
    for (int index = 0; index < sources.size(); ++index)
        cameras << AddCamera(devices, unique[index], sources[index], recordingsFolder);
    return cameras;
}

qint64 AddDoorController(host::DeviceManager& devices, const QString& name, int doorCount)
{
    host::Device controller{name.toStdString()};
    controller.type = DeviceType::AccessController;
    controller.AddChannels(UnitType::Door, doorCount, "Door");
    return devices.Add(controller);
}

QStringList UniqueNames(const QStringList& names)
{
    QStringList unique = names;
    // Holds every original name from the start, so a numbered name cannot take one that comes
    // later in the list.
    QSet<QString> taken(names.begin(), names.end());
    for (int index = 0; index < names.size(); ++index) {
        if (names.count(names[index]) < 2)
            continue;
        // Starts at one more than the equal names before this one, then moves past taken names.
        // For "clip", "clip 1", "clip" the first finds "clip 1" taken and becomes "clip 2"; the
        // last starts at 2 and becomes "clip 3".
        int number = 1;
        for (int before = 0; before < index; ++before)
            number += names[before] == names[index] ? 1 : 0;
        QString candidate = QStringLiteral("%1 %2").arg(names[index]).arg(number);
        while (taken.contains(candidate))
            candidate = QStringLiteral("%1 %2").arg(names[index]).arg(++number);
        taken.insert(candidate);
        unique[index] = candidate;
    }
    return unique;
}

QStringList CameraNames(const host::DeviceManager& devices, const QStringList& cameraIds)
{
    QStringList names;
    for (const QString& camera : cameraIds) {
        // An id that does not parse is looked up as device 0. When nothing is found the id itself
        // stands in for the name, so the result keeps one entry per id.
        const auto device = devices.Find(Ambrel::ChannelId::DeviceOf(camera).value_or(0));
        names << (device ? QString::fromStdString(device->name) : camera);
    }
    return names;
}

int ReportMotion(host::Host& host, const QString& cameraId)
{
    host::AlarmModule::Report report;
    qstrncpy(report.head.szChannelID, qPrintable(cameraId), sizeof report.head.szChannelID);
    report.head.devID = Ambrel::ChannelId::DeviceOf(cameraId).value_or(0);
    report.head.kivAlarmType = kMotionDetection;
    report.head.lSdkAlarmType = kMotionDetection;
    report.head.nAlarmState = 1;
    report.head.nAlarmTime = QDateTime::currentSecsSinceEpoch();
    const int id = host.Sdk().Alarm().Inject(std::move(report));
    KALP_LOG(Info, "Camera %s reported motion, alarm %d", qUtf8Printable(cameraId), id);
    return id;
}

QString CameraName(const QString& source)
{
    if (source.startsWith(QLatin1String("rtsp://"), Qt::CaseInsensitive)) {
        const QUrl address(source);
        return address.host().isEmpty() ? source : address.host();
    }
    return QFileInfo(source).completeBaseName();
}

QStringList PermittedCameras(const QStringList& cameraIds, int channelRight)
{
    QStringList cameras;
    for (const QString& camera : cameraIds)
        if (QCommon::CheckChannelRight(camera.toUtf8().constData(), channelRight))
            cameras << camera;
    return cameras;
}

QStringList AllowedCameras(const QStringList& cameraIds, const QList<int>& allowed)
{
    QStringList cameras;
    // Walking the ids rather than `allowed` keeps their order and makes repeated or out-of-range
    // numbers harmless: 3, 1, 1, 9 over three ids gives the first and the third.
    for (int number = 1; number <= cameraIds.size(); ++number)
        if (allowed.contains(number))
            cameras << cameraIds.at(number - 1);
    return cameras;
}

bool LogInWatcher(host::Host& host, const QString& name, const QStringList& cameraIds, const QList<int>& allowed)
{
    // A guard watches the cameras, replays them and sees their alarms, in the popup too; of the others, nothing.
    host::Rights rights{MenuRight::Live | MenuRight::Playback | MenuRight::AlarmManager, {}, 0};
    for (const QString& camera : AllowedCameras(cameraIds, allowed))
        rights.channels[camera.toStdString()] = ChannelRight::Live | ChannelRight::Playback;
    const std::string account = name.toStdString();
    // The role comes first because the account needs its id. The chain below stops at the first
    // failure, so no login is tried for an account that was not made.
    const int role = host.Users().AddRole(account + " (watcher)", rights);
    return role != ULVOLogic::IUserManager::kUnknownId &&
           host.Users().AddUser(account, rights, role) != ULVOLogic::IUserManager::kUnknownId &&
           host.Users().LogIn(account);
}

} // namespace viewer
