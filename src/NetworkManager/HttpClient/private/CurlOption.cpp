/*
 * Passes options to libcurl and turns a refused one into a trace line, so callers get no error
 * back.
 */
#include "NetworkManager/HttpClient/private/CurlOption.h"

#include "kalp/Log.h"

#include <string>

namespace {

void OptionFailed(const char* name)
{
    DebugOutput(("curl_easy_setopt CURLOPT_" + std::string(name) + " Failed...\r\n").c_str());
}

} // namespace

void DebugOutput(const char* line)
{
    std::string text(line);
    // Drops trailing line ends only: "Failed...\r\n" is logged as "Failed...", and a text of
    // nothing else becomes empty.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    KALP_LOG(Trace, "%s", text.c_str());
}

void SetCurlOption(CURL* handle, CURLoption option, const char* name, long value)
{
    if (curl_easy_setopt(handle, option, value) != CURLE_OK)
        OptionFailed(name);
}

void SetCurlOption(CURL* handle, CURLoption option, const char* name, const void* value)
{
    if (curl_easy_setopt(handle, option, value) != CURLE_OK)
        OptionFailed(name);
}
