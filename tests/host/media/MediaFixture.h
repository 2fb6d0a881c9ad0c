#pragma once

#include "KWX/Playback.h"
#include "KWX/RealStream.h"
#include "host/media/RenderComponent.h"
#include "host/media/StreamComponent.h"
#include "rtsp/RtspServer.h"
#include "support/Clips.h"
#include "support/Files.h"
#include "support/HostFixture.h"
#include "support/Wait.h"

#include <QWidget>

/// What callbacks have reported, as texts. Callable from any thread.
class Reports
{
public:
    long Add(const char* what, qint64 id, qint64 value = 0)
    {
        const std::lock_guard lock(m_mutex);
        m_reports << Text(what, id, value);
        return 0;
    }

    int Count(const char* what, qint64 id, qint64 value = 0) const
    {
        const std::lock_guard lock(m_mutex);
        return m_reports.count(Text(what, id, value));
    }

    testing::AssertionResult Await(const char* what, qint64 id, qint64 value = 0) const
    {
        if (WaitUntil([&] { return Count(what, id, value) > 0; }))
            return testing::AssertionSuccess();
        const std::lock_guard lock(m_mutex);
        return testing::AssertionFailure() << "only " << m_reports.join(", ").toStdString();
    }

private:
    static QString Text(const char* what, qint64 id, qint64 value)
    {
        return QStringLiteral("%1 %2 %3").arg(what).arg(id).arg(value);
    }

    mutable std::mutex m_mutex;
    QStringList m_reports;
};

/// A shown window, magenta of itself, and an ear on the stream and render components.
class MediaFixture : public HostFixture, private KWX::IRealStreamListener
{
protected:
    static constexpr Qt::GlobalColor kOwnColour = Qt::magenta;

    MediaFixture()
    {
        m_window.setPalette(QPalette(kOwnColour, kOwnColour));
        m_window.setAutoFillBackground(true);
        m_window.resize(300, 240);
        m_window.show();
        m_streams.AddListener(this, nullptr);
        m_render.SetRenderMsgCallback(OnMessage, this);
    }

    ~MediaFixture() override
    {
        m_render.RemoveRenderMsgCallback(OnMessage, this);
        m_streams.RemoveListener(this, nullptr);
    }

    int Request(const QString& cameraId, KWX::StreamSink sink = host::media::kLiveSink)
    {
        return m_session = m_streams.GetStream(qPrintable(cameraId), KWX::StreamMain, sink, nullptr, nullptr, -1, -1);
    }

    void Bind(int session) { ASSERT_EQ(m_render.OpenRender(1, m_window.winId(), session, &m_port), KWX::kOk); }
    void Play(const QString& source) { Bind(Request(AddCamera("Gate", source))); }

    bool Shows(const QColor& colour, const QPoint& point = {150, 100})
    {
        return WaitUntil([&] { return LooksLike(m_window.grab().toImage().pixelColor(point), colour); });
    }

    bool PaintsMore(int frames)
    {
        const qint64 goal = m_host.Media().Painted(m_port).frames + frames;
        return WaitUntil([&] { return m_host.Media().Painted(m_port).frames >= goal; });
    }

    /// The entries that ffprobe shows for a file whose every frame it has decoded, along with its complaints.
    static QByteArray Probe(const QString& path, const QString& entries = "codec_name,width,height")
    {
        return RunTool("ffprobe", "-count_frames -of csv=p=0 -show_entries stream=" + entries + " %1", path)
            .value_or("unreadable");
    }

    host::media::RenderComponent& m_render = m_host.Media().Render();
    host::media::StreamComponent& m_streams = m_host.Media().Streams();
    VeskPluginAPI::IMoudleManager& m_modules = m_host.Modules();
    QWidget m_window;
    Reports m_reports;
    int m_session = 0;
    int m_port = 0;

private:
    static int OnMessage(int port, KWX::RenderMsg* message, void* user)
    {
        Reports& reports = static_cast<MediaFixture*>(user)->m_reports;
        switch (message->type) {
        case KWX::RenderMsg::PictureCaptured:
            return reports.Add("captured", port, message->length);
        case KWX::RenderMsg::FlowControl:
            return reports.Add("hold", port, message->flag);
        case KWX::RenderMsg::DataOver:
            return reports.Add("over", port, message->value);
        case KWX::RenderMsg::FileRefed:
            return reports.Add("file", port, message->result);
        case KWX::RenderMsg::PictureSize:
            return reports.Add("width", port, message->width);
        default:
            return 0;
        }
    }

    long OnGetStreamResult(int result, long session, void*) override { return m_reports.Add("got", session, result); }
    long OnFirstStreamOccur(int value, long session, void*) override { return m_reports.Add("first", session, value); }
    long OnStreamRunState(int state, long session, void*) override { return m_reports.Add("ended", session, state); }
    long OnReGetStreamResult(int, long old, long now, void*) override { return m_reports.Add("again", old, now); }
    long OnStreamNotify(long session, void*) override { return m_reports.Add("dropped", session); }
    long OnStreamTimeOut(long session, void*) override { return m_reports.Add("timeout", session); }
};
