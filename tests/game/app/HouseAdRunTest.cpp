/*
 * Plays headless rounds with the real binary against an HTTP server in this process, and checks
 * which house ads are shown, tapped and cached. The fixture fills the server from the publisher's
 * folder and makes a temporary folder, and Args() points the binary at both. Child starts the
 * process and sends its trace to a file, from which Events() picks the JSON lines of one event.
 * Runs within a test share one data folder, so a later run starts from the cache and progress of
 * the earlier one.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Asset.h"
#include "support/TestHttpServer.h"
#include "support/TestSupport.h"

// Handed to posix_spawn so that the child gets this process's environment; POSIX leaves the
// declaration to the program.
extern char** environ;

namespace fs = std::filesystem;
using testsupport::TestHttpServer;
using testsupport::TestReply;

namespace {

// The content folder is found when the suite starts, so the path is made on use.
std::string Publisher() {
    return eng::Assets::ContentRoot() + "/publisher/controller";
}

// Binary mode keeps videos byte for byte, which the comparison of a cached file relies on. A file
// that cannot be opened gives an empty string.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The publisher's generated folder, served by a real server in this process.
void ServePublisher(TestHttpServer& server) {
    // The server's paths mirror the folder: videos/sugarglide.mp4 is served as
    // /controller/videos/sugarglide.mp4.
    for (const char* f : {"native_version.txt", "native_data.txt"})
        server.Set(std::string("/controller/") + f, Bytes(Publisher() + "/" + f));
    for (const auto& e : fs::directory_iterator(Publisher() + "/videos"))
        server.Set("/controller/videos/" + e.path().filename().string(), Bytes(e.path().string()),
                   "video/mp4");
}

// Runs dalgona with the arguments; its standard output goes to a file read back at the end.
struct Child {
    // -1 means there is no process left to wait for or kill.
    pid_t pid = -1;
    std::string outPath;
    Child(const std::vector<std::string>& args, const std::string& dir) : outPath(dir + "/out.txt") {
        std::vector<std::string> all = {std::string(DALGONA_BINARY_DIR) + "/app/dalgona"};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        // The argument list of a new process must end with a null pointer.
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Takes effect in the child only. The file is emptied on opening, and children given the
        // same folder share it, so read one child's events before starting the next.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
    }
    // Gives the exit code, or -1 when a signal ended the process. Call it once for each child:
    // afterwards pid is -1, and waitpid would take that as any child at all.
    int Wait() {
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // SIGKILL cannot be caught, so the child gets no chance to tidy up. The wait afterwards means
    // the process is really gone on return.
    void Kill() {
        kill(pid, SIGKILL);
        Wait();
    }
    // An ASSERT that fails leaves the test early; this stops the child before the fixture deletes
    // the folder it writes to.
    ~Child() {
        if (pid > 0) Kill();
    }
    // The trace's events of one name, in order.
    std::vector<nlohmann::json> Events(const std::string& name) const {
        std::vector<nlohmann::json> out;
        std::istringstream in(Bytes(outPath));
        for (std::string line; std::getline(in, line);) {
            // Ordinary output shares the stream with the trace; only lines that open with a brace
            // can be events.
            if (line.empty() || line[0] != '{') continue;
            // The last argument turns exceptions off: a line cut short, as by a kill, comes back
            // discarded and is skipped.
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (!j.is_discarded() && j.value("event", "") == name) out.push_back(j);
        }
        return out;
    }
};

class HouseAdRunTest : public ::testing::Test {
  protected:
    HouseAdRunTest() {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array.
        // Each test gets a folder of its own.
        char pattern[] = "/tmp/dalgona-houseads-XXXXXX";
        dir = mkdtemp(pattern);
        ServePublisher(server);
    }
    ~HouseAdRunTest() override { fs::remove_all(dir); }
    std::vector<std::string> Args(std::vector<std::string> more) const {
        std::vector<std::string> a = {"--headless", "--publisher", server.Base(), "--trace",
                                      "--seed",     "3",           "--data-dir",  dir + "/data"};
        a.insert(a.end(), more.begin(), more.end());
        return a;
    }
    std::vector<std::string> CacheFiles() const {
        std::vector<std::string> names;
        std::error_code ec;
        // With no cache folder yet, ec is set and the list stays empty. Folder order is not
        // defined, hence the sort below for comparing whole lists.
        for (auto it = fs::directory_iterator(dir + "/data/cache", ec); !ec && it != fs::directory_iterator();
             ++it)
            names.push_back(it->path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    TestHttpServer server;
    std::string dir;
};

}  // namespace

TEST_F(HouseAdRunTest, RotationOverFourRoundsThenTheCachedCatalogueOffline) {
    Child first(Args({"--autoplay", "0.95", "--rounds", "4"}), dir);
    ASSERT_EQ(first.Wait(), 0);
    std::vector<std::pair<int, std::string>> shown;
    for (auto& e : first.Events("HouseAdShown"))
        shown.emplace_back(e["index"].get<int>(), e["game"].get<std::string>());
    // Three showings of the first app, then the next one that is not installed (the second is).
    const std::vector<std::pair<int, std::string>> expected = {
        {0, "Sugar Glide"}, {0, "Sugar Glide"}, {0, "Sugar Glide"}, {2, "Paper Ferry"}};
    EXPECT_EQ(shown, expected);
    // Only the two games that were shown have their videos in the cache; the installed one that
    // was passed over has none.
    EXPECT_EQ(CacheFiles(),
              (std::vector<std::string>{"native_data.txt", "paperferry.mp4", "sugarglide.mp4"}));

    // With the server stopped as well as --offline given, the catalogue can come only from the
    // first run's cache. Paper Ferry again, not Sugar Glide, shows that the place in the rotation
    // outlives the process.
    server.Stop();
    Child second(Args({"--offline", "--autoplay", "0.95", "--rounds", "1"}), dir);
    ASSERT_EQ(second.Wait(), 0);
    auto offline = second.Events("HouseAdShown");
    ASSERT_EQ(offline.size(), 1u);
    EXPECT_EQ(offline[0]["game"], "Paper Ferry");
}

TEST_F(HouseAdRunTest, TheScriptCanTapThePanelAndItsStoreLinkOpens) {
    // With this seed the bot's win screen shows 32.3 s in and the bot presses Next a second later.
    std::ofstream(dir + "/tap.jsonl") << "{\"t\": 32.8, \"click\": \"HouseAdButton\"}\n";
    // The tap at 32.8 s falls between the panel's appearance at 32.3 s and the press of Next at
    // about 33.3 s, and the run stops at 34 s. Another seed or autoplay value moves these times,
    // and the script must move with them.
    Child run(
        Args({"--autoplay", "0.95", "--rounds", "1", "--script", dir + "/tap.jsonl", "--seconds", "34"}),
        dir);
    ASSERT_EQ(run.Wait(), 0);
    auto clicks = run.Events("HouseAdClicked");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_NE(clicks[0]["link"].get<std::string>().find("details?id=com.quillmoor.sugarglide"),
              std::string::npos);
    auto opened = run.Events("UrlOpened");
    ASSERT_FALSE(opened.empty());
    // Compares the last address opened, so earlier ones do not disturb the check.
    EXPECT_EQ(opened.back()["url"], clicks[0]["link"]);
}

TEST_F(HouseAdRunTest, AKilledVideoDownloadLeavesNoPartialFileAndTheNextStartFetchesItAgain) {
    const std::string video = Bytes(Publisher() + "/videos/sugarglide.mp4");
    // Replaces the fixture's normal reply. The 10 second hold is far longer than the pause before
    // the kill, so the download is still incomplete when the process dies.
    TestReply stall;
    stall.body = video;
    stall.fault = TestReply::Fault::StallMidBody;
    stall.holdSeconds = 10;
    server.Set("/controller/videos/sugarglide.mp4", stall);
    {
        Child run(Args({"--autoplay", "0.95", "--rounds", "1"}), dir);
        // The request must have reached the server before the kill, or there would be no download
        // to interrupt.
        ASSERT_TRUE(server.WaitForHits("/controller/videos/sugarglide.mp4", 1, 20));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // half the body is on its way
        run.Kill();
    }
    // The video streams into a temporary file: the kill leaves that one at most, never the video's name.
    for (const std::string& name : CacheFiles())
        if (name != "native_data.txt") EXPECT_TRUE(name.ends_with(".download")) << name;

    server.Set("/controller/videos/sugarglide.mp4", video, "video/mp4");
    Child again(Args({"--autoplay", "0.95", "--rounds", "1"}), dir);
    ASSERT_EQ(again.Wait(), 0);
    // One request from the killed run and one from this start; a third would mean the video was
    // fetched twice.
    EXPECT_EQ(server.Hits("/controller/videos/sugarglide.mp4"), 2);
    // The next start removed what the killed run left and fetched the whole video.
    EXPECT_EQ(CacheFiles(), (std::vector<std::string>{"native_data.txt", "sugarglide.mp4"}));
    EXPECT_EQ(Bytes(dir + "/data/cache/sugarglide.mp4"), video);
}
