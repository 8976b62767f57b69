/*
 * Plays house ads inside the game's own UI, picking apps in rotation and reporting results through
 * flags it does not declare itself. Awake loads the local list, wires the buttons and hands over
 * to AdManager::Awake. Interstitial and rewarded ads share Play, which copies the chosen app into
 * current and starts PlayRoutine; the routine runs until OnClickClose stops it through the same
 * handle. The banner and both ad buttons also work from current, so a tap opens whatever app was
 * chosen last.
 */
#include "framework/promotion/HouseAdProvider.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/promotion/HouseAdManager.h"
#include "framework/scene/BehaviourExtensions.h"
#include "framework/services/PublishManager.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(HouseAdProvider)

void HouseAdProvider::Describe(eng::Fields<HouseAdProvider>& f) {
    f.Field("appListFile", &HouseAdProvider::appListFile)
        .Field("requireSetting", &HouseAdProvider::requireSetting)
        .Field("closeDelay", &HouseAdProvider::closeDelay)
        .Field("rewardTime", &HouseAdProvider::rewardTime)
        .Field("interstitialPanel", &HouseAdProvider::interstitialPanel)
        .Field("adButton", &HouseAdProvider::adButton)
        .Field("titleText", &HouseAdProvider::titleText)
        .Field("bodyText", &HouseAdProvider::bodyText)
        .Field("progressBar", &HouseAdProvider::progressBar)
        .Field("rewardText", &HouseAdProvider::rewardText)
        .Field("closeButton", &HouseAdProvider::closeButton)
        .Field("bannerPanel", &HouseAdProvider::bannerPanel)
        .Field("bannerText", &HouseAdProvider::bannerText)
        .Field("bannerButton", &HouseAdProvider::bannerButton);
}

// Checks the file entry by entry and stops at the first fault, with an error such as "<path>:
// apps[2].package: expected a string". The storeLink field is not read here, so apps from this
// list open their package's store page.
bool HouseAdProvider::ReadAppList(const std::string& fullPath, std::vector<HouseAdApp>& out,
                                  std::string& error) {
    eng::Json data;
    if (!eng::SceneLoader::ReadJsonFile(fullPath, data, error)) return false;
    if (!data.is_object() || !data.contains("apps") || !data["apps"].is_array()) {
        error = fullPath + ": expected {\"apps\": [...]}";
        return false;
    }
    // Entries gather in a local vector and move to out only after the last one passes, so a faulty
    // file leaves the caller's list untouched.
    std::vector<HouseAdApp> apps;
    for (size_t i = 0; i < data["apps"].size(); ++i) {
        const eng::Json& a = data["apps"][i];
        const std::string where = fullPath + ": apps[" + std::to_string(i) + "]";
        HouseAdApp app;
        for (auto [key, field] :
             {std::pair{"title", &app.title}, {"text", &app.text}, {"package", &app.package}}) {
            if (!a.is_object() || !a.contains(key) || !a[key].is_string()) {
                error = where + "." + key + ": expected a string";
                return false;
            }
            *field = a[key].get<std::string>();
        }
        // The colour is optional: without it the app keeps the default of HouseAdApp. The loop
        // above has already proved that the entry is an object.
        if (a.contains("color")) {
            // A colour holds no references: a builder context that is never asked for one.
            struct NoReferences : eng::BuildContext {
                void DeferReference(const eng::Json&,
                                    std::function<std::string(eng::GameObject*, eng::Object*)>) override {}
            } context;
            try {
                eng::FieldCodec<glm::vec4>::Read(app.color, a["color"], context);
            } catch (const std::exception& e) {
                error = where + ".color: " + e.what();
                return false;
            }
        }
        apps.push_back(std::move(app));
    }
    out = std::move(apps);
    return true;
}

void HouseAdProvider::Awake() {
    // Returning here skips AdManager::Awake as well as the button wiring, which is what keeps this
    // provider from registering.
    if (requireSetting && !PublishManager::Settings().houseAds) {
        // The game stays free of ads: with no provider every ad request resolves at once.
        gameObject()->SetActive(false);
        return;
    }
    std::string error;
    // A failed read is logged but does not stop the setup. The list stays empty, and the loaded
    // checks answer false until the catalogue supplies an app.
    if (!ReadAppList(eng::Assets::FullPath(appListFile), list, error))
        eng::Log::Error("HouseAdProvider: no house ads. (" + error + ")");
    if (eng::Button* b = closeButton.Get()) b->onClick.Add([this] { OnClickClose(); }, this);
    // The handlers read current when the tap comes, not when they are bound, so one binding serves
    // each later ad.
    if (eng::Button* b = adButton.Get()) b->onClick.Add([this] { OpenStorePage(current); }, this);
    if (eng::Button* b = bannerButton.Get()) b->onClick.Add([this] { OpenStorePage(current); }, this);
    if (eng::GameObject* p = interstitialPanel.Get()) p->SetActive(false);
    if (eng::GameObject* p = bannerPanel.Get()) p->SetActive(false);
    AdManager::Awake();
}

// Rebuilds the catalogue on each call once the native data has loaded, boosted apps ahead of
// normal ones. If all of them are installed, the local list steps in. The returned reference
// points at a member that the next call may clear and refill, so copy an entry that has to last.
// Catalogue entries set no colour and keep the default one.
const std::vector<HouseAdApp>& HouseAdProvider::Showing() {
    if (!HouseAdManager::LoadedNativeData()) return list;
    catalogue.clear();
    for (const auto* datas : {&HouseAdManager::NativeBoostDatas(), &HouseAdManager::NativeNormalDatas()})
        for (const HouseAdNativeData& d : *datas)
            if (!d.installed)
                catalogue.push_back({d.gameName, d.contents, d.androidPackageName, d.androidStoreLink});
    return catalogue.empty() ? list : catalogue;
}

void HouseAdProvider::Fill(const HouseAdApp& app) {
    if (eng::Text* t = titleText.Get()) t->text = app.title;
    if (eng::Text* t = bodyText.Get()) t->text = app.text;
    if (eng::Button* b = adButton.Get())
        if (eng::Image* picture = b->GetComponent<eng::Image>()) picture->color = app.color;
}

// Needs at least one app, since the index is taken modulo the list size; the loaded checks in the
// header answer false for an empty list.
void HouseAdProvider::Play(bool rewarded) {
    const std::vector<HouseAdApp>& apps = Showing();
    // The modulo comes first because the list may have shrunk since the last ad. With next at 4
    // and three apps left, 4 % 3 shows app 1 and next becomes 2; after app 2 it wraps to 0.
    shown = next % int(apps.size());
    next = (shown + 1) % int(apps.size());
    // A copy, because a later Showing() can rebuild the vector while this ad is still on screen.
    current = apps[size_t(shown)];
    Fill(current);
    playing = true;
    rewardedPlaying = rewarded;
    if (eng::GameObject* p = interstitialPanel.Get()) p->SetActive(true);
    BehaviourExtensions::SafeStartRoutine(this, playRoutine, PlayRoutine(rewarded));
}

// Drives the ad frame by frame: progress bar, close button, reward and countdown. The loop has no
// exit of its own and ends when OnClickClose stops the routine.
eng::Routine HouseAdProvider::PlayRoutine(bool rewarded) {
    // Real time: the game may well pause itself while an ad covers it.
    const float length = rewarded ? rewardTime : std::max(closeDelay, 0.001f);
    float played = 0;
    bool granted = false;
    if (eng::GameObject* c = closeButton ? closeButton->gameObject() : nullptr) c->SetActive(false);
    if (eng::Text* t = rewardText.Get()) t->gameObject()->SetActive(rewarded);
    while (true) {
        if (eng::Image* bar = progressBar.Get()) bar->fillAmount = std::min(1.0f, played / length);
        // Tested before the first wait, so a closeDelay of 0 shows the button at once.
        if (played >= closeDelay)
            if (eng::GameObject* c = closeButton ? closeButton->gameObject() : nullptr) c->SetActive(true);
        // The granted flag makes this happen once per ad, although the condition on played stays
        // true for the rest of the loop.
        if (rewarded && !granted && played >= rewardTime) {
            granted = true;
            FinishRewardedAd = true;
        }
        // Rounding up keeps the countdown from reaching 0 early: with rewardTime 10 and 3.2
        // seconds played, 6.8 are left and the text reads "Reward in 7 s".
        if (eng::Text* t = rewardText.Get(); t && rewarded)
            t->text = granted ? "Reward earned"
                              : "Reward in " + std::to_string(int(std::ceil(rewardTime - played))) + " s";
        co_await eng::NextFrame{};
        played += eng::Time::unscaledDeltaTime();
    }
}

// Closing does not grant anything. With closeDelay 3 and rewardTime 10, a close at 5 seconds
// raises CloseRewardedAd while FinishRewardedAd was never set by this ad.
void HouseAdProvider::OnClickClose() {
    BehaviourExtensions::SafeStopRoutine(this, playRoutine);
    if (eng::GameObject* p = interstitialPanel.Get()) p->SetActive(false);
    playing = false;
    if (rewardedPlaying)
        CloseRewardedAd = true;
    else
        CloseInterstitialAd = true;
}

void HouseAdProvider::ShowBannerAdDetail() {
    const std::vector<HouseAdApp>& apps = Showing();
    // The banner keeps the app chosen last and picks one only while current has no package. It
    // does not advance next, so the following full-screen ad may show the same app.
    if (current.package.empty()) current = apps[size_t(next % int(apps.size()))];
    if (eng::Text* t = bannerText.Get()) t->text = current.title + " - " + current.text;
    if (eng::GameObject* p = bannerPanel.Get()) p->SetActive(true);
}

void HouseAdProvider::HideBannerAdDetail() {
    if (eng::GameObject* p = bannerPanel.Get()) p->SetActive(false);
}

// An explicit store link wins over the address built from the package; an app with neither makes
// the tap do nothing.
void HouseAdProvider::OpenStorePage(const HouseAdApp& app) {
    if (app.package.empty() && app.storeLink.empty()) return;
    eng::Application::OpenURL(app.storeLink.empty() ? PublishManager::AndroidStorePrefix() + app.package
                                                    : app.storeLink);
}

}  // namespace fw
