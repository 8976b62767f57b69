/*
 * Builds a full-screen child for each usable template and keeps it twice: in a list that preserves
 * template order and in a map keyed by class name. Awake leaves the screens active, so Init must
 * follow to set them up and hide them. The list order also decides which active screen gets the
 * back key.
 */
#include "framework/ui/BaseUI.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "framework/ui/UiRectExtensions.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(BaseUI)

void BaseUI::Describe(eng::Fields<BaseUI>& f) {
    f.Field("screenTemplates", &BaseUI::screenTemplates);
}

void BaseUI::Awake() {
    canvas = GetComponent<eng::Canvas>();
    // Slots match template positions; one whose template is unset or fails stays empty, so every
    // loop over the list tests for null.
    screens.assign(screenTemplates.size(), {});
    screenList.clear();
    for (size_t i = 0; i < screenTemplates.size(); ++i) {
        if (!screenTemplates[i]) continue;
        eng::GameObject* instance = InstantiateScreen(*screenTemplates[i]);
        if (!instance) continue;
        BaseScreen* screen = instance->GetComponent<BaseScreen>();
        if (!screen) {
            eng::Log::Error("BaseUI: template " + screenTemplates[i]->path + " has no screen component");
            continue;
        }
        screens[i] = screen;
        // Screens are found by name elsewhere: the object bears its template's name.
        std::string n = instance->name;
        for (size_t p; (p = n.find("(Clone)")) != std::string::npos;) n.erase(p, 7);
        instance->name = n;
        // Two templates with the same screen class share one key: the later one answers lookups,
        // while both stay in the list.
        screenList[screen->GetType().name] = screen;
    }
    SetScreensActive(true);
}

eng::GameObject* BaseUI::InstantiateScreen(const eng::TemplateAsset& screenTemplate) {
    eng::GameObject* instance = eng::Instantiate(screenTemplate, nullptr);
    if (!instance) return nullptr;
    instance->transform()->SetParent(transform(), true);
    if (eng::RectTransform* rt = instance->rectTransform()) UiRectExtensions::SetFullScreen(*rt);
    return instance;
}

BaseScreen* BaseUI::FindScreen(const std::string& className) const {
    auto it = screenList.find(className);
    return it == screenList.end() ? nullptr : it->second.Get();
}

void BaseUI::SetScreensActive(bool value) {
    for (auto& s : screens)
        if (BaseScreen* screen = s.Get()) screen->gameObject()->SetActive(value);
}

void BaseUI::Init() {
    for (auto& s : screens)
        if (BaseScreen* screen = s.Get()) {
            // Init comes before the deactivation because screens are promised an active object
            // during set-up.
            screen->Init();
            screen->gameObject()->SetActive(false);
        }
}

void BaseUI::OnClickBackButton() {
    // Testing before the decrement keeps the unsigned index from wrapping: three screens are
    // visited as 2, 1, 0, and an empty list ends at once.
    for (size_t i = screens.size(); i-- > 0;)
        if (BaseScreen* screen = screens[i].Get())
            if (screen->gameObject()->activeInHierarchy()) {
                screen->OnClickBackButton();
                return;
            }
}

}  // namespace fw
