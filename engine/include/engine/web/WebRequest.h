#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Routine.h"

namespace eng {

struct WebTransfer;

/// What a request fetches; it decides the default body cap.
enum class WebContent { Text, Image, Video };

/// One GET over HTTP or HTTPS, run in the background by the web client's worker thread. A routine
/// waits for it with `co_await *request`; once done, the status, error text and body are read on the
/// main thread. Releasing the request aborts a transfer still running.
class WebRequest : public AsyncOperation {
  public:
    /// Limits a real client needs; tests shorten the timeouts.
    struct Limits {
        /// Time to establish the connection.
        long connectTimeoutMs = 10000;
        /// Time for the whole request, redirects included.
        long totalTimeoutMs = 60000;
        /// Redirects followed (only to http or https).
        long maxRedirects = 5;
    };
    /// Loads the web library now, on the calling thread (a front end's worker at start-up), so that
    /// the first request does not load it on the main thread; the first request loads it otherwise.
    static void LoadLibrary();
    /// The limits new requests take.
    static Limits& DefaultLimits();
    /// A file of CA certificates that new requests trust instead of the system's store (empty: the
    /// system's). Peers are verified either way.
    static std::string& TrustedCaFile();
    /// The largest body kept for a kind of content: texts 1 MiB, images 16 MiB, videos 64 MiB.
    static std::size_t DefaultBodyCap(WebContent kind);

    /// A GET for that URL, not yet sent.
    static std::shared_ptr<WebRequest> Get(std::string url, WebContent kind = WebContent::Text);
    ~WebRequest() override;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    /// Streams the body into the file at path instead of memory (bytes() then stays empty): the worker
    /// writes it under a temporary name and, only once the transfer succeeded and accept (when given)
    /// approved its first 4 KiB, flushes it to disk and renames it into place, so no frame waits for
    /// the disk and a failed or killed transfer leaves no file at path. Call before Send.
    void SaveTo(std::string path, std::function<bool(const uint8_t*, size_t)> accept = {});
    /// Hands the request to the worker; a second call does nothing.
    void Send();
    /// Stops a running transfer; it then reads as done with the error "aborted".
    void Abort();

    /// True once the transfer ended (finished, failed or aborted).
    bool IsDone() const override;
    /// Same as IsDone, under the name loaders read.
    bool isDone() const { return IsDone(); }
    /// Empty on success; else why it failed (the transport's text, or "HTTP 404").
    const std::string& error() const;
    /// The final HTTP status, 0 when no answer arrived.
    long responseCode() const;
    /// A body saved to a file was turned down by its check (the error says so).
    bool refused() const;
    /// A body saved to a file could not be written (the error names the file and why).
    bool fileFailed() const;
    /// The body bytes; empty on any error and for a body saved to a file.
    const std::vector<uint8_t>& bytes() const;
    /// The body as text.
    std::string text() const;
    /// The address asked for.
    const std::string& url() const { return address; }

    /// Bytes kept at most; a larger body is an error and nothing of it is kept.
    std::size_t bodyCap;
    /// This request's limits, taken from DefaultLimits when it was made.
    Limits limits;
    /// This request's trusted CA file, taken from TrustedCaFile when it was made.
    std::string caFile;

  private:
    WebRequest(std::string url, WebContent kind);
    std::string address, savePath;
    std::function<bool(const uint8_t*, size_t)> acceptBody;
    std::shared_ptr<WebTransfer> transfer;
};

}  // namespace eng
