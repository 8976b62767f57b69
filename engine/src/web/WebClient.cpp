#include "WebClient.h"

#include <algorithm>
#include <string>

namespace eng {
namespace {

bool IsTlsFailure(CURLcode result) {
    return result == CURLE_PEER_FAILED_VERIFICATION || result == CURLE_SSL_CONNECT_ERROR ||
           result == CURLE_SSL_CERTPROBLEM || result == CURLE_SSL_CACERT_BADFILE ||
           result == CURLE_SSL_ISSUER_ERROR || result == CURLE_SSL_PINNEDPUBKEYNOTMATCH;
}

}  // namespace

WebClient& WebClient::Instance() {
    static WebClient client;
    return client;
}

WebClient::WebClient() {
    if (!Curl().error.empty()) return;  // every transfer then fails with the reason
    // Requests are http and https only, so libcurl's SSH library never runs; started first without
    // its crypto, curl's own start-up of it does not start OpenSSL for nothing (about 1.5 MiB resident).
    Curl().libssh2_init(LIBSSH2_INIT_NO_CRYPTO);
    Curl().curl_global_init(CURL_GLOBAL_DEFAULT);
    multi = Curl().curl_multi_init();
    worker = std::thread([this] { Run(); });
}

WebClient::~WebClient() {
    if (!multi) return;
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    Curl().curl_multi_wakeup(multi);
    worker.join();
    for (auto& t : running) Curl().curl_multi_remove_handle(multi, t->easy);
    running.clear();
    Curl().curl_multi_cleanup(multi);
}

void WebClient::Add(std::shared_ptr<WebTransfer> transfer) {
    {
        std::lock_guard lock(mutex);
        queuedAdds.push_back(std::move(transfer));
    }
    Curl().curl_multi_wakeup(multi);
}

void WebClient::Cancel(const std::shared_ptr<WebTransfer>& transfer) {
    {
        std::lock_guard lock(mutex);
        queuedCancels.push_back(transfer);
    }
    Curl().curl_multi_wakeup(multi);
}

void WebClient::TakeQueued() {
    std::vector<std::shared_ptr<WebTransfer>> adds, cancels;
    {
        std::lock_guard lock(mutex);
        adds.swap(queuedAdds);
        cancels.swap(queuedCancels);
    }
    for (auto& t : adds) {
        Curl().curl_multi_add_handle(multi, t->easy);
        running.push_back(std::move(t));
    }
    for (auto& t : cancels) {
        auto it = std::find(running.begin(), running.end(), t);
        if (it == running.end()) continue;  // it had already finished
        Curl().curl_multi_remove_handle(multi, t->easy);
        t->body.clear();
        t->file.reset();  // removes the half-written file
        t->error = "aborted";
        t->done.store(true, std::memory_order_release);
        running.erase(it);
    }
}

void WebClient::Finish(WebTransfer& t, CURLcode result) {
    Curl().curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &t.status);
    if (t.overCap || result == CURLE_FILESIZE_EXCEEDED) {
        t.error = "body larger than " + std::to_string(t.cap) + " bytes";
    } else if (t.fileFailed) {
        t.error = t.file->failure();
    } else if (IsTlsFailure(result)) {
        // The peer was not verified: said in one line that names the server, so a user can tell a
        // certificate problem from a network one.
        char* url = nullptr;
        Curl().curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &url);
        t.error = "TLS: refused " + std::string(url ? url : "the server") + ": " +
                  (t.errorBuffer[0] ? t.errorBuffer : Curl().curl_easy_strerror(result));
    } else if (result != CURLE_OK) {
        t.error = t.errorBuffer[0] ? t.errorBuffer : Curl().curl_easy_strerror(result);
    } else if (t.status >= 400) {
        t.error = "HTTP " + std::to_string(t.status);
    } else if (!t.savePath.empty()) {
        SaveFile(t);
    }
    if (!t.error.empty() || !t.savePath.empty()) {
        t.body.clear();
        t.body.shrink_to_fit();
    }
    t.file.reset();  // a file not committed above is removed here
    t.done.store(true, std::memory_order_release);
}

void WebClient::SaveFile(WebTransfer& t) {
    if (t.accept && !t.accept(t.body.data(), t.body.size())) {
        t.refused = true;
        t.error = "the body is not the content asked for";
        return;
    }
    // An empty body still makes its (empty) file.
    if (!t.file) t.file = std::make_unique<AtomicFileWriter>(t.savePath);
    if (!t.file->Commit()) {
        t.fileFailed = true;
        t.error = t.file->failure();
    }
}

void WebClient::Run() {
    for (;;) {
        {
            std::lock_guard lock(mutex);
            if (stopping) return;
        }
        TakeQueued();
        int stillRunning = 0;
        Curl().curl_multi_perform(multi, &stillRunning);
        int left = 0;
        while (CURLMsg* msg = Curl().curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = std::find_if(running.begin(), running.end(),
                                   [&](const auto& t) { return t->easy == msg->easy_handle; });
            if (it == running.end()) continue;
            std::shared_ptr<WebTransfer> t = *it;
            running.erase(it);
            Curl().curl_multi_remove_handle(multi, t->easy);
            Finish(*t, msg->data.result);
        }
        // Wakes for socket activity, a queued request, or curl's own timers.
        Curl().curl_multi_poll(multi, nullptr, 0, 200, nullptr);
    }
}

}  // namespace eng
