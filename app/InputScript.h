#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace app {

/// Timed input read from a file, one JSON object per line: {"t": 1.5, "pointer": "down"|"move"|"up",
/// "x": 540, "y": 960}, {"t": 2, "key": "Escape"}, {"t": 3, "click": "FinishButton"}. Times are seconds
/// of real time since the start; pixels are window pixels (origin top-left).
class InputScript {
  public:
    /// Reads the file; false with "FILE:LINE: reason" on the first bad line.
    bool Load(const std::string& path, std::string& error);
    /// Injects every event due by this real time (a click presses now and releases a frame later).
    void Feed(double realTime);
    bool Finished() const { return next >= events.size() && !releasePending; }

  private:
    enum class Kind { Down, Move, Up, Key, Click };
    struct Event {
        double t;
        Kind kind;
        glm::vec2 pos{0};
        std::string name;
    };
    std::vector<Event> events;
    size_t next = 0;
    bool releasePending = false;
    glm::vec2 releaseAt{0};
};

}  // namespace app
