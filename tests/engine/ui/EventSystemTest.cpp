/*
 * Checks how pointer input finds its way to UI objects, from the order of canvases and raycast
 * hits to button clicks and enter, exit, down and up events. Each scene struct builds a small UI
 * world in its member initialisers, and the table-driven tests alter that scene through a `setup`
 * function before comparing results. Injected input takes effect only when a frame is run, so
 * tests inject first and then call Frames. Raycasts and events go through the event system of the
 * current world, which the first canvas creates.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"

using namespace eng;

namespace {

/// Records the pointer events its object receives.
struct PointerRecorder : Behaviour,
                         IPointerDownHandler,
                         IPointerUpHandler,
                         IPointerEnterHandler,
                         IPointerExitHandler {
    DALGONA_COMPONENT(PointerRecorder, Behaviour)
  public:
    // Names of the calls in the order they arrived, so a test can check the sequence as well as
    // the set.
    std::vector<std::string> events;
    void OnPointerDown(const PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(const PointerEventData&) override { events.push_back("up"); }
    void OnPointerEnter(const PointerEventData&) override { events.push_back("enter"); }
    void OnPointerExit(const PointerEventData&) override { events.push_back("exit"); }
};
DALGONA_DEFINE_COMPONENT(PointerRecorder)

/// Two overlapping images A and B (B the later sibling), A with a child, and a second canvas.
struct RaycastScene : uitest::UiWorld {
    // Members are initialised in the order they are declared, and each uses earlier ones. Moving
    // `b` before `a` would also change which sibling is on top.
    Canvas* canvas = MakeCanvas("Main", 0);
    GameObject* a = Img("A", canvas->gameObject(), {0, 0}, {400, 400});
    GameObject* aChild = Img("AChild", a, {0, 0}, {100, 100});
    GameObject* b = Img("B", canvas->gameObject(), {50, 0}, {400, 400});
    std::vector<RaycastResult> hits;

    static GameObject* Img(const std::string& name, GameObject* parent, glm::vec2 pos, glm::vec2 size) {
        GameObject* o = MakeRect(name, parent, pos, size);
        o->AddComponent<Image>();
        return o;
    }
    std::vector<std::string> NamesAt(glm::vec2 p) {
        // The result vector is reused between calls, and hits from an earlier point do not stay in
        // it.
        EventSystem::current()->RaycastAll(p, hits);
        std::vector<std::string> names;
        for (auto& h : hits) names.push_back(h.gameObject->name);
        return names;
    }
};

struct RaycastCase {
    // `setup` alters the scene before the raycast, and `expected` lists the names from the topmost
    // hit down.
    const char* name;
    std::function<void(RaycastScene&)> setup;
    std::vector<std::string> expected;
};

class RaycastOrderTest : public ::testing::TestWithParam<RaycastCase> {};

TEST_P(RaycastOrderTest, NearestFirstAndBlocking) {
    RaycastScene s;
    GetParam().setup(s);
    // This is the centre of the 1080x1920 screen, which lies inside A, AChild and B alike, so what
    // is missing from the result was excluded by a rule and not by its position.
    EXPECT_EQ(s.NamesAt({540, 960}), GetParam().expected);
}

// Hits come in reverse drawing order: B is drawn after the whole subtree of A, so it precedes
// AChild although AChild is deeper in the hierarchy, and a child precedes its parent.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastOrderTest,
    ::testing::Values(
        RaycastCase{"LaterSiblingsAndChildrenFirst", [](RaycastScene&) {}, {"B", "AChild", "A"}},
        RaycastCase{"HigherSortingOrderCanvasFirst",
                    [](RaycastScene& s) {
                        Canvas* over = s.MakeCanvas("Over", 5);
                        RaycastScene::Img("O", over->gameObject(), {0, 0}, {10, 10});
                        // Made after Over but sorted below it.
                        Canvas* under = s.MakeCanvas("Under", -1);
                        RaycastScene::Img("U", under->gameObject(), {0, 0}, {10, 10});
                    },
                    {"O", "B", "AChild", "A", "U"}},
        RaycastCase{"GroupNotBlockingSkipsSubtree",
                    [](RaycastScene& s) { s.a->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
                    {"B"}},
        RaycastCase{"GroupIgnoringParentsBlocksAgain",
                    [](RaycastScene& s) {
                        s.a->AddComponent<CanvasGroup>()->blocksRaycasts = false;
                        // The child's own group cuts it off from A's group, so it can be hit again
                        // while A itself stays skipped.
                        s.aChild->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
                    },
                    {"B", "AChild"}},
        RaycastCase{
            "InactiveObjectIsNotHit", [](RaycastScene& s) { s.b->SetActive(false); }, {"AChild", "A"}},
        RaycastCase{"DisabledGraphicIsNotHit",
                    [](RaycastScene& s) { s.b->GetComponent<Image>()->SetEnabled(false); },
                    {"AChild", "A"}},
        RaycastCase{"NonTargetGraphicIsNotHit",
                    [](RaycastScene& s) { s.aChild->GetComponent<Image>()->raycastTarget = false; },
                    {"B", "A"}},
        RaycastCase{
            "InactiveCanvasIsNotHit", [](RaycastScene& s) { s.canvas->gameObject()->SetActive(false); }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Raycast, MissesOutsideTheRectangles) {
    RaycastScene s;
    // B spans x 390..790 on screen; A 340..740. x = 780 hits only B.
    EXPECT_EQ(s.NamesAt({780, 960}), std::vector<std::string>{"B"});
    // The point is on the canvas but on no image, and a canvas by itself is not a hit.
    EXPECT_TRUE(s.NamesAt({10, 10}).empty());
}

/// Root canvases A and B (made in that order) and a plain root P holding canvas C, after B.
struct CanvasOrderScene : uitest::UiWorld {
    Canvas* a = MakeCanvas("A");
    Canvas* b = MakeCanvas("B");
    // P has no canvas of its own, which makes the one below it a root canvas.
    GameObject* p = GameObject::Create("P", nullptr, true);
    Canvas* c = Nested("C", p);
    std::vector<Canvas*> found;

    static Canvas* Nested(const std::string& name, GameObject* parent) {
        GameObject* o = MakeRect(name, parent, {0, 0}, {100, 100});
        return o->AddComponent<Canvas>();
    }
    std::vector<std::string> Names() {
        // Canvases are collected anew for each call, so a change made by `setup` shows up without
        // running a frame.
        EventSystem::CollectCanvases(found);
        std::vector<std::string> names;
        for (Canvas* f : found) names.push_back(f->gameObject()->name);
        return names;
    }
};

struct CanvasOrderCase {
    const char* name;
    std::function<void(CanvasOrderScene&)> setup;
    std::vector<std::string> expected;
};

class CanvasOrderTest : public ::testing::TestWithParam<CanvasOrderCase> {};

TEST_P(CanvasOrderTest, RootCanvasesInSortingThenHierarchyOrder) {
    CanvasOrderScene s;
    GetParam().setup(s);
    EXPECT_EQ(s.Names(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasOrderTest,
    ::testing::Values(
        CanvasOrderCase{"HierarchyOrder", [](CanvasOrderScene&) {}, {"A", "B", "C"}},
        CanvasOrderCase{"MovedSiblingMovesItsCanvas",
                        [](CanvasOrderScene& s) { s.p->transform()->SetSiblingIndex(0); },
                        {"C", "A", "B"}},
        CanvasOrderCase{"EnabledAgainKeepsItsPlace",
                        [](CanvasOrderScene& s) {
                            // Order must come from the hierarchy: if canvases were listed by when
                            // they were enabled, A would now be last.
                            s.a->SetEnabled(false);
                            s.a->SetEnabled(true);
                        },
                        {"A", "B", "C"}},
        CanvasOrderCase{"SortingOrderBeforeHierarchy",
                        [](CanvasOrderScene& s) { s.a->sortingOrder = 2; },
                        {"B", "C", "A"}},
        CanvasOrderCase{"CanvasBelowAnEnabledCanvasIsPartOfIt",
                        [](CanvasOrderScene& s) { s.p->AddComponent<Canvas>(); },
                        {"A", "B", "P"}},
        CanvasOrderCase{"CanvasBelowADisabledCanvasIsARoot",
                        [](CanvasOrderScene& s) {
                            // A disabled canvas does not claim its children, so C remains a root.
                            // D lies below the enabled C and therefore belongs to it.
                            s.p->AddComponent<Canvas>()->SetEnabled(false);
                            CanvasOrderScene::Nested("D", s.c->gameObject());
                        },
                        {"A", "B", "C"}},
        CanvasOrderCase{
            "DeeperCanvasBetweenRoots",
            [](CanvasOrderScene& s) {
                GameObject* deep = CanvasOrderScene::MakeRect("Q", s.a->gameObject(), {0, 0}, {1, 1});
                // With A disabled, the nested E becomes a root and takes the place of A's branch,
                // ahead of B, though it was created last.
                s.a->SetEnabled(false);
                CanvasOrderScene::Nested("E", deep);
            },
            {"E", "B", "C"}},
        CanvasOrderCase{"InactiveOrDestroyedCanvasLeaves",
                        [](CanvasOrderScene& s) {
                            s.p->SetActive(false);
                            // No frame runs before the list is read, so a destroyed canvas has to
                            // drop out of it at once. C leaves because its parent P is inactive.
                            Destroy(s.a->gameObject());
                        },
                        {"B"}},
        CanvasOrderCase{"ActivatedAgainComesBackInPlace",
                        [](CanvasOrderScene& s) {
                            s.a->gameObject()->SetActive(false);
                            s.a->gameObject()->SetActive(true);
                        },
                        {"A", "B", "C"}}),
    [](const auto& info) { return std::string(info.param.name); });

/// A canvas with one button (an image and a Button) in the middle of a 1080x1920 screen.
struct ButtonScene : uitest::UiWorld {
    Canvas* canvas = MakeCanvas();
    // The button's centre is (540, 960 - 300) = (540, 660), and it spans x 390 to 690 and y 600 to
    // 720.
    GameObject* object = MakeRect("Start", canvas->gameObject(), {0, -300}, {300, 120});
    Image* image = object->AddComponent<Image>();
    Button* button = object->AddComponent<Button>();
    int clicks = 0;
    ButtonScene() {
        // The handler captures `this`, so the scene must stay at its address while the button
        // lives.
        button->onClick += [this] { ++clicks; };
    }
    glm::vec2 Centre() const { return RectTransformUtility::GetScreenCenter(object->rectTransform()); }
    // Presses and releases in separate frames, so the button goes through its pressed state in
    // between.
    void Press(glm::vec2 down, glm::vec2 up) {
        Input::InjectPointerDown(down);
        Frames(1);
        Input::InjectPointerUp(up);
        Frames(1);
    }
};

struct ClickCase {
    const char* name;
    std::function<void(ButtonScene&)> setup;
    // Offsets in pixels from the button's centre for the press and the release.
    glm::vec2 downOffset, upOffset;
    int expectedClicks;
};

class ButtonClickTest : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ButtonClickTest, ClicksOnlyOnPressAndReleaseOverIt) {
    ButtonScene s;
    GetParam().setup(s);
    // A click needs both ends on the button: a release at (100, 40) lands on (640, 700), still
    // inside, while an offset of (0, 500) lands at y = 1160, far above it.
    s.Press(s.Centre() + GetParam().downOffset, s.Centre() + GetParam().upOffset);
    EXPECT_EQ(s.clicks, GetParam().expectedClicks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonClickTest,
    ::testing::Values(
        ClickCase{"DownAndUpOnIt", [](ButtonScene&) {}, {0, 0}, {100, 40}, 1},
        ClickCase{"ReleasedElsewhere", [](ButtonScene&) {}, {0, 0}, {0, 500}, 0},
        ClickCase{"PressedElsewhere", [](ButtonScene&) {}, {0, 500}, {0, 0}, 0},
        ClickCase{
            "NotInteractable", [](ButtonScene& s) { s.button->interactable = false; }, {0, 0}, {0, 0}, 0},
        ClickCase{
            "GroupNotInteractable",
            [](ButtonScene& s) { s.canvas->gameObject()->AddComponent<CanvasGroup>()->interactable = false; },
            {0, 0},
            {0, 0},
            0},
        ClickCase{"CoveredByALaterImage",
                  [](ButtonScene& s) {
                      // The cover is a later sibling, so it takes the hit. Its parents have no
                      // click handler, and the press is not passed on to the button underneath.
                      RaycastScene::Img("Cover", s.canvas->gameObject(), {0, -300}, {50, 50});
                  },
                  {0, 0},
                  {0, 0},
                  0},
        ClickCase{"ChildImageWithoutHandlerBubblesUp",
                  [](ButtonScene& s) {
                      // The label takes the hit too, but it is a child of the button, so the
                      // search up the parents finds the handler.
                      RaycastScene::Img("Label", s.object, {0, 0}, {50, 50});
                  },
                  {0, 0},
                  {0, 0},
                  1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ButtonClick, DownAndUpInOneFrameClicksOnce) {
    ButtonScene s;
    Input::InjectPointerDown(s.Centre());
    // Both events are queued before a frame runs; neither may swallow the other.
    Input::InjectPointerUp(s.Centre());
    s.Frames(1);
    // A further frame shows that the click is not repeated.
    s.Frames(1);
    EXPECT_EQ(s.clicks, 1);
}

TEST(ButtonClick, ColourTintFollowsPointerStateWithoutRebuild) {
    ButtonScene s;
    // Without a fade the tint reaches its target in the same frame, so it can be compared exactly.
    s.button->colors.fadeDuration = 0.0f;
    s.button->colors.pressedColor = {0.5f, 0.5f, 0.5f, 1.0f};
    // Finishes the first mesh build, so that the count taken next changes only if the tint causes
    // another.
    s.image->UpdateGeometry();
    const int rebuilds = s.image->rebuildCount();
    Input::InjectPointerDown(s.Centre());
    s.Frames(1);
    EXPECT_EQ(s.button->currentSelectionState(), Selectable::SelectionState::Pressed);
    EXPECT_EQ(s.image->tintColor, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    Input::InjectPointerUp(s.Centre());
    s.Frames(1);
    // The pointer is still over the button after the release, so the state goes back to
    // highlighted and not to normal.
    EXPECT_EQ(s.button->currentSelectionState(), Selectable::SelectionState::Highlighted);
    s.button->interactable = false;
    s.Frames(1);
    EXPECT_EQ(s.image->tintColor, s.button->colors.disabledColor);
    // Asks for the mesh again after the colour changes. An equal count shows that the tint is kept
    // apart from the vertices and a state change costs no rebuild.
    s.image->UpdateGeometry();
    EXPECT_EQ(s.image->rebuildCount(), rebuilds);
}

TEST(PointerEvents, HandlersOnAnyComponentSeeDownUpEnterExit) {
    ButtonScene s;
    // Shares the object with the Button, so both components handle the same events.
    auto* rec = s.object->AddComponent<PointerRecorder>();
    Input::InjectPointerMove(s.Centre());
    s.Frames(1);
    Input::InjectPointerDown(s.Centre());
    s.Frames(1);
    // The release goes to the pressed object even away from it.
    Input::InjectPointerUp({5, 5});
    s.Frames(1);
    // Moving away and releasing fall in one frame, and the exit is delivered before the release.
    // No click follows, because the release is not over the button.
    EXPECT_EQ(rec->events, (std::vector<std::string>{"enter", "down", "exit", "up"}));
    EXPECT_EQ(s.clicks, 0);
}

TEST(PointerEvents, OneEventSystemPerWorldMadeByTheFirstCanvas) {
    uitest::UiWorld w;
    // A new world has no event system until a canvas is made.
    EXPECT_EQ(EventSystem::current(), nullptr);
    w.MakeCanvas("One");
    EventSystem* es = EventSystem::current();
    ASSERT_NE(es, nullptr);
    w.MakeCanvas("Two");
    EXPECT_EQ(EventSystem::current(), es);
    // The flag keeps the event system's object alive when scenes are changed.
    EXPECT_TRUE(es->gameObject()->dontDestroyOnLoad);
}

}  // namespace

TEST(PointerEvents, EachLiveWorldRoutesItsOwnPointerToItsOwnButtons) {
    ButtonScene a;
    ButtonScene b;  // current from here on, a stays alive
    EventSystem* inB = EventSystem::current();
    ASSERT_NE(inB, nullptr);
    // `current` follows the world made last, even though the older one has its own event system.
    EXPECT_EQ(inB->gameObject()->world(), &b.world);
    b.Press(b.Centre(), b.Centre());
    EXPECT_EQ(b.clicks, 1);
    EXPECT_EQ(a.clicks, 0);
    {
        // Makes the first world current until the closing brace, so the lookup and the press below
        // use its event system.
        World::Scope inA(a.world);
        EXPECT_NE(EventSystem::current(), inB);
        a.Press(a.Centre(), a.Centre());
    }
    // The totals are checked after both presses, so a press that reached the wrong world, or both,
    // would show up in one of the counts.
    EXPECT_EQ(a.clicks, 1);
    EXPECT_EQ(b.clicks, 1);
}
