#include "framework/FrameworkTypes.h"

#include "engine/EngineTypes.h"
#include "engine/GameObject.h"
#include "engine/Reflection.h"
#include "framework/scene/ChasingCameraUnit.h"
#include "framework/scene/ObjectManager.h"
#include "framework/scene/SimpleMoveAnimation.h"
#include "framework/scene/SimpleRotateAnimation.h"
#include "framework/scene/SimpleScaleAnimation.h"
#include "framework/services/DeviceManager.h"
#include "framework/services/SoundManager.h"
#include "framework/ui/UIAnimationReverser.h"
#include "framework/ui/UIBlinkAnimation.h"
#include "framework/ui/UIButtonAnimation.h"
#include "framework/ui/UIFadeAnimation.h"
#include "framework/ui/UIMoveAnimation.h"
#include "framework/ui/UINumberAnimation.h"
#include "framework/ui/UIRotateAnimation.h"
#include "framework/ui/UIScaleAnimation.h"
#include "framework/ui/Underline.h"

namespace fw {

void RegisterFrameworkTypes() {
    eng::RegisterEngineTypes();
    eng::TypeRegistry::Add<ChasingCameraUnit>();
    eng::TypeRegistry::Add<ObjectManager>();
    eng::TypeRegistry::Add<SimpleMoveAnimation>();
    eng::TypeRegistry::Add<SimpleScaleAnimation>();
    eng::TypeRegistry::Add<SimpleRotateAnimation>();
    eng::TypeRegistry::Add<UIMoveAnimation>();
    eng::TypeRegistry::Add<UIScaleAnimation>();
    eng::TypeRegistry::Add<UIRotateAnimation>();
    eng::TypeRegistry::Add<UIFadeAnimation>();
    eng::TypeRegistry::Add<UIBlinkAnimation>();
    eng::TypeRegistry::Add<UIAnimationReverser>();
    eng::TypeRegistry::Add<UIButtonAnimation>();
    eng::TypeRegistry::Add<UINumberAnimation>();
    eng::TypeRegistry::Add<Underline>();
    eng::TypeRegistry::Add<DeviceManager>();
    eng::TypeRegistry::Add<SoundManager>();
}

}  // namespace fw
