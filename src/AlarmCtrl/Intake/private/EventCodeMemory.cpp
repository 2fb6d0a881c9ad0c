#include "AlarmCtrl/Intake/private/EventCodeMemory.h"

#include <QVector>

#include <utility>

namespace Ambrel::Intake {

namespace {

struct Alternatives
{
    qint64 alarmType;
    QVector<qint64> codes; ///< In the order in which a later code takes over.
};

const Alternatives kAlternatives[] = {
    {3, {8450, 8591}},   // "Motion Detection"
    {12, {8579, 12647}}, // "No Disk"
};

const Alternatives* Find(qint64 alarmType)
{
    for (const Alternatives& entry : kAlternatives) {
        if (entry.alarmType == alarmType)
            return &entry;
    }
    return nullptr;
}

} // namespace

bool EventCodeMemory::Check(qint64 deviceId, qint64 alarmType, qint64 sdkAlarmType)
{
    const Alternatives* alternatives = Find(alarmType);
    if (!alternatives)
        return true;
    const QWriteLocker locker(&m_lock);
    QMap<qint64, qint64>& codes = m_codes[deviceId];
    const auto remembered = codes.find(alarmType);
    if (remembered == codes.end()) {
        codes.insert(alarmType, sdkAlarmType);
        return true;
    }
    if (*remembered == sdkAlarmType)
        return true;
    // Only an earlier code of the list is refused without taking over; codes outside it stand level.
    if (alternatives->codes.indexOf(sdkAlarmType) >= alternatives->codes.indexOf(*remembered))
        *remembered = sdkAlarmType;
    return false;
}

void EventCodeMemory::Forget(qint64 deviceId)
{
    const QWriteLocker locker(&m_lock);
    m_codes.remove(deviceId);
}

} // namespace Ambrel::Intake
