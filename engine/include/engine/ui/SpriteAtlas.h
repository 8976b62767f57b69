#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"

namespace eng {

class Sprite;
class Texture;

/// Named sprites cut from one texture, described by a JSON file:
/// {"texture": "atlas.png", "sprites": [{"name": "...", "rect": [x, y, w, h], "border": [l, b, r, t],
/// "pivot": [x, y], "pixelsPerUnit": 100}, ...]}. Rects are in pixels from the image's top-left; the
/// texture path is relative to the JSON file's folder and may not leave it.
class SpriteAtlas : public Asset {
  public:
    std::shared_ptr<Texture> texture;

    /// The sprite of that name, or null.
    std::shared_ptr<Sprite> GetSprite(const std::string& name) const;
    /// Appends every sprite, in file order; returns how many there are.
    int GetSprites(std::vector<std::shared_ptr<Sprite>>& out) const;
    /// Number of sprites.
    int spriteCount() const { return int(sprites.size()); }

    /// Parses an atlas description; null with a reason naming the file on failure.
    static std::shared_ptr<SpriteAtlas> LoadAsset(const std::string& fullPath, std::string& error);

  private:
    std::vector<std::shared_ptr<Sprite>> sprites;
};

}  // namespace eng
