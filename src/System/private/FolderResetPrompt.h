#pragma once

/// Asks until the user either agrees to reset the folders named, which gives true, or confirms the refusal.
bool AskToResetFolders(bool captureFolder, bool recordFolder);
