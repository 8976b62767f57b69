/*
 * Builds a small UI from scene JSON through SceneLoader and checks that the values arrive in the
 * components' fields. The objects are then found by their path in the world. The checks centre on
 * values that need converting: colours, numbers standing for enum values, a font path and a
 * reference to another object's component.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "UiTestSupport.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace eng;

namespace {

TEST(UiSceneData, ScenesSetUiFieldsByName) {
    uitest::UiWorld w;
    const Json scene = Json::parse(R"({"objects": [{
        "name": "UI", "rect": {},
        "components": [{"type": "Canvas", "sortingOrder": 3},
                       {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1080, 1920]}],
        "children": [{
            "name": "Start", "rect": {"sizeDelta": [300, 120]},
            "components": [{"type": "Image", "color": "#FF8000", "fillAmount": 0.5, "imageType": 2},
                           {"type": "Button", "targetGraphic": "UI/Start",
                            "colors": {"pressedColor": [0.5, 0.5, 0.5, 1], "fadeDuration": 0}},
                           {"type": "Shadow", "effectDistance": [2, -2]}],
            "children": [{"name": "Label", "rect": {},
                          "components": [{"type": "Text", "font": "fonts/DejaVu Sans", "text": "START",
                                          "fontSize": 40, "alignment": 4, "resizeTextForBestFit": true}]}]
        }]
    }]})");
    std::string error;
    ASSERT_TRUE(SceneLoader::AddObjects(scene, "ui scene", error)) << error;
    GameObject* start = w.world.Find("UI/Start");
    ASSERT_NE(start, nullptr);
    auto* button = start->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->colors.pressedColor, glm::vec4(0.5f, 0.5f, 0.5f, 1));
    // The scene gives only the path "UI/Start"; the reference must resolve to the Graphic on that
    // object, which is the button's own.
    EXPECT_EQ(button->targetGraphic.Get(), start->GetComponent<Graphic>());
    auto* image = start->GetComponent<Image>();
    // The scene's key is "imageType", and its number 2 selects Filled.
    EXPECT_EQ(image->type, Image::Type::Filled);
    // The hex pair 80 is 128, hence 128 / 255. With no alpha digits given, alpha is 1.
    EXPECT_EQ(image->color, glm::vec4(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
    auto* label = w.world.Find("UI/Start/Label")->GetComponent<Text>();
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(label->font);
    EXPECT_EQ(label->font->familyName(), "DejaVu Sans");
    // The scene gives this as the number 4.
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
}

}  // namespace
