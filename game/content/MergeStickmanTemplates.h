#pragma once
// The object templates of the six merge stickmen, "BabyMergeStickman", "FatMergeStickman",
// "GirlMergeStickman", "ManMergeStickman", "MuscularMergeStickman" and "TeenagerMergeStickman".
// Each is built from its kind's body in MergeStickmanConfig (stickmanBodies):
//
//   <Kind>MergeStickman      the controller; a trigger box around the body on the merge-stickman
//   |                        layer (9), what the finger and the drop rays find; the views
//   |                        except the animation one. It is _moveTr: it snaps onto its plate.
//   +- Model                 the bones' parent: the animator and the appearance animation
//   |  +- Base               _moveDownRb, at the feet: the root of the bones, tweened onto the
//   |     |                  plate on put-down
//   |     +- Pelvis +- LegL, LegR
//   |              +- Chest +- Head, ArmL, ArmR
//   +- Mover                 _moveRb, at the neck: a kinematic handle the chest hangs from
//      +- RaySource          the origin of the downward rays
//
// Every bone carries a rigid body and a collider on the ragdoll layer (12) and is jointed to its
// parent bone; kinematic while standing, loose while held.

#include "engine/core/Ref.h"

namespace Engine {
class GameEngine;
class Material;
class Mesh;
class Transform;
}  // namespace Engine

namespace Game {

class MergeStickmanConfig;

// Registers the six templates from `config`'s bodies, then checks the config's template names
// against the registry (MergeStickmanConfig::ResolveTemplates), so a bad name fails here.
void RegisterMergeStickmanTemplates(Engine::GameEngine& engine, const MergeStickmanConfig& config);
// The same with the configuration root's MergeStickmanConfig.
void RegisterMergeStickmanTemplates(Engine::GameEngine& engine);

// The look of one stickman part: a capsule the size of the part's CapsuleCollider, in
// `material`. The thrown stickmen wear the same looks as the merge stickmen.
void DressStickmanPart(Engine::Transform& part, const Engine::Ref<Engine::Mesh>& capsuleMesh,
                       const Engine::Ref<Engine::Material>& material);

}  // namespace Game
