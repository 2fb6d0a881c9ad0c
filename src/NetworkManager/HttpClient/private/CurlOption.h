#pragma once

#include <curl/curl.h>

/// Writes a line to the debugger output, which is a developer's trace on this platform, not the user's log.
void DebugOutput(const char* line);

/// Sets an option of a handle; when that fails, writes "curl_easy_setopt CURLOPT_<name> Failed..." to the debugger
/// output, and the request goes on without it.
void SetCurlOption(CURL* handle, CURLoption option, const char* name, long value);
void SetCurlOption(CURL* handle, CURLoption option, const char* name, const void* value);
