// The framework's sample scenes run headless from their scene files with scripted input; what their
// wiring did shows in the labels --dump prints at exit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RunCommand.h"
#include "support/TestSupport.h"

namespace {

// Each run keeps its preferences in a folder of its own under the test's temporary folder.
testsupport::RunResult RunSample(const std::string& name, const std::string& scene, const std::string& script,
                                 double seconds) {
    std::string cmd = std::string(DALGONA_BINARY_DIR) +
                      "/app/dalgona --headless --size 540x960 --dump --seconds " + std::to_string(seconds) +
                      " --data-dir " + ::testing::TempDir() + "/sample-" + name + " --scene samples/" + scene;
    if (!script.empty()) cmd += " --script " + testsupport::DataPath("samples/" + script);
    return testsupport::RunCommand(cmd);
}

struct SampleCase {
    const char* name;
    const char* scene;
    const char* script;  // empty: no input
    double seconds;
    std::vector<const char*> shown;   // dumped labels, "path":"text"
    std::vector<const char*> hidden;  // label paths that must not be active
    friend void PrintTo(const SampleCase& c, std::ostream* os) { *os << c.name; }
};

class SampleRuns : public ::testing::TestWithParam<SampleCase> {};

TEST_P(SampleRuns, TheWiringShowsInTheLabels) {
    const SampleCase& c = GetParam();
    const testsupport::RunResult r = RunSample(c.name, c.scene, c.script, c.seconds);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("error"), std::string::npos) << r.output;
    for (const char* s : c.shown) EXPECT_NE(r.output.find(s), std::string::npos) << s << " in " << r.output;
    for (const char* h : c.hidden) EXPECT_EQ(r.output.find(h), std::string::npos) << h << " in " << r.output;
}

INSTANTIATE_TEST_SUITE_P(
    Samples, SampleRuns,
    ::testing::Values(
        // Untouched, the ball sits between the zones; dragged up and left it rolls over the box zone,
        // which lights while the ball is on it and goes dark once it has rolled on.
        SampleCase{"JoystickIdle",
                   "Joystick.json",
                   "",
                   2,
                   {R"("UI/Hint":"Drag anywhere to roll the ball")"},
                   {"UI/TealStatus", "UI/AmberStatus"}},
        SampleCase{"JoystickDragOntoTheBoxZone",
                   "Joystick.json",
                   "joystick_box_zone.jsonl",
                   1.8,
                   {R"("UI/TealStatus":"Ball in the box zone")"},
                   {"UI/AmberStatus"}},
        SampleCase{"JoystickRolledOffTheBoxZone",
                   "Joystick.json",
                   "joystick_box_zone.jsonl",
                   3,
                   {R"("UI/Hint":"Drag anywhere to roll the ball")"},
                   {"UI/TealStatus", "UI/AmberStatus"}},
        // The ball rolls down the ramp into the goal and knocks the flag down; Rebuild puts it back.
        SampleCase{"GoalFlagKnockedDown",
                   "GoalFlag.json",
                   "",
                   3.5,
                   {R"("UI/Knocked":"Goal! The flag came down")"},
                   {"UI/Rebuilt"}},
        SampleCase{"GoalFlagRebuilt",
                   "GoalFlag.json",
                   "goalflag_rebuild.jsonl",
                   4.5,
                   {R"("UI/Rebuilt":"The flag stands again")"},
                   {"UI/Knocked"}},
        // Next slides to the second page and moves the page label on.
        SampleCase{
            "GridFirstPage", "Grid.json", "", 1.5, {R"("UI/PageLabel1":"Page 1 of 2")"}, {"UI/PageLabel2"}},
        SampleCase{"GridSecondPage",
                   "Grid.json",
                   "grid_next.jsonl",
                   2.5,
                   {R"("UI/PageLabel2":"Page 2 of 2")"},
                   {"UI/PageLabel1"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
