#pragma once
// MeshRenderer: draws a mesh with a material at its object's world pose (position, rotation and
// scale of the transform, parents included).
//
// Both the mesh and the material slots hold shared objects by Ref: recolouring a material
// recolours every renderer that names it, and a renderer whose mesh or first material is gone
// (or never set) draws nothing. A renderer has one material slot per part of its mesh; the
// generated meshes are of one part, so the first slot is the one drawn, and further slots are
// kept as set (content that swaps every slot, like a figure turning ragdoll, sees them all). A
// renderer draws while it is enabled and its object active in hierarchy; switching it off hides the
// object without touching anything else on it.
//
// A renderer that casts a shadow gets a soft dark disc on the ground under it, sized from its
// mesh's bounds at its world scale (see RenderSettings for the ground height).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace Engine {

class MeshRenderer final : public Component {
public:
    const Ref<Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(Ref<Mesh> mesh) { _mesh = std::move(mesh); }
    // The first slot (empty when there is none).
    const Ref<Material>& SharedMaterial() const {
        static const Ref<Material> none;
        return _materials.empty() ? none : _materials.front();
    }
    // Sets the first slot, making it if there was none; the other slots stay.
    void SetSharedMaterial(Ref<Material> material) {
        if (_materials.empty())
            _materials.emplace_back();
        _materials.front() = std::move(material);
    }
    // Every slot, in order: a copy, assigned back whole with SetSharedMaterials.
    std::vector<Ref<Material>> SharedMaterials() const { return _materials; }
    void SetSharedMaterials(std::vector<Ref<Material>> materials) {
        _materials = std::move(materials);
    }

    bool CastShadows() const { return _castShadows; }
    void SetCastShadows(bool castShadows) { _castShadows = castShadows; }

    // Enabled, on an active object, with a live mesh and material.
    bool IsDrawn() const { return IsActiveAndEnabled() && _mesh && SharedMaterial(); }

private:
    Ref<Mesh> _mesh;
    std::vector<Ref<Material>> _materials;
    bool _castShadows = false;
};

}  // namespace Engine
