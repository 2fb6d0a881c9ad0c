#pragma once

#include <QMetaType>
#include <QString>

namespace ULVOModel {

/// One department of the access-control person data, carried by value.
struct _DepartmentnodeInfo
{
    quint32 id = 0; ///< 0 for no department.
    QString name;   ///< Without a person count.
    QString text1;
    QString text2;
    QString text3;
    QString text4;
    qint32 level = 0; ///< 1 for a top-level department.
};
using Department_NodeInfo_t = _DepartmentnodeInfo;

/// What the department tree needs of a person.
struct PersonBrief
{
    quint32 code = 0;
    QString name;
    quint32 departmentId = 0;
    bool hasCard = false;
};

} // namespace ULVOModel

Q_DECLARE_METATYPE(ULVOModel::Department_NodeInfo_t)
