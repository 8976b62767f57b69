/*
 * Fills the test support's registration hook with the engine's types alone.
 */
#include "engine/EngineTypes.h"
#include "support/TestSupport.h"

void testsupport::RegisterTypes() {
    eng::RegisterEngineTypes();
}
