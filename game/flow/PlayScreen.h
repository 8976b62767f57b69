#pragma once
#include <array>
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
class UIMoveAnimation;
}  // namespace fw

namespace game {

/// The sprites of one candy shape on the play screen.
struct ShapeInfo {
    std::shared_ptr<eng::Sprite> ButtonSprite;
    std::shared_ptr<eng::Sprite> CrownSprite;
    std::shared_ptr<eng::Sprite> PreviewSprite;
    /// Lists the record's fields.
    static void Describe(eng::Fields<ShapeInfo>& f);
};

/// The screen shown while a round is played: three shapes to choose from, the 60 s countdown, the
/// progress gauge with its crown above 80 %, the level, the preview and the finish button.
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
    /// Fills the gauge; above 0.8 the crown lights until the next Init.
    void SetProgress(float value);

    const std::array<int, 3>& OfferedShapes() const { return offeredShapes; }
    float RemainTime() const { return remainTime; }
    bool ShapeSelected() const { return shapeSelected; }

  private:
    void SelectButton(int buttonIndex);
    void RequestFinish();
    eng::Routine TimerRoutine();
    void ShowTime();
    void SetActive(eng::Component* c, bool value);

    std::array<eng::Ref<fw::UIMoveAnimation>, 3> selectButtonAnims;
    std::array<int, 3> offeredShapes{0, 0, 0};
    bool shapeSelected = false;
    bool finished = false;
    int shapeCount = 0;
    std::vector<int> remainingShapes;
    float remainTime = 0;
    eng::RoutineHandle timerRoutine;
    // Two-digit labels built without allocating, reused every frame of the countdown.
    int shownSeconds = -1, shownHundredths = -1;
};

}  // namespace game
