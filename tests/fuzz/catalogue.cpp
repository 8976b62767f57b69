// The house-ad catalogue and its version stamp: the bytes are what the publisher's server answered.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "framework/promotion/HouseAdManager.h"
#include "framework/services/DataManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A world of its own per input, as the game makes one: the manager claims its service slot there.
    eng::World world;
    const eng::World::Scope current(world);
    eng::GameObject::Create("HouseAds")->AddComponent<fw::HouseAdManager>();
    const std::string text(reinterpret_cast<const char*>(data), size);
    fw::HouseAdManager::Parse(text);
    (void)fw::DataManager::GetDateTime(text);
    return 0;
}
