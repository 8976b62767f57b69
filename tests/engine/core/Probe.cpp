/*
 * Holds the one shared count that every probe's destructor raises.
 */
#include "engine/core/Probe.h"

namespace coretest {

DALGONA_DEFINE_COMPONENT(Probe)

int& Probe::Destructions() {
    static int n = 0;
    return n;
}

}  // namespace coretest
