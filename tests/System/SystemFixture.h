#pragma once

#include "Common/Paths.h"
#include "System/qsystem.h"
#include "support/Files.h"
#include "support/HostFixture.h"

class SystemFixture : public HostFixture
{
protected:
    static QSystem& System() { return *QSystem::GetInstance(); }
    static tagSystemSetting& Values() { return System().m_SystemSetting; }
    static tagProductSettings& Product() { return System().m_stProductSettings; }
    static QString UserFile(const char* name) { return QGetUserConfDirPath() + name; }

    void Restart()
    {
        QSystem::DelInstance();
        System().InitAmbrel(m_host.Modules());
    }

    void RestartWith(const char* fileName, const QByteArray& content)
    {
        WriteFile(UserFile(fileName), content);
        Restart();
    }
};
