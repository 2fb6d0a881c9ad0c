#include "ULVOModel/ACSUserDataManager.h"

namespace ULVOModel {

ACSUserDataManager::ACSUserDataManager(const QString& path)
    : m_connection(Common::OpenSqlite(path))
{
    if (m_connection &&
        !Common::SqliteExecute(m_connection.get(),
                               "CREATE TABLE IF NOT EXISTS ACS_PERSON(CODE INTEGER PRIMARY KEY, CODE_TEXT TEXT UNIQUE "
                               "NOT NULL, USER_ID TEXT NOT NULL, NAME TEXT NOT NULL);"
                               "CREATE INDEX IF NOT EXISTS ACS_PERSON_USER ON ACS_PERSON(USER_ID);"
                               "CREATE TABLE IF NOT EXISTS ACS_CARD(CARD_NO TEXT PRIMARY KEY, OWNER_ID TEXT NOT NULL, "
                               "CARD_TYPE INTEGER NOT NULL DEFAULT 0);"
                               "CREATE INDEX IF NOT EXISTS ACS_CARD_OWNER ON ACS_CARD(OWNER_ID, CARD_TYPE);"))
        m_connection.reset();
    CreateDetailTable();
}

quint32 ACSUserDataManager::GetPersonCode(const QString& codeText) const
{
    if (!m_connection || codeText.isEmpty())
        return 0;
    Common::SqliteStatement query(m_connection.get(), "SELECT CODE FROM ACS_PERSON WHERE CODE_TEXT = ?");
    return query.Bind(codeText).Next() ? static_cast<quint32>(query.Int64(0)) : 0;
}

bool ACSUserDataManager::GetPersonByID(quint32 code, _PERSON& person, bool withCards) const
{
    if (!m_connection || code == 0)
        return false;
    Common::SqliteStatement query(m_connection.get(), "SELECT CODE_TEXT, USER_ID, NAME FROM ACS_PERSON WHERE CODE = ?");
    if (!query.Bind(code).Next())
        return false;
    person.nCode = code;
    person.strCode = query.Text(0);
    person.strUserId = query.Text(1);
    person.strName = query.Text(2);
    if (withCards) {
        // A block-list card decides the person's card type, whatever other cards they hold.
        Common::SqliteStatement cards(m_connection.get(), "SELECT CARD_NO, CARD_TYPE FROM ACS_CARD WHERE OWNER_ID = ? "
                                                          "ORDER BY CARD_TYPE = 4 DESC, CARD_NO LIMIT 1");
        if (cards.Bind(person.strUserId).Next()) {
            person.strCardNo = cards.Text(0);
            person.nCardType = cards.Int(1);
        }
    }
    Common::SqliteStatement details(m_connection.get(), "SELECT SEX, PHONE, ID_NUMBER, PICTURE FROM "
                                                        "ACS_PERSON_DETAIL WHERE CODE_TEXT = ?");
    if (details.Bind(person.strCode).Next()) {
        person.nSex = details.Int(0);
        person.strPhone = details.Text(1);
        person.strIdNumber = details.Text(2);
        person.strPicture = details.Text(3);
    }
    return true;
}

quint32 ACSUserDataManager::GetPersonByID(const QString& personId, quint32& code, QString& name) const
{
    code = 0;
    if (!m_connection || personId.isEmpty())
        return 0;
    Common::SqliteStatement query(m_connection.get(), "SELECT CODE, NAME FROM ACS_PERSON WHERE USER_ID = ? LIMIT 1");
    if (query.Bind(personId).Next()) {
        code = static_cast<quint32>(query.Int64(0));
        name = query.Text(1);
    }
    return code;
}

quint32 ACSUserDataManager::AddPerson(const _PERSON& person)
{
    if (!m_connection || person.strCode.isEmpty())
        return 0;
    Common::SqliteTransaction transaction(m_connection.get());
    if (!transaction.IsOpen())
        return 0;
    Common::SqliteStatement insert(m_connection.get(),
                                   "INSERT INTO ACS_PERSON(CODE_TEXT, USER_ID, NAME) VALUES(?, ?, ?) "
                                   "ON CONFLICT(CODE_TEXT) DO UPDATE SET USER_ID = excluded.USER_ID, "
                                   "NAME = excluded.NAME");
    if (!insert.Bind(person.strCode, person.strUserId, person.strName).Execute())
        return 0;
    if (!person.strCardNo.isEmpty()) {
        Common::SqliteStatement card(m_connection.get(),
                                     "REPLACE INTO ACS_CARD(CARD_NO, OWNER_ID, CARD_TYPE) VALUES(?, ?, ?)");
        if (!card.Bind(person.strCardNo, person.strUserId, person.nCardType).Execute())
            return 0;
    }
    const quint32 code = GetPersonCode(person.strCode);
    return transaction.Commit() ? code : 0;
}

void ACSUserDataManager::CreateDetailTable()
{
    if (m_connection &&
        !Common::SqliteExecute(m_connection.get(),
                               "CREATE TABLE IF NOT EXISTS ACS_PERSON_DETAIL(CODE_TEXT TEXT PRIMARY "
                               "KEY, SEX INTEGER NOT NULL DEFAULT 0, PHONE TEXT NOT NULL DEFAULT '', "
                               "ID_NUMBER TEXT NOT NULL DEFAULT '', PICTURE TEXT NOT NULL DEFAULT '');"))
        m_connection.reset();
}

quint32 ACSUserDataManager::GetPersonByCard(const QString& cardNumber, quint32& code, QString& name) const
{
    code = 0;
    if (!m_connection || cardNumber.isEmpty())
        return 0;
    Common::SqliteStatement query(m_connection.get(),
                                  "SELECT P.CODE, P.NAME FROM ACS_CARD C JOIN ACS_PERSON P ON P.USER_ID = C.OWNER_ID "
                                  "WHERE C.CARD_NO = ? COLLATE NOCASE LIMIT 1");
    if (query.Bind(cardNumber).Next()) {
        code = static_cast<quint32>(query.Int64(0));
        name = query.Text(1);
    }
    return code;
}

QString ACSUserDataManager::GetShowCardNumber(const QString& cardNumber) const
{
    return cardNumber.toUpper();
}

bool ACSUserDataManager::SavePersonDetails(const _PERSON& person)
{
    if (!m_connection || person.strCode.isEmpty())
        return false;
    Common::SqliteStatement save(m_connection.get(), "REPLACE INTO ACS_PERSON_DETAIL(CODE_TEXT, SEX, PHONE, ID_NUMBER, "
                                                     "PICTURE) VALUES(?, ?, ?, ?, ?)");
    return save.Bind(person.strCode, person.nSex, person.strPhone, person.strIdNumber, person.strPicture).Execute();
}

} // namespace ULVOModel
