#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CurlLibrary.h"
#include "engine/AtomicFileWriter.h"

namespace eng {

/// One transfer as the worker thread runs it. The worker writes every field before it sets `done`;
/// the main thread reads them only after seeing `done`.
struct WebTransfer {
    CURL* easy = nullptr;
    /// The whole body, or only its first bytes when it goes to a file.
    std::vector<uint8_t> body;
    std::size_t cap = 0, received = 0;
    bool overCap = false;
    /// Where the body is streamed to (empty: kept in memory), what must approve it first, and the
    /// file being written (the worker's own).
    std::string savePath;
    std::function<bool(const uint8_t*, size_t)> accept;
    std::unique_ptr<AtomicFileWriter> file;
    bool refused = false, fileFailed = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    long status = 0;
    std::string error;
    std::atomic<bool> done{false};

    ~WebTransfer() {
        if (easy) Curl().curl_easy_cleanup(easy);
    }
};

}  // namespace eng
