/*
 * Passes the tests' type registration on to the framework's own registration function.
 */
#include "framework/FrameworkTypes.h"
#include "support/TestSupport.h"

void testsupport::RegisterTypes() {
    fw::RegisterFrameworkTypes();
}
