#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Log.h"
#include "engine/Reflection.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Canvas.h"
#include "framework/ui/BaseScreen.h"

namespace fw {

/// A UI root: builds its screens from templates at creation, initialises and hides them in one call,
/// hands out typed screens and routes the back key to the top-most visible screen.
class BaseUI : public eng::Behaviour {
    DALGONA_COMPONENT(BaseUI, eng::Behaviour)
  public:
    std::vector<std::shared_ptr<eng::TemplateAsset>> screenTemplates;
    /// Lists the scene-set fields.
    static void Describe(eng::Fields<BaseUI>& f);

    /// The canvas on the UI root's own object, found at creation.
    eng::Canvas* Canvas() const { return canvas.Get(); }

    void Awake() override;
    /// Activates or deactivates every screen, in list order.
    void SetScreensActive(bool value);
    /// Runs every screen's Init, then hides it.
    void Init();
    /// Sends the back key to the last-listed active screen.
    virtual void OnClickBackButton();

    /// The screen of class T (null, with an error, when the root holds none).
    template <class T>
    T* GetScreen() const {
        auto it = screenList.find(T::StaticType().name);
        if (it == screenList.end() || !it->second) {
            eng::Log::Error("BaseUI: no screen of class " + T::StaticType().name + " in " + name());
            return nullptr;
        }
        return dynamic_cast<T*>(it->second.Get());
    }
    /// Shows the screen of class T without touching the others.
    template <class T>
    void ShowScreen() {
        if (T* s = GetScreen<T>()) s->Show();
    }
    const std::vector<eng::Ref<BaseScreen>>& Screens() const { return screens; }
    /// The screen registered under a class name, or null.
    BaseScreen* FindScreen(const std::string& className) const;

  private:
    eng::GameObject* InstantiateScreen(const eng::TemplateAsset& screenTemplate);

    eng::Ref<eng::Canvas> canvas;
    std::vector<eng::Ref<BaseScreen>> screens;
    std::unordered_map<std::string, eng::Ref<BaseScreen>> screenList;
};

}  // namespace fw
