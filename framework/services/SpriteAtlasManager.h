#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Reflection.h"

namespace eng {
class Sprite;
class SpriteAtlas;
}  // namespace eng

namespace fw {

/// The sprites of one atlas by name, and by the numbered names of character previews ("07") and
/// stage thumbnails ("Stage_03").
class SpriteAtlasManager : public eng::Behaviour {
    DALGONA_COMPONENT(SpriteAtlasManager, eng::Behaviour)
  public:
    /// The atlas to index; without one every lookup fails.
    std::shared_ptr<eng::SpriteAtlas> spriteAtlas;
    /// Name pattern of stage thumbnails; {0} takes the stage number, two digits at least.
    static constexpr const char* stageNameFormat = "Stage_{0}";

    /// Lists the scene-set fields.
    static void Describe(eng::Fields<SpriteAtlasManager>& f);

    /// The live manager, or null.
    static SpriteAtlasManager* Instance();
    /// The sprite of that name; null, with a warning naming the key, when there is none.
    std::shared_ptr<eng::Sprite> GetSprite(const std::string& name) const;
    /// The preview of character id: the sprite named by the id, zero-padded to two digits.
    std::shared_ptr<eng::Sprite> GetSharkPreview(int id) const;
    /// The thumbnail of a stage: "Stage_" and the number, zero-padded to two digits.
    std::shared_ptr<eng::Sprite> GetStageThumbnail(int stageNum) const;
    /// Every sprite of the atlas, in its order.
    const std::vector<std::shared_ptr<eng::Sprite>>& sprites() const { return all; }

    /// Claims Instance (a later one deactivates itself) and indexes the atlas.
    void Awake() override;
    /// Frees the service slot.
    void OnDestroy() override;

    /// The number written in decimal, at least two digits ("07", "12", "123").
    static std::string TwoDigits(int number);

  private:
    std::vector<std::shared_ptr<eng::Sprite>> all;
    std::unordered_map<std::string, std::shared_ptr<eng::Sprite>> spriteList;
    bool indexed = false;
};

}  // namespace fw
