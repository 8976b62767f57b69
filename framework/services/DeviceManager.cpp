/*
 * Measures the screen once when the component wakes and answers static queries from those stored
 * figures, so callers need no reference to the manager. Awake claims the service slot, measures,
 * stores the device's country, loads the installed-app list and starts a routine that raises the
 * resolution flag for one frame. The aspect-ratio classes share the one stored ratio, which
 * SetScreenRatio can replace. Player choices go straight to PlayerPrefs, and the unit conversions
 * read the screen or the shared canvas at the time of the call, so neither depends on a live
 * manager.
 */
#include "framework/services/DeviceManager.h"

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Screen.h"
#include "engine/ServiceRegistry.h"
#include "engine/SystemInfo.h"
#include "engine/World.h"
#include "engine/ui/CanvasScaler.h"
#include "framework/ui/CommonUI.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(DeviceManager)

DeviceManager* DeviceManager::Instance() {
    return eng::ServiceRegistry::Live<DeviceManager>();
}

bool DeviceManager::ResolutionChanged() {
    DeviceManager* m = Instance();
    return m && m->resolutionChanged;
}
float DeviceManager::ScreenWidth() {
    DeviceManager* m = Instance();
    return m ? m->screenWidth : 0.0f;
}
float DeviceManager::ScreenHeight() {
    DeviceManager* m = Instance();
    return m ? m->screenHeight : 0.0f;
}
float DeviceManager::ScreenRatio() {
    DeviceManager* m = Instance();
    return m ? m->screenRatio : 0.0f;
}
float DeviceManager::DiagonalInches() {
    DeviceManager* m = Instance();
    return m ? m->diagonalInches : 0.0f;
}
void DeviceManager::SetScreenRatio(float ratio) {
    // Need logs the named operation when there is no manager; the new ratio is then dropped.
    if (DeviceManager* m = eng::ServiceRegistry::Need<DeviceManager>("DeviceManager.SetScreenRatio"))
        m->screenRatio = ratio;
}

bool DeviceManager::UseVibrate() {
    return eng::PlayerPrefs::GetInt("UseVibrate", 1) == 1;
}
void DeviceManager::SetUseVibrate(bool value) {
    eng::PlayerPrefs::SetInt("UseVibrate", value ? 1 : 0);
}
std::string DeviceManager::Name() {
    return eng::PlayerPrefs::GetString("Name", "Player");
}
void DeviceManager::SetName(const std::string& value) {
    eng::PlayerPrefs::SetString("Name", value);
}
std::string DeviceManager::CountryName() {
    return eng::PlayerPrefs::GetString("CountryName", "");
}
void DeviceManager::SetCountryName(const std::string& value) {
    eng::PlayerPrefs::SetString("CountryName", value);
}

// The bounds are float literals on purpose: the ratio is a float and the classes meet exactly there.
bool DeviceManager::GalaxyScreen() {
    const float screenRatio = ScreenRatio();
    // 2400 x 1080 gives about 2.22 and lands here, 1920 x 1080 gives 1.78 and is standard, 1.6 is
    // a Galaxy Tab and 4:3 (1.33) an iPad. A shared bound belongs to the class above it, so no
    // ratio falls into two.
    return screenRatio >= 1.9f;
}
bool DeviceManager::StandardScreen() {
    const float screenRatio = ScreenRatio();
    return screenRatio >= 1.7f && screenRatio < 1.9f;
}
bool DeviceManager::GalaxyTabScreen() {
    const float screenRatio = ScreenRatio();
    return screenRatio >= 1.45f && screenRatio < 1.7f;
}
bool DeviceManager::IpadScreen() {
    const float screenRatio = ScreenRatio();
    // The lower bound keeps out the 0 that is read without a manager or a measurable window; that
    // value belongs to no class.
    return screenRatio > 0.0f && screenRatio < 1.45f;
}

bool DeviceManager::Landscape() {
    // Reads the window as it is now, while the stored ratio keeps its value from Awake. A square
    // window is not landscape.
    return eng::Screen::width() > eng::Screen::height();
}

bool DeviceManager::InternetEnabled() {
    return eng::Application::internetReachability() != eng::NetworkReachability::NotReachable;
}

void DeviceManager::SetInternetEnabled(bool value) {
    eng::Application::SetInternetReachabilityOverride(
        value ? eng::NetworkReachability::ReachableViaLocalAreaNetwork
              : eng::NetworkReachability::NotReachable);
}

void DeviceManager::Vibrate(std::int64_t millisec) {
    if (UseVibrate()) eng::SystemInfo::Vibrate(millisec);
}

float DeviceManager::ConvertDpToPx(float dp) {
    // One unit is one pixel at 160 dots per inch, so at 320 a length of 10 dp becomes 20 px.
    return eng::Screen::dpi() * dp / 160.0f;
}
float DeviceManager::ConvertPxToDp(float px) {
    return px * 160.0f / eng::Screen::dpi();
}
float DeviceManager::ConvertCanvasToScreenX(float canvasLength) {
    // Pixels per canvas unit times the length: a 1080-pixel window over a 720-unit canvas gives
    // 1.5, so 100 units cover 150 pixels.
    return float(eng::Screen::width()) / CommonUI::RectSize().x * canvasLength;
}
float DeviceManager::ConvertCanvasToScreenY(float canvasLength) {
    return float(eng::Screen::height()) / CommonUI::RectSize().y * canvasLength;
}
float DeviceManager::ScaleCanvasLengthReferenceToDevice(float referenceLength) {
    eng::CanvasScaler* scaler = CommonUI::CanvasScaler();
    if (!scaler) return referenceLength;
    // Scales by height alone: a canvas 1600 units high with a reference of 1280 turns 100 into
    // 125.
    return CommonUI::RectSize().y / scaler->referenceResolution.y * referenceLength;
}
float DeviceManager::ConvertScreenToCanvas(float screenLength) {
    // The inverse of ConvertCanvasToScreenX; it uses the horizontal scale, so it suits widths.
    return screenLength / (float(eng::Screen::width()) / CommonUI::RectSize().x);
}

bool DeviceManager::GetAndroidVersionNum(int& version) {
    return GetAndroidVersionNum(eng::SystemInfo::operatingSystem(), version);
}

bool DeviceManager::GetAndroidVersionNum(const std::string& os, int& version) {
    version = 0;
    // Other systems carry hyphens too (a Linux kernel release such as 6.1.0-18): only Android's
    // description holds its API level there.
    if (os.rfind("Android", 0) != 0) return false;
    const size_t hyphen = os.find('-');
    // Takes at most two characters after the first hyphen: "API-29 (" yields "29". With no hyphen
    // it takes the leading "An", which the digit check below rejects.
    const std::string digits = os.substr(hyphen == std::string::npos ? 0 : hyphen + 1, 2);
    if (digits.empty()) return false;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    // Written only once both characters have passed, so a failed parse leaves the 0 set at the
    // top.
    version = value;
    return true;
}

bool DeviceManager::IsPackageInstalled(const std::string& packageName) {
    return eng::SystemInfo::IsAppInstalled(packageName);
}

std::string DeviceManager::GetCountryName() {
    return eng::SystemInfo::CountryName();
}

std::vector<std::string> DeviceManager::GetCountryList() {
    return eng::SystemInfo::KnownCountryNames();
}

void DeviceManager::Awake() {
    // A second manager switches itself off here, before it can measure or overwrite any stored
    // setting.
    if (!gameObject()->world()->Services().Claim(this)) {
        gameObject()->SetActive(false);
        return;
    }
    const int w = eng::Screen::width(), h = eng::Screen::height();
    // Long over short makes the ratio independent of orientation: 1080 x 1920 and 1920 x 1080 both
    // give 1.78.
    const int longSide = Landscape() ? w : h;
    const int shortSide = Landscape() ? h : w;
    screenRatio = shortSide > 0 ? float(longSide) / float(shortSide) : 0.0f;
    // The desktop window is the display as far as the app is concerned.
    screenWidth = float(w);
    screenHeight = float(h);
    const float dpi = eng::Screen::dpi();
    diagonalInches =
        dpi <= 0.0f ? 0.0f : std::sqrt(screenWidth * screenWidth + screenHeight * screenHeight) / dpi;
    eng::Application::sleepTimeout = eng::Application::NeverSleep;
    eng::Application::targetFrameRate = 60;
    // Overwrites the stored country at each start, so a value set through SetCountryName lasts
    // only until the next manager wakes.
    SetCountryName(GetCountryName());
    LoadInstalledApps(eng::Assets::FullPath("settings/desktop.json"));
    StartRoutine(ChangeResolution());
}

void DeviceManager::LoadInstalledApps(const std::string& fullPath) {
    std::vector<std::string> apps;
    std::vector<uint8_t> bytes;
    std::error_code ec;
    if (std::filesystem::exists(fullPath, ec) && eng::Assets::ReadFile(fullPath, bytes)) {
        try {
            nlohmann::json data = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, true, true);
            // A missing key or an entry that is not a string throws, and the handler then drops
            // the entries gathered so far, so a half-read list is never used.
            for (const auto& id : data.at("installedApps")) apps.push_back(id.get<std::string>());
        } catch (const std::exception& e) {
            eng::Log::Error("DeviceManager: " + fullPath + ": installedApps: " + e.what());
            apps.clear();
        }
    }
    // Reached on every path, so a missing or malformed file hands the engine an empty list.
    eng::SystemInfo::SetInstalledApps(std::move(apps));
}

eng::Routine DeviceManager::ChangeResolution() {
    // Code polling ResolutionChanged can react during this window; the flag drops when the routine
    // resumes on the next frame.
    resolutionChanged = true;
    co_await eng::NextFrame{};
    resolutionChanged = false;
}

void DeviceManager::OnDestroy() {
    if (eng::World* w = gameObject()->world()) w->Services().Release(this);
}

}  // namespace fw
