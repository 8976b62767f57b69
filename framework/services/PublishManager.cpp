/*
 * Keeps one live manager in the world's service registry and answers static calls for the
 * publisher's settings. Awake claims the slot, reads the file and builds the release date; from
 * then on Settings() serves the loaded values, and it falls back to kDefaults while no manager is
 * live. Links pass through Open, which rejects empty addresses, and the social and policy pages
 * first pass through OpenWhenOnline, which checks the network.
 */
#include "framework/services/PublishManager.h"

#include "engine/Application.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ServiceRegistry.h"
#include "engine/World.h"
#include "framework/ui/CommonUI.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(PublishManager)

PublishManager* PublishManager::Instance() {
    return eng::ServiceRegistry::Live<PublishManager>();
}

void PublishManager::OnDestroy() {
    if (eng::World* w = gameObject()->world()) w->Services().Release(this);
}

namespace {
const PublisherSettings kDefaults{};
}

void PublishManager::Awake() {
    // A manager that can't get the slot turns its whole object off before reading the file.
    if (!gameObject()->world()->Services().Claim(this)) {
        gameObject()->SetActive(false);
        return;
    }
    if (!settingsFile.empty()) loaded.LoadFile(eng::Assets::FullPath(settingsFile));
    releaseDate =
        DateTime{loaded.releaseYear, loaded.releaseMonth, loaded.releaseDay, loaded.releaseHour, 0, 0};
}

const PublisherSettings& PublishManager::Settings() {
    PublishManager* m = Instance();
    // The reference points into the manager, so it must not be kept past the manager's life;
    // kDefaults lasts for the whole run.
    return m ? m->loaded : kDefaults;
}

DateTime PublishManager::ReleaseDate() {
    PublishManager* m = Instance();
    return m ? m->releaseDate : DateTime{};
}

std::string PublishManager::AndroidDeveloperStore() {
    return Settings().storeHost + "/store/apps/developer?id=" + Settings().developerId;
}

std::string PublishManager::AndroidStorePrefix() {
    return Settings().storeHost + "/store/apps/details?id=";
}

void PublishManager::Open(const std::string& url, const char* what) {
    if (url.empty()) {
        eng::Log::Warning(std::string("PublishManager: no address is set. (") + what + ")");
        return;
    }
    // OpenURL refuses and logs anything but http, https and mailto.
    eng::Application::OpenURL(url);
}

bool PublishManager::OpenWhenOnline(const std::string& url, const char* what) {
    if (eng::Application::internetReachability() == eng::NetworkReachability::NotReachable) {
        CommonUI::ShowInternetCautionScreen();
        return false;
    }
    Open(url, what);
    return true;
}

void PublishManager::OpenProductPage() {
    Open(Settings().androidProductPage, "androidProductPage");
}
void PublishManager::OpenDeveloperStore() {
    // Checked here because the built address is never empty: without a host it would still be
    // "/store/apps/developer?id=" and pass the test in Open.
    if (Settings().storeHost.empty()) {
        eng::Log::Warning("PublishManager: no address is set. (storeHost)");
        return;
    }
    Open(AndroidDeveloperStore(), "AndroidDeveloperStore");
}
bool PublishManager::OpenFacebookPage() {
    return OpenWhenOnline(Settings().facebookPage, "facebookPage");
}
bool PublishManager::OpenInstagramPage() {
    return OpenWhenOnline(Settings().instagramPage, "instagramPage");
}
bool PublishManager::OpenTwitterPage() {
    return OpenWhenOnline(Settings().twitterPage, "twitterPage");
}
void PublishManager::OpenPolicyPage() {
    OpenWhenOnline(Settings().policyPage, "policyPage");
}

}  // namespace fw
