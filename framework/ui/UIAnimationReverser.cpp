/*
 * Drives a list of UI animations as one group, either starting them all in reverse or resetting
 * them all through their objects' active state.
 */
#include "framework/ui/UIAnimationReverser.h"

#include "engine/GameObject.h"
#include "framework/ui/UIAnimation.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(UIAnimationReverser)

void UIAnimationReverser::Describe(eng::Fields<UIAnimationReverser>& f) {
    f.Field("animations", &UIAnimationReverser::animations);
}

void UIAnimationReverser::StartAnimation() {
    for (auto& a : animations)
        if (UIAnimation* anim = a.Get()) anim->StartAnimation(true, false);
}

void UIAnimationReverser::StopAnimation() {
    for (auto& a : animations)
        if (UIAnimation* anim = a.Get()) {
            // The off and on steps must stay in this order; an object that was inactive beforehand
            // ends up active too.
            anim->gameObject()->SetActive(false);
            anim->gameObject()->SetActive(true);
        }
}

}  // namespace fw
