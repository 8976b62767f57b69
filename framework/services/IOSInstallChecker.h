#pragma once
#include <string>

#include "engine/Behaviour.h"
#include "engine/Reflection.h"

namespace fw {

/// Asks whether an app of the publisher is installed, on iOS through its native plug-in.
class IOSInstallChecker : public eng::Behaviour {
    DALGONA_COMPONENT(IOSInstallChecker, eng::Behaviour)
  public:
    /// True only on iOS when the plug-in answers 1; off iOS there is no plug-in and the answer is false.
    static bool IsPackageInstalled(const std::string& schemeName);
};

}  // namespace fw
