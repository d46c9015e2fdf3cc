#pragma once
// MeshRenderer: draws a mesh with a material at its object's world pose (position, rotation and
// scale of the transform, parents included).
//
// Both the mesh and the material slot hold shared objects by Ref: recolouring the material
// recolours every renderer that names it, and a renderer whose mesh or material is gone (or
// never set) draws nothing. A renderer draws while it is enabled and its object active in
// hierarchy; switching it off hides the object without touching anything else on it.
//
// A renderer that casts a shadow gets a soft dark disc on the ground under it, sized from its
// mesh's bounds at its world scale (see RenderSettings for the ground height).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace Engine {

class MeshRenderer final : public Component {
public:
    const Ref<Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(Ref<Mesh> mesh) { _mesh = std::move(mesh); }
    const Ref<Material>& SharedMaterial() const { return _material; }
    void SetSharedMaterial(Ref<Material> material) { _material = std::move(material); }

    bool CastShadows() const { return _castShadows; }
    void SetCastShadows(bool castShadows) { _castShadows = castShadows; }

    // Enabled, on an active object, with a live mesh and material.
    bool IsDrawn() const { return IsActiveAndEnabled() && _mesh && _material; }

private:
    Ref<Mesh> _mesh;
    Ref<Material> _material;
    bool _castShadows = false;
};

}  // namespace Engine
