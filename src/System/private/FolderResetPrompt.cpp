/*
 * Asks whether to reset folders to their defaults and does not accept a single refusal. Saying no
 * to the first question leads to a second one about quitting, and saying no to that leads back to
 * the first.
 */
#include "System/private/FolderResetPrompt.h"

#include "System/qsystem.h"
#include "VeskGUI/VeskMessageBox.h"

namespace {

bool Confirms(const QString& question)
{
    using Box = VeskGUI::VeskMessageBox;
    // Only Ok is a yes; every other result of the box counts as a no.
    return Box::ShowInformation(nullptr, QSystem::tr("Prompt"), question, Box::Ok | Box::Other) == Box::Ok;
}

QString ResetQuestion(bool captureFolder, bool recordFolder)
{
    if (captureFolder && recordFolder)
        return QSystem::tr("Current record path and capture path may not be valid for non-admin windows users. "
                           "Would you like to reset them to default?");
    if (captureFolder)
        return QSystem::tr("Current capture path may not be valid for non-admin windows users. "
                           "Would you like to reset it to default?");
    // Also the text for a call with both flags false, so callers should set at least one.
    return QSystem::tr("Current record path may not be valid for non-admin windows users. "
                       "Would you like to reset it to default?");
}

} // namespace

bool AskToResetFolders(bool captureFolder, bool recordFolder)
{
    while (!Confirms(ResetQuestion(captureFolder, recordFolder))) {
        // A yes here confirms the refusal and ends with false; a no starts the loop again.
        if (Confirms(QSystem::tr("It is recommended to reset them. Are you sure to quit?")))
            return false;
    }
    return true;
}
