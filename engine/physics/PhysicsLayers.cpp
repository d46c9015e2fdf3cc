/*
 * Keeps one 32-bit mask and one name for each layer, and answers which layers collide and which
 * layer has a given name. Methods that take a layer number run it through Check before they index
 * an array. SetCollide writes each pair into both masks, so Collide needs to read only one of
 * them.
 */
#include "engine/physics/PhysicsLayers.h"

#include <string>

#include "engine/core/Errors.h"

namespace Engine {

PhysicsLayers::PhysicsLayers() {
    _masks.fill(AllLayers);
    _names[0] = "Default";
}

void PhysicsLayers::Check(int layer) {
    if (layer < 0 || layer >= Count)
        throw InvalidOperationError("layer " + std::to_string(layer) +
                                    " does not exist: layers are 0 to 31");
}

bool PhysicsLayers::Collide(int a, int b) const {
    Check(a);
    Check(b);
    return (_masks[a] >> b) & 1u;
}

void PhysicsLayers::SetCollide(int a, int b, bool collide) {
    Check(a);
    Check(b);
    // With a = 3 and b = 5 this touches bit 5 of _masks[3] and bit 3 of _masks[5]; with a equal to
    // b, both lines touch the same bit.
    if (collide) {
        _masks[a] |= 1u << b;
        _masks[b] |= 1u << a;
    } else {
        _masks[a] &= ~(1u << b);
        _masks[b] &= ~(1u << a);
    }
}

LayerMask PhysicsLayers::CollisionMask(int layer) const {
    Check(layer);
    return _masks[layer];
}

const std::string& PhysicsLayers::LayerName(int layer) const {
    Check(layer);
    return _names[layer];
}

void PhysicsLayers::SetLayerName(int layer, std::string name) {
    Check(layer);
    _names[layer] = std::move(name);
}

int PhysicsLayers::NameToLayer(std::string_view name) const {
    // Unnamed layers hold "", so an empty name would otherwise match the first of them.
    if (name.empty())
        return -1;
    for (int i = 0; i < Count; ++i)
        if (_names[i] == name)
            return i;
    return -1;
}

LayerMask PhysicsLayers::GetMask(std::initializer_list<std::string_view> names) const {
    LayerMask mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0)
            throw InvalidOperationError("no layer is named '" + std::string(name) +
                                        "': name it in PhysicsSettings.json");
        mask |= 1u << layer;
    }
    return mask;
}

}  // namespace Engine
