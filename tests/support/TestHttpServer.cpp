/*
 * Answers GETs on a background thread from a table of replies that a test may change while the
 * server runs. A request is counted and its reply copied under the mutex, then sent whole, late,
 * in chunks, cut short or stalled halfway, as its fault says. The mutex guards the table, the hit
 * counts and both flags, and one condition variable wakes tests waiting for hits as well as
 * answers being held. The thread stays in its listen loop until Stop, so Stop has to come before
 * the join.
 */
#include "support/TestHttpServer.h"

#include <httplib.h>

#include <chrono>

namespace testsupport {

TestHttpServer::TestHttpServer(std::string host)
    : host(std::move(host)), server(std::make_unique<httplib::Server>()) {
    // One request per connection: a client has to connect anew each time, and no idle connection
    // keeps a worker busy.
    server->set_keep_alive_max_count(1);
    server->Get(".*",
                [this](const httplib::Request& req, httplib::Response& res) { Handle(req.path, &res); });
    // Binding before the thread starts makes the port known to Url as soon as the constructor
    // returns.
    port = server->bind_to_any_port(this->host);
    thread = std::thread([this] { server->listen_after_bind(); });
    // Connections queue on the bound socket already; this only waits for the accept loop.
    for (int i = 0; i < 1000 && !server->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestHttpServer::~TestHttpServer() {
    Stop();
    if (thread.joinable()) thread.join();
}

void TestHttpServer::Set(const std::string& path, TestReply reply) {
    std::lock_guard lock(mutex);
    replies[path] = std::move(reply);
}

void TestHttpServer::Set(const std::string& path, std::string body, std::string contentType) {
    TestReply r;
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    Set(path, std::move(r));
}

void TestHttpServer::Stop() {
    {
        std::lock_guard lock(mutex);
        stopped = true;
    }
    // Held answers must wake here, or the join in the destructor would wait until their delays ran
    // out.
    changed.notify_all();
    server->stop();
}

void TestHttpServer::Release() {
    {
        std::lock_guard lock(mutex);
        // The flag stays set, so answers that stall after this go on without a pause.
        released = true;
    }
    changed.notify_all();
}

std::string TestHttpServer::Url(const std::string& path) const {
    return "http://" + host + ":" + std::to_string(port) + path;
}

int TestHttpServer::Hits(const std::string& path) const {
    std::lock_guard lock(mutex);
    auto it = hits.find(path);
    return it == hits.end() ? 0 : it->second;
}

bool TestHttpServer::WaitForHits(const std::string& path, int count, double seconds) const {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::duration<double>(seconds), [&] {
        auto it = hits.find(path);
        return it != hits.end() && it->second >= count;
    });
}

// True when released, false when the hold ran out or the server stops.
bool TestHttpServer::Hold(double seconds) {
    std::unique_lock lock(mutex);
    changed.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return released || stopped; });
    // A stop outranks a release, so a stalled answer is broken off even when both flags are set.
    return released && !stopped;
}

void TestHttpServer::Handle(const std::string& path, void* response) {
    auto& res = *static_cast<httplib::Response*>(response);
    TestReply r;
    {
        std::lock_guard lock(mutex);
        ++hits[path];
        auto it = replies.find(path);
        if (it == replies.end()) {
            r.status = 404;
            r.body = "not found";
            r.contentType = "text/plain";
        } else {
            r = it->second;
        }
    }
    // Comes before any delay, so WaitForHits can return while the answer is still held back.
    changed.notify_all();
    if (r.fault == TestReply::Fault::Slow) {
        std::unique_lock lock(mutex);
        // Only Stop cuts this delay short; Release has no effect on it.
        changed.wait_for(lock, std::chrono::duration<double>(r.delaySeconds), [&] { return stopped; });
    }
    res.status = r.status;
    if (!r.location.empty()) res.set_header("Location", r.location);
    // The content providers run after this method has returned, so they share ownership of the
    // body.
    auto body = std::make_shared<std::string>(std::move(r.body));
    // Rounds down: of a 5-byte body, 2 bytes go out before the fault.
    const size_t half = body->size() / 2;
    switch (r.fault) {
        case TestReply::Fault::None:
        case TestReply::Fault::Slow:
            res.set_content(*body, r.contentType);
            break;
        case TestReply::Fault::Chunked:
            res.set_chunked_content_provider(r.contentType, [body](size_t offset, httplib::DataSink& sink) {
                constexpr size_t kChunk = 64 * 1024;
                // The offset grows by what was sent: 150000 bytes go out as 65536, 65536 and
                // 18928, and the next call ends the body.
                if (offset >= body->size()) {
                    sink.done();
                    return true;
                }
                size_t n = std::min(kChunk, body->size() - offset);
                return sink.write(body->data() + offset, n);
            });
            break;
        case TestReply::Fault::ShortBody:
            res.set_content_provider(body->size(), r.contentType,
                                     [body, half](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset < half)
                                             return sink.write(body->data() + offset, half - offset);
                                         return false;  // closes the connection short of the declared length
                                     });
            break;
        case TestReply::Fault::StallMidBody:
            res.set_content_provider(body->size(), r.contentType,
                                     [this, body, half, hold = r.holdSeconds](size_t offset, size_t length,
                                                                              httplib::DataSink& sink) {
                                         if (offset < half)
                                             return sink.write(body->data() + offset, half - offset);
                                         // With 10 bytes, the call at offset 0 sends 5 and the
                                         // call at offset 5 waits here.
                                         if (offset == half && !Hold(hold)) return false;
                                         return sink.write(body->data() + offset, body->size() - offset);
                                     });
            break;
    }
}

}  // namespace testsupport
