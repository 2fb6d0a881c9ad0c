#include "support/Sandbox.h"

#include "Common/GlobalDataCenter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

Sandbox::Sandbox(Display display)
{
    const QString home = Folder() + "/home";
    QDir().mkpath(home);
    QFile::setPermissions(home, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.toUtf8());
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "DISPLAY", "http_proxy", "https_proxy"})
        qunsetenv(name);
    qputenv("LC_ALL", "C.UTF-8");
    Common::DataCenter().SetRootPath((Folder() + "/root").toStdString());

    qputenv("QT_QPA_PLATFORM", display == Display::X11 ? "xcb" : "offscreen");
    if (display == Display::X11)
        StartXServer();
}

Sandbox::~Sandbox()
{
    if (m_xServer > 0) {
        kill(m_xServer, SIGTERM);
        waitpid(m_xServer, nullptr, 0);
    }
}

namespace {

constexpr char kParentFolderVariable[] = "AMBREL_TEST_PARENT_FOLDER";
/// WIDTHxHEIGHT of the private X server's screen.
constexpr char kScreenSizeVariable[] = "AMBREL_SCREEN";

/// A test's child process makes its folder inside its parent's, so that it goes with the parent's even when the child
/// is killed and cannot remove its own.
QString FolderPattern()
{
    const QString parent = qEnvironmentVariable(kParentFolderVariable);
    if (!parent.isEmpty() && QFileInfo(parent).isDir())
        return parent + "/child-XXXXXX";
    return QDir::tempPath() + "/ambrel-test-XXXXXX";
}

} // namespace

QString Sandbox::Folder()
{
    static const QString path = [] {
        static const QTemporaryDir folder(FolderPattern());
        qputenv(kParentFolderVariable, folder.path().toUtf8());
        return folder.path();
    }();
    return path;
}

void Sandbox::StartXServer()
{
    // The server picks a free display itself and writes its number once it is ready.
    int channel[2];
    if (pipe(channel) != 0)
        qFatal("No pipe for Xvfb");
    const QByteArray writeEnd = QByteArray::number(channel[1]);
    // A smaller screen can be asked for, to look at what the tests show on one.
    const QByteArray size = qEnvironmentVariable(kScreenSizeVariable, QStringLiteral("1920x1080")).toLatin1() + "x24";
    m_xServer = fork();
    if (m_xServer == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        execlp("Xvfb", "Xvfb", "-displayfd", writeEnd.constData(), "-screen", "0", size.constData(), "-nolisten", "tcp",
               "-noreset", nullptr);
        _exit(EXIT_FAILURE);
    }
    close(channel[1]);

    QByteArray number;
    for (char digit = 0; read(channel[0], &digit, 1) == 1 && digit != '\n';)
        number += digit;
    close(channel[0]);
    if (number.isEmpty())
        qFatal("Xvfb did not start");
    qputenv("DISPLAY", ":" + number);
    qputenv("QT_XCB_GL_INTEGRATION", "none");
}
