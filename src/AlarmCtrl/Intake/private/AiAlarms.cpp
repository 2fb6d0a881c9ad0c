#include "AlarmCtrl/Intake/private/AiAlarms.h"

#include "AlarmCtrl/Intake/private/ChannelSources.h"
#include "AlarmCtrl/Intake/private/IntakeState.h"
#include "AlarmCtrl/Schemes/AlarmSchemeManager.h"
#include "Common/qcommon.h"
#include "JorvSdk/AlarmMessages.h"
#include "kalp/Log.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace Ambrel::Intake {

namespace {

const QString kBaseFolder = QStringLiteral("DataSearchPicTem");

struct Kind
{
    const char* folder;
    std::initializer_list<int> types;
};

const Kind kKinds[] = {
    {"HumanBodySearch", {833}},
    {"BehaviorAnalysis", {302, 303, 933, 934}},
    {"FaceSearch", {326, 579, 1001, 1002}},
    {"VehicleSearch", {4001}},
};

} // namespace

QString AiKindFolder(int aiAlarmType, const QDateTime& time)
{
    for (const Kind& kind : kKinds) {
        if (std::find(kind.types.begin(), kind.types.end(), aiAlarmType) != kind.types.end())
            return QStringLiteral("%1/%2/%3").arg(kBaseFolder, kind.folder, time.toString("yyyy-MM-dd"));
    }
    return kBaseFolder;
}

bool HandleAiAlarm(IntakeState* state, JorvSdk::tagAiAlarmInfo* alarm)
{
    const Attachment attached = state && alarm ? state->Attached() : Attachment();
    if (!attached.IsComplete())
        return false;
    JorvSdk::ADSReportAlarmMsg probe;
    SetFieldText(probe.szChannelID, QByteArray::fromStdString(alarm->channelId));
    probe.kivAlarmType = alarm->aiAlarmType;
    const QString source = TransferChannelID(FieldText(probe.szChannelID), probe.kivAlarmType);
    if (source.isEmpty()) {
        KALP_LOG(Error, "TransferChannelID:%s, empty", alarm->channelId.c_str());
        return false;
    }
    if (!QCommon::CheckMenuRight(MenuRight::DataSearch))
        return false;
    KALP_LOG(Trace, "TransferChannelID:%s", qUtf8Printable(source));
    const AlarmTypeInfo key(source, alarm->aiAlarmType);
    const bool save = attached.schemes->IsAlarmTypeActive(key) || attached.schemes->IsAlarmTypeOnlySaveData(key);

    const QDateTime time = QDateTime::fromSecsSinceEpoch(alarm->alarmTime);
    const QString stem = QStringLiteral("%1_%2").arg(time.toString("yyyyMMddhhmmss")).arg(alarm->recordNumber);
    const QString folder = QStringLiteral("%1/@%2").arg(AiKindFolder(alarm->aiAlarmType, time)).arg(alarm->deviceId);

    EventPicInfo parts;
    const auto part = [&](char* field, std::size_t size, int offset, int length, const QString& name) {
        const QByteArray path = CapturePath(folder, name).toUtf8();
        const bool fits = !path.isEmpty() && path.size() < static_cast<int>(size);
        std::memset(field, 0, size);
        if (fits)
            std::memcpy(field, path.constData(), static_cast<std::size_t>(path.size()));
        // A part without a path is not written, so that no path names a file that does not exist.
        return EventPicPart{fits ? offset : 0, fits ? length : 0, name};
    };
    parts.tBig = part(alarm->bigPath, sizeof alarm->bigPath, alarm->bigOffset, alarm->bigLength, stem + "-1.jpg");
    if (alarm->hasPictureParts) {
        parts.tSmall =
            part(alarm->smallPath, sizeof alarm->smallPath, alarm->smallOffset, alarm->smallLength, stem + "-2.jpg");
        const int faces = qBound(0, alarm->faceCount, JorvSdk::tagAiAlarmInfo::kMaxFaces);
        for (int i = 0; i < faces; ++i) {
            JorvSdk::tagAiAlarmInfo::Face& face = alarm->faces[i];
            parts.vecFace.push_back(part(face.path, sizeof face.path, face.offset, face.length,
                                         QStringLiteral("%1-3-%2.jpg").arg(stem).arg(i + 1)));
        }
    }
    if (save && !CaptureFolder().isEmpty()) {
        auto files = std::make_unique<EventFileInfo>();
        files->strPicFolder = folder;
        files->strPicName = parts.tBig.strName;
        files->baPicData = EventFileInfo::Copy(alarm->pictureData, alarm->pictureLength);
        files->bHasPicParts = alarm->hasPictureParts;
        files->tPicInfo = std::move(parts);
        state->files.Enqueue(std::move(files));
    }
    return true;
}

} // namespace Ambrel::Intake
