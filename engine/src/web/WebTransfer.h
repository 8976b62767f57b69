#pragma once
#include <curl/curl.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

/// One transfer as the worker thread runs it. The worker writes every field before it sets `done`;
/// the main thread reads them only after seeing `done`.
struct WebTransfer {
    CURL* easy = nullptr;
    std::vector<uint8_t> body;
    std::size_t cap = 0;
    bool overCap = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    long status = 0;
    std::string error;
    std::atomic<bool> done{false};

    ~WebTransfer() {
        if (easy) curl_easy_cleanup(easy);
    }
};

}  // namespace eng
