#pragma once

namespace eng {
/// Makes every engine component known to the scene loader. Safe to call more than once.
void RegisterEngineTypes();
}  // namespace eng
