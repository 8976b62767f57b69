#pragma once
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Reflection.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"
#include "engine/core/LifecycleRecorder.h"
#include "engine/core/Probe.h"
#include "support/TestSupport.h"

namespace coretest {

/// A fresh world, the test component types registered, and an empty lifecycle log.
class CoreTest : public ::testing::Test {
  protected:
    CoreTest() {
        eng::TypeRegistry::Add<LifecycleRecorder>();
        eng::TypeRegistry::Add<Probe>();
        LifecycleRecorder::Log().clear();
    }
    /// The log so far, emptied for the next step of the test.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(LifecycleRecorder::Log());
        return out;
    }
    /// Adds scene objects from JSON text; fails the test when the data does not load.
    std::vector<eng::GameObject*> Load(const std::string& sceneJson) {
        std::vector<eng::GameObject*> created;
        std::string error;
        EXPECT_TRUE(eng::SceneLoader::AddObjects(eng::Json::parse(sceneJson, nullptr, true, true), "<test>",
                                                 error, &created))
            << error;
        return created;
    }
    /// A root object with a recorder named after it.
    LifecycleRecorder* Recorded(const std::string& name, eng::Transform* parent = nullptr) {
        return eng::GameObject::Create(name, parent)->AddComponent<LifecycleRecorder>();
    }

    testsupport::WorldFixture w;
};

using Log = std::vector<std::string>;

}  // namespace coretest
