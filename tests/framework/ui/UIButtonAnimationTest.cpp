/*
 * Presses and releases a button through injected pointer events and simulated frames, then checks
 * its vibration, click sound, scale and shadow offsets. ButtonScene builds the stage: a sound
 * manager with one clip, then a button with a shadow and a label with an outline. A test calls
 * Down, lets frames pass, calls Up, and reads the recorded vibrations, the audio device's calls
 * and the transforms. The vibration handler, stored preferences, input state and sound pool are
 * shared by the process, so the scene resets them at its start or end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/SystemInfo.h"
#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SoundPool.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiTestSupport.h"
#include "framework/services/SoundManager.h"
#include "framework/ui/UIButtonAnimation.h"

using namespace fw;
using eng::Vec2;
using eng::Vec3;
using Kind = eng::AudioCall::Kind;

namespace {

/// A button with a drop shadow on itself and an outline on its label child, a sound manager with a
/// click, and a recording vibration device.
struct ButtonScene : uitest::UiWorld {
    eng::NullAudioDevice& device = eng::Audio::UseNullDevice();
    std::vector<std::int64_t> vibrations;
    eng::Canvas* canvas = MakeCanvas();
    eng::GameObject* object = MakeRect("Button", canvas->gameObject(), {0, 0}, {300, 120});
    eng::GameObject* label = MakeRect("Label", object, {0, 0}, {200, 60});
    eng::Shadow* shadow = nullptr;
    eng::Outline* outline = nullptr;
    eng::Button* button = nullptr;
    UIButtonAnimation* anim = nullptr;

    explicit ButtonScene(bool reactionOnDown = true, bool decreaseShadow = true) {
        eng::PlayerPrefs::DeleteKey("UseVibrate");
        eng::SystemInfo::SetVibrationHandler([this](std::int64_t ms) { vibrations.push_back(ms); });
        eng::GameObject* sound = eng::GameObject::Create("Sound");
        // The object is inactive while the manager is added and filled in, so the clip list and
        // index are in place before it is switched on.
        sound->SetActive(false);
        auto* manager = sound->AddComponent<SoundManager>();
        manager->clipInfos = {{"click", "generated/sounds/click.wav"}};
        manager->buttonClipIndex = 0;
        sound->SetActive(true);

        object->AddComponent<eng::Image>();
        shadow = object->AddComponent<eng::Shadow>();
        shadow->effectDistance = {4, -4};
        label->AddComponent<eng::Image>();
        outline = label->AddComponent<eng::Outline>();
        outline->effectDistance = {2, -2};
        button = object->AddComponent<eng::Button>();
        // Inactive again while the flags are set. Both shadow distances are already written, and
        // these are the values that a release must bring back.
        object->SetActive(false);
        anim = object->AddComponent<UIButtonAnimation>();
        anim->playReactionOnDown = reactionOnDown;
        anim->decreaseShadow = decreaseShadow;
        object->SetActive(true);
        Frames(1);  // the sound manager loads its clips on its first frame
        // Drops whatever the setup frame recorded, so Clicks() counts only plays caused by the
        // test's own input.
        device.ClearCalls();
    }
    ~ButtonScene() {
        // The handler captures this scene, so it must be replaced before the vibration list goes
        // away.
        eng::SystemInfo::SetVibrationHandler({});
        eng::SoundPool::Release();
        eng::Input::Reset();
    }
    Vec2 Centre() const { return eng::RectTransformUtility::GetScreenCenter(object->rectTransform()); }
    void Down() {
        eng::Input::InjectPointerDown(Centre());
        // The injected event needs a frame to be handled; callers check the result right after
        // this returns.
        Frames(1);
    }
    void Up() {
        eng::Input::InjectPointerUp(Centre());
        Frames(1);
    }
    int Clicks() const { return device.Count(Kind::Play); }
};

struct ReactionCase {
    const char* name;
    bool onDown;
};

class ButtonReaction : public ::testing::TestWithParam<ReactionCase> {};

TEST_P(ButtonReaction, VibratesThirtyMillisecondsAndClicksOnce) {
    ButtonScene s(GetParam().onDown);
    s.Down();
    // The press case reads 1 here and still 1 after the release; the release case reads 0 and then
    // 1. One press and release therefore gives one reaction in either mode.
    EXPECT_EQ(s.vibrations.size(), GetParam().onDown ? 1u : 0u);
    EXPECT_EQ(s.Clicks(), GetParam().onDown ? 1 : 0);
    s.Up();
    EXPECT_EQ(s.vibrations, std::vector<std::int64_t>{30});
    EXPECT_EQ(s.Clicks(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ButtonReaction,
                         ::testing::Values(ReactionCase{"OnPress", true}, ReactionCase{"OnRelease", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UIButtonAnimation, VibrationSwitchedOffStillClicks) {
    ButtonScene s;
    // Must come after the scene is built, because its constructor deletes this key.
    eng::PlayerPrefs::SetInt("UseVibrate", 0);
    s.Down();
    EXPECT_TRUE(s.vibrations.empty());
    EXPECT_EQ(s.Clicks(), 1);
    eng::PlayerPrefs::DeleteKey("UseVibrate");
}

TEST(UIButtonAnimation, ShrinksAndFlattensShadowsWhilePressed) {
    ButtonScene s;
    s.Down();
    s.Seconds(0.2);
    const Vec3 pressed = s.object->transform()->localScale();
    EXPECT_LT(pressed.x, 1.0f);
    EXPECT_GE(pressed.x, 0.95f);
    // The shadow starts at 4 and the outline at 2, so both have lost more than three quarters of
    // their distance by now.
    EXPECT_LT(s.shadow->effectDistance.x, 1.0f);
    EXPECT_LT(s.outline->effectDistance.x, 0.5f);
    s.Seconds(0.2);
    EXPECT_EQ(s.object->transform()->localScale(), pressed);  // rests at the last step until released
    s.Up();
    EXPECT_EQ(s.object->transform()->localScale(), Vec3(1));
    EXPECT_EQ(s.shadow->effectDistance, Vec2(4, -4));
    EXPECT_EQ(s.outline->effectDistance, Vec2(2, -2));
}

TEST(UIButtonAnimation, EarlyReleaseSnapsBackAtOnce) {
    ButtonScene s;
    s.Down();
    s.Frames(2);
    EXPECT_LT(s.object->transform()->localScale().x, 1.0f);
    s.Up();
    EXPECT_EQ(s.object->transform()->localScale(), Vec3(1));
    // Further frames would reveal a shrink step that was still pending when the button was
    // released.
    s.Frames(10);
    EXPECT_EQ(s.object->transform()->localScale(), Vec3(1));
    EXPECT_EQ(s.shadow->effectDistance, Vec2(4, -4));
}

TEST(UIButtonAnimation, ShadowsStayWithoutDecreaseButReleaseWritesTheirRest) {
    ButtonScene s(true, false);
    s.Down();
    s.Seconds(0.2);
    EXPECT_EQ(s.shadow->effectDistance, Vec2(4, -4));
    // A value the animation never wrote. Getting (4, -4) back shows that the release restores a
    // distance remembered earlier, even with the decrease switched off.
    s.shadow->effectDistance = {9, 9};
    s.Up();
    EXPECT_EQ(s.shadow->effectDistance, Vec2(4, -4));
}

TEST(UIButtonAnimation, StayClickedHoldsThePressedLookUntilReleased) {
    ButtonScene s;
    s.button->colors.pressedColor = {0.5f, 0.4f, 0.3f, 1};
    s.button->colors.normalColor = {1, 1, 1, 1};
    eng::Graphic* g = s.button->targetGraphic.Get();
    ASSERT_NE(g, nullptr);
    s.anim->StayClicked();
    // No pointer is involved here; the frames give the tint time to reach the pressed colour.
    s.Frames(10);
    EXPECT_EQ(g->tintColor, glm::vec4(0.5f, 0.4f, 0.3f, 1));
    EXPECT_EQ(s.object->transform()->localScale(), s.anim->ClickedScale());
    s.anim->ReleaseClicked();
    s.Frames(5);
    EXPECT_EQ(g->tintColor, glm::vec4(1));
    EXPECT_EQ(s.object->transform()->localScale(), Vec3(1));
}

}  // namespace
