/*
 * Checks how an animation clip read from JSON samples its position and rotation tracks and how
 * faults in its data are reported. Parse feeds text straight to FromJson for most tests, while the
 * last goes through Assets::Load with paths on disk. A failed read has to give null and an error
 * naming the file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/Asset.h"
#include "engine/anim/AnimationClip.h"

using namespace eng;

namespace {

// The text must be well-formed JSON, as parse throws otherwise; a broken file is tried through
// Assets::Load below.
std::shared_ptr<AnimationClip> Parse(const char* text, std::string& error) {
    return AnimationClip::FromJson(Json::parse(text), "test.clip.json", error);
}

TEST(AnimationClip, PositionTrackIsLinearBetweenKeysAndHeldOutside) {
    std::string error;
    auto clip = Parse(R"({"loop": true, "tracks": [{"path": "Arm", "property": "position",
        "keys": [[0, 0, 0, 0], [1, 2, 0, 0], [2, 2, 4, 0]]}]})",
                      error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_TRUE(clip->loop);
    EXPECT_FLOAT_EQ(clip->length, 2.0f);  // the last key when no length is given
    struct Case {
        float time;
        Vec3 expected;
    };
    // Keys are a time followed by x, y, z. At 1.25 the value is a quarter of the way from (2, 0,
    // 0) to (2, 4, 0), hence (2, 1, 0); -1 and 5 give the first and last key.
    const Case cases[] = {
        {-1, {0, 0, 0}}, {0.5f, {1, 0, 0}}, {1, {2, 0, 0}}, {1.25f, {2, 1, 0}}, {5, {2, 4, 0}}};
    for (const Case& c : cases) {
        const Vec3 v = clip->tracks[0].SampleVector(c.time);
        EXPECT_NEAR(glm::distance(v, c.expected), 0, 1e-5f) << "at t=" << c.time;
    }
}

TEST(AnimationClip, RotationKeysAreEulerDegreesAndSlerped) {
    std::string error;
    auto clip = Parse(R"({"length": 1, "tracks": [{"path": "", "property": "rotation",
        "keys": [[0, 0, 0, 0], [1, 0, 90, 0]]}]})",
                      error);
    ASSERT_NE(clip, nullptr) << error;
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
        const Quat q = clip->tracks[0].SampleRotation(t);
        // A quaternion and its negative are the same turn, so the absolute dot product is compared
        // with 1.
        EXPECT_NEAR(std::abs(glm::dot(q, EulerToQuat({0, 90 * t, 0}))), 1.0f, 1e-5f) << "at t=" << t;
    }
}

TEST(AnimationClip, MalformedDataIsReportedWithItsPlace) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {R"([1, 2])", "a JSON object"},
        {R"({"tracks": [{"path": "A", "property": "colour", "keys": [[0, 1, 1, 1]]}]})",
         "tracks[0].property"},
        {R"({"tracks": [{"path": "A", "property": "scale", "keys": [[1, 1, 1, 1], [0, 1, 1, 1]]}]})",
         "tracks[0].keys[1]: keys must be in time order"},
        {R"({"tracks": [{"path": "A", "property": "scale", "keys": [[0, 1, 1]]}]})", "tracks[0].keys[0]"},
        {R"({"tracks": [{"property": "scale", "keys": [[0, 1, 1, 1]]}]})", "tracks[0].path"},
        {R"({"length": -1, "tracks": []})", "length"},
        {R"({"tracks": [], "speed": 2})", "speed: unknown key"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(Parse(c.text, error), nullptr) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " gave: " << error;
        // rfind from position 0 tests that the message starts with the file name.
        EXPECT_EQ(error.rfind("test.clip.json", 0), 0u) << error;
    }
}

TEST(AnimationClip, FilesThatCannotBeReadOrParsedFailToLoad) {
    const auto dir = std::filesystem::temp_directory_path() / ("dalgona_clip_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the cut-off text is on disk
    // before the load.
    std::ofstream(dir / "bad.clip.json") << "{\"tracks\": [";
    std::string error;
    EXPECT_EQ(Assets::Load<AnimationClip>((dir / "absent.clip.json").string(), &error), nullptr);
    EXPECT_NE(error.find("absent.clip.json"), std::string::npos) << error;
    error.clear();
    EXPECT_EQ(Assets::Load<AnimationClip>((dir / "bad.clip.json").string(), &error), nullptr);
    EXPECT_NE(error.find("bad.clip.json"), std::string::npos) << error;
}

}  // namespace
