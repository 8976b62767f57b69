/*
 * Loads scene files and inline data through the loader and compares the objects, components and
 * references in the world with what the data asks for. The fixture points the content root at the
 * test data, because templates are found by content path. Tests load a scene at once, add objects
 * to the running world, or prepare a scene first and attach it later; saving is checked by loading
 * the saved data back. The failing cases check that the error names its place and that nothing
 * from the file stays behind.
 */
#include <glm/gtc/epsilon.hpp>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/Asset.h"
#include "engine/RectTransform.h"
#include "engine/core/CoreTest.h"

using namespace eng;

namespace coretest {
namespace {

// Scene files name templates by content path; the test data folder plays the content folder.
class SceneLoaderTest : public CoreTest {
  protected:
    // The old root is stored in the initialiser list, before the body replaces it. Emptying the
    // cache keeps out assets loaded under the same content path from another root.
    SceneLoaderTest() : savedRoot(Assets::ContentRoot()) {
        Assets::SetContentRoot(testsupport::DataPath(""));
        Assets::ClearCache();
    }
    // Puts the root back and empties the cache again, so assets read from the test data do not
    // reach later tests.
    ~SceneLoaderTest() override {
        Assets::SetContentRoot(savedRoot);
        Assets::ClearCache();
    }
    // Gives the file's location in the test data, not a content path; the templates named inside a
    // scene go through the content root.
    static std::string Scene(const std::string& name) { return testsupport::DataPath("scenes/" + name); }
    std::string savedRoot;
};

TEST_F(SceneLoaderTest, LoadsFieldsReferencesTemplatesAndRects) {
    std::string error;
    ASSERT_TRUE(SceneLoader::LoadScene(Scene("good.json"), error)) << error;

    GameObject* stage = w.world.Find("Stage");
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->layer, 3);
    EXPECT_EQ(stage->transform()->localPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(stage->transform()->localScale(), Vec3(2, 2, 2));
    // A rotation goes through rounded arithmetic, so the direction is compared within 1e-5 and not
    // exactly.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(stage->transform()->forward(), Vec3(1, 0, 0), 1e-5f)));
    auto* p = stage->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, 4);
    EXPECT_EQ(p->speed, 0.5f);
    EXPECT_EQ(p->text, "hi");
    EXPECT_EQ(p->offset, Vec3(1, 0, 0));
    // An alpha of 128 out of 255 is about 0.502.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(p->tint, Vec4(1, 0, 0, 128 / 255.0f), 1e-6f)));
    EXPECT_EQ(p->target.Get(), w.world.Find("Stage/Table"));
    GameObject* cup = w.world.Find("Stage/Table/Cup");
    ASSERT_NE(cup, nullptr);
    // Find also reaches inactive objects, or the lookup above would have failed.
    EXPECT_FALSE(cup->activeSelf());
    EXPECT_EQ(p->pivot.Get(), cup->transform());
    // The reference leads from Stage to a component under another root, so resolving it cannot
    // stop at the object's own tree.
    EXPECT_EQ(p->peer.Get(), w.world.Find("Hud")->GetComponent<Probe>());
    ASSERT_EQ(p->points.size(), 2u);
    EXPECT_EQ(p->points[0].Get(), w.world.Find("Stage/Table")->transform());
    EXPECT_EQ(p->points[1].Get(), stage->transform());

    GameObject* lamp = w.world.Find("Stage/Lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->transform()->localPosition(), Vec3(0, 5, 0));
    EXPECT_EQ(lamp->Components().size(), 1u);  // the override edits the template's probe
    EXPECT_EQ(lamp->GetComponent<Probe>()->count, 9);
    GameObject* bulb = w.world.Find("Stage/Lamp/Bulb");
    ASSERT_NE(bulb, nullptr);
    // A reference inside the template points to the bulb made for this lamp.
    EXPECT_EQ(lamp->GetComponent<Probe>()->target.Get(), bulb);
    EXPECT_EQ(bulb->GetComponent<Probe>()->text, "bulb");

    GameObject* hud = w.world.Find("Hud");
    RectTransform* rt = hud->rectTransform();
    ASSERT_NE(rt, nullptr);
    EXPECT_FALSE(hud->GetComponent<Probe>()->enabled());
    EXPECT_EQ(rt->offsetMin(), Vec2(10, 20));
    EXPECT_EQ(rt->offsetMax(), Vec2(-30, -40));
    RectTransform* button = w.world.Find("Hud/Button")->rectTransform();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->pivot, Vec2(1, 0));
    EXPECT_EQ(button->anchoredPosition, Vec2(-5, 5));
    EXPECT_EQ(button->sizeDelta, Vec2(80, 40));
}

TEST_F(SceneLoaderTest, LoadingASceneReplacesAllButTheSurvivors) {
    GameObject* keeper = GameObject::Create("Keeper");
    // The mark spares Keeper when the scene is replaced, while Old, created without it, goes.
    keeper->dontDestroyOnLoad = true;
    GameObject::Create("Old");
    std::string error;
    ASSERT_TRUE(SceneLoader::LoadScene(Scene("good.json"), error)) << error;
    EXPECT_EQ(w.world.Find("Old"), nullptr);
    EXPECT_EQ(w.world.Find("Keeper"), keeper);
    ASSERT_NE(w.world.Find("Stage"), nullptr);
}

TEST_F(SceneLoaderTest, SavedObjectLoadsBackTheSame) {
    std::string error;
    ASSERT_TRUE(SceneLoader::LoadScene(Scene("good.json"), error)) << error;
    const Json saved = SceneLoader::SaveObject(w.world.Find("Stage"));
    // Collects the new root objects. The first Stage is still in the world, so a lookup by name
    // could not tell the two apart.
    std::vector<GameObject*> made;
    ASSERT_TRUE(SceneLoader::AddObjects(Json{{"objects", Json::array({saved})}}, "<saved>", error, &made))
        << error;
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(SceneLoader::SaveObject(made[0]), saved);
    // The restored pivot must lead to the copy's own cup; equal data alone would not show a
    // reference back into the first Stage.
    EXPECT_EQ(made[0]->GetComponent<Probe>()->pivot.Get(), made[0]->transform()->Find("Table/Cup"));
}

// The desktop front end builds the scene on a thread while the window opens and attaches it after:
// the built scene stays out of the world until then, whatever the world does meanwhile, and a file
// that fails leaves nothing prepared.
TEST_F(SceneLoaderTest, APreparedSceneJoinsTheWorldOnlyWhenAttached) {
    GameObject* keeper = GameObject::Create("Keeper");
    keeper->dontDestroyOnLoad = true;
    GameObject::Create("Old");
    SceneLoader::Prepared prepared;
    std::string error;
    bool built = false;
    // The thread is joined at once, so the build runs off the main thread but never at the same
    // time as the test's own code.
    std::thread([&] { built = SceneLoader::PrepareScene(Scene("good.json"), prepared, error); }).join();
    ASSERT_TRUE(built) << error;
    ASSERT_EQ(prepared.objects.size(), 2u);
    EXPECT_EQ(w.world.Find("Stage"), nullptr);
    ASSERT_NE(w.world.Find("Old"), nullptr);
    // The objects exist, but their components do not count as active until the scene is attached.
    EXPECT_FALSE(prepared.objects[0]->GetComponent<Probe>()->isActiveAndEnabled());

    SceneLoader::AttachPrepared(prepared);
    EXPECT_TRUE(prepared.objects.empty());
    EXPECT_EQ(w.world.Find("Old"), nullptr);
    EXPECT_EQ(w.world.Find("Keeper"), keeper);
    GameObject* stage = w.world.Find("Stage");
    ASSERT_NE(stage, nullptr);
    Probe* probe = stage->GetComponent<Probe>();
    EXPECT_TRUE(probe->isActiveAndEnabled());
    EXPECT_EQ(probe->target.Get(), w.world.Find("Stage/Table"));
    EXPECT_EQ(w.world.Find("Stage/Lamp")->GetComponent<Probe>()->target.Get(),
              w.world.Find("Stage/Lamp/Bulb"));

    // A failing file empties what it was handed and touches the world no more than a good one.
    SceneLoader::Prepared stale;
    ASSERT_TRUE(SceneLoader::PrepareScene(Scene("good.json"), stale, error)) << error;
    // stale still holds a good scene here. The failed build has to drop those objects as well, not
    // merely add none.
    EXPECT_FALSE(SceneLoader::PrepareScene(Scene("broken_template_field.json"), stale, error));
    EXPECT_TRUE(stale.objects.empty());
    // The same pointer as before shows that Stage was neither replaced nor rebuilt.
    EXPECT_EQ(w.world.Find("Stage"), stage);
}

// Every bad file gives one error naming the file, the object and the field, and leaves nothing.
struct BadScene {
    const char* file;
    const char* objectPath;  // empty when the file is not even JSON
    const char* field;       // empty when the error is about the object itself
    const char* message;
};

class BadSceneTest : public SceneLoaderTest, public ::testing::WithParamInterface<BadScene> {};

TEST_P(BadSceneTest, FailsWithOneErrorAndLeavesNothing) {
    const BadScene& c = GetParam();
    GameObject* keeper = GameObject::Create("Keeper");
    keeper->dontDestroyOnLoad = true;
    LogCapture capture;
    std::string error;
    EXPECT_FALSE(SceneLoader::LoadScene(Scene(c.file), error));
    EXPECT_NE(error.find(c.file), std::string::npos) << error;
    // An empty string in the table means there is nothing to look for; the pointer itself is never
    // null.
    if (*c.objectPath) {
        EXPECT_NE(error.find(std::string("object '") + c.objectPath + "'"), std::string::npos) << error;
    }
    if (*c.field) {
        EXPECT_NE(error.find(std::string("field '") + c.field + "'"), std::string::npos) << error;
    }
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    // The one object left is Keeper, so no partly built object of the file remains.
    EXPECT_EQ(w.world.LiveObjectCount(), 1u);
    EXPECT_TRUE(Take().empty());  // no recorder of the file ever woke
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadSceneTest,
    ::testing::Values(
        BadScene{"bad_json.json", "", "", "not valid JSON"},
        BadScene{"unknown_component.json", "Root/Child", "components", "unknown component 'Nonexistent'"},
        BadScene{"unknown_field.json", "Root", "Probe.colour", "unknown field"},
        BadScene{"wrong_type.json", "Other", "Probe.count", "expected an integer"},
        BadScene{"wrong_transform.json", "Root", "transform.position", "a 3-vector"},
        BadScene{"missing_reference.json", "Root", "Probe.target", "no object at path 'Root/Nobody'"},
        BadScene{"bad_reference_index.json", "Root", "Probe.pivot", "no object at path '#x'"},
        BadScene{"bad_template.json", "Root/Ghost", "template", "Missing.json"},
        BadScene{"looping_template.json", "Root/Loop", "template", "contains itself"},
        // Templates named by fields are built once at load, so a broken one fails the scene naming it.
        BadScene{"broken_template_field.json", "Root", "Probe.spawnTemplate",
                 "scenes/templates/Broken.json: object 'Broken', field 'Probe.colour': unknown field"},
        BadScene{
            "broken_template_inside.json", "Root", "Probe.spawnTemplate",
            "NamesBroken.json: object 'Holder', field 'Probe.spawnTemplate': scenes/templates/Broken.json"},
        BadScene{"no_such_file.json", "", "", "cannot be read"}),
    [](const auto& info) {
        // The test name is built from the file name: bad_json.json loses its extension and
        // underscores and becomes badjson, since test names may hold letters and digits but no
        // dots.
        std::string n = info.param.file;
        n = n.substr(0, n.find('.'));
        std::erase(n, '_');
        return n;
    });

// A template whose field names itself (a seed that spawns seeds) is fine; a broken template is built
// once and its verdict kept, so naming it again fails at once with the same line.
TEST_F(SceneLoaderTest, TemplatesNamedByFieldsAreCheckedOnce) {
    std::string error;
    ASSERT_TRUE(
        SceneLoader::AddObjects(Json::parse(R"({"objects": [{"name": "A", "components": [{"type": "Probe",
                       "spawnTemplate": "scenes/templates/SpawnsItself.json"}]}]})"),
                                "inline.json", error))
        << error;
    auto* probe = w.world.Find("A")->GetComponent<Probe>();
    ASSERT_TRUE(probe->spawnTemplate);
    GameObject* seed = Instantiate(*probe->spawnTemplate);
    ASSERT_NE(seed, nullptr);
    // Both fields hold the same asset, so a template naming itself adds no further copy and the
    // check comes to an end.
    EXPECT_EQ(seed->GetComponent<Probe>()->spawnTemplate, probe->spawnTemplate);

    const Json twice = Json::parse(R"({"objects": [
        {"name": "B", "components": [{"type": "Probe", "spawnTemplate": "scenes/templates/Broken.json"}]},
        {"name": "C", "components": [{"type": "Probe", "spawnTemplate": "scenes/templates/Broken.json"}]}]})");
    std::string first, second;
    EXPECT_FALSE(SceneLoader::AddObjects(twice, "first.json", first));
    // The asset loads even though its content is wrong; Check is what returns the verdict.
    auto broken = Assets::Load<TemplateAsset>("scenes/templates/Broken.json");
    ASSERT_TRUE(broken);
    std::string verdict;
    EXPECT_FALSE(broken->Check(verdict));
    EXPECT_FALSE(SceneLoader::AddObjects(twice, "second.json", second));
    // The two loads use different file names, so the full lines differ; the verdict is the part
    // they have in common.
    EXPECT_NE(first.find(verdict), std::string::npos) << first;
    EXPECT_NE(second.find(verdict), std::string::npos) << second;
    EXPECT_NE(verdict.find("Probe.colour"), std::string::npos) << verdict;
}

TEST_F(SceneLoaderTest, ObjectDataErrorsNameTheirKey) {
    struct Case {
        const char* json;
        const char* fragment;
    };
    // The colour ends in G, which is no hexadecimal digit. In the case with A and B the first
    // object is valid, so the error has to name the second one.
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "colour": 1}]})", "unknown key 'colour'"},
        {R"({"objects": [{"name": 3}]})", "field 'name'"},
        {R"({"objects": [{"name": "A", "components": [{"count": 1}]}]})", "needs a \"type\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Transform"}]}]})", "transform"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "tint": "#12345G"}]}]})",
         "Probe.tint"},
        {R"({"objects": [{"name": "A", "rect": {"anchorMin": [0, 0]}}, {"name": "B", "transform": {"size": 1}}]})",
         "object 'B', field 'transform.size'"},
        {R"({"scene": []})", "\"objects\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(SceneLoader::AddObjects(Json::parse(c.json), "inline.json", error)) << c.json;
        EXPECT_NE(error.find("inline.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.json << " -> " << error;
        // Covers the objects built before the error too, such as A in the case that fails at B.
        EXPECT_EQ(w.world.LiveObjectCount(), 0u) << c.json;
    }
}

}  // namespace
}  // namespace coretest
