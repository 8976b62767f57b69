/*
 * Sets up one HTTP GET, hands it to the shared WebClient worker and lets the caller poll for the
 * outcome. Send gathers the request's settings into a WebTransfer, which the request and the
 * worker then share. WriteBody runs during the transfer and collects the body in memory or streams
 * it to a file. Until the transfer's done flag is set, the accessors return placeholders; after
 * that they read what the worker left.
 */
#include "engine/web/WebRequest.h"

#include <algorithm>

#include "CurlLibrary.h"
#include "WebClient.h"
#include "WebTransfer.h"

namespace eng {
namespace {

// Bytes of a body going to a file that are kept for the check before it is renamed into place.
constexpr size_t kHeadBytes = 4096;

// Curl's write callback, called on the worker thread; a return value other than n ends the
// transfer. It keeps received at or below cap: with a cap of 1000 and 900 received, a chunk of 100
// fits, while one of 101 sets overCap and none of it is stored.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<WebTransfer*>(user);
    const size_t n = size * count;
    if (t->received + n > t->cap) {
        t->overCap = true;
        return 0;  // curl ends the transfer with a write error
    }
    t->received += n;
    if (t->savePath.empty()) {
        t->body.insert(t->body.end(), data, data + n);
        return n;
    }
    // For a file, body keeps only the head: with 4000 bytes held, a chunk of 1000 adds 96 here,
    // while all 1000 go to the file.
    if (t->body.size() < kHeadBytes)
        t->body.insert(t->body.end(), data, data + std::min(n, kHeadBytes - t->body.size()));
    // Made with the first chunk, so a transfer that fails before any body arrives creates no
    // writer.
    if (!t->file) t->file = std::make_unique<AtomicFileWriter>(t->savePath);
    if (!t->file->Write(data, n)) {
        t->fileFailed = true;
        return 0;
    }
    return n;
}

// error() and bytes() hand these out by reference, so they have to outlive the call.
const std::vector<uint8_t> kNoBytes;
const std::string kNotDone = "request not done";

}  // namespace

void WebRequest::LoadLibrary() {
    Curl();
}

std::string& WebRequest::TrustedCaFile() {
    static std::string path;
    return path;
}

WebRequest::Limits& WebRequest::DefaultLimits() {
    static Limits limits;
    return limits;
}

std::size_t WebRequest::DefaultBodyCap(WebContent kind) {
    constexpr std::size_t MiB = 1024 * 1024;
    switch (kind) {
        case WebContent::Text:
            return 1 * MiB;
        case WebContent::Image:
            return 16 * MiB;
        case WebContent::Video:
            return 64 * MiB;
    }
    // A kind not listed above gets the same cap as text.
    return 1 * MiB;
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, WebContent kind) {
    return std::shared_ptr<WebRequest>(new WebRequest(std::move(url), kind));
}

WebRequest::WebRequest(std::string url, WebContent kind)
    : bodyCap(DefaultBodyCap(kind)),
      limits(DefaultLimits()),
      caFile(TrustedCaFile()),
      address(std::move(url)) {}

// The WebTransfer may outlive the request, because the worker holds its own shared pointer until
// it has dropped the transfer.
WebRequest::~WebRequest() {
    Abort();
}

void WebRequest::SaveTo(std::string path, std::function<bool(const uint8_t*, size_t)> accept) {
    // Ignored after Send, which has already passed the path and the check to the transfer.
    if (transfer) return;
    savePath = std::move(path);
    acceptBody = std::move(accept);
}

void WebRequest::Send() {
    if (transfer) return;
    // The client starts libcurl the way it chose before the first handle exists: curl_easy_init would
    // otherwise start it with its defaults.
    WebClient& client = WebClient::Instance();
    transfer = std::make_shared<WebTransfer>();
    WebTransfer& t = *transfer;
    t.cap = bodyCap;
    t.savePath = savePath;
    t.accept = acceptBody;
    // Without libcurl the worker was never started, so the request completes here and is not
    // queued.
    if (!Curl().error.empty()) {
        t.error = Curl().error;
        // The release store comes last, so a thread that sees done through the acquire load in
        // IsDone also sees error.
        t.done.store(true, std::memory_order_release);
        return;
    }
    t.easy = Curl().curl_easy_init();
    CURL* e = t.easy;
    Curl().curl_easy_setopt(e, CURLOPT_URL, address.c_str());
    Curl().curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    // Only web addresses, also after a redirect: a server must not send us to file:// or elsewhere.
    Curl().curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    Curl().curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    Curl().curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    Curl().curl_easy_setopt(e, CURLOPT_MAXREDIRS, limits.maxRedirects);
    Curl().curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    Curl().curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    Curl().curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    Curl().curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // With no path set, curl keeps its default CA location.
    if (!caFile.empty()) Curl().curl_easy_setopt(e, CURLOPT_CAINFO, caFile.c_str());
    // Otherwise curl may use signals to time out name lookups, which suits no transfer run off the
    // main thread.
    Curl().curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // A declared length over the cap fails before any byte is read; an undeclared one in WriteBody.
    Curl().curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(bodyCap));
    Curl().curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, WriteBody);
    // Curl keeps this pointer and the error buffer's instead of copying what they point to, so the
    // WebTransfer must live as long as its handle is in use.
    Curl().curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    Curl().curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    Curl().curl_easy_setopt(e, CURLOPT_USERAGENT, "Dalgona/1.0");
    // From here the worker drives the handle, so every option has to be set above.
    client.Add(transfer);
}

void WebRequest::Abort() {
    // Cancel only queues the wish: the transfer reads as done once the worker has taken it up. If
    // the transfer finishes first, its own result stands.
    if (transfer && !transfer->done.load(std::memory_order_acquire)) WebClient::Instance().Cancel(transfer);
}

bool WebRequest::IsDone() const {
    return transfer && transfer->done.load(std::memory_order_acquire);
}

const std::string& WebRequest::error() const {
    return IsDone() ? transfer->error : kNotDone;
}

long WebRequest::responseCode() const {
    // Also 0 after completion when no HTTP response came, as with a failed connection.
    return IsDone() ? transfer->status : 0;
}

bool WebRequest::refused() const {
    return IsDone() && transfer->refused;
}

bool WebRequest::fileFailed() const {
    return IsDone() && transfer->fileFailed;
}

const std::vector<uint8_t>& WebRequest::bytes() const {
    // A body saved to a file reads as empty here even on success, since WebClient::Finish clears
    // it; so does the body of a failed request.
    return IsDone() ? transfer->body : kNoBytes;
}

std::string WebRequest::text() const {
    const auto& b = bytes();
    return std::string(b.begin(), b.end());
}

}  // namespace eng
