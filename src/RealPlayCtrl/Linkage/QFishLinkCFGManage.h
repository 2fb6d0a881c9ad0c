#pragma once

#include "Common/Export.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

namespace CameraLinkage {
class LinkageFile;
}

/// One calibration point: fisheye-side coordinates, then ball-side ones. Stored as given.
struct tagFLPoint
{
    qint32 fx = 0;
    qint32 fy = 0;
    qint32 bx = 0;
    qint32 by = 0;
    qint32 bz = 0;
};

/// One PTZ ("ball") camera linked to a fisheye camera.
struct tagFLBall
{
    QString id; ///< Channel id text of the ball camera.
    QList<tagFLPoint> points;
    bool ptzEnable = false;
    qint32 ptzX = 0;
    qint32 ptzY = 0;
    qint32 ptzZ = 0;
};

/// One fisheye camera and the balls linked to it.
struct tagFLCFG
{
    QString id; ///< Channel id text of the fisheye camera; the key.
    QList<tagFLBall> balls;
};

/// The fisheye-to-PTZ linkage of the client, kept in memory and mirrored whole in "fishlink.xml" of the user
/// configuration folder after every change. Caller's thread; no lock. Create it after `QSystem::InitAmbrel`: balls
/// are offered only when the host's device manager still knows their device.
class AMBREL_EXPORT QFishLinkCFGManage : public QObject
{
    Q_OBJECT

public:
    /// Reads the file.
    explicit QFishLinkCFGManage(QObject* parent = nullptr);
    /// Writes nothing: the file already holds the last change.
    ~QFishLinkCFGManage() override;

    /// Reads the file again, in place of what is in memory.
    void init();
    void uninit();

    /// Fills the balls of `cfg` with those of the entry of its id whose device is still known. Always true; no
    /// entry gives no balls.
    bool getLocalFLCFG(tagFLCFG& cfg);
    /// Stores the balls of `cfg` under its id and saves. False when the file could not be written; the change is
    /// kept in memory.
    bool setLocalFLCFG(const tagFLCFG& cfg);
    /// Whether the entry of the id has a ball whose device is still known.
    bool hasConfig(const QString& id);
    void removeLocalFLCFG(const QString& id);
    /// Forgets the fisheye cameras of a removed device, and every ball of it linked to other fisheye cameras.
    void removeLocalFLCFG(long deviceId);

private:
    bool loadXML(QString path);
    bool saveXML(QString path);
    bool Save();

    QList<tagFLCFG> m_list;
    std::unique_ptr<CameraLinkage::LinkageFile> m_file;
};
