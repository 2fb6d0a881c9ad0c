#pragma once

#include "JorvSdk/IJORVSDKEntity.h"

#include <QtGlobal>

#include <string>
#include <vector>

namespace JorvSdk {

/// One person as an access controller stores it. Texts are UTF-8.
struct AcsPersonRecord
{
    quint32 userCode = 0;
    std::string userId;
    std::string name;
    std::string cardNumber;
    int cardType = 0;
    int cardState = 0;
    std::string password;
    std::string validFrom; ///< "yyyy-MM-dd hh:mm:ss"
    std::string validTo;
    std::string doorMask; ///< one '0'/'1' per door number
    int timeZoneSlot = 255;
    std::string serialNumber; ///< a smart lock's; empty for other devices
};

struct AcsHolidayRecord
{
    int groupNumber = 0;
    std::string name;
    std::string start; ///< "yyyy-MM-dd"
    std::string end;
};

struct AcsTimeZoneRecord
{
    quint32 id = 0;
    std::string name;
    std::vector<qint32> period;
};

/// Rights on access controllers. Callable from any thread; each call blocks until the device answered. A result is
/// 0 on success, kOffline when the device cannot be reached, or a failure code from 4 to 39.
class IJORVSDKAccessControl : public IJORVSDKModule
{
public:
    static constexpr int kModuleId = 102;
    static constexpr int kOffline = -1;
    /// The failure of a face that the device refused.
    static constexpr int kFaceFailed = 5;

    /// Forgets every person record (message type 0) or every face (1).
    virtual int ClearRecords(qint64 deviceId, int messageType) = 0;
    /// Adds a person; `recordNumber` is then the device's number for it.
    virtual int AddPerson(qint64 deviceId, const AcsPersonRecord& person, int& recordNumber) = 0;
    virtual int UpdatePerson(qint64 deviceId, int recordNumber, const AcsPersonRecord& person) = 0;
    virtual int DeletePerson(qint64 deviceId, quint32 userCode) = 0;
    /// Stores a person's face with their record; a new record number for it.
    virtual int SetFace(qint64 deviceId, quint32 userCode, const std::string& faceData, int& recordNumber) = 0;
    virtual int SetHolidays(qint64 deviceId, const std::vector<AcsHolidayRecord>& holidays) = 0;
    virtual int SetTimeZone(qint64 deviceId, const AcsTimeZoneRecord& zone) = 0;
};

} // namespace JorvSdk
