#include "ULVOModel/ACSUserDataManager.h"

#include "Common/LocalTime.h"

#include "ULVOModel/private/DepartmentTree.h"

#include <algorithm>

namespace ULVOModel {

namespace {} // namespace

ACSUserDataManager::ACSUserDataManager(const QString& path)
    : m_connection(Common::OpenSqlite(path))
    , m_path(path)
    , m_departments(std::make_unique<DepartmentTree>())
{
    if (m_connection &&
        !Common::SqliteExecute(
            m_connection.get(),
            "CREATE TABLE IF NOT EXISTS ACS_PERSON(CODE INTEGER PRIMARY KEY, CODE_TEXT TEXT UNIQUE "
            "NOT NULL, USER_ID TEXT NOT NULL, NAME TEXT NOT NULL);"
            "CREATE INDEX IF NOT EXISTS ACS_PERSON_USER ON ACS_PERSON(USER_ID);"
            "CREATE TABLE IF NOT EXISTS ACS_CARD(CARD_NO TEXT PRIMARY KEY, OWNER_ID TEXT NOT NULL, "
            "CARD_TYPE INTEGER NOT NULL DEFAULT 0);"
            "CREATE INDEX IF NOT EXISTS ACS_CARD_OWNER ON ACS_CARD(OWNER_ID, CARD_TYPE);"
            // Column names as devices' rights tables have long had them, misspellings included.
            "CREATE TABLE IF NOT EXISTS ACM_owner(OWNER_CODE INTEGER PRIMARY KEY, OWNER_ID TEXT, "
            "OWNER_Name TEXT, TYPE INTEGER DEFAULT 0, CARD_NUMBER TEXT, CARD_STATE INTEGER DEFAULT 0, "
            "CARD_TYPE INTEGER DEFAULT 0, USE_NUMBER INTEGER DEFAULT 0, START_DATE TEXT, END_DATE TEXT, "
            "PASSSWORD TEXT, IDENTITY_CARD TEXT, OPENDOORPWD TEXT, OWNER_PIC TEXT, DEPT_ID INTEGER "
            "DEFAULT 0, STATE INTEGER DEFAULT 0);"
            "CREATE INDEX IF NOT EXISTS ACM_owner_ID ON ACM_owner(OWNER_ID, CARD_TYPE);"
            "CREATE TABLE IF NOT EXISTS Finger_table(OWNER_CODE INTEGER PRIMARY KEY, "
            "FingerPrint1Property TEXT, FingerPrint2Property TEXT, FingerPrint3Property TEXT);"
            "CREATE TABLE IF NOT EXISTS ACS_OWNER_FACEDATA(UserCode INTEGER PRIMARY KEY, FaceData "
            "TEXT);"
            "CREATE TABLE IF NOT EXISTS ACS_PERSON_DOWN_STATUS(UserCode INTEGER NOT NULL, "
            "DoorGroupID INTEGER NOT NULL, DeviceID INTEGER NOT NULL, Status INTEGER DEFAULT 0, "
            "PRIMARY KEY(UserCode, DoorGroupID, DeviceID));"
            "CREATE TABLE IF NOT EXISTS ACS_DOOR_READER(DoorID INTEGER PRIMARY KEY, DeviceID INTEGER, "
            "ReaderIndex INTEGER DEFAULT 0, IsEnter INTEGER DEFAULT 1);"
            "CREATE TABLE IF NOT EXISTS ACS_DEPARTMENT(ID INTEGER PRIMARY KEY, PARENT_ID INTEGER "
            "NOT NULL DEFAULT 0, NAME TEXT NOT NULL, TEXT1 TEXT NOT NULL DEFAULT '', TEXT2 TEXT NOT "
            "NULL DEFAULT '', TEXT3 TEXT NOT NULL DEFAULT '', TEXT4 TEXT NOT NULL DEFAULT '');"))
        m_connection.reset();
    // Files written before persons had departments lack the column.
    if (m_connection && !Common::SqliteHasColumn(m_connection.get(), "ACS_PERSON", "DEPT_ID") &&
        !Common::SqliteExecute(m_connection.get(),
                               "ALTER TABLE ACS_PERSON ADD COLUMN DEPT_ID INTEGER NOT NULL DEFAULT 0;"))
        m_connection.reset();
    if (m_connection)
        Common::SqliteExecute(m_connection.get(), "CREATE INDEX IF NOT EXISTS ACS_PERSON_DEPT ON ACS_PERSON(DEPT_ID);");
    CreateDetailTable();
}

ACSUserDataManager::~ACSUserDataManager() = default;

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
    Common::SqliteStatement query(m_connection.get(),
                                  "SELECT CODE_TEXT, USER_ID, NAME, DEPT_ID FROM ACS_PERSON WHERE CODE = ?");
    if (!query.Bind(code).Next())
        return GetOwner(code, person);
    person.nCode = code;
    person.strCode = query.Text(0);
    person.strUserId = query.Text(1);
    person.strName = query.Text(2);
    person.nDepartmentId = query.Int(3);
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

bool ACSUserDataManager::StorePerson(const _PERSON& person, quint32& oldDepartment, quint32& code)
{
    oldDepartment = DepartmentOf(person.strCode);
    // A caller that knows nothing of departments (-1) leaves a stored person where it is.
    Common::SqliteStatement insert(m_connection.get(),
                                   "INSERT INTO ACS_PERSON(CODE_TEXT, USER_ID, NAME, DEPT_ID) VALUES(?1, ?2, ?3, "
                                   "MAX(?4, 0)) ON CONFLICT(CODE_TEXT) DO UPDATE SET USER_ID = excluded.USER_ID, "
                                   "NAME = excluded.NAME, DEPT_ID = CASE WHEN ?4 < 0 THEN ACS_PERSON.DEPT_ID ELSE "
                                   "excluded.DEPT_ID END");
    if (!insert.Bind(person.strCode, person.strUserId, person.strName, person.nDepartmentId).Execute())
        return false;
    if (!person.strCardNo.isEmpty()) {
        Common::SqliteStatement card(m_connection.get(),
                                     "REPLACE INTO ACS_CARD(CARD_NO, OWNER_ID, CARD_TYPE) VALUES(?, ?, ?)");
        if (!card.Bind(person.strCardNo, person.strUserId, person.nCardType).Execute())
            return false;
    }
    code = GetPersonCode(person.strCode);
    return code != 0;
}

quint32 ACSUserDataManager::AddPerson(const _PERSON& person)
{
    return AddPersons({person}) == 1 ? GetPersonCode(person.strCode) : 0;
}

int ACSUserDataManager::AddPersons(const std::vector<_PERSON>& persons)
{
    if (!m_connection)
        return 0;
    struct Move
    {
        quint32 from;
        quint32 to;
    };
    std::vector<Move> moves;
    {
        Common::SqliteTransaction transaction(m_connection.get());
        if (!transaction.IsOpen())
            return 0;
        for (const _PERSON& person : persons) {
            quint32 from = 0;
            quint32 code = 0;
            if (person.strCode.isEmpty() || !StorePerson(person, from, code))
                return 0;
            const quint32 to = person.nDepartmentId < 0 ? from : static_cast<quint32>(person.nDepartmentId);
            if (from != to)
                moves.push_back({from, to});
        }
        if (!transaction.Commit())
            return 0;
    }
    std::vector<quint32> changed;
    {
        const std::lock_guard lock(m_mutex);
        if (m_loaded) {
            for (const Move& move : moves) {
                m_departments->Count(move.from, -1);
                m_departments->Count(move.to, 1);
            }
        }
        for (const Move& move : moves)
            for (quint32 id : {move.from, move.to})
                if (id != 0 && std::find(changed.begin(), changed.end(), id) == changed.end())
                    changed.push_back(id);
    }
    for (quint32 id : changed)
        emit SignalDepPersonChange(id);
    return static_cast<int>(persons.size());
}

quint32 ACSUserDataManager::DepartmentOf(const QString& codeText) const
{
    Common::SqliteStatement query(m_connection.get(), "SELECT DEPT_ID FROM ACS_PERSON WHERE CODE_TEXT = ?");
    return query.Bind(codeText).Next() ? static_cast<quint32>(query.Int64(0)) : 0;
}

bool ACSUserDataManager::SetPersonDepartment(quint32 personCode, quint32 departmentId)
{
    if (!m_connection || personCode == 0)
        return false;
    quint32 from = 0;
    {
        const std::lock_guard lock(m_mutex);
        LoadDepartments();
        if (departmentId != 0 && !m_departments->Find(departmentId))
            return false;
        Common::SqliteStatement query(m_connection.get(), "SELECT DEPT_ID FROM ACS_PERSON WHERE CODE = ?");
        if (!query.Bind(personCode).Next())
            return false;
        from = static_cast<quint32>(query.Int64(0));
        query.Finish();
        Common::SqliteStatement update(m_connection.get(), "UPDATE ACS_PERSON SET DEPT_ID = ? WHERE CODE = ?");
        if (!update.Bind(departmentId, personCode).Execute())
            return false;
        m_departments->Count(from, -1);
        m_departments->Count(departmentId, 1);
    }
    if (from != departmentId) {
        if (from != 0)
            emit SignalDepPersonChange(from);
        if (departmentId != 0)
            emit SignalDepPersonChange(departmentId);
    }
    return true;
}

void ACSUserDataManager::LoadDepartments() const
{
    if (m_loaded || !m_connection)
        return;
    std::vector<DepartmentTree::Row> rows;
    Common::SqliteStatement query(
        m_connection.get(), "SELECT ID, PARENT_ID, NAME, TEXT1, TEXT2, TEXT3, TEXT4 FROM ACS_DEPARTMENT ORDER BY ID");
    while (query.Next()) {
        DepartmentTree::Row row;
        row.record.id = static_cast<quint32>(query.Int64(0));
        row.parentId = static_cast<quint32>(query.Int64(1));
        row.record.name = query.Text(2);
        row.record.text1 = query.Text(3);
        row.record.text2 = query.Text(4);
        row.record.text3 = query.Text(5);
        row.record.text4 = query.Text(6);
        rows.push_back(std::move(row));
    }
    m_departments->Build(std::move(rows));
    m_loaded = true;

    Common::SqliteStatement counts(m_connection.get(),
                                   "SELECT DEPT_ID, COUNT(*) FROM ACS_PERSON WHERE DEPT_ID > 0 GROUP BY DEPT_ID");
    while (counts.Next())
        m_departments->Count(static_cast<quint32>(counts.Int64(0)), counts.Int(1));
}

quint32 ACSUserDataManager::AddDepartment(quint32 parentId, const QString& name)
{
    if (!m_connection || name.trimmed().isEmpty())
        return 0;
    quint32 id = 0;
    {
        const std::lock_guard lock(m_mutex);
        LoadDepartments();
        if (parentId != 0 && !m_departments->Find(parentId))
            return 0;
        Common::SqliteStatement insert(m_connection.get(), "INSERT INTO ACS_DEPARTMENT(PARENT_ID, NAME) VALUES(?, ?)");
        if (!insert.Bind(parentId, name).Execute())
            return 0;
        id = static_cast<quint32>(sqlite3_last_insert_rowid(m_connection.get()));
        m_departments->Add(id, parentId, name);
    }
    emit SignalInsertDep(id);
    return id;
}

bool ACSUserDataManager::ModifyDepartment(quint32 id, const QString& name)
{
    if (!m_connection || name.trimmed().isEmpty())
        return false;
    {
        const std::lock_guard lock(m_mutex);
        LoadDepartments();
        if (!m_departments->Find(id))
            return false;
        Common::SqliteStatement update(m_connection.get(), "UPDATE ACS_DEPARTMENT SET NAME = ? WHERE ID = ?");
        if (!update.Bind(name, id).Execute() || sqlite3_changes(m_connection.get()) != 1)
            return false;
        m_departments->Rename(id, name);
    }
    emit SignalModifyDep(id);
    return true;
}

bool ACSUserDataManager::DeleteDepartment(quint32 id)
{
    if (!m_connection)
        return false;
    {
        const std::lock_guard lock(m_mutex);
        LoadDepartments();
        if (!m_departments->Find(id) || m_departments->AllPersons(id) > 0)
            return false;
        const std::vector<quint32> doomed = m_departments->Subtree(id);

        Common::SqliteTransaction transaction(m_connection.get());
        if (!transaction.IsOpen())
            return false;
        // Persons stored by another writer since the counts were read keep their department.
        Common::SqliteStatement held(m_connection.get(), "SELECT 1 FROM ACS_PERSON WHERE DEPT_ID = ? LIMIT 1");
        Common::SqliteStatement remove(m_connection.get(), "DELETE FROM ACS_DEPARTMENT WHERE ID = ?");
        for (quint32 department : doomed) {
            if (held.Bind(department).Next())
                return false;
            if (held.Failed() || !remove.Bind(department).Execute())
                return false;
        }
        if (!transaction.Commit())
            return false;
        m_departments->Remove(id);
    }
    emit SignalRemoveDep(id);
    return true;
}

void ACSUserDataManager::GetMapDepartmentInfo(std::map<unsigned long, Department_NodeInfo_t>& departments) const
{
    const std::lock_guard lock(m_mutex);
    LoadDepartments();
    m_departments->ForEach([&](quint32 id, const Department_NodeInfo_t& record) { departments[id] = record; });
}

bool ACSUserDataManager::GetDepartmentByDepID(unsigned long id, Department_NodeInfo_t& department) const
{
    const std::lock_guard lock(m_mutex);
    LoadDepartments();
    const Department_NodeInfo_t* found = m_departments->Find(static_cast<quint32>(id));
    // An id beyond 32 bits names no department.
    if (!found || found->id != id)
        return false;
    department = *found;
    return true;
}

std::vector<quint32> ACSUserDataManager::GetChildDepartments(quint32 id) const
{
    const std::lock_guard lock(m_mutex);
    LoadDepartments();
    return m_departments->Children(id);
}

int ACSUserDataManager::GetPersonDepSzie(unsigned long id) const
{
    const std::lock_guard lock(m_mutex);
    LoadDepartments();
    return m_departments->AllPersons(static_cast<quint32>(id));
}

bool ACSUserDataManager::CheckPersonIsExist(unsigned long id) const
{
    if (GetPersonDepSzie(id) > 0)
        return true;
    if (!m_connection)
        return false;
    Common::SqliteStatement held(m_connection.get(), "SELECT 1 FROM ACS_PERSON WHERE DEPT_ID = ? LIMIT 1");
    return held.Bind(static_cast<qint64>(id)).Next();
}

int ACSUserDataManager::GetPersonCount() const
{
    const std::lock_guard lock(m_mutex);
    LoadDepartments();
    return m_departments->Total();
}

std::vector<PersonBrief> ACSUserDataManager::GetPersonBriefs() const
{
    std::vector<PersonBrief> persons;
    if (!m_connection)
        return persons;
    Common::SqliteStatement query(m_connection.get(),
                                  "SELECT CODE, NAME, DEPT_ID, EXISTS(SELECT 1 FROM ACS_CARD WHERE OWNER_ID = "
                                  "ACS_PERSON.USER_ID) FROM ACS_PERSON WHERE DEPT_ID > 0 ORDER BY DEPT_ID, CODE");
    while (query.Next())
        persons.push_back({static_cast<quint32>(query.Int64(0)), query.Text(1), static_cast<quint32>(query.Int64(2)),
                           query.Int(3) != 0});
    return persons;
}

QString ACSUserDataManager::ChangeDepStuToString(const Department_NodeInfo_t& department) const
{
    return department.name;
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

bool ACSUserDataManager::GetOwner(quint32 code, _PERSON& person) const
{
    Common::SqliteStatement query(
        m_connection.get(), "SELECT OWNER_ID, OWNER_Name, CARD_NUMBER, CARD_TYPE, CARD_STATE, OWNER_PIC, PASSSWORD, "
                            "IDENTITY_CARD, STATE, TYPE, START_DATE, END_DATE FROM ACM_owner WHERE OWNER_CODE = ?");
    if (!query.Bind(code).Next())
        return false;
    person.nCode = code;
    person.strCode = QString::number(code);
    person.strUserId = query.Text(0);
    person.strName = query.Text(1);
    person.strCardNo = query.Text(2);
    person.nCardType = query.Int(3);
    person.nCardState = query.Int(4);
    person.strPicture = query.Text(5);
    person.strPassword = query.Text(6);
    person.strIdentityCard = query.Text(7);
    person.nState = query.Int(8);
    person.nType = query.Int(9);
    person.dtValidFrom = QDateTime::fromString(query.Text(10), Common::kLocalTimeFormat);
    person.dtValidTo = QDateTime::fromString(query.Text(11), Common::kLocalTimeFormat);
    query.Finish();
    return true;
}

bool ACSUserDataManager::AddOwner(const _PERSON& person, const QStringList& fingerProperties)
{
    if (!m_connection || person.nCode == 0)
        return false;
    Common::SqliteTransaction transaction(m_connection.get());
    Common::SqliteStatement owner(
        m_connection.get(),
        "REPLACE INTO ACM_owner(OWNER_CODE, OWNER_ID, OWNER_Name, TYPE, CARD_NUMBER, CARD_STATE, CARD_TYPE, "
        "START_DATE, "
        "END_DATE, PASSSWORD, IDENTITY_CARD, OWNER_PIC, STATE) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    if (!transaction.IsOpen() ||
        !owner
             .Bind(person.nCode, person.strUserId, person.strName, person.nType, person.strCardNo, person.nCardState,
                   person.nCardType, person.dtValidFrom.toString(Common::kLocalTimeFormat),
                   person.dtValidTo.toString(Common::kLocalTimeFormat), person.strPassword, person.strIdentityCard,
                   person.strPicture, person.nState)
             .Execute())
        return false;
    Common::SqliteStatement face(m_connection.get(),
                                 "REPLACE INTO ACS_OWNER_FACEDATA(UserCode, FaceData) VALUES(?, ?)");
    Common::SqliteStatement noFace(m_connection.get(), "DELETE FROM ACS_OWNER_FACEDATA WHERE UserCode = ?");
    if (!(person.strFaceData.isEmpty() ? noFace.Bind(person.nCode) : face.Bind(person.nCode, person.strFaceData))
             .Execute())
        return false;
    if (!fingerProperties.isEmpty()) {
        Common::SqliteStatement finger(m_connection.get(),
                                       "REPLACE INTO Finger_table(OWNER_CODE, FingerPrint1Property, "
                                       "FingerPrint2Property, FingerPrint3Property) VALUES(?, ?, ?, ?)");
        if (!finger.Bind(person.nCode, fingerProperties.value(0), fingerProperties.value(1), fingerProperties.value(2))
                 .Execute())
            return false;
    }
    return transaction.Commit();
}

bool ACSUserDataManager::UpdatePersonInfoToDB(quint32 code, const _PERSON& person, bool withCards)
{
    if (!m_connection)
        return false;
    Common::SqliteStatement update(m_connection.get(),
                                   "UPDATE ACM_owner SET STATE = ?, OWNER_Name = ? WHERE OWNER_CODE = ?");
    if (!update.Bind(person.nState, person.strName, code).Execute())
        return false;
    if (!withCards)
        return true;
    Common::SqliteStatement cards(
        m_connection.get(), "UPDATE ACM_owner SET CARD_NUMBER = ?, CARD_TYPE = ?, CARD_STATE = ? WHERE OWNER_CODE = ?");
    return cards.Bind(person.strCardNo, person.nCardType, person.nCardState, code).Execute();
}

bool ACSUserDataManager::ForEachCode(const std::vector<quint32>& codes, std::initializer_list<const char*> statements)
{
    if (!m_connection)
        return false;
    Common::SqliteTransaction transaction(m_connection.get());
    if (!transaction.IsOpen())
        return false;
    for (const char* sql : statements) {
        Common::SqliteStatement statement(m_connection.get(), sql);
        for (const quint32 code : codes) {
            if (!statement.Bind(code).Execute())
                return false;
        }
    }
    return transaction.Commit();
}

bool ACSUserDataManager::DeletePersonInfoInDB(const std::vector<quint32>& codes)
{
    return ForEachCode(codes,
                       {"DELETE FROM ACM_owner WHERE OWNER_CODE = ?", "DELETE FROM Finger_table WHERE OWNER_CODE = ?",
                        "DELETE FROM ACS_OWNER_FACEDATA WHERE UserCode = ?"});
}

bool ACSUserDataManager::DeletePersonID(const std::vector<quint32>& codes)
{
    return ForEachCode(codes, {"DELETE FROM ACS_CARD WHERE OWNER_ID IN (SELECT USER_ID FROM ACS_PERSON WHERE CODE = ?)",
                               "DELETE FROM ACS_PERSON WHERE CODE = ?",
                               "DELETE FROM ACS_PERSON_DOWN_STATUS WHERE UserCode = ?"});
}

QStringList ACSUserDataManager::GetFingerDataFromMemEx(quint32 code) const
{
    QStringList fingers;
    if (!m_connection)
        return fingers;
    Common::SqliteStatement query(m_connection.get(), "SELECT FingerPrint1Property, FingerPrint2Property, "
                                                      "FingerPrint3Property FROM Finger_table WHERE OWNER_CODE = ?");
    if (query.Bind(code).Next()) {
        for (int column = 0; column < 3; ++column) {
            if (!query.IsNull(column))
                fingers << query.Text(column);
        }
        query.Finish();
    }
    return fingers;
}

QStringList ACSUserDataManager::GetCardDataFromMemEx(quint32 code) const
{
    QStringList cards;
    if (!m_connection)
        return cards;
    Common::SqliteStatement query(m_connection.get(), "SELECT CARD_NUMBER FROM ACM_owner WHERE OWNER_CODE = ? AND "
                                                      "CARD_NUMBER <> ''");
    for (query.Bind(code); query.Next();)
        cards << query.Text(0);
    return cards;
}

bool ACSUserDataManager::SetDoorReader(const _AcsReaderInfo& reader)
{
    if (!m_connection)
        return false;
    Common::SqliteStatement insert(m_connection.get(), "REPLACE INTO ACS_DOOR_READER(DoorID, DeviceID, ReaderIndex, "
                                                       "IsEnter) VALUES(?, ?, ?, ?)");
    return insert.Bind(reader.doorId, reader.deviceId, reader.readerIndex, reader.bEnter ? 1 : 0).Execute();
}

bool ACSUserDataManager::GetDoorReader(qint64 doorId, _AcsReaderInfo& reader) const
{
    if (!m_connection)
        return false;
    Common::SqliteStatement query(m_connection.get(),
                                  "SELECT DeviceID, ReaderIndex, IsEnter FROM ACS_DOOR_READER WHERE DoorID = ?");
    if (!query.Bind(doorId).Next())
        return false;
    reader.doorId = doorId;
    reader.deviceId = query.Int64(0);
    reader.readerIndex = query.Int(1);
    reader.bEnter = query.Int(2) != 0;
    query.Finish();
    return true;
}

bool ACSUserDataManager::AddPersonDownStatus(const PersonDownStatusInfo& status)
{
    if (!m_connection)
        return false;
    Common::SqliteStatement insert(m_connection.get(), "REPLACE INTO ACS_PERSON_DOWN_STATUS(UserCode, DoorGroupID, "
                                                       "DeviceID, Status) VALUES(?, ?, ?, ?)");
    return insert.Bind(status.personCode, status.doorGroupId, status.deviceId, status.status).Execute();
}

bool ACSUserDataManager::RemovePersonDownStatus(const PersonDownStatusInfo& status)
{
    if (!m_connection)
        return false;
    Common::SqliteStatement remove(m_connection.get(), "DELETE FROM ACS_PERSON_DOWN_STATUS WHERE UserCode = ? AND "
                                                       "DoorGroupID = ? AND DeviceID = ?");
    return remove.Bind(status.personCode, status.doorGroupId, status.deviceId).Execute();
}

bool ACSUserDataManager::RemovePersonDownStatusToDBEx(quint32 doorGroupId, const std::vector<qint64>& deviceIds)
{
    if (!m_connection)
        return false;
    Common::SqliteStatement remove(m_connection.get(),
                                   "DELETE FROM ACS_PERSON_DOWN_STATUS WHERE DoorGroupID = ? AND DeviceID = ?");
    bool ok = true;
    for (const qint64 device : deviceIds)
        ok = remove.Bind(doorGroupId, device).Execute() && ok;
    return ok;
}

bool ACSUserDataManager::RemovePersonDownStatusToDBExByGroup(quint32 doorGroupId)
{
    if (!m_connection)
        return false;
    Common::SqliteStatement remove(m_connection.get(), "DELETE FROM ACS_PERSON_DOWN_STATUS WHERE DoorGroupID = ?");
    return remove.Bind(doorGroupId).Execute();
}

bool ACSUserDataManager::GetAllPersonDownStatusFromDBEx(
    std::map<quint32, std::vector<PersonDownStatusInfo>>& statuses) const
{
    statuses.clear();
    if (!m_connection)
        return false;
    Common::SqliteStatement query(m_connection.get(),
                                  "SELECT UserCode, DoorGroupID, DeviceID, Status FROM ACS_PERSON_DOWN_STATUS");
    while (query.Next()) {
        const PersonDownStatusInfo status{static_cast<quint32>(query.Int64(0)), static_cast<quint32>(query.Int64(1)),
                                          query.Int64(2), query.Int(3)};
        statuses[status.personCode].push_back(status);
    }
    return !query.Failed();
}

} // namespace ULVOModel
