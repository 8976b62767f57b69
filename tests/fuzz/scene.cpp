// The scene and template reader: the bytes are a scene file ({"objects": [...]}) or a template
// (one object), built into a world with every game component registered and stepped a few frames.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"
#include "game/GameTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        eng::Log::SetStderrEnabled(false);
        game::RegisterGameTypes();
        return true;
    }();
    (void)ready;
    const eng::Json j = eng::Json::parse(data, data + size, nullptr, false, true);
    if (j.is_discarded()) return 0;
    eng::World world;
    const eng::World::Scope current(world);
    std::string error;
    if (j.is_object() && j.contains("objects")) {
        if (!eng::SceneLoader::AddObjects(j, "fuzz.json", error) && error.find('\n') != std::string::npos)
            __builtin_trap();
    } else {
        eng::Instantiate(*eng::TemplateAsset::FromData(j, "fuzz.json"), nullptr);
    }
    world.Run(3);
    eng::Assets::ClearCache();
    return 0;
}
