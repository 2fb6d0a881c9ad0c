#pragma once

namespace Common {

/// Readies libcurl for the process, once, before the first transfer handle is made; any thread. libcurl's global
/// set-up is not thread-safe, so every user of libcurl calls this rather than curl_global_init.
void InitCurl();

} // namespace Common
