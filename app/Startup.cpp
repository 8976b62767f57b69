/*
 * Prepares the global services a run depends on, then loads its scene. The order matters:
 * component types are registered before a scene is built from them, and the data folder is set
 * before the preference store opens. A caller may open the store beforehand and pass that fact on,
 * in which case the folder is left alone here as well.
 */
#include "Startup.h"

#include <chrono>
#include <filesystem>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/SceneLoader.h"
#include "engine/Screen.h"
#include "engine/web/WebRequest.h"
#include "framework/services/Clock.h"
#include "framework/services/DateTime.h"
#include "framework/services/PublishManager.h"
#include "game/GameTypes.h"

namespace app {

std::string UseDataFolder(const Options& o) {
    if (!o.dataDir.empty()) eng::Application::SetDataDirectory(o.dataDir);
    // With --data-dir /tmp/a the store is /tmp/a/prefs.db; without it the engine's default path is
    // used.
    return o.dataDir.empty() ? eng::PlayerPrefs::DefaultPath() : o.dataDir + "/prefs.db";
}

std::string StartLogFile() {
    const std::string dir = eng::Application::statePath();
    if (dir.empty()) return {};
    const std::string path = dir + "/dalgona.log";
    std::error_code ignored;
    // The move comes before SetFile, or the new log itself would be renamed; an older .old file is
    // replaced.
    std::filesystem::rename(path, path + ".old", ignored);  // a first run has none to keep
    eng::Log::SetFile(path);
    return path;
}

void OpenPreferences(const std::string& path) {
    // The store says itself, in one line, why it cannot be used.
    eng::PlayerPrefs::Open(path);
}

bool PrepareRun(const Options& o, std::string& error, bool preferencesOpened) {
    game::RegisterGameTypes();
    eng::Screen::SetSize(o.size.width, o.size.height);
    // Presence of the seed is tested, not its value, so a given seed of 0 still makes a repeatable
    // run.
    eng::Random::InitState(o.seed ? *o.seed
                                  : uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    if (!preferencesOpened) OpenPreferences(UseDataFolder(o));
    if (!o.now.empty()) {
        const auto moment = fw::DateTime::Parse(o.now);
        if (!moment) {
            error = "--now takes YYYY-MM-DDTHH:MM, not '" + o.now + "'";
            return false;
        }
        fw::Clock::SetNow(moment);
    }
    if (o.offline) eng::Application::SetInternetReachabilityOverride(eng::NetworkReachability::NotReachable);
    if (!o.publisher.empty()) fw::PublishManager::SetDomainOverride(o.publisher);
    if (!o.caFile.empty()) eng::WebRequest::TrustedCaFile() = o.caFile;
    return true;
}

std::string SceneToLoad(const Options& o) {
    return o.scene.empty() ? kGameScene : o.scene;
}

bool StartUp(const Options& o, std::string& error, bool preferencesOpened) {
    // A failed preparation skips the load, so error keeps the reason for the bad option.
    return PrepareRun(o, error, preferencesOpened) && eng::SceneLoader::LoadScene(SceneToLoad(o), error);
}

}  // namespace app
