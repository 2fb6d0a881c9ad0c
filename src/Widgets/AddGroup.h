#pragma once

#include "Common/Export.h"
#include "UICommonMdl/ZelAddGroup.h"

enum Group_Type_e : int
{
    GroupType_Group,
    GroupType_Region,
    GroupType_Department,
    GroupType_Organization
};

/// Asks for the name of a new item; its kind decides title, prompt, allowed characters and length.
class AMBREL_EXPORT AddGroup : public UICommonMdl::ZelAddGroup
{
    Q_OBJECT
public:
    /// An unknown kind has the rules of a group and no prompt.
    AddGroup(QWidget* parent, Group_Type_e type);
};
