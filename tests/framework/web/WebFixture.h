#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/web/WebRequest.h"
#include "framework/services/DataManager.h"
#include "support/TestHttpServer.h"
#include "support/TestSupport.h"

namespace webtest {

/// A world with a DataManager, a real HTTP server on 127.0.0.1 and a private cache folder; the
/// network reads as reachable and request timeouts are short so fault cases end quickly.
class WebFixture : public ::testing::Test {
  protected:
    WebFixture() {
        eng::Log::SetStderrEnabled(false);
        char pattern[] = "/tmp/dalgona-web-XXXXXX";
        dir = mkdtemp(pattern);
        eng::Application::SetDataDirectory(dir);
        cache = eng::Application::temporaryCachePath();
        eng::Application::SetInternetReachabilityOverride(
            eng::NetworkReachability::ReachableViaLocalAreaNetwork);
        savedLimits = eng::WebRequest::DefaultLimits();
        eng::WebRequest::DefaultLimits().totalTimeoutMs = 1000;
        manager = Add<fw::DataManager>("DataManager");
    }
    ~WebFixture() override {
        eng::WebRequest::DefaultLimits() = savedLimits;
        eng::Application::SetInternetReachabilityOverride(std::nullopt);
        eng::Application::SetDataDirectory("");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        eng::Log::SetStderrEnabled(true);
    }

    /// A new root object with one component.
    template <class T>
    T* Add(const std::string& name) {
        auto* go = world.Attach(std::make_unique<eng::GameObject>(name), nullptr);
        return go->AddComponent<T>();
    }
    /// Steps frames of 1/60 s until the predicate holds or the real-time bound passes.
    bool RunUntil(const std::function<bool()>& done, double seconds = 8) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            world.Step(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    /// Steps that many frames of 1/60 s, giving the worker time between them.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Step(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    /// Names of the files in the cache folder.
    std::vector<std::string> CacheFiles() const {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(cache))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    eng::World world;
    eng::World::Scope current{world};
    testsupport::TestHttpServer server;
    std::string dir, cache;
    fw::DataManager* manager = nullptr;
    eng::WebRequest::Limits savedLimits;
};

/// A small PNG image of that size, solid colour.
std::vector<uint8_t> PngBytes(int width = 4, int height = 4);
/// The bytes of a file.
std::string ReadText(const std::string& path);
/// A short real video from the generated publisher content.
std::string SampleVideoPath();

}  // namespace webtest
