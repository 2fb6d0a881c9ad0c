#include "UserMgrCtrl/SecurityQuestionsManager.h"

#include "Common/FileUtil.h"
#include "Common/Paths.h"
#include "Encryption/EncCommonAPI.h"
#include "UICommonMdl/CommonFun.h"

#include <QBuffer>
#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

QString FilePath()
{
    return UICommonMdl::CommonFun::GetHasBackupConfigFileName(QGetUserConfDirPath() + "ClientConfig.xml");
}

/// Adds every Node of the file to `checks` up to a malformed spot, if any; false when it cannot be opened.
bool ReadChecks(QMap<int, QString>& checks, bool* malformed = nullptr)
{
    QFile file(FilePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;

    QXmlStreamReader reader(&file);
    // One root; another name holds no answers.
    if (reader.readNextStartElement() && reader.name() == QLatin1String("ClientConfig")) {
        while (reader.readNextStartElement()) {
            if (reader.name() == QLatin1String("Node"))
                checks[reader.attributes().value("id").toInt()] = reader.attributes().value("check").toString();
            reader.skipCurrentElement();
        }
    }
    if (malformed)
        *malformed = reader.hasError();
    return true;
}

bool WriteChecks(const QMap<int, QString>& checks)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter writer(&buffer);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement("ClientConfig");
    for (auto check = checks.cbegin(); check != checks.cend(); ++check) {
        writer.writeEmptyElement("Node");
        writer.writeAttribute("id", QString::number(check.key()));
        writer.writeAttribute("check", check.value());
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return Common::SaveAtomically(FilePath(), buffer.data(), Common::FileAccess::OwnerOnly);
}

QString Bind(const QByteArray& digest)
{
    QByteArray check;
    EncCommonAPI::FastEnc(digest, EncCommonAPI::GetPCValue(), check);
    return QString::fromLatin1(check);
}

} // namespace

SecurityQuestionsManager::SecurityQuestionsManager(QObject* parent)
    : QObject(parent)
{}

void SecurityQuestionsManager::SetSecurityQuestions(QMap<int, QString>& questions)
{
    m_pending = questions;
}

bool SecurityQuestionsManager::SaveSecurityConfig()
{
    QMap<int, QString> checks;
    for (auto answer = m_pending.cbegin(); answer != m_pending.cend(); ++answer)
        checks[answer.key()] = Bind(EncCommonAPI::MD5(answer.value().toUtf8()));
    return WriteChecks(checks);
}

bool SecurityQuestionsManager::GetSecurityConfig()
{
    return ReadChecks(m_loaded);
}

void SecurityQuestionsManager::GetSecurityQuestions(QMap<int, QString>& out)
{
    out = m_loaded;
}

bool SecurityQuestionsManager::ReplacePCValue()
{
    QMap<int, QString> checks;
    bool malformed = false;
    // Rewriting what a damaged file held up to its fault would drop the rest.
    if (!ReadChecks(checks, &malformed) || malformed)
        return false;

    for (QString& check : checks) {
        QByteArray digest;
        QByteArray oldValue;
        EncCommonAPI::FastUnEnc(check.toLatin1(), digest, oldValue);
        if (digest.isEmpty())
            return false;
        check = Bind(digest);
    }
    return WriteChecks(checks);
}
