#include "System/private/BackupFileList.h"

#include "VeskGUI/VeskDomNodeResolve.h"

void MergeBackupFileList(const QString& path, BackupFileGroups& groups)
{
    VeskGUI::VeskDomNodeResolve root;
    if (!root.LoadXML(path))
        return;

    for (int i = 0; i < root.GetChildNodeCount(); ++i) {
        const VeskGUI::VeskDomNodeResolve group = root.GetChild(i);
        QList<tagFileInfo> files;
        for (int j = 0; j < group.GetChildNodeCount(); ++j) {
            const VeskGUI::VeskDomNodeResolve entry = group.GetChild(j);
            files.append({entry.GetAttribute("path"), entry.GetAttribute("name")});
        }
        groups[group.GetNodeName()] = files;
    }
}
