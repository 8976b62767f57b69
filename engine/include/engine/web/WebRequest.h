#pragma once
#include <cstddef>
#include <cstdint>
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
    /// The limits new requests take.
    static Limits& DefaultLimits();
    /// The largest body kept for a kind of content: texts 1 MiB, images 16 MiB, videos 64 MiB.
    static std::size_t DefaultBodyCap(WebContent kind);

    /// A GET for that URL, not yet sent.
    static std::shared_ptr<WebRequest> Get(std::string url, WebContent kind = WebContent::Text);
    ~WebRequest() override;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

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
    /// The body bytes; empty on any error.
    const std::vector<uint8_t>& bytes() const;
    /// The body as text.
    std::string text() const;
    /// The address asked for.
    const std::string& url() const { return address; }

    /// Bytes kept at most; a larger body is an error and nothing of it is kept.
    std::size_t bodyCap;
    /// This request's limits, taken from DefaultLimits when it was made.
    Limits limits;

  private:
    WebRequest(std::string url, WebContent kind);
    std::string address;
    std::shared_ptr<WebTransfer> transfer;
};

}  // namespace eng
