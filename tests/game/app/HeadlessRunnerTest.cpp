/*
 * Runs the built dalgona binary as a separate process and checks its exit status and the text it
 * prints. Each test composes arguments, hands them to RunDalgona() and searches the captured
 * output. Mistakes in a scene, an option or the content folder must end with status 2 and a single
 * line that names the cause. Where a run needs stored player data, the test writes it through
 * PlayerPrefs first and closes the store before the binary starts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CommandLine.h"
#include "engine/Asset.h"
#include "engine/PlayerPrefs.h"
#include "support/RunCommand.h"
#include "support/TestSupport.h"

namespace {

using testsupport::RunResult;

// `prefix` goes before the binary: a folder change or variables for the run.
RunResult RunDalgona(const std::string& args, const std::string& prefix = "",
                     const std::string& binary = std::string(DALGONA_BINARY_DIR) + "/app/dalgona") {
    // The binary's path is quoted against spaces, while prefix and args go to the shell as they
    // are. That lets a prefix be "cd / &&" or a variable assignment, and lets an argument bring
    // its own quotes.
    return testsupport::RunCommand(prefix + " '" + binary + "' " + args);
}

// Counts the places where needle starts, so with "\n" it gives the number of line ends. The search
// resumes one character after each match, which means overlapping matches count too.
int CountLines(const std::string& s, const std::string& needle) {
    int n = 0;
    for (size_t at = s.find(needle); at != std::string::npos; at = s.find(needle, at + 1)) ++n;
    return n;
}

struct BrokenScene {
    // Looked up under runner/ in the test data, expected in the output, and also the source of the
    // test's name.
    const char* file;
    std::vector<const char*> mentions;  // the file, the object path, the field
};

class HeadlessRunnerErrors : public ::testing::TestWithParam<BrokenScene> {};

// The frame limit bounds the run if the broken scene should load after all: the test then fails on
// the status and does not wait for an endless game.
TEST_P(HeadlessRunnerErrors, EndWithStatus2AndOneLineNamingFileObjectAndField) {
    const BrokenScene& c = GetParam();
    const std::string path = testsupport::DataPath(std::string("runner/") + c.file);
    const RunResult r = RunDalgona("--headless --frames 5 --scene " + path);
    EXPECT_EQ(r.status, 2) << r.output;
    // Exactly one, so a loader that reports the same fault again at an outer level fails here.
    EXPECT_EQ(CountLines(r.output, "error:"), 1) << r.output;
    EXPECT_NE(r.output.find(c.file), std::string::npos) << r.output;
    for (const char* m : c.mentions)
        EXPECT_NE(r.output.find(m), std::string::npos) << m << " in " << r.output;
}

INSTANTIATE_TEST_SUITE_P(
    BrokenScenes, HeadlessRunnerErrors,
    ::testing::Values(
        BrokenScene{"truncated.json", {"not valid JSON"}},
        BrokenScene{"unknown_component.json", {"'Stage/Lamp'", "unknown component 'Lantern'"}},
        BrokenScene{"unknown_field.json", {"'Stage/Needle'", "SimpleMoveAnimation.AnimSpeed"}},
        BrokenScene{"wrong_type.json", {"'Stage/Needle'", "SimpleMoveAnimation.AnimTime", "number"}},
        BrokenScene{"missing_reference.json", {"'Rig'", "ChasingCameraUnit.target", "Stage/Nowhere"}},
        BrokenScene{"missing_template.json", {"'Stage/Candy'", "template"}},
        // A template named by a field, broken inside: found at load, not when first instantiated.
        BrokenScene{"broken_template_body.json",
                    {"'Stage'", "Focus.prickPointTemplate", "settings/publisher.json", "unknown key"}}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "wrong_type.json" becomes
        // "wrong_type". Two files that differ only after the first dot would clash.
        std::string n = info.param.file;
        return n.substr(0, n.find('.'));
    });

TEST(HeadlessRunner, RunsAGoodSceneForTheFramesAsked) {
    const RunResult r = RunDalgona("--headless --frames 30 --seed 3 --data-dir " + ::testing::TempDir() +
                                   "/runner-good --scene " + testsupport::DataPath("runner/good.json"));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("after 30 frames"), std::string::npos) << r.output;
    // An error can be logged without changing the exit status, so the log is checked apart from
    // it.
    EXPECT_EQ(CountLines(r.output, "[error]"), 0) << r.output;
}

// The same kinds of mistake as in the parser's own tests, here followed through to the exit
// status. The wrapping counts are chosen to look harmless once cut to 32 bits: 4294967296 becomes
// 0 and 4294967297 becomes 1.
TEST(HeadlessRunner, CommandLineMistakesEndWithStatus2AndOneLineNamingTheOption) {
    // Each of these once ran forever, ran no frames or wrapped around.
    const std::pair<const char*, const char*> cases[] = {
        {"--headless --frames many", "--frames"},       {"--headless --seconds nan", "--seconds"},
        {"--headless --seconds inf", "--seconds"},      {"--headless --frames 2147483648", "--frames"},
        {"--headless --frames 4294967296", "--frames"}, {"--headless --rounds 4294967297", "--rounds"},
        {"--headless --autoplay nan", "--autoplay"},    {"--headless --seconds 0x10", "--seconds"},
        {"--headless --seconds ' 5'", "--seconds"},     {"--bogus", "--bogus"},
    };
    for (const auto& [args, option] : cases) {
        const RunResult r = RunDalgona(args);
        EXPECT_EQ(r.status, 2) << args << ": " << r.output;
        EXPECT_EQ(CountLines(r.output, "error:"), 1) << r.output;
        EXPECT_NE(r.output.find(option), std::string::npos) << r.output;
    }
}

// One more than 2147483647 does not fit an int, so a win must leave the stored level where it is.
TEST(HeadlessRunner, ALevelStoredAtTheLargestIntStaysThereAfterAWin) {
    const std::string dir = ::testing::TempDir() + "/runner-level-max";
    // A store left by an earlier run would otherwise carry its values into this one.
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(eng::PlayerPrefs::Open(dir + "/prefs.db"));
    eng::PlayerPrefs::SetInt("LevelNum", INT32_MAX);
    // Closed before the run, so that the two processes do not have the store open at the same
    // time.
    eng::PlayerPrefs::Close();
    const RunResult r = RunDalgona("--headless --autoplay 0.95 --rounds 1 --seed 1 --dump --data-dir " + dir);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("\"LevelNum\":2147483647"), std::string::npos) << r.output;
}

TEST(HeadlessRunner, DumpPrintsAStoreHoldingBytesThatAreNotUtf8) {
    const std::string dir = ::testing::TempDir() + "/runner-dump-bytes";
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(eng::PlayerPrefs::Open(dir + "/prefs.db"));
    // Neither byte can occur in UTF-8. Each is printed as the replacement character U+FFFD, bytes
    // EF BF BD, which is why the check below expects that sequence twice.
    eng::PlayerPrefs::SetString("Name", "\xff\xfe");
    // A key can be malformed as well: C3 opens a two-byte character whose second byte is not
    // there. For this one the test asks only that the run still ends with status 0.
    eng::PlayerPrefs::SetInt("\xc3", 1);
    eng::PlayerPrefs::Close();
    const RunResult r = RunDalgona("--headless --frames 1 --dump --data-dir " + dir + " --scene " +
                                   testsupport::DataPath("runner/good.json"));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("\"Name\":\"\xef\xbf\xbd\xef\xbf\xbd\""), std::string::npos) << r.output;
}

TEST(HeadlessRunner, HelpListsEveryOption) {
    const RunResult help = RunDalgona("--help");
    EXPECT_EQ(help.status, 0);
    for (const app::OptionSpec& spec : app::OptionTable())
        EXPECT_NE(help.output.find(spec.name), std::string::npos) << spec.name;
    // These are environment variables, not options, so the table does not cover them and they are
    // listed by hand.
    for (const char* folder : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        EXPECT_NE(help.output.find(folder), std::string::npos) << folder;
}

// One way to point the binary at unusable content. The prefix sets an environment variable for
// that run alone, and name becomes the end of the test's name.
struct MissingContent {
    const char* name;
    const char* prefix;
    const char* args;
    std::vector<const char*> mentions;  // every place looked at and why it was passed over
};

class HeadlessRunnerContent : public ::testing::TestWithParam<MissingContent> {};

TEST_P(HeadlessRunnerContent, AMissingContentFolderEndsWithStatus2AndOneLineNamingThePlace) {
    const MissingContent& c = GetParam();
    const RunResult r = RunDalgona(std::string("--headless --frames 5 ") + c.args, c.prefix);
    EXPECT_EQ(r.status, 2) << r.output;
    // Counts line ends rather than "error:", so nothing else may be printed before or after the
    // message.
    EXPECT_EQ(CountLines(r.output, "\n"), 1) << r.output;
    for (const char* m : c.mentions)
        EXPECT_NE(r.output.find(m), std::string::npos) << m << " in " << r.output;
}

// In the last case the variable names a folder that exists and the option one that does not. The
// run must still fail and speak of --content: the option wins, and a bad option does not fall back
// to the variable.
INSTANTIATE_TEST_SUITE_P(
    Places, HeadlessRunnerContent,
    ::testing::Values(
        MissingContent{"Option", "", "--content /nonexistent", {"/nonexistent (--content: no such folder)"}},
        MissingContent{
            "OptionNamesAFile", "", "--content /etc/hostname", {"/etc/hostname (--content: not a folder)"}},
        MissingContent{
            "Variable", "DALGONA_CONTENT_DIR=/nonexistent", "", {"/nonexistent (DALGONA_CONTENT_DIR"}},
        MissingContent{
            "OptionBeforeVariable", "DALGONA_CONTENT_DIR=/tmp", "--content /nonexistent", {"--content"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The binary finds its content wherever it is started from: through the build tree's link, or in the
// installed layout (PREFIX/bin/dalgona with PREFIX/share/dalgona/content).
TEST(HeadlessRunner, FindsTheContentFromAnyFolderInTheBuildTreeAndInTheInstalledLayout) {
    namespace fs = std::filesystem;
    // Options only, with no --scene among them, shared by the three runs below.
    const std::string scene =
        "--headless --frames 5 --seed 1 --data-dir " + ::testing::TempDir() + "/runner-content";
    // Started from the root folder, so a content path relative to the current folder would not be
    // found.
    RunResult fromRoot = RunDalgona(scene, "cd / &&");
    EXPECT_EQ(fromRoot.status, 0) << fromRoot.output;

    // Kept inside the build folder because a hard link cannot cross file systems, and the
    // temporary folder may be on another one.
    const fs::path prefix = fs::path(DALGONA_BINARY_DIR) / "test-prefix";
    std::error_code ec;
    // Clears what an interrupted run left; an old link in place would make the creation of the new
    // one fail.
    fs::remove_all(prefix, ec);
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share" / "dalgona");
    // A hard link keeps the binary's own path inside the prefix, as /proc/self/exe reports it.
    fs::create_hard_link(fs::path(DALGONA_BINARY_DIR) / "app" / "dalgona", prefix / "bin" / "dalgona", ec);
    ASSERT_FALSE(ec) << ec.message();
    // A link stands in for the installed folder, so the content need not be copied.
    fs::create_directory_symlink(eng::Assets::ContentRoot(), prefix / "share" / "dalgona" / "content");
    const RunResult installed = RunDalgona(scene, "cd / &&", (prefix / "bin" / "dalgona").string());
    EXPECT_EQ(installed.status, 0) << installed.output;
    // Removes the link itself and leaves the real content folder untouched.
    fs::remove(prefix / "share" / "dalgona" / "content");
    // With the link gone, neither the installed place nor the build tree place exists under this
    // prefix, and the message has to list both with the reason.
    const RunResult none = RunDalgona(scene, "cd / &&", (prefix / "bin" / "dalgona").string());
    EXPECT_EQ(none.status, 2) << none.output;
    for (const char* m : {"share/dalgona/content (installed beside the binary: no such folder)",
                          "test-prefix/content (build tree: no such folder)"})
        EXPECT_NE(none.output.find(m), std::string::npos) << m << " in " << none.output;
    fs::remove_all(prefix, ec);
}

}  // namespace
