#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Reflection.h"
#include "engine/Routine.h"

namespace eng {
class CanvasScaler;
}

namespace fw {

/// What the app needs to know about, or ask of, the device: screen measurements and aspect-ratio
/// classes, density conversions, country, the player's stored name, the vibration choice, network
/// reachability and installed apps. At creation it also sets 60 frames per second and never-sleep.
class DeviceManager : public eng::Behaviour {
    DALGONA_COMPONENT(DeviceManager, eng::Behaviour)
  public:
    /// The live manager, or null.
    static DeviceManager* Instance();

    // The screen figures are the live manager's, measured when it wakes; without a manager they read 0.
    /// True from the manager's creation until one frame later.
    static bool ResolutionChanged();
    /// The display's width in pixels, measured at creation.
    static float ScreenWidth();
    /// The display's height in pixels, measured at creation.
    static float ScreenHeight();
    /// Long side over short side in the orientation at creation.
    static float ScreenRatio();
    /// Diagonal in inches; 0 when the screen reports no density.
    static float DiagonalInches();
    /// Replaces the live manager's measured ratio (tests; a new manager measures again).
    static void SetScreenRatio(float ratio);

    /// True only when the stored "UseVibrate" is exactly 1 (the default).
    static bool UseVibrate();
    /// Stores the vibration choice as 1 or 0.
    static void SetUseVibrate(bool value);
    /// "Name" (default "Player").
    static std::string Name();
    /// Stores "Name".
    static void SetName(const std::string& value);
    /// "CountryName" (default empty): the English name of the device's country.
    static std::string CountryName();
    /// Stores "CountryName".
    static void SetCountryName(const std::string& value);

    /// 1.7 <= ratio < 1.9.
    static bool StandardScreen();
    /// ratio >= 1.9.
    static bool GalaxyScreen();
    /// 1.45 <= ratio < 1.7.
    static bool GalaxyTabScreen();
    /// 0 < ratio < 1.45.
    static bool IpadScreen();
    /// The window is wider than tall (a desktop has no rotation sensor; its shape decides).
    static bool Landscape();

    /// The internet is reachable by any network.
    static bool InternetEnabled();
    /// Switching networks is the OS's business on desktop: forces the engine's reachability answer
    /// instead (on: reachable over the local network; off: not reachable).
    static void SetInternetEnabled(bool value);

    /// Vibrates for that many milliseconds when the player wants vibration.
    static void Vibrate(std::int64_t millisec = 300);
    /// Density-independent units to pixels.
    static float ConvertDpToPx(float dp);
    /// Pixels to density-independent units.
    static float ConvertPxToDp(float px);
    /// Shared-canvas units to screen pixels, horizontally.
    static float ConvertCanvasToScreenX(float canvasLength);
    /// Shared-canvas units to screen pixels, vertically.
    static float ConvertCanvasToScreenY(float canvasLength);
    /// A length at the shared canvas's reference resolution to this device's canvas units.
    static float ScaleCanvasLengthReferenceToDevice(float referenceLength);
    /// Screen pixels to shared-canvas units.
    static float ConvertScreenToCanvas(float screenLength);
    /// The OS's API level from its description ("...-29..."); false with version 0 when there is none.
    static bool GetAndroidVersionNum(int& version);
    /// The same read from an OS description; false, with 0, unless it describes Android.
    static bool GetAndroidVersionNum(const std::string& osDescription, int& version);
    /// Whether another app is installed (on desktop: listed in the desktop settings file).
    static bool IsPackageInstalled(const std::string& packageName);
    /// Reads the desktop's list of installed apps ({"installedApps": [...]}) into the engine; a missing
    /// file lists none, a malformed one is logged and lists none.
    static void LoadInstalledApps(const std::string& fullPath);
    /// The English name of the device's country; empty when the locale names none.
    static std::string GetCountryName();
    /// The English names of every region the runtime knows, each once.
    static std::vector<std::string> GetCountryList();

    void Awake() override;
    void OnDestroy() override;

  private:
    eng::Routine ChangeResolution();

    bool resolutionChanged = false;
    float screenWidth = 0.0f;
    float screenHeight = 0.0f;
    float screenRatio = 0.0f;
    float diagonalInches = 0.0f;
};

}  // namespace fw
