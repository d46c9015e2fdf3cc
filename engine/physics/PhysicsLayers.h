#pragma once
// PhysicsLayers: the names of the 32 layers and which pairs of layers collide.
//
// A game object's layer (GameObject::Layer, 0-31) decides what its colliders meet: two colliders
// touch, and a trigger fires, only when their layers collide here. Queries do not use the
// matrix: they take a layer mask of their own. The matrix is symmetric and starts with every
// pair colliding; PhysicsSettings (content/config) fills it at start-up.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

// Layers as a bit mask: bit n set means layer n is in. ~0u is every layer.
using LayerMask = std::uint32_t;
inline constexpr LayerMask AllLayers = ~LayerMask{0};

class PhysicsLayers {
public:
    static constexpr int Count = 32;

    PhysicsLayers();

    // Whether colliders on layers `a` and `b` meet. A layer outside 0-31 is a programmer error.
    bool Collide(int a, int b) const;
    void SetCollide(int a, int b, bool collide);
    // The layers that `layer` collides with.
    LayerMask CollisionMask(int layer) const;

    // "" for an unnamed layer.
    const std::string& LayerName(int layer) const;
    void SetLayerName(int layer, std::string name);
    // The layer with this name, or -1.
    int NameToLayer(std::string_view name) const;
    // The mask of the named layers; an unknown name is a programmer error.
    LayerMask GetMask(std::initializer_list<std::string_view> names) const;

    bool operator==(const PhysicsLayers&) const = default;

private:
    static void Check(int layer);

    std::array<LayerMask, Count> _masks;
    std::array<std::string, Count> _names;
};

}  // namespace Engine
