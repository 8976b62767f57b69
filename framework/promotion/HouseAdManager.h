#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Reflection.h"
#include "engine/Routine.h"
#include "framework/promotion/HouseAdNativeData.h"
#include "framework/services/DateTime.h"

namespace eng {
class RawImage;
class VideoPlayer;
}  // namespace eng

namespace fw {

/// The catalogue of the publisher's other apps for the in-game house ads: fetched from the
/// publisher's server when its version stamp is newer than the cached copy's (or nothing is cached),
/// cached in the app's cache folder, and the rotation that decides which app the panel shows next.
/// The rotation's place, showings and click live in the preference store.
class HouseAdManager : public eng::Behaviour {
    DALGONA_COMPONENT(HouseAdManager, eng::Behaviour)
  public:
    /// File name of the version file on the server.
    std::string nativeVersionTextFile;
    /// File name of the catalogue on the server and in the cache.
    std::string nativeDataTextFile;
    /// Showings of one app before the rotation moves on.
    int32_t defaultShowNum = 3;
    /// Showings of one app before the rotation moves on, once its ad was tapped.
    int32_t clickedShowNum = 6;

    /// Lists the scene-set fields.
    static void Describe(eng::Fields<HouseAdManager>& f) {
        f.Field("nativeVersionTextFile", &HouseAdManager::nativeVersionTextFile)
            .Field("nativeDataTextFile", &HouseAdManager::nativeDataTextFile)
            .Field("defaultShowNum", &HouseAdManager::defaultShowNum)
            .Field("clickedShowNum", &HouseAdManager::clickedShowNum);
    }

    /// The live manager, or null.
    static HouseAdManager* instance();

    // The catalogue is the live manager's: it goes with the manager. Without one the reads answer
    // an empty catalogue.
    /// Base address of the ad videos, from the catalogue's first line.
    static const std::string& NativeVideoFolderUrl();
    /// The boost section lists an app that is not installed.
    static bool HaveToShowNativeBoost();
    /// The normal section lists an app that is not installed.
    static bool HaveToShowNativeNormal();
    /// Boost records in file order.
    static std::vector<HouseAdNativeData>& NativeBoostDatas();
    /// Normal records in file order.
    static std::vector<HouseAdNativeData>& NativeNormalDatas();
    /// A catalogue has been parsed.
    static bool LoadedNativeData();
    /// Marks the live manager's catalogue as loaded or not.
    static void SetLoadedNativeData(bool value);
    /// Invoked after the online load has parsed a catalogue: the live manager's own, so that its
    /// subscribers go with it. Without a manager, a detached action that nothing raises.
    static eng::Action<>& LoadNativeDataEndAction();

    /// "NativeIndex": the current app's place in the list in use.
    static int32_t NativeIndex();
    /// Stores "NativeIndex".
    static void SetNativeIndex(int32_t value);
    /// "NativeShowNum": showings of the current app so far.
    static int32_t NativeShowNum();
    /// Stores "NativeShowNum".
    static void SetNativeShowNum(int32_t value);
    /// "NativeClicked": the current app's ad was tapped.
    static bool NativeClicked();
    /// Stores "NativeClicked" as 1 or 0.
    static void SetNativeClicked(bool value);
    /// The cached catalogue's version stamp (the release date until one is stored).
    static DateTime LastUpdateHouseAdNative();
    /// Stores the cached catalogue's stamp (year, month, day, hour).
    static void UpdateLastHouseAdNativeDate(const DateTime& dateTime);
    /// The popup house-ad switch: true only when stored as exactly 1 (the default).
    static bool HouseAdPopupState();
    /// Stores the popup switch as 1 or 0.
    static void SetHouseAdPopupState(bool value);
    /// Date of the last popup update (the release date until one is stored).
    static DateTime LastUpdateHouseAdPopup();
    /// Stores the popup update date.
    static void UpdateLastHouseAdPopupDate(const DateTime& dateTime);

    /// Chooses the app to show by the rotation and, when it changed or haveToLoad is set, starts
    /// loading its video into the player and fills the three texts. Returns the app's index.
    static int LoadNativeData(eng::VideoPlayer* video, eng::RawImage* image, std::string& storeLink,
                              std::string& gameName, std::string& contents, bool& haveToLoad);
    /// Reads a catalogue's text into the live manager's lists (replacing what an earlier parse read).
    static void Parse(const std::string& text);
    /// Where the cached catalogue lies.
    std::string CachedCataloguePath() const;

    /// Claims the instance; a later duplicate deactivates its own object.
    void Awake() override;
    /// Shows the cached catalogue when offline, then starts the online load.
    void Start() override;
    /// Frees the service slot.
    void OnDestroy() override;

  private:
    void ReadCatalogue(const std::string& text);
    eng::Routine LoadNativeDataRoutine();
    static std::string ServerUrl(const std::string& fileName);
    std::string VideoUrl(const std::string& videoFileName) const;
    static DateTime StoredDate(const char* prefix);
    static void StoreDate(const char* prefix, const DateTime& dateTime);

    std::string nativeVideoFolderUrl;
    bool haveToShowNativeBoost = false;
    bool haveToShowNativeNormal = false;
    std::vector<HouseAdNativeData> nativeBoostDatas;
    std::vector<HouseAdNativeData> nativeNormalDatas;
    bool loadedNativeData = false;
    eng::Action<> loadNativeDataEndAction;
    // The server's version stamp read this run.
    DateTime nativeUpdateDate;
};

}  // namespace fw
