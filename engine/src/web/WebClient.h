#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "CurlLibrary.h"
#include "WebTransfer.h"

namespace eng {

/// The one worker thread that runs every web transfer through libcurl's multi interface, so that no
/// frame ever waits for the network. Started on the first request, joined at exit.
class WebClient {
  public:
    /// The process's client.
    static WebClient& Instance();
    ~WebClient();

    /// Queues a transfer whose easy handle is set up; the worker adds it at its next turn.
    void Add(std::shared_ptr<WebTransfer> transfer);
    /// Drops a transfer still running; it then reads as done with the error "aborted".
    void Cancel(const std::shared_ptr<WebTransfer>& transfer);

  private:
    WebClient();
    void Run();
    void TakeQueued();
    void Finish(WebTransfer& t, CURLcode result);
    // Checks a body saved to a file and, when it passes, renames the file into place (flushed first).
    void SaveFile(WebTransfer& t);

    CURLM* multi = nullptr;
    std::mutex mutex;
    std::vector<std::shared_ptr<WebTransfer>> queuedAdds, queuedCancels;
    // Only the worker touches the running list.
    std::vector<std::shared_ptr<WebTransfer>> running;
    bool stopping = false;
    std::thread worker;
};

}  // namespace eng
