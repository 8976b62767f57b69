/*
 * Fills the engine's type registry with the game's components, after the framework has registered
 * its own. The scene loader builds components from this registry, so the function has to run
 * before a scene that uses these types is loaded.
 */
#include "game/GameTypes.h"

#include "engine/Reflection.h"
#include "framework/FrameworkTypes.h"
#include "game/flow/BeatenOpponents.h"
#include "game/flow/GameSounds.h"
#include "game/flow/LoseScreen.h"
#include "game/flow/MainScene.h"
#include "game/flow/MainUI.h"
#include "game/flow/OutfitOffer.h"
#include "game/flow/PlayScreen.h"
#include "game/flow/RateAppOffer.h"
#include "game/flow/TitleScreen.h"
#include "game/flow/WinScreen.h"
#include "game/pricking/Dalgona.h"
#include "game/pricking/DalgonaPath.h"
#include "game/pricking/Focus.h"
#include "game/pricking/Needle.h"
#include "game/stage/Actor.h"
#include "game/stage/PlayerOutfit.h"
#include "game/stage/ReachingArms.h"
#include "game/stage/TransformCloner.h"
#include "game/stage/Weapon.h"
#include "game/stage/World.h"

namespace game {

void RegisterGameTypes() {
    fw::RegisterFrameworkTypes();
    // A new component that scenes are to contain needs its own line here as well as its
    // DALGONA_DEFINE_COMPONENT. OneButtonScreen is not listed although LoseScreen derives from it:
    // the concrete screens are registered, the shared base is not.
    eng::TypeRegistry::Add<DalgonaPath>();
    eng::TypeRegistry::Add<Dalgona>();
    eng::TypeRegistry::Add<Focus>();
    eng::TypeRegistry::Add<Needle>();
    eng::TypeRegistry::Add<Actor>();
    eng::TypeRegistry::Add<TransformCloner>();
    eng::TypeRegistry::Add<ReachingArms>();
    eng::TypeRegistry::Add<Weapon>();
    eng::TypeRegistry::Add<World>();
    eng::TypeRegistry::Add<MainScene>();
    eng::TypeRegistry::Add<GameSounds>();
    eng::TypeRegistry::Add<MainUI>();
    eng::TypeRegistry::Add<TitleScreen>();
    eng::TypeRegistry::Add<PlayScreen>();
    eng::TypeRegistry::Add<WinScreen>();
    eng::TypeRegistry::Add<LoseScreen>();
    eng::TypeRegistry::Add<RateAppOffer>();
    eng::TypeRegistry::Add<OutfitOffer>();
    eng::TypeRegistry::Add<BeatenOpponents>();
    eng::TypeRegistry::Add<PlayerOutfit>();
}

}  // namespace game
