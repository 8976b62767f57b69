#pragma once

namespace game {
/// Makes every component of the game, the framework and the engine known to the scene loader.
void RegisterGameTypes();
}  // namespace game
