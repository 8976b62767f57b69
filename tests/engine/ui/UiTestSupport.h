/*
 * Gives UI tests a world with a chosen screen size and short ways to make a scaled canvas and
 * rectangles under it. A test makes the UiWorld first, then a canvas, then rectangles parented to
 * the canvas's object. The screen size is global state, which the destructor puts back.
 */
#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "support/TestSupport.h"

namespace uitest {

/// A fresh world with a screen size of the test's choosing (restored afterwards) and helpers to
/// build rectangles.
struct UiWorld : testsupport::WorldFixture {
    // Member initialisers run before the constructor's body, so these hold the size from before
    // SetSize.
    int savedW = eng::Screen::width(), savedH = eng::Screen::height();
    UiWorld(int w = 1080, int h = 1920) { eng::Screen::SetSize(w, h); }
    ~UiWorld() { eng::Screen::SetSize(savedW, savedH); }

    eng::Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0,
                            glm::vec2 reference = {1080, 1920}, float match = 0.0f) {
        eng::GameObject* o = eng::GameObject::Create(name, nullptr, true);
        auto* scaler = o->AddComponent<eng::CanvasScaler>();
        scaler->uiScaleMode = eng::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = reference;
        scaler->matchWidthOrHeight = match;
        auto* canvas = o->AddComponent<eng::Canvas>();
        canvas->sortingOrder = sortingOrder;
        // Runs once the scaler and canvas are fully set, so the canvas is laid out before a test
        // adds anything to it.
        canvas->UpdateLayout();
        return canvas;
    }

    // With the default anchors, both at the parent's centre, sizeDelta is the rectangle's full
    // size and the position is measured from that centre.
    static eng::GameObject* MakeRect(const std::string& name, eng::GameObject* parent,
                                     glm::vec2 anchoredPosition, glm::vec2 size,
                                     glm::vec2 anchorMin = {0.5f, 0.5f}, glm::vec2 anchorMax = {0.5f, 0.5f},
                                     glm::vec2 pivot = {0.5f, 0.5f}) {
        eng::GameObject* o = eng::GameObject::Create(name, parent->transform(), true);
        eng::RectTransform* rt = o->rectTransform();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->anchoredPosition = anchoredPosition;
        rt->sizeDelta = size;
        return o;
    }
};

}  // namespace uitest
