#include "System/SystemFileDeleter.h"
#include "SystemFixture.h"
#include "support/Wait.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace {

class FileDeleterTest : public SystemFixture
{
protected:
    FileDeleterTest()
    {
        // As a new process finds them.
        SystemFileDeleter::setReservedDevIDs.clear();
        SystemFileDeleter::bInit = false;
        m_deleter = std::make_unique<SystemFileDeleter>();
        SystemFileDeleter::SetSchemeRemover([this](qint64 id) { m_schemesRemoved << id; });
    }

    qint64 AddDevice(const char* name) { return m_host.Devices().Add(host::Device::Camera(name)); }

    /// A capture picture and an IVS folder of the device.
    QStringList MakeFiles(qint64 id)
    {
        const QString picture = Capture(QString("Gate_20260307@%1.jpg").arg(id));
        const QString folder = QGetPictureDirPath() + QString("IvsPic/Gate@%1").arg(id);
        WriteFile(picture, "p");
        WriteFile(folder + "/event.xml", "e");
        return {picture, folder};
    }

    static QString Capture(const QString& name) { return QGetAbsolutePath("./Capture") + '/' + name; }

    static bool AllExist(const QStringList& paths)
    {
        return std::all_of(paths.begin(), paths.end(), [](const QString& path) { return QFileInfo::exists(path); });
    }
    static bool NoneExists(const QStringList& paths)
    {
        return std::none_of(paths.begin(), paths.end(), [](const QString& path) { return QFileInfo::exists(path); });
    }

    void Sweep() { QMetaObject::invokeMethod(m_deleter.get(), "OnDeleteAll"); }

    std::unique_ptr<SystemFileDeleter> m_deleter;
    QList<qint64> m_schemesRemoved;
};

TEST_F(FileDeleterTest, DeletionRemovesOnlyTheDevicesOwnFiles)
{
    const qint64 gone = AddDevice("gone");
    const qint64 kept = AddDevice("kept");
    const QStringList goneFiles = MakeFiles(gone);
    const QStringList keptFiles = MakeFiles(kept);
    // A user's picture, a picture of no device, and a link to files elsewhere.
    const QStringList others{Capture(QString("%1.jpg").arg(gone)), Capture("Snap@0.jpg"), TempPath("elsewhere/x")};
    for (const QString& file : others)
        WriteFile(file, "u");
    QFile::link(TempPath("elsewhere"), QGetPictureDirPath() + QString("IvsPic/link@%1").arg(gone));

    SystemFileDeleter::DeviceManualDeleted(false, kept);
    m_host.Devices().Remove(gone);
    m_host.Devices().Remove(kept);

    // The removals run in order, so once these are gone any other would have run too.
    ASSERT_TRUE(WaitUntil([&] { return NoneExists(goneFiles); }));
    EXPECT_TRUE(AllExist(keptFiles));
    EXPECT_TRUE(AllExist(others));
    // A reserved device keeps its files, not its alarm schemes. The second removal's notice may still be queued.
    EXPECT_TRUE(WaitUntil([&] { return m_schemesRemoved.size() == 2; }));
    EXPECT_EQ(m_schemesRemoved, (QList<qint64>{gone, kept}));
}

TEST_F(FileDeleterTest, ReservationSurvivesAKilledProcess)
{
    const QStringList goneFiles = MakeFiles(41);
    const QStringList keptFiles = MakeFiles(42);
    SystemFileDeleter::DeviceManualDeleted(false, 42);
    EXPECT_EQ(ReadFile(QGetUserConfDirPath() + "ReserveDevs.dat"), "42");

    m_deleter.reset();
    SystemFileDeleter::setReservedDevIDs.clear();
    SystemFileDeleter::bInit = false;
    m_deleter = std::make_unique<SystemFileDeleter>();

    Sweep();
    ASSERT_TRUE(WaitUntil([&] { return NoneExists(goneFiles); }));
    EXPECT_TRUE(AllExist(keptFiles));
}

TEST_F(FileDeleterTest, NothingIsRemovedWhileTheReservationsCannotBeRead)
{
    const QStringList files = MakeFiles(41);
    m_deleter.reset();
    SystemFileDeleter::bInit = false;
    // A folder in place of the file, which no user can read as one.
    QFile::remove(QGetUserConfDirPath() + "ReserveDevs.dat");
    QDir().mkpath(QGetUserConfDirPath() + "ReserveDevs.dat");
    m_deleter = std::make_unique<SystemFileDeleter>();

    Sweep();
    SystemFileDeleter::DeviceManualDeleted(false, 7);
    QCoreApplication::processEvents();
    EXPECT_TRUE(AllExist(files));
    EXPECT_TRUE(QFileInfo(QGetUserConfDirPath() + "ReserveDevs.dat").isDir());
}

TEST_F(FileDeleterTest, FailedDeletionRemovesNothing)
{
    const QStringList files = MakeFiles(99);
    EXPECT_FALSE(m_host.Devices().Remove(99));
    const qint64 later = AddDevice("later");
    const QStringList laterFiles = MakeFiles(later);
    m_host.Devices().Remove(later);

    // Events and removals keep their order, so the first one's turn has passed.
    ASSERT_TRUE(WaitUntil([&] { return NoneExists(laterFiles); }));
    EXPECT_TRUE(AllExist(files));
    EXPECT_EQ(m_schemesRemoved, QList<qint64>{later});
}

TEST_F(FileDeleterTest, ReservedIdsAreReadAsTheyWereWritten)
{
    m_deleter.reset();
    SystemFileDeleter::bInit = false;
    WriteFile(QGetUserConfDirPath() + "ReserveDevs.dat", "5;;x;7");
    m_deleter = std::make_unique<SystemFileDeleter>();
    EXPECT_EQ(SystemFileDeleter::setReservedDevIDs, (QSet<qint64>{5, 7}));

    SystemFileDeleter::DeviceManualDeleted(true, 5);
    EXPECT_EQ(ReadFile(QGetUserConfDirPath() + "ReserveDevs.dat"), "7");
}

} // namespace
