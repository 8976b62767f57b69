/*
 * Adds the ui component types to TypeRegistry, one call per type. Nothing here runs by itself, so
 * the types become known only once RegisterUiTypes is called.
 */
#include "engine/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace eng {

/// Registers the ui components with the scene loader.
void RegisterUiTypes() {
    TypeRegistry::Add<Canvas>();
    TypeRegistry::Add<CanvasScaler>();
    TypeRegistry::Add<CanvasGroup>();
    TypeRegistry::Add<RectMask2D>();
    // Graphic, like BaseMeshEffect and Selectable below, has no include of its own above and
    // arrives through the other headers.
    TypeRegistry::Add<Graphic>();
    TypeRegistry::Add<Image>();
    TypeRegistry::Add<RawImage>();
    TypeRegistry::Add<Text>();
    TypeRegistry::Add<BaseMeshEffect>();
    TypeRegistry::Add<Shadow>();
    TypeRegistry::Add<Outline>();
    TypeRegistry::Add<Selectable>();
    TypeRegistry::Add<Button>();
    TypeRegistry::Add<GridLayoutGroup>();
    TypeRegistry::Add<EventSystem>();
}

}  // namespace eng
