#pragma once

#include <cstdint>
#include <string_view>

// The fields of a reply's head that the transfer wrapper judges a body by. Plain functions of the text.
namespace HeaderFields {

/// The value of a header line of this name (given in lower case), without its line end; false for another line.
bool HeaderValue(std::string_view line, std::string_view name, std::string_view& value);

/// Whether a Content-Length value declares a length that can be held, and which: digits whose number fits 63 bits,
/// or a list of such equal numbers, as a proxy that merged two headers sends.
bool HoldableLength(std::string_view value, int64_t& first);

/// A Content-Range value of one range, "bytes first-last/complete", the complete length -1 when given as "*".
bool ParseContentRange(std::string_view value, int64_t& first, int64_t& last, int64_t& complete);

} // namespace HeaderFields
