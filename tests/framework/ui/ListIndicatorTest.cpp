/*
 * Checks the row of dots that marks the current page of a list, and the button row of the
 * settings. Make assembles an indicator with a template dot and optional prepared dots, and Lit
 * turns the dots' tints into booleans that a test can compare. The indicator either clones its
 * dots from the template in Init or takes the images already present, and Show and Move then shift
 * the selection. The settings button test builds its own world and objects.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "framework/ui/ListIndicator.h"
#include "framework/ui/SettingsButton.h"
#include "support/TestSupport.h"

using fw::ListIndicator;

namespace {

// Lit compares with kOn exactly, so the two colours must stay different; here they differ in alpha
// alone.
const glm::vec4 kOn{1, 1, 1, 1}, kOff{1, 1, 1, 0.3f};

class ListIndicatorTest : public ::testing::Test {
  protected:
    /// An indicator under a row, with a dot template beside it.
    ListIndicator* Make(bool prepared, int preparedDots = 0) {
        eng::GameObject* row = eng::GameObject::Create("Row", nullptr, true);
        eng::GameObject* dot = eng::GameObject::Create("Dot", row->transform(), true);
        dot->AddComponent<eng::Image>();
        // The row is switched off before the indicator is added and on again once its fields are
        // set, so the activation step already sees UsePrepared, the template and the colours.
        row->SetActive(false);
        for (int i = 0; i < preparedDots; ++i)
            eng::GameObject::Create("Prepared", row->transform(), true)->AddComponent<eng::Image>();
        auto* indicator = row->AddComponent<ListIndicator>();
        indicator->UsePrepared = prepared;
        indicator->IndicatorObject = dot;
        indicator->selectedColor = kOn;
        indicator->deselectedColor = kOff;
        row->SetActive(true);
        return indicator;
    }
    // One entry per dot in display order, true where the dot has the selected tint.
    std::vector<bool> Lit(const ListIndicator* indicator) const {
        std::vector<bool> lit;
        for (auto& d : indicator->indicatorImages()) lit.push_back(d.Get()->color == kOn);
        return lit;
    }
    testsupport::WorldFixture w;
};

TEST_F(ListIndicatorTest, InitMakesTheDotsFromTheTemplateAndHidesIt) {
    ListIndicator* indicator = Make(false);
    indicator->Init(4);
    EXPECT_EQ(indicator->listNum(), 4);
    ASSERT_EQ(indicator->indicatorImages().size(), 4u);
    // The template is a source for copies and not one of the four dots, so it has to disappear
    // from the row.
    EXPECT_FALSE(indicator->IndicatorObject->activeSelf());
    for (auto& d : indicator->indicatorImages()) EXPECT_TRUE(d.Get()->gameObject()->activeInHierarchy());
    indicator->Init(6);  // the dots exist already
    EXPECT_EQ(indicator->indicatorImages().size(), 4u);
}

TEST_F(ListIndicatorTest, PreparedDotsAreTheActiveImagesAndInitChangesNothing) {
    // The row's own template dot is active too, so it counts: three prepared plus it.
    ListIndicator* indicator = Make(true, 3);
    // The count is known straight after activation, before Init has been called.
    EXPECT_EQ(indicator->listNum(), 4);
    indicator->Init(5);
    EXPECT_EQ(indicator->listNum(), 4);
    EXPECT_TRUE(indicator->IndicatorObject->activeSelf());
}

TEST_F(ListIndicatorTest, MovingStopsAtBothEndsWithoutRetinting) {
    ListIndicator* indicator = Make(false);
    indicator->Init(3);
    // Indices start at zero, so 2 is the last of three dots and the forward move below has nowhere
    // to go.
    indicator->Show(2);
    EXPECT_EQ(Lit(indicator), (std::vector<bool>{false, false, true}));
    indicator->Move(true);
    EXPECT_EQ(indicator->selectedIndex(), 2);
    // Two steps back lead from 2 over 1 to 0; the third one further down must change neither the
    // index nor the tints.
    indicator->Move(false);
    indicator->Move(false);
    EXPECT_EQ(indicator->selectedIndex(), 0);
    EXPECT_EQ(Lit(indicator), (std::vector<bool>{true, false, false}));
    indicator->Move(false);
    EXPECT_EQ(indicator->selectedIndex(), 0);
    EXPECT_EQ(Lit(indicator), (std::vector<bool>{true, false, false}));
}

TEST(SettingsButtonTest, InitFillsCaptionAndIconAndAddsTheHandler) {
    testsupport::WorldFixture w;
    eng::GameObject* row = eng::GameObject::Create("Row", nullptr, true);
    auto* button = row->AddComponent<eng::Button>();
    auto* icon = eng::GameObject::Create("Icon", row->transform(), true)->AddComponent<eng::Image>();
    auto* label = eng::GameObject::Create("Label", row->transform(), true)->AddComponent<eng::Text>();
    auto* settings = row->AddComponent<fw::SettingsButton>();
    settings->iconImage = icon;
    settings->nameText = label;
    settings->button = button;
    int earlier = 0, clicks = 0;
    // Added before Init to prove that Init appends its handler and keeps those already on the
    // button.
    button->onClick.Add([&] { ++earlier; });
    auto sprite = std::make_shared<eng::Sprite>();
    // The first colour goes to the icon and the second to the caption; red and blue are used so
    // that a swap would show.
    settings->Init("Music", sprite, eng::Action<>([&] { ++clicks; }), {1, 0, 0, 1}, {0, 0, 1, 1});
    EXPECT_EQ(label->text, "Music");
    EXPECT_EQ(label->color, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(icon->sprite, sprite);
    EXPECT_EQ(icon->color, glm::vec4(1, 0, 0, 1));
    button->onClick.Invoke();
    EXPECT_EQ(earlier, 1);
    EXPECT_EQ(clicks, 1);
    auto other = std::make_shared<eng::Sprite>();
    settings->SetIcon(other);
    EXPECT_EQ(icon->sprite, other);
}

}  // namespace
