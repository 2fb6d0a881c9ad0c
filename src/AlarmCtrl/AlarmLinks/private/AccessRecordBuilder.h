#pragma once

#include "AlarmCtrl/AlarmLinks/ACSEventRecord.h"

#include <QByteArray>

struct AlarmEvent;

namespace ULVOModel {
class ACSUserDataManager;
}

namespace Ambrel::Links {

/// The texts and door that an access event's raw record holds at the places its type puts them. Reads never go past
/// the record: what is missing is empty, or door 0.
struct RawAccessTexts
{
    QByteArray card;
    QByteArray user;
    int doorNumber = 0;
};

/// `schemeActive` is the path the event takes in the popup: an event without an active scheme can only be a remote
/// check, whose texts lie where those of the credential openings do.
RawAccessTexts ReadRawAccessTexts(const QByteArray& raw, int type, bool schemeActive);

/// The popup's record of an access event. `type` is the event's type with 122 as 120. Person details come from the
/// store, when there is one. GUI thread.
ACSEventRecord BuildAccessRecord(const AlarmEvent& event, int type, const QString& groupKey, bool remoteCheck,
                                 bool combination, bool schemeActive, const ULVOModel::ACSUserDataManager* persons);

/// Whether a card text may be shown as a card number: 8 or more letters and digits, and not all zeros.
bool IsShowableCardNumber(const QString& card);

} // namespace Ambrel::Links
