/*
 * Lays out maps for tests in two places: files in the map folder and entries in the host's store.
 * The constructor empties both; MakeMap then writes a picture and an XML document and registers an
 * entry naming them, and StoredMaps reads back which ids exist. Ids come from a counter that
 * starts at 100 in each fixture object.
 */
#include "MapFixture.h"

#include "Common/GlobalDataCenter.h"
#include "Common/Paths.h"
#include "Emap/private/MapFolder.h"

#include <QDir>
#include <QFile>
#include <QImage>

MapFixture::MapFixture()
{
    // Each test starts with no maps, also when several run in one process.
    QDir(Folder()).removeRecursively();
    const QString store = QString::fromStdString(Common::DataCenter().GetUserConfDirPath() + "EmapStore.json");
    QFile::remove(store);
    m_host.Devices().OpenEmapStore(store);
    // removeRecursively takes the folder itself too, and QFile creates no missing directories, so
    // MakeMap could not write without this.
    QDir().mkpath(Folder());
}

MapFixture::~MapFixture() = default;

QString MapFixture::Folder()
{
    return Ambrel::EmapFiles::Folder();
}

QByteArray MapFixture::Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

qint64 MapFixture::MakeMap(const std::string& name, const QString& body, qint64 parent, QSize size,
                           const QString& rootAttributes)
{
    const qint64 id = m_nextMap++;
    const QString image = QString("Image_%1.png").arg(id);
    const QString document = QString("Emap_%1.xml").arg(id);
    // An empty size leaves out the picture, while the document and the entry still name it.
    if (!size.isEmpty()) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(QColor(90, 140, 90));
        EXPECT_TRUE(picture.save(Folder() + image));
    }
    QFile file(Folder() + document);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<EMAP background=\"%1\" %2>%3</EMAP>\n")
                   .arg(image, rootAttributes, body)
                   .toUtf8());
    file.close();
    ULVOLogic::EmapInfo map;
    map.id = id;
    map.name = name;
    map.parentId = parent;
    map.mapFile = document.toStdString();
    map.imageFile = image.toStdString();
    m_host.Devices().AddEmap(map);
    ULVOLogic::EmapInfo above;
    // A parent has to be made before its child: its entry is read, extended by the new id and
    // stored again under its own id.
    if (parent != -1 && m_host.Devices().GetEmapInfo(parent, above) == 0) {
        above.children.push_back(id);
        m_host.Devices().AddEmap(above);
    }
    return id;
}

qint64 MapFixture::AddDoors(const std::string& name, int doors)
{
    host::Device device;
    device.name = name;
    device.type = DeviceType::AccessController;
    device.AddChannels(UnitType::Door, doors, "Door");
    return m_host.Devices().Add(device);
}

std::vector<qint64> MapFixture::StoredMaps()
{
    std::vector<qint64> ids;
    // Only ids below 1000 are looked up, which leaves room for 900 maps counted from 100.
    for (qint64 id = 0; id < 1000; ++id) {
        ULVOLogic::EmapInfo map;
        if (m_host.Devices().GetEmapInfo(id, map) == 0)
            ids.push_back(id);
    }
    return ids;
}
