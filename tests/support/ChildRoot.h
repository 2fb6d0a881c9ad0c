#pragma once

#include "Common/GlobalDataCenter.h"

#include <QtGlobal>

/// A base of the fixture of a test that runs only as the child process of another: puts the child's files in the
/// folder that the environment variable names, where the parent looks, before the host starts.
struct ChildRoot
{
    explicit ChildRoot(const char* variable)
    {
        if (qEnvironmentVariableIsSet(variable))
            Common::DataCenter().SetRootPath(qEnvironmentVariable(variable).toStdString());
    }
};
