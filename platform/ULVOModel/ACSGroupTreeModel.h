#pragma once

#include "ULVOModel/GroupTreeModel.h"

namespace ULVOModel {

class ACSTreeModelExpand;

/// The device tree of access-control screens: the group tree, with the expansion object that knows the
/// sub-controllers of access controllers. GUI thread only, as its base.
class ACSGroupTreeModel : public GroupTreeModel
{
    Q_OBJECT
public:
    using GroupTreeModel::GroupTreeModel;

    /// Borrowed; may stay null, as sub-controllers then show as their controllers.
    void SetACSTreeModelExpand(ACSTreeModelExpand* expand) { m_expand = expand; }
    ACSTreeModelExpand* ACSTreeModelExpandOf() const { return m_expand; }

private:
    ACSTreeModelExpand* m_expand = nullptr;
};

} // namespace ULVOModel
