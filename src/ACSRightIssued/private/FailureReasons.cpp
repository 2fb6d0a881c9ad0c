#include "ACSRightIssued/private/FailureReasons.h"

#include <QCoreApplication>

namespace Ambrel {

namespace {

struct Reason
{
    int first;
    int last;
    const char* text;
};

constexpr Reason kReasons[] = {
    {4, 5, QT_TRANSLATE_NOOP("RightManagerAnalyse", "Send face data failure")},
    {6, 6, QT_TRANSLATE_NOOP("RightManagerAnalyse", "Send card data failure")},
    {7, 7, QT_TRANSLATE_NOOP("RightManagerAnalyse", "Send password data failure")},
    {10, 10, QT_TRANSLATE_NOOP("RightManagerAnalyse", "face photo size exceeds limit")},
    {11, 11, QT_TRANSLATE_NOOP("RightManagerAnalyse", "face photo id invalid")},
    {12, 12, QT_TRANSLATE_NOOP("RightManagerAnalyse", "extract face photo feature failure")},
    {13, 13, QT_TRANSLATE_NOOP("RightManagerAnalyse", "face photo exist")},
    {14, 14, QT_TRANSLATE_NOOP("RightManagerAnalyse", "face photo overflow")},
};
constexpr int kCardCode = 6;
constexpr auto kOther = QT_TRANSLATE_NOOP("RightManagerAnalyse", "Send data failure");

} // namespace

QString FailureReason(int code, ReasonUse use)
{
    if (code == kCardCode && use == ReasonUse::FailureLine)
        return {};
    for (const Reason& reason : kReasons) {
        if (code >= reason.first && code <= reason.last)
            return QCoreApplication::translate("RightManagerAnalyse", reason.text);
    }
    return QCoreApplication::translate("RightManagerAnalyse", kOther);
}

} // namespace Ambrel
