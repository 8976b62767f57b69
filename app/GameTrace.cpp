/*
 * Writes game activity to the stream as JSON lines, fed by two routes that both end in Emit.
 * Attach hangs lambdas on the callbacks of the game and the shared framework, which report at the
 * moment they fire. Poll instead compares the active state of the screens and dialogs that Attach
 * collected with the state it last saw, and reports the differences. Attach therefore has to run
 * before Poll has anything to compare.
 */
#include "GameTrace.h"

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "framework/promotion/HouseAdNative.h"
#include "framework/promotion/RateAppScreen.h"
#include "framework/ui/BaseScreen.h"
#include "framework/ui/CautionScreen.h"
#include "framework/ui/CommonUI.h"
#include "framework/ui/LogoScreen.h"
#include "game/flow/LoseScreen.h"
#include "game/flow/MainScene.h"
#include "game/flow/MainUI.h"
#include "game/flow/PlayScreen.h"
#include "game/flow/TitleScreen.h"
#include "game/flow/WinScreen.h"
#include "game/pricking/Dalgona.h"
#include "game/pricking/Focus.h"
#include "game/stage/World.h"

namespace app {

void GameTrace::Emit(const char* event, const eng::Json& fields) {
    eng::Json line = {{"frame", eng::Time::frameCount()},
                      {"time", eng::Time::timeAsDouble()},
                      {"realTime", eng::Time::unscaledTimeAsDouble()},
                      {"event", event}};
    // Caller fields are merged after the stamps, so a field named "frame", "time", "realTime" or
    // "event" would replace the stamp of that name.
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    std::fprintf(out, "%s\n", line.dump().c_str());
    // Flushed per line, so that a reader following the stream sees each event at once and a crash
    // loses none already emitted.
    std::fflush(out);
}

void GameTrace::AttachShared() {
    dialogs.clear();
    if (fw::CommonUI* common = fw::CommonUI::Instance()) {
        // The element type is spelled out because the Get() calls return pointers to different
        // classes, which a bare braced list could not deduce. Entries start as not shown, so a
        // dialog already open at the first effective Poll is reported as DialogShown.
        for (eng::Component* d : std::initializer_list<eng::Component*>{
                 common->cautionScreen.Get(), common->internetCautionScreen.Get(), common->exitScreen.Get(),
                 common->logoScreen.Get(), common->rateAppScreen.Get()})
            if (d) dialogs.push_back({d->gameObject(), false});
        if (eng::GameObject* blind = common->blind.Get()) dialogs.push_back({blind, false});
    }
    // The tokens are kept because the destructor needs them to take these handlers, which capture
    // this, off the shared actions again.
    shownToken = fw::HouseAdNative::ShownAction.Add([this](int index, std::string game) {
        Emit("HouseAdShown", {{"index", index}, {"game", game}});
    });
    clickedToken = fw::HouseAdNative::ClickedAction.Add([this](std::string link) {
        Emit("HouseAdClicked", {{"link", link}});
    });
    eng::Application::SetUrlWatcher([this](const std::string& url, bool opened, const std::string& reason) {
        eng::Json fields = {{"url", url}, {"opened", opened}};
        if (!opened) fields["reason"] = reason;
        Emit("UrlOpened", fields);
    });
}

GameTrace::~GameTrace() {
    // An empty function replaces the watcher, which captured this and would otherwise be called on
    // a destroyed trace.
    eng::Application::SetUrlWatcher({});
    fw::HouseAdNative::ShownAction.Remove(shownToken);
    fw::HouseAdNative::ClickedAction.Remove(clickedToken);
}

// Shared hooks go in first, so a null scene still gets dialogs and links traced and counts as
// success. Every game pointer is checked before the first subscription below, so a false return
// leaves the game's own callbacks untouched.
bool GameTrace::Attach(game::MainScene* scene) {
    AttachShared();
    if (!scene) return true;
    if (!scene->world() || !scene->mainUI()) return false;
    game::MainUI* ui = scene->mainUI();
    game::Focus* focus = scene->world()->focus.Get();
    auto* title = ui->GetScreen<game::TitleScreen>();
    auto* play = ui->GetScreen<game::PlayScreen>();
    auto* win = ui->GetScreen<game::WinScreen>();
    auto* lose = ui->GetScreen<game::LoseScreen>();
    if (!focus || !title || !play || !win || !lose) return false;

    title->StartAction += [this] { Emit("StartAction"); };
    play->SelectShapeAction += [this](int shape) { Emit("SelectShapeAction", {{"shapeIndex", shape}}); };
    play->FinishAction += [this] { Emit("FinishAction"); };
    focus->PrickStartAction += [this] { Emit("PrickStartAction"); };
    focus->FirstPrickAction += [this] { Emit("FirstPrickAction"); };
    focus->ProgressAction += [this](float v) { Emit("ProgressAction", {{"value", v}}); };
    focus->LiftAction += [this] { Emit("LiftAction"); };
    focus->WinAction += [this] { Emit("WinAction"); };
    focus->LoseAction += [this] { Emit("LoseAction"); };
    win->NextAction += [this] { Emit("NextAction", {{"screen", "WinScreen"}}); };
    lose->NextAction += [this] { Emit("NextAction", {{"screen", "LoseScreen"}}); };
    scene->LevelStoredAction += [this](int v) { Emit("LevelStored", {{"value", v}}); };
    // The candy is optional: without one, Attach still succeeds. Only the candy held at this
    // moment gets the handler.
    if (game::Dalgona* candy = focus->dalgona.Get())
        candy->ShatterAction += [this](int n) { Emit("Shatter", {{"fragments", n}}); };

    screens.clear();
    // The class name is copied now so that Poll can still name a screen in its ScreenHidden line
    // once the reference yields null.
    for (auto& s : ui->Screens())
        if (fw::BaseScreen* screen = s.Get()) screens.push_back({screen, screen->GetType().name, false});
    return true;
}

void GameTrace::Poll() {
    // The scene controller hides every screen and shows the title on its second frame; screens count
    // from then on, so the trace starts with the title shown rather than with set-up churn.
    if (eng::Time::frameCount() < 2) return;
    for (auto& s : screens) {
        fw::BaseScreen* screen = s.screen.Get();
        const bool shown = screen && screen->gameObject()->activeInHierarchy();
        // Only changes are written: a screen active from frame 10 to 50 gives one ScreenShown and
        // one ScreenHidden. One that goes off and on again between two polls leaves no line.
        if (shown == s.shown) continue;
        s.shown = shown;
        Emit(shown ? "ScreenShown" : "ScreenHidden", {{"screen", s.className}});
    }
    for (auto& d : dialogs) {
        eng::GameObject* o = d.dialog.Get();
        const bool shown = o && o->activeInHierarchy();
        if (shown == d.shown) continue;
        d.shown = shown;
        // Unlike screens, dialogs are named from the live object, so one that has gone is reported
        // hidden with an empty name.
        Emit(shown ? "DialogShown" : "DialogHidden", {{"dialog", o ? o->name : std::string()}});
    }
}

}  // namespace app
