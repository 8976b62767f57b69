/*
 * Replays recorded input against the running game. Load parses and checks the whole file into a
 * list sorted by time, and Feed, called with the current real time, walks that list once with a
 * cursor and passes due events to PointerDriver or the engine's input. A click is spread over two
 * Feed calls, with the pending release held in between.
 */
#include "InputScript.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "PointerDriver.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Reflection.h"

namespace app {

bool InputScript::Load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        // Blank lines are skipped but still counted, so the line number in an error matches the
        // file.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        const std::string where = path + ":" + std::to_string(n) + ": ";
        eng::Json j;
        try {
            j = eng::Json::parse(line);
        } catch (const std::exception& e) {
            error = where + "not JSON";
            return false;
        }
        // The checks run left to right: the type is proved before get<double>() is reached, which
        // would throw on a non-number.
        if (!j.is_object() || !j.contains("t") || !j["t"].is_number() || j["t"].get<double>() < 0) {
            error = where + "each line needs \"t\", seconds since the start";
            return false;
        }
        // Move is only a placeholder; each accepted branch below sets the kind itself.
        Event e{j["t"].get<double>(), Kind::Move};
        if (j.contains("pointer")) {
            const std::string p = j["pointer"].is_string() ? j["pointer"].get<std::string>() : "";
            if (p == "down")
                e.kind = Kind::Down;
            else if (p == "move")
                e.kind = Kind::Move;
            else if (p == "up")
                e.kind = Kind::Up;
            else {
                error = where + "\"pointer\" is \"down\", \"move\" or \"up\"";
                return false;
            }
            if (!j.contains("x") || !j.contains("y") || !j["x"].is_number() || !j["y"].is_number()) {
                error = where + "a pointer event needs \"x\" and \"y\" pixels";
                return false;
            }
            e.pos = {j["x"].get<float>(), j["y"].get<float>()};
        } else if (j.contains("key")) {
            if (!j["key"].is_string() || j["key"].get<std::string>() != "Escape") {
                error = where + "the only key is \"Escape\"";
                return false;
            }
            e.kind = Kind::Key;
        } else if (j.contains("click")) {
            if (!j["click"].is_string()) {
                error = where + "\"click\" names a UI object";
                return false;
            }
            e.kind = Kind::Click;
            e.name = j["click"].get<std::string>();
        } else {
            error = where + "expected \"pointer\", \"key\" or \"click\"";
            return false;
        }
        events.push_back(std::move(e));
    }
    // Lines may come in any time order. The sort is stable so that events with equal times keep
    // their file order, such as a "down" and an "up" both at 1.5.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.t < b.t; });
    return true;
}

void InputScript::Feed(double realTime) {
    // The release goes ahead of anything due, and uses the stored press position, so it lands on
    // the same pixel even if the object has moved since.
    if (releasePending) {
        PointerDriver::Up(releaseAt);
        releasePending = false;
        return;  // one event a frame after a click, so the release lands in its own frame
    }
    // The margin keeps an event from slipping a frame when the summed time falls just short of its
    // mark. After a slow frame several events can be due, and they are all injected in this one
    // call.
    while (next < events.size() && events[next].t <= realTime + 1e-9) {
        const Event& e = events[next++];
        switch (e.kind) {
            case Kind::Down:
                PointerDriver::Down(e.pos);
                break;
            case Kind::Move:
                PointerDriver::Move(e.pos);
                break;
            case Kind::Up:
                PointerDriver::Up(e.pos);
                break;
            case Kind::Key:
                // Press and release go in together, so a script needs no second line to let the
                // key go.
                eng::Input::InjectKeyDown(eng::KeyCode::Escape);
                eng::Input::InjectKeyUp(eng::KeyCode::Escape);
                break;
            case Kind::Click:
                // The name is looked up when the click falls due, not at load, so it can refer to
                // UI that appears during play. A miss is logged and the script goes on.
                if (eng::GameObject* ui = PointerDriver::FindActiveUi(e.name)) {
                    releaseAt = PointerDriver::CentreOf(ui);
                    PointerDriver::Down(releaseAt);
                    releasePending = true;
                    // Leaves later due events for following calls. A click and a key both at 2 s
                    // take three: press, release, then key.
                    return;
                }
                eng::Log::Info("script: no active UI object named " + e.name + "; click skipped");
                break;
        }
    }
}

}  // namespace app
