#include "Common/Archiver.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

constexpr int kNoTimeLimit = -1;

QString FindProgram()
{
    QStringList folders = qEnvironmentVariable("PATH").split(QDir::listSeparator());
    // A relative entry would let the working folder supply the program.
    folders.erase(std::remove_if(folders.begin(), folders.end(), &QDir::isRelativePath), folders.end());
    return folders.isEmpty() ? QString() : QStandardPaths::findExecutable("7z", folders);
}

} // namespace

Archiver::Archiver(QString password)
    : m_password(std::move(password))
{}

Archiver::Result Archiver::Add(const QString& archive, const QStringList& paths) const
{
    QStringList switches{"a"};
    if (!m_password.isEmpty())
        switches << "-p";
    return Run(switches, QStringList(archive) + paths);
}

Archiver::Result Archiver::List(const QString& archive) const
{
    return Run({"l", "-slt", "-ba"}, {archive});
}

Archiver::Result Archiver::Extract(const QString& archive, const QString& folder) const
{
    return Run({"x", "-o" + QDir(folder).absolutePath()}, {archive});
}

Archiver::Result Archiver::Run(const QStringList& switches, const QStringList& paths) const
{
    const QString program = FindProgram();
    if (program.isEmpty())
        return {false, {}, "The archiver 7z is not installed"};

    // -spd turns wildcards off; absolute paths cannot be taken for switches or list files.
    QStringList arguments = switches + QStringList{"-y", "-bd", "-spd", "--"};
    for (const QString& path : paths)
        arguments << QFileInfo(path).absoluteFilePath();

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LC_ALL", "C.UTF-8");
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForStarted(kNoTimeLimit))
        return {false, {}, process.errorString()};
    // A new archive's password is asked for twice.
    if (!m_password.isEmpty())
        process.write((m_password.toUtf8() + '\n').repeated(2));
    process.closeWriteChannel();
    process.waitForFinished(kNoTimeLimit);

    Result result;
    result.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    result.output = QString::fromUtf8(process.readAllStandardOutput());
    if (!result.ok) {
        result.error = QString::fromUtf8(process.readAllStandardError()).simplified();
        if (result.error.isEmpty())
            result.error = QString("7z ended with code %1").arg(process.exitCode());
    }
    return result;
}
