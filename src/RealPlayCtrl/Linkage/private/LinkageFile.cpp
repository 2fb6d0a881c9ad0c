#include "RealPlayCtrl/Linkage/private/LinkageFile.h"

#include "Common/ChannelId.h"
#include "Common/FileUtil.h"
#include "Common/ModuleManager.h"
#include "ULVOLogic/IDeviceManager.h"
#include "kalp/Log.h"

#include <QFile>
#include <QXmlStreamWriter>

namespace CameraLinkage {

LinkageFile::LinkageFile(QString rootName)
    : m_root(std::move(rootName))
{}

bool LinkageFile::Load(const QString& path, const std::function<void(QXmlStreamReader&)>& readRoot)
{
    m_damaged = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A file that is there but cannot be read must not be replaced by what little is in memory.
        m_damaged = file.exists();
        return false;
    }

    QXmlStreamReader reader(&file);
    if (reader.readNextStartElement()) {
        if (reader.name() == m_root)
            readRoot(reader);
        else
            reader.raiseError(QStringLiteral("unexpected root"));
    }
    if (reader.hasError()) {
        KALP_LOG(Warning, "Cannot read all of %s: %s", qUtf8Printable(path), qUtf8Printable(reader.errorString()));
        m_damaged = true;
    }
    return true;
}

bool LinkageFile::Save(const QString& path, const std::function<void(QXmlStreamWriter&)>& writeChildren)
{
    if (m_damaged) {
        if (!Common::SetDamagedFileAside(path))
            return false;
        m_damaged = false;
    }

    QByteArray content;
    QXmlStreamWriter writer(&content);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(m_root);
    writeChildren(writer);
    writer.writeEndElement();
    writer.writeEndDocument();
    return Common::SaveAtomically(path, content);
}

qint32 ReadInt(const QXmlStreamAttributes& attributes, QLatin1String name)
{
    return attributes.value(name).toInt(nullptr, 10);
}

quint32 ReadUInt(const QXmlStreamAttributes& attributes, QLatin1String name)
{
    return attributes.value(name).toUInt(nullptr, 10);
}

qint64 DeviceOf(const QString& channelId)
{
    return Ambrel::ChannelId::DeviceOf(channelId).value_or(0);
}

std::optional<bool> DeviceKnown(qint64 deviceId)
{
    const ULVOLogic::IDeviceManager* manager = g_ModuleManager.pDeviceManager;
    if (!manager) {
        KALP_LOG(Warning, "No device manager to ask for device %lld", static_cast<long long>(deviceId));
        return std::nullopt;
    }
    ULVOLogic::DeviceInfo record;
    return manager->GetDeviceInfo(deviceId, record) == 0;
}

} // namespace CameraLinkage
