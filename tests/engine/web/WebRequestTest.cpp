/*
 * Runs WebRequest against local HTTP servers that can misbehave on demand, and checks the status,
 * error text, bytes and elapsed time it ends with. A request is made with Get, given its limits,
 * cap or save path, and then sent; a worker carries it out while the test polls for completion or
 * a routine awaits it. Failures must leave no body behind, neither in memory nor on disk. Waits
 * are bounded, so a hung transfer fails a test instead of blocking the suite.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Reflection.h"
#include "engine/Time.h"
#include "engine/web/WaitDone.h"
#include "engine/web/WebRequest.h"
#include "support/TestHttpServer.h"
#include "support/TestSupport.h"

using eng::WebContent;
using eng::WebRequest;
using testsupport::TestHttpServer;
using testsupport::TestReply;
using Fault = TestReply::Fault;
using Clock = std::chrono::steady_clock;

namespace {

constexpr size_t MiB = 1024 * 1024;

using webwait::WaitDone;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// One row of the fault table. The set-up is a function because replies such as redirects need the
// URLs of servers that exist only once the case runs.
struct FaultCase {
    const char* name;
    std::function<void(TestHttpServer& server, TestHttpServer& other)> setUp;
    // Goes into the request's own limits, whereas maxSeconds below is the test's bound on the
    // measured time.
    long totalTimeoutMs;
    long expectedStatus;        // -1: any
    const char* errorContains;  // empty: success expected
    size_t expectedBytes;
    double maxSeconds;
};

// The body defaults to one byte, so the 404 and 500 cases, which expect no bytes, prove that an
// error page's body is dropped.
TestReply Reply(int status, std::string body = "x", Fault fault = Fault::None, std::string location = {}) {
    TestReply r;
    r.status = status;
    r.body = std::move(body);
    r.fault = fault;
    r.location = std::move(location);
    return r;
}

}  // namespace

TEST(WebRequest, EachServerFaultEndsInBoundedTimeWithItsErrorAndNoBytes) {
    // One byte over the text cap and exactly at it, so the pair pins down that the cap itself is
    // still allowed.
    const std::string big(MiB + 1, 'a');
    const std::string exact(MiB, 'b');
    // Some error texts lack their first letter, as in "onnect" and "rotocol", so that they match
    // with either a capital or a small initial. The two timeout cases shorten the total limit to
    // 800 and 700 ms; the others keep 60 s, so they must end for their own reason well before it.
    const FaultCase cases[] = {
        {"ok", [](auto& s, auto&) { s.Set("/f", "hello"); }, 60000, 200, "", 5, 5},
        {"not found", [](auto& s, auto&) { s.Set("/f", Reply(404)); }, 60000, 404, "HTTP 404", 0, 5},
        {"server error", [](auto& s, auto&) { s.Set("/f", Reply(500)); }, 60000, 500, "HTTP 500", 0, 5},
        {"refused", [](auto& s, auto&) { s.Stop(); }, 60000, 0, "onnect", 0, 5},
        {"stall mid-body",
         [](auto& s, auto&) { s.Set("/f", Reply(200, std::string(4000, 's'), Fault::StallMidBody)); }, 800,
         -1, "timed out", 0, 4},
        {"short body",
         [](auto& s, auto&) { s.Set("/f", Reply(200, std::string(4000, 'p'), Fault::ShortBody)); }, 60000, -1,
         "transfer closed", 0, 5},
        {"redirect to a file",
         [](auto& s, auto&) { s.Set("/f", Reply(302, "", Fault::None, "file:///etc/passwd")); }, 60000, -1,
         "rotocol", 0, 5},
        {"redirect to another host",
         [](auto& s, auto& o) {
             o.Set("/elsewhere", "moved");
             s.Set("/f", Reply(302, "", Fault::None, o.Url("/elsewhere")));
         },
         60000, 200, "", 5, 5},
        {"redirect loop", [](auto& s, auto&) { s.Set("/f", Reply(302, "", Fault::None, s.Url("/f"))); },
         60000, -1, "redirects", 0, 5},
        {"over the cap, declared", [&](auto& s, auto&) { s.Set("/f", big); }, 60000, -1,
         "larger than 1048576", 0, 5},
        {"over the cap, chunked", [&](auto& s, auto&) { s.Set("/f", Reply(200, big, Fault::Chunked)); },
         60000, -1, "larger than 1048576", 0, 5},
        {"at the cap", [&](auto& s, auto&) { s.Set("/f", Reply(200, exact, Fault::Chunked)); }, 60000, 200,
         "", MiB, 5},
        {"slow answer", [](auto& s, auto&) { s.Set("/f", Reply(200, "late", Fault::Slow)); }, 60000, 200, "",
         4, 5},
        {"slow answer past the timeout", [](auto& s, auto&) { s.Set("/f", Reply(200, "late", Fault::Slow)); },
         700, -1, "timed out", 0, 3},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh servers for each case keep replies from leaking into the next. The second one
        // listens on another loopback address, which makes it a different host for the redirect.
        TestHttpServer server, other("127.0.0.2");
        c.setUp(server, other);
        auto request = WebRequest::Get(server.Url("/f"), WebContent::Text);
        request->limits.totalTimeoutMs = c.totalTimeoutMs;
        auto start = Clock::now();
        request->Send();
        // Waiting two seconds beyond the allowed time lets a slightly late request finish and be
        // reported by the timing check, with the remaining checks still run.
        ASSERT_TRUE(WaitDone(*request, c.maxSeconds + 2));
        EXPECT_LT(SecondsSince(start), c.maxSeconds);
        if (c.expectedStatus >= 0) EXPECT_EQ(request->responseCode(), c.expectedStatus);
        if (c.errorContains[0]) {
            EXPECT_NE(request->error().find(c.errorContains), std::string::npos) << request->error();
        } else {
            EXPECT_EQ(request->error(), "");
        }
        // Also holds for transfers that had received part of their body: the stalled, short and
        // chunked over-cap cases must expose none of it.
        EXPECT_EQ(request->bytes().size(), c.expectedBytes);
    }
}

TEST(WebRequest, CapsFollowTheKindOfContent) {
    EXPECT_EQ(WebRequest::DefaultBodyCap(WebContent::Text), 1 * MiB);
    EXPECT_EQ(WebRequest::DefaultBodyCap(WebContent::Image), 16 * MiB);
    EXPECT_EQ(WebRequest::DefaultBodyCap(WebContent::Video), 64 * MiB);
    // The request is never sent, so the address is a placeholder and this checks just the cap that
    // Get assigns.
    EXPECT_EQ(WebRequest::Get("http://127.0.0.1:1/", WebContent::Video)->bodyCap, 64 * MiB);
}

TEST(WebRequest, ReleasingARunningRequestAbortsItWithoutWaiting) {
    TestHttpServer server;
    server.Set("/hold", Reply(200, std::string(4000, 'h'), Fault::StallMidBody));
    auto request = WebRequest::Get(server.Url("/hold"));
    request->Send();
    // Aborting before the server has seen the request would test a queued request, not a running
    // transfer.
    ASSERT_TRUE(server.WaitForHits("/hold", 1, 5));
    // The clock covers the abort, the wait and the release together, so blocking in any of them
    // breaks the one-second limit.
    auto start = Clock::now();
    request->Abort();
    ASSERT_TRUE(WaitDone(*request, 2));
    EXPECT_EQ(request->error(), "aborted");
    EXPECT_TRUE(request->bytes().empty());
    request.reset();  // the worker still holds the transfer; dropping ours must not block
    EXPECT_LT(SecondsSince(start), 1.0);
}

TEST(WebRequest, NotSentReadsAsNotDone) {
    auto request = WebRequest::Get("http://127.0.0.1:1/");
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(request->responseCode(), 0);
    EXPECT_TRUE(request->bytes().empty());
}

namespace {

// Waits on a request the way loaders do, through the routine scheduler.
class Fetcher : public eng::Behaviour {
    DALGONA_COMPONENT(Fetcher, eng::Behaviour)
  public:
    static void Describe(eng::Fields<Fetcher>&) {}
    std::string url, got;
    int framesWaited = 0;
    bool finished = false;
    // The request is a local of the coroutine, so it stays alive in the coroutine's frame while
    // the routine is suspended. The results are copied to members because that frame is gone when
    // the test reads them.
    eng::Routine Fetch() {
        auto request = WebRequest::Get(url);
        request->Send();
        // Taken before the await, so a difference of at least one shows that the routine really
        // was suspended across a frame.
        uint64_t startFrame = eng::Time::frameCount();
        co_await *request;
        framesWaited = int(eng::Time::frameCount() - startFrame);
        got = request->text();
        finished = true;
    }
};
DALGONA_DEFINE_COMPONENT(Fetcher)

}  // namespace

TEST(WebRequest, ARoutineAwaitsARequestAcrossFrames) {
    testsupport::WorldFixture fx;
    TestHttpServer server;
    server.Set("/t", "routine text");
    auto* go = new eng::GameObject("Fetcher");
    // The world takes ownership here; the raw pointer stays usable because the fixture outlives
    // its uses below.
    fx.world.Attach(std::unique_ptr<eng::GameObject>(go), nullptr);
    auto* f = go->AddComponent<Fetcher>();
    f->url = server.Url("/t");
    f->StartRoutine(f->Fetch());
    auto end = Clock::now() + std::chrono::seconds(5);
    // Both are needed: stepping frames lets the scheduler resume the routine, and the sleep gives
    // the worker real time to finish.
    while (!f->finished && Clock::now() < end) {
        fx.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(f->finished);
    EXPECT_EQ(f->got, "routine text");
    EXPECT_GE(f->framesWaited, 1);
}

TEST(WebRequest, ABodySavedToAFileIsThereWholeOrNotAtAll) {
    char pattern[] = "/tmp/dalgona-save-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    // Above the 2 MiB cap of the last case and below the 64 MiB of the others; the extra 17 bytes
    // keep the size from being a round block count.
    const std::string body(3 * MiB + 17, 'v');
    auto startsWithV = [](const uint8_t* data, size_t size) { return size > 0 && data[0] == 'v'; };
    struct Case {
        const char* name;
        TestReply reply;
        size_t cap;
        bool checked;
        bool saved;
        bool refused;
        const char* errorContains;
    };
    // A body is refused only when the check rejects it; a short, missing or oversized body is an
    // error without being a refusal. The same "<html>" body is saved when no check is asked for.
    const Case cases[] = {
        {"whole body", Reply(200, body), 64 * MiB, true, true, false, ""},
        {"whole body, chunked", Reply(200, body, Fault::Chunked), 64 * MiB, true, true, false, ""},
        {"no check asked", Reply(200, "<html>"), 64 * MiB, false, true, false, ""},
        {"a page instead of the content", Reply(200, "<html>"), 64 * MiB, true, false, true,
         "not the content"},
        {"short body", Reply(200, body, Fault::ShortBody), 64 * MiB, true, false, false, "transfer closed"},
        {"not found", Reply(404, body), 64 * MiB, true, false, false, "HTTP 404"},
        {"over the cap while streaming", Reply(200, body, Fault::Chunked), 2 * MiB, true, false, false,
         "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer server;
        server.Set("/v", c.reply);
        const std::string path = dir + "/v.mp4";
        // Removes what the previous case saved, so the existence checks below speak for this
        // request alone.
        std::filesystem::remove(path);
        auto request = WebRequest::Get(server.Url("/v"), WebContent::Video);
        request->bodyCap = c.cap;
        // The cast gives both branches one type; nullptr becomes an empty function, meaning no
        // check.
        request->SaveTo(path, c.checked ? std::function<bool(const uint8_t*, size_t)>(startsWithV) : nullptr);
        request->Send();
        ASSERT_TRUE(WaitDone(*request, 8));
        EXPECT_EQ(request->refused(), c.refused);
        EXPECT_FALSE(request->fileFailed());
        EXPECT_TRUE(request->bytes().empty());  // the body went to disk, not to memory
        if (c.saved) {
            EXPECT_EQ(request->error(), "");
            EXPECT_EQ(std::filesystem::file_size(path), c.reply.body.size());
        } else {
            EXPECT_NE(request->error().find(c.errorContains), std::string::npos) << request->error();
            EXPECT_FALSE(std::filesystem::exists(path));
        }
        // Nothing but the finished file is ever left in the folder.
        for (const auto& e : std::filesystem::directory_iterator(dir))
            EXPECT_EQ(e.path().filename().string(), "v.mp4");
    }
    // A folder that cannot take the file fails the request with the file's name and why.
    TestHttpServer server;
    server.Set("/v", body);
    auto request = WebRequest::Get(server.Url("/v"), WebContent::Video);
    // The "missing" folder is never created, so the file cannot be opened although the server
    // answers properly.
    request->SaveTo(dir + "/missing/v.mp4");
    request->Send();
    ASSERT_TRUE(WaitDone(*request, 8));
    EXPECT_TRUE(request->fileFailed());
    EXPECT_NE(request->error().find("cannot write " + dir + "/missing/v.mp4"), std::string::npos)
        << request->error();
    std::filesystem::remove_all(dir);
}

TEST(WebRequest, AbortingASavedDownloadLeavesNoFile) {
    char pattern[] = "/tmp/dalgona-save-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    TestHttpServer server;
    server.Set("/hold", Reply(200, std::string(200000, 'h'), Fault::StallMidBody));
    auto request = WebRequest::Get(server.Url("/hold"), WebContent::Video);
    request->SaveTo(dir + "/v.mp4");
    request->Send();
    ASSERT_TRUE(server.WaitForHits("/hold", 1, 5));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // half the body is on disk by now
    request->Abort();
    ASSERT_TRUE(WaitDone(*request, 2));
    EXPECT_EQ(request->error(), "aborted");
    // Looks at the whole folder rather than at v.mp4, so a partial file under a temporary name
    // would fail it as well.
    EXPECT_TRUE(std::filesystem::is_empty(dir));
    std::filesystem::remove_all(dir);
}
