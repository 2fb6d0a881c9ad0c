#pragma once

#include "WindowMessages.h"
#include "host/Host.h"

#include <QString>
#include <QTimer>

#include <memory>
#include <optional>

class QDeviceToEmapInfoManager;

namespace viewer {

/// What a host owes the library for as long as it runs: its folders, the crash handler, the log, the module tables,
/// the host's services with the administrator logged in, and `QSystem::InitAmbrel`. Destroying it ends them in the
/// reverse order. One per process, on the GUI thread, after the QApplication.
class HostDuties
{
public:
    /// Null, with the reason in one line, if the data folder cannot be used. Call it before starting threads of your
    /// own.
    static std::unique_ptr<HostDuties> Start(const QString& dataFolder, QString& error);
    ~HostDuties();
    Q_DISABLE_COPY(HostDuties)

    host::Host& Host() { return *m_host; }
    /// What the library sends to the main window.
    WindowMessages& Messages() { return m_messages; }

private:
    HostDuties() = default;

    /// Before the host, so that it outlives the library's use of it.
    WindowMessages m_messages;

    std::optional<host::Host> m_host;
    /// Which map holds each channel; the map editor keeps it.
    std::unique_ptr<QDeviceToEmapInfoManager> m_emapTable;
    /// Hands what the stream threads freed back to the system now and then, so that a long run stays its size.
    QTimer m_trim;
};

} // namespace viewer
