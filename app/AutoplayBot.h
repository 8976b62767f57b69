#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace game {
class Focus;
class MainScene;
}  // namespace game

namespace app {

/// Plays rounds like a person, through injected pointer input only: start, pick a shape, wait for the
/// needle, trace the outline at a steady hand's speed until the progress reaches the round's coverage
/// (0: never touch the candy), press finish (unless told not to), then next.
class AutoplayBot {
  public:
    AutoplayBot(std::vector<float> coverages, int rounds, bool pressFinish);
    /// Finds the game; false when the scene has none.
    bool Attach(game::MainScene* scene);
    /// Once a frame, before the world steps.
    void Update();
    bool Done() const { return state == State::Done; }
    int RoundsPlayed() const { return round; }

  private:
    enum class State {
        WaitTitle,
        WaitChoice,
        WaitPricking,
        Tracing,
        AfterTrace,
        WaitResult,
        BackToTitle,
        Done
    };
    void Enter(State s);
    bool ClickWhenActive(const char* name, double settle);
    float Coverage() const { return coverages[size_t(round) % coverages.size()]; }
    glm::vec3 OutlinePoint(float distance) const;
    float StepAlong(float distance, float wanted) const;

    std::vector<float> coverages;
    int rounds;
    bool pressFinish;
    eng::Ref<game::Focus> focus;
    State state = State::WaitTitle;
    double stateStart = 0;
    double seenAt = -1;
    int round = 0;
    bool prickingStarted = false;
    bool finishRequested = false;
    bool pointerDown = false;
    bool releasePending = false;
    glm::vec2 releaseAt{0};
    float travelled = 0;
    float lapStart = 0;
    float lapProgress = -1;
    std::vector<float> cumulative;  // outline length up to each point
};

}  // namespace app
