/*
 * Checks that layout overrides are chosen by screen ratio and applied when an object is first
 * activated. Each test sets the ratio, fills the overrides on an inactive object and then
 * activates it, which runs the component's creation step. In these tests 2.0 selects galaxy, 1.8
 * standard, 1.5 galaxyTab and 1.2 ipad, while 0 selects no class. Setting the ratio or a field
 * after activation would come too late.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "framework/services/DeviceManager.h"
#include "framework/ui/ResolutionResolver.h"
#include "framework/ui/UiRectByResolution.h"
#include "support/TestSupport.h"

using fw::DeviceManager;
using fw::ResolutionInfo;
using fw::ResolutionResolver;

namespace {

class ResolutionAdaptationTest : public ::testing::Test {
  protected:
    // An inactive rectangle at anchored (35, -40), size (200, 100), scale 2, so the component's
    // fields are in place before its creation step runs.
    eng::GameObject* MakeRect() {
        eng::GameObject* o = eng::GameObject::Create("Panel", nullptr, true);
        o->SetActive(false);
        eng::RectTransform* r = o->rectTransform();
        r->anchoredPosition = {35.0f, -40.0f};
        r->sizeDelta = {200.0f, 100.0f};
        r->SetLocalScale(glm::vec3(2.0f));
        return o;
    }
    // Must be declared before device, whose initializer creates an object in this world; members
    // are initialized in declaration order.
    testsupport::WorldFixture w;
    // The screen class comes from the ratio of the world's live device manager.
    DeviceManager* device = eng::GameObject::Create("DeviceManager")->AddComponent<DeviceManager>();
};

// A zero component means "keep the old value", and this holds per axis. Pos {0, 120} on (35, -40)
// gives (35, 120), Size {300, 0} on (200, 100) gives (300, 100), and the untouched Scale leaves 2.
TEST_F(ResolutionAdaptationTest, AppliesOnlyTheNonZeroOverridesOfTheCurrentClass) {
    DeviceManager::SetScreenRatio(2.0f);
    eng::GameObject* o = MakeRect();
    auto* resolver = o->AddComponent<ResolutionResolver>();
    resolver->galaxy.Pos = {0.0f, 120.0f};
    resolver->galaxy.Size = {300.0f, 0.0f};
    resolver->standard.Scale = 0.5f;  // another class: must not apply
    o->SetActive(true);
    eng::RectTransform* r = o->rectTransform();
    EXPECT_EQ(r->anchoredPosition, glm::vec2(35.0f, 120.0f));
    EXPECT_EQ(r->sizeDelta, glm::vec2(300.0f, 100.0f));
    EXPECT_EQ(r->localScale(), glm::vec3(2.0f));
    ASSERT_TRUE(resolver->CurResolutionInfo().has_value());
    EXPECT_EQ(resolver->CurResolutionInfo()->Pos, glm::vec2(0.0f, 120.0f));
}

TEST_F(ResolutionAdaptationTest, ScaleReplacesWhateverTheOldScaleWas) {
    DeviceManager::SetScreenRatio(1.5f);
    eng::GameObject* o = MakeRect();
    o->AddComponent<ResolutionResolver>()->galaxyTab.Scale = 0.8f;
    o->SetActive(true);
    // The override is written as it is: 0.8, not 2 * 0.8 = 1.6.
    EXPECT_EQ(o->rectTransform()->localScale(), glm::vec3(0.8f));
}

TEST_F(ResolutionAdaptationTest, InsetsAStretchedRectangleOnBothSides) {
    DeviceManager::SetScreenRatio(1.8f);
    eng::GameObject* parent = eng::GameObject::Create("Parent", nullptr, true);
    parent->rectTransform()->sizeDelta = {1000.0f, 500.0f};
    eng::GameObject* o = eng::GameObject::Create("Stretched", parent->transform(), true);
    o->SetActive(false);
    eng::RectTransform* r = o->rectTransform();
    // With anchors on the parent's edges and a zero size delta, the rectangle starts exactly as
    // wide as its parent, 1000.
    r->anchorMin = {0.0f, 0.0f};
    r->anchorMax = {1.0f, 1.0f};
    r->anchoredPosition = {0.0f, 0.0f};
    r->sizeDelta = {0.0f, 0.0f};
    auto* byRes = o->AddComponent<fw::UiRectByResolution>();
    byRes->offsetHorizontalStandard = {16.0f, 16.0f};
    o->SetActive(true);
    EXPECT_EQ(r->offsetMin().x, 16.0f);
    // The right offset is measured from the right edge, so an inset of 16 appears as -16. The
    // width becomes 1000 - 16 - 16 = 968.
    EXPECT_EQ(r->offsetMax().x, -16.0f);
    EXPECT_EQ(r->RectSize().x, 1000.0f - 32.0f);
}

TEST_F(ResolutionAdaptationTest, NoClassKeepsTheLayoutAndASecondInitDoesNothing) {
    DeviceManager::SetScreenRatio(0.0f);
    eng::GameObject* o = MakeRect();
    auto* resolver = o->AddComponent<ResolutionResolver>();
    // Every class gets an override, so the panel would move whichever class was picked by mistake.
    for (ResolutionInfo* info :
         {&resolver->standard, &resolver->galaxy, &resolver->galaxyTab, &resolver->ipad})
        info->Pos = {1.0f, 1.0f};
    o->SetActive(true);
    EXPECT_FALSE(resolver->CurResolutionInfo().has_value());
    // This ratio would select standard, yet the earlier run without a class already counts as the
    // one initialization, so Init leaves everything alone.
    DeviceManager::SetScreenRatio(1.8f);
    resolver->Init();
    EXPECT_EQ(o->rectTransform()->anchoredPosition, glm::vec2(35.0f, -40.0f));
    EXPECT_FALSE(resolver->CurResolutionInfo().has_value());
}

TEST_F(ResolutionAdaptationTest, PlainObjectTakesPositionAndScaleWithZeroDepth) {
    DeviceManager::SetScreenRatio(1.2f);
    eng::GameObject* o = eng::GameObject::Create("Prop");
    o->SetActive(false);
    o->transform()->SetLocalPosition({3.0f, 4.0f, 5.0f});
    auto* resolver = o->AddComponent<ResolutionResolver>();
    resolver->ipad.Pos = {7.0f, 0.0f};
    resolver->ipad.Scale = 1.5f;
    resolver->ipad.Size = {50.0f, 50.0f};  // skipped: there is no rectangle
    o->SetActive(true);
    // Y keeps 4 because its override is zero, but the depth of 5 is lost: writing the position
    // sets z to 0.
    EXPECT_EQ(o->transform()->localPosition(), glm::vec3(7.0f, 4.0f, 0.0f));
    EXPECT_EQ(o->transform()->localScale(), glm::vec3(1.5f));
}

}  // namespace
