#pragma once
#include <memory>
#include <string>

#include "engine/Asset.h"
#include "engine/Transform.h"
#include "engine/render/Texture.h"

namespace eng {

/// Surface look of a mesh: a lit, optionally textured and vertex-coloured surface.
/// Loaded from JSON: {"color": "#RRGGBB", "texture": PATH, "smoothness": 0.5, "metallic": 0,
/// "emission": "#000000", "vertexColors": false, "transparent": false, "unlit": false}.
class Material : public Asset {
  public:
    Vec4 color{1, 1, 1, 1};
    std::shared_ptr<Texture> texture;
    float smoothness = 0.3f;
    float metallic = 0.0f;
    Vec4 emission{0, 0, 0, 1};
    bool vertexColors = false;
    bool transparent = false;
    bool unlit = false;

    static std::shared_ptr<Material> LoadAsset(const std::string& fullPath, std::string& error);
};

}  // namespace eng
