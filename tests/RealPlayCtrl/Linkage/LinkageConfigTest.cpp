#include "Common/ModuleManager.h"
#include "Common/Paths.h"
#include "RealPlayCtrl/Linkage/QFishLinkCFGManage.h"
#include "RealPlayCtrl/Linkage/QMasterSlaveConfigManager.h"
#include "support/Files.h"
#include "support/HostFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

QString FishLinkFile()
{
    return QGetUserConfDirPath() + "/fishlink.xml";
}

QString MasterSlaveFile()
{
    return QGetAbsolutePath("MasterSlave.xml");
}

QStringList DamagedCopies(const QString& path)
{
    const QFileInfo info(path);
    return info.dir().entryList({info.fileName() + ".damaged*"}, QDir::Files);
}

tagFLBall Ball(const QString& id, int ptz = 0)
{
    tagFLBall ball;
    ball.id = id;
    ball.ptzEnable = true;
    ball.ptzX = ptz;
    ball.ptzY = -ptz;
    ball.ptzZ = 7;
    ball.points = {{1, 2, 3, 4, 5}, {-6, 7, -8, 9, 2147483647}};
    return ball;
}

JorvSdk::MasterSlaveSecondary Slave(const std::string& id)
{
    JorvSdk::MasterSlaveSecondary slave;
    slave.id = id;
    slave.sn = "SN-" + id;
    slave.ip = "10.0.0.9";
    slave.preset = 4;
    JorvSdk::MasterSlavePoint point;
    point.mx = -1;
    point.sz = 12;
    point.sensorID = 4000000000u;
    slave.points = {point};
    slave.pairs = {{3000000000u, {point, point}}};
    return slave;
}

/// Makes a folder immutable, so that not even the superuser can put a replacement file into it.
class ImmutableFolder
{
public:
    explicit ImmutableFolder(const QString& folder)
        : m_folder(folder)
    {
        m_done = QProcess::execute("chattr", {"+i", m_folder}) == 0;
    }
    ~ImmutableFolder()
    {
        if (m_done)
            QProcess::execute("chattr", {"-i", m_folder});
    }
    bool Done() const { return m_done; }

private:
    QString m_folder;
    bool m_done = false;
};

class LinkageTest : public HostFixture
{
protected:
    QString m_fisheye = AddCamera("Fisheye");
    QString m_ballA = AddCamera("Ball A");
    QString m_ballB = AddCamera("Ball B");
    qint64 DeviceOf(const QString& id) const { return id.section('$', 0, 0).toLongLong(); }
};

} // namespace

TEST_F(LinkageTest, FishLinkSurvivesRestartAndFollowsTheDeviceManager)
{
    {
        QFishLinkCFGManage manager;
        tagFLCFG none{m_fisheye, {Ball(m_ballA)}};
        EXPECT_TRUE(manager.getLocalFLCFG(none));
        EXPECT_TRUE(none.balls.isEmpty());
        EXPECT_FALSE(manager.hasConfig(m_fisheye));
        EXPECT_FALSE(QFile::exists(FishLinkFile()));

        EXPECT_TRUE(manager.setLocalFLCFG({m_fisheye, {Ball(m_ballA, 11), Ball("1$1$0", 5), Ball(m_ballB, -3)}}));
        EXPECT_TRUE(manager.setLocalFLCFG({"empty$1$0$0", {}}));
    }
    const QByteArray saved = ReadFile(FishLinkFile());
    EXPECT_TRUE(saved.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_TRUE(saved.contains("    <FishLink id=\"" + m_fisheye.toUtf8() + "\">")) << saved.constData();
    EXPECT_TRUE(saved.contains("ptzenable=\"1\" ptzx=\"11\" ptzy=\"-11\" ptzz=\"7\""));
    EXPECT_FALSE(saved.contains("empty$1$0$0"));

    QFishLinkCFGManage reread;
    tagFLCFG cfg{m_fisheye, {}};
    ASSERT_TRUE(reread.getLocalFLCFG(cfg));
    // The ball with three fields is kept in the file but never offered.
    ASSERT_EQ(cfg.balls.size(), 2);
    EXPECT_EQ(cfg.balls[0].id, m_ballA);
    EXPECT_EQ(cfg.balls[1].ptzY, 3);
    ASSERT_EQ(cfg.balls[1].points.size(), 2);
    EXPECT_EQ(cfg.balls[1].points[1].bz, 2147483647);
    EXPECT_EQ(cfg.balls[1].points[1].fx, -6);
    EXPECT_TRUE(reread.hasConfig(m_fisheye));

    // A removed ball's device hides it, but it stays stored.
    ASSERT_TRUE(m_host.Devices().Remove(DeviceOf(m_ballA)));
    ASSERT_TRUE(reread.getLocalFLCFG(cfg));
    ASSERT_EQ(cfg.balls.size(), 1);
    EXPECT_EQ(cfg.balls[0].id, m_ballB);
    EXPECT_TRUE(ReadFile(FishLinkFile()).contains(m_ballA.toUtf8()));
}

TEST_F(LinkageTest, FishLinkReadsTolerantlyAndASecondInitDoesNotDouble)
{
    WriteFile(FishLinkFile(), "<FishLinkList><Other><FishLink id=\"x\"/></Other>"
                              "<FishLink id=\"" +
                                  m_fisheye.toUtf8() + "\"><Ball id=\"" + m_ballA.toUtf8() +
                                  "\" ptzenable=\"true\" ptzx=\"99999999999\" ptzy=\"abc\">"
                                  "<Point fx=\"1\"/><Junk><Point fx=\"50\"/></Junk><Point fx=\"2\" by=\"-4\"/>"
                                  "</Ball></FishLink></FishLinkList>");
    QFishLinkCFGManage manager;
    manager.init();
    tagFLCFG cfg{m_fisheye, {}};
    ASSERT_TRUE(manager.getLocalFLCFG(cfg));
    ASSERT_EQ(cfg.balls.size(), 1);
    const tagFLBall& ball = cfg.balls[0];
    EXPECT_FALSE(ball.ptzEnable);
    EXPECT_EQ(ball.ptzX, 0);
    EXPECT_EQ(ball.ptzY, 0);
    ASSERT_EQ(ball.points.size(), 2);
    EXPECT_EQ(ball.points[0].fx, 1);
    EXPECT_EQ(ball.points[1].by, -4);

    ASSERT_TRUE(manager.setLocalFLCFG({m_ballB, {Ball(m_ballA)}}));
    const QByteArray saved = ReadFile(FishLinkFile());
    EXPECT_EQ(saved.count("<FishLink "), 2) << saved.constData();
    EXPECT_TRUE(saved.contains("ptzenable=\"0\""));
}

TEST_F(LinkageTest, DamagedFilesAreSetAsideBeforeTheNextWrite)
{
    const struct
    {
        const char* name;
        QByteArray content;
    } files[] = {{"malformed", "<FishLinkList><FishLink id=\"a$1$0$0\"><Ball id=\"b"},
                 {"foreign root", "<Something><FishLink id=\"a$1$0$0\"/></Something>"}};
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        QFile::remove(FishLinkFile());
        for (const QString& copy : DamagedCopies(FishLinkFile()))
            QFile::remove(QFileInfo(FishLinkFile()).dir().filePath(copy));
        WriteFile(FishLinkFile(), file.content);

        QFishLinkCFGManage manager;
        manager.removeLocalFLCFG(QStringLiteral("absent"));
        EXPECT_EQ(ReadFile(FishLinkFile()), file.content);
        ASSERT_TRUE(manager.setLocalFLCFG({m_fisheye, {Ball(m_ballA)}}));
        const QStringList copies = DamagedCopies(FishLinkFile());
        ASSERT_EQ(copies.size(), 1);
        EXPECT_EQ(ReadFile(QFileInfo(FishLinkFile()).dir().filePath(copies[0])), file.content);
        EXPECT_TRUE(ReadFile(FishLinkFile()).contains("<FishLinkList>"));
    }

    WriteFile(MasterSlaveFile(), "<MasterSlaveList><MasterSlave id=\"m\"");
    QMasterSlaveConfigManager masters;
    JorvSdk::MasterSlaveConfig cfg;
    cfg.id = m_fisheye.toStdString();
    cfg.slaves = {Slave(m_ballA.toStdString())};
    ASSERT_TRUE(masters.setConfig(cfg));
    EXPECT_EQ(DamagedCopies(MasterSlaveFile()).size(), 1);
}

TEST_F(LinkageTest, ASaveThatCannotBeWrittenAnswersFalseAndKeepsTheOldFile)
{
    QFishLinkCFGManage fish;
    ASSERT_TRUE(fish.setLocalFLCFG({m_fisheye, {Ball(m_ballA)}}));
    QMasterSlaveConfigManager masters;
    JorvSdk::MasterSlaveConfig cfg;
    cfg.id = m_fisheye.toStdString();
    cfg.slaves = {Slave(m_ballA.toStdString())};
    ASSERT_TRUE(masters.setConfig(cfg));
    const QByteArray fishBefore = ReadFile(FishLinkFile());
    const QByteArray mastersBefore = ReadFile(MasterSlaveFile());

    {
        ImmutableFolder lockedUser(QFileInfo(FishLinkFile()).absolutePath());
        ImmutableFolder lockedConf(QFileInfo(MasterSlaveFile()).absolutePath());
        if (!lockedUser.Done() || !lockedConf.Done())
            GTEST_SKIP() << "The folders cannot be made immutable here";
        EXPECT_FALSE(fish.setLocalFLCFG({m_fisheye, {Ball(m_ballB)}}));
        cfg.slaves = {Slave(m_ballB.toStdString())};
        EXPECT_FALSE(masters.setConfig(cfg));
    }
    EXPECT_EQ(ReadFile(FishLinkFile()), fishBefore);
    EXPECT_EQ(ReadFile(MasterSlaveFile()), mastersBefore);

    // The change stays in memory.
    tagFLCFG held{m_fisheye, {}};
    ASSERT_TRUE(fish.getLocalFLCFG(held));
    ASSERT_EQ(held.balls.size(), 1);
    EXPECT_EQ(held.balls[0].id, m_ballB);
    JorvSdk::MasterSlaveConfig heldMaster;
    ASSERT_TRUE(masters.getConfig(m_fisheye.toStdString(), heldMaster));
    EXPECT_EQ(heldMaster.slaves.front().id, m_ballB.toStdString());
}

TEST_F(LinkageTest, RemovalByDeviceDropsEveryBallAndSlaveOfIt)
{
    const QString other = AddCamera("Other");
    const QString secondOfA = CameraId(DeviceOf(m_ballA), 1);
    QFishLinkCFGManage fish;
    ASSERT_TRUE(fish.setLocalFLCFG({m_fisheye, {Ball(m_ballA), Ball(m_ballB), Ball(secondOfA)}}));
    ASSERT_TRUE(fish.setLocalFLCFG({m_ballA, {Ball(m_ballB)}}));
    ASSERT_TRUE(fish.setLocalFLCFG({other, {Ball(m_ballB)}}));

    QMasterSlaveConfigManager masters;
    JorvSdk::MasterSlaveConfig cfg;
    cfg.id = m_fisheye.toStdString();
    cfg.slaves = {Slave(m_ballA.toStdString()), Slave(m_ballB.toStdString()), Slave(secondOfA.toStdString())};
    ASSERT_TRUE(masters.setConfig(cfg));

    fish.removeLocalFLCFG(long(DeviceOf(m_ballA)));
    masters.removeConfig(long(DeviceOf(m_ballA)));

    QFishLinkCFGManage fishAgain;
    tagFLCFG entry{m_fisheye, {}};
    ASSERT_TRUE(fishAgain.getLocalFLCFG(entry));
    ASSERT_EQ(entry.balls.size(), 1);
    EXPECT_EQ(entry.balls[0].id, m_ballB);
    EXPECT_FALSE(fishAgain.hasConfig(m_ballA));
    EXPECT_TRUE(fishAgain.hasConfig(other));

    QMasterSlaveConfigManager mastersAgain;
    JorvSdk::MasterSlaveConfig read;
    ASSERT_TRUE(mastersAgain.getConfig(m_fisheye.toStdString(), read));
    ASSERT_EQ(read.slaves.size(), 1u);
    EXPECT_EQ(read.slaves[0].id, m_ballB.toStdString());
}

TEST_F(LinkageTest, MasterSlaveRoundTripKeepsItsLayoutAndUnsignedValues)
{
    for (const quint32 role : {1u, 3u}) {
        SCOPED_TRACE(role);
        QFile::remove(MasterSlaveFile());
        JorvSdk::MasterSlaveConfig cfg;
        cfg.id = m_fisheye.toStdString();
        cfg.sn = "MASTER";
        cfg.role = role;
        cfg.autoTrack = 4294967295u;
        cfg.scenenum = 3000000000u;
        cfg.trackTime[0] = -5;
        cfg.trackTime[1] = 60;
        cfg.engleX = -90;
        cfg.wideView = 2;
        cfg.slaves = {Slave(m_ballA.toStdString())};
        {
            QMasterSlaveConfigManager manager;
            ASSERT_TRUE(manager.setConfig(cfg));
            manager.init();
            ASSERT_TRUE(manager.setConfig(cfg));
        }
        const QByteArray saved = ReadFile(MasterSlaveFile());
        EXPECT_EQ(saved.count("<MasterSlave "), 1) << saved.constData();
        EXPECT_EQ(saved.contains("<PointPair"), role == 1);

        QMasterSlaveConfigManager reread;
        JorvSdk::MasterSlaveConfig read;
        ASSERT_TRUE(reread.getConfig(cfg.id, read));
        EXPECT_EQ(read.sn, "MASTER");
        EXPECT_EQ(read.role, role);
        EXPECT_EQ(read.autoTrack, 4294967295u);
        EXPECT_EQ(read.scenenum, 3000000000u);
        EXPECT_EQ(read.trackTime[0], -5);
        EXPECT_EQ(read.trackTime[1], 60);
        EXPECT_EQ(read.engleX, -90);
        EXPECT_EQ(read.wideView, 2);
        ASSERT_EQ(read.slaves.size(), 1u);
        const JorvSdk::MasterSlaveSecondary& slave = read.slaves[0];
        EXPECT_EQ(slave.ip, "10.0.0.9");
        EXPECT_EQ(slave.preset, 4);
        if (role == 1) {
            EXPECT_TRUE(slave.points.empty());
            ASSERT_EQ(slave.pairs.size(), 1u);
            EXPECT_EQ(slave.pairs[0].index, 3000000000u);
            ASSERT_EQ(slave.pairs[0].points.size(), 2u);
            EXPECT_EQ(slave.pairs[0].points[1].sensorID, 4000000000u);
        } else {
            EXPECT_TRUE(slave.pairs.empty());
            ASSERT_EQ(slave.points.size(), 1u);
            EXPECT_EQ(slave.points[0].mx, -1);
            EXPECT_EQ(slave.points[0].sz, 12);
            EXPECT_EQ(slave.points[0].sensorID, 4000000000u);
        }
    }
}

TEST_F(LinkageTest, MasterSlaveSetAndHasFollowTheirRules)
{
    QMasterSlaveConfigManager manager;
    JorvSdk::MasterSlaveConfig untouched;
    untouched.sn = "caller's";
    EXPECT_FALSE(manager.getConfig("absent", untouched));
    EXPECT_EQ(untouched.sn, "caller's");

    JorvSdk::MasterSlaveConfig lonely;
    lonely.id = "lonely$1$0$0";
    ASSERT_TRUE(manager.setConfig(lonely));
    EXPECT_FALSE(manager.getConfig(lonely.id, untouched));
    EXPECT_TRUE(QFile::exists(MasterSlaveFile()));

    JorvSdk::MasterSlaveConfig cfg;
    cfg.id = m_fisheye.toStdString();
    cfg.slaves = {Slave(m_ballA.toStdString()), Slave(m_ballB.toStdString())};
    ASSERT_TRUE(manager.setConfig(cfg));
    EXPECT_TRUE(manager.hasConfig(m_fisheye));

    // Only the first slave counts: its device gone, the configuration goes, though the second slave's is there.
    ASSERT_TRUE(m_host.Devices().Remove(DeviceOf(m_ballA)));
    EXPECT_FALSE(manager.hasConfig(m_fisheye));
    EXPECT_FALSE(ReadFile(MasterSlaveFile()).contains(m_fisheye.toUtf8()));
    EXPECT_FALSE(manager.getConfig(cfg.id, untouched));

    cfg.slaves = {Slave(m_ballB.toStdString())};
    ASSERT_TRUE(manager.setConfig(cfg));
    cfg.slaves.clear();
    ASSERT_TRUE(manager.setConfig(cfg));
    EXPECT_FALSE(manager.getConfig(cfg.id, untouched));
    EXPECT_FALSE(ReadFile(MasterSlaveFile()).contains(m_fisheye.toUtf8()));
}

TEST_F(LinkageTest, WithoutADeviceManagerNothingIsOfferedOrRemoved)
{
    QMasterSlaveConfigManager masters;
    JorvSdk::MasterSlaveConfig cfg;
    cfg.id = m_fisheye.toStdString();
    cfg.slaves = {Slave(m_ballA.toStdString())};
    ASSERT_TRUE(masters.setConfig(cfg));
    QFishLinkCFGManage fish;
    ASSERT_TRUE(fish.setLocalFLCFG({m_fisheye, {Ball(m_ballA)}}));

    ULVOLogic::IDeviceManager* const devices = g_ModuleManager.pDeviceManager;
    g_ModuleManager.pDeviceManager = nullptr;
    EXPECT_FALSE(masters.hasConfig(m_fisheye));
    EXPECT_FALSE(fish.hasConfig(m_fisheye));
    tagFLCFG entry{m_fisheye, {}};
    EXPECT_TRUE(fish.getLocalFLCFG(entry));
    EXPECT_TRUE(entry.balls.isEmpty());
    g_ModuleManager.pDeviceManager = devices;

    EXPECT_TRUE(masters.hasConfig(m_fisheye));
    EXPECT_TRUE(ReadFile(MasterSlaveFile()).contains(m_fisheye.toUtf8()));
}
