#include "host/media/LiveStream.h"

#include "host/devices/DeviceManager.h"
#include "host/media/Camera.h"
#include "host/media/Context.h"
#include "host/media/Input.h"
#include "host/media/Pattern.h"
#include "kalp/Log.h"

#include <QRegularExpression>
#include <QUrl>

namespace host::media {

namespace {

using Listener = KWX::IRealStreamListener;

constexpr std::chrono::milliseconds kFirstRetryDelay{250};
constexpr std::chrono::milliseconds kLongestRetryDelay{8000};
constexpr QSize kPatternSize{352, 288};
constexpr Qt::GlobalColor kPatternColour = Qt::darkCyan;

KWX::StreamResult ResultOf(int error)
{
    switch (error) {
    case AVERROR_HTTP_UNAUTHORIZED:
        return KWX::StreamBadPassword;
    case AVERROR_HTTP_FORBIDDEN:
        return KWX::StreamUnauthorized;
    case AVERROR_HTTP_NOT_FOUND:
        return KWX::StreamUnknownChannel;
    case AVERROR(ECONNREFUSED):
    case AVERROR(EHOSTUNREACH):
    case AVERROR(ENETUNREACH):
    case AVERROR(ETIMEDOUT):
        return KWX::StreamDeviceOffline;
    default:
        return KWX::StreamOpenFailed;
    }
}

/// An address that has no account of its own gets the device's.
QByteArray WithAccount(QUrl url, const Device& device)
{
    if (url.userName().isEmpty() && !device.userName.empty()) {
        url.setUserName(QUrl::toPercentEncoding(QString::fromStdString(device.userName)), QUrl::TolerantMode);
        url.setPassword(QUrl::toPercentEncoding(QString::fromStdString(device.password)), QUrl::TolerantMode);
    }
    return url.toEncoded();
}

int OpenPattern(Pattern& pattern, const QString& address)
{
    static const QRegularExpression form(QStringLiteral(R"(^pattern:(?:(\d{2,4})x(\d{2,4}))?:?(.*)$)"));
    const QRegularExpressionMatch match = form.match(address);
    const QSize size(match.captured(1).toInt(), match.captured(2).toInt());
    const QColor colour(match.captured(3));
    return pattern.Open(size.isEmpty() ? kPatternSize : size, colour.isValid() ? colour : kPatternColour);
}

} // namespace

LiveStream::LiveStream(Request request, const Context& context, Feed& feed, Reporter<Listener>& reporter)
    : m_request(std::move(request))
    , m_context(context)
    , m_devices(context.devices)
    , m_feed(feed)
    , m_reporter(reporter)
{}

void LiveStream::Run()
{
    for (auto delay = kFirstRetryDelay;; delay = std::min(2 * delay, kLongestRetryDelay)) {
        const Camera camera = Camera::Find(m_devices, m_request.cameraId);
        const KWX::StreamResult state = camera.State();
        const int error = state == KWX::StreamOk ? Connect(camera) : AVERROR(ENODEV);
        if (m_feed.IsClosed())
            return;

        const KWX::StreamResult result = state == KWX::StreamOk ? ResultOf(error) : state;
        KALP_LOG(Warning, "No video from camera %s: %s", m_request.cameraId.c_str(), ErrorText(error).c_str());

        const bool dropped = std::exchange(m_isRunning, false);
        if (dropped) {
            delay = kFirstRetryDelay;
            m_context.TellConnection(m_request.cameraId, false);
            m_feed.Publish({Packet::Kind::Break});
            // The camera is offline from here on, as its device reports at once, rather than after a try that may
            // wait long for a hung camera.
            m_toldFailure = KWX::StreamDeviceOffline;
            m_reporter.Report([r = m_request](Listener& listener) {
                listener.OnStreamNotify(r.session, r.user);
                listener.OnGetStreamResult(KWX::StreamDeviceOffline, r.session, r.user);
            });
        }
        // Trying a refused password again and again would get the account locked.
        const bool retried = camera.channel && result != KWX::StreamBadPassword;
        if (!retried && m_hasRun) {
            m_feed.Publish({Packet::Kind::End});
            m_reporter.Report(
                [r = m_request, result](Listener& listener) { listener.OnStreamRunState(result, r.session, r.user); });
            return;
        }
        // A stream that has never run is tried on as well, since its camera may be away only for now: its first
        // failure is told in full, as the answer to the request. After that, as after a drop, a try that failed
        // says why the camera is away, once for each new reason, so that a waiting cell neither claims that video
        // is coming nor flickers at every try.
        if (!m_hasRun && !m_toldFailure) {
            m_toldFailure = result;
            ReportFailure(result, error);
        } else if (!dropped && m_toldFailure != result) {
            m_toldFailure = result;
            m_reporter.Report(
                [r = m_request, result](Listener& listener) { listener.OnGetStreamResult(result, r.session, r.user); });
        }
        if (!retried)
            return;
        if (!m_feed.SleepUntil(Clock::now() + delay))
            return;
    }
}

int LiveStream::Connect(const Camera& camera)
{
    const auto cancelled = [this] { return m_feed.IsClosed(); };
    const QString address = QString::fromStdString(
        m_devices.SourceAddress(camera.device->id, camera.channel->number, m_request.streamType));
    m_endTime = std::max(m_endTime, WallClock());

    if (address.startsWith(QLatin1String("rtsp://"), Qt::CaseInsensitive)) {
        Input input(cancelled);
        const int error =
            input.OpenRtsp(WithAccount(QUrl(address), *camera.device), m_request.overUdp, m_request.timeout);
        return error < 0 ? error : Relay(input, false);
    }
    if (address.startsWith(QLatin1String("pattern:"))) {
        Pattern pattern;
        const int error = OpenPattern(pattern, address);
        return error < 0 ? error : Relay(pattern, true);
    }

    Input input(cancelled);
    int error = input.OpenFile(address);
    while (error == 0) {
        const qint64 start = m_endTime;
        error = Relay(input, true);
        if (error == AVERROR_EOF && m_endTime > start) {
            input.Seek(0);
            error = 0;
        }
    }
    return error;
}

int LiveStream::Relay(Source& source, bool paced)
{
    std::optional<qint64> shift;
    for (Packet packet; !m_feed.IsClosed();) {
        if (const int error = source.Read(packet); error < 0)
            return error;
        if (!shift)
            shift = m_endTime - packet.data->pts;
        packet.Shift(*shift);
        if (packet.IsVideo()) {
            m_endTime = std::max<qint64>(m_endTime, packet.data->pts + packet.data->duration);
            if (paced && !m_feed.SleepUntil(m_pacer.DueTime(packet.data->dts)))
                break;
        }
        m_feed.Publish(packet);
        if (!std::exchange(m_isRunning, true))
            ReportRunning();
    }
    return AVERROR_EXIT;
}

void LiveStream::ReportRunning()
{
    m_toldFailure.reset();
    if (std::exchange(m_hasRun, true)) {
        m_context.TellConnection(m_request.cameraId, true);
        // A recording starts at the first picture data of its stream, so only a shown stream hears of it again.
        m_reporter.Report([r = m_request](Listener& listener) {
            listener.OnReGetStreamResult(KWX::StreamOk, r.session, r.session, r.user);
            if (!r.forRecording)
                listener.OnFirstStreamOccur(KWX::StreamOk, r.session, r.user);
        });
        return;
    }
    m_reporter.Report([r = m_request](Listener& listener) {
        listener.OnGetStreamResult(KWX::StreamOk, r.session, r.user);
        listener.OnFirstStreamOccur(KWX::StreamOk, r.session, r.user);
    });
}

void LiveStream::ReportFailure(KWX::StreamResult result, int error)
{
    m_reporter.Report([r = m_request, result, error](Listener& listener) {
        if (error == AVERROR(ETIMEDOUT))
            listener.OnStreamTimeOut(r.session, r.user);
        listener.OnGetStreamResult(result, r.session, r.user);
        if (error == AVERROR_DECODER_NOT_FOUND)
            listener.OnOpenFailedNotify(KWX::OpenUnsupported, r.session);
        if (r.forRecording)
            listener.OnFirstStreamOccur(result, r.session, r.user);
    });
}

} // namespace host::media
