#pragma once

#include <QString>

#include <sys/types.h>

/// What keeps a test or benchmark process away from the user's files and screen: a temporary folder that holds HOME
/// and the data root, and a display of its own. Create it before the QApplication.
class Sandbox
{
public:
    enum class Display
    {
        Offscreen,
        X11 ///< A private Xvfb server, 1920 x 1080, or of the size that AMBREL_SCREEN gives (1366x768, say).
    };

    explicit Sandbox(Display display = Display::Offscreen);
    ~Sandbox();
    Q_DISABLE_COPY(Sandbox)

    /// The temporary folder, without a trailing separator.
    static QString Folder();

private:
    void StartXServer();

    pid_t m_xServer = 0;
};
