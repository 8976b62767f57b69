/*
 * Routes input to the current world's view; reads without a world get an idle one.
 */
#include "engine/Input.h"

#include "engine/World.h"

namespace eng {

const InputView& Input::View() {
    static const InputView idle;
    const World* world = World::CurrentOrNull();
    return world ? world->Input() : idle;
}

InputView& Input::Target() {
    return World::Current().Input();
}

}  // namespace eng
