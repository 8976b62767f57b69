#pragma once
#include <functional>
#include <glm/glm.hpp>

#include "engine/Action.h"
#include "engine/Behaviour.h"
#include "engine/Reflection.h"
#include "engine/ui/VertexHelper.h"

namespace eng {

class Canvas;
class RectTransform;
class Texture;

/// Base of everything a canvas draws. A graphic builds its mesh (in its rectangle's local space) only
/// when something it depends on changed: its own settings, its rectangle's size or pivot, a mesh
/// effect, or an explicit SetVerticesDirty. Checking costs a few comparisons and never allocates.
class Graphic : public Behaviour {
    DALGONA_COMPONENT(Graphic, Behaviour)
  public:
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    /// Receives pointer raycasts.
    bool raycastTarget = true;

    static void Describe(Fields<Graphic>& f) {
        f.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
    }

    /// Forces the next UpdateGeometry to rebuild the mesh.
    void SetVerticesDirty() { verticesDirty = true; }
    /// Raises the material-changed callbacks (the texture this graphic samples was replaced or rebuilt).
    void SetMaterialDirty();
    /// Subscribes to material-changed notifications; returns a token for Unregister.
    int RegisterDirtyMaterialCallback(std::function<void()> callback, const Object* owner = nullptr);
    /// Drops a material-changed subscription.
    void UnregisterDirtyMaterialCallback(int token);

    /// Rebuilds the mesh if anything changed since the last build; true when it rebuilt.
    bool UpdateGeometry();
    /// The last built mesh.
    const VertexHelper& mesh() const { return vertexHelper; }
    /// How many times the mesh was built.
    int rebuildCount() const { return rebuilds; }

    /// The texture the mesh samples; never null (a white texture for untextured graphics).
    virtual Texture* mainTexture() const;
    /// Colour multiplied into the drawn vertices without a rebuild (used by colour transitions).
    glm::vec4 tintColor{1.0f, 1.0f, 1.0f, 1.0f};

    /// The graphic's rectangle.
    RectTransform* rectTransform() const;
    /// The root canvas drawing this graphic, or null.
    Canvas* canvas() const;

    /// A shared 4x4 opaque white texture.
    static Texture* WhiteTexture();

    void OnEnable() override { verticesDirty = true; }

  protected:
    /// Writes the mesh; the vertex helper is already cleared.
    virtual void OnPopulateMesh(VertexHelper& vh);
    /// True when a setting the subclass builds from differs from the last build.
    virtual bool SettingsChanged() const { return false; }
    /// Remembers the subclass's settings as built.
    virtual void CaptureSettings() {}
    /// Appends one quad spanning a rectangle with the given uv corners (uvMin top-left, uvMax bottom-right).
    static void AddQuad(VertexHelper& vh, const glm::vec2& min, const glm::vec2& max, Color32 color,
                        const glm::vec2& uvMin, const glm::vec2& uvMax);

    bool verticesDirty = true;
    /// Set while OnPopulateMesh runs, so notifications raised by the build itself are not re-queued.
    bool rebuilding = false;

  private:
    bool EffectsChanged() const;
    VertexHelper vertexHelper;
    Action<> materialDirtyAction;
    int rebuilds = 0;
    glm::vec4 builtColor{-1.0f};
    glm::vec2 builtSize{-1.0f}, builtPivot{-1.0f};
};

}  // namespace eng
