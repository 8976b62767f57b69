#include "CurlLibrary.h"

#include <SDL.h>

namespace eng {

CurlLibrary::CurlLibrary() {
    library = SDL_LoadObject("libcurl-gnutls.so.4");
    if (!library) {
        error = std::string("libcurl cannot be loaded: ") + SDL_GetError();
        return;
    }
    Bind(curl_global_init, "curl_global_init");
    Bind(curl_easy_init, "curl_easy_init");
    Bind(curl_easy_setopt, "curl_easy_setopt");
    Bind(curl_easy_getinfo, "curl_easy_getinfo");
    Bind(curl_easy_strerror, "curl_easy_strerror");
    Bind(curl_easy_cleanup, "curl_easy_cleanup");
    Bind(curl_multi_init, "curl_multi_init");
    Bind(curl_multi_add_handle, "curl_multi_add_handle");
    Bind(curl_multi_remove_handle, "curl_multi_remove_handle");
    Bind(curl_multi_perform, "curl_multi_perform");
    Bind(curl_multi_info_read, "curl_multi_info_read");
    Bind(curl_multi_poll, "curl_multi_poll");
    Bind(curl_multi_wakeup, "curl_multi_wakeup");
    Bind(curl_multi_cleanup, "curl_multi_cleanup");
    // Looked up through curl's handle, which reaches the libraries curl itself loaded.
    Bind(libssh2_init, "libssh2_init");
}

template <class F>
void CurlLibrary::Bind(F& function, const char* name) {
    function = reinterpret_cast<F>(SDL_LoadFunction(library, name));
    if (!function && error.empty()) error = std::string("libcurl lacks ") + name;
}

const CurlLibrary& Curl() {
    static const CurlLibrary curl;
    return curl;
}

}  // namespace eng
