// HTTPS against a real server: nginx from tools/publisher-server.sh on 127.0.0.1 with certificates
// made here by openssl, so verification is exercised for real and never turned off.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/web/WaitDone.h"
#include "engine/web/WebRequest.h"

// Handed to posix_spawn below so that the server script inherits the test's environment, including
// its PATH.
extern char** environ;

namespace fs = std::filesystem;
using eng::WebRequest;
using Clock = std::chrono::steady_clock;

namespace {

// A port nobody listens on right now.
int FreePort() {
    // The port is left at 0 in the bind, which makes the kernel choose a free one; getsockname
    // then reads back the choice. Closing the socket releases the port for nginx to bind.
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    close(s);
    return ntohs(a.sin_port);
}

// A bare TCP connection with no TLS handshake: it shows that something listens on the port and
// says nothing about its certificate.
bool Accepts(int port) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    return ok;
}

bool Shell(const std::string& command) {
    // True only for exit status 0. The output is discarded, so a failing openssl command shows up
    // just as a failed assertion.
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

using webwait::WaitDone;

// A CA, a server certificate it signed for 127.0.0.1, a second CA that signed nothing here, and
// nginx serving a folder with them until the fixture ends.
class TlsServer : public ::testing::Test {
  protected:
    // The order matters: the CA must exist before it can sign, and the certificates and site must
    // be on disk before nginx starts with them.
    void SetUp() override {
        char pattern[] = "/tmp/dalgona-tls-XXXXXX";
        dir = mkdtemp(pattern);
        // nginx's workers run as another user when the test runs as root: they must reach the folder.
        fs::permissions(dir, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        const std::string d = dir + "/";
        // Here -nodes leaves the private keys without a passphrase, as nobody is there to type one
        // when a command or nginx reads them.
        const std::string req = "openssl req -newkey rsa:2048 -nodes -days 2 ";
        ASSERT_TRUE(
            Shell(req + "-x509 -keyout " + d + "ca.key -out " + d + "ca.pem -subj /CN=Dalgona-test-CA"));
        ASSERT_TRUE(
            Shell(req + "-x509 -keyout " + d + "other.key -out " + d + "other.pem -subj /CN=Other-CA"));
        // Without -x509 this makes a signing request instead of a self-signed certificate; the
        // first CA signs it below.
        ASSERT_TRUE(Shell(req + "-keyout " + d + "server.key -out " + d + "server.csr -subj /CN=127.0.0.1"));
        std::ofstream(d + "ext.cnf") << "subjectAltName=IP:127.0.0.1\n";
        ASSERT_TRUE(Shell("openssl x509 -req -days 2 -in " + d + "server.csr -CA " + d + "ca.pem -CAkey " +
                          d + "ca.key -CAcreateserial -out " + d + "server.pem -extfile " + d + "ext.cnf"));
        fs::create_directories(d + "site/controller");
        std::ofstream(d + "site/controller/native_data.txt") << "catalogue over tls";
        port = FreePort();
        std::vector<std::string> args = {
            "/bin/bash",      std::string(DALGONA_SOURCE_DIR) + "/tools/publisher-server.sh",
            d + "site",       std::to_string(port),
            d + "server.pem", d + "server.key"};
        // The pointers refer to the strings inside args, so args must not change until the spawn
        // has returned. posix_spawn needs the closing null pointer.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Actions run in the order added: stdout goes to the log first, then stderr is made a copy
        // of it. Swapped, stderr would keep the test's own output.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (d + "server.log").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        // posix_spawn returns an error number directly, with 0 for success.
        ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        // A successful spawn means just that the script was started, so the port is polled until
        // nginx accepts or 20 s pass.
        auto end = Clock::now() + std::chrono::seconds(20);
        while (!Accepts(port) && Clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(Accepts(port)) << "nginx did not start on port " << port;
    }
    // GoogleTest calls this even after a fatal failure in SetUp, hence the check that a process
    // was started at all.
    void TearDown() override {
        if (pid > 0) {
            kill(pid, SIGTERM);  // the script stops its nginx on the way out
            int status = 0;
            // Reaps the script and waits for it to exit before the folder it serves from is
            // deleted.
            waitpid(pid, &status, 0);
        }
        // The setting is shared by the whole process; left in place, it would point later tests at
        // a deleted file.
        WebRequest::TrustedCaFile().clear();
        // The overload with an error code does not throw on a file system error, so leftovers
        // cannot turn a passing test into a failing one.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string Url(const std::string& host) const {
        return "https://" + host + ":" + std::to_string(port) + "/controller/native_data.txt";
    }

    std::string dir;
    int port = 0;
    pid_t pid = -1;
};

}  // namespace

TEST_F(TlsServer, OnlyAPeerVerifiedAgainstTheTrustedCaAnswers) {
    struct Case {
        const char* name;
        std::string caFile;  // empty: the system's store
        std::string host;
        const char* errorContains;  // empty: success
    };
    // The server and its certificate stay the same throughout; what varies is the CA the client
    // trusts and the name it asks for. The last row has the right CA and still must fail, which
    // separates the host name check from the chain check.
    const Case cases[] = {
        {"signed by the trusted CA", dir + "/ca.pem", "127.0.0.1", ""},
        {"unknown to the system's store", "", "127.0.0.1", "certificate"},
        {"signed by a CA other than the trusted one", dir + "/other.pem", "127.0.0.1", "certificate"},
        {"trusted, but not for this host name", dir + "/ca.pem", "localhost", "localhost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the request is made and overwritten by every case, so no row depends on the
        // one before it.
        WebRequest::TrustedCaFile() = c.caFile;
        auto request = WebRequest::Get(Url(c.host));
        request->Send();
        ASSERT_TRUE(WaitDone(*request, 10));
        if (!c.errorContains[0]) {
            EXPECT_EQ(request->error(), "");
            EXPECT_EQ(request->responseCode(), 200);
            EXPECT_EQ(request->text(), "catalogue over tls");
            continue;
        }
        const std::string& e = request->error();
        // One line that says it is the server's certificate and names the server.
        EXPECT_EQ(e.rfind("TLS: refused https://" + c.host + ":" + std::to_string(port), 0), 0u) << e;
        EXPECT_NE(e.find(c.errorContains), std::string::npos) << e;
        EXPECT_EQ(e.find('\n'), std::string::npos) << e;
        // The refusal comes during the handshake, before any HTTP answer, so not even an error
        // page may show up as content.
        EXPECT_TRUE(request->bytes().empty());
    }
}
