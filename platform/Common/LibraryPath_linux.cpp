/*
 * Asks dladdr which loaded file holds a local static's address; empty if that fails.
 */
#include "Common/LibraryPath.h"

#include <QFileInfo>

#include <dlfcn.h>

QString Common::LibraryFolder()
{
    static const char kInThisLibrary = 0;
    Dl_info info{};
    return dladdr(&kInThisLibrary, &info) ? QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath() : QString();
}
