#pragma once
#include "engine/Behaviour.h"
#include "engine/Reflection.h"
#include "engine/ui/VertexHelper.h"

namespace eng {

class Graphic;

/// A component that rewrites the mesh of the graphic on its object each time that mesh is built.
/// Effects run in their component order; enabling or disabling one rebuilds the graphic.
class BaseMeshEffect : public Behaviour {
    DALGONA_COMPONENT(BaseMeshEffect, Behaviour)
  public:
    /// Changes the freshly built mesh.
    virtual void ModifyMesh(VertexHelper& vh) = 0;
    /// True when a setting differs from the one last used by ModifyMesh (the graphic then rebuilds).
    virtual bool SettingsChanged() const { return false; }
    /// Remembers the settings ModifyMesh is about to use.
    virtual void CaptureSettings() {}

    /// The graphic on the same object, or null.
    Graphic* graphic() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
