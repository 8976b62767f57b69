#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/Asset.h"

namespace eng {

class Texture;

/// A rectangle of a texture drawn by images. Content paths: "ui/x.png" (the whole image) or
/// "ui/atlas.json#name" (a named sprite of a SpriteAtlas).
class Sprite : public Asset {
  public:
    std::string name;
    std::shared_ptr<Texture> texture;
    /// x, y, width, height in texture pixels, measured from the image's top-left corner.
    glm::vec4 rect{0.0f};
    /// Slicing borders in pixels: left, bottom, right, top.
    glm::vec4 border{0.0f};
    /// Pivot as a fraction of the rect (0, 0 lower-left).
    glm::vec2 pivot{0.5f, 0.5f};
    /// Texture pixels per world unit; 100 makes one pixel one canvas unit at the default scaler.
    float pixelsPerUnit = 100.0f;

    /// Texture coordinates of the rect: top-left and bottom-right.
    glm::vec2 uvMin() const;
    glm::vec2 uvMax() const;
    /// A sprite over a whole texture.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture,
                                               const std::string& name = {});
    static std::shared_ptr<Sprite> LoadAsset(const std::string& fullPath, std::string& error);
};

}  // namespace eng
