/*
 * Runs the optional helpers around each frame and gathers the figures asked for by --fps. Init
 * builds only what the options name and subscribes to the pricking events. BeforeFrame then feeds
 * input ahead of the world step, and AfterFrame compares pointer and needle once the step is done.
 * Dump stands apart from this and reads only global state.
 */
#include "SessionTools.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "game/flow/MainScene.h"
#include "game/pricking/Focus.h"
#include "game/pricking/Needle.h"
#include "game/stage/World.h"

namespace app {
namespace {
void CollectLabels(eng::GameObject* o, eng::Json& out) {
    // An inactive object ends the descent, so nothing below it is listed; a disabled text only
    // hides itself, and its children are still visited.
    if (!o->IsAlive() || !o->activeInHierarchy()) return;
    if (auto* t = o->GetComponent<eng::Text>())
        if (t->enabled()) out[o->Path()] = t->text;
    for (auto& c : o->Children()) CollectLabels(c.get(), out);
}
}  // namespace

bool SessionTools::Init(const Options& o, std::string& error) {
    // The scene is looked up only for the options that use it; both Attach calls below may receive
    // null and answer with false.
    game::MainScene* scene = (o.trace || o.fps || !o.autoplay.empty()) ? game::MainScene::Find() : nullptr;
    if (o.fps && scene && scene->world()) {
        focus = scene->world()->focus.Get();
        if (focus) {
            // These handlers capture this, so the object must stay at its address for as long as
            // the events can fire.
            focus->PrickStartAction += [this] { pricking = true; };
            focus->ProgressAction += [this](float) { ++newCells; };
            focus->WinAction += [this] { pricking = false; };
            focus->LoseAction += [this] { pricking = false; };
        }
    }
    if (o.trace) {
        trace = std::make_unique<GameTrace>(stdout);
        if (!trace->Attach(scene)) {
            error = "--trace found an incomplete game scene (its scene controller needs a stage and screens)";
            return false;
        }
    }
    if (!o.script.empty()) {
        script = std::make_unique<InputScript>();
        if (!script->Load(o.script, error)) return false;
    }
    if (!o.autoplay.empty()) {
        bot = std::make_unique<AutoplayBot>(o.autoplay, o.rounds, !o.noFinish);
        if (!bot->Attach(scene)) {
            error = "--autoplay needs the game scene (its scene controller, stage and pricking controller)";
            return false;
        }
    }
    return true;
}

void SessionTools::BeforeFrame() {
    if (script) script->Feed(eng::Time::unscaledTimeAsDouble());
    if (bot) bot->Update();
}

void SessionTools::AfterFrame() {
    if (trace) trace->Poll();
    // Focus stays null without --fps, which skips the needle figures.
    if (!focus) return;
    // The frame is drawn right after this: a needle at the pointer's world point now is drawn at the
    // new place in the same frame as the move.
    const glm::vec2 pointer = eng::Input::mousePosition();
    game::Needle* needle = focus->needle.Get();
    if (pricking && needle && !needle->Gliding() && eng::Input::GetMouseButton(0) && pointer != lastPointer) {
        ++moves;
        if (glm::distance(needle->transform()->position(), focus->PointerWorldPoint()) < 1e-4f) ++sameFrame;
    }
    // Updated on uncounted frames too, so the first frame of a press is compared with the frame
    // just before it.
    lastPointer = pointer;
}

std::string SessionTools::Dump() {
    eng::Json labels = eng::Json::object();
    for (auto& r : eng::World::Current().Roots()) CollectLabels(r.get(), labels);
    // A stored key or string need not be UTF-8 (the store takes any bytes): such bytes print as U+FFFD.
    return eng::Json{{"prefs", eng::PlayerPrefs::ToJson()}, {"labels", labels}}.dump(
        -1, ' ', false, eng::Json::error_handler_t::replace);
}

}  // namespace app
