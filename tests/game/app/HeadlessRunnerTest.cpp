#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "support/TestSupport.h"

namespace {

struct RunResult {
    int status = -1;
    std::string output;  // stdout and stderr together
};

RunResult RunDalgona(const std::string& args) {
    const std::string cmd = std::string(DALGONA_BINARY_DIR) + "/app/dalgona " + args + " 2>&1";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (fgets(buf.data(), int(buf.size()), p)) r.output += buf.data();
    const int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

int CountLines(const std::string& s, const std::string& needle) {
    int n = 0;
    for (size_t at = s.find(needle); at != std::string::npos; at = s.find(needle, at + 1)) ++n;
    return n;
}

struct BrokenScene {
    const char* file;
    std::vector<const char*> mentions;  // the file, the object path, the field
};

class HeadlessRunnerErrors : public ::testing::TestWithParam<BrokenScene> {};

TEST_P(HeadlessRunnerErrors, EndWithStatus2AndOneLineNamingFileObjectAndField) {
    const BrokenScene& c = GetParam();
    const std::string path = testsupport::DataPath(std::string("runner/") + c.file);
    const RunResult r = RunDalgona("--headless --frames 5 --scene " + path);
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_EQ(CountLines(r.output, "error:"), 1) << r.output;
    EXPECT_NE(r.output.find(c.file), std::string::npos) << r.output;
    for (const char* m : c.mentions) EXPECT_NE(r.output.find(m), std::string::npos) << m << " in " << r.output;
}

INSTANTIATE_TEST_SUITE_P(
    BrokenScenes, HeadlessRunnerErrors,
    ::testing::Values(BrokenScene{"truncated.json", {"not valid JSON"}},
                      BrokenScene{"unknown_component.json", {"'Stage/Lamp'", "unknown component 'Lantern'"}},
                      BrokenScene{"unknown_field.json", {"'Stage/Needle'", "SimpleMoveAnimation.AnimSpeed"}},
                      BrokenScene{"wrong_type.json", {"'Stage/Needle'", "SimpleMoveAnimation.AnimTime", "number"}},
                      BrokenScene{"missing_reference.json", {"'Rig'", "ChasingCameraUnit.target", "Stage/Nowhere"}},
                      BrokenScene{"missing_template.json", {"'Stage/Candy'", "template"}}),
    [](const auto& info) {
        std::string n = info.param.file;
        return n.substr(0, n.find('.'));
    });

TEST(HeadlessRunner, RunsAGoodSceneForTheFramesAsked) {
    const RunResult r = RunDalgona("--headless --frames 30 --seed 3 --data-dir " + ::testing::TempDir() +
                                   "/runner-good --scene " + testsupport::DataPath("runner/good.json"));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("after 30 frames"), std::string::npos) << r.output;
    EXPECT_EQ(CountLines(r.output, "[error]"), 0) << r.output;
}

TEST(HeadlessRunner, CommandLineMistakesAreRefusedAndHelpListsEveryOption) {
    const RunResult bad = RunDalgona("--headless --frames many");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.output.find("--frames"), std::string::npos);
    EXPECT_EQ(RunDalgona("--bogus").status, 2);
    const RunResult help = RunDalgona("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--headless", "--scene", "--frames", "--seconds", "--seed", "--data-dir", "--size",
                               "--script", "--autoplay", "--no-finish", "--rounds", "--trace", "--dump"})
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
}

}  // namespace
