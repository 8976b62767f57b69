/*
 * Fills a table of libcurl function pointers from the shared library at run time, so that callers
 * reach curl through Curl() and its members. The one table is built on the first Curl() call, and
 * its error text tells callers whether the pointers may be used.
 */
#include "CurlLibrary.h"

namespace eng {

CurlLibrary::CurlLibrary() : library("libcurl", {"libcurl-gnutls.so.4"}) {
    library.Bind(curl_global_init, "curl_global_init");
    library.Bind(curl_easy_init, "curl_easy_init");
    library.Bind(curl_easy_setopt, "curl_easy_setopt");
    library.Bind(curl_easy_getinfo, "curl_easy_getinfo");
    library.Bind(curl_easy_strerror, "curl_easy_strerror");
    library.Bind(curl_easy_cleanup, "curl_easy_cleanup");
    library.Bind(curl_multi_init, "curl_multi_init");
    library.Bind(curl_multi_add_handle, "curl_multi_add_handle");
    library.Bind(curl_multi_remove_handle, "curl_multi_remove_handle");
    library.Bind(curl_multi_perform, "curl_multi_perform");
    library.Bind(curl_multi_info_read, "curl_multi_info_read");
    library.Bind(curl_multi_poll, "curl_multi_poll");
    library.Bind(curl_multi_wakeup, "curl_multi_wakeup");
    library.Bind(curl_multi_cleanup, "curl_multi_cleanup");
    // Looked up through curl's handle, which reaches the libraries curl itself loaded.
    library.Bind(libssh2_init, "libssh2_init");
    // Taken after the last Bind, so it reflects the loader's state once every lookup has been
    // tried.
    error = library.error();
}

const CurlLibrary& Curl() {
    static const CurlLibrary curl;
    return curl;
}

}  // namespace eng
