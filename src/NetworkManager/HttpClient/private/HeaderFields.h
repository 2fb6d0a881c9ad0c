#pragma once

#include <cstdint>
#include <string_view>

// The values of a reply's header fields that the transfer wrapper judges a body by. Plain functions of the text.
namespace HeaderFields {

/// What the final reply's head declares of its body, as the transfer wrapper read it.
struct ReplyHead
{
    /// The Content-Length; -1 when there is none.
    int64_t declaredLength = -1;
    /// A transfer coding frames the body in place of its Content-Length.
    bool transferCoded = false;
    /// The Content-Range: whether there is one, and whether it parses.
    bool rangeGiven = false;
    bool rangeReadable = true;
    /// It is a 416's "*/complete".
    bool rangeUnsatisfied = false;
    int64_t rangeFirst = 0;
    int64_t rangeLast = 0;
    /// The complete length; -1 when unknown.
    int64_t rangeComplete = -1;
};

/// A status of success, 200 to 299.
bool IsGoodStatus(long status);

/// The text without the blanks around it; a line end counts as one, as libcurl leaves one where it joined a folded
/// line.
std::string_view TrimBlanks(std::string_view text);

/// Whether a header line begins with this field name and its colon, given in small letters, matched without case.
bool Names(std::string_view line, std::string_view name);

/// Whether a header line names a field by which libcurl frames the body (Content-Length, Transfer-Encoding). libcurl
/// reads such a field from its own line alone, so a fold of it is read otherwise than its joined value says.
bool FramesBody(std::string_view line);

/// Whether a Content-Length value declares a length that can be held, and which: digits whose number fits 63 bits,
/// or a list of such equal numbers, as a proxy that merged two headers sends.
bool HoldableLength(std::string_view value, int64_t& first);

/// A Content-Range value of one range, "bytes first-last/complete", the complete length -1 when given as "*".
bool ParseContentRange(std::string_view value, int64_t& first, int64_t& last, int64_t& complete);

/// The Content-Range value of a 416, "bytes */complete": the length of the object that no range was found in.
bool ParseUnsatisfiedRange(std::string_view value, int64_t& complete);

} // namespace HeaderFields
