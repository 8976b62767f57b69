#pragma once
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/World.h"

namespace eng {
class Button;
}
namespace game {
class Focus;
class MainScene;
}  // namespace game

namespace bench {

/// The game scene in a world of its own, headless, played the way a person would: taps on the
/// buttons' centres and a pointer dragged along the candy's outline. Every call steps the world at
/// 1/60 s and returns false (with the reason in error) when the game did not get where it should.
class GameSession {
  public:
    /// Heap allocations of the frames stepped while it is attached (meter).
    struct FrameMeter {
        std::size_t allocations = 0;
        int frames = 0;
        int framesAllocating = 0;
    };

    static constexpr double kStep = 1.0 / 60.0;

    /// Sizes the screen (portrait phone unless told), seeds the engine's random generator, loads the
    /// game scene and steps until the title shows.
    explicit GameSession(uint32_t seed = 7, glm::ivec2 screen = {1080, 1920});
    bool ok() const { return error.empty(); }

    void Step();
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) Step();
    }
    /// Steps until the predicate holds, at most maxFrames frames; whether it held.
    template <class Pred>
    bool StepUntil(Pred pred, int maxFrames) {
        for (int i = 0; i < maxFrames && !pred(); ++i) Step();
        return pred();
    }

    /// Presses on the button's centre, releases a frame later; whether its click went through.
    bool Tap(eng::Button* button, const char* what);

    /// From the title: the start button, the first offered shape, until the needle is handed over.
    bool StartRound();
    /// Holds the pointer on the outline's start, lets the needle glide onto it, then drags along the
    /// outline at a steady hand's pace until the progress reaches coverage; the pointer stays down.
    bool Trace(float coverage);
    /// Lifts the pointer, taps the finish button and steps until the win (or lose) screen shows.
    bool FinishRound(bool expectWin);
    /// The first half of FinishRound: lifts the pointer, taps the finish button and steps until the
    /// candy bursts or the win screen shows.
    bool Judge();
    /// The second half: steps until the result screen shows, which must be the expected one.
    bool AwaitResult(bool expectWin);
    /// Candy fragments with a body that is awake.
    int AwakeFragments() const;
    /// Taps the result screen's next button and steps until the title shows again.
    bool BackToTitle();

    /// Screen pixel of the outline point at a distance (world units, wrapping) from its first point;
    /// for the outline of the round StartRound began.
    glm::vec2 OutlinePixel(float distance) const;

    bool TitleShown() const;
    bool PlayShown() const;
    bool WinShown() const;
    bool LoseShown() const;

    eng::World world;
    eng::World::Scope current{world};
    /// When set, every frame stepped adds its allocations here (the driver's own work between frames
    /// is left out).
    FrameMeter* meter = nullptr;
    /// When set, the frame in which the candy bursts counts here instead of in meter.
    FrameMeter* burstMeter = nullptr;
    game::MainScene* scene = nullptr;
    game::Focus* focus = nullptr;
    std::string error;

  private:
    bool Fail(const std::string& why);
    bool prickingStarted = false;
    int bursts = 0;              // the candy's bursts so far
    std::vector<float> outline;  // outline length up to each path point, the last closing the loop
    float travelled = 0;
    glm::vec2 pointer{0};
};

}  // namespace bench
