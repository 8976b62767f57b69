/*
 * Loads a JSON description of an atlas image and the named sprites cut from it. LoadAsset loads
 * the image first, since the sprite rectangles are checked against its size, then builds the
 * sprites one by one. Problems inside are thrown as exceptions and turned into the error string
 * and a null result at the end, so a half-read atlas is not handed out.
 */
#include "engine/ui/SpriteAtlas.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/FieldCodec.h"
#include "engine/SceneLoader.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"

namespace eng {

// A linear search by exact name. LoadAsset refuses duplicate names, so the first match is the only
// one in an atlas it built.
std::shared_ptr<Sprite> SpriteAtlas::GetSprite(const std::string& name) const {
    for (auto& s : sprites)
        if (s->name == name) return s;
    return nullptr;
}

// Appends to out without clearing it; the result counts this atlas's sprites, not the final length
// of out.
int SpriteAtlas::GetSprites(std::vector<std::shared_ptr<Sprite>>& out) const {
    out.insert(out.end(), sprites.begin(), sprites.end());
    return int(sprites.size());
}

namespace {
// The atlas names its image relative to itself; an absolute path or one climbing out of the atlas's
// folder is refused so authored data cannot reach arbitrary files.
bool SafeRelative(const std::string& p) {
    // An empty name is refused as well, since it would point at the folder itself.
    if (p.empty() || p[0] == '/') return false;
    // Whole path components are compared, so a name that merely contains two dots, like
    // "a..b.png", passes.
    for (const auto& part : std::filesystem::path(p))
        if (part == "..") return false;
    return true;
}

glm::vec4 ReadVec4(const Json& j, const char* what) {
    float v[4];
    codec::ReadNumbers(j, v, 4, what);
    return {v[0], v[1], v[2], v[3]};
}
}  // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::LoadAsset(const std::string& fullPath, std::string& error) {
    Json j;
    std::string why;
    if (!SceneLoader::ReadJsonFile(fullPath, j, why)) {
        error = "SpriteAtlas: " + why;
        return nullptr;
    }
    try {
        if (!j.is_object()) throw std::runtime_error("expected an object");
        // The contains test must come first: on a non-const Json, operator[] would insert the
        // missing key.
        if (!j.contains("texture") || !j["texture"].is_string())
            throw std::runtime_error("\"texture\" must name the atlas image");
        const std::string texturePath = j["texture"].get<std::string>();
        if (!SafeRelative(texturePath))
            throw std::runtime_error("\"texture\" must be a path inside the atlas's folder, got \"" +
                                     texturePath + "\"");
        const std::string dir = std::filesystem::path(fullPath).parent_path().string();
        auto atlas = std::make_shared<SpriteAtlas>();
        atlas->texture = Assets::Load<Texture>(dir + "/" + texturePath, &why);
        if (!atlas->texture) throw std::runtime_error(why);
        // value returns a temporary, which the const reference keeps alive through the loop. A
        // missing "sprites" key gives an empty array, so an atlas without sprites still loads.
        const Json& list = j.value("sprites", Json::array());
        if (!list.is_array()) throw std::runtime_error("\"sprites\" must be an array");
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& e = list[i];
            const std::string where = "sprites[" + std::to_string(i) + "]: ";
            // The inner try only adds the entry's zero-based index before passing the error on,
            // giving text such as "sprites[2]: needs a "name"".
            try {
                if (!e.is_object() || !e.contains("name") || !e["name"].is_string())
                    throw std::runtime_error("needs a \"name\"");
                auto s = std::make_shared<Sprite>();
                s->name = e["name"].get<std::string>();
                // The sprites share ownership of the one image, so a sprite keeps it alive even
                // after the atlas is gone.
                s->texture = atlas->texture;
                if (!e.contains("rect")) throw std::runtime_error("needs a \"rect\" [x, y, width, height]");
                s->rect = ReadVec4(e["rect"], "a rect [x, y, width, height]");
                // Touching the far edge is allowed: x 32 with width 32 fits an image 64 wide,
                // width 33 does not. Zero-sized rectangles are refused.
                if (s->rect.x < 0 || s->rect.y < 0 || s->rect.z <= 0 || s->rect.w <= 0 ||
                    s->rect.x + s->rect.z > float(atlas->texture->width) ||
                    s->rect.y + s->rect.w > float(atlas->texture->height))
                    throw std::runtime_error("rect lies outside the " +
                                             std::to_string(atlas->texture->width) + "x" +
                                             std::to_string(atlas->texture->height) + " image");
                if (e.contains("border"))
                    s->border = ReadVec4(e["border"], "a border [left, bottom, right, top]");
                if (e.contains("pivot")) {
                    float p[2];
                    codec::ReadNumbers(e["pivot"], p, 2, "a pivot [x, y]");
                    s->pivot = {p[0], p[1]};
                }
                if (e.contains("pixelsPerUnit")) {
                    if (!e["pixelsPerUnit"].is_number() || e["pixelsPerUnit"].get<float>() <= 0)
                        throw std::runtime_error("pixelsPerUnit must be a positive number");
                    s->pixelsPerUnit = e["pixelsPerUnit"].get<float>();
                }
                // Has to run before the push below, or the sprite would find itself.
                if (atlas->GetSprite(s->name)) throw std::runtime_error("duplicate name \"" + s->name + "\"");
                atlas->sprites.push_back(std::move(s));
            } catch (const std::exception& ex) {
                throw std::runtime_error(where + ex.what());
            }
        }
        return atlas;
    } catch (const std::exception& ex) {
        error = "SpriteAtlas: " + fullPath + ": " + ex.what();
        return nullptr;
    }
}

}  // namespace eng
