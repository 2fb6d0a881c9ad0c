#include "RealPlayCtrl/Linkage/QFishLinkCFGManage.h"

#include "Common/ChannelId.h"
#include "Common/Paths.h"
#include "RealPlayCtrl/Linkage/private/LinkageFile.h"

#include <QXmlStreamWriter>

#include <algorithm>

using namespace CameraLinkage;

namespace {

QString FishLinkPath()
{
    return QGetUserConfDirPath() + QStringLiteral("/fishlink.xml");
}

// A ball whose id cannot name a channel, or whose device is gone or cannot be asked for, is not offered.
bool BallUsable(const tagFLBall& ball)
{
    if (Ambrel::ChannelId::FieldCount(ball.id) < 4)
        return false;
    return DeviceKnown(DeviceOf(ball.id)).value_or(false);
}

const tagFLCFG* FindEntry(const QList<tagFLCFG>& list, const QString& id)
{
    const auto entry = std::find_if(list.begin(), list.end(), [&](const tagFLCFG& e) { return e.id == id; });
    return entry == list.end() ? nullptr : &*entry;
}

} // namespace

QFishLinkCFGManage::QFishLinkCFGManage(QObject* parent)
    : QObject(parent)
    , m_file(std::make_unique<LinkageFile>(QStringLiteral("FishLinkList")))
{
    init();
}

QFishLinkCFGManage::~QFishLinkCFGManage()
{
    uninit();
}

void QFishLinkCFGManage::init()
{
    // Reading again must not double every entry that the next save would then store twice.
    m_list.clear();
    loadXML(FishLinkPath());
}

void QFishLinkCFGManage::uninit() {}

bool QFishLinkCFGManage::getLocalFLCFG(tagFLCFG& cfg)
{
    cfg.balls.clear();
    if (const tagFLCFG* entry = FindEntry(m_list, cfg.id)) {
        for (const tagFLBall& ball : entry->balls) {
            if (BallUsable(ball))
                cfg.balls.append(ball);
        }
    }
    return true;
}

bool QFishLinkCFGManage::setLocalFLCFG(const tagFLCFG& cfg)
{
    auto entry = std::find_if(m_list.begin(), m_list.end(), [&](const tagFLCFG& e) { return e.id == cfg.id; });
    if (entry != m_list.end())
        entry->balls = cfg.balls;
    else
        m_list.append(cfg);
    return Save();
}

bool QFishLinkCFGManage::hasConfig(const QString& id)
{
    const tagFLCFG* entry = FindEntry(m_list, id);
    return entry && std::any_of(entry->balls.begin(), entry->balls.end(), BallUsable);
}

void QFishLinkCFGManage::removeLocalFLCFG(const QString& id)
{
    auto entry = std::find_if(m_list.begin(), m_list.end(), [&](const tagFLCFG& e) { return e.id == id; });
    if (entry == m_list.end())
        return;
    m_list.erase(entry);
    Save();
}

void QFishLinkCFGManage::removeLocalFLCFG(long deviceId)
{
    if (RemoveDevice(m_list, deviceId, &tagFLCFG::balls))
        Save();
}

bool QFishLinkCFGManage::Save()
{
    return saveXML(FishLinkPath());
}

bool QFishLinkCFGManage::loadXML(QString path)
{
    return m_file->Load(path, [this](QXmlStreamReader& reader) {
        ForEachChild(reader, QLatin1String("FishLink"), [&] {
            tagFLCFG entry;
            entry.id = reader.attributes().value(QLatin1String("id")).toString();
            ForEachChild(reader, QLatin1String("Ball"), [&] {
                const QXmlStreamAttributes attributes = reader.attributes();
                tagFLBall ball;
                ball.id = attributes.value(QLatin1String("id")).toString();
                ball.ptzEnable = attributes.value(QLatin1String("ptzenable")) == QLatin1String("1");
                ball.ptzX = ReadInt(attributes, QLatin1String("ptzx"));
                ball.ptzY = ReadInt(attributes, QLatin1String("ptzy"));
                ball.ptzZ = ReadInt(attributes, QLatin1String("ptzz"));
                ForEachChild(reader, QLatin1String("Point"), [&] {
                    const QXmlStreamAttributes point = reader.attributes();
                    ball.points.append({ReadInt(point, QLatin1String("fx")), ReadInt(point, QLatin1String("fy")),
                                        ReadInt(point, QLatin1String("bx")), ReadInt(point, QLatin1String("by")),
                                        ReadInt(point, QLatin1String("bz"))});
                    reader.skipCurrentElement();
                });
                entry.balls.append(ball);
            });
            m_list.append(entry);
        });
    });
}

bool QFishLinkCFGManage::saveXML(QString path)
{
    return m_file->Save(path, [this](QXmlStreamWriter& writer) {
        for (const tagFLCFG& entry : qAsConst(m_list)) {
            // An entry without balls stays in memory only.
            if (entry.balls.isEmpty())
                continue;
            writer.writeStartElement(QStringLiteral("FishLink"));
            writer.writeAttribute(QStringLiteral("id"), entry.id);
            for (const tagFLBall& ball : entry.balls) {
                writer.writeStartElement(QStringLiteral("Ball"));
                writer.writeAttribute(QStringLiteral("id"), ball.id);
                writer.writeAttribute(QStringLiteral("ptzenable"),
                                      ball.ptzEnable ? QStringLiteral("1") : QStringLiteral("0"));
                writer.writeAttribute(QStringLiteral("ptzx"), QString::number(ball.ptzX));
                writer.writeAttribute(QStringLiteral("ptzy"), QString::number(ball.ptzY));
                writer.writeAttribute(QStringLiteral("ptzz"), QString::number(ball.ptzZ));
                for (const tagFLPoint& point : ball.points) {
                    writer.writeEmptyElement(QStringLiteral("Point"));
                    writer.writeAttribute(QStringLiteral("fx"), QString::number(point.fx));
                    writer.writeAttribute(QStringLiteral("fy"), QString::number(point.fy));
                    writer.writeAttribute(QStringLiteral("bx"), QString::number(point.bx));
                    writer.writeAttribute(QStringLiteral("by"), QString::number(point.by));
                    writer.writeAttribute(QStringLiteral("bz"), QString::number(point.bz));
                }
                writer.writeEndElement();
            }
            writer.writeEndElement();
        }
    });
}
