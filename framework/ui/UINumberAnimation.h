#pragma once
#include <string>

#include "engine/Behaviour.h"
#include "engine/Reflection.h"
#include "engine/Routine.h"

namespace eng {
class Text;
}

namespace fw {

/// Shows an integer in the text label on its object, with a prefix and a postfix, and counts it to a
/// new value over animTime.
class UINumberAnimation : public eng::Behaviour {
    DALGONA_COMPONENT(UINumberAnimation, eng::Behaviour)
  public:
    bool useRealTime = true;
    float animTime = 0.2f;
    /// Scaled seconds before counting; exactly 0 means none.
    float delayTime = 0;
    /// Lists the serialized fields.
    static void Describe(eng::Fields<UINumberAnimation>& f);

    void Awake() override;
    /// Drops a count in progress and shows number between prefix and postfix.
    void Init(int number, const std::string& prefix = {}, const std::string& postfix = {});
    /// Counts from the number shown to toNumber.
    void StartAnimation(int toNumber);
    /// Switches the label's best-fit sizing on or off.
    void SetBestFit(bool value);
    /// The number shown.
    int Number() const { return number; }

  private:
    void UpdateText();
    eng::Routine AnimateRoutine(int toNumber);

    eng::Ref<eng::Text> text;
    std::string stringBuilder;
    std::string prefix, postfix;
    int number = 0;
    eng::RoutineHandle animateRoutine;
};

}  // namespace fw
