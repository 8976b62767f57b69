#pragma once
#include "engine/Behaviour.h"
#include "engine/Reflection.h"

namespace game {

/// The round's sounds: the music loop from the start, a tap for each new prick, the crack of a
/// bursting candy, and the win and lose stings. Listens to the round's events; plays through the
/// framework's sound manager, so the stored volumes and mutes apply.
class GameSounds : public eng::Behaviour {
    DALGONA_COMPONENT(GameSounds, eng::Behaviour)
  public:
    std::string musicClip = "music";
    std::string prickClip = "prick";
    std::string crackClip = "crack";
    std::string winClip = "win";
    std::string loseClip = "lose";
    /// Shortest time between two prick taps, seconds (a fast trace covers a cell every frame).
    float prickInterval = 0.06f;
    /// Lists the scene-set fields.
    static void Describe(eng::Fields<GameSounds>& f);
    void Start() override;

  private:
    double lastPrick = -1;
};

}  // namespace game
