#pragma once

#include <QString>
#include <QStringList>

/// One section of "SceneConfig.ini".
struct tagSceneInfo
{
    QString m_strName;
    QStringList m_lstSolution;
    bool m_bSelected = false;
    bool m_bCustom = false; ///< Defined by the user.
    int m_iPosition = -1;
};
