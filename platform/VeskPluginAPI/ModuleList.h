#pragma once

/// The one list behind IKIVManager's getters, the registry's accessors and the copies of an IMoudleManager:
///   SERVICE(getter, field, kept)  a getter and the field that it fills; `kept` if the library keeps it at start-up
///   GETTER(getter)                a getter without a field
///   FIELD(field)                  a field without a getter, which the library keeps at start-up
// clang-format off
#define VESK_MODULE_LIST(SERVICE, GETTER, FIELD) \
    SERVICE(GetJorvSdk, pJorvSdk, true) \
    SERVICE(GetAlarmDataModule, pAlarmDataModule, true) \
    SERVICE(GetUserManager, pUserManager, true) \
    SERVICE(GetKIVService4, pKIVService4, false) \
    SERVICE(GetKIVService5, pKIVService5, true) \
    SERVICE(GetDevConfigModule, pDevConfigModule, true) \
    SERVICE(GetKIVService7, pKIVService7, false) \
    SERVICE(GetDeviceManager, pDeviceManager, true) \
    SERVICE(GetKIVService10, pKIVService10, true) \
    SERVICE(GetKIVService11, pKIVService11, true) \
    SERVICE(GetLogicModule, pLogicModule, true) \
    SERVICE(GetKIVService13, pKIVService13, true) \
    SERVICE(GetKIVService14, pKIVService14, true) \
    SERVICE(GetACSTreeModelExpand, pACSTreeModelExpand, true) \
    SERVICE(GetACSUserDataManager, pACSUserDataManager, true) \
    SERVICE(GetKIVService17, pKIVService17, true) \
    SERVICE(GetKIVService18, pKIVService18, true) \
    SERVICE(GetRenderModule, pRenderModule, true) \
    SERVICE(GetKIVService20, pKIVService20, true) \
    SERVICE(GetRealStreamModule, pRealStreamModule, true) \
    SERVICE(GetKIVService22, pKIVService22, true) \
    SERVICE(GetTalkStreamModule, pTalkStreamModule, true) \
    SERVICE(GetKIVService24, pKIVService24, true) \
    SERVICE(GetLoginModule, pLoginModule, true) \
    SERVICE(GetKIVService26, pKIVService26, false) \
    SERVICE(GetPicAccessModule, pPicAccessModule, true) \
    SERVICE(GetRecordAccessModule, pRecordAccessModule, true) \
    SERVICE(GetKIVService29, pKIVService29, true) \
    SERVICE(GetIvsDrawModule, pIvsDrawModule, true) \
    SERVICE(GetKIVService31, pKIVService31, true) \
    SERVICE(GetPlaybackModule, pPlaybackModule, true) \
    SERVICE(GetKIVService33, pKIVService33, false) \
    SERVICE(GetQueryModule, pQueryModule, true) \
    SERVICE(GetDownloadModule, pDownloadModule, true) \
    SERVICE(GetKIVService36, pKIVService36, true) \
    SERVICE(GetKIVService37, pKIVService37, true) \
    SERVICE(GetKIVService38, pKIVService38, true) \
    SERVICE(GetClientLogModule, pClientLogModule, true) \
    SERVICE(GetKIVService40, pKIVService40, true) \
    SERVICE(GetKIVService41, pKIVService41, true) \
    GETTER(GetKIVService42) \
    SERVICE(GetSplitInfo, pSplitInfo, true) \
    GETTER(GetKIVService44) \
    GETTER(GetKIVService45) \
    GETTER(GetKIVService46) \
    SERVICE(GetPicAccessCtrl, pPicAccessCtrl, true) \
    SERVICE(GetKIVService48, pKIVService48, true) \
    GETTER(GetKIVService49) \
    GETTER(GetKIVService50) \
    GETTER(GetKIVService51) \
    GETTER(GetKIVService52) \
    SERVICE(GetKIVService53, pKIVService53, true) \
    SERVICE(GetKIVService54, pKIVService54, false) \
    GETTER(GetKIVService55) \
    GETTER(GetKIVService56) \
    GETTER(GetKIVService57) \
    FIELD(pReserved0) \
    FIELD(pMainWindow) \
    FIELD(pReserved7) \
    FIELD(pReserved10) \
    FIELD(pDeviceToEmapInfoManager) \
    FIELD(pReserved12) \
    FIELD(pReserved13)
// clang-format on

/// Stands for a kind of row that an expansion of the list has no use for.
#define VESK_MODULE_SKIP(...)
