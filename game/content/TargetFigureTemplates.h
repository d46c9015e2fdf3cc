#pragma once
// The target figure: a small stickman of six jointed body parts (torso, head, two arms, two
// legs) standing in a cell of a build unit.
//
// Intact, the figure is one piece of its unit's block: the torso is the root's kinematic
// Rigidbody with the one interaction BoxCollider filling the cell (layer 13, Target) and the
// figure's FractureRigid; the other parts are kinematic bodies inside that box, joined to the
// torso by CharacterJoints. Freed, every part is a dynamic body on layer 12 (Ragdoll), so a
// figure costs six bodies, which fall asleep once they lie still. A trigger sphere on the torso
// meets background scenery.
//
// Proportions scale with the cell's height; the cell's width and depth size the interaction box
// (a little smaller than the cell, so neighbours bond within the kit's gap tolerance without
// overlapping).

#include <glm/glm.hpp>

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Game {

struct TargetFigureLayout {
    // The cell one figure fills, metres.
    glm::vec3 cell{0.3f, 0.5f, 0.3f};
    // Kilograms of the whole figure.
    float mass = 0.8f;
};

// Builds a figure centred on `position` (world), a child of `parent`, and returns its root.
// Lifecycle delivery is the caller's: build inside a template so everything wakes wired.
Engine::GameObject& BuildTargetFigure(Engine::Transform& parent, const glm::vec3& position,
                                      const TargetFigureLayout& layout);

}  // namespace Game
