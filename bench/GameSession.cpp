/*
 * Plays whole rounds of the real game scene through injected pointer input, while Step charges
 * heap allocations to the meter in use. A round goes from StartRound through Trace and
 * FinishRound, or Judge and AwaitResult separately, to BackToTitle. Events from the scene set
 * flags and counters that the waits poll between frames. Each stage relies on the one before it,
 * and a stage that fails returns false and leaves its reason in error.
 */
#include "GameSession.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "AllocCounter.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/SceneLoader.h"
#include "engine/Screen.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/services/AccessManager.h"
#include "game/flow/LoseScreen.h"
#include "game/flow/MainScene.h"
#include "game/flow/MainUI.h"
#include "game/flow/PlayScreen.h"
#include "game/flow/TitleScreen.h"
#include "game/flow/WinScreen.h"
#include "game/pricking/Dalgona.h"
#include "game/pricking/Focus.h"
#include "game/stage/World.h"

namespace bench {
namespace {
constexpr int kScreenWait = 600;  // frames a screen may take to appear (10 s)

bool Shown(const eng::Component* c) {
    return c && c->gameObject()->activeInHierarchy();
}

glm::vec2 Centre(const eng::Component* c) {
    return eng::RectTransformUtility::GetScreenCenter(c->gameObject()->rectTransform());
}

// Whether the top-most UI under the button's centre is the button or a child of it.
bool Reachable(const eng::Button* button) {
    if (!Shown(button)) return false;
    eng::EventSystem* events = eng::EventSystem::current();
    // Without an event system there is nothing to test against, so being shown is enough.
    if (!events) return true;
    // Kept between calls so that polling reuses its storage; this makes the function unfit for
    // several threads at once.
    static std::vector<eng::RaycastResult> hits;
    hits.clear();
    events->RaycastAll(Centre(button), hits);
    // Only the front hit counts. Walking up from it accepts a label inside the button, while an
    // unrelated object on top fails the test.
    for (const eng::GameObject* o = hits.empty() ? nullptr : hits.front().gameObject.Get(); o;
         o = o->parent())
        if (o == button->gameObject()) return true;
    return false;
}

// Outline length up to each path point (the last entry closes the loop).
std::vector<float> Cumulative(const game::Focus& focus) {
    // For n points this gives n + 1 entries: a square with sides of 1 yields 0, 1, 2, 3, 4, where
    // the last is the full perimeter.
    const auto& p = focus.PathPoints();
    std::vector<float> out{0.0f};
    for (size_t i = 0; i < p.size(); ++i)
        out.push_back(out.back() + glm::length(p[(i + 1) % p.size()]->position() - p[i]->position()));
    return out;
}
}  // namespace

GameSession::GameSession(uint32_t seed, glm::ivec2 screen) {
    eng::Screen::SetSize(screen.x, screen.y);
    eng::Random::InitState(seed);
    // A player who has rated the game already: the rating dialog after a win would cover the next
    // button once, in the first session of the day only, and make the rounds unlike one another.
    fw::AccessManager::SetRateApp(true);
    std::string why;
    if (!eng::SceneLoader::LoadScene("scenes/Game.json", why)) {
        Fail("the game scene did not load: " + why);
        return;
    }
    scene = game::MainScene::Find();
    if (!scene || !scene->world() || !scene->world()->focus) {
        Fail("the game scene has no scene controller or pricking controller");
        return;
    }
    focus = scene->world()->focus.Get();
    // The handlers capture this, so the session must not move while the scene can raise them.
    focus->PrickStartAction += [this] { prickingStarted = true; };
    if (game::Dalgona* candy = focus->dalgona.Get()) candy->ShatterAction += [this](int) { ++bursts; };
    Steps(3);
    if (!StepUntil([this] { return TitleShown(); }, kScreenWait)) Fail("the title did not show");
}

// The count is taken right around the world step, leaving the session's own bookkeeping out. A
// frame in which the candy bursts goes to burstMeter when one is set, and then not to meter, so
// the spike does not blur the ordinary frames.
void GameSession::Step() {
    const int burstsBefore = bursts;
    const std::size_t before = Allocations();
    world.Step(kStep);
    FrameMeter* m = burstMeter && bursts != burstsBefore ? burstMeter : meter;
    if (!m) return;
    const std::size_t made = Allocations() - before;
    m->allocations += made;
    m->frames += 1;
    m->framesAllocating += made != 0 ? 1 : 0;
}

// Keeps the first reason, since later failures tend to follow from it, and returns false so that
// callers can return the call itself.
bool GameSession::Fail(const std::string& why) {
    if (error.empty()) error = why;
    return false;
}

bool GameSession::TitleShown() const {
    return Shown(scene->mainUI()->titleScreen.Get());
}
bool GameSession::PlayShown() const {
    return Shown(scene->mainUI()->playScreen.Get());
}
bool GameSession::WinShown() const {
    return Shown(scene->mainUI()->winScreen.Get());
}
bool GameSession::LoseShown() const {
    return Shown(scene->mainUI()->loseScreen.Get());
}

bool GameSession::Tap(eng::Button* button, const char* what) {
    if (!button) return Fail(std::string(what) + " is not set");
    // A button flies or fades in, and a logo or a dialog may still cover it: wait until a tap on its
    // centre would reach it, then a little longer, as a person would.
    if (!StepUntil([button] { return Reachable(button); }, kScreenWait))
        return Fail(std::string(what) + " did not become reachable");
    Steps(30);
    bool clicked = false;
    // The listener refers to a local variable, so it has to be removed before this function
    // returns.
    const int id = button->onClick.Add([&clicked] { clicked = true; });
    const glm::vec2 at = Centre(button);
    // Press and release each get a frame of their own, so the game sees both states.
    eng::Input::InjectPointerDown(at);
    Step();
    eng::Input::InjectPointerUp(at);
    Step();
    button->onClick.Remove(id);
    return clicked || Fail(std::string("a tap on ") + what + " did not click it");
}

bool GameSession::StartRound() {
    game::MainUI* ui = scene->mainUI();
    // Cleared before the taps; a flag left from the previous round would end the wait below at
    // once.
    prickingStarted = false;
    if (!Tap(ui->titleScreen->startButton.Get(), "the start button")) return false;
    if (!StepUntil([this] { return PlayShown(); }, kScreenWait)) return Fail("the play screen did not show");
    game::PlayScreen* play = ui->playScreen.Get();
    if (play->selectButtons.empty()) return Fail("the play screen has no shape buttons");
    if (!Tap(play->selectButtons[0].Get(), "the first shape button")) return false;
    if (!StepUntil([this] { return prickingStarted; }, kScreenWait)) return Fail("pricking did not start");
    if (focus->PathPoints().size() < 2) return Fail("the chosen shape has no outline");
    // Must be rebuilt every round, because OutlinePixel and Trace index it alongside the current
    // path points.
    outline = Cumulative(*focus);
    return true;
}

// Maps a distance along the outline to a screen pixel, wrapping past the end. On a square with
// sides of 1, a distance of 5.25 wraps to 1.25, selects segment 1 and lands a quarter of the way
// along it.
glm::vec2 GameSession::OutlinePixel(float distance) const {
    const auto& p = focus->PathPoints();
    const std::vector<float>& c = outline;
    const float d = std::fmod(distance, c.back());
    size_t i = 0;
    while (i + 2 < c.size() && c[i + 1] < d) ++i;
    const float seg = c[i + 1] - c[i];
    const glm::vec3 a = p[i]->position(), b = p[(i + 1) % p.size()]->position();
    // A segment between two coincident points has no length to divide by, so its start is used.
    const glm::vec3 w = seg > 0 ? a + (b - a) * ((d - c[i]) / seg) : a;
    const glm::vec3 s = eng::Camera::main()->WorldToScreenPoint(w);
    return {s.x, s.y};
}

bool GameSession::Trace(float coverage) {
    travelled = 0;
    pointer = OutlinePixel(0);
    eng::Input::InjectPointerDown(pointer);
    Steps(60);  // the needle glides onto the finger
    const std::vector<float>& c = outline;
    // A little under one prick cell of the current segment a frame, so that every cell gets a frame.
    const int maxFrames = 60 * 60;
    // Progress decides when to stop, not distance, so the pointer may go round more than once;
    // 3600 frames is the limit.
    for (int frame = 0; frame < maxFrames && focus->Progress() < coverage; ++frame) {
        const float d = std::fmod(travelled, c.back());
        size_t i = 0;
        while (i + 2 < c.size() && c[i + 1] < d) ++i;
        // A segment of length 2 gives 0.7 * 2 / 10 = 0.14 a frame, about 15 frames to cross it.
        // The floor of 1e-4 keeps the pointer moving over a segment of zero length.
        travelled += std::max(0.7f * (c[i + 1] - c[i]) / 10.0f, 1e-4f);
        pointer = OutlinePixel(travelled);
        eng::Input::InjectPointerMove(pointer);
        Step();
    }
    return focus->Progress() >= coverage || Fail("the trace did not reach its coverage");
}

bool GameSession::FinishRound(bool expectWin) {
    return Judge() && AwaitResult(expectWin);
}

// Stops at the burst or the result screen, whichever comes first, so a caller can step through the
// burst itself before calling AwaitResult.
bool GameSession::Judge() {
    eng::Input::InjectPointerUp(pointer);
    Step();
    // Read before the tap, because the burst may already happen during the frames Tap steps.
    const int burstsBefore = bursts;
    if (!Tap(scene->mainUI()->playScreen->finishButton.Get(), "the finish button")) return false;
    return StepUntil([&] { return bursts != burstsBefore || WinShown() || LoseShown(); }, kScreenWait) ||
           Fail("the candy neither burst nor did a result screen show");
}

bool GameSession::AwaitResult(bool expectWin) {
    if (!StepUntil([this] { return WinShown() || LoseShown(); }, kScreenWait))
        return Fail("no result screen showed");
    return (expectWin ? WinShown() : LoseShown()) ||
           Fail(expectWin ? "the round was lost" : "the round was won");
}

int GameSession::AwakeFragments() const {
    int awake = 0;
    // Looks at root objects only; a fragment parented under another object is not counted.
    for (const auto& root : world.Roots()) {
        if (!root->IsAlive() || !root->activeInHierarchy() ||
            root->name.find("_fragment_") == std::string::npos)
            continue;
        if (const auto* body = root->GetComponent<eng::Rigidbody>();
            body && body->enabled() && !body->IsSleeping())
            ++awake;
    }
    return awake;
}

bool GameSession::BackToTitle() {
    game::MainUI* ui = scene->mainUI();
    // Assumes a result screen is up: whenever the win screen is not shown, the lose screen's
    // button is taken.
    eng::Button* next = WinShown() ? ui->winScreen->nextButton.Get() : ui->loseScreen->nextButton.Get();
    if (!Tap(next, "the next button")) return false;
    return StepUntil([this] { return TitleShown(); }, kScreenWait) || Fail("the title did not show again");
}

}  // namespace bench
