/*
 * Tests talking to a device in both directions, with simulated audio hardware in place of a
 * microphone and loudspeaker. One test runs a talk session with a camera that echoes what it
 * hears, the other exchanges RTP packets with a plain UDP socket. Both end at the same measure,
 * the sound that the simulated audio says it has played.
 */
#include "KWX/TalkStream.h"
#include "MediaFixture.h"
#include "Rtp/Rtp.h"
#include "support/SimulatedAudio.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

namespace {

class MediaTalk : public MediaFixture, public KWX::ITalkStreamListener
{
protected:
    MediaTalk()
    {
        m_talk.AddListener(this, nullptr);
        m_render.GetFreeAudioPort(1, &m_port);
    }

    // Runs after both tests, so RTP_Destroy is also called where RTP_Create never was. The
    // listener is this object and must be off the list before it is gone.
    ~MediaTalk() override
    {
        RTP_Destroy();
        m_talk.RemoveListener(this, nullptr);
    }

    int Start(const QString& cameraId) { return m_talk.StartTalk(qPrintable(cameraId), 2, 0, 0, &m_render, nullptr); }

    long OnStartTalkResult(int result, const char*, int session, long, long, long, int, void*) override
    {
        return m_reports.Add("started", session, result);
    }
    long OnStopTalkResult(int result, const char*, void*) override { return m_reports.Add("stopped", result); }

    KWX::ITalkStreamComponent& m_talk = *m_modules.pTalkStreamModule;
    // Members are set up before the constructor's body, so the simulated audio is in place when
    // that body asks for an audio port.
    const std::shared_ptr<SimulatedAudio> m_audio = UseSimulatedAudio(m_host);
};

TEST_F(MediaTalk, DeviceEchoesTheMicrophone)
{
    EXPECT_TRUE(m_reports.Await("started", Start(CameraId(99)), KWX::StreamUnknownChannel));
    EXPECT_EQ(m_talk.GetTalkState(), KWX::TalkIdle);

    const QString camera = AddCamera("Gate");
    const int session = Start(camera);
    ASSERT_EQ(m_render.SetPlaySession(m_port, session), KWX::kOk);
    ASSERT_TRUE(m_reports.Await("started", session));
    EXPECT_EQ(Start(camera), KWX::kAlreadyTalking);
    EXPECT_EQ(m_talk.GetTalkState(), KWX::TalkKind2);

    m_render.SetAudioDataCallback(m_port, m_talk.GetAudioSendFunc(), m_talk.GetAudioSendUser());
    m_audio->present = false;
    EXPECT_EQ(m_render.StartAudioCapture(m_port, 0, 16, 16000), KWX::kFailed);
    m_audio->present = true;
    ASSERT_EQ(m_render.StartAudioCapture(m_port, 0, 16, 16000), KWX::kOk);
    EXPECT_TRUE(WaitUntil([&] { return m_audio->Heard() > 1000; }));

    m_talk.StopTalk(qPrintable(camera), 2);
    EXPECT_TRUE(m_reports.Await("stopped", 0));
    EXPECT_EQ(m_talk.GetTalkState(), KWX::TalkIdle);
}

TEST_F(MediaTalk, RtpCarriesSoundBothWaysAndIgnoresStrangersAndDamage)
{
    QUdpSocket peer;
    QUdpSocket stranger;
    ASSERT_TRUE(peer.bind(QHostAddress(QHostAddress::LocalHost)) && stranger.bind(QHostAddress("127.0.0.2")));
    ASSERT_EQ(m_render.SetPlaySession(m_port, KWX::kRtpTalkSession), KWX::kOk);
    ASSERT_EQ(m_render.StartAudioCapture(m_port, 0, 16, 16000), KWX::kOk);

    RTP_Create();
    RTP_SetSDPInfo("v=0\r\nm=audio 0 RTP/AVP 98\r\n");
    RTP_SetDataReceiveCallback(m_render.GetRtpDataCallback(), m_modules.pRenderModule);
    EXPECT_EQ(RTP_Start(0, "not an address", 1), -1);
    ASSERT_EQ(RTP_Start(0, "127.0.0.1", peer.localPort()), 0);
    const std::vector<unsigned char> samples(2000, 1);
    ASSERT_EQ(RTP_Send(samples.data(), samples.size()), 0);

    ASSERT_TRUE(WaitUntil([&] { return peer.hasPendingDatagrams(); }));
    const QNetworkDatagram sent = peer.receiveDatagram();
    EXPECT_EQ(sent.data().left(2), QByteArray::fromHex("8062"));
    // Twelve bytes of header precede the sound. Of the 2000 bytes sent, the first packet takes
    // 1280, which is 640 samples of 16 bits.
    EXPECT_EQ(sent.data().mid(12), QByteArray(1280, 1));

    stranger.writeDatagram(sent.data().left(100), sent.senderAddress(), sent.senderPort());
    // Nothing at all, half a header, an extension that claims 0xffff words, and padding of 0xff
    // bytes in a packet of 16.
    for (const char* damaged : {"", "80", "9062000000000000000000000000ffff0101", "a06200000000000000000000010101ff"})
        peer.writeDatagram(sent.makeReply(QByteArray::fromHex(damaged)));
    peer.writeDatagram(sent.makeReply(sent.data()));
    EXPECT_TRUE(WaitUntil([&] { return m_audio->Heard() >= 640; }));
    // Exactly the one whole packet, sent last; any sound taken from the stranger or a damaged
    // packet would raise the count.
    EXPECT_EQ(m_audio->Heard(), 640);
}

} // namespace
