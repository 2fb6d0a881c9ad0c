#pragma once

#include "AlarmCtrl/Intake/AlarmEventManager.h"
#include "AlarmCtrl/Schemes/AlarmSchemeManager.h"
#include "Common/DeviceLookup.h"
#include "Common/Paths.h"
#include "Common/Sqlite.h"
#include "support/Clips.h"
#include "support/HostFixture.h"
#include "support/Wait.h"

#include <QDateTime>
#include <QStringList>

/// A host with the gate camera (device 7, with two alarm outputs), the yard camera (device 8, playing a green clip)
/// and an alarm host (device 15, with one output), and the alarm manager attached to its SDK with every linkage made.
class LinkageFixture : public HostFixture
{
protected:
    static constexpr qint64 kGate = 7;
    static constexpr qint64 kYard = 8;
    static constexpr qint64 kAlarmHost = 15;
    static constexpr int kMotion = 3;

    LinkageFixture()
    {
        host::Device gate = host::Device::Camera("Gate camera");
        gate.id = kGate;
        gate.AddChannels(UnitType::AlarmOutput, 2, "Siren");
        m_host.Devices().Add(gate);
        host::Device yard = host::Device::Camera("Yard camera", MakeClip({Qt::darkGreen, 4}).toStdString());
        yard.id = kYard;
        m_host.Devices().Add(yard);
        host::Device panel{"Alarm panel"};
        panel.id = kAlarmHost;
        panel.type = DeviceType::AlarmHost;
        panel.AddChannels(UnitType::AlarmOutput, 1, "Bell");
        m_host.Devices().Add(panel);
        m_host.Devices().Flush();
        EXPECT_EQ(Manager().Init(&m_host.Sdk()), 0);
    }

    ~LinkageFixture() override
    {
        AlarmEventManager::FreeInstance();
        AlarmSchemeManager::FreeInstance();
    }

    static AlarmEventManager& Manager() { return *AlarmEventManager::Instance(); }
    static QString Camera(qint64 deviceId) { return Ambrel::MakeChannelId(deviceId, UnitType::Video, 0, 0); }

    /// The id text of an alarm output: its channel's id at the device manager, then the unit fields.
    QString Output(qint64 deviceId, int number)
    {
        const auto device = m_host.Devices().Find(deviceId);
        const host::Channel* channel = device->FindChannel(UnitType::AlarmOutput, number);
        return QString("%1$4$0$%2").arg(channel->id).arg(number);
    }

    /// A layout of rows x columns single windows.
    static tagSplitInfo Grid(int rows, int columns)
    {
        tagSplitInfo layout;
        layout.row = rows;
        layout.col = columns;
        layout.count = rows * columns;
        for (int i = 0; i < layout.count; ++i)
            layout.wnd[i] = {true, i, i % columns, i / columns, i % columns + 1, i / columns + 1};
        return layout;
    }

    static AlarmOutInfo Out(const QString& id, int seconds, bool automatic = true)
    {
        AlarmOutInfo output;
        output.strLinkAlarmID = id;
        output.Time = seconds;
        output.bAutoOpen = automatic;
        return output;
    }

    static AlarmVideoWndInfo Window(const QString& camera, int seconds = 20, int streamType = 1, int preset = -1)
    {
        AlarmVideoWndInfo window;
        window.strLinkDevID = camera;
        window.Time = seconds;
        window.StreamType = streamType;
        window.Preposition = preset;
        return window;
    }

    /// An armed scheme for motion at the gate camera with these links.
    static void SetLinks(const AlarmVideoLinkInfo& video, const QList<AlarmOutInfo>& outputs,
                         const QString& source = Camera(kGate), int alarmType = kMotion)
    {
        AlarmInfo scheme;
        scheme.bOpen = true;
        scheme.tVideoLink = video;
        scheme.listAlarmOut = outputs;
        AlarmSchemeMap schemes;
        AlarmSchemeManager::Instance()->GetAlarmScheme(schemes);
        schemes.insert(AlarmTypeInfo(source, alarmType), scheme);
        ASSERT_EQ(AlarmSchemeManager::Instance()->ModifyAlarmScheme(schemes, true), 0);
    }

    /// A motion alarm of the gate camera, as its SDK reports it; returns the alarm's id in the log.
    int FireMotion()
    {
        host::AlarmModule::Report report;
        qstrcpy(report.head.szChannelID, "7$1$0$0");
        report.head.devID = kGate;
        report.head.kivAlarmType = kMotion;
        report.head.lSdkAlarmType = kMotion;
        report.head.nAlarmState = AlarmState::Occurring;
        report.head.nAlarmTime = QDateTime(QDate(2024, 5, 1), QTime(8, 30, 15)).toSecsSinceEpoch();
        return m_host.Sdk().Alarm().Inject(std::move(report));
    }

    /// The first column of every row of the alarm log.
    static QStringList Select(const QString& sql)
    {
        const Common::SqliteConnection log = Common::OpenSqlite(QGetDatabaseDirPath() + "adm_log_alarm.db");
        QStringList values;
        Common::SqliteStatement query(log.get(), qPrintable(sql));
        while (query.Next())
            values << query.Text(0);
        return values;
    }
};
