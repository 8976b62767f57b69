/*
 * Runs the shared dialog layer: static calls find the live instance, check that it exists and hand
 * texts and callbacks to the dialog screens it refers to. Awake claims the service slot and
 * collects the canvas parts that the size and position functions read later. The conversions all
 * work by moving one shared reference rectangle and reading it back, so each call overwrites the
 * place the previous one left it in. Dialog answers come back through static handlers.
 */
#include "framework/ui/CommonUI.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/ServiceRegistry.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "framework/promotion/RateAppScreen.h"
#include "framework/services/PublishManager.h"
#include "framework/ui/CautionScreen.h"
#include "framework/ui/LogoScreen.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(CommonUI)

void CommonUI::Describe(eng::Fields<CommonUI>& f) {
    f.Field("canvasPosReference", &CommonUI::canvasPosReference)
        .Field("blind", &CommonUI::blind)
        .Field("preloadObjects", &CommonUI::preloadObjects)
        .Field("cautionScreen", &CommonUI::cautionScreen)
        .Field("internetCautionScreen", &CommonUI::internetCautionScreen)
        .Field("exitScreen", &CommonUI::exitScreen)
        .Field("logoScreen", &CommonUI::logoScreen)
        .Field("rateAppScreen", &CommonUI::rateAppScreen)
        .Field("useCameraSpace", &CommonUI::useCameraSpace);
}

void CommonUI::Awake() {
    // A second layer loses the claim and stops here, before it collects canvas parts or activates
    // the logo and preload objects.
    if (!gameObject()->world()->Services().Claim(this)) {
        gameObject()->SetActive(false);
        return;
    }
    canvasRef = GetComponent<eng::Canvas>();
    canvasScaler = GetComponent<eng::CanvasScaler>();
    rectTrans = gameObject()->rectTransform();
    if (LogoScreen* logo = logoScreen.Get()) logo->gameObject()->SetActive(true);
    for (auto& o : preloadObjects)
        if (eng::GameObject* g = o.Get()) g->SetActive(true);
    if (eng::GameObject* b = blind.Get()) b->SetActive(false);
}

void CommonUI::Start() {
    // Only the layer that holds the service slot may switch the preload objects off.
    if (Instance() != this) return;
    for (auto& o : preloadObjects)
        if (eng::GameObject* g = o.Get()) g->SetActive(false);
}

void CommonUI::OnDestroy() {
    if (eng::World* w = gameObject()->world()) w->Services().Release(this);
}

CommonUI* CommonUI::Instance() {
    return eng::ServiceRegistry::Live<CommonUI>();
}

eng::Canvas* CommonUI::canvas() const {
    return canvasRef.Get();
}

// Callers use Instance() without a further null test once this returns true; the operation name
// only serves the warning.
bool CommonUI::Check(const char* operation) {
    if (Instance()) return true;
    eng::Log::Warning(std::string("CommonUI: no dialog layer in the scene. (") + operation + ")");
    return false;
}

eng::CanvasScaler* CommonUI::CanvasScaler() {
    CommonUI* ui = Instance();
    return ui ? ui->canvasScaler.Get() : nullptr;
}

float CommonUI::CanvasHeight() {
    eng::CanvasScaler* scaler = CanvasScaler();
    // A missing scaler or a screen width of zero gives 0 and avoids the division. With a reference
    // width of 720 on a 1080 by 1920 screen the result is 720 × 1920 ÷ 1080 = 1280.
    if (!scaler || eng::Screen::width() <= 0) return 0.0f;
    return scaler->referenceResolution.x * float(eng::Screen::height()) / float(eng::Screen::width());
}

glm::vec2 CommonUI::RectSize() {
    if (!Instance()) return {0, 0};
    // The layout is brought up to date first, so that the size read below is not a stale one.
    if (eng::Canvas* c = Instance()->canvasRef.Get()) c->UpdateLayout();
    eng::RectTransform* r = Instance()->rectTrans.Get();
    return r ? r->RectSize() : glm::vec2(0);
}

glm::vec2 CommonUI::Size() {
    eng::RectTransform* r = Instance() ? Instance()->rectTrans.Get() : nullptr;
    // Reads the stored delta as it is, without the layout update that RectSize makes.
    return r ? r->sizeDelta : glm::vec2(0);
}

void CommonUI::ShowBlind() {
    if (Check("ShowBlind"))
        if (eng::GameObject* b = Instance()->blind.Get()) b->SetActive(true);
}

void CommonUI::HideBlind() {
    if (Check("HideBlind"))
        if (eng::GameObject* b = Instance()->blind.Get()) b->SetActive(false);
}

void CommonUI::ShowCautionScreen(std::optional<std::string> head, std::optional<std::string> body) {
    if (!Check("ShowCautionScreen")) return;
    // The remaining arguments take their defaults: No is hidden and both callbacks are cleared, so
    // OK merely closes the dialog.
    if (CautionScreen* s = Instance()->cautionScreen.Get()) s->Show(std::move(head), std::move(body));
}

void CommonUI::ShowAdCautionScreen() {
    if (!Check("ShowAdCautionScreen")) return;
    if (eng::Application::internetReachability() == eng::NetworkReachability::NotReachable) return;
    if (CautionScreen* s = Instance()->cautionScreen.Get()) s->Show(adCautionHead, adCautionBody);
}

void CommonUI::ShowInternetCautionScreen() {
    if (!Check("ShowInternetCautionScreen")) return;
    // Two absent texts deactivate the head and body labels, where set, so the visible wording has
    // to come from other objects of the dialog.
    if (CautionScreen* s = Instance()->internetCautionScreen.Get()) s->Show(std::nullopt, std::nullopt);
}

void CommonUI::ShowForceUpdateScreen() {
    if (!Check("ShowForceUpdateScreen")) return;
    if (CautionScreen* s = Instance()->cautionScreen.Get())
        s->Show(forceUpdateHead, forceUpdateBody, eng::Action<>([] { OnClickForceUpdateOkButton(); }));
}

void CommonUI::ShowExitScreen() {
    if (!Check("ShowExitScreen")) return;
    std::string head = exitHead;
    // Only the first {0} is replaced, three characters long; a title without it is used unchanged.
    if (size_t at = head.find("{0}"); at != std::string::npos)
        head.replace(at, 3, eng::Application::productName);
    // The final true brings up the No button; its callback is empty, so No only closes the dialog.
    if (CautionScreen* s = Instance()->exitScreen.Get())
        s->Show(head, std::string(exitBody), eng::Action<>([] { OnClickExitOkButton(); }), {}, true);
}

void CommonUI::ShowRateAppScreen(eng::Action<> notNowAction) {
    if (!Check("ShowRateAppScreen")) return;
    if (RateAppScreen* s = Instance()->rateAppScreen.Get()) s->Show(std::move(notNowAction));
}

void CommonUI::OnClickForceUpdateOkButton() {
    PublishManager::OpenProductPage();
    // The click has already hidden the dialog, so it is shown again, with this same handler stored
    // for the next OK. This replaces the callback while it is running, which is why CautionScreen
    // invokes a copy.
    ShowForceUpdateScreen();
}

void CommonUI::OnClickExitOkButton() {
    eng::Application::Quit();
}

// Asks the dialogs in a fixed order and lets only the first open one answer. For the two caution
// dialogs the back key acts as OK and runs its callback, so during a force update it opens the
// product page and the dialog returns. False means none of the three was open.
bool CommonUI::OnClickBackButton() {
    CautionScreen* internet = internetCautionScreen.Get();
    if (internet && internet->gameObject()->activeInHierarchy()) {
        internet->OnClickOkButton();
        return true;
    }
    CautionScreen* caution = cautionScreen.Get();
    if (caution && caution->gameObject()->activeInHierarchy()) {
        caution->OnClickOkButton();
        return true;
    }
    RateAppScreen* rate = rateAppScreen.Get();
    if (rate && rate->gameObject()->activeInHierarchy()) {
        rate->OnClickBackButton();
        return true;
    }
    return false;
}

// Goes from pixels to canvas units, then to a world position for the reference, whose anchored
// position is the result. That value therefore depends on the reference's own anchors and parent.
glm::vec2 CommonUI::ReferenceAtScreen(const glm::vec2& screen) {
    if (!Check("canvas conversion")) return {0, 0};
    eng::RectTransform* ref = Instance()->canvasPosReference.Get();
    eng::Canvas* c = Instance()->canvasRef.Get();
    if (!ref || !c) {
        eng::Log::Warning("CommonUI: the canvas or canvasPosReference is not set. (canvas conversion)");
        return {0, 0};
    }
    // The mapping below relies on the canvas's current layout, so it is refreshed first.
    c->UpdateLayout();
    const glm::vec2 local = c->ScreenToCanvas(screen);
    ref->SetPosition(c->transform()->TransformPoint(glm::vec3(local, 0.0f)));
    return ref->anchoredPosition;
}

glm::vec2 CommonUI::WorldToCanvasPos(const glm::vec3& worldPos) {
    CommonUI* ui = Instance();
    if (!ui) return {0, 0};
    // The main camera is looked up once and kept; the lookup is repeated only while the kept
    // reference is empty.
    if (!ui->mainCamera) ui->mainCamera = eng::Camera::main();
    eng::Camera* cam = ui->mainCamera.Get();
    if (!cam) return {0, 0};
    const glm::vec3 screen = cam->WorldToScreenPoint(worldPos);
    // The depth of the projected point is dropped; only its x and y go on.
    return ReferenceAtScreen(glm::vec2(screen));
}

glm::vec3 CommonUI::CanvasToWorldPos(const glm::vec2& canvasPos) {
    if (!Check("CanvasToWorldPos")) return {0, 0, 0};
    eng::RectTransform* ref = Instance()->canvasPosReference.Get();
    eng::Canvas* c = Instance()->canvasRef.Get();
    if (!ref || !c) {
        eng::Log::Warning("CommonUI: the canvas or canvasPosReference is not set. (CanvasToWorldPos)");
        return {0, 0, 0};
    }
    c->UpdateLayout();
    ref->anchoredPosition = canvasPos;
    // Makes the new anchored position take effect, as the world position read next would otherwise
    // still be the old one.
    ref->ApplyLayout();
    // Our canvases keep canvas units in world space; callers want the overlay meaning: pixels.
    const glm::vec3 local = c->transform()->InverseTransformPoint(ref->position());
    // The z of the result is always 0.
    return glm::vec3(c->CanvasToScreen(glm::vec2(local)), 0.0f);
}

glm::vec3 CommonUI::GetScreenPosByCanvasPos(const glm::vec2& canvasPos) {
    return CanvasToWorldPos(canvasPos);
}

glm::vec2 CommonUI::GetCanvasPosByScreenPos(const glm::vec3& screenPos) {
    // A camera-space canvas lays out exactly like an overlay one here, so the same mapping serves both.
    return ReferenceAtScreen(glm::vec2(screenPos));
}

glm::vec2 CommonUI::GetStandardCanvasPos(eng::RectTransform* target) {
    // A null target gives (0, 0) without a warning; only a missing dialog layer is logged.
    if (!Check("GetStandardCanvasPos") || !target) return {0, 0};
    eng::RectTransform* ref = Instance()->canvasPosReference.Get();
    eng::RectTransform* home = Instance()->rectTrans.Get();
    eng::Canvas* targetCanvas = target->gameObject()->GetComponentInParent<eng::Canvas>();
    // All parts are checked before the reference is moved, so no early return can leave it under
    // another canvas.
    if (!ref || !home || !targetCanvas) return {0, 0};
    // The reference is lent to the target's canvas, so that its anchored position is measured
    // there and not on the shared canvas.
    ref->SetParent(targetCanvas->transform(), true);
    target->ApplyLayout();
    ref->SetPosition(target->position());
    // Read before the reference goes home, because an anchored position is relative to the current
    // parent.
    const glm::vec2 result = ref->anchoredPosition;
    // The other conversions expect the reference under the shared canvas, so it must be given
    // back.
    ref->SetParent(home, true);
    return result;
}

}  // namespace fw
