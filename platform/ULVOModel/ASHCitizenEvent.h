#pragma once

#include <QMetaType>
#include <QString>

namespace ULVOModel {

/// A citizen ID-card record as the client stores and shows it.
struct tagASHCitizenEvent
{
    qint64 deviceId = 0;
    int kind = 0;
    QString time;     ///< Local, "yyyy-MM-dd hh:mm:ss".
    QString pictures; ///< The scene picture's file name, "|", the ID-card picture's; either may be missing.
    QString textC;
    QString textB;
    QString keyText;
    int sex = 0; ///< 1 for female.
    QString nation;
    QString textD;
    QString text11;
    QString textE;
    QString textF;
    QString text14;
    QString text15;
    QString decodedTexts; ///< Joined by "|".
    QString plainTexts;   ///< Joined by "|".
    int value18 = 0;
    int value19 = 0;
};
using ASHCitizenEvent_t = tagASHCitizenEvent;

} // namespace ULVOModel

Q_DECLARE_METATYPE(ULVOModel::ASHCitizenEvent_t)
