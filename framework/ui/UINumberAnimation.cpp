/*
 * Counts an integer up or down in a text label. Init sets the number and its surrounding strings
 * at once, while StartAnimation runs AnimateRoutine, which interpolates from the current number
 * and rewrites the label each frame. Both go through UpdateText, and number always holds the value
 * last composed for the label, so a new count begins from what the user sees.
 */
#include "framework/ui/UINumberAnimation.h"

#include <charconv>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "framework/scene/BehaviourExtensions.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(UINumberAnimation)

void UINumberAnimation::Describe(eng::Fields<UINumberAnimation>& f) {
    f.Field("useRealTime", &UINumberAnimation::useRealTime)
        .Field("animTime", &UINumberAnimation::animTime)
        .Field("delayTime", &UINumberAnimation::delayTime);
}

void UINumberAnimation::Awake() {
    text = GetComponent<eng::Text>();
    if (!text)
        eng::Log::Warning("UINumberAnimation: needs a Text on its object. (" + gameObject()->Path() + ")");
    stringBuilder.reserve(64);
}

void UINumberAnimation::Init(int value, const std::string& pre, const std::string& post) {
    // Stopping comes first, since a count still running would overwrite the new value on its next
    // frame.
    StopAllRoutines();
    animateRoutine = {};
    number = value;
    prefix = pre;
    postfix = post;
    UpdateText();
}

void UINumberAnimation::StartAnimation(int toNumber) {
    BehaviourExtensions::SafeStartRoutine(this, animateRoutine, AnimateRoutine(toNumber));
}

void UINumberAnimation::SetBestFit(bool value) {
    if (eng::Text* t = text.Get()) t->resizeTextForBestFit = value;
}

void UINumberAnimation::UpdateText() {
    stringBuilder.clear();
    stringBuilder += prefix;
    // Sixteen characters are ample for a 32-bit int, whose longest form, -2147483648, takes 11.
    // to_chars adds no terminator, hence the append by range.
    char digits[16];
    const auto r = std::to_chars(digits, digits + sizeof digits, number);
    stringBuilder.append(digits, r.ptr);
    stringBuilder += postfix;
    // Assigning into the label's own string reuses its buffer once it is long enough.
    if (eng::Text* t = text.Get()) t->text = stringBuilder;
}

eng::Routine UINumberAnimation::AnimateRoutine(int toNumber) {
    float curTime = 0;
    const int fromNumber = number;
    if (delayTime != 0) {
        const eng::WaitForSeconds wait(delayTime);
        co_await wait;
    }
    for (;;) {
        // Tested before the division, so an animTime of 0 jumps straight to toNumber. Assigning
        // the target also avoids any rounding in the last value.
        if (curTime >= animTime) {
            number = toNumber;
            UpdateText();
            co_return;
        }
        const float t = curTime / animTime;
        // In double, so that neither the span nor a number near the ends of int overflows.
        number = int(std::trunc(double(fromNumber) + (double(toNumber) - double(fromNumber)) * t));
        UpdateText();
        co_await eng::NextFrame{};
        curTime += useRealTime ? eng::Time::unscaledDeltaTime() : eng::Time::deltaTime();
    }
}

}  // namespace fw
