#pragma once
#include "engine/Action.h"
#include "engine/Behaviour.h"
#include "engine/Reflection.h"

namespace game {

class World;
class MainUI;

/// The owner of the round: wires the screens, the pricking controller and itself, keeps the level in
/// the preference store and drives title, ready, play, won or lost, and back to the title.
class MainScene : public eng::Behaviour {
    DALGONA_COMPONENT(MainScene, eng::Behaviour)
  public:
    /// Preference key of the level number.
    static constexpr const char* kLevelKey = "LevelNum";

    /// The scene controller of the running scene (active or not), or null.
    static MainScene* Find();

    void Awake() override;
    void Start() override;

    World* world() const;
    MainUI* mainUI() const;
    int levelNum() const { return level; }

    /// Raised after the level is stored on a win, with the stored value (for traces).
    eng::Action<int> LevelStoredAction;

  private:
    /// Subscribes the events between the screens, the pricking controller and itself, resets the
    /// round and shows the title.
    void Init();
    void ReadyToStart();
    void StartPlay();
    void Win();
    void Lose();
    void ShowWinScreen();
    void ShowLoseScreen();
    void BackToTitle();
    void ResetRound();

    eng::Ref<World> worldRef;
    eng::Ref<MainUI> mainUIRef;
    int level = 1;
};

}  // namespace game
