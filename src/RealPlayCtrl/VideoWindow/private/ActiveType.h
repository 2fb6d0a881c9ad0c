#pragma once

#include <QMetaType>

/// What a cell reports to its manager, and the value that comes with it. Positions are surface coordinates.
enum _ActiveType : int
{
    ActiveType_Select = 0,
    ActiveType_Click,   ///< `QPoint`
    ActiveType_DBClick, ///< `QPoint`
    ActiveType_RClick,  ///< `QPoint`
    ActiveType_Enter,
    ActiveType_Leave,
    ActiveType_DropForeign,      ///< The address of a `QByteArray`, valid during the emission.
    ActiveType_DropGroupTree,    ///< `QByteArray`
    ActiveType_DropRegionTree,   ///< `QByteArray`
    ActiveType_ChangeOrder,      ///< The address of a `CellExchange`, valid during the emission.
    ActiveType_Wheel,            ///< The number of notches.
    ActiveType_RangeSelect,      ///< `QRect`
    ActiveType_RangeSelectRight, ///< Reserved.
    ActiveType_MouseMove,        ///< `QRect`
    ActiveType_MousePress,       ///< `QPoint`
    ActiveType_MouseRelease,
    ActiveType_MouseJustMove ///< `QRect`
};
Q_DECLARE_METATYPE(_ActiveType)

struct CellExchange
{
    int source;
    int destination;
};
