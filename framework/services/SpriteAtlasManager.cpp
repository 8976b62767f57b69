/*
 * Indexes one atlas by sprite name on waking and answers lookups from that index. Awake first
 * claims the world's service slot, then copies the atlas's sprites and fills the map. The numbered
 * lookups only build a key and pass it to GetSprite, so they fail in the same way: a warning and a
 * null.
 */
#include "framework/services/SpriteAtlasManager.h"

#include <cstdio>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ServiceRegistry.h"
#include "engine/World.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(SpriteAtlasManager)

SpriteAtlasManager* SpriteAtlasManager::Instance() {
    return eng::ServiceRegistry::Live<SpriteAtlasManager>();
}

void SpriteAtlasManager::OnDestroy() {
    if (eng::World* w = gameObject()->world()) w->Services().Release(this);
}

void SpriteAtlasManager::Describe(eng::Fields<SpriteAtlasManager>& f) {
    f.Field("spriteAtlas", &SpriteAtlasManager::spriteAtlas);
}

namespace {
// Removes each occurrence, not just a trailing one: "07(Clone)(Clone)" becomes "07". Without this,
// lookups by the plain name would miss instantiated sprites.
std::string WithoutCloneSuffix(std::string name) {
    static constexpr std::string_view kClone = "(Clone)";
    for (size_t at; (at = name.find(kClone)) != std::string::npos;) name.erase(at, kClone.size());
    return name;
}
}  // namespace

void SpriteAtlasManager::Awake() {
    // A manager that loses the claim returns before indexing, so its map stays empty.
    if (!gameObject()->world()->Services().Claim(this)) {
        gameObject()->SetActive(false);
        return;
    }
    if (!spriteAtlas) return;
    all.clear();
    spriteAtlas->GetSprites(all);
    // A later sprite of the same name replaces an earlier one.
    for (auto& sprite : all)
        if (sprite) spriteList[WithoutCloneSuffix(sprite->name)] = sprite;
    // Set even when the atlas held no sprites; GetSprite uses it to word its warning.
    indexed = true;
}

std::shared_ptr<eng::Sprite> SpriteAtlasManager::GetSprite(const std::string& name) const {
    auto it = spriteList.find(name);
    if (it != spriteList.end()) return it->second;
    eng::Log::Warning(std::string("SpriteAtlasManager: ") +
                      (indexed ? "key was not found." : "no atlas is set.") + " (" + name + ")");
    return nullptr;
}

std::string SpriteAtlasManager::TwoDigits(int number) {
    // Sixteen characters hold the longest 32-bit value, "-2147483648", and its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%02d", number);
    return text;
}

std::shared_ptr<eng::Sprite> SpriteAtlasManager::GetSharkPreview(int id) const {
    return GetSprite(TwoDigits(id));
}

std::shared_ptr<eng::Sprite> SpriteAtlasManager::GetStageThumbnail(int stageNum) const {
    std::string name = stageNameFormat;
    // The pattern must contain {0}, since the position found is used unchecked.
    name.replace(name.find("{0}"), 3, TwoDigits(stageNum));
    return GetSprite(name);
}

}  // namespace fw
