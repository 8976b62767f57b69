#pragma once
#include <cstdio>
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
/// level stored and the candy bursting.
class GameTrace {
  public:
    explicit GameTrace(std::FILE* out) : out(out) {}
    /// Subscribes to the game found under the scene controller; false when the scene has none.
    bool Attach(game::MainScene* scene);
    /// Once a frame, after the world stepped: reports screens that appeared or went.
    void Poll();
    /// Writes one event line with extra fields.
    void Emit(const char* event, const eng::Json& fields = eng::Json::object());

  private:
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
};

}  // namespace app
