#include "ACSRightIssued/private/PersonQueries.h"

#include <QStringList>

namespace Ambrel::PersonQueries {

QString Select(const QString& where, const QString& orderBy)
{
    // Read by position: the order of these columns is fixed.
    static const QString kSelect = QStringLiteral(
        "SELECT A.KeyID, A.UserID, A.DoorGroupID, A.OperatorType, B.IDENTITY_CARD, A.SyncDeviceOK, B.OWNER_ID, "
        "B.OWNER_Name, B.TYPE, B.CARD_NUMBER, B.CARD_STATE, B.CARD_TYPE, B.USE_NUMBER, B.START_DATE, B.END_DATE, "
        "B.PASSSWORD, A.FirstEnter, F.FingerPrint1Property, F.FingerPrint2Property, F.FingerPrint3Property, "
        "B.OPENDOORPWD, B.OWNER_PIC, C.TimeZoneID, FD.FaceData, B.DEPT_ID FROM ACS_DOOR_GROUP_USER A "
        "LEFT JOIN ACM_owner B ON A.UserID = B.OWNER_CODE LEFT JOIN Finger_table F ON F.OWNER_CODE = B.OWNER_CODE "
        "LEFT JOIN ACS_DOOR_GROUP C ON A.DoorGroupID = C.DoorGroupID "
        "LEFT JOIN ACS_OWNER_FACEDATA FD ON A.UserID = FD.UserCode WHERE ");
    QString sql = kSelect + where;
    if (!orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy;
    return sql;
}

std::vector<unsigned long> ParseIds(const QString& text)
{
    std::vector<unsigned long> ids;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const unsigned long id = part.trimmed().toULong(&ok);
        if (ok)
            ids.push_back(id);
    }
    return ids;
}

} // namespace Ambrel::PersonQueries
