#pragma once

#include "host/Host.h"

#include <QString>

#include <gtest/gtest.h>

#include <string>

/// The library, started on a host that has no devices yet and whose administrator is logged in.
class HostFixture : public testing::Test
{
protected:
    HostFixture();
    ~HostFixture() override;

    /// The camera id of a video channel.
    static QString CameraId(qint64 deviceId, int channel = 0);

    /// Adds an online camera and returns its camera id. The source is a video file or a stream address.
    QString AddCamera(const std::string& name, const QString& source = {});
    /// Logs in a new account that has only these rights, and returns its id.
    int LogInAs(const std::string& name, const host::Rights& rights);

    host::Host m_host;
};
