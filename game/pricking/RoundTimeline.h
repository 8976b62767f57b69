#pragma once

namespace game {

/// The rule of a round and the timing between its steps, named once for the stage, the pricking
/// controller and the scene controller. Delays are seconds of scaled time.
struct RoundTimeline {
    /// Each outline segment is split into this many equal cells; a newly covered cell leaves a mark.
    static constexpr int kCellsPerSegment = 10;
    /// A round is won with more than this fraction of the outline's length covered.
    static constexpr float kWinFraction = 0.8f;

    /// Fraction of the camera rig's flight after which the view glides to the focus preset.
    static constexpr float kReadyToFocusFraction = 0.3f;
    /// From the shape choice to the right arm reaching in.
    static constexpr float kBringArmDelay = 1.0f;
    /// From the finish (button or countdown) to the judgement.
    static constexpr float kJudgeDelay = 1.0f;
    /// Won: from the judgement to the right hand taking its piece, and to WinAction.
    static constexpr float kTakeRightPieceDelay = 1.0f;
    static constexpr float kWinActionDelay = 2.0f;
    /// Won: the camera's glide out to see the hands carry the pieces away (done as the first piece
    /// starts to move).
    static constexpr float kLiftViewTime = 0.4f;
    /// Lost: from the judgement to the candy bursting; from the burst to LoseAction.
    static constexpr float kBreakCandyDelay = 0.1f;
    static constexpr float kLoseActionDelay = 2.0f;
    /// Lost: from the lose tableau to the player's death.
    static constexpr float kKillPlayerDelay = 1.0f;
    /// From the outcome's tableau to its result screen.
    static constexpr float kWinScreenDelay = 1.0f;
    static constexpr float kLoseScreenDelay = 2.0f;
    /// The camera's glide to leave the result card its room above the tableau.
    static constexpr float kResultViewTime = 0.5f;
};

}  // namespace game
