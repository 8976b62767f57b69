#pragma once
#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/Action.h"
#include "engine/Reflection.h"
#include "framework/ui/BaseScreen.h"

namespace eng {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace eng
namespace fw {
class SimpleMoveAnimation;
class UIFadeAnimation;
class UIMoveAnimation;
class UIScaleAnimation;
}  // namespace fw

namespace game {

/// The sprites of one candy shape on the play screen.
struct ShapeInfo {
    std::shared_ptr<eng::Sprite> ButtonSprite;
    std::shared_ptr<eng::Sprite> CrownSprite;
    /// The gold crown shown once the progress passes 80 %.
    std::shared_ptr<eng::Sprite> CrownLitSprite;
    std::shared_ptr<eng::Sprite> PreviewSprite;
    /// Lists the record's fields.
    static void Describe(eng::Fields<ShapeInfo>& f);
};

/// The screen shown while a round is played: three shapes to choose from, the 60 s countdown, the
/// progress gauge with its crown above 80 %, the level, the preview and the finish button. Above 80 %
/// the crown turns gold with a pop and the gauge takes the crown's colour; in the last 10 s the timer
/// turns red and pulses every second, and at zero it reads "Time up"; "Go!" flashes as the countdown
/// starts.
class PlayScreen : public fw::BaseScreen {
    DALGONA_COMPONENT(PlayScreen, fw::BaseScreen)
  public:
    static constexpr const char* levelFormat = "LEVEL {0}";

    eng::Action<int> SelectShapeAction;
    eng::Action<> FinishAction;
    std::vector<ShapeInfo> shapeInfos;
    eng::Ref<fw::SimpleMoveAnimation> stageGaugeAnim;
    eng::Ref<eng::Image> gauge;
    eng::Ref<eng::Text> levelText;
    eng::Ref<eng::Text> timerSecondText;
    eng::Ref<eng::Text> timerMillisecondText;
    eng::Ref<eng::RectTransform> partition;
    float minPartitionPosX = -400;
    float maxPartitionPosX = 400;
    eng::Ref<eng::Image> crownBack;
    eng::Ref<eng::Image> crownActive;
    std::vector<eng::Ref<eng::Button>> selectButtons;
    std::vector<eng::Ref<eng::Image>> selectButtonIcons;
    eng::Ref<eng::Image> previewIcon;
    eng::Ref<eng::Button> finishButton;
    /// The gauge fill's colour while the crown is lit (the scene's own colour is the normal one).
    glm::vec4 crownGaugeColor{1.0f, 0.78f, 0.2f, 1.0f};
    /// The seconds' colour in the last 10 s (the scene's own colour is the normal one).
    glm::vec4 warningTimerColor{0.85f, 0.15f, 0.1f, 1.0f};
    /// Seconds left from which the timer warns.
    float warningTime = 10;
    /// The pop played on the timer at every second of the warning and at time up.
    eng::Ref<fw::UIScaleAnimation> timerPulse;
    /// The label that replaces the digits when the countdown reaches zero.
    eng::Ref<eng::Text> timeUpText;
    /// The "Go!" label's fade, played when the countdown starts.
    eng::Ref<fw::UIFadeAnimation> goFade;
    /// Lists the scene-set fields.
    static void Describe(eng::Fields<PlayScreen>& f);

    void Awake() override;
    void Init() override;
    void Show() override;
    void OnClickBackButton() override {}
    /// Shows the level number in the level label.
    void ResetRound(int levelNum);
    /// Starts (or restarts) the 60 s countdown.
    void StartTimer();
    void ShowFinishButton();
    /// Fills the gauge; above 0.8 the crown lights (gold, with a pop) and the gauge changes colour until
    /// the next Init.
    void SetProgress(float value);

    const std::array<int, 3>& OfferedShapes() const { return offeredShapes; }
    float RemainTime() const { return remainTime; }
    bool ShapeSelected() const { return shapeSelected; }
    /// True while the crown is lit.
    bool CrownLit() const { return crownLit; }
    /// True while the timer shows its last-seconds warning (red, pulsing) or time up.
    bool TimerWarning() const { return timerWarning; }

  private:
    void SelectButton(int buttonIndex);
    void RequestFinish();
    eng::Routine TimerRoutine();
    void ShowTime();
    void SetActive(eng::Component* c, bool value);
    /// Lights or unlights the crown and recolours the gauge with it.
    void SetCrownLit(bool lit);
    /// Switches the timer between its normal look and the red warning.
    void SetTimerWarning(bool warning);
    /// Replaces the digits with the time-up label, or brings them back.
    void ShowTimeUp(bool value);
    /// Turns the timer red if it is not yet and pops it.
    void PulseWarning();
    /// Plays the timer's pop once.
    void PulseTimer();

    std::array<eng::Ref<fw::UIMoveAnimation>, 3> selectButtonAnims;
    std::array<int, 3> offeredShapes{0, 0, 0};
    bool shapeSelected = false;
    bool finished = false;
    int shapeCount = 0;
    std::vector<int> remainingShapes;
    float remainTime = 0;
    eng::RoutineHandle timerRoutine;
    bool crownLit = false;
    bool timerWarning = false;
    glm::vec4 gaugeColor{1.0f};
    glm::vec4 timerColor{1.0f};
    // Two-digit labels built without allocating, reused every frame of the countdown.
    int shownSeconds = -1, shownHundredths = -1;
};

}  // namespace game
