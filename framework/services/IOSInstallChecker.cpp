/*
 * Answers false for every package name, without reading the argument.
 */
#include "framework/services/IOSInstallChecker.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(IOSInstallChecker)

bool IOSInstallChecker::IsPackageInstalled(const std::string&) {
    return false;
}

}  // namespace fw
