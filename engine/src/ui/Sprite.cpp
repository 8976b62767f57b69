/*
 * Ties a rectangle of a texture to a name and turns it into texture coordinates. LoadAsset takes
 * either an image path, which becomes one sprite over the whole image, or an atlas path with a
 * sprite name after '#', which is looked up in the loaded atlas.
 */
#include "engine/ui/Sprite.h"

#include "engine/render/Texture.h"
#include "engine/ui/SpriteAtlas.h"

namespace eng {

glm::vec2 Sprite::uvMin() const {
    // Without a usable texture the pair falls back to 0 and 1, the whole range, and nothing
    // divides by zero.
    if (!texture || texture->width <= 0 || texture->height <= 0) return {0, 0};
    return {rect.x / float(texture->width), rect.y / float(texture->height)};
}

glm::vec2 Sprite::uvMax() const {
    if (!texture || texture->width <= 0 || texture->height <= 0) return {1, 1};
    return {(rect.x + rect.z) / float(texture->width), (rect.y + rect.w) / float(texture->height)};
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, const std::string& name) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    // The size has to be read before the pointer is moved away below.
    if (texture) s->rect = {0.0f, 0.0f, float(texture->width), float(texture->height)};
    s->texture = std::move(texture);
    return s;
}

std::shared_ptr<Sprite> Sprite::LoadAsset(const std::string& fullPath, std::string& error) {
    // The last '#' splits the path: "ui/a.json#ok" asks atlas "ui/a.json" for "ok".
    const size_t hash = fullPath.rfind('#');
    if (hash != std::string::npos) {
        const std::string atlasPath = fullPath.substr(0, hash);
        const std::string name = fullPath.substr(hash + 1);
        std::string why;
        auto atlas = Assets::Load<SpriteAtlas>(atlasPath, &why);
        if (!atlas) {
            error = why;
            return nullptr;
        }
        auto sprite = atlas->GetSprite(name);
        if (!sprite) error = atlasPath + ": no sprite named \"" + name + "\"";
        return sprite;
    }
    std::string why;
    auto texture = Assets::Load<Texture>(fullPath, &why);
    if (!texture) {
        error = why;
        return nullptr;
    }
    const size_t slash = fullPath.find_last_of('/');
    std::string name = fullPath.substr(slash == std::string::npos ? 0 : slash + 1);
    // Only the last extension goes: "star.big.png" is named "star.big".
    if (const size_t dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
    return FromTexture(texture, name);
}

}  // namespace eng
