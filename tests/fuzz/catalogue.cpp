// The house-ad catalogue and its version stamp: the bytes are what the publisher's server answered.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "framework/promotion/HouseAdManager.h"
#include "framework/services/DataManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One manager for the whole run: each parse replaces what the previous one read.
    static eng::World world;
    const eng::World::Scope current(world);
    static fw::HouseAdManager* manager =
        eng::GameObject::Create("HouseAds")->AddComponent<fw::HouseAdManager>();
    (void)manager;
    const std::string text(reinterpret_cast<const char*>(data), size);
    fw::HouseAdManager::Parse(text);
    (void)fw::DataManager::GetDateTime(text);
    return 0;
}
