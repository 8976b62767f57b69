#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/JsonFwd.h"

namespace eng {

class GameObject;
class Transform;

/// A template object: its authored data, loaded from a JSON file under the content folder.
class TemplateAsset : public Asset {
  public:
    TemplateAsset();
    ~TemplateAsset() override;
    /// One object, in the scene file's object format.
    const Json& Data() const { return *data; }
    std::string Name() const;
    static std::shared_ptr<TemplateAsset> LoadAsset(const std::string& fullPath, std::string& error);
    /// A template made from data in code (tests, generated content).
    static std::shared_ptr<TemplateAsset> FromData(Json data, const std::string& path = "<code>");
    /// Builds the template's objects once, detached and never woken, to find what only building
    /// finds (an unknown field, a broken template inside); the verdict is kept, so a broken template
    /// costs one build and one message however often it is named. True while the template is being
    /// checked, so a template whose fields name itself is fine.
    bool Check(std::string& error) const;

  private:
    // Behind a pointer so that headers holding template fields need not parse the JSON library.
    std::unique_ptr<Json> data;
    enum class Verdict { Unchecked, Checking, Good, Bad };
    mutable Verdict verdict = Verdict::Unchecked;
    mutable std::string checkError;
};

/// Loads scene and template files into the world. Scene files hold {"objects": [OBJECT, ...]}; an
/// object is {"name", "active", "layer", "transform" | "rect", "components": [{"type", FIELD...}],
/// "children": [...]} or an instance {"template": PATH, overrides...}. Comments are allowed. A scene may
/// also list "include": [SCENE_PATH, ...]: those files' objects come first, each file resolving its own
/// references (the app-level objects shared by a publisher's games live in such a file).
class SceneLoader {
  public:
    /// A scene file read and built, not yet in the world: LoadScene's first half, kept for its second.
    struct Prepared {
        Prepared();
        ~Prepared();
        Prepared(Prepared&&) noexcept;
        Prepared& operator=(Prepared&&) noexcept;
        /// The built top-level objects, includes first; none ran yet.
        std::vector<std::unique_ptr<GameObject>> objects;
    };
    /// Reads and parses a JSON file (comments allowed); false with the reason on failure.
    static bool ReadJsonFile(const std::string& fullPath, Json& out, std::string& error);
    /// Unloads the current scene (keeping survivors) and loads a scene file by content path or file
    /// path. On error nothing of the file is left in the world and the error names file, object, field.
    static bool LoadScene(const std::string& path, std::string& error);
    /// Reads and builds a scene file as LoadScene does, touching neither the loaded scene nor any
    /// object in the world; false with the reason, leaving `out` empty. The objects are built for the
    /// current world (its render registry hears of them), so it may run on another thread only while
    /// the world stays current and no other thread uses the world or loads assets.
    static bool PrepareScene(const std::string& path, Prepared& out, std::string& error);
    /// Unloads the current scene (keeping survivors) and puts a prepared scene in the world, which
    /// wakes it; LoadScene's second half. `prepared` is left empty.
    static void AttachPrepared(Prepared& prepared);
    /// Adds the objects of parsed scene data to the world without unloading anything.
    static bool AddObjects(const Json& scene, const std::string& label, std::string& error,
                           std::vector<GameObject*>* created = nullptr);
    /// The data of a live hierarchy, in the file format (references inside it by index path).
    static Json SaveObject(const GameObject* object);
};

}  // namespace eng
