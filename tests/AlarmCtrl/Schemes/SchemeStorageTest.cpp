/*
 * Changes alarm schemes through the manager and checks what reached the SQLite file, using direct
 * SQL, a listing taken after a restart, and the notices shown. A map of schemes is saved in the
 * background, so a test waits for the notice, calls FinishSave or frees the manager before it
 * trusts the file; a change to a single key is stored when the call returns. Execute prepares the
 * file from outside: it adds a trigger, holds a lock, or builds old tables. The later tests also
 * cover the default alarm list in SystemConfig.ini, which has to follow the removal of devices and
 * schemes.
 */
#include "AlarmCtrl/Schemes/AlarmSchemeDatabaseParser.h"
#include "AlarmCtrl/Schemes/private/DefaultAlarmList.h"
#include "Common/ModuleManager.h"
#include "SchemeFixture.h"
#include "UICommonMdl/IniFile.h"
#include "support/LogCapture.h"
#include "support/Prompts.h"
#include "support/Wait.h"

#include <QDir>

namespace {

// Both keys name the same source and differ only in the alarm type, so a mix-up of types shows in
// the listings. A listing entry reads source:type=mark, as in 7$1$0$0:3=2.
const AlarmTypeInfo kMotion("7$1$0$0", 3);
const AlarmTypeInfo kVideoLost("7$1$0$0", 1);

class SchemeStorage : public SchemeFixture
{
protected:
    /// Returns once a running save has ended and its notice, if any, is shown.
    static void FinishSave()
    {
        // A single change waits for the save; this one has nothing to delete.
        Manager().ModifyAlarmScheme({"none", 1}, AlarmInfo());
        // The notice arrives through the event loop of this thread, so it is not there until
        // events are processed. The second round gives a turn to work queued during the first.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // Builds 300 keys of device 7 that differ only in the channel and share one mark. The mark is
    // stored in the Time column, so a query can tell which save a row came from.
    static AlarmSchemeMap Many(int mark)
    {
        AlarmSchemeMap schemes;
        for (int channel = 0; channel < 300; ++channel)
            schemes.insert({CameraId(7, channel), 3}, Enabled(mark));
        return schemes;
    }

    QString OpenList() const { return m_settings.ReadValue("DefaultAlarm", "OpenList").toString(); }

    UICommonMdl::CIniFile m_settings{QGetUserConfDirPath() + "SystemConfig.ini"};
    // Records for the whole test, so an empty list at the end means that none of its saves
    // announced success.
    NoticeRecorder m_notices;
};

TEST_F(SchemeStorage, EveryPartSurvivesARestart)
{
    AlarmInfo scheme = Enabled();
    scheme.bOnlySave = true;
    scheme.bAttachPic = false;
    scheme.tNotify = {true, false, true, false, true, 1, 45};
    tagSplitInfo& layout = scheme.tVideoLink.tSplitInfo;
    layout.row = layout.col = 2;
    layout.count = 3;
    // The last four numbers are stored as X1=1, Y1=2, X2=3 and Y2=4. The query near the end of
    // this test reads both X columns first and so expects 1324.
    layout.wnd[3] = {false, 2, 1, 2, 3, 4};
    // Window keys count from 0 here, so a layout of three windows has keys 0 to 2. Key 3 is
    // dropped, and only 0 and 2 come back.
    scheme.tVideoLink.mapWndVideo = {{0, {"12$1$0$0", 5, 1, false, true, 30}},
                                     {2, {"9$0$0$0", -1, AlarmVideoWndInfo::kEmap}},
                                     {3, {"beyond the layout"}}};
    // The first output appears twice and the later entry wins, which gives 7$4$0$1/0/5. The quote
    // and the umlaut in the second name must pass through the SQL unchanged.
    scheme.listAlarmOut = {{"7$4$0$1", true, 1}, {"o'ü", true, 6}, {"7$4$0$1", false, 5}};
    // Door ids are compared as numbers: 009 and 9 are one door, and the later entry makes it
    // always open. 5000000000 does not fit in 32 bits and must still come back whole.
    scheme.listDoor = {{"009", false}, {"5000000000", false}, {"9", true}};
    scheme.listDefenceTime[0] = {};
    // A window may have no length, as 7200 to 7200, but one that ends before it starts, as 9 to 8,
    // is dropped. The others keep their order, even though 0 to 60 comes last.
    scheme.listDefenceTime[6] = {{7200, 7200}, {9, 8}, {0, 60}};
    ASSERT_EQ(Manager().ModifyAlarmScheme({{kMotion, scheme}}), 0);
    ASSERT_TRUE(WaitUntil([&] { return !m_notices.texts.isEmpty(); }));
    EXPECT_EQ(m_notices.texts, QStringList{"Alarm scheme is saved sucessfully."});

    // Without a new manager the values below could come from memory instead of the file.
    AlarmSchemeManager::FreeInstance();
    AlarmInfo read;
    ASSERT_EQ(Manager().GetAlarmInfoByType(kMotion, read), 0);
    EXPECT_TRUE(read.bOpen && read.bOnlySave && !read.bAttachPic);
    const auto& [sound, twinkle, mail, popup, record, stream, time] = read.tNotify;
    EXPECT_EQ(std::tuple(sound, twinkle, mail, popup, record, stream, time),
              std::tuple(true, false, true, false, true, 1, 45));
    EXPECT_TRUE(SplitLayout::IsSame(read.tVideoLink.tSplitInfo, layout));
    ASSERT_EQ(read.tVideoLink.mapWndVideo.keys(), (QList<int>{0, 2}));
    const auto& [camera, preset, cameraStream, open, recorded, seconds] = read.tVideoLink.mapWndVideo[0];
    EXPECT_EQ(std::tuple(camera, preset, cameraStream, open, recorded, seconds),
              std::tuple(QString("12$1$0$0"), 5, 1, false, true, 30));
    EXPECT_EQ(read.tVideoLink.mapWndVideo[2].StreamType, AlarmVideoWndInfo::kEmap);
    EXPECT_TRUE(read.listDefenceTime[0].isEmpty());
    EXPECT_EQ(read.listDefenceTime[6], (DefenceWindows{{7200, 7200}, {0, 60}}));

    QList<AlarmOutInfo> outputs;
    std::list<AlarmDoorInfo> doors;
    Manager().GetAlarmOutByType(kMotion, outputs);
    Manager().GetAlarmDoorByType(kMotion, doors);
    QStringList links;
    for (const AlarmOutInfo& output : outputs)
        links << QString("%1/%2/%3").arg(output.strLinkAlarmID).arg(output.bAutoOpen).arg(output.Time);
    for (const AlarmDoorInfo& door : doors)
        links << QString("%1/%2").arg(door.AlarmLinkDoorID).arg(door.bAlwaysOpen);
    EXPECT_EQ(links.join(' '), "7$4$0$1/0/5 o'ü/1/6 9/1 5000000000/0");

    EXPECT_EQ(Select("select X1 || X2 || Y1 || Y2 from AlarmSplitInfo where windowID = 3"), "1324");
    EXPECT_EQ(Select("select Version from BaseInfo where ModifyTime is not null"), "V2.01.0");

    ASSERT_EQ(Manager().ModifyAlarmScheme(kMotion, AlarmInfo()), 0);
    // An AlarmInfo left at its defaults removes the scheme. The union lists the ids left in all
    // six tables, so the empty result shows that no linked row stays behind.
    EXPECT_EQ(Select("select id from AlarmBaseInfo union all select id from AlarmSplitInfo union all select id from "
                     "AlarmLinkVideoInfo union all select id from AlarmLinkDoorInfo union all select id from "
                     "AlarmLinkAlarmOutInfo union all select id from AlarmDefenceTimeInfo"),
              "");
    // The table of output names is not cleared with the scheme: the two different names used above
    // remain.
    EXPECT_EQ(Select("select count(*) from AlarmLinkAlarmOutID"), "2");
}

TEST_F(SchemeStorage, SingleChangesAreStoredAtOnceWhateverTheKeysOtherFields)
{
    Manager().ModifyAlarmScheme({{kMotion, Enabled(1)}, {kVideoLost, Enabled(1)}}, true);
    AlarmTypeInfo motion = kMotion;
    AlarmTypeInfo videoLost = kVideoLost;
    // Only the source and the type identify a scheme. With these extra fields set, the calls below
    // must still change and remove the stored rows, not add new ones.
    motion.DeviceID = videoLost.DeviceID = 7;
    motion.ChannelNo = videoLost.nSourceParam = 4;
    EXPECT_EQ(Manager().ModifyAlarmScheme(motion, Enabled(2)), 0);
    EXPECT_EQ(Manager().ModifyAlarmScheme(videoLost, AlarmInfo()), 0);
    // Type 31 also stands for type 32: storing it writes both rows with mark 3, and removing it
    // further down takes both away.
    EXPECT_EQ(Manager().ModifyAlarmScheme({"12$1$0$0", 31}, Enabled(3)), 0);
    EXPECT_EQ(ListingAfterRestart(), "12$1$0$0:31=3 12$1$0$0:32=3 7$1$0$0:3=2");
    // Equality has to ignore the extra fields as well, since the channel number 4 is not part of
    // the source text.
    EXPECT_EQ(Schemes().lastKey(), motion);

    EXPECT_EQ(Manager().ModifyAlarmScheme({"12$1$0$0", 31}, AlarmInfo()), 0);
    EXPECT_EQ(ListingAfterRestart(), "7$1$0$0:3=2");
}

TEST_F(SchemeStorage, AFullSavePrunesAndMirrors)
{
    // Motion is switched off and 99 is not a known device, so neither is stored. Type 31 of device
    // 7 brings its 32 along with mark 1, while device 12 gives 32 its own mark 3, which must not
    // be overwritten by the 2 of its 31.
    const AlarmSchemeMap schemes = {{kMotion, AlarmInfo()},
                                    {{"7$1$0$0", 31}, Enabled(1)},
                                    {{"12$1$0$0", 31}, Enabled(2)},
                                    {{"12$1$0$0", 32}, Enabled(3)},
                                    {{"99$1$0$0", 3}, Enabled(4)}};
    const QString ofKnownDevices = "12$1$0$0:31=2 12$1$0$0:32=3 7$1$0$0:31=1 7$1$0$0:32=1";
    // This scheme is missing from the map saved next, so the full save has to delete it.
    Manager().ModifyAlarmScheme(kVideoLost, Enabled());
    Manager().ModifyAlarmScheme(schemes, true);
    FinishSave();
    // Passing true as the second argument keeps a successful save silent.
    EXPECT_TRUE(m_notices.texts.isEmpty());
    EXPECT_EQ(ListingAfterRestart(), ofKnownDevices);

    AlarmSchemeManager::FreeInstance();
    // Without a device manager nobody can say which devices exist, so the scheme of device 99 is
    // kept instead of pruned.
    g_ModuleManager.pDeviceManager = nullptr;
    Manager().ModifyAlarmScheme(schemes, true);
    EXPECT_EQ(ListingAfterRestart(), ofKnownDevices + " 99$1$0$0:3=4");

    Manager().ModifyAlarmScheme(AlarmSchemeMap(), true);
    EXPECT_EQ(ListingAfterRestart(), "");
}

TEST_F(SchemeStorage, TheFileSeesChangesInTheirOrder)
{
    Manager().ModifyAlarmScheme(Many(1), true);
    FinishSave();
    // Stops a save that has ended, then one that runs.
    Manager().ModifyAlarmScheme(Many(2), true);
    Manager().ModifyAlarmScheme(Many(3), true);
    // A single change has to wait for the running save, or that save would write mark 3 over it
    // afterwards.
    Manager().ModifyAlarmScheme(Many(3).lastKey(), Enabled(4));
    Manager().ModifyAlarmScheme(Many(3).firstKey(), AlarmInfo());
    AlarmSchemeManager::FreeInstance();
    // Of the 300 keys one was changed to mark 4 and one removed, which leaves 298 with mark 3. A
    // row with mark 1 or 2 would mean that an earlier save had won.
    EXPECT_EQ(Select("select Time || 'x' || count(*) from AlarmBaseInfo group by Time"), "3x298 4x1");
    EXPECT_EQ(Select("select name from sqlite_master where type = 'index'"), "");
}

TEST_F(SchemeStorage, AFailedStatementUndoesTheWholeChangeAndShowsNoSuccess)
{
    Manager().ModifyAlarmScheme(kMotion, Enabled(1));
    // Type 32 is written only as the companion of 31, so the change fails partway. The abort
    // undoes just the refused insert; rows already written for type 31 go only if the whole
    // transaction is rolled back.
    Execute("create trigger refuse before insert on AlarmUniqueID when new.AlarmType = 32 "
            "begin select raise(abort, 'refused'); end");
    const LogCapture log;
    EXPECT_EQ(Manager().ModifyAlarmScheme({"7$1$0$0", 31}, Enabled(2)), -1);
    EXPECT_EQ(log.Count("AlarmSchemeDatabaseParser ExecOnce failed, error = refused"), 1);
    // The video loss scheme could be stored by itself, but it shares the change with the refused
    // one and must vanish with it.
    Manager().ModifyAlarmScheme({{kVideoLost, Enabled(3)}, {{"7$1$0$0", 31}, Enabled(3)}});
    FinishSave();
    EXPECT_TRUE(m_notices.texts.isEmpty());
    EXPECT_EQ(ListingAfterRestart(), "7$1$0$0:3=1");
}

TEST_F(SchemeStorage, ASaveOnALockedFileKeepsTheOldRowsAndShowsNoSuccess)
{
    Manager().ModifyAlarmScheme(kMotion, Enabled(1));
    // A reader lets the save write, but not commit.
    Execute("begin; select * from AlarmUniqueID");
    Manager().ModifyAlarmScheme({{kVideoLost, Enabled(2)}});
    // The manager holds the new scheme in memory even though the file will not take it, so the
    // difference shows only after the restart.
    EXPECT_TRUE(Manager().IsAlarmTypeActive(kVideoLost));
    // The save must end while the reader still holds its lock. With the rollback first, the commit
    // could succeed.
    FinishSave();
    Execute("rollback");
    EXPECT_TRUE(m_notices.texts.isEmpty());
    EXPECT_EQ(ListingAfterRestart(), "7$1$0$0:3=1");
}

TEST_F(SchemeStorage, SchemesThatCouldNotBeReadAreNotLost)
{
    Manager().ModifyAlarmScheme(kMotion, Enabled(1));
    Execute("alter table AlarmDefenceTimeInfo rename column Day to Unreadable");
    // Starts out filled, so that the empty map below proves that a failed read clears it and hands
    // over no partial result.
    AlarmSchemeMap partial = Schemes();
    EXPECT_EQ(AlarmSchemeDatabaseParser().ReadAlarmScheme(&partial), -1);
    EXPECT_TRUE(partial.isEmpty());
    EXPECT_EQ(ListingAfterRestart(), "");
    // With no schemes loaded, a save would take the file's rows for deleted ones. Changes are
    // therefore refused until the file can be read.
    EXPECT_EQ(Manager().ModifyAlarmScheme({{kVideoLost, Enabled(2)}}), -1);
    EXPECT_EQ(Manager().ModifyAlarmScheme(kMotion, AlarmInfo()), -1);

    Execute("alter table AlarmDefenceTimeInfo rename column Unreadable to Day");
    // The same manager works again once the column is back, with no restart between. Motion is
    // passed as switched off, yet its row with mark 1 stays, because this manager had not been
    // able to load it.
    EXPECT_EQ(Manager().ModifyAlarmScheme({{kVideoLost, Enabled(2)}, {kMotion, AlarmInfo()}}), 0);
    EXPECT_EQ(ListingAfterRestart(), "7$1$0$0:1=2 7$1$0$0:3=1");
}

TEST_F(SchemeStorage, ADamagedOrUnopenableFileFailsEveryChange)
{
    // These bytes lack the SQLite header, so the file is rejected as a database. It must be left
    // exactly as it was, not replaced by a new one.
    const QByteArray junk(4096, 'x');
    m_other.reset();
    WriteFile(Path(), junk);
    EXPECT_EQ(Manager().ModifyAlarmScheme({{kMotion, Enabled()}}), -1);
    EXPECT_EQ(Manager().RemoveByDevId(7), -1);
    EXPECT_EQ(ReadFile(Path()), junk);

    // A directory under the file's name cannot be opened as a database, which tests a failure to
    // open instead of one to read.
    ASSERT_TRUE(QFile::remove(Path()) && QDir().mkdir(Path()));
    EXPECT_EQ(Manager().ModifyAlarmScheme(kMotion, Enabled()), -1);
    EXPECT_EQ(AlarmSchemeDatabaseParser().WriteNotify(kMotion, {}), -1);
    FinishSave();
    EXPECT_TRUE(m_notices.texts.isEmpty());
}

TEST_F(SchemeStorage, AnOldFileIsUpgradedAndItsWildValuesBounded)
{
    // Ids 1 and 2 share one key, id 3 has no source, and the split counts 100000 and -5 are out of
    // range. 65536 rows times 65536 columns would also overflow 32 bits.
    Execute("create table AlarmUniqueID(AlarmUniqueID integer primary key autoincrement NOT NULL, "
            "strEventSource VARCHAR[(1000)], AlarmType integer);"
            "create table AlarmBaseInfo(id integer primary key autoincrement NOT NULL, AlarmUniqueID integer, "
            "bOpen bit, bOpenSound bit, bEmapTwinkle bit, SplitRow integer, SplitCloum integer, SplitCount integer);"
            "insert into AlarmUniqueID values(1, '7$1$0$0', 3), (2, '7$1$0$0', 3), (3, null, 3), (4, '7$1$0$0', 1);"
            "insert into AlarmBaseInfo values(1, 1, 1, 1, 0, 65536, 65536, 100000), (2, 2, 0, 0, 0, 1, 1, 1), "
            "(3, 4, 1, 0, 0, 1, 1, -5)");
    // This first read upgrades the file, so it must come before the queries on its structure. The
    // mark is 0 because the old table has no Time column.
    EXPECT_EQ(Listing(), "7$1$0$0:1=0 7$1$0$0:3=0");
    // The old table has eight columns, numbered 0 to 7, so a higher cid belongs to an added one.
    EXPECT_EQ(Select("select name from pragma_table_info('AlarmBaseInfo') where cid > 7"),
              "bSendEmail bDetailsPopup bSaveRecord StreamType Time bAttachPic bOnlySave");
    EXPECT_EQ(Select("select count(*) from sqlite_master where name not like 'sqlite%'"), "10");
    const AlarmInfo old = Schemes().value(kMotion);
    EXPECT_TRUE(old.bOpen && old.tNotify.bOpenSound && !old.bAttachPic);
    EXPECT_EQ(old.tVideoLink.tSplitInfo.count, 64);
    EXPECT_EQ(Schemes().value(kVideoLost).tVideoLink.tSplitInfo.count, 0);

    EXPECT_EQ(Manager().ModifyAlarmScheme(kMotion, old), 0);
    // The count 100000 was cut to 64, and the windows are stored under id 1, the first of the two
    // rows with this key.
    EXPECT_EQ(Select("select count(*) from AlarmSplitInfo where AlarmUniqueID = 1"), "64");
    // The second row of the key must not take the place of the first.
    EXPECT_EQ(Manager().RemoveByDevId(7), 1);
    // Rows 1, 2 and 4 belong to device 7 and are gone, the duplicate included. Row 3 names no
    // source and therefore no device.
    EXPECT_EQ(Select("select AlarmUniqueID from AlarmUniqueID"), "3");
}

TEST_F(SchemeStorage, RemovingADeviceLeavesThoseWithSimilarIds)
{
    Manager().ModifyAlarmScheme(
        {{{"12$1$0$0", 3}, Enabled()}, {{"12$3$0$5", 2}, Enabled()}, {{"112$1$0$12", 3}, Enabled()}}, true);
    m_settings.WriteValue("DefaultAlarm", "OpenList", "12$1$0$1$3$41;112$1$0$12$3$41;12;7$1");
    // Device 7 has no scheme here, so the result is 0 and its list entry 7$1 stays. Device 12
    // loses two schemes and still returns 1: the result says whether something was removed, not
    // how much.
    EXPECT_EQ(Manager().RemoveByDevId(7), 0);
    EXPECT_EQ(Manager().RemoveByDevId(12), 1);
    // The whole text before the first $ is compared, so 112 is not taken for 12, while the bare
    // entry 12 is removed.
    EXPECT_EQ(OpenList(), "112$1$0$12$3$41;7$1");
    EXPECT_EQ(ListingAfterRestart(), "112$1$0$12:3=20");
}

TEST(DefaultAlarmEntries, AreReadAsSixFieldsWithUnsigned32BitIds)
{
    using Ambrel::DefaultAlarmList::Entry;
    // An entry needs exactly six fields, the last of them reading as 41. The first, fourth and
    // fifth are used and the second and third ignored. An id that is no number, negative or above
    // 4294967295 becomes 0 and does not reject the entry.
    const std::pair<const char*, std::optional<Entry>> cases[] = {
        {"12$0$0$1001$3$41", Entry{12, 1001, 3}},
        {"12$x$y$1001$3$41", Entry{12, 1001, 3}},
        {" 12$0$0$+1001$3$ 41", Entry{12, 1001, 3}},
        {"x$0$0$1001$3$41", Entry{0, 1001, 3}},
        {"12$0$0$x$y$41", Entry{12, 0, 0}},
        {"-12$0$0$-1001$3$41", Entry{0, 0, 3}},
        {"4294967295$0$0$4294967296$3$41", Entry{4294967295LL, 0, 3}},
        {"12$0$0$1001$3$40", std::nullopt},
        {"12$0$0$1001$3$41.0", std::nullopt},
        {"12$0$0$1001$3$41$", std::nullopt},
        {"12$0$0$1001$41", std::nullopt},
        {"12$0$0$1001", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Ambrel::DefaultAlarmList::ReadEntry(text), expected) << text;
}

TEST_F(SchemeStorage, ClosingTheDefaultAlarmsRemovesTheirSchemesAndEntries)
{
    QStringList entries;
    AlarmSchemeMap schemes = {{kVideoLost, Enabled()}};
    for (const auto& [type, unit] :
         {std::pair(DeviceType::Camera, UnitType::Video), std::pair(DeviceType::NetworkRecorder, UnitType::Video),
          std::pair(DeviceType::AlarmHost, UnitType::AlarmInput)}) {
        const qint64 id = m_host.Devices().Add(host::Device{"Device", type}.AddChannels(unit, 1));
        const qint64 channel = m_host.Devices().Find(id)->channels[0].id;
        entries << QString("%1$0$0$%2$3$41").arg(id).arg(channel);
        // The entry names a channel by its id, but a camera's scheme key has 0 in that place.
        // Closing the alarms has to translate one into the other to find the scheme.
        schemes.insert({QString("%1$%2$0$%3").arg(id).arg(unit).arg(type == DeviceType::Camera ? 0 : channel), 3},
                       Enabled());
    }
    // These must stay in place and in order, the empty one included: five fields, a last field
    // other than 41, nothing at all, and a well-formed entry that belongs to none of the devices
    // added above.
    const QString others = "7$1$0$1001$1;7$1$0$1001$1$40;;7$1$0$5$1$41";
    m_settings.WriteValue("DefaultAlarm", "OpenList", entries.join(';') + ';' + others);
    // The new devices must have been announced before the alarms are closed, because the entries
    // are matched against them.
    m_host.Devices().Flush();
    Manager().ModifyAlarmScheme(schemes, true);

    Manager().CloseAlarmAllScheme();
    EXPECT_TRUE(WaitUntil([&] { return m_notices.texts.size() == 1; }));
    EXPECT_EQ(OpenList(), others);
    EXPECT_EQ(ListingAfterRestart(), "7$1$0$0:1=20");
}

} // namespace
