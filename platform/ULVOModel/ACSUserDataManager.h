#pragma once

#include "Common/Sqlite.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <mutex>

namespace ULVOModel {

/// The card type of a card on the block list.
constexpr int kBlocklistCard = 4;

/// A person of the access-control store.
struct _PERSON
{
    quint32 nCode = 0; ///< The store's key; 0 for none.
    QString strCode;   ///< The code text by which devices name the person.
    QString strUserId; ///< The person id text.
    QString strName;
    QString strDepartment;
    QString strCardNo;
    int nCardType = 0; ///< kBlocklistCard for a person on the block list.
    int nDepartmentId = -1;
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
};

/// The persons and their cards: the tables ACS_PERSON and ACS_CARD of one SQLite file. Callable from any thread.
class ACSUserDataManager
{
public:
    /// Creates the tables when missing. A file that cannot be opened gives a store that finds no one.
    explicit ACSUserDataManager(const QString& path);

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

    /// The connection that the rights store shares; null when the file could not be opened.
    sqlite3* Database() const { return m_connection.get(); }

private:
    /// The details that the person table lacks, in a table of their own.
    void CreateDetailTable();

    Common::SqliteConnection m_connection;
};

} // namespace ULVOModel
