#include "Startup.h"

#include <chrono>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/SceneLoader.h"
#include "engine/Screen.h"
#include "framework/services/Clock.h"
#include "framework/services/DateTime.h"
#include "game/GameTypes.h"

namespace app {

bool StartUp(const Options& o, std::string& error) {
    game::RegisterGameTypes();
    eng::Screen::SetSize(o.width, o.height);
    eng::Random::InitState(o.seed ? *o.seed
                                  : uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    if (!o.dataDir.empty()) eng::Application::SetDataDirectory(o.dataDir);
    const std::string prefsPath =
        o.dataDir.empty() ? eng::PlayerPrefs::DefaultPath() : o.dataDir + "/prefs.db";
    if (!eng::PlayerPrefs::Open(prefsPath))
        eng::Log::Warning("preference store at " + prefsPath +
                          " cannot be used; settings last for this run only");
    if (!o.now.empty()) {
        const auto moment = fw::DateTime::Parse(o.now);
        if (!moment) {
            error = "--now takes YYYY-MM-DDTHH:MM, not '" + o.now + "'";
            return false;
        }
        fw::Clock::SetNow(moment);
    }
    if (o.offline) eng::Application::SetInternetReachabilityOverride(eng::NetworkReachability::NotReachable);
    return eng::SceneLoader::LoadScene(o.scene.empty() ? kGameScene : o.scene, error);
}

}  // namespace app
