#include "Common/qcommon.h"

#include "kalp/Log.h"

// This system has no registry and cannot load an ActiveX control.

namespace {
constexpr const char* kCannotLoadControl = "不能载入OCX文件!";
}

EN_EXCEL QCommon::checkExcelVersionIs2003()
{
    return EN_EXCEL_NONE;
}

bool QCommon::RegistOcx(QString)
{
    KALP_LOG(Error, "%s", kCannotLoadControl);
    return false;
}

bool QCommon::UnRegistOcx(QString)
{
    KALP_LOG(Error, "%s", kCannotLoadControl);
    return false;
}

bool QCommon::IsRegistOcx(QString)
{
    return false;
}
