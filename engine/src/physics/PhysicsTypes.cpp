/*
 * Adds the physics component types to TypeRegistry in one call, the general Collider ahead of its
 * box, sphere and mesh kinds; a type absent from the list is not registered here.
 */
#include "engine/Reflection.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/MeshFracture.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace eng {

/// Registers the physics components with the scene loader.
void RegisterPhysicsTypes() {
    TypeRegistry::Add<Collider>();
    TypeRegistry::Add<BoxCollider>();
    TypeRegistry::Add<SphereCollider>();
    TypeRegistry::Add<MeshCollider>();
    TypeRegistry::Add<Rigidbody>();
    TypeRegistry::Add<MeshFracture>();
}

}  // namespace eng
