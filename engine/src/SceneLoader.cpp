/*
 * Builds game objects from JSON scenes and templates, and turns live objects into the same JSON,
 * which is how they are cloned. SceneBuilder makes detached trees and queues the references in
 * them; Resolve fills these in once the objects of that file exist, and the finished trees are
 * then attached to a world. An error in a build throws with file, object path and field, and the
 * detached objects are dropped before any is attached. For a clone, Saver adds kept assets and
 * live ids to the data, which the builder accepts from code but not from files.
 */
#include "engine/SceneLoader.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/FrameProfile.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Printable.h"
#include "engine/Reflection.h"
#include "engine/World.h"

namespace eng {
namespace {

// A type of its own lets the catch blocks tell an error that already carries its place from a
// plain exception that still needs one.
struct BuildError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Limits on what one load may build, so a hostile or careless file ends with an error instead of a
// stack overflow or gigabytes of objects (templates that each instantiate the next twice double at
// every file). Documented in docs/Authoring.md.
constexpr int kMaxDepth = 256;
// Counted over a whole load: nested templates and included scenes add to the same number.
constexpr size_t kMaxObjects = 100000;
// Templates named by templates' fields are checked inside one another's checks.
constexpr int kMaxTemplateNesting = 32;

// Gives lines such as "menu.json: object 'Menu/Title', field 'rect.pivot': message"; the field
// part is left out when field is empty.
std::string DescribeError(const std::string& file, const std::string& objectPath, const std::string& field,
                          const std::string& message) {
    // Names come from the file: escaped, so a line break or a NUL in one cannot forge or cut the line.
    std::string s = Printable(file) + ": object '" + Printable(objectPath) + "'";
    if (!field.empty()) s += ", field '" + Printable(field) + "'";
    return s + ": " + message;
}

}  // namespace

/// Builds detached objects from data; references resolve once everything exists.
class SceneBuilder : public BuildContext {
  public:
    /// A builder for one file; a template's builder shares its outer builder's depth and object count.
    explicit SceneBuilder(std::string file, SceneBuilder* outer = nullptr)
        : file(std::move(file)),
          outer(outer),
          depth(outer ? outer->depth : 0),
          objectCount(outer ? outer->objectCount : &ownCount) {}
    /// Counts this builder's objects into a count shared with other builders of the same load.
    void ShareObjectCount(size_t& count) { objectCount = &count; }

    // An empty parentPath marks a top object. The object returned still has its references queued.
    std::unique_ptr<GameObject> Build(const Json& data, const std::string& parentPath, bool parentIsRect);
    // Call it after top is filled, since reference paths start from those objects.
    void Resolve();

    // Not owned: the caller holds the objects and must keep them alive until Resolve has run.
    std::vector<GameObject*> top;

    void DeferReference(const Json& value, std::function<std::string(GameObject*, Object*)> assign) override {
        // The current place is stored too, so a failure in Resolve names the field that held the
        // reference and not the object built last.
        deferred.push_back({value, std::move(assign), objectPath, field});
    }
    void AssetNamed(const std::shared_ptr<Asset>& asset) override {
        std::string error;
        // A template named by a field is test-built at once, so a broken one is reported at the
        // field that names it.
        if (auto* t = dynamic_cast<const TemplateAsset*>(asset.get()); t && !t->Check(error))
            throw std::runtime_error(error);
    }
    std::shared_ptr<Asset> LiveAsset(const Json& value) override {
        // Without liveAssets, as for data from a file, an "$asset" index yields null, and so does
        // an index out of range.
        if (!liveAssets || !value.contains("$asset") || !value["$asset"].is_number_unsigned()) return nullptr;
        const size_t i = value["$asset"].get<size_t>();
        return i < liveAssets->size() ? (*liveAssets)[i] : nullptr;
    }
    /// Assets a cloning saver kept, named by index in the data.
    const std::vector<std::shared_ptr<Asset>>* liveAssets = nullptr;
    /// Set when the data comes from code (a live hierarchy being cloned, objects added by a caller):
    /// only then may it name live objects, never from a file.
    bool acceptsLive = false;

  private:
    void ApplyTransform(GameObject& o, const Json& t, bool rect);
    void ReadComponent(GameObject& o, const Json& c, bool overrideExisting);
    // Uses the current objectPath and field, so both must be set before the call.
    [[noreturn]] void Fail(const std::string& message) const {
        throw BuildError(DescribeError(file, objectPath, field, message));
    }
    GameObject* ResolvePath(const std::string& path) const;

    struct Deferred {
        Json value;
        // Receives the found object or the live one, with the other null, and returns an error
        // text that is empty on success.
        std::function<std::string(GameObject*, Object*)> assign;
        std::string objectPath, field;
    };
    std::string file;
    SceneBuilder* outer;  // the file that instantiates this template, if any
    int depth;            // objects above the one being built, across templates
    // objectCount may point here, so a copied builder would go on counting into the one it was
    // copied from.
    size_t ownCount = 0;
    size_t* objectCount;  // objects built so far by this load
    std::string objectPath, field;
    std::vector<Deferred> deferred;
};

namespace {
// Build refuses other keys, so a new key has to be listed here as well as read there.
const std::vector<std::string> kObjectKeys = {"name",      "active",   "layer",
                                              "transform", "rect",     "components",
                                              "children",  "template", "dontDestroyOnLoad"};

}  // namespace

std::unique_ptr<GameObject> SceneBuilder::Build(const Json& data, const std::string& parentPath,
                                                bool parentIsRect) {
    field.clear();
    if (!data.is_object()) {
        objectPath = parentPath + "/?";
        Fail("an object must be a JSON object");
    }
    // A guard object, because Fail leaves by throwing and the depth must drop on that way out too.
    // A nested template builder starts from the depth reached here.
    struct Level {
        int& depth;
        explicit Level(int& d) : depth(++d) {}
        ~Level() { --depth; }
    } level(depth);
    if (depth > kMaxDepth) {
        objectPath = parentPath + "/...";
        Fail("objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
    }
    // Counted before the object is created. A template instance counts twice, once for the object
    // that names it and once for the template's own root, so 50000 instances of a one-object
    // template use up the limit.
    if (++*objectCount > kMaxObjects) {
        objectPath = parentPath.empty() ? "?" : parentPath;
        Fail("the file and its templates expand to more than " + std::to_string(kMaxObjects) + " objects");
    }
    // A name of the wrong type is passed over here so that objectPath can be set first; it is
    // reported a little further down.
    const std::string name = data.contains("name") && data["name"].is_string()
                                 ? data["name"].get<std::string>()
                                 : std::string("GameObject");
    objectPath = parentPath.empty() ? name : parentPath + "/" + name;
    for (auto it = data.begin(); it != data.end(); ++it)
        if (std::find(kObjectKeys.begin(), kObjectKeys.end(), it.key()) == kObjectKeys.end())
            Fail("unknown key '" + Printable(it.key()) + "'");
    if (data.contains("name") && !data["name"].is_string()) {
        field = "name";
        Fail("expected a string");
    }

    std::unique_ptr<GameObject> o;
    // Building children overwrites objectPath, so this object's own path is kept.
    const std::string myPath = objectPath;
    if (data.contains("template")) {
        field = "template";
        if (!data["template"].is_string()) Fail("expected a template path");
        std::string error;
        auto t = Assets::Load<TemplateAsset>(data["template"].get<std::string>(), &error);
        if (!t) Fail(error);
        // When the data gives no name, errors from the template are reported under the template's
        // name.
        if (!data.contains("name"))
            objectPath = parentPath.empty() ? t->Name() : parentPath + "/" + t->Name();
        // Walks outwards through the builders: if A instantiates B and B names A, the second A is
        // found in the chain and fails before it is built.
        for (const SceneBuilder* b = this; b; b = b->outer)
            if (b->file == t->path) Fail("template '" + t->path + "' contains itself");
        // An error inside the template names the template's own file and object as well as ours.
        try {
            // The template gets its own builder, so its reference paths start at its own root and
            // resolve before this file's overrides are applied.
            SceneBuilder nested(t->path, this);
            o = nested.Build(t->Data(), "", parentIsRect);
            nested.top = {o.get()};
            nested.Resolve();
        } catch (const BuildError& e) {
            Fail(e.what());
        }
        objectPath = myPath;
        if (data.contains("name")) o->name = name;
    } else {
        // A child of a rectangle becomes a rectangle too, unless it has a "transform" and no
        // "rect".
        const bool rect = data.contains("rect") || (parentIsRect && !data.contains("transform"));
        o = std::make_unique<GameObject>(name, rect);
    }

    // A missing key leaves dst alone, which for a template instance keeps the template's value. A
    // BuildError passes through unchanged because it already names its place.
    auto readField = [&](const char* key, auto& dst) {
        if (!data.contains(key)) return;
        field = key;
        try {
            FieldCodec<std::decay_t<decltype(dst)>>::Read(dst, data[key], *this);
        } catch (const BuildError&) {
            throw;
        } catch (const std::exception& e) {
            Fail(e.what());
        }
        field.clear();
    };
    bool active = o->activeSelf();
    readField("active", active);
    // Set directly, since the object is still detached; activation is worked out when it joins a
    // world.
    o->isActiveSelf = active;
    readField("layer", o->layer);
    readField("dontDestroyOnLoad", o->dontDestroyOnLoad);

    if (data.contains("transform")) ApplyTransform(*o, data["transform"], false);
    if (data.contains("rect")) {
        // The template decides which kind of transform the instance has, so "rect" on an instance
        // of a plain template ends here.
        if (!o->rectTransform()) {
            field = "rect";
            Fail("the object has a plain transform, not a UI rectangle");
        }
        ApplyTransform(*o, data["rect"], true);
    }

    if (data.contains("components")) {
        field = "components";
        if (!data["components"].is_array()) Fail("expected an array of components");
        // With a template, an entry changes the instance's existing component of that type;
        // otherwise it adds a new one.
        for (auto& c : data["components"]) ReadComponent(*o, c, data.contains("template"));
    }
    if (data.contains("children")) {
        field = "children";
        if (!data["children"].is_array()) Fail("expected an array of objects");
        const bool isRect = o->rectTransform() != nullptr;
        for (auto& c : data["children"]) {
            // Takes myPath because objectPath still names the previous child after its build. On a
            // template instance these children follow the template's own.
            auto child = Build(c, myPath, isRect);
            child->parentObject = o.get();
            o->children.push_back(std::move(child));
        }
    }
    // The last child or the template left another path behind, and the caller's next error would
    // name it.
    objectPath = myPath;
    field.clear();
    return o;
}

void SceneBuilder::ApplyTransform(GameObject& o, const Json& t, bool rect) {
    const std::string section = rect ? "rect" : "transform";
    field = section;
    if (!t.is_object()) Fail("expected an object");
    Transform* tr = o.transform();
    // Null for a plain transform. The branches that use it test rect first, and Build has checked
    // for a rectangle before it passes true.
    RectTransform* rt = o.rectTransform();
    for (auto it = t.begin(); it != t.end(); ++it) {
        const std::string& k = it.key();
        field = section + "." + k;
        try {
            // A rectangle takes its place from "anchoredPosition" and "z", so "position" inside
            // "rect" ends as an unknown key.
            if (k == "position" && !rect) {
                Vec3 p;
                FieldCodec<Vec3>::Read(p, *it, *this);
                tr->localPos = p;
            } else if (k == "rotation") {
                Quat q;
                FieldCodec<Quat>::Read(q, *it, *this);
                tr->localRot = q;
            } else if (k == "scale") {
                FieldCodec<Vec3>::Read(tr->localScl, *it, *this);
            } else if (rect && k == "anchorMin") {
                FieldCodec<Vec2>::Read(rt->anchorMin, *it, *this);
            } else if (rect && k == "anchorMax") {
                FieldCodec<Vec2>::Read(rt->anchorMax, *it, *this);
            } else if (rect && k == "pivot") {
                FieldCodec<Vec2>::Read(rt->pivot, *it, *this);
            } else if (rect && k == "anchoredPosition") {
                FieldCodec<Vec2>::Read(rt->anchoredPosition, *it, *this);
            } else if (rect && k == "sizeDelta") {
                FieldCodec<Vec2>::Read(rt->sizeDelta, *it, *this);
            } else if (rect && k == "z") {
                FieldCodec<float>::Read(tr->localPos.z, *it, *this);
            } else if (rect && (k == "offsetMin" || k == "offsetMax")) {
                // Applied after the anchors and size keys whatever their order in the file.
            } else {
                Fail("unknown key");
            }
        } catch (const BuildError&) {
            throw;
        } catch (const std::exception& e) {
            Fail(e.what());
        }
    }
    if (rect) {
        // The setters move one edge of the current rectangle, so sizeDelta, pivot and
        // anchoredPosition must be final by now. From size 100, pivot 0.5 and position 0,
        // offsetMin 10 gives edges 10 and 50; offsetMax -10 then gives 10 and -10, that is
        // sizeDelta -20 at position 0, a margin of 10 inside stretched anchors.
        for (const char* k : {"offsetMin", "offsetMax"})
            if (t.contains(k)) {
                field = section + "." + k;
                Vec2 v;
                try {
                    FieldCodec<Vec2>::Read(v, t[k], *this);
                } catch (const std::exception& e) {
                    Fail(e.what());
                }
                // The two keys first differ at index 7: 'i' in offsetMin, 'a' in offsetMax.
                if (k[6] == 'M' && k[7] == 'i')
                    rt->SetOffsetMin(v);
                else
                    rt->SetOffsetMax(v);
            }
    }
    field.clear();
}

void SceneBuilder::ReadComponent(GameObject& o, const Json& c, bool overrideExisting) {
    field = "components";
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
        Fail("a component needs a \"type\" name");
    const std::string typeName = c["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type) Fail("unknown component '" + Printable(typeName) + "'");
    // The object got its transform when it was created, and a second one must not be added.
    if (type->IsA(Transform::StaticType()))
        Fail("the transform is set with \"transform\" or \"rect\", not as a component");
    Component* comp = nullptr;
    // Matches the exact type, not a derived one, and takes the first. Two entries of one type
    // therefore both change the same component, and an entry without a match adds a new component.
    if (overrideExisting)
        for (auto& existing : o.Components())
            if (&existing->GetType() == type) {
                comp = existing.get();
                break;
            }
    std::unique_ptr<Component> made;
    if (!comp) {
        if (!type->create) Fail("component '" + typeName + "' is abstract");
        made = type->create();
        comp = made.get();
    }
    for (auto it = c.begin(); it != c.end(); ++it) {
        const std::string& k = it.key();
        if (k == "type") continue;
        field = typeName + "." + k;
        // A behaviour's switch; other components may have an "enabled" field of their own (a mesh
        // renderer's), read like any field below.
        if (k == "enabled" && (dynamic_cast<Behaviour*>(comp) || !type->FindField(k, nullptr))) {
            auto* b = dynamic_cast<Behaviour*>(comp);
            // Also reached by a component that is no behaviour and has no "enabled" field, which
            // gets this message instead of "unknown field".
            if (!b || !it->is_boolean()) Fail("\"enabled\" is a boolean of behaviours");
            b->isEnabled = it->get<bool>();
            continue;
        }
        const TypeInfo* owner = nullptr;
        const FieldInfo* f = type->FindField(k, &owner);
        if (!f) Fail("unknown field");
        try {
            // The field may belong to a base type, so the pointer is converted by the type that
            // declares it.
            f->read(owner->fromComponent(comp), *it, *this);
        } catch (const BuildError&) {
            throw;
        } catch (const std::exception& e) {
            Fail(e.what());
        }
    }
    // A new component joins the object after its fields are read, so OnAttached sees their values,
    // though references are still waiting for Resolve. If a field fails, the component is
    // destroyed without having been attached.
    if (made) {
        made->owner = &o;
        Component* attached = made.get();
        o.components.push_back(std::move(made));
        attached->OnAttached();
    }
    field.clear();
}

// Follows a path level by level from the top objects. A part is a name or "#n", a zero-based
// index: "Menu/#2" is the third child of Menu.
GameObject* SceneBuilder::ResolvePath(const std::string& path) const {
    const std::vector<GameObject*>* level = &top;
    std::vector<GameObject*> scratch;
    GameObject* found = nullptr;
    size_t start = 0;
    // The comparison includes the end, so an empty path or a trailing slash yields one empty part,
    // which matches just an object with an empty name.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        found = nullptr;
        // Digits alone after '#' make an index, so "#" and "#2b" are looked up as names. An index
        // that overflows or is out of range finds nothing.
        if (part.size() > 1 && part[0] == '#' &&
            part.find_first_not_of("0123456789", 1) == std::string::npos) {
            size_t i = 0;
            const auto r = std::from_chars(part.data() + 1, part.data() + part.size(), i);
            if (r.ec == std::errc() && i < level->size()) found = (*level)[i];
        } else {
            // The first of several objects with the same name wins; the others can be reached by
            // index.
            for (GameObject* g : *level)
                if (g->name == part) {
                    found = g;
                    break;
                }
        }
        if (!found) return nullptr;
        scratch.clear();
        // level may already point at scratch, so it is refilled only now that found has been taken
        // from it.
        for (auto& c : found->Children()) scratch.push_back(c.get());
        level = &scratch;
        start = end + 1;
    }
    return found;
}

void SceneBuilder::Resolve() {
    for (auto& d : deferred) {
        objectPath = d.objectPath;
        field = d.field;
        GameObject* object = nullptr;
        Object* live = nullptr;
        // A string is a path within this builder's objects. A "$live" id is taken when acceptsLive
        // is set and is an error otherwise.
        if (d.value.is_string()) {
            object = ResolvePath(d.value.get<std::string>());
            if (!object) Fail("no object at path '" + d.value.get<std::string>() + "'");
        } else if (acceptsLive && d.value.is_object() && d.value.contains("$live") &&
                   d.value["$live"].is_number_unsigned()) {
            live = Object::Find(ObjectId::FromPacked(d.value["$live"].get<uint64_t>()));
            if (!live) continue;  // the original pointed at something already gone: stays empty
        } else {
            Fail("expected an object path");
        }
        // Exactly one of the two pointers is set here.
        const std::string error = d.assign(object, live);
        if (!error.empty()) Fail(error);
    }
    // The assign functions hold on to their destinations, so they are dropped once they have run.
    deferred.clear();
}

// ---- saving ---------------------------------------------------------------------------------
namespace {

// Writes references and assets in a form SceneBuilder can read back. Without keepAssets, assets
// are written the way SaveContext does it.
class Saver : public SaveContext {
  public:
    explicit Saver(const GameObject* root, std::vector<std::shared_ptr<Asset>>* keepAssets = nullptr)
        : root(root), keepAssets(keepAssets) {}
    // A clone shares the original's assets, whether or not they were loaded from a path.
    void WriteAsset(const std::shared_ptr<Asset>& asset, Json& out) override {
        if (!keepAssets || !asset) return SaveContext::WriteAsset(asset, out);
        keepAssets->push_back(asset);
        // The index is that of the entry just pushed, and LiveAsset looks it up in the same
        // vector. An asset used twice gets two entries.
        out = Json{{"$asset", keepAssets->size() - 1}, {"path", asset->path}};
    }
    void WriteReference(const Object* target, Json& out) override { out = Reference(target); }
    // A component is located through its game object, so a reference to it inside the hierarchy
    // becomes that object's path.
    Json Reference(const Object* target) const {
        if (!target) return nullptr;
        const GameObject* object = dynamic_cast<const GameObject*>(target);
        if (!object)
            if (auto* c = dynamic_cast<const Component*>(target)) object = c->gameObject();
        // Inside the saved hierarchy: an index path from it; outside: the live object itself.
        std::string path;
        // Climbs towards the root and puts each index in front. The second child of the root's
        // first child grows from "/#1" to "/#0/#1" and ends as "#0/#0/#1", where the leading "#0"
        // is the builder's single top object.
        for (const GameObject* o = object; o; o = o->parent()) {
            if (o == root) return "#0" + path;
            // Counted among live siblings only: destroyed ones are not saved.
            int index = -1, live = 0;
            const auto& siblings = o->parent() ? o->parent()->Children() : World::Current().Roots();
            for (size_t i = 0; i < siblings.size(); ++i) {
                // Taken before this sibling is counted, so it is the number of live ones ahead: in
                // a list of a destroyed object, A and B, B gets 1.
                if (siblings[i].get() == o) index = live;
                if (siblings[i]->IsAlive()) ++live;
            }
            path = "/#" + std::to_string(index) + path;
        }
        // Reached when the climb never met the root, or when the target is neither an object nor a
        // component. The path gathered so far is discarded.
        return Json{{"$live", target->Id().Packed()}};
    }
    const GameObject* root;
    std::vector<std::shared_ptr<Asset>>* keepAssets;
};

Json SaveRecursive(const GameObject* o, Saver& saver) {
    Json j = Json::object();
    j["name"] = o->name;
    // The object's own switch, not the state it gets from its parents, since the copy may end up
    // under another parent.
    j["active"] = o->activeSelf();
    if (o->layer) j["layer"] = o->layer;
    const Transform* t = o->transform();
    const Quat q = t->localRotation();
    const Vec3 s = t->localScale();
    if (const RectTransform* rt = o->rectTransform()) {
        j["rect"] = {{"anchorMin", {rt->anchorMin.x, rt->anchorMin.y}},
                     {"anchorMax", {rt->anchorMax.x, rt->anchorMax.y}},
                     {"pivot", {rt->pivot.x, rt->pivot.y}},
                     {"anchoredPosition", {rt->anchoredPosition.x, rt->anchoredPosition.y}},
                     {"sizeDelta", {rt->sizeDelta.x, rt->sizeDelta.y}},
                     {"z", t->localPosition().z},
                     {"rotation", {q.x, q.y, q.z, q.w}},
                     {"scale", {s.x, s.y, s.z}}};
    } else {
        const Vec3 p = t->localPosition();
        j["transform"] = {
            {"position", {p.x, p.y, p.z}}, {"rotation", {q.x, q.y, q.z, q.w}}, {"scale", {s.x, s.y, s.z}}};
    }
    Json comps = Json::array();
    for (auto& c : o->Components()) {
        if (!c->IsAlive()) continue;
        const TypeInfo& type = c->GetType();
        // Without a factory the builder could not make the component again, so it is left out and
        // the rest is still saved.
        if (!type.create) {
            Log::Error("Instantiate: component type '" + type.name + "' cannot be cloned. (" + o->Path() +
                       ")");
            continue;
        }
        Json cj = Json::object();
        cj["type"] = type.name;
        // Written before the fields, so the check below keeps a field of the same name from
        // replacing the behaviour's switch.
        if (auto* b = dynamic_cast<const Behaviour*>(c.get())) cj["enabled"] = b->enabled();
        // Goes from the derived type to its bases and lets the first field of a name win, the same
        // choice FindField makes on reading.
        for (const TypeInfo* ti = &type; ti; ti = ti->base) {
            void* p = ti->fromComponent(const_cast<Component*>(c.get()));
            for (auto& f : ti->fields)
                if (!cj.contains(f.name)) f.write(p, cj[f.name], saver);
        }
        comps.push_back(std::move(cj));
    }
    if (!comps.empty()) j["components"] = std::move(comps);
    Json children = Json::array();
    for (auto& c : o->Children())
        if (c->IsAlive()) children.push_back(SaveRecursive(c.get(), saver));
    if (!children.empty()) j["children"] = std::move(children);
    return j;
}

// Returns null and sets error on failure; whatever was built is freed as the exception unwinds.
// Passing liveAssets marks the data as a live clone, which also allows "$live" ids.
std::unique_ptr<GameObject> BuildDetached(const Json& data, const std::string& label, std::string& error,
                                          const std::vector<std::shared_ptr<Asset>>* liveAssets = nullptr) {
    try {
        SceneBuilder builder(label);
        builder.liveAssets = liveAssets;
        builder.acceptsLive = liveAssets != nullptr;
        auto o = builder.Build(data, "", false);
        // The top object has to be known before Resolve, because paths such as "#0/#1" start from
        // it.
        builder.top = {o.get()};
        builder.Resolve();
        return o;
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

}  // namespace

// Tests the template by building it once, throws the objects away and keeps the verdict for later
// calls. A template still being checked counts as good, so templates whose fields name each other
// in a loop do not recurse; the check already under way decides.
bool TemplateAsset::Check(std::string& error) const {
    // Counts the checks open inside one another, across all templates.
    static int nesting = 0;
    if (verdict == Verdict::Good || verdict == Verdict::Checking) return true;
    if (verdict == Verdict::Bad) {
        error = checkError;
        return false;
    }
    if (nesting >= kMaxTemplateNesting) {
        // No verdict is stored here: the limit depends on where the chain began, and the same
        // template may pass when it is checked from a shallower start.
        error = Printable(path) + ": templates name templates more than " +
                std::to_string(kMaxTemplateNesting) + " files deep";
        return false;
    }
    // Has to precede the build, which can come back to this template through AssetNamed.
    verdict = Verdict::Checking;
    ++nesting;
    std::string why;
    const bool built = BuildDetached(*data, path, why) != nullptr;
    // Also reached after a failed build, since BuildDetached turns the exception into a null
    // result.
    --nesting;
    verdict = built ? Verdict::Good : Verdict::Bad;
    if (!built) error = checkError = why;
    return built;
}

Json SceneLoader::SaveObject(const GameObject* object) {
    // No assets are kept, and references that leave the hierarchy come out as "$live" ids, which
    // Resolve takes only with acceptsLive set.
    Saver saver(object);
    return SaveRecursive(object, saver);
}

bool SceneLoader::ReadJsonFile(const std::string& fullPath, Json& out, std::string& error) {
    if (!Assets::CheckReadable(fullPath, error)) return false;
    // Binary mode hands the bytes to the parser without newline translation.
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) {
        error = fullPath + ": cannot be read";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        // The arguments mean no callback, exceptions on bad input, and comments ignored, so
        // content files may contain comments.
        out = Json::parse(ss.str(), nullptr, true, true);
    } catch (const std::exception& e) {
        error = fullPath + ": not valid JSON: " + e.what();
        return false;
    }
    return true;
}

// Starts as an empty object, so Name and Data can read it before anything is loaded.
TemplateAsset::TemplateAsset() : data(std::make_unique<Json>(Json::object())) {}
TemplateAsset::~TemplateAsset() = default;

std::shared_ptr<TemplateAsset> TemplateAsset::LoadAsset(const std::string& fullPath, std::string& error) {
    Json j;
    if (!SceneLoader::ReadJsonFile(fullPath, j, error)) return nullptr;
    // Accepts the object itself or one wrapped under "object". The assignment takes its operand by
    // value, so the child is copied before j gives up its old contents.
    if (j.is_object() && j.contains("object")) j = j["object"];
    if (!j.is_object()) {
        error = fullPath + ": a template holds one object";
        return nullptr;
    }
    auto t = std::make_shared<TemplateAsset>();
    *t->data = std::move(j);
    return t;
}

// Falls back to the same default name as Build.
std::string TemplateAsset::Name() const {
    const auto it = data->find("name");
    return it != data->end() && it->is_string() ? it->get<std::string>() : std::string("GameObject");
}

// The data is taken unchecked; a wrong shape shows up when it is built. The path serves as the
// file name in error messages.
std::shared_ptr<TemplateAsset> TemplateAsset::FromData(Json data, const std::string& path) {
    auto t = std::make_shared<TemplateAsset>();
    *t->data = std::move(data);
    t->path = path;
    return t;
}

namespace {

// Builds every object of a scene, the objects of its "include" files first (each file resolves its
// own references), without touching the world. False with the reason on the first error.
bool BuildScene(const Json& scene, const std::string& label, std::vector<std::unique_ptr<GameObject>>& built,
                std::string& error, int depth, size_t& objects, bool fromCode = false) {
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
        error = label + ": a scene holds {\"objects\": [...]}";
        return false;
    }
    // Unknown keys are errors, so a misspelt "include" does not quietly load half a scene.
    for (auto it = scene.begin(); it != scene.end(); ++it)
        if (it.key() != "objects" && it.key() != "include") {
            error = label + ": unknown key '" + it.key() + "' (a scene holds \"include\" and \"objects\")";
            return false;
        }
    if (scene.contains("include")) {
        const Json& inc = scene["include"];
        if (!inc.is_array()) {
            error = label + ": \"include\" lists scene files";
            return false;
        }
        for (auto& path : inc) {
            if (!path.is_string()) {
                error = label + ": \"include\" lists scene files by content path";
                return false;
            }
            // The scene asked for has depth 0, so a file nine includes down can still load but may
            // not include another.
            if (depth > 8) {
                error = label + ": includes nest too deep (a file includes itself?)";
                return false;
            }
            Json part;
            std::string full, why;
            if (!Assets::Resolve(path.get<std::string>(), full, why) ||
                !SceneLoader::ReadJsonFile(full, part, why)) {
                error = label + ": \"include\": " + why;
                return false;
            }
            // Shares built and objects, so the object limit covers all included files together.
            // The fromCode argument is left at false, so an included file may not name live
            // objects even when the outer scene may.
            if (!BuildScene(part, path.get<std::string>(), built, error, depth + 1, objects)) return false;
        }
    }
    try {
        SceneBuilder builder(label);
        // Must come before the first Build, or those objects would go into the builder's own
        // count.
        builder.ShareObjectCount(objects);
        builder.acceptsLive = fromCode;
        for (auto& o : scene["objects"]) {
            built.push_back(builder.Build(o, "", false));
            // The pointer stays good when built grows, because the vector moves the owning
            // pointers and not the objects.
            builder.top.push_back(built.back().get());
        }
        // Runs after the loop, so an object can refer to one that comes later in the file.
        // Included objects are not in top and cannot be named from here.
        builder.Resolve();
    } catch (const std::exception& e) {
        error = e.what();
        return false;  // the detached objects go with `built`, none ever ran
    }
    return true;
}

std::vector<GameObject*> AttachAll(std::vector<std::unique_ptr<GameObject>>& built) {
    World& world = World::Current();
    std::vector<GameObject*> roots;
    // All roots enter the world before the first RefreshActivation, so whatever that sets off can
    // already find the others. The entries of built are left null.
    for (auto& o : built) roots.push_back(world.AttachSilently(std::move(o)));
    for (GameObject* r : roots) world.RefreshActivation(r);
    return roots;
}

}  // namespace

// Adds to the current world without unloading anything. On failure the world and created stay as
// they were and error holds the reason.
bool SceneLoader::AddObjects(const Json& scene, const std::string& label, std::string& error,
                             std::vector<GameObject*>* created) {
    std::vector<std::unique_ptr<GameObject>> built;
    size_t objects = 0;
    // The last argument marks the data as coming from code, which allows "$live" ids at this
    // level.
    if (!BuildScene(scene, label, built, error, 0, objects, true)) return false;
    std::vector<GameObject*> roots = AttachAll(built);
    if (created) *created = roots;
    return true;
}

SceneLoader::Prepared::Prepared() = default;
SceneLoader::Prepared::~Prepared() = default;
SceneLoader::Prepared::Prepared(Prepared&&) noexcept = default;
SceneLoader::Prepared& SceneLoader::Prepared::operator=(Prepared&&) noexcept = default;

// Builds a scene without touching the world, so the caller can keep the old one running until
// AttachPrepared. On failure out is left empty.
bool SceneLoader::PrepareScene(const std::string& path, Prepared& out, std::string& error) {
    out.objects.clear();
    // The scene named on the command line may lie anywhere; what it names stays in the content folder.
    std::string full = path;
    std::error_code ec;
    // The path is tried as given first and then as a content path. symlink_status does not follow
    // links, so a dangling link counts as existing and fails at reading instead. The error_code
    // overload reports trouble without throwing.
    if (!std::filesystem::exists(std::filesystem::symlink_status(full, ec)) &&
        !Assets::Resolve(path, full, error))
        return false;
    Json j;
    if (!ReadJsonFile(full, j, error)) return false;
    size_t objects = 0;
    if (BuildScene(j, path, out.objects, error, 0, objects)) return true;
    out.objects.clear();  // none of them ever ran
    return false;
}

void SceneLoader::AttachPrepared(Prepared& prepared) {
    // Unloads first, so the new objects are not part of what is removed. Call this after a
    // successful PrepareScene: an empty Prepared would leave just the unload.
    World::Current().UnloadScene();
    AttachAll(prepared.objects);
    prepared.objects.clear();
}

bool SceneLoader::LoadScene(const std::string& path, std::string& error) {
    // Build first: a file that fails to load leaves the running scene as it was.
    Prepared prepared;
    if (!PrepareScene(path, prepared, error)) return false;
    AttachPrepared(prepared);
    return true;
}

// Clones by saving the original to JSON in memory and building it again. References inside the
// hierarchy then point into the clone, while those leading outside still point at the original's
// targets.
GameObject* Instantiate(const GameObject* original, Transform* parent) {
    FrameProfile::Count(FrameEvent::Instantiations);
    if (!original || !original->IsAlive()) {
        Log::Error("Instantiate: the original is missing");
        return nullptr;
    }
    std::string error;
    // Holds the assets that the data names by index, so it has to live until the build is done.
    std::vector<std::shared_ptr<Asset>> assets;
    Saver saver(original, &assets);
    const Json data = SaveRecursive(original, saver);
    auto o = BuildDetached(data, "clone of " + original->Path(), error, &assets);
    if (!o) {
        Log::Error("Instantiate: " + error);
        return nullptr;
    }
    // The suffix is added on every call, so a clone of a clone ends in "(Clone)(Clone)".
    o->name += "(Clone)";
    // Under a parent the clone keeps the original's local position and rotation, now relative to
    // the new parent. The scale stays the local one in both cases.
    if (!parent) {
        // A root clone stands where the original stands in the world.
        o->transform()->SetLocalPosition(original->transform()->position());
        o->transform()->SetLocalRotation(original->transform()->rotation());
    }
    // The parent, if given, determines the world, which need not be the current one.
    return World::For(parent).Attach(std::move(o), parent);
}

GameObject* Instantiate(const TemplateAsset& original, Transform* parent) {
    FrameProfile::Count(FrameEvent::Instantiations);
    std::string error;
    // Builds anew from the stored data on every call. No live assets are passed, so "$live" ids in
    // the template are refused, and the position is the one the template gives.
    auto o = BuildDetached(original.Data(), original.path, error);
    if (!o) {
        Log::Error("Instantiate: " + error);
        return nullptr;
    }
    o->name += "(Clone)";
    return World::For(parent).Attach(std::move(o), parent);
}

}  // namespace eng
