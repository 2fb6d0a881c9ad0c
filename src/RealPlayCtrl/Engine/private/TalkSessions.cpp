#include "RealPlayCtrl/Engine/private/TalkSessions.h"

#include "KWX/Playback.h"
#include "KWX/Query.h"
#include "KWX/RealStream.h"
#include "KWX/TalkStream.h"
#include "RealPlayCtrl/Engine/private/Prompt.h"
#include "Rtp/Rtp.h"
#include "ULVOLogic/DeviceTypes.h"
#include "kalp/Log.h"

namespace LiveEngine {

namespace {

constexpr int kTalkProvider = 1;
constexpr long kPcm = 0;
constexpr long kBitsPerSample = 16;
constexpr long kSamplesPerSecond = 16000;
constexpr char kSdp[] = "v=0\r\nc=IN IP4 0.0.0.0\r\nm=audio 0 RTP/AVP 97\r\na=rtpmap:97 PCM/16000\r\n\r\n";

/// The talk port that the one RTP session of the process belongs to.
int g_rtpPort = Play_Wnd_Info::kNoTalkPort;

int KindOf(bool kind2)
{
    return kind2 ? KWX::TalkKind2 : KWX::TalkKind1;
}

int Play_Wnd_Info::*TalkFlagOfKind(int kind)
{
    return kind == KWX::TalkKind2 ? &Play_Wnd_Info::nTalkOpen2 : &Play_Wnd_Info::nTalkOpen1;
}

QString CannotOpenText()
{
    return QCoreApplication::translate("QRealPlayFunction",
                                       "Sound talk error,open failed,can not open local to device voice.");
}

void SendOverRtp(unsigned char* data, unsigned long length, void*)
{
    RTP_Send(data, length);
}

} // namespace

int Play_Wnd_Info::*TalkFlagOfDevice(int deviceType)
{
    return TalkFlagOfKind(KindOf(deviceType != DeviceType::Camera && deviceType != DeviceType::TrafficCamera));
}

TalkSessions::TalkSessions(EngineContext& context)
    : m_context(context)
{}

int TalkSessions::SoundTalk(int cell, bool open, bool kind2, int param)
{
    const auto record = m_context.records.Find(cell);
    if (!m_context.talk || !record)
        return TalkError::Failed;
    if ((*record).*TalkFlagOfKind(KindOf(!kind2))) {
        ShowPrompt(CannotOpenText());
        return ResultCode::Ok;
    }
    if (open)
        return StartSoundTalk(cell, *record, KindOf(kind2), param);

    if (record->nTalkPort > 0) {
        m_talks[record->nTalkPort].awaitingStart = false;
        m_context.talk->StopTalk(record->strCameraID.c_str(), KindOf(kind2));
    }
    return ResultCode::Ok;
}

int TalkSessions::StartSoundTalk(int cell, const Play_Wnd_Info& record, int kind, int param)
{
    if (!m_context.render)
        return TalkError::Failed;
    if (record.nTalkPort > 0) {
        ShowPrompt(QCoreApplication::translate("QRealPlayFunction", "Sound talk opening,please wait!"));
        return ResultCode::Ok;
    }
    const QString soundIsOpen =
        QCoreApplication::translate("QRealPlayFunction", "Sound talk error,audio talk has open.");
    if (const auto refusal = RefuseWhileSounding(soundIsOpen, ResultCode::Ok))
        return *refusal;

    const char* cameraId = record.strCameraID.c_str();
    const int session =
        m_context.talk->StartTalk(cameraId, kind, param, m_context.render->GetStreamSink(), m_context.render, nullptr);
    if (session <= 0)
        return session == KWX::kAlreadyTalking ? TalkError::DeviceBusy : TalkError::Failed;
    const int result = TakePort(cell, {Carrier::Component, kind, session, true});
    if (result != ResultCode::Ok)
        m_context.talk->StopTalk(cameraId, kind);
    return result;
}

void TalkSessions::ShowSoundTalkError(bool open, int code)
{
    if (code == TalkError::Failed)
        ShowPrompt(QCoreApplication::translate("QRealPlayFunction", "Sound talk error,param error."));
    if (!open) {
        if (code < 0)
            ShowPrompt(QCoreApplication::translate("QRealPlayFunction", "Sound talk error,Stop failed."));
    } else if (code == TalkError::DeviceBusy) {
        ShowPrompt(QCoreApplication::translate("QRealPlayFunction", "Sound talk error,talking now."));
    } else if (code == TalkError::NoPort) {
        ShowPrompt(QCoreApplication::translate("QRealPlayFunction", "Sound talk error,get render port error."));
    } else if (code == TalkError::NotBound) {
        ShowPrompt(QCoreApplication::translate("QRealPlayFunction", "Sound talk error,band stream and render error."));
    }
}

void TalkSessions::OnStartTalkResultNotify(int result, const QString& cameraId, int session, long audioType,
                                           long bitsPerSample, long samplesPerSecond, int kind)
{
    const auto cell = TalkingCell(cameraId);
    if (!cell)
        return;
    const int port = TalkPortOf(*cell);
    Talk& talk = m_talks[port];
    // It may be the late answer to the camera's previous talk, or to one that another engine started.
    if (talk.carrier != Carrier::Component || (session > 0 && session != talk.session))
        return;
    talk.awaitingStart = false;

    KWX::IRenderComponent& render = *m_context.render;
    if (result == KWX::StreamOk)
        render.SetAudioDataCallback(port, m_context.talk->GetAudioSendFunc(), m_context.talk->GetAudioSendUser());
    if (result == KWX::StreamOk &&
        render.StartAudioCapture(port, audioType, bitsPerSample, samplesPerSecond) == KWX::kOk)
        m_context.records.Set(*cell, TalkFlagOfKind(kind), 1);
    else
        FailToStart(*cell, result == KWX::StreamUnauthorized
                               ? QCoreApplication::translate("QRealPlayFunction", "Unauthorized!")
                               : CannotOpenText());
    emit m_context.events.sgnCheckVideoWindow(*cell);
}

void TalkSessions::OnStopTalkResultNotify(int result, const QString& cameraId)
{
    const auto cell = TalkingCell(cameraId);
    // A stop that comes before the start's answer is that of the camera's previous talk.
    if (!cell || result != KWX::StreamOk || m_talks[TalkPortOf(*cell)].awaitingStart)
        return;
    Release(*cell);
    emit m_context.events.sgnCheckVideoWindow(*cell);
}

void TalkSessions::OnTalkStreamTimeOutNotify(int, const QString& cameraId)
{
    if (const auto cell = TalkingCell(cameraId)) {
        End(*cell);
        emit m_context.events.sgnCheckVideoWindow(*cell);
    }
}

int TalkSessions::OpenVideoTalk(int cell, int localPort, const char* peerAddress, int peerPort, bool withSdp)
{
    if (!peerAddress)
        return TalkError::Failed;
    if (const int result = BeginAtOnce(cell, Carrier::Rtp, KWX::kRtpTalkSession); result != ResultCode::Ok)
        return result;
    const int port = TalkPortOf(cell);
    KWX::IRenderComponent& render = *m_context.render;
    render.SetAudioDataCallback(port, SendOverRtp, m_context.callbackUser);
    if (render.StartAudioCapture(port, kPcm, kBitsPerSample, kSamplesPerSecond) != KWX::kOk)
        return FailToStart(cell, CannotOpenText());

    RTP_Create();
    g_rtpPort = port;
    RTP_SetSDPInfo(withSdp ? kSdp : nullptr);
    RTP_SetDataReceiveCallback(render.GetRtpDataCallback(), &render);
    if (RTP_Start(localPort, peerAddress, peerPort) != 0)
        return FailToStart(cell, CannotOpenText());

    m_context.records.Update(cell, [](Play_Wnd_Info& record) { record.*TalkFlagOfDevice(record.nDevType) = 1; });
    KALP_LOG(Info, "RTP_START(%d) %d %s %d", port, localPort, peerAddress, peerPort);
    return ResultCode::Ok;
}

int TalkSessions::CloseVideoTalk(int cell, bool kind2)
{
    RTP_Destroy();
    const auto record = m_context.records.Find(cell);
    if (!record || record->nTalkPort <= 0)
        return ResultCode::Ok;
    if (m_context.talk)
        m_context.talk->StopTalk(record->strCameraID.c_str(), KindOf(kind2));
    Release(cell);
    KALP_LOG(Info, "RTP_Destroy(%d)", record->nTalkPort);
    return ResultCode::Ok;
}

int TalkSessions::StartAudioCodec(int cell, KWX::AudioDataCallback callback, void* user)
{
    if (const int result = BeginAtOnce(cell, Carrier::Caller, 0); result != ResultCode::Ok)
        return result;
    const int port = TalkPortOf(cell);
    m_context.render->SetAudioDataCallback(port, callback, user);
    if (m_context.render->StartLocalAudioCapture(port, kPcm, kBitsPerSample, kSamplesPerSecond) != KWX::kOk)
        return FailToStart(cell, CannotOpenText());
    return ResultCode::Ok;
}

void TalkSessions::End(int cell)
{
    const auto record = m_context.records.Find(cell);
    if (!record)
        return;
    const auto talk = m_talks.find(record->nTalkPort);
    if (talk != m_talks.end() && talk->second.carrier == Carrier::Component && m_context.talk)
        m_context.talk->StopTalk(record->strCameraID.c_str(), talk->second.kind);
    Release(cell);
}

std::optional<int> TalkSessions::RefuseWhileSounding(const QString& text, int whenSounding) const
{
    int soundingPort = -1;
    if (m_context.render->GetOpenAudioPort(&soundingPort) != KWX::kOk)
        return TalkError::NoPort;
    if (soundingPort <= 0)
        return std::nullopt;
    ShowPrompt(text);
    return whenSounding;
}

int TalkSessions::BeginAtOnce(int cell, Carrier carrier, int session)
{
    if (!m_context.render || !IsGridCell(cell) || TalkPortOf(cell) > 0)
        return TalkError::Failed;
    if (const auto refusal = RefuseWhileSounding(CannotOpenText(), TalkError::Failed))
        return *refusal;
    return TakePort(cell, {carrier, 0, session});
}

int TalkSessions::TakePort(int cell, const Talk& talk)
{
    int port = Play_Wnd_Info::kNoTalkPort;
    if (m_context.render->GetFreeAudioPort(kTalkProvider, &port) != KWX::kOk || port <= 0)
        return TalkError::NoPort;
    if (talk.session && m_context.render->SetPlaySession(port, talk.session) != KWX::kOk) {
        m_context.render->FreePort(port);
        return TalkError::NotBound;
    }
    m_talks[port] = talk;
    m_context.records.Set(cell, &Play_Wnd_Info::nTalkPort, port);
    return ResultCode::Ok;
}

int TalkSessions::FailToStart(int cell, const QString& text)
{
    End(cell);
    ShowPrompt(text);
    return TalkError::Failed;
}

void TalkSessions::Release(int cell)
{
    const int port = TalkPortOf(cell);
    m_context.records.Update(cell, [](Play_Wnd_Info& record) {
        record.nTalkPort = Play_Wnd_Info::kNoTalkPort;
        record.nTalkOpen1 = record.nTalkOpen2 = 0;
    });
    if (port <= 0 || !m_context.render)
        return;
    m_talks.erase(port);
    m_context.render->StopAudioCapture(port);
    if (port == g_rtpPort) {
        RTP_Destroy();
        g_rtpPort = Play_Wnd_Info::kNoTalkPort;
    }
    m_context.render->FreePort(port);
}

std::optional<int> TalkSessions::TalkingCell(const QString& cameraId) const
{
    if (!m_context.talk || !m_context.render)
        return std::nullopt;
    return m_context.records.FirstCellWhere([camera = cameraId.toStdString()](const Play_Wnd_Info& record) {
        return record.nTalkPort > 0 && record.strCameraID == camera;
    });
}

int TalkSessions::TalkPortOf(int cell) const
{
    return m_context.records.Find(cell)->nTalkPort;
}

} // namespace LiveEngine
