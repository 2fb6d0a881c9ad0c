/*
 * Gives the scheme tests a host with devices and two ways to the schemes: through the manager, and
 * through a separate connection to its database file. The static helpers ask for the manager anew
 * at each call, so they keep working after a test has freed it.
 */
#pragma once

#include "AlarmCtrl/Schemes/AlarmSchemeManager.h"
#include "Common/Paths.h"
#include "Common/Sqlite.h"
#include "support/Files.h"
#include "support/HostFixture.h"

#include <QCoreApplication>

/// A host with the devices 7, 12 and 112, and a second connection to the scheme database.
class SchemeFixture : public HostFixture
{
protected:
    SchemeFixture()
    {
        for (const int id : {7, 12, 112}) {
            host::Device device = host::Device::Camera("Camera");
            device.id = id;
            m_host.Devices().Add(device);
        }
        m_host.Devices().Flush();
    }
    // This runs before the second connection closes and before the host in the base class goes.
    ~SchemeFixture() override { AlarmSchemeManager::FreeInstance(); }

    // The reference keeps no share of the manager, so do not use one obtained before FreeInstance.
    static AlarmSchemeManager& Manager() { return *AlarmSchemeManager::Instance(); }
    static QString Path() { return QGetDatabaseDirPath() + "AlarmScheme.db"; }

    /// `mark` tells schemes apart.
    static AlarmInfo Enabled(int mark = 20)
    {
        AlarmInfo scheme;
        scheme.bOpen = true;
        scheme.tNotify.Time = mark;
        // The mark goes into the notification and the video layout alike, so a test can tell which
        // scheme each linkage came from.
        scheme.tVideoLink.tSplitInfo.row = mark;
        return scheme;
    }

    static AlarmSchemeMap Schemes()
    {
        AlarmSchemeMap schemes;
        Manager().GetAlarmScheme(schemes);
        return schemes;
    }

    /// "source:type=mark" for each scheme.
    static QString Listing()
    {
        QStringList lines;
        const AlarmSchemeMap schemes = Schemes();
        for (auto it = schemes.begin(); it != schemes.end(); ++it)
            lines << QString("%1:%2=%3").arg(it.key().strEventSource).arg(it.key().AlarmType).arg(it->tNotify.Time);
        return lines.join(' ');
    }

    static QString ListingAfterRestart()
    {
        AlarmSchemeManager::FreeInstance();
        return Listing();
    }

    // A failed assertion leaves only this helper; the calling test goes on.
    void Execute(const char* sql) { ASSERT_TRUE(Common::SqliteExecute(m_other.get(), sql)) << sql; }

    /// The first column of every row.
    QString Select(const char* sql)
    {
        QStringList values;
        Common::SqliteStatement query(m_other.get(), sql);
        while (query.Next())
            values << query.Text(0);
        // The loop ends on an error as well as after the last row; this tells the two apart.
        EXPECT_FALSE(query.Failed()) << sql;
        return values.join(' ');
    }

    Common::SqliteConnection m_other = Common::OpenSqlite(Path());
};
