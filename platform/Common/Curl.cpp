#include "Common/Curl.h"

#include <curl/curl.h>

#include <mutex>

namespace Common {

void InitCurl()
{
    static std::once_flag once;
    // Released by the system at exit: curl_global_cleanup could race with transfers still ending in other threads.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace Common
