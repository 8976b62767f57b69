/*
 * Runs an AudioSource through scene loading: JSON text becomes objects, a playOnAwake source
 * starts by itself, and the recording device shows what it asked for. One test follows authored
 * settings into the first play call and then into a clone; the other makes the load fail on a clip
 * that cannot be found.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/SceneLoader.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTestSupport.h"

using namespace eng;
using Kind = AudioCall::Kind;

namespace {

TEST(AudioSourceScene, AuthoredFieldsLoadAndAClonePlaysWithTheSameSettings) {
    audiotest::AudioFixture f;
    audiotest::WriteWav(f.File("loop.wav"), 4410, 1, 44100, 16);
    const Json scene = Json::parse(R"({"objects": [{"name": "Music", "components": [
        {"type": "AudioSource", "clip": "loop.wav", "volume": 0.3, "pitch": 1.5, "loop": true,
         "playOnAwake": true, "mute": false}]}]})");
    std::string error;
    std::vector<GameObject*> created;
    ASSERT_TRUE(SceneLoader::AddObjects(scene, "music scene", error, &created)) << error;
    ASSERT_EQ(created.size(), 1u);
    auto* source = created[0]->GetComponent<AudioSource>();
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->isPlaying());
    const AudioCall play = *f.device.Last(Kind::Play);
    EXPECT_EQ(play.clip, "loop.wav");
    EXPECT_FLOAT_EQ(play.left, 0.3f);
    EXPECT_FLOAT_EQ(play.rate, 1.5f);
    EXPECT_EQ(play.loops, -1);

    // Changed after loading, so that 0.7 on the clone's play call proves the live value was copied
    // and not the 0.3 from the JSON.
    source->volume = 0.7f;
    AudioSource* copy = Instantiate(source);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->clip, source->clip);
    EXPECT_TRUE(copy->loop);
    EXPECT_TRUE(copy->isPlaying());
    EXPECT_FLOAT_EQ(f.device.Last(Kind::Play)->left, 0.7f);
    EXPECT_EQ(f.device.ActiveCount(), 2);
}

TEST(AudioSourceScene, AMissingClipFileFailsTheLoadNamingTheField) {
    audiotest::AudioFixture f;
    const Json scene = Json::parse(R"({"objects": [{"name": "Music", "components": [
        {"type": "AudioSource", "clip": "nowhere.wav"}]}]})");
    std::string error;
    EXPECT_FALSE(SceneLoader::AddObjects(scene, "music scene", error));
    // The file name does not contain this word, so a match has to come from the rest of the
    // message.
    EXPECT_NE(error.find("clip"), std::string::npos) << error;
    EXPECT_EQ(f.device.Count(Kind::Play), 0);
}

}  // namespace
