/*
 * Checks when a DalgonaPath collects its points and that it keeps them afterwards. Each test lets
 * MakePath instantiate a template and compares Points() with the object's children. The points are
 * taken once, on first activation: children added before it count, while later additions and
 * reordering do not.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"
#include "game/pricking/DalgonaPath.h"
#include "support/TestSupport.h"

using namespace eng;

namespace {

/// A path object with n point children placed on a line, built through the template path.
GameObject* MakePath(int n, bool active = true) {
    Json children = Json::array();
    // The points stand 0.1 apart along x, so P2 is at (0.2, 0.05, 0).
    for (int i = 0; i < n; ++i)
        children.push_back(
            {{"name", "P" + std::to_string(i)}, {"transform", {{"position", {0.1 * i, 0.05, 0.0}}}}});
    Json data = {{"name", "Path"},
                 {"active", active},
                 {"components", Json::array({{{"type", "DalgonaPath"}}})},
                 {"children", children}};
    auto asset = TemplateAsset::FromData(data);
    return Instantiate(*asset);
}

struct DalgonaPathTest : ::testing::Test {
    // Registration comes before any MakePath call, because the template names its component by a
    // string.
    DalgonaPathTest() { testsupport::RegisterTypes(); }
    testsupport::WorldFixture w;
};

TEST_F(DalgonaPathTest, PointsAreTheChildrenInChildOrder) {
    GameObject* path = MakePath(7);
    ASSERT_NE(path, nullptr);
    auto* dp = path->GetComponent<game::DalgonaPath>();
    ASSERT_NE(dp, nullptr);
    ASSERT_EQ(dp->Points().size(), 7u);
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(dp->Points()[i]);
        EXPECT_EQ(dp->Points()[i].Get(), path->transform()->GetChild(i));
        EXPECT_EQ(dp->Points()[i]->gameObject()->name, "P" + std::to_string(i));
    }
}

TEST_F(DalgonaPathTest, LaterChildChangesAreNotSeen) {
    GameObject* path = MakePath(4);
    auto* dp = path->GetComponent<game::DalgonaPath>();
    Transform* first = path->transform()->GetChild(0);
    GameObject::Create("Extra", path->transform());
    // The children are now P3, P0, P1, P2, Extra, while the points must still read P0 to P3.
    path->transform()->GetChild(3)->SetSiblingIndex(0);
    w.Frames(2);
    ASSERT_EQ(path->transform()->childCount(), 5);
    ASSERT_EQ(dp->Points().size(), 4u);
    EXPECT_EQ(dp->Points()[0].Get(), first);
    EXPECT_EQ(dp->Points()[3]->gameObject()->name, "P3");
}

TEST_F(DalgonaPathTest, InactivePathCollectsItsChildrenWhenFirstActivated) {
    GameObject* path = MakePath(3, false);
    auto* dp = path->GetComponent<game::DalgonaPath>();
    ASSERT_NE(dp, nullptr);
    EXPECT_TRUE(dp->Points().empty());
    GameObject::Create("Extra", path->transform());
    path->SetActive(true);
    // Three original children plus Extra: the points were gathered at activation, not at
    // instantiation.
    EXPECT_EQ(dp->Points().size(), 4u);
}

TEST_F(DalgonaPathTest, PathWithoutChildrenHasNoPoints) {
    GameObject* path = MakePath(0);
    EXPECT_TRUE(path->GetComponent<game::DalgonaPath>()->Points().empty());
}

}  // namespace
