/*
 * Blinks a canvas group by flipping its alpha between 0 and 1 after each interval. Awake finds the
 * group, and the run started by the base class sets the first alpha, waits out the delay and then
 * loops.
 */
#include "framework/ui/UIBlinkAnimation.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/CanvasGroup.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(UIBlinkAnimation)

void UIBlinkAnimation::Describe(eng::Fields<UIBlinkAnimation>& f) {
    f.Field("intervalTime", &UIBlinkAnimation::intervalTime)
        .Field("startFromTransparent", &UIBlinkAnimation::startFromTransparent);
}

void UIBlinkAnimation::Awake() {
    group = GetComponent<eng::CanvasGroup>();
    if (eng::CanvasGroup* g = group.Get())
        g->alpha = 1;
    else
        eng::Log::Warning("UIBlinkAnimation: needs a CanvasGroup on its object. (" + gameObject()->Path() +
                          ")");
}

eng::CanvasGroup* UIBlinkAnimation::canvasGroup() const {
    return group.Get();
}

// The loop has no natural end, so the end action is left unnamed and is not called; direction is
// ignored as well.
eng::Routine UIBlinkAnimation::AnimateRoutine(bool, bool fromCurState, eng::Action<>) {
    if (!group) co_return;
    group->alpha = fromCurState ? std::max(0.0f, group->alpha) : startFromTransparent ? 0.0f : 1.0f;
    co_await DelayRoutine();
    // The interval is read once per run, whereas useRealTime is checked on every lap.
    const eng::WaitForSeconds scaled(intervalTime);
    const eng::WaitForSecondsRealtime real(intervalTime);
    for (;;) {
        if (useRealTime)
            co_await real;
        else
            co_await scaled;
        // The group is fetched again after each wait because it may have been destroyed meanwhile.
        eng::CanvasGroup* g = group.Get();
        if (!g) co_return;
        // Any alpha other than exactly 0 counts as shown: a run continued from 0.4 goes to 0
        // first, then to 1.
        g->alpha = g->alpha == 0.0f ? 1.0f : 0.0f;
    }
}

}  // namespace fw
