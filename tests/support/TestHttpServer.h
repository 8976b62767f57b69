#pragma once
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace testsupport {

/// How the test server answers one path.
struct TestReply {
    /// The misbehaviours a real server or network shows.
    enum class Fault {
        None,
        /// Sends half the body, then holds the connection open (up to holdSeconds, or until Release).
        StallMidBody,
        /// Declares the whole body's length, sends half of it and closes.
        ShortBody,
        /// Waits delaySeconds before answering.
        Slow,
        /// Sends the body without a Content-Length (chunked).
        Chunked,
    };
    int status = 200;
    std::string body;
    std::string contentType = "application/octet-stream";
    /// Where a 3xx answer points.
    std::string location;
    Fault fault = Fault::None;
    double delaySeconds = 2.0;
    double holdSeconds = 5.0;
};

/// A real HTTP server on 127.0.0.1 (or another loopback address) and a free port, run on its own
/// thread, answering GETs from a table of paths; unknown paths get 404.
class TestHttpServer {
  public:
    explicit TestHttpServer(std::string host = "127.0.0.1");
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    /// Answers that path (which starts with "/") so from now on.
    void Set(const std::string& path, TestReply reply);
    /// A 200 answer with that body.
    void Set(const std::string& path, std::string body, std::string contentType = "text/plain");
    /// Stops listening: later connections to the port are refused. Held connections are let go.
    void Stop();
    /// Lets stalled answers go on and finish their body.
    void Release();
    /// "http://host:port" + path.
    std::string Url(const std::string& path = "") const;
    /// "http://host:port".
    std::string Base() const { return Url(); }
    /// GETs received for a path so far.
    int Hits(const std::string& path) const;
    /// Blocks up to the given seconds until a path has at least that many hits.
    bool WaitForHits(const std::string& path, int hits, double seconds) const;

  private:
    void Handle(const std::string& path, void* response);
    bool Hold(double seconds);

    std::string host;
    int port = 0;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::map<std::string, TestReply> replies;
    std::map<std::string, int> hits;
    bool released = false, stopped = false;
};

}  // namespace testsupport
