/*
 * Builds a Material from a JSON file whose keys map one to one onto its fields. Loading is all or
 * nothing: the first unknown key or unreadable value ends it with a null result and a message in
 * error. Keys left out keep the values a new Material starts with.
 */
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>

#include "engine/FieldCodec.h"
#include "engine/SceneLoader.h"

namespace eng {

namespace {
// The field codecs need a BuildContext. This one throws on a deferred reference, and LoadAsset's
// catch turns that into the field's load error.
struct NoRefs : BuildContext {
    void DeferReference(const Json&, std::function<std::string(GameObject*, Object*)>) override {
        throw std::runtime_error("a material holds no object references");
    }
};
}  // namespace

std::shared_ptr<Material> Material::LoadAsset(const std::string& fullPath, std::string& error) {
    Json j;
    if (!SceneLoader::ReadJsonFile(fullPath, j, error)) return nullptr;
    if (!j.is_object()) {
        error = fullPath + ": a material is a JSON object";
        return nullptr;
    }
    auto m = std::make_shared<Material>();
    NoRefs ctx;
    for (auto it = j.begin(); it != j.end(); ++it) {
        // The try sits inside the loop so that the message can name the key that failed.
        try {
            const std::string& k = it.key();
            if (k == "color")
                FieldCodec<Vec4>::Read(m->color, *it, ctx);
            else if (k == "texture")
                FieldCodec<std::shared_ptr<Texture>>::Read(m->texture, *it, ctx);
            else if (k == "smoothness")
                FieldCodec<float>::Read(m->smoothness, *it, ctx);
            else if (k == "metallic")
                FieldCodec<float>::Read(m->metallic, *it, ctx);
            else if (k == "emission")
                FieldCodec<Vec4>::Read(m->emission, *it, ctx);
            else if (k == "vertexColors")
                FieldCodec<bool>::Read(m->vertexColors, *it, ctx);
            else if (k == "transparent")
                FieldCodec<bool>::Read(m->transparent, *it, ctx);
            else if (k == "unlit")
                FieldCodec<bool>::Read(m->unlit, *it, ctx);
            else
                throw std::runtime_error("unknown key");
        } catch (const std::exception& e) {
            error = fullPath + ": field '" + it.key() + "': " + e.what();
            return nullptr;
        }
    }
    return m;
}

}  // namespace eng
