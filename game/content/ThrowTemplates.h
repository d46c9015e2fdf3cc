#pragma once
// The object templates of the throw phase:
//
//   "ThrowRig"   the slingshot. Its root's +Z faces the target; place it anywhere (under the
//   |            level root, at the level's rig pose). It carries the PlayerController and its
//   |            five views.
//   +- Base, Handle              the stand
//   +- RotationPoint             turns with the finger (pitch and yaw)
//   |  +- Fork, ProngL, ProngR   the fork; TipL and TipR are the band's ends
//   |  +- Band                   the rubber band, a line from tip to pull point to tip
//   |  +- LaunchRubberPoint      the band's pull point, stretched back while aiming
//   |     +- Pouch
//   |     +- LaunchPoint         the LaunchPoint, tilted up; the loaded stickman sits under it
//   +- TargetSphere              the landing marker (hidden until aiming)
//   +- Trajectory                the TrajectoryPredictor of the path preview (Target and Ground)
//
//   "BabyThrowStickman", "FatThrowStickman", "GirlThrowStickman", "ManThrowStickman",
//   "MuscularThrowStickman", "TeenagerThrowStickman"   the thrown stickmen, each with its
//   kind's body from MergeStickmanConfig and its ThrowStickmanData<Kind> asset:
//
//   <Kind>ThrowStickman      the controller and the collider and physics views; origin at the feet
//   +- Body                  _throwRb: torso, head and arms; continuous collision detection
//   |  +- BodyCenter         _bodyCenter, what the camera follows
//   |  +- Trigger            the trigger sphere on the ThrowStickman layer (11): the hit test
//   |                        and the background test
//   +- Hips                  _hipsRb: pelvis and legs, jointed to the body
//
// Both bodies are kinematic until the throw; every part is on layer 11.

namespace Engine {
class GameEngine;
}

namespace Game {

// Registers the seven templates, then checks ThrowStickmanGeneralConfig's template names
// against the registry (ResolveTemplates), so a bad name fails here. The six stickmen need
// their ThrowStickmanData<Kind> assets: a missing one is a ContentError naming it.
void RegisterThrowTemplates(Engine::GameEngine& engine);

}  // namespace Game
