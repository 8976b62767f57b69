#pragma once

namespace fw {
/// Makes every framework component known to the scene loader (and the engine's, first).
void RegisterFrameworkTypes();
}  // namespace fw
