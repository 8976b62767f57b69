#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "engine/audio/NullAudioDevice.h"

namespace {

using namespace eng;

// The recorder keeps views of the names it was given; once its fixed store is full, later names go
// elsewhere, and every view recorded before must still read its own name.
TEST(NullAudioDevice, KeepsEveryClipNameBeyondItsNameStore) {
    NullAudioDevice device(4);
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (int i = 0; i < 150; ++i)
        clips.push_back(audiotest::ToneClip(std::string(90, 'a' + char(i % 26)) + std::to_string(i), 0.01));
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& clip : clips) device.Play(*clip, {});
    ASSERT_EQ(device.Calls().size(), 2 * clips.size());
    for (size_t i = 0; i < device.Calls().size(); ++i)
        EXPECT_EQ(device.Calls()[i].clip, clips[i % clips.size()]->name()) << "call " << i;
}

}  // namespace
