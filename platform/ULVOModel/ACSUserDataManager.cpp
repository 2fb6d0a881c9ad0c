#include "ULVOModel/ACSUserDataManager.h"

#include <algorithm>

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
                               "CREATE INDEX IF NOT EXISTS ACS_CARD_OWNER ON ACS_CARD(OWNER_ID, CARD_TYPE);"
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
                CountPersons(move.from, -1);
                CountPersons(move.to, 1);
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
        if (departmentId != 0 && !m_departments.count(departmentId))
            return false;
        Common::SqliteStatement query(m_connection.get(), "SELECT DEPT_ID FROM ACS_PERSON WHERE CODE = ?");
        if (!query.Bind(personCode).Next())
            return false;
        from = static_cast<quint32>(query.Int64(0));
        query.Finish();
        Common::SqliteStatement update(m_connection.get(), "UPDATE ACS_PERSON SET DEPT_ID = ? WHERE CODE = ?");
        if (!update.Bind(departmentId, personCode).Execute())
            return false;
        CountPersons(from, -1);
        CountPersons(departmentId, 1);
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
    m_departments.clear();
    m_topDepartments.clear();
    m_personsInDepartments = 0;
    Common::SqliteStatement query(
        m_connection.get(), "SELECT ID, PARENT_ID, NAME, TEXT1, TEXT2, TEXT3, TEXT4 FROM ACS_DEPARTMENT ORDER BY ID");
    while (query.Next()) {
        DepartmentEntry entry;
        entry.record.id = static_cast<quint32>(query.Int64(0));
        entry.parentId = static_cast<quint32>(query.Int64(1));
        entry.record.name = query.Text(2);
        entry.record.text1 = query.Text(3);
        entry.record.text2 = query.Text(4);
        entry.record.text3 = query.Text(5);
        entry.record.text4 = query.Text(6);
        m_departments.emplace(entry.record.id, std::move(entry));
    }
    // Rows are in id order, so children come out in id order too. A parent that is gone makes a top-level one.
    std::vector<quint32> ids;
    ids.reserve(m_departments.size());
    for (const auto& [id, entry] : m_departments)
        ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    for (quint32 id : ids) {
        DepartmentEntry& entry = m_departments[id];
        const auto parent = m_departments.find(entry.parentId);
        if (entry.parentId != 0 && parent != m_departments.end() && entry.parentId != id) {
            parent->second.children.push_back(id);
        } else {
            entry.parentId = 0;
            m_topDepartments.push_back(id);
        }
    }
    // Levels from the top down; a loop in the stored parents stays unreached and is cut off at the top.
    std::vector<quint32> walk = m_topDepartments;
    for (quint32 id : walk)
        m_departments[id].record.level = 1;
    for (size_t at = 0; at < walk.size(); ++at) {
        const DepartmentEntry& entry = m_departments[walk[at]];
        for (quint32 child : entry.children) {
            m_departments[child].record.level = entry.record.level + 1;
            walk.push_back(child);
        }
    }
    m_loaded = true;

    Common::SqliteStatement counts(m_connection.get(),
                                   "SELECT DEPT_ID, COUNT(*) FROM ACS_PERSON WHERE DEPT_ID > 0 GROUP BY DEPT_ID");
    while (counts.Next())
        CountPersons(static_cast<quint32>(counts.Int64(0)), counts.Int(1));
}

void ACSUserDataManager::CountPersons(quint32 departmentId, int delta) const
{
    auto entry = m_departments.find(departmentId);
    if (entry == m_departments.end())
        return;
    entry->second.ownPersons += delta;
    m_personsInDepartments += delta;
    for (int guard = 0; entry != m_departments.end() && guard <= static_cast<int>(m_departments.size()); ++guard) {
        entry->second.allPersons += delta;
        if (entry->second.parentId == 0)
            break;
        entry = m_departments.find(entry->second.parentId);
    }
}

quint32 ACSUserDataManager::AddDepartment(quint32 parentId, const QString& name)
{
    if (!m_connection || name.trimmed().isEmpty())
        return 0;
    quint32 id = 0;
    {
        const std::lock_guard lock(m_mutex);
        LoadDepartments();
        const auto parent = m_departments.find(parentId);
        if (parentId != 0 && parent == m_departments.end())
            return 0;
        Common::SqliteStatement insert(m_connection.get(), "INSERT INTO ACS_DEPARTMENT(PARENT_ID, NAME) VALUES(?, ?)");
        if (!insert.Bind(parentId, name).Execute())
            return 0;
        id = static_cast<quint32>(sqlite3_last_insert_rowid(m_connection.get()));
        DepartmentEntry entry;
        entry.record.id = id;
        entry.record.name = name;
        entry.record.level = parentId == 0 ? 1 : parent->second.record.level + 1;
        entry.parentId = parentId;
        (parentId == 0 ? m_topDepartments : parent->second.children).push_back(id);
        m_departments.emplace(id, std::move(entry));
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
        const auto entry = m_departments.find(id);
        if (entry == m_departments.end())
            return false;
        Common::SqliteStatement update(m_connection.get(), "UPDATE ACS_DEPARTMENT SET NAME = ? WHERE ID = ?");
        if (!update.Bind(name, id).Execute() || sqlite3_changes(m_connection.get()) != 1)
            return false;
        entry->second.record.name = name;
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
        const auto entry = m_departments.find(id);
        if (entry == m_departments.end() || entry->second.allPersons > 0)
            return false;
        std::vector<quint32> doomed{id};
        for (size_t at = 0; at < doomed.size(); ++at)
            for (quint32 child : m_departments[doomed[at]].children)
                doomed.push_back(child);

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

        const quint32 parentId = entry->second.parentId;
        auto& siblings = parentId == 0 ? m_topDepartments : m_departments[parentId].children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), id), siblings.end());
        for (quint32 department : doomed)
            m_departments.erase(department);
    }
    emit SignalRemoveDep(id);
    return true;
}

void ACSUserDataManager::GetMapDepartmentInfo(std::map<unsigned long, Department_NodeInfo_t>& departments) const
{
    const std::lock_guard lock(m_mutex);
    LoadDepartments();
    for (const auto& [id, entry] : m_departments)
        departments[id] = entry.record;
}

bool ACSUserDataManager::GetDepartmentByDepID(unsigned long id, Department_NodeInfo_t& department) const
{
    const std::lock_guard lock(m_mutex);
    LoadDepartments();
    const auto entry = m_departments.find(static_cast<quint32>(id));
    if (entry == m_departments.end() || entry->first != id)
        return false;
    department = entry->second.record;
    return true;
}

std::vector<quint32> ACSUserDataManager::GetChildDepartments(quint32 id) const
{
    const std::lock_guard lock(m_mutex);
    LoadDepartments();
    if (id == 0)
        return m_topDepartments;
    const auto entry = m_departments.find(id);
    return entry == m_departments.end() ? std::vector<quint32>{} : entry->second.children;
}

int ACSUserDataManager::GetPersonDepSzie(unsigned long id) const
{
    const std::lock_guard lock(m_mutex);
    LoadDepartments();
    const auto entry = m_departments.find(static_cast<quint32>(id));
    return entry == m_departments.end() ? 0 : entry->second.allPersons;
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
    return m_personsInDepartments;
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

} // namespace ULVOModel
