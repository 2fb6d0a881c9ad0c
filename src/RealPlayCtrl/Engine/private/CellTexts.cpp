#include "RealPlayCtrl/Engine/private/CellTexts.h"

#include "Common/TextUtil.h"
#include "Common/qcommon.h"
#include "KWX/Playback.h"
#include "KWX/Query.h"
#include "KWX/RealStream.h"
#include "KWX/TalkStream.h"
#include "RealPlayCtrl/Engine/private/CameraIds.h"
#include "System/qsystem.h"
#include "UICommonMdl/IniFile.h"

#include <QCoreApplication>
#include <QDir>

namespace LiveEngine {

namespace {

struct CodeText
{
    int code;
    const char* text;
};

// Spelled as existing translations have them.
constexpr CodeText kResultTexts[] = {
    {KWX::StreamOpenFailed, QT_TRANSLATE_NOOP("QRealPlayFunction", "Video open failed!")},
    {KWX::StreamUnauthorized, QT_TRANSLATE_NOOP("QRealPlayFunction", "Unauthorized!")},
    {KWX::StreamUnknownChannel, QT_TRANSLATE_NOOP("QRealPlayFunction", "Unknow channel!")},
    {KWX::StreamDeviceOffline, QT_TRANSLATE_NOOP("QRealPlayFunction", "Device offline!")},
    {KWX::StreamBadUserName, QT_TRANSLATE_NOOP("QRealPlayFunction", "User name unvalid!")},
    {KWX::StreamBadPassword, QT_TRANSLATE_NOOP("QRealPlayFunction", "Password unvalid!")},
};

constexpr CodeText kFailureReasons[] = {
    {KWX::OpenUnsupported, QT_TRANSLATE_NOOP("QRealPlayFunction", "Do not support this operation!")},
    {KWX::OpenNoResources, QT_TRANSLATE_NOOP("QRealPlayFunction", "Insufficient resources!")},
    {KWX::OpenNoData, QT_TRANSLATE_NOOP("QRealPlayFunction", "Failed to get data!")},
    {KWX::OpenPreempted, QT_TRANSLATE_NOOP("QRealPlayFunction", "Preempt resources!")},
    {KWX::OpenNotAllowedOnNet, QT_TRANSLATE_NOOP("QRealPlayFunction", "Not allow on the net!")},
};

template <typename Table>
QString TextOf(const Table& table, int code, const QString& otherwise)
{
    for (const CodeText& row : table) {
        if (row.code == code)
            return QCoreApplication::translate("QRealPlayFunction", row.text);
    }
    return otherwise;
}

QString OpenFailedText()
{
    return QCoreApplication::translate("QRealPlayFunction", "Open video failed!");
}

QString StreamName(int streamType)
{
    switch (streamType) {
    case KWX::StreamMultiPlay:
        return QCoreApplication::translate("QRealPlayFunction", "Multiplay Stream");
    case KWX::StreamAssist:
        return QObject::tr("Assist Stream");
    case KWX::StreamAssist2:
        return QObject::tr("Assist Stream2");
    default:
        return QObject::tr("Main Stream");
    }
}

/// What a port does not report stays 0.
struct StreamFigures
{
    StreamFigures(KWX::IRenderComponent* render, int port)
    {
        if (!render)
            return;
        render->GetPictureSize(port, &width, &height);
        render->GetBitRate(port, &kbitPerSecond);
        render->GetFrameRate(port, &framesPerSecond);
    }

    int width = 0;
    int height = 0;
    double kbitPerSecond = 0;
    int framesPerSecond = 0;
};

void FollowPictureSize(EngineContext& context, const Play_Wnd_Info& record, int width, int height)
{
    const int cell = record.nWndIndex;
    bool changed = false;
    context.records.Update(cell, [&](Play_Wnd_Info& stored) {
        changed = stored.nPicWidth != width || stored.nPicHeight != height;
        stored.nPicWidth = width;
        stored.nPicHeight = height;
    });
    if (changed)
        emit context.events.sgnPictureSize(cell, width, height);
    if (!context.grid)
        return;

    if (record.nFisheyeOpen || record.nSplitMode != SplitMode_None)
        context.grid->SetWndScale(cell, QVideoWindow::Scale_Original, width, height);
    QRect picture;
    context.grid->GetVideoPlayRect(cell, picture);
    if (context.draw)
        context.draw->SetWindowSize(record.nPort, picture.width(), picture.height());
}

} // namespace

QString RequestingText()
{
    return QCoreApplication::translate("QRealPlayFunction", "Video requesting...");
}

QString StreamResultText(int result)
{
    return result == KWX::StreamOk ? QString() : TextOf(kResultTexts, result, OpenFailedText());
}

QString OpenFailureText(int code)
{
    if (code == KWX::OpenUnauthorized)
        return StreamResultText(KWX::StreamUnauthorized);
    return OpenFailedText() + TextOf(kFailureReasons, code, {});
}

QString NameCaption(const Play_Wnd_Info& record)
{
    const CameraAddress camera = ParseCameraId(record.strCameraID).value_or(CameraAddress());
    return QStringLiteral("%1 - %2").arg(
        QString::fromStdString(QCommon::GetDeviceName(camera.deviceId)),
        QString::fromStdString(QCommon::GetChannelName(camera.deviceId, camera.channel)));
}

QString RefreshInfoCaption(EngineContext& context, const Play_Wnd_Info& record)
{
    if (record.nPlayState == PlayState::Emap)
        return record.pEmapView ? record.pEmapView->windowTitle() : QString();

    const StreamFigures figures(context.render, record.nPort);
    FollowPictureSize(context, record, figures.width, figures.height);
    const double cutToTenths = int(figures.kbitPerSecond * 10) / 10.0;
    return StreamName(record.nStreamType) + QStringLiteral(" (%1kbps, %2*%3, %4fps) ")
                                                .arg(cutToTenths)
                                                .arg(figures.width)
                                                .arg(figures.height)
                                                .arg(figures.framesPerSecond);
}

QString BitRateCaption(const EngineContext& context, const Play_Wnd_Info& record)
{
    const StreamFigures figures(context.render, record.nPort);
    return QStringLiteral("%1kbps, %2*%3").arg(int(figures.kbitPerSecond)).arg(figures.width).arg(figures.height);
}

QString PtzTextFile()
{
    return QDir::currentPath() + "/Translate_" + QSystem::GetInstance()->Snapshot().product.m_strLanguageCode + ".ini";
}

std::string PtzText(const char* key)
{
    constexpr int kMaxBytes = 260;
    const QString text = UICommonMdl::CIniFile(PtzTextFile()).ReadValue("String", QString::fromUtf8(key)).toString();
    return Common::CutToBytes(text, kMaxBytes).toStdString();
}

} // namespace LiveEngine
