#pragma once

#include "AlarmCtrl/Intake/AlarmEventManager.h"
#include "AlarmCtrl/Schemes/AlarmSchemeManager.h"
#include "Common/DeviceLookup.h"
#include "Common/Paths.h"
#include "Common/Sqlite.h"
#include "System/qsystem.h"
#include "support/HostFixture.h"
#include "support/Wait.h"

#include <QDir>
#include <QDirIterator>
#include <QSignalSpy>
#include <QTimer>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

/// Collects what the listeners are given, on the GUI thread.
struct Recorder : IAlarmEventListener, IACSAlarmEventListener
{
    int OnEventOccur(const AlarmEvent& event) override { return Note(alarms, event); }
    int OnEventDisappear(const AlarmEvent& event) override { return Note(alarms, event); }
    int OnACSEventOccur(const AlarmEvent& event) override { return Note(accessEvents, event); }
    int OnACSEventDisappear(const AlarmEvent& event) override { return Note(accessEvents, event); }

    int Note(QList<AlarmEvent>& list, const AlarmEvent& event)
    {
        EXPECT_EQ(QThread::currentThread(), qApp->thread());
        list.append(event);
        return 0;
    }

    QList<AlarmEvent> alarms;
    QList<AlarmEvent> accessEvents;
};

/// A host with a camera (device 7), an access controller (device 12 with two doors and an alarm input) and the
/// alarm manager attached to its SDK, with the recorder listening.
class IntakeFixture : public HostFixture
{
protected:
    static constexpr qint64 kCamera = 7;
    static constexpr qint64 kController = 12;

    IntakeFixture()
    {
        host::Device camera = host::Device::Camera("Gate camera");
        camera.id = kCamera;
        m_host.Devices().Add(camera);
        host::Device controller{"Door controller"};
        controller.id = kController;
        controller.type = DeviceType::AccessController;
        controller.port = 8012;
        controller.AddChannels(UnitType::Door, 2, "Door").AddChannels(UnitType::AlarmInput, 1, "Input");
        m_host.Devices().Add(controller);
        m_host.Devices().Flush();
        EXPECT_EQ(Manager().Init(&m_host.Sdk()), 0);
        Manager().AddListener(&m_recorder);
        Manager().AddACSListener(&m_recorder);
    }

    ~IntakeFixture() override
    {
        AlarmEventManager::FreeInstance();
        AlarmSchemeManager::FreeInstance();
    }

    static AlarmEventManager& Manager() { return *AlarmEventManager::Instance(); }
    static QString CameraSource() { return Ambrel::MakeChannelId(kCamera, UnitType::Video, 0, 0); }

    enum class Scheme
    {
        Armed,
        StoreOnly,
        Disarmed,
        OutsideItsHours
    };

    static void SetScheme(const QString& source, int alarmType, Scheme kind = Scheme::Armed)
    {
        AlarmInfo scheme;
        scheme.bOpen = kind == Scheme::Armed || kind == Scheme::OutsideItsHours;
        if (kind == Scheme::OutsideItsHours) {
            for (DefenceWindows& day : scheme.listDefenceTime)
                day.clear();
        }
        scheme.bOnlySave = kind == Scheme::StoreOnly;
        // A scheme that is not enabled can be kept only with all the others.
        AlarmSchemeMap schemes;
        AlarmSchemeManager::Instance()->GetAlarmScheme(schemes);
        schemes.insert(AlarmTypeInfo(source, alarmType), scheme);
        ASSERT_EQ(AlarmSchemeManager::Instance()->ModifyAlarmScheme(schemes, true), 0);
    }

    /// A report of the camera, as its SDK sends it.
    static host::AlarmModule::Report CameraReport(int alarmType, int state = AlarmState::Occurring)
    {
        host::AlarmModule::Report report;
        qstrcpy(report.head.szChannelID, "7$1$0$0");
        report.head.devID = kCamera;
        report.head.kivAlarmType = alarmType;
        report.head.lSdkAlarmType = alarmType;
        report.head.nAlarmState = state;
        report.head.nAlarmTime = QDateTime(QDate(2024, 5, 1), QTime(8, 30, 15)).toSecsSinceEpoch();
        return report;
    }

    /// A report of a door of the controller.
    static host::AlarmModule::Report DoorReport(int alarmType, int door = 0)
    {
        host::AlarmModule::Report report = CameraReport(alarmType);
        qstrcpy(report.head.szChannelID, qPrintable(QString("12$6$0$%1").arg(door)));
        report.head.devID = kController;
        return report;
    }

    int Inject(host::AlarmModule::Report report) { return m_host.Sdk().Alarm().Inject(std::move(report)); }

    /// The camera's SDK sends `count` reports of the type from a thread of its own; the GUI thread dispatches none of
    /// them before all have been taken in. Their unique ids, in order.
    std::vector<int> InjectBacklog(int count, int alarmType)
    {
        std::vector<int> ids;
        std::thread device([&] {
            for (int i = 0; i < count; ++i)
                ids.push_back(Inject(CameraReport(alarmType)));
        });
        device.join();
        m_host.Sdk().Alarm().Flush();
        return ids;
    }

    /// Lets the SDK and two dispatch periods pass.
    void Settle()
    {
        m_host.Sdk().Alarm().Flush();
        WaitForTwoDispatches();
        m_host.AlarmLog().Flush();
    }

    /// What was queued before the first tick of the dispatch timer has reached the listeners by the second.
    static void WaitForTwoDispatches()
    {
        auto* dispatch = Manager().findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_TRUE(dispatch);
        if (!dispatch->isActive()) {
            QCoreApplication::processEvents();
            return;
        }
        QSignalSpy ticks(dispatch, &QTimer::timeout);
        // Not a check of its own: on a loaded machine the ticks may be late, and what the test checks next tells
        // whether everything arrived.
        static_cast<void>(WaitUntil([&] { return ticks.count() >= 2; }));
    }

    /// The first column of every row.
    static QStringList Select(const char* sql)
    {
        const Common::SqliteConnection log = Common::OpenSqlite(QGetDatabaseDirPath() + "adm_log_alarm.db");
        QStringList values;
        Common::SqliteStatement query(log.get(), sql);
        while (query.Next())
            values << query.Text(0);
        EXPECT_FALSE(query.Failed()) << sql;
        return values;
    }

    static QString CaptureFolder() { return QSystem::GetInstance()->m_SystemSetting.m_strCapturePath; }

    /// Every file below the folder, relative to it.
    static QStringList FilesBelow(const QString& folder)
    {
        QStringList files;
        for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            files << QDir(folder).relativeFilePath(it.next());
        files.sort();
        return files;
    }

    Recorder m_recorder;
};
