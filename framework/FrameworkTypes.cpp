#include "framework/FrameworkTypes.h"

#include "engine/EngineTypes.h"
#include "engine/GameObject.h"
#include "engine/Reflection.h"
#include "framework/scene/ChasingCameraUnit.h"
#include "framework/scene/ObjectManager.h"
#include "framework/scene/SimpleMoveAnimation.h"
#include "framework/scene/SimpleRotateAnimation.h"
#include "framework/scene/SimpleScaleAnimation.h"
#include "framework/ui/UIMoveAnimation.h"

namespace fw {

void RegisterFrameworkTypes() {
    eng::RegisterEngineTypes();
    eng::TypeRegistry::Add<ChasingCameraUnit>();
    eng::TypeRegistry::Add<ObjectManager>();
    eng::TypeRegistry::Add<SimpleMoveAnimation>();
    eng::TypeRegistry::Add<SimpleScaleAnimation>();
    eng::TypeRegistry::Add<SimpleRotateAnimation>();
    eng::TypeRegistry::Add<UIMoveAnimation>();
}

}  // namespace fw
