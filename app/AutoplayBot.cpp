#include "AutoplayBot.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "PointerDriver.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/flow/MainScene.h"
#include "game/flow/MainUI.h"
#include "game/flow/PlayScreen.h"
#include "game/pricking/Focus.h"
#include "game/stage/World.h"

namespace app {
namespace {
long ResidentKiB() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// A steady hand: a little under one prick cell of a typical outline per frame at 60 frames per second,
// so one lap covers nearly every cell.
constexpr float kTraceSpeed = 0.09f;
// How long a person looks before pressing something that just appeared.
constexpr double kSettle = 0.8;
constexpr double kGlide = 0.7;  // the needle takes 0.5 s to reach the finger
}  // namespace

AutoplayBot::AutoplayBot(std::vector<float> c, int r, bool finish)
    : coverages(c.empty() ? std::vector<float>{0.95f} : std::move(c)), rounds(r), pressFinish(finish) {}

bool AutoplayBot::Attach(game::MainScene* scene) {
    if (!scene || !scene->world() || !scene->world()->focus) return false;
    focus = scene->world()->focus;
    focus->PrickStartAction += [this] { prickingStarted = true; };
    // The UI root caches its screens on its first frame; ask it directly, it is right after loading.
    if (auto* play = scene->mainUI() ? scene->mainUI()->GetScreen<game::PlayScreen>() : nullptr)
        play->FinishAction += [this] { finishRequested = true; };
    return true;
}

void AutoplayBot::Enter(State s) {
    state = s;
    stateStart = eng::Time::unscaledTimeAsDouble();
    seenAt = -1;
}

bool AutoplayBot::ClickWhenActive(const char* name, double settle) {
    eng::GameObject* ui = PointerDriver::FindActiveUi(name);
    const double now = eng::Time::unscaledTimeAsDouble();
    if (!ui || !PointerDriver::Reachable(ui)) {  // not there yet, or a dialog covers it
        seenAt = -1;
        return false;
    }
    if (seenAt < 0) seenAt = now;
    if (now - seenAt < settle) return false;
    releaseAt = PointerDriver::CentreOf(ui);
    eng::Log::Info("autoplay: press " + std::string(name) + " at " + std::to_string(int(releaseAt.x)) + "," +
                   std::to_string(int(releaseAt.y)));
    PointerDriver::Down(releaseAt);
    releasePending = true;
    seenAt = -1;
    return true;
}

glm::vec3 AutoplayBot::OutlinePoint(float distance) const {
    const auto& points = focus->PathPoints();
    const size_t n = points.size();
    const float total = cumulative.empty() ? 0 : cumulative.back();
    if (n < 2 || total <= 0) return n ? points[0]->position() : glm::vec3(0);
    float d = std::fmod(distance, total);
    size_t i = 0;
    while (i + 1 < cumulative.size() && cumulative[i + 1] < d) ++i;
    const glm::vec3 a = points[i % n]->position(), b = points[(i + 1) % n]->position();
    const float seg = cumulative[i + 1] - cumulative[i];
    return seg > 0 ? a + (b - a) * ((d - cumulative[i]) / seg) : a;
}

float AutoplayBot::StepAlong(float distance, float wanted) const {
    // Slow down on short segments (corners) so that every tenth of every segment gets a frame.
    const float total = cumulative.empty() ? 0 : cumulative.back();
    if (total <= 0) return wanted;
    const float d = std::fmod(distance, total);
    size_t i = 0;
    while (i + 1 < cumulative.size() && cumulative[i + 1] < d) ++i;
    const float cell = (cumulative[std::min(i + 1, cumulative.size() - 1)] - cumulative[i]) / 10.0f;
    return cell > 0 ? std::min(wanted, 0.7f * cell) : wanted;
}

void AutoplayBot::Update() {
    if (releasePending) {  // a click releases on the frame after its press
        PointerDriver::Up(releaseAt);
        releasePending = false;
        return;
    }
    if (!focus) return;
    const double now = eng::Time::unscaledTimeAsDouble();
    switch (state) {
        case State::WaitTitle:
            if (ClickWhenActive("StartButton", kSettle)) {
                prickingStarted = false;
                finishRequested = false;
                Enter(State::WaitChoice);
            }
            break;
        case State::WaitChoice: {
            const std::string button = "SelectButton" + std::to_string(round % 3);
            if (ClickWhenActive(button.c_str(), kSettle)) Enter(State::WaitPricking);
            break;
        }
        case State::WaitPricking:
            if (!prickingStarted) break;
            if (Coverage() <= 0) {
                Enter(State::AfterTrace);
                break;
            }
            cumulative.assign(1, 0.0f);
            {
                const auto& points = focus->PathPoints();
                for (size_t i = 0; i < points.size(); ++i)
                    cumulative.push_back(
                        cumulative.back() +
                        glm::length(points[(i + 1) % points.size()]->position() - points[i]->position()));
            }
            travelled = 0;
            lapStart = 0;
            lapProgress = -1;
            Enter(State::Tracing);
            break;
        case State::Tracing: {
            glm::vec2 pixel;
            // A slight wobble across the line, as a real hand has, well inside the outline's tolerance.
            glm::vec3 p = OutlinePoint(travelled);
            p.x += 0.004f * std::sin(float(now) * 7.0f);
            if (!PointerDriver::WorldToWindow(p, pixel)) break;
            if (finishRequested) {  // the countdown ran out first
                if (pointerDown) PointerDriver::Up(pixel);
                pointerDown = false;
                Enter(State::WaitResult);
                break;
            }
            if (!pointerDown) {
                PointerDriver::Down(pixel);
                pointerDown = true;
                break;
            }
            PointerDriver::Move(pixel);
            if (now - stateStart > kGlide)
                travelled += StepAlong(travelled, kTraceSpeed * eng::Time::unscaledDeltaTime());
            // A lap that added almost nothing means the rest of the outline cannot be reached (corners shadow
            // a few cells): a person would stop there too.
            const float total = cumulative.back();
            if (total > 0 && travelled >= lapStart + total) {
                const bool stalled = focus->Progress() < lapProgress + 0.01f;
                lapStart = travelled;
                lapProgress = focus->Progress();
                if (stalled) {
                    PointerDriver::Up(pixel);
                    pointerDown = false;
                    Enter(State::AfterTrace);
                    break;
                }
            }
            if (focus->Progress() >= Coverage()) {
                PointerDriver::Up(pixel);
                pointerDown = false;
                Enter(State::AfterTrace);
            }
            break;
        }
        case State::AfterTrace:
            if (pressFinish && ClickWhenActive("FinishButton", 0.3)) Enter(State::WaitResult);
            if (PointerDriver::FindActiveUi("NextButton")) Enter(State::WaitResult);
            break;
        case State::WaitResult:
            // A dialog offered over the result (rate the app) is declined first, as a hurried player would.
            if (PointerDriver::FindActiveUi("NotNow")) {
                ClickWhenActive("NotNow", 0.5);
                break;
            }
            if (ClickWhenActive("NextButton", 1.0)) {
                ++round;
                // One line a round, so long runs can show that objects and memory stay flat.
                eng::Log::Info("autoplay: round " + std::to_string(round) + " done, live objects " +
                               std::to_string(eng::World::Current().LiveObjectCount()) +
                               ", resident memory " + std::to_string(ResidentKiB()) + " KiB");
                Enter(State::BackToTitle);
            }
            break;
        case State::BackToTitle:
            // The round ends once the title is back, so its reset is part of the round.
            if (PointerDriver::FindActiveUi("StartButton"))
                Enter(round >= rounds ? State::Done : State::WaitTitle);
            break;
        case State::Done:
            break;
    }
}

}  // namespace app
