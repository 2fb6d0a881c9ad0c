#pragma once

#include "Common/Sqlite.h"
#include "ULVOModel/Department.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <QStringList>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace ULVOModel {

class DepartmentTree;

/// The card type of a card on the block list.
constexpr int kBlocklistCard = 4;

/// What changed about a person, as the rights engine is told it.
enum RightUserOperatorType_e
{
    RightUser_None = 0,
    RightUser_Add = 1,
    RightUser_Modify = 2,
    RightUser_Delete = 3,
    RightUser_LossCard = 4,  ///< card state 2
    RightUser_Freeze = 6,    ///< card state 1, person state 1
    RightUser_Unfreeze = 7,  ///< card state 0, person state 0
    RightUser_UserRight = 8, ///< only the person's door rights changed
};

/// A person of the access-control store.
struct _PERSON
{
    quint32 nCode = 0; ///< The store's key; 0 for none.
    QString strCode;   ///< The code text by which devices name the person.
    QString strUserId; ///< The person id text.
    QString strName;
    QString strDepartment;
    QString strCardNo;
    int nCardType = 0;      ///< kBlocklistCard for a person on the block list.
    int nDepartmentId = -1; ///< 0 or less: in no department.
    int nValidTimes = 200;
    int nSex = 0;
    QDate dtBirthday{1985, 3, 15};
    QDate dtCreated{2000, 1, 1};
    QDate dtChanged{2000, 1, 1};
    QDateTime dtValidFrom = QDateTime::currentDateTime().addDays(-1);
    QDateTime dtValidTo = QDateTime::currentDateTime().addYears(10);
    QString strPhone;
    QString strIdNumber;
    /// The person's picture file names in the person picture folder, joined by "|"; an older form puts a "?" and the
    /// names after another text.
    QString strPicture;
    // What access control sends to devices (the owner table).
    QString strPassword; ///< Scrambled.
    QString strIdentityCard;
    QString strFaceData;
    int nCardState = 0;
    int nState = 0;       ///< 1 when the person's card is frozen.
    int nType = 0;        ///< 1 for a visitor.
    int nFailureCode = 0; ///< The last download failure, for naming failed pictures.
};

/// Which way a door's reader lets people pass.
struct _AcsReaderInfo
{
    bool bEnter = true; ///< true for an entry reader, and for a door the data model does not know
    qint64 doorId = 0;
    qint64 deviceId = 0;
    int readerIndex = 0;
};

/// A person's download state on one device, for one door group.
struct PersonDownStatusInfo
{
    quint32 personCode = 0;
    quint32 doorGroupId = 0;
    qint64 deviceId = 0;
    int status = 0;
};

/// The persons, their cards and their departments: the tables ACS_PERSON, ACS_CARD and ACS_DEPARTMENT of one SQLite
/// file. Callable from any thread; the signals are emitted on the thread that made the change.
class ACSUserDataManager : public QObject
{
    Q_OBJECT
public:
    /// Creates the tables when missing. A file that cannot be opened gives a store that finds no one.
    explicit ACSUserDataManager(const QString& path);
    ~ACSUserDataManager() override;

    /// The person's code, 0 when the code text names no one.
    quint32 GetPersonCode(const QString& codeText) const;
    /// Fills the person of that code; false, leaving the record alone, when there is none.
    bool GetPersonByID(quint32 code, _PERSON& person, bool withCards) const;
    /// The code and name of the person with that id text; code 0 when there is none.
    quint32 GetPersonByID(const QString& personId, quint32& code, QString& name) const;
    /// The code and name of the person who holds that card; code 0 when nobody does.
    quint32 GetPersonByCard(const QString& cardNumber, quint32& code, QString& name) const;
    /// A stored card number as the client shows it: its letters in capitals.
    QString GetShowCardNumber(const QString& cardNumber) const;
    /// Stores the sex, telephone, ID number and pictures of the person of that code text. False on failure.
    bool SavePersonDetails(const _PERSON& person);

    /// Adds or replaces the person of that code text, and returns its code; 0 on failure. A person card is added
    /// when the record has a card number.
    quint32 AddPerson(const _PERSON& person);

    /// Adds or replaces the access-control owner of that code, with its fingerprints and face. False on failure.
    bool AddOwner(const _PERSON& person, const QStringList& fingerProperties = {});
    /// Writes the owner's state and card fields back. False on failure.
    bool UpdatePersonInfoToDB(quint32 code, const _PERSON& person, bool withCards);
    /// Removes the owners with their fingerprints and faces.
    bool DeletePersonInfoInDB(const std::vector<quint32>& codes);
    /// Removes the persons' cards and id records.
    bool DeletePersonID(const std::vector<quint32>& codes);
    QStringList GetFingerDataFromMemEx(quint32 code) const;
    QStringList GetCardDataFromMemEx(quint32 code) const;

    /// Records the reader of a door.
    bool SetDoorReader(const _AcsReaderInfo& reader);
    /// Fills the reader of a door; false, leaving the record alone, for a door it does not know.
    bool GetDoorReader(qint64 doorId, _AcsReaderInfo& reader) const;

    bool AddPersonDownStatus(const PersonDownStatusInfo& status);
    bool RemovePersonDownStatus(const PersonDownStatusInfo& status);
    bool RemovePersonDownStatusToDBEx(quint32 doorGroupId, const std::vector<qint64>& deviceIds);
    bool RemovePersonDownStatusToDBExByGroup(quint32 doorGroupId);
    bool GetAllPersonDownStatusFromDBEx(std::map<quint32, std::vector<PersonDownStatusInfo>>& statuses) const;

    /// The file of the shared database.
    QString Path() const { return m_path; }
    /// Adds many persons in one transaction; the number added, 0 when none could be.
    int AddPersons(const std::vector<_PERSON>& persons);

    /// The connection that the rights store shares; null when the file could not be opened.
    sqlite3* Database() const { return m_connection.get(); }

    // Departments. A department's level is its depth, 1 at the top; names are kept as given.

    /// The new department's id, 0 on failure or for an unknown parent (parent 0 adds a top-level one).
    quint32 AddDepartment(quint32 parentId, const QString& name);
    bool ModifyDepartment(quint32 id, const QString& name);
    /// Deletes the department and those below it, unless any of them holds a person.
    bool DeleteDepartment(quint32 id);
    /// Moves a person into a department (0: into none).
    bool SetPersonDepartment(quint32 personCode, quint32 departmentId);

    void GetMapDepartmentInfo(std::map<unsigned long, Department_NodeInfo_t>& departments) const;
    bool GetDepartmentByDepID(unsigned long id, Department_NodeInfo_t& department) const;
    /// The ids of the department's direct sub-departments, in id order; those of the top level for 0.
    std::vector<quint32> GetChildDepartments(quint32 id) const;
    /// The persons of the department and of every department below it.
    int GetPersonDepSzie(unsigned long id) const;
    /// Whether the department or one below it still holds a person.
    bool CheckPersonIsExist(unsigned long id) const;
    /// Every person in a department.
    int GetPersonCount() const;
    std::vector<PersonBrief> GetPersonBriefs() const;
    QString ChangeDepStuToString(const Department_NodeInfo_t& department) const;

signals:
    void SignalInsertDep(ulong id);
    void SignalModifyDep(ulong id);
    void SignalRemoveDep(ulong id);
    /// The department's persons changed; the counts of those above it changed with them.
    void SignalDepPersonChange(ulong id);

private:
    /// The details that the person table lacks, in a table of their own.
    void CreateDetailTable();
    bool GetOwner(quint32 code, _PERSON& person) const;
    bool ForEachCode(const std::vector<quint32>& codes, std::initializer_list<const char*> statements);

    /// Reads departments and counts once; the caller holds m_mutex.
    void LoadDepartments() const;
    /// The department of the person with that code text, 0 for none.
    quint32 DepartmentOf(const QString& codeText) const;
    bool StorePerson(const _PERSON& person, quint32& oldDepartment, quint32& code);

    Common::SqliteConnection m_connection;
    QString m_path;
    mutable std::mutex m_mutex;
    mutable bool m_loaded = false;
    /// Read once, then kept in step with every change; guarded by m_mutex.
    const std::unique_ptr<DepartmentTree> m_departments;
};

} // namespace ULVOModel
