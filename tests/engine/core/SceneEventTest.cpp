/*
 * Checks button events whose calls are written in scene data. Load builds a scene with a probe
 * object and a button, puts the given calls into the button's onClick field and returns the
 * button; a test then invokes the event and looks at what the probe or its object recorded. The
 * remaining cases cover cloning, a destroyed target and the errors for malformed calls.
 */
#include <nlohmann/json.hpp>

#include "engine/SceneEvent.h"
#include "engine/core/CoreTest.h"
#include "engine/ui/Button.h"

using namespace eng;

namespace coretest {
namespace {

// A button whose click is wired in the data to the probe on "Target" and to the target's own activation.
Json ButtonSceneData(const Json& calls) {
    // The patch adds onClick to the first component of the second object, the button; its paths
    // count from zero, so the order of objects in the text matters.
    return Json::parse(R"({"objects": [
        {"name": "Target", "components": [{"type": "Probe"}]},
        {"name": "Press", "components": [{"type": "Button"}]}]})")
        .patch(Json::array({{{"op", "add"}, {"path", "/objects/1/components/0/onClick"}, {"value", calls}}}));
}

class SceneEventTest : public CoreTest {
  protected:
    Button* Load(const Json& calls) {
        std::string error;
        EXPECT_TRUE(SceneLoader::AddObjects(ButtonSceneData(calls), "events.json", error)) << error;
        GameObject* press = w.world.Find("Press");
        // Null when the load failed, so callers assert the result before using it.
        return press ? press->GetComponent<Button>() : nullptr;
    }
    // Looks the probe up anew on each call, so it must not be used once Target is gone: the result
    // of Find is not tested for null.
    Probe* target() { return w.world.Find("Target")->GetComponent<Probe>(); }
};

TEST_F(SceneEventTest, AuthoredCallsRunFirstThenCodeSubscribersAndBothCount) {
    Button* b = Load(Json::parse(R"([
        {"target": "Target", "component": "Probe", "method": "Bump"},
        {"target": "Target", "component": "Probe", "method": "AddCount", "argument": 10},
        {"target": "Target", "component": "Probe", "method": "SetText", "argument": "a"}])"));
    ASSERT_NE(b, nullptr);
    b->onClick += [this] { target()->text += "b"; };
    EXPECT_EQ(b->onClick.Count(), 4u);
    b->onClick.Invoke();
    // Bump adds 1 and AddCount adds 10, giving 11. The text is "ab" because SetText ran before the
    // subscriber appended its letter.
    EXPECT_EQ(target()->count, 11);
    EXPECT_EQ(target()->text, "ab");
}

TEST_F(SceneEventTest, SetActiveOnTheTargetObjectItself) {
    Button* b = Load(Json::parse(R"([{"target": "Target", "method": "SetActive", "argument": false}])"));
    ASSERT_NE(b, nullptr);
    b->onClick.Invoke();
    EXPECT_FALSE(w.world.Find("Target")->activeSelf());
}

TEST_F(SceneEventTest, ACloneCallsIntoItselfAndTakesNoCodeSubscribers) {
    std::string error;
    const Json scene = Json::parse(R"({"objects": [{"name": "Root", "children": [
        {"name": "Target", "components": [{"type": "Probe"}]},
        {"name": "Press", "components": [{"type": "Button",
          "onClick": [{"target": "Root/Target", "component": "Probe", "method": "Bump"}]}]}]}]})");
    ASSERT_TRUE(SceneLoader::AddObjects(scene, "clone.json", error)) << error;
    GameObject* root = w.world.Find("Root");
    int codeCalls = 0;
    root->transform()->Find("Press")->GetComponent<Button>()->onClick += [&] { ++codeCalls; };
    GameObject* copy = Instantiate(root);
    auto* copyButton = copy->transform()->Find("Press")->GetComponent<Button>();
    // The authored call is copied and the subscriber added above is not.
    EXPECT_EQ(copyButton->onClick.Count(), 1u);
    copyButton->onClick.Invoke();
    // The path Root/Target also names the original, so the clone's call must lead to its own child
    // instead of being looked up again by path.
    EXPECT_EQ(copy->transform()->Find("Target")->GetComponent<Probe>()->count, 1);
    EXPECT_EQ(root->transform()->Find("Target")->GetComponent<Probe>()->count, 0);
    EXPECT_EQ(codeCalls, 0);
}

TEST_F(SceneEventTest, ACallOnADestroyedTargetIsSkipped) {
    Button* b = Load(Json::parse(R"([{"target": "Target", "component": "Probe", "method": "Bump"}])"));
    ASSERT_NE(b, nullptr);
    eng::Destroy(w.world.Find("Target"));
    b->onClick.Invoke();  // must not reach the dead probe
    // The dead target's call stays in the count; it is passed over when the event is invoked.
    EXPECT_EQ(b->onClick.Count(), 1u);
}

TEST_F(SceneEventTest, BadCallsNameTheFileTheObjectAndTheProblem) {
    struct Case {
        const char* calls;
        const char* fragment;
    };
    const Case cases[] = {
        {R"([{"target": "Target", "component": "Probe", "method": "Explode"}])",
         "Probe has no method 'Explode'"},
        {R"([{"target": "Target", "component": "Nothing", "method": "Bump"}])",
         "unknown component type 'Nothing'"},
        {R"([{"target": "Target", "component": "Probe", "method": "Bump", "argument": 1}])",
         "takes no argument"},
        {R"([{"target": "Target", "component": "Probe", "method": "AddCount", "argument": "x"}])",
         "takes a number"},
        {R"([{"target": "Target", "method": "Destroy"}])", "offers only SetActive"},
        {R"([{"target": "Nowhere", "component": "Probe", "method": "Bump"}])", "Nowhere"},
        {R"([{"method": "Bump"}])", "needs a target and a method"},
        {R"({"target": "Target"})", "expected an array of calls"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(SceneLoader::AddObjects(ButtonSceneData(Json::parse(c.calls)), "events.json", error))
            << c.calls;
        EXPECT_NE(error.find("events.json"), std::string::npos) << error;
        EXPECT_NE(error.find("Press"), std::string::npos) << error;
        EXPECT_NE(error.find("onClick"), std::string::npos) << error;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.calls << " -> " << error;
        // Target comes first in the data and is valid itself, yet it must be gone too: a failed
        // load takes back the whole file.
        EXPECT_EQ(w.world.LiveObjectCount(), 0u) << c.calls;
    }
}

}  // namespace
}  // namespace coretest
