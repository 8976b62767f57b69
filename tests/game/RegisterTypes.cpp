/*
 * Implements the shared test support's type registration with the game's types.
 */
#include "game/GameTypes.h"
#include "support/TestSupport.h"

void testsupport::RegisterTypes() {
    game::RegisterGameTypes();
}
