/*
 * Runs a panel that shows one advertised app at a time. Init, reached from OnEnable or from the
 * manager's load action, hides the panel, shows the loading image or goes on to ShowAd. ShowAd
 * lets HouseAdManager::LoadNativeData choose the app, starts PlayVideoRoutine and raises the
 * stored showing count that the rotation tests. storeLink and haveToLoad persist between showings,
 * because a repeated app is not loaded again.
 */
#include "framework/promotion/HouseAdNative.h"

#include "engine/Application.h"
#include "engine/RectTransform.h"
#include "framework/promotion/HouseAdManager.h"
#include "framework/scene/BehaviourExtensions.h"
#include "framework/scene/TimeExtensions.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(HouseAdNative)

namespace {

void SetActive(const eng::Ref<eng::GameObject>& o, bool value) {
    if (eng::GameObject* g = o.Get()) g->SetActive(value);
}

}  // namespace

void HouseAdNative::Awake() {
    if (eng::VideoPlayer* v = video.Get()) {
        if (auto* rect = dynamic_cast<eng::RectTransform*>(v->transform()))
            initVideoPos = rect->anchoredPosition;
        initVideoScale = v->transform()->localScale().x;
    }
    if (eng::Button* b = button.Get()) b->onClick.Add([this] { OnClickButton(); }, this);
    // The action belongs to the live manager, so the manager must have claimed its place before
    // this runs for the panel to hear of the load.
    HouseAdManager::LoadNativeDataEndAction().Add([this] { Init(); }, this);
}

void HouseAdNative::OnEnable() {
    // Each time its screen shows it, the panel shows the rotation's next app, also from a catalogue
    // cached by an earlier run; without any catalogue it stays as laid out.
    if (HouseAdManager::LoadedNativeData()) Init();
}

void HouseAdNative::Init() {
    // An earlier Init may have switched the object off; this lets a later catalogue bring the
    // panel back.
    gameObject()->SetActive(true);
    SetActive(ad, false);
    SetActive(noAd, false);
    SetActive(loadingImage, false);
    SetActive(commingSoonText, false);
    if (!HouseAdManager::HaveToShowNativeBoost() && !HouseAdManager::HaveToShowNativeNormal()) {
        gameObject()->SetActive(false);
        return;
    }
    // Reached when lists were parsed but the flag is not set, as after HouseAdManager::Parse
    // alone.
    if (!HouseAdManager::LoadedNativeData()) {
        SetActive(loadingImage, true);
        return;
    }
    SetActive(ad, true);
    ShowAd();
}

void HouseAdNative::ShowAd() {
    if (!gameObject()->activeInHierarchy()) return;
    // If the stored index moved from 2 to 3 elsewhere, this panel still holds app 2's texts and
    // video, so a load is forced.
    if (contentsIndex != -1 && contentsIndex != HouseAdManager::NativeIndex()) haveToLoad = true;
    std::string title, contents;
    contentsIndex =
        HouseAdManager::LoadNativeData(video.Get(), image.Get(), storeLink, title, contents, haveToLoad);
    if (!title.empty())
        if (eng::Text* label = gameName.Get()) label->text = title;
    if (eng::VideoPlayer* v = video.Get()) v->gameObject()->SetActive(true);
    BehaviourExtensions::SafeStartRoutine(this, playVideoRoutine, PlayVideoRoutine());
    // Counted after the choice, which resets the count to 0 for a new app. With a limit of 3,
    // three showings leave it at 3 and the fourth call moves on.
    HouseAdManager::SetNativeShowNum(HouseAdManager::NativeShowNum() + 1);
    ShownAction(contentsIndex, gameName ? gameName->text : title);
}

eng::Routine HouseAdNative::PlayVideoRoutine() {
    eng::VideoPlayer* v = video.Get();
    if (!v) co_return;
    SetActive(loadingImage, true);
    // Not drawn while it prepares, so the last app's picture does not show under the new title.
    eng::RawImage* picture = v->targetImage.Get();
    if (picture) picture->SetEnabled(false);
    v->Play();
    for (;;) {
        // Fetched again after each wait, since the player may have been destroyed meanwhile.
        v = video.Get();
        if (!v) co_return;
        if (v->isPrepared()) {
            SetActive(loadingImage, false);
            if (eng::GameObject* parent = ad.Get(); parent && v->transform()->parent() != parent->transform())
                v->transform()->SetParent(parent->transform(), false);
            if (picture = v->targetImage.Get(); picture) picture->SetEnabled(true);
            if (auto* rect = dynamic_cast<eng::RectTransform*>(v->transform()))
                rect->anchoredPosition = initVideoPos;
            v->transform()->SetLocalScale(eng::Vec3(initVideoScale));
            v->playbackSpeed = 1.0f;
            co_return;
        }
        v->Play();
        co_await TimeExtensions::WaitForSecondsRealtime(0.2f);
    }
}

void HouseAdNative::OnClickButton() {
    if (eng::GameObject* placeholder = noAd.Get(); placeholder && placeholder->activeInHierarchy()) return;
    // Raises the app's limit, by default from 3 to 6: tapped at a count of 2, it stays for four
    // more showings.
    HouseAdManager::SetNativeClicked(true);
    ClickedAction(storeLink);
    eng::Application::OpenURL(storeLink);
}

}  // namespace fw
