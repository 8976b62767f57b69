#pragma once
#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "AutoplayBot.h"
#include "CommandLine.h"
#include "GameTrace.h"
#include "InputScript.h"

namespace game {
class Focus;
}

namespace app {

/// The command line's per-frame helpers (trace, input script, bot) for one run, used by both the
/// headless and the desktop front ends.
class SessionTools {
  public:
    /// Builds what the options ask for after the scene loaded; false with the reason on a bad script
    /// or when the bot or trace needs the game and the scene has none.
    bool Init(const Options& options, std::string& error);
    /// Before each world step: injects scripted and bot input.
    void BeforeFrame();
    /// After each world step: reports screen changes.
    void AfterFrame();
    /// True once the bot has played all its rounds.
    bool BotDone() const { return bot && bot->Done(); }
    bool HasBot() const { return bot != nullptr; }
    /// True from a round's pricking start to its judgement (watched only when --fps asks for figures).
    bool Pricking() const { return pricking; }
    /// Outline cells covered since the last call (counted only when --fps asks for figures).
    int TakeNewCells() {
        const int n = newCells;
        newCells = 0;
        return n;
    }
    /// Frames (while pricking, pointer held, needle not gliding) in which the pointer moved, and how
    /// many of them already have the needle at the pointer's new place when the frame is drawn.
    int pointerMoves() const { return moves; }
    int needleSameFrame() const { return sameFrame; }
    /// The JSON line --dump prints: every preference and the text of every active label.
    static std::string Dump();

  private:
    std::unique_ptr<GameTrace> trace;
    std::unique_ptr<InputScript> script;
    std::unique_ptr<AutoplayBot> bot;
    bool pricking = false;
    int newCells = 0;
    game::Focus* focus = nullptr;  // watched for --fps
    glm::vec2 lastPointer{-1};
    int moves = 0, sameFrame = 0;
};

}  // namespace app
