#pragma once
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Reflection.h"

namespace fw {
class BaseScreen;
}
namespace game {
class MainScene;
}

namespace app {

/// Prints each game event as one JSON line ({"frame", "time", "event", ...}) on a stream: the scene
/// controller's ten wired callbacks, screens shown and hidden, the shared dialogs shown and hidden, the
/// level stored, the candy bursting and every link the app opens or refuses.
class GameTrace {
  public:
    explicit GameTrace(std::FILE* out) : out(out) {}
    ~GameTrace();
    GameTrace(const GameTrace&) = delete;
    GameTrace& operator=(const GameTrace&) = delete;
    /// Subscribes to the shared dialogs and links, and to the game under the scene controller when
    /// there is one; false when that game is incomplete.
    bool Attach(game::MainScene* scene);
    /// Once a frame, after the world stepped: reports screens that appeared or went.
    void Poll();
    /// Writes one event line with extra fields.
    void Emit(const char* event, const eng::Json& fields = eng::Json::object());

  private:
    void AttachShared();
    std::FILE* out;
    struct ScreenState {
        eng::Ref<fw::BaseScreen> screen;
        std::string className;
        bool shown = false;
    };
    std::vector<ScreenState> screens;
    struct DialogState {
        eng::Ref<eng::GameObject> dialog;
        bool shown = false;
    };
    std::vector<DialogState> dialogs;
    int shownToken = 0, clickedToken = 0;
};

}  // namespace app
