#pragma once
#include <memory>

#include "engine/render/Mesh.h"

namespace eng {

/// Simple meshes made in code and registered under "builtin/…" content paths, so scenes can use them:
/// "builtin/cube" (1 m edge), "builtin/sphere" (0.5 m radius), "builtin/cylinder" (0.5 m radius, 1 m high
/// along Y), "builtin/capsule" (0.25 m radius, 1 m high), "builtin/quad" (1 m, facing -Z),
/// "builtin/plane" (10 m, facing +Y), "builtin/cone" (0.5 m radius, 1 m high, tip up), "builtin/disc"
/// (0.5 m radius, flat, facing +Y: 6 triangles, for marks and decals drawn many times;
/// a mark 20 pixels across shows no corners) and "builtin/triangle" (one triangle in that circle,
/// for marks smaller than a pixel).
class Primitives {
  public:
    static void RegisterBuiltinMeshes();
    static std::shared_ptr<Mesh> Cube();
    static std::shared_ptr<Mesh> Sphere(int segments = 24, int rings = 16);
    static std::shared_ptr<Mesh> Cylinder(int segments = 24);
    static std::shared_ptr<Mesh> Capsule(int segments = 20, int rings = 8);
    static std::shared_ptr<Mesh> Disc(int segments = 8);
    static std::shared_ptr<Mesh> Cone(int segments = 24);
    static std::shared_ptr<Mesh> Quad();
    static std::shared_ptr<Mesh> Plane();
};

}  // namespace eng
