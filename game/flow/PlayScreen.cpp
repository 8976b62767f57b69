/*
 * Runs the play screen's part of a round: the choice of shape, the countdown from 60 seconds and
 * the progress gauge. Init draws the offered shapes and clears the last round, SelectButton
 * announces the chosen shape, StartTimer begins the countdown, and both the finish button and the
 * end of time pass through RequestFinish. The screen does not judge the round; it raises
 * SelectShapeAction and FinishAction and is told about progress from outside. The digits on show
 * are remembered, so that only changed ones are written.
 */
#include "game/flow/PlayScreen.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "framework/scene/BehaviourExtensions.h"
#include "framework/scene/SimpleMoveAnimation.h"
#include "framework/ui/UIFadeAnimation.h"
#include "framework/ui/UIMoveAnimation.h"
#include "framework/ui/UIScaleAnimation.h"
#include "game/pricking/RoundTimeline.h"

namespace game {

DALGONA_DEFINE_COMPONENT(PlayScreen)

using fw::BehaviourExtensions;

void ShapeInfo::Describe(eng::Fields<ShapeInfo>& f) {
    f.Field("ButtonSprite", &ShapeInfo::ButtonSprite)
        .Field("CrownSprite", &ShapeInfo::CrownSprite)
        .Field("CrownLitSprite", &ShapeInfo::CrownLitSprite)
        .Field("PreviewSprite", &ShapeInfo::PreviewSprite);
}

void PlayScreen::Describe(eng::Fields<PlayScreen>& f) {
    f.Field("shapeInfos", &PlayScreen::shapeInfos)
        .Field("stageGaugeAnim", &PlayScreen::stageGaugeAnim)
        .Field("gauge", &PlayScreen::gauge)
        .Field("levelText", &PlayScreen::levelText)
        .Field("timerSecondText", &PlayScreen::timerSecondText)
        .Field("timerMillisecondText", &PlayScreen::timerMillisecondText)
        .Field("partition", &PlayScreen::partition)
        .Field("minPartitionPosX", &PlayScreen::minPartitionPosX)
        .Field("maxPartitionPosX", &PlayScreen::maxPartitionPosX)
        .Field("crownBack", &PlayScreen::crownBack)
        .Field("crownActive", &PlayScreen::crownActive)
        .Field("selectButtons", &PlayScreen::selectButtons)
        .Field("selectButtonIcons", &PlayScreen::selectButtonIcons)
        .Field("previewIcon", &PlayScreen::previewIcon)
        .Field("finishButton", &PlayScreen::finishButton)
        .Field("crownGaugeColor", &PlayScreen::crownGaugeColor)
        .Field("warningTimerColor", &PlayScreen::warningTimerColor)
        .Field("warningTime", &PlayScreen::warningTime)
        .Field("timerPulse", &PlayScreen::timerPulse)
        .Field("timeUpText", &PlayScreen::timeUpText)
        .Field("goFade", &PlayScreen::goFade);
}

void PlayScreen::Awake() {
    for (int i = 0; i < 3 && i < int(selectButtons.size()); ++i)
        if (eng::Button* b = selectButtons[size_t(i)].Get()) {
            b->onClick.Add([this, i] { SelectButton(i); }, this);
            selectButtonAnims[size_t(i)] = b->GetComponent<fw::UIMoveAnimation>();
        }
    if (eng::Button* b = finishButton.Get()) b->onClick.Add([this] { RequestFinish(); }, this);
    if (eng::RectTransform* p = partition.Get())
        p->anchoredPosition = {
            // Places the marker at the winning share of the gauge: with ends at -100 and 100 and a
            // fraction of 0.8 it stands at 60.
            minPartitionPosX + (maxPartitionPosX - minPartitionPosX) * RoundTimeline::kWinFraction, 0};
    // The scene's own colours are kept here, before the crown or the warning tints anything. Init
    // restores them, so it must not run before this.
    if (eng::Image* g = gauge.Get()) gaugeColor = g->color;
    if (eng::Text* t = timerSecondText.Get()) timerColor = t->color;
    offeredShapes = {0, 0, 0};
    remainingShapes.clear();
    shapeCount = int(shapeInfos.size());
    if (shapeCount < 3) eng::Log::Error("PlayScreen: at least three shapes are needed. (" + name() + ")");
}

void PlayScreen::SetActive(eng::Component* c, bool value) {
    if (c) c->gameObject()->SetActive(value);
}

void PlayScreen::Init() {
    if (eng::Image* g = gauge.Get()) g->fillAmount = 0;
    // Drawing from a shrinking pool keeps the offers distinct. With five shapes, pick 1 takes
    // shape 1 and leaves 0 2 3 4, so a second pick of 1 takes shape 2. If the pool runs dry, the
    // remaining slots keep their earlier value.
    remainingShapes.clear();
    for (int i = 0; i < shapeCount; ++i) remainingShapes.push_back(i);
    for (size_t i = 0; i < 3 && !remainingShapes.empty(); ++i) {
        const int pick = eng::Random::Range(0, int(remainingShapes.size()));
        offeredShapes[i] = remainingShapes[size_t(pick)];
        remainingShapes.erase(remainingShapes.begin() + pick);
    }
    for (size_t i = 0; i < 3 && i < selectButtonIcons.size(); ++i)
        if (eng::Image* icon = selectButtonIcons[i].Get())
            if (size_t(offeredShapes[i]) < shapeInfos.size())
                icon->sprite = shapeInfos[size_t(offeredShapes[i])].ButtonSprite;
    shapeSelected = false;
    finished = false;
    // The finish button stays hidden until ShowFinishButton, which the first prick triggers.
    SetActive(finishButton.Get(), false);
    SetCrownLit(false);
    SetTimerWarning(false);
    ShowTimeUp(false);
    SetActive(goFade.Get(), false);
    SetActive(stageGaugeAnim.Get(), false);
}

void PlayScreen::SetCrownLit(bool lit) {
    crownLit = lit;
    // Enabling the crown plays its scale pop.
    SetActive(crownActive.Get(), lit);
    if (eng::Image* g = gauge.Get()) g->color = lit ? crownGaugeColor : gaugeColor;
}

void PlayScreen::SetTimerWarning(bool warning) {
    timerWarning = warning;
    if (eng::Text* t = timerSecondText.Get()) t->color = warning ? warningTimerColor : timerColor;
}

void PlayScreen::ShowTimeUp(bool value) {
    SetActive(timerSecondText.Get(), !value);
    SetActive(timerMillisecondText.Get(), !value);
    SetActive(timeUpText.Get(), value);
}

void PlayScreen::Show() {
    gameObject()->SetActive(true);
}

void PlayScreen::ResetRound(int levelNum) {
    if (eng::Text* t = levelText.Get()) {
        // Works on a copy, so the placeholder is still there next round. The format must contain
        // {0}: replace throws when find returns npos.
        std::string s = levelFormat;
        s.replace(s.find("{0}"), 3, std::to_string(levelNum));
        t->text = s;
    }
}

void PlayScreen::SelectButton(int buttonIndex) {
    // Only the first tap counts until Init clears the flag; the buttons may still be on screen,
    // moving out.
    if (shapeSelected) return;
    shapeSelected = true;
    const int shape = offeredShapes[size_t(buttonIndex)];
    SelectShapeAction.Invoke(shape);
    for (auto& anim : selectButtonAnims)
        if (fw::UIMoveAnimation* a = anim.Get()) a->StartAnimation(true, false, {});
    if (size_t(shape) < shapeInfos.size()) {
        const ShapeInfo& info = shapeInfos[size_t(shape)];
        if (eng::Image* c = crownBack.Get()) c->sprite = info.CrownSprite;
        if (eng::Image* c = crownActive.Get())
            c->sprite = info.CrownLitSprite ? info.CrownLitSprite : info.CrownSprite;
        if (eng::Image* p = previewIcon.Get()) p->sprite = info.PreviewSprite;
    }
    if (eng::Text* t = timerSecondText.Get()) t->text = "60";
    if (eng::Text* t = timerMillisecondText.Get()) t->text = "00";
    // The remembered digits must change together with the labels, because ShowTime skips values it
    // believes are already shown. The 60 matches the start of TimerRoutine, whose first ShowTime
    // therefore writes nothing and sets off no pulse.
    shownSeconds = 60;
    shownHundredths = 0;
    if (fw::SimpleMoveAnimation* g = stageGaugeAnim.Get()) {
        g->gameObject()->SetActive(true);
        g->StartAnimation(false);
    }
}

void PlayScreen::StartTimer() {
    SetTimerWarning(false);
    ShowTimeUp(false);
    // Re-enabling the label replays its fade (and any pop beside it) from the start.
    SetActive(goFade.Get(), false);
    SetActive(goFade.Get(), true);
    // The handle is kept in timerRoutine so that RequestFinish can stop the countdown.
    BehaviourExtensions::SafeStartRoutine(this, timerRoutine, TimerRoutine());
}

namespace {
// "D2" formatting into an existing string: the label keeps its buffer, so a countdown frame allocates
// nothing.
void WriteTwoDigits(std::string& out, int v) {
    // Twelve bytes hold the longest 32-bit int, eleven characters with its sign, and the
    // terminator. A 7 becomes "07".
    char buf[12];
    const int n = std::snprintf(buf, sizeof buf, "%02d", v);
    out.assign(buf, size_t(n));
}
}  // namespace

void PlayScreen::ShowTime() {
    const int s = int(remainTime);
    // Cut off, not rounded, so the result stays within 0 to 99: 12.348 shows as 12 and 34.
    const int h = int((remainTime - float(s)) * 1000.0f) / 10;
    if (s != shownSeconds) {
        if (eng::Text* t = timerSecondText.Get()) WriteTwoDigits(t->text, s);
        // Checked only when the second changes, which gives one pulse a second. With a warning
        // time of 10, the change to 9 is the first to pulse, as 10 is shown while more than 10
        // seconds remain.
        if (remainTime < warningTime) PulseWarning();
    }
    if (h != shownHundredths)
        if (eng::Text* t = timerMillisecondText.Get()) WriteTwoDigits(t->text, h);
    shownSeconds = s;
    shownHundredths = h;
}

eng::Routine PlayScreen::TimerRoutine() {
    remainTime = 60;
    ShowTime();
    // The full time stands for one frame before anything is subtracted.
    co_await eng::NextFrame{};
    for (;;) {
        remainTime -= eng::Time::deltaTime();
        // The zeros are written directly, because remainTime is usually a little below zero by now
        // and ShowTime would format that.
        if (!(remainTime > 0)) {
            if (eng::Text* t = timerSecondText.Get()) t->text = "00";
            if (eng::Text* t = timerMillisecondText.Get()) t->text = "00";
            shownSeconds = shownHundredths = 0;
            ShowTimeUp(true);
            PulseTimer();
            // This also stops timerRoutine, the very routine that is running, so it stays the last
            // step before the return.
            RequestFinish();
            co_return;
        }
        ShowTime();
        co_await eng::NextFrame{};
    }
}

void PlayScreen::RequestFinish() {
    // The button and the timer can both get here; the flag lets FinishAction fire once a round. It
    // is set before the call, so a listener that leads back here returns at once.
    if (finished) return;
    finished = true;
    FinishAction.Invoke();
    SetActive(finishButton.Get(), false);
    BehaviourExtensions::SafeStopRoutine(this, timerRoutine);
}

void PlayScreen::ShowFinishButton() {
    SetActive(finishButton.Get(), true);
}

void PlayScreen::PulseWarning() {
    // The colour changes once and stays until the next reset, while the pulse repeats.
    if (!timerWarning) SetTimerWarning(true);
    PulseTimer();
}

void PlayScreen::PulseTimer() {
    fw::UIScaleAnimation* p = timerPulse.Get();
    // The time-up call also lands here, after the digits were hidden, so a pulse on an inactive
    // object is skipped.
    if (p && p->isActiveAndEnabled()) p->StartAnimation(false, false);
}

void PlayScreen::SetProgress(float value) {
    if (eng::Image* g = gauge.Get()) g->fillAmount = value;
    // Strictly above the bound, so reaching it exactly does not light the crown. Once lit it stays
    // lit until Init, and its pop is not replayed by later progress.
    if (value > RoundTimeline::kWinFraction && !crownLit) SetCrownLit(true);
}

}  // namespace game
