/*
 * Switches one star between lit and unlit by changing its image's tint and its outline together.
 * The lit flag read by rate() changes only in Rate; Start sets just the unlit look.
 */
#include "framework/promotion/RateStar.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(RateStar)

void RateStar::Describe(eng::Fields<RateStar>& f) {
    f.Field("normalColor", &RateStar::normalColor)
        .Field("rateColor", &RateStar::rateColor)
        .Field("border", &RateStar::border);
}

void RateStar::Awake() {
    image = GetComponent<eng::Image>();
}

void RateStar::Start() {
    if (eng::Image* i = image.Get()) i->color = normalColor;
    if (eng::GameObject* b = border.Get()) b->SetActive(true);
}

void RateStar::Rate(bool value) {
    if (eng::GameObject* b = border.Get()) b->SetActive(!value);
    if (eng::Image* i = image.Get()) i->color = value ? rateColor : normalColor;
    lit = value;
}

}  // namespace fw
