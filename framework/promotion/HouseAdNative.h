#pragma once
#include <cstdint>
#include <string>

#include "engine/Action.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Reflection.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"

namespace fw {

/// The in-screen panel that advertises one of the publisher's other apps: its title and looping
/// video (a loading image until the video is ready), the app chosen by the catalogue's rotation, the
/// store page opened when tapped. Each time it shows an app it counts one showing.
class HouseAdNative : public eng::Behaviour {
    DALGONA_COMPONENT(HouseAdNative, eng::Behaviour)
  public:
    /// The panel content when an ad is available; the video's parent while it plays.
    eng::Ref<eng::GameObject> ad;
    /// Placeholder for no ad; while it is active, taps do nothing.
    eng::Ref<eng::GameObject> noAd;
    /// The tappable area.
    eng::Ref<eng::Button> button;
    /// Shows the advertised app's title.
    eng::Ref<eng::Text> gameName;
    /// Plays the ad video; its object is a UI rectangle.
    eng::Ref<eng::VideoPlayer> video;
    /// An image target handed to the catalogue (not used for display).
    eng::Ref<eng::RawImage> image;
    /// Shown while the catalogue or the video is not ready.
    eng::Ref<eng::GameObject> loadingImage;
    /// Hidden by Init.
    eng::Ref<eng::GameObject> commingSoonText;

    /// Lists the scene-set fields.
    static void Describe(eng::Fields<HouseAdNative>& f) {
        f.Field("ad", &HouseAdNative::ad)
            .Field("noAd", &HouseAdNative::noAd)
            .Field("button", &HouseAdNative::button)
            .Field("gameName", &HouseAdNative::gameName)
            .Field("video", &HouseAdNative::video)
            .Field("image", &HouseAdNative::image)
            .Field("loadingImage", &HouseAdNative::loadingImage)
            .Field("commingSoonText", &HouseAdNative::commingSoonText);
    }

    /// Raised each time a showing is counted, with the app's catalogue index and title.
    static inline eng::Action<int, std::string> ShownAction;
    /// Raised when a tap opens an app's store link.
    static inline eng::Action<std::string> ClickedAction;

    /// Resets the panel and shows an ad when the catalogue has one (run after each online load).
    void Init();
    /// Shows the next app by the rotation and counts the showing.
    void ShowAd();
    /// The button's click handler.
    void OnClickButton();
    /// The store link of the app on show.
    const std::string& StoreLink() const { return storeLink; }

    /// Notes the video's laid-out place, hooks the button and the catalogue's end callback.
    void Awake() override;
    /// A panel shown again (its screen came back) shows the next app of the rotation once a catalogue is
    /// read.
    void OnEnable() override;

  private:
    eng::Routine PlayVideoRoutine();

    eng::Vec2 initVideoPos{0.0f, 0.0f};
    float initVideoScale = 1.0f;
    std::string storeLink;
    bool haveToLoad = true;
    int32_t contentsIndex = 0;
    eng::RoutineHandle playVideoRoutine;
};

}  // namespace fw
