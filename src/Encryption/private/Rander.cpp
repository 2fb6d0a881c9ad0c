#include "Encryption/private/Rander.h"

#include "Encryption/EncCommonAPI.h"

#include <QDateTime>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QtEndian>

#include <algorithm>

RanderSimple::RanderSimple()
{
    QString identity = QString::number(QDateTime::currentMSecsSinceEpoch()) + QHostInfo::localHostName() +
                       QHostInfo::localDomainName();
    for (const QNetworkInterface& adapter : QNetworkInterface::allInterfaces())
        identity += adapter.hardwareAddress();
    Seed(qFromBigEndian<quint32>(EncCommonAPI::MD5(identity.toUtf8()).constData()));
}

int RanderSimple::Seed(unsigned int seed)
{
    m_generator.seed(seed);
    return 0;
}

QByteArray RanderSimple::Rand(int count)
{
    QByteArray bytes(qMax(count, 0), '\0');
    std::generate(bytes.begin(), bytes.end(), [this] { return static_cast<char>(m_generator()); });
    return bytes;
}

int RanderForWin::Seed(unsigned int seed)
{
    return Fallback().Seed(seed);
}

QByteArray RanderForWin::Rand(int count)
{
    QByteArray bytes(qMax(count, 0), '\0');
    return FillFromSystemRandom(bytes) ? bytes : Fallback().Rand(count);
}

IRander& RanderForWin::Fallback()
{
    // On demand: listing the network interfaces is slow.
    if (!m_fallback)
        m_fallback = std::make_unique<RanderSimple>();
    return *m_fallback;
}
