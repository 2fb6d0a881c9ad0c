#include "NetworkManager/HttpClient/private/HeaderFields.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace HeaderFields {

bool IsGoodStatus(long status)
{
    constexpr long kFirstGoodStatus = 200;
    constexpr long kFirstBadStatus = 300;
    return status >= kFirstGoodStatus && status < kFirstBadStatus;
}

std::string_view TrimBlanks(std::string_view text)
{
    constexpr std::string_view kBlanks = " \t\r\n";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool Names(std::string_view line, std::string_view name)
{
    return line.size() >= name.size() && std::equal(name.begin(), name.end(), line.begin(), [](char lower, char given) {
               return lower == std::tolower(static_cast<unsigned char>(given));
           });
}

bool FramesBody(std::string_view line)
{
    return Names(line, "content-length:") || Names(line, "transfer-encoding:");
}

bool HoldableLength(std::string_view value, int64_t& first)
{
    constexpr int64_t kLargest = std::numeric_limits<int64_t>::max();
    constexpr int kBase = 10;
    first = -1;
    for (;;) {
        const size_t comma = value.find(',');
        const std::string_view item = TrimBlanks(value.substr(0, comma));
        if (item.empty())
            return false;
        int64_t length = 0;
        for (const char digit : item) {
            if (digit < '0' || digit > '9' || length > (kLargest - (digit - '0')) / kBase)
                return false;
            length = length * kBase + (digit - '0');
        }
        if (first >= 0 && length != first)
            return false;
        first = length;
        if (comma == std::string_view::npos)
            return true;
        value.remove_prefix(comma + 1);
    }
}

namespace {

/// The value less its unit "bytes ", matched without case; false when it names another unit.
bool InBytes(std::string_view& value)
{
    constexpr std::string_view kUnit = "bytes ";
    value = TrimBlanks(value);
    if (value.size() <= kUnit.size())
        return false;
    for (size_t i = 0; i < kUnit.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(value[i])) != kUnit[i])
            return false;
    value.remove_prefix(kUnit.size());
    return true;
}

} // namespace

bool ParseContentRange(std::string_view value, int64_t& first, int64_t& last, int64_t& complete)
{
    if (!InBytes(value))
        return false;
    const size_t dash = value.find('-');
    const size_t slash = value.find('/');
    if (dash == std::string_view::npos || slash == std::string_view::npos || dash > slash)
        return false;
    complete = -1;
    const std::string_view completeText = value.substr(slash + 1);
    if (!HoldableLength(value.substr(0, dash), first) ||
        !HoldableLength(value.substr(dash + 1, slash - dash - 1), last) ||
        (completeText != "*" && !HoldableLength(completeText, complete)))
        return false;
    return first <= last && (complete < 0 || last < complete);
}

bool ParseUnsatisfiedRange(std::string_view value, int64_t& complete)
{
    constexpr std::string_view kUnsatisfied = "*/";
    if (!InBytes(value) || value.substr(0, kUnsatisfied.size()) != kUnsatisfied)
        return false;
    return HoldableLength(value.substr(kUnsatisfied.size()), complete);
}

} // namespace HeaderFields
