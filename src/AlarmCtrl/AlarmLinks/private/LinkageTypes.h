#pragma once

namespace Ambrel::Links {

/// The lists of alarm types that the linkage actions treat apart.
enum class TypeList
{
    CommonSound,     ///< always play the common alarm sound
    AccessEvent,     ///< events of access controllers
    CredentialTexts, ///< access events whose record holds the card at 32, the person at 160 and the door number
    DeviceEvent,     ///< access events about the device, not a person
    GroupRefusal,    ///< refused entries, which never join a multi-person group
};

bool InTypeList(TypeList list, int alarmType);

} // namespace Ambrel::Links
