#include "System/private/AutostartEntry.h"

#include "Common/FileUtil.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace AutostartEntry {
namespace {

bool IsValidName(const QString& name)
{
    static const QRegularExpression forbidden(R"([/\x00-\x1f])");
    return !name.isEmpty() && !name.contains(forbidden);
}

QString PathOf(const QString& name)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/autostart/" + name + ".desktop";
}

QString EscapedValue(QString value)
{
    return value.replace('\\', "\\\\").replace('\n', "\\n").replace('\r', "\\r").replace('\t', "\\t");
}

QString QuotedArgument(QString argument)
{
    static const QRegularExpression reserved(R"((["`$\\]))");
    return '"' + argument.replace(reserved, R"(\\1)").replace('%', "%%") + '"';
}

} // namespace

bool Add(const QString& name, const QString& command)
{
    QStringList arguments = QFileInfo(command).isFile() ? QStringList{command} : QProcess::splitCommand(command);
    if (!IsValidName(name) || arguments.isEmpty())
        return false;

    for (QString& argument : arguments)
        argument = QuotedArgument(argument);
    const QString entry = QString("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\n")
                              .arg(EscapedValue(name), EscapedValue(arguments.join(' ')));
    return Common::SaveAtomically(PathOf(name), entry.toUtf8());
}

bool Remove(const QString& name)
{
    return IsValidName(name) && Common::RemoveFile(PathOf(name));
}

} // namespace AutostartEntry
