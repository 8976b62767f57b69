/*
 * Instantiates a UI panel from JSON at several screen sizes and checks which of its two layouts it
 * ends up with. The data holds the portrait rectangle on the object itself and the landscape one
 * in the UiRectByOrientation component, next to a move animation that needs the final position.
 * The screen size must be set before the panel is created, because the layout is chosen once, at
 * that moment. A separate test covers an object without a UI rectangle.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/SceneLoader.h"
#include "engine/Screen.h"
#include "framework/ui/UIMoveAnimation.h"
#include "framework/ui/UiRectByOrientation.h"
#include "support/TestSupport.h"

using eng::Json;

namespace {

// A panel authored for portrait (top centre, 600x200 at scale 1, depth scale 3) with a landscape
// layout in the left middle at a smaller scale, and an entrance that slides it in from 300 below.
Json PanelData() {
    // The landscape scale is a single number that replaces x and y and leaves z alone, so the
    // landscape panel is expected at (0.75, 0.75, 3).
    return {{"name", "Panel"},
            {"rect",
             {{"anchorMin", {0.5, 1}},
              {"anchorMax", {0.5, 1}},
              {"pivot", {0.5, 1}},
              {"anchoredPosition", {0, -80}},
              {"sizeDelta", {600, 200}},
              {"scale", {1, 1, 3}}}},
            {"components",
             Json::array({{{"type", "UiRectByOrientation"},
                           {"landscape",
                            {{"anchorMin", {0, 0.5}},
                             {"anchorMax", {0, 0.5}},
                             {"pivot", {0, 0.5}},
                             {"anchoredPosition", {40, 120}},
                             {"sizeDelta", {500, 180}},
                             {"scale", 0.75}}}},
                          {{"type", "UIMoveAnimation"}, {"moveToInitPos", true}, {"deltaPos", {0, 300}}}})}};
}

// A screen size and the rectangle expected on it; scale stands for x and y only.
struct OrientationCase {
    const char* name;
    int w, h;
    glm::vec2 anchorMin, anchorMax, pivot, pos, size;
    float scale;
};
// GoogleTest finds this overload by argument type and prints the case name in failure messages
// instead of the raw bytes.
void PrintTo(const OrientationCase& c, std::ostream* os) {
    *os << c.name;
}

class UiRectByOrientationTest : public ::testing::TestWithParam<OrientationCase> {
  protected:
    void TearDown() override { eng::Screen::SetSize(savedW, savedH); }
    // Read while the fixture is being built, before a test body changes the shared screen size, so
    // TearDown can put it back.
    const int savedW = eng::Screen::width(), savedH = eng::Screen::height();
    testsupport::WorldFixture w;
};

TEST_P(UiRectByOrientationTest, TheScreensOrientationPicksTheWholeRectangleAndTheEntranceStartsFromIt) {
    const OrientationCase& c = GetParam();
    eng::Screen::SetSize(c.w, c.h);
    eng::GameObject* o = eng::Instantiate(*eng::TemplateAsset::FromData(PanelData()));
    ASSERT_NE(o, nullptr);
    eng::RectTransform* r = o->rectTransform();
    EXPECT_EQ(r->anchorMin, c.anchorMin);
    EXPECT_EQ(r->anchorMax, c.anchorMax);
    EXPECT_EQ(r->pivot, c.pivot);
    EXPECT_EQ(r->anchoredPosition, c.pos);
    EXPECT_EQ(r->sizeDelta, c.size);
    EXPECT_EQ(r->localScale(), glm::vec3(c.scale, c.scale, 3)) << "the depth scale is the authored one";
    // The animation must take its rest position after the layout is applied: in landscape that is
    // (40, 120), not the authored (0, -80).
    EXPECT_EQ(o->GetComponent<fw::UIMoveAnimation>()->InitPos(), c.pos);
    // Laid out once: a later turn of the screen and a second Init leave it alone.
    eng::Screen::SetSize(c.h, c.w);
    // For the square case the swapped size is the same, so there only the repeated Init is put to
    // the test.
    o->GetComponent<fw::UiRectByOrientation>()->Init();
    w.Frames(1);
    EXPECT_EQ(r->anchoredPosition, c.pos);
    EXPECT_EQ(r->sizeDelta, c.size);
}

// The square case fixes the tie: equal width and height keep the portrait rectangle.
INSTANTIATE_TEST_SUITE_P(
    Screens, UiRectByOrientationTest,
    ::testing::Values(
        OrientationCase{"portrait", 1080, 1920, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -80}, {600, 200}, 1},
        OrientationCase{"square", 1000, 1000, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -80}, {600, 200}, 1},
        OrientationCase{
            "landscape", 1920, 1080, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {40, 120}, {500, 180}, 0.75f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UiRectByOrientationSetupTest, OnAPlainObjectItSaysSoAndChangesNothing) {
    testsupport::WorldFixture w;
    // The capture has to exist before the component is added, since the warning is logged during
    // that call.
    eng::LogCapture log;
    eng::GameObject* o = eng::GameObject::Create("Prop");
    o->transform()->SetLocalPosition({1, 2, 3});
    o->AddComponent<fw::UiRectByOrientation>();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "UiRectByOrientation: needs a UI rectangle. (Prop)"));
    EXPECT_EQ(o->transform()->localPosition(), glm::vec3(1, 2, 3));
}

}  // namespace
