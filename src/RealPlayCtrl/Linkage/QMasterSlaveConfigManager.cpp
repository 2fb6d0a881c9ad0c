#include "RealPlayCtrl/Linkage/QMasterSlaveConfigManager.h"

#include "Common/Paths.h"
#include "RealPlayCtrl/Linkage/private/LinkageFile.h"

#include <QXmlStreamWriter>

#include <algorithm>

using namespace CameraLinkage;
using JorvSdk::MasterSlaveConfig;
using JorvSdk::MasterSlavePoint;
using JorvSdk::MasterSlavePointPair;
using JorvSdk::MasterSlaveSecondary;

namespace {

QString MasterSlavePath()
{
    return QGetAbsolutePath(QStringLiteral("MasterSlave.xml"));
}

// These roles calibrate per scene, so their slaves carry indexed groups of points instead of plain points.
bool UsesPairs(quint32 role)
{
    return role == 1 || role == 5;
}

std::string ReadText(const QXmlStreamAttributes& attributes, QLatin1String name)
{
    return attributes.value(name).toString().toStdString();
}

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// A calibration point's attributes, in the order they are written.
struct PointField
{
    const char* name;
    std::int32_t MasterSlavePoint::*field;
};
constexpr PointField kPointFields[] = {
    {"wx", &MasterSlavePoint::wx}, {"wy", &MasterSlavePoint::wy}, {"mx", &MasterSlavePoint::mx},
    {"my", &MasterSlavePoint::my}, {"sx", &MasterSlavePoint::sx}, {"sy", &MasterSlavePoint::sy},
    {"sz", &MasterSlavePoint::sz},
};
constexpr char kSensorId[] = "sensorID";

MasterSlavePoint ReadPoint(const QXmlStreamAttributes& attributes)
{
    MasterSlavePoint point;
    for (const PointField& field : kPointFields)
        point.*field.field = ReadInt(attributes, QLatin1String(field.name));
    point.sensorID = ReadUInt(attributes, QLatin1String(kSensorId));
    return point;
}

void WritePoint(QXmlStreamWriter& writer, const MasterSlavePoint& point)
{
    writer.writeEmptyElement(QStringLiteral("Point"));
    for (const PointField& field : kPointFields)
        writer.writeAttribute(QLatin1String(field.name), QString::number(point.*field.field));
    writer.writeAttribute(QLatin1String(kSensorId), QString::number(point.sensorID));
}

} // namespace

QMasterSlaveConfigManager::QMasterSlaveConfigManager(QObject* parent)
    : QObject(parent)
    , m_file(std::make_unique<LinkageFile>(QStringLiteral("MasterSlaveList")))
{
    init();
}

QMasterSlaveConfigManager::~QMasterSlaveConfigManager()
{
    uninit();
}

void QMasterSlaveConfigManager::init()
{
    // Reading again must not double every configuration that the next save would then store twice.
    m_list.clear();
    loadXML(MasterSlavePath());
}

void QMasterSlaveConfigManager::uninit() {}

bool QMasterSlaveConfigManager::getConfig(std::string id, MasterSlaveConfig& cfg)
{
    const auto found =
        std::find_if(m_list.cbegin(), m_list.cend(), [&](const MasterSlaveConfig& c) { return c.id == id; });
    if (found == m_list.cend())
        return false;
    cfg = *found;
    return true;
}

bool QMasterSlaveConfigManager::setConfig(const MasterSlaveConfig& cfg)
{
    const auto found =
        std::find_if(m_list.begin(), m_list.end(), [&](const MasterSlaveConfig& c) { return c.id == cfg.id; });
    if (found != m_list.end()) {
        if (cfg.slaves.empty())
            m_list.erase(found);
        else
            *found = cfg;
    } else if (!cfg.slaves.empty()) {
        m_list.append(cfg);
    }
    return Save();
}

bool QMasterSlaveConfigManager::hasConfig(const QString& id)
{
    const std::string key = id.toStdString();
    const QList<MasterSlaveConfig> snapshot = m_list;
    for (const MasterSlaveConfig& cfg : snapshot) {
        if (cfg.id != key || cfg.slaves.empty() || cfg.slaves.front().id.empty())
            continue;
        const std::optional<bool> known = DeviceKnown(DeviceOf(cfg.slaves.front().id));
        // Without a device manager nothing is known to be gone, so nothing is removed.
        if (!known)
            return false;
        if (*known)
            return true;
        removeConfig(id);
    }
    return false;
}

void QMasterSlaveConfigManager::removeConfig(const QString& id)
{
    const std::string key = id.toStdString();
    const auto found =
        std::find_if(m_list.begin(), m_list.end(), [&](const MasterSlaveConfig& c) { return c.id == key; });
    if (found == m_list.end())
        return;
    m_list.erase(found);
    Save();
}

void QMasterSlaveConfigManager::removeConfig(long deviceId)
{
    if (RemoveDevice(m_list, deviceId, &MasterSlaveConfig::slaves))
        Save();
}

bool QMasterSlaveConfigManager::Save()
{
    return saveXML(MasterSlavePath());
}

bool QMasterSlaveConfigManager::loadXML(QString path)
{
    return m_file->Load(path, [this](QXmlStreamReader& reader) {
        ForEachChild(reader, QLatin1String("MasterSlave"), [&] {
            const QXmlStreamAttributes attributes = reader.attributes();
            MasterSlaveConfig cfg;
            cfg.id = ReadText(attributes, QLatin1String("id"));
            cfg.sn = ReadText(attributes, QLatin1String("sn"));
            cfg.autoTrack = ReadUInt(attributes, QLatin1String("autoTrack"));
            cfg.trackTime[0] = ReadInt(attributes, QLatin1String("trackMinTime"));
            cfg.trackTime[1] = ReadInt(attributes, QLatin1String("trackMaxTime"));
            cfg.trackIdleTime = ReadInt(attributes, QLatin1String("trackIdleTime"));
            cfg.expectMul = ReadInt(attributes, QLatin1String("expectMul"));
            cfg.engleX = ReadInt(attributes, QLatin1String("engleX"));
            cfg.engleY = ReadInt(attributes, QLatin1String("engleY"));
            cfg.wideView = ReadInt(attributes, QLatin1String("wideView"));
            cfg.role = ReadUInt(attributes, QLatin1String("role"));
            cfg.scenenum = ReadUInt(attributes, QLatin1String("scenenum"));

            ForEachChild(reader, QLatin1String("Secondary"), [&] {
                const QXmlStreamAttributes slaveAttributes = reader.attributes();
                MasterSlaveSecondary slave;
                slave.id = ReadText(slaveAttributes, QLatin1String("id"));
                slave.sn = ReadText(slaveAttributes, QLatin1String("sn"));
                slave.ip = ReadText(slaveAttributes, QLatin1String("ip"));
                slave.preset = ReadInt(slaveAttributes, QLatin1String("preset"));
                if (UsesPairs(cfg.role)) {
                    ForEachChild(reader, QLatin1String("PointPair"), [&] {
                        MasterSlavePointPair pair;
                        pair.index = ReadUInt(reader.attributes(), QLatin1String("index"));
                        ForEachChild(reader, QLatin1String("Point"), [&] {
                            pair.points.push_back(ReadPoint(reader.attributes()));
                            reader.skipCurrentElement();
                        });
                        slave.pairs.push_back(std::move(pair));
                    });
                } else {
                    ForEachChild(reader, QLatin1String("Point"), [&] {
                        slave.points.push_back(ReadPoint(reader.attributes()));
                        reader.skipCurrentElement();
                    });
                }
                cfg.slaves.push_back(std::move(slave));
            });
            m_list.append(cfg);
        });
    });
}

bool QMasterSlaveConfigManager::saveXML(QString path)
{
    return m_file->Save(path, [this](QXmlStreamWriter& writer) {
        for (const MasterSlaveConfig& cfg : qAsConst(m_list)) {
            // A configuration without slaves stays in memory only.
            if (cfg.slaves.empty())
                continue;
            writer.writeStartElement(QStringLiteral("MasterSlave"));
            writer.writeAttribute(QStringLiteral("id"), Text(cfg.id));
            writer.writeAttribute(QStringLiteral("sn"), Text(cfg.sn));
            writer.writeAttribute(QStringLiteral("autoTrack"), QString::number(cfg.autoTrack));
            writer.writeAttribute(QStringLiteral("trackMinTime"), QString::number(cfg.trackTime[0]));
            writer.writeAttribute(QStringLiteral("trackMaxTime"), QString::number(cfg.trackTime[1]));
            writer.writeAttribute(QStringLiteral("trackIdleTime"), QString::number(cfg.trackIdleTime));
            writer.writeAttribute(QStringLiteral("expectMul"), QString::number(cfg.expectMul));
            writer.writeAttribute(QStringLiteral("engleX"), QString::number(cfg.engleX));
            writer.writeAttribute(QStringLiteral("engleY"), QString::number(cfg.engleY));
            writer.writeAttribute(QStringLiteral("wideView"), QString::number(cfg.wideView));
            writer.writeAttribute(QStringLiteral("role"), QString::number(cfg.role));
            writer.writeAttribute(QStringLiteral("scenenum"), QString::number(cfg.scenenum));
            for (const MasterSlaveSecondary& slave : cfg.slaves) {
                writer.writeStartElement(QStringLiteral("Secondary"));
                writer.writeAttribute(QStringLiteral("id"), Text(slave.id));
                writer.writeAttribute(QStringLiteral("sn"), Text(slave.sn));
                writer.writeAttribute(QStringLiteral("ip"), Text(slave.ip));
                writer.writeAttribute(QStringLiteral("preset"), QString::number(slave.preset));
                if (UsesPairs(cfg.role)) {
                    for (const MasterSlavePointPair& pair : slave.pairs) {
                        writer.writeStartElement(QStringLiteral("PointPair"));
                        writer.writeAttribute(QStringLiteral("index"), QString::number(pair.index));
                        for (const MasterSlavePoint& point : pair.points)
                            WritePoint(writer, point);
                        writer.writeEndElement();
                    }
                } else {
                    for (const MasterSlavePoint& point : slave.points)
                        WritePoint(writer, point);
                }
                writer.writeEndElement();
            }
            writer.writeEndElement();
        }
    });
}
