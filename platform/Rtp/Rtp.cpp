#include "Rtp/Rtp.h"

#include "Common/ByteReader.h"

#include <QDataStream>
#include <QNetworkDatagram>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <QUdpSocket>

#include <mutex>

namespace {

constexpr int kOk = 0;
constexpr int kFailed = -1;

constexpr int kDefaultPayloadType = 97;
constexpr int kMaxPort = 65535;
constexpr int kMaxPayloadSize = 1280;
constexpr int kWordSize = 4;

// The header, as RFC 3550 has it.
constexpr int kHeaderSize = 3 * kWordSize;
constexpr quint8 kVersionMask = 0xC0;
constexpr quint8 kVersion2 = 0x80;
constexpr quint8 kHasPadding = 0x20;
constexpr quint8 kHasExtension = 0x10;
constexpr quint8 kSourceCountMask = 0x0F;
constexpr quint8 kPayloadTypeMask = 0x7F;

/// Empty for anything but a sound packet of that type.
QByteArray PayloadOf(const QByteArray& packet, int payloadType)
{
    const Common::ByteReader reader(packet);
    const quint8 flags = reader.Read<quint8>(0).value_or(0);
    if ((flags & kVersionMask) != kVersion2 || (reader.Read<quint8>(1).value_or(0) & kPayloadTypeMask) != payloadType)
        return {};

    int start = kHeaderSize + (flags & kSourceCountMask) * kWordSize;
    if (flags & kHasExtension)
        start += kWordSize * (1 + qbswap(reader.Read<quint16>(start + 2).value_or(0)));
    const int end = packet.size() - (flags & kHasPadding ? static_cast<quint8>(packet.back()) : 0);
    return start < end ? packet.mid(start, end - start) : QByteArray();
}

struct Settings
{
    int payloadType = kDefaultPayloadType;
    RTP_DataCallback callback = nullptr;
    void* user = nullptr;
};

/// A socket on a thread of its own.
class Connection
{
public:
    Connection(const Settings& settings, const QHostAddress& peer, quint16 peerPort)
        : m_settings(settings)
        , m_peer(peer)
        , m_peerPort(peerPort)
    {
        m_socket->moveToThread(&m_thread);
        QObject::connect(m_socket, &QUdpSocket::readyRead, m_socket, [this] { Receive(); });
        QObject::connect(&m_thread, &QThread::finished, m_socket, &QObject::deleteLater);
        m_thread.start();
    }

    ~Connection()
    {
        m_thread.quit();
        m_thread.wait();
    }

    bool Bind(quint16 port)
    {
        const QHostAddress local =
            m_peer.protocol() == QAbstractSocket::IPv4Protocol ? QHostAddress::AnyIPv4 : QHostAddress::AnyIPv6;
        bool bound = false;
        const auto bind = [&] { bound = m_socket->bind(local, port, QUdpSocket::DontShareAddress); };
        QMetaObject::invokeMethod(m_socket, bind, Qt::BlockingQueuedConnection);
        return bound;
    }

    void Send(const QByteArray& samples)
    {
        const auto send = [this, samples] {
            for (int offset = 0; offset < samples.size(); offset += kMaxPayloadSize)
                m_socket->writeDatagram(NextPacket(samples.mid(offset, kMaxPayloadSize)), m_peer, m_peerPort);
        };
        QMetaObject::invokeMethod(m_socket, send, Qt::QueuedConnection);
    }

private:
    QByteArray NextPacket(const QByteArray& payload)
    {
        QByteArray packet;
        QDataStream(&packet, QIODevice::WriteOnly)
            << kVersion2 << static_cast<quint8>(m_settings.payloadType) << m_sequence++ << m_timestamp << m_source;
        m_timestamp += payload.size() / sizeof(qint16);
        return packet + payload;
    }

    void Receive()
    {
        while (m_socket->hasPendingDatagrams()) {
            const QNetworkDatagram datagram = m_socket->receiveDatagram();
            QByteArray payload = PayloadOf(datagram.data(), m_settings.payloadType);
            if (m_settings.callback && !payload.isEmpty() && datagram.senderAddress().isEqual(m_peer))
                m_settings.callback(reinterpret_cast<unsigned char*>(payload.data()), payload.size(), m_settings.user);
        }
    }

    const Settings m_settings;
    const QHostAddress m_peer;
    const quint16 m_peerPort;
    const quint32 m_source = QRandomGenerator::global()->generate();
    quint32 m_timestamp = QRandomGenerator::global()->generate();
    quint16 m_sequence = static_cast<quint16>(QRandomGenerator::global()->generate());
    QThread m_thread;
    QUdpSocket* const m_socket = new QUdpSocket;
};

struct Session
{
    Settings settings;
    std::unique_ptr<Connection> connection;
};

std::mutex g_mutex;
std::unique_ptr<Session> g_session;

/// The old session ends outside the lock, because that waits for its callback, which may be sending.
int Replace(std::unique_ptr<Session> session)
{
    std::unique_lock lock(g_mutex);
    g_session.swap(session);
    lock.unlock();
    session.reset();
    return kOk;
}

} // namespace

int RTP_Create()
{
    return Replace(std::make_unique<Session>());
}

int RTP_SetSDPInfo(const char* sdp)
{
    static const QRegularExpression audioLine(QStringLiteral(R"(^m=audio \S+ RTP/AVP (\d{1,3})\b)"),
                                              QRegularExpression::MultilineOption);
    bool isNumber = true;
    const int type = sdp ? audioLine.match(QString::fromUtf8(sdp)).captured(1).toInt(&isNumber) : kDefaultPayloadType;

    const std::lock_guard lock(g_mutex);
    if (!g_session || g_session->connection || !isNumber || type > kPayloadTypeMask)
        return kFailed;
    g_session->settings.payloadType = type;
    return kOk;
}

int RTP_SetDataReceiveCallback(RTP_DataCallback callback, void* user)
{
    const std::lock_guard lock(g_mutex);
    if (!g_session || g_session->connection)
        return kFailed;
    g_session->settings.callback = callback;
    g_session->settings.user = user;
    return kOk;
}

int RTP_Start(int localPort, const char* peerAddress, int peerPort)
{
    const QHostAddress peer(QString::fromUtf8(peerAddress));
    const std::lock_guard lock(g_mutex);
    if (!g_session || g_session->connection || peer.isNull() || localPort < 0 || localPort > kMaxPort ||
        peerPort <= 0 || peerPort > kMaxPort)
        return kFailed;

    auto connection = std::make_unique<Connection>(g_session->settings, peer, static_cast<quint16>(peerPort));
    if (!connection->Bind(static_cast<quint16>(localPort)))
        return kFailed;
    g_session->connection = std::move(connection);
    return kOk;
}

int RTP_Send(const unsigned char* data, unsigned long length)
{
    const std::lock_guard lock(g_mutex);
    if (!g_session || !g_session->connection || !data || length > std::numeric_limits<int>::max() / 2)
        return kFailed;
    g_session->connection->Send({reinterpret_cast<const char*>(data), static_cast<int>(length)});
    return kOk;
}

int RTP_Destroy()
{
    return Replace(nullptr);
}
