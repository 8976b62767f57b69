/*
 * Enters the framework's component types in eng::TypeRegistry through one explicit list, with one
 * Add call for each type. The engine's own types go in first, then the scene, UI, service and
 * promotion types. The only result is the changed registry, so the call has to come before
 * anything looks up a framework type there, such as the scene loader. The list and the includes
 * belong together, because Add is given the class itself as its template argument.
 */
#include "framework/FrameworkTypes.h"

#include "engine/EngineTypes.h"
#include "engine/GameObject.h"
#include "engine/Reflection.h"
#include "framework/promotion/AdManager.h"
#include "framework/promotion/HouseAdManager.h"
#include "framework/promotion/HouseAdNative.h"
#include "framework/promotion/HouseAdProvider.h"
#include "framework/promotion/PromotionSample.h"
#include "framework/promotion/RateAppBox.h"
#include "framework/promotion/RateAppScreen.h"
#include "framework/promotion/RateStar.h"
#include "framework/promotion/SocialOfferSlot.h"
#include "framework/promotion/SocialScreen.h"
#include "framework/scene/Billboard.h"
#include "framework/scene/CameraShake.h"
#include "framework/scene/ChasingCameraUnit.h"
#include "framework/scene/CollisionDetector.h"
#include "framework/scene/GoalFlag.h"
#include "framework/scene/GridCellPositioner.h"
#include "framework/scene/ObjectManager.h"
#include "framework/scene/Raycaster.h"
#include "framework/scene/SimpleMoveAnimation.h"
#include "framework/scene/SimpleRotateAnimation.h"
#include "framework/scene/SimpleScaleAnimation.h"
#include "framework/scene/SurfaceMarker.h"
#include "framework/services/AccessManager.h"
#include "framework/services/DataManager.h"
#include "framework/services/DeviceDisplay.h"
#include "framework/services/DeviceManager.h"
#include "framework/services/FacebookManager.h"
#include "framework/services/GameManager.h"
#include "framework/services/IOSInstallChecker.h"
#include "framework/services/IoGameManager.h"
#include "framework/services/JoystickInputManager.h"
#include "framework/services/JoystickPusher.h"
#include "framework/services/NotificationManager.h"
#include "framework/services/PublishManager.h"
#include "framework/services/SoundManager.h"
#include "framework/services/SpriteAtlasManager.h"
#include "framework/ui/CautionScreen.h"
#include "framework/ui/CommonUI.h"
#include "framework/ui/ListIndicator.h"
#include "framework/ui/LogoScreen.h"
#include "framework/ui/ResolutionResolver.h"
#include "framework/ui/SettingsButton.h"
#include "framework/ui/SettingsScreen.h"
#include "framework/ui/ShowScreenButton.h"
#include "framework/ui/UIAnimationReverser.h"
#include "framework/ui/UIBlinkAnimation.h"
#include "framework/ui/UIButtonAnimation.h"
#include "framework/ui/UIFadeAnimation.h"
#include "framework/ui/UIMoveAnimation.h"
#include "framework/ui/UINumberAnimation.h"
#include "framework/ui/UIRotateAnimation.h"
#include "framework/ui/UIScaleAnimation.h"
#include "framework/ui/UiRectByOrientation.h"
#include "framework/ui/UiRectByResolution.h"
#include "framework/ui/Underline.h"

namespace fw {

// A new component needs both its header above and a line here; a class that merely compiles is not
// entered by this function. Each type stands in the list once.
void RegisterFrameworkTypes() {
    // One call to this function covers both sets, so a caller need not register the engine's types
    // separately.
    eng::RegisterEngineTypes();
    // The twelve types from framework/scene stand together, down to SimpleRotateAnimation; a new
    // scene component fits at the end of this run.
    eng::TypeRegistry::Add<ChasingCameraUnit>();
    eng::TypeRegistry::Add<ObjectManager>();
    eng::TypeRegistry::Add<CollisionDetector>();
    eng::TypeRegistry::Add<Raycaster>();
    eng::TypeRegistry::Add<Billboard>();
    eng::TypeRegistry::Add<CameraShake>();
    eng::TypeRegistry::Add<GoalFlag>();
    eng::TypeRegistry::Add<GridCellPositioner>();
    eng::TypeRegistry::Add<SurfaceMarker>();
    eng::TypeRegistry::Add<SimpleMoveAnimation>();
    eng::TypeRegistry::Add<SimpleScaleAnimation>();
    eng::TypeRegistry::Add<SimpleRotateAnimation>();
    // From here the list follows neither the alphabet nor the order of the includes, and the UI
    // types come in several runs. Search the whole list before adding a type, since it may already
    // stand further down.
    eng::TypeRegistry::Add<UIMoveAnimation>();
    eng::TypeRegistry::Add<ShowScreenButton>();
    eng::TypeRegistry::Add<UIScaleAnimation>();
    eng::TypeRegistry::Add<UIRotateAnimation>();
    eng::TypeRegistry::Add<UIFadeAnimation>();
    eng::TypeRegistry::Add<UIBlinkAnimation>();
    eng::TypeRegistry::Add<UIAnimationReverser>();
    eng::TypeRegistry::Add<UIButtonAnimation>();
    eng::TypeRegistry::Add<UINumberAnimation>();
    eng::TypeRegistry::Add<Underline>();
    // The first eight service types; the other six close the list.
    eng::TypeRegistry::Add<DeviceManager>();
    eng::TypeRegistry::Add<SoundManager>();
    eng::TypeRegistry::Add<GameManager>();
    eng::TypeRegistry::Add<JoystickInputManager>();
    eng::TypeRegistry::Add<JoystickPusher>();
    eng::TypeRegistry::Add<PublishManager>();
    eng::TypeRegistry::Add<AccessManager>();
    eng::TypeRegistry::Add<DataManager>();
    // These two promotion types stand apart from the other eight, which start at AdManager.
    eng::TypeRegistry::Add<HouseAdManager>();
    eng::TypeRegistry::Add<HouseAdNative>();
    eng::TypeRegistry::Add<CommonUI>();
    eng::TypeRegistry::Add<CautionScreen>();
    eng::TypeRegistry::Add<LogoScreen>();
    eng::TypeRegistry::Add<SettingsScreen>();
    eng::TypeRegistry::Add<ResolutionResolver>();
    eng::TypeRegistry::Add<UiRectByResolution>();
    eng::TypeRegistry::Add<UiRectByOrientation>();
    eng::TypeRegistry::Add<SettingsButton>();
    // This only names the class to the registry. The claim to be the world's one AdManager is made
    // later, in the component's Awake, so the place in this list does not decide which instance
    // wins.
    eng::TypeRegistry::Add<AdManager>();
    eng::TypeRegistry::Add<HouseAdProvider>();
    eng::TypeRegistry::Add<RateStar>();
    eng::TypeRegistry::Add<SocialScreen>();
    eng::TypeRegistry::Add<PromotionSample>();
    eng::TypeRegistry::Add<SocialOfferSlot>();
    eng::TypeRegistry::Add<RateAppBox>();
    eng::TypeRegistry::Add<RateAppScreen>();
    // The last of the UI types, apart from the runs above.
    eng::TypeRegistry::Add<ListIndicator>();
    eng::TypeRegistry::Add<DeviceDisplay>();
    eng::TypeRegistry::Add<IOSInstallChecker>();
    eng::TypeRegistry::Add<SpriteAtlasManager>();
    eng::TypeRegistry::Add<IoGameManager>();
    eng::TypeRegistry::Add<FacebookManager>();
    eng::TypeRegistry::Add<NotificationManager>();
}

}  // namespace fw
