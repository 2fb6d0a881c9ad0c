/*
 * Starts the library on the fixture's host before each test and takes its global objects down
 * afterwards. The administrator is logged in before QSystem is given the host's modules.
 */
#include "support/HostFixture.h"

#include "Common/ClientLogCtrl.h"
#include "Common/DeviceLookup.h"
#include "Common/ModuleManager.h"
#include "System/qsystem.h"

HostFixture::HostFixture()
{
    m_host.Users().LogIn(host::UserStore::kAdministrator);
    QSystem::GetInstance()->InitAmbrel(m_host.Modules());
}

HostFixture::~HostFixture()
{
    // This body runs before m_host is destroyed, so the global objects go while the host still
    // exists, and the next test does not inherit them.
    QSystem::DelInstance();
    ClientLogCtrl::DelInstance();
    g_ModuleManager = {};
}

QString HostFixture::CameraId(qint64 deviceId, int channel)
{
    return Ambrel::MakeChannelId(deviceId, UnitType::Video, 0, channel);
}

QString HostFixture::AddCamera(const std::string& name, const QString& source)
{
    return CameraId(m_host.Devices().Add(host::Device::Camera(name, source.toStdString())));
}

int HostFixture::LogInAs(const std::string& name, const host::Rights& rights)
{
    const int userId = m_host.Users().AddUser(name, rights);
    EXPECT_TRUE(m_host.Users().LogIn(name));
    return userId;
}
