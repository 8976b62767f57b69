#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Reflection.h"

namespace eng {
class Canvas;
class CanvasScaler;
class Camera;
class GameObject;
class RectTransform;
}  // namespace eng

namespace fw {

class CautionScreen;
class LogoScreen;
class RateAppScreen;

/// The shared dialog canvas that lives as long as the app: caution, no-internet, force-update and
/// quit dialogs, a full-screen blind, the logo screen, and conversions between world, screen and
/// canvas positions. While one of its dialogs is open it has the first say on the back key.
class CommonUI : public eng::Behaviour {
    DALGONA_COMPONENT(CommonUI, eng::Behaviour)
  public:
    /// Reference rectangle that the coordinate conversions move and read.
    eng::Ref<eng::RectTransform> canvasPosReference;
    /// Full-screen cover; hidden at creation.
    eng::Ref<eng::GameObject> blind;
    /// Made active at creation and inactive on the first frame, so their set-up runs early.
    std::vector<eng::Ref<eng::GameObject>> preloadObjects;
    /// The generic message dialog (caution, ad caution, force update).
    eng::Ref<CautionScreen> cautionScreen;
    /// The no-internet dialog.
    eng::Ref<CautionScreen> internetCautionScreen;
    /// The quit-confirmation dialog.
    eng::Ref<CautionScreen> exitScreen;
    /// The splash shown at start; made active at creation.
    eng::Ref<LogoScreen> logoScreen;
    /// The rate-the-app dialog.
    eng::Ref<RateAppScreen> rateAppScreen;
    /// True when the shared canvas is drawn in camera space.
    bool useCameraSpace = false;

    /// Title of the missing-ad dialog.
    static constexpr const char* adCautionHead = "Is there no advertising?";
    /// Message of the missing-ad dialog.
    static constexpr const char* adCautionBody = "Sorry, Ad inventory is missing";
    /// Title of the force-update dialog.
    static constexpr const char* forceUpdateHead = "New version available";
    /// Message of the force-update dialog.
    static constexpr const char* forceUpdateBody = "Please, update app to new version";
    /// Title of the quit dialog; {0} takes the product name.
    static constexpr const char* exitHead = "Quit {0}?";
    /// Message of the quit dialog.
    static constexpr const char* exitBody = "Would you like to quit the game?";

    /// Lists the scene-set fields.
    static void Describe(eng::Fields<CommonUI>& f);

    /// The live dialog layer, or null.
    static CommonUI* Instance();
    /// The shared canvas's scaler, or null.
    static eng::CanvasScaler* CanvasScaler();
    /// Reference width of the scaler × screen height ÷ screen width.
    static float CanvasHeight();
    /// Width and height of the shared canvas rectangle.
    static glm::vec2 RectSize();
    /// Size delta of the shared canvas rectangle.
    static glm::vec2 Size();
    /// Shows the blind.
    static void ShowBlind();
    /// Hides the blind.
    static void HideBlind();
    /// The generic dialog with these texts (an absent head hides the title), OK only, no callback.
    static void ShowCautionScreen(std::optional<std::string> head, std::optional<std::string> body);
    /// The missing-ad dialog, only while the internet is reachable.
    static void ShowAdCautionScreen();
    /// The no-internet dialog, worded by its own scene object.
    static void ShowInternetCautionScreen();
    /// The force-update dialog: OK opens the store page and the dialog stays.
    static void ShowForceUpdateScreen();
    /// The quit dialog with OK (quits) and No.
    static void ShowExitScreen();
    /// The rate-the-app dialog at its star box; notNowAction runs on Not now.
    static void ShowRateAppScreen(eng::Action<> notNowAction = {});
    /// Answers the back key for an open no-internet, caution or rate-the-app dialog; true when it did.
    bool OnClickBackButton();

    /// A world point as an anchored position on the shared canvas ((0, 0) without a main camera).
    static glm::vec2 WorldToCanvasPos(const glm::vec3& worldPos);
    /// An anchored position on the shared canvas as a screen point in pixels.
    static glm::vec3 CanvasToWorldPos(const glm::vec2& canvasPos);
    /// Where a rectangle sits, as an anchored position of the reference on its own canvas.
    static glm::vec2 GetStandardCanvasPos(eng::RectTransform* rectTrans);
    /// A screen point in pixels as an anchored position on the shared canvas.
    static glm::vec2 GetCanvasPosByScreenPos(const glm::vec3& screenPos);
    /// Same as CanvasToWorldPos.
    static glm::vec3 GetScreenPosByCanvasPos(const glm::vec2& canvasPos);

    /// Claims Instance, takes the canvas parts, shows the logo and the preload objects, hides the blind.
    void Awake() override;
    /// Hides the preload objects again.
    void Start() override;
    /// Frees the dialog layer's service slot.
    void OnDestroy() override;

    /// The shared canvas.
    eng::Canvas* canvas() const;

  private:
    static bool Check(const char* operation);
    static void OnClickForceUpdateOkButton();
    static void OnClickExitOkButton();
    /// Places the reference at a screen point (pixels) and reads its anchored position.
    static glm::vec2 ReferenceAtScreen(const glm::vec2& screen);

    eng::Ref<eng::Camera> mainCamera;
    eng::Ref<eng::Canvas> canvasRef;
    eng::Ref<eng::CanvasScaler> canvasScaler;
    eng::Ref<eng::RectTransform> rectTrans;
};

}  // namespace fw
