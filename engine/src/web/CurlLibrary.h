#pragma once
// The calls below go through pointers, which curl's compile-time option checks cannot wrap.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <libssh2.h>

#include <string>

#include "engine/SharedLibrary.h"

namespace eng {

/// libcurl's GnuTLS build, loaded with the first web request (or by a front end's worker once the
/// window is open) rather than with the program: with the TLS, SSH, LDAP and Kerberos libraries
/// behind it, it is a quarter of the libraries the loader would otherwise map and bind before main,
/// and each one in the program's scope slows every symbol the GL driver binds when the window opens.
/// Its members carry the libraries' own names; libssh2_init comes from curl's SSH library.
struct CurlLibrary {
    decltype(&::curl_global_init) curl_global_init = nullptr;
    decltype(&::curl_easy_init) curl_easy_init = nullptr;
    decltype(&::curl_easy_setopt) curl_easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) curl_easy_getinfo = nullptr;
    decltype(&::curl_easy_strerror) curl_easy_strerror = nullptr;
    decltype(&::curl_easy_cleanup) curl_easy_cleanup = nullptr;
    decltype(&::curl_multi_init) curl_multi_init = nullptr;
    decltype(&::curl_multi_add_handle) curl_multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) curl_multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) curl_multi_perform = nullptr;
    decltype(&::curl_multi_info_read) curl_multi_info_read = nullptr;
    decltype(&::curl_multi_poll) curl_multi_poll = nullptr;
    decltype(&::curl_multi_wakeup) curl_multi_wakeup = nullptr;
    decltype(&::curl_multi_cleanup) curl_multi_cleanup = nullptr;
    decltype(&::libssh2_init) libssh2_init = nullptr;
    SharedLibrary library;  // kept loaded for the rest of the process
    std::string error;      // why it is not there; empty once loaded

    CurlLibrary();
};

/// The process's libcurl, loaded on the first call (from any thread).
const CurlLibrary& Curl();

}  // namespace eng
