#pragma once

#include <QStringList>

/// Sixteen cameras named as a site names them, the longest 24 characters.
inline QStringList SiteCameraNames()
{
    return {"Corridor West Wing",
            "Loading Dock North",
            "Server Room Reception",
            "Front Desk",
            "Car Park East Level 2",
            "Cafeteria",
            "Stairwell B Ground Flr",
            "Main Entrance Lobby",
            "Warehouse Aisle 14 South",
            "Roof Access",
            "Lift Lobby 3",
            "Goods Yard Gate",
            "Boardroom",
            "Archive Basement",
            "Bicycle Shelter West",
            "Night Entrance"};
}
