#pragma once
// The overlays over the four screens: the pause overlay, the settings overlay, the blocker that
// keeps presses off the game under them and the frame-rate label (content/ui/Overlays.json).
// BuildOverlays makes them below `canvas` (the screens' canvas), after the screens, so they draw
// on top; the caller reads the layout once with ReadOverlays.

#include <memory>

namespace Engine {
class GameEngine;
class Transform;
}  // namespace Engine

namespace Game {

struct OverlaysLayout;

// Throws Engine::ContentError naming the file and the field of a bad value.
std::shared_ptr<const OverlaysLayout> ReadOverlays(Engine::GameEngine& engine);
void BuildOverlays(const OverlaysLayout& layout, Engine::Transform& canvas);

}  // namespace Game
