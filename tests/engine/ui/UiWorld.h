#pragma once
// UiWorld: a headless engine with the Input module on a scripted source, the UI module after it,
// and one canvas; helpers to put widgets on it. Its content folder is the game's own (for the
// fonts) unless a test gives another.

#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

namespace Testing {

class UiWorld {
public:
    explicit UiWorld(Engine::ScriptedInputSource script = Engine::ScriptedInputSource(),
                     Engine::UiOptions options = {},
                     std::filesystem::path contentDir = ShippedContent())
        : world({.contentDir = std::move(contentDir)}),
          input(world.GetEngine().AddModule<Engine::Input>(
              std::make_unique<Engine::ScriptedInputSource>(std::move(script)))),
          ui(world.GetEngine().AddModule<Engine::UiSystem>(input, std::move(options))),
          canvas(world.Create("canvas").AddComponent<Engine::Canvas>()) {}

    // A widget object under `parent` (the canvas by default) with a RectTransform of a fixed size
    // whose pivot sits at `center`, anchored at the parent's bottom left (reference pixels).
    Engine::RectTransform& Widget(const std::string& name, glm::vec2 center, glm::vec2 size,
                                  Engine::Transform* parent = nullptr) {
        auto& object = world.Create(name, parent != nullptr ? parent : &canvas.GetTransform());
        auto& rect = object.AddComponent<Engine::RectTransform>();
        rect.SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
        rect.SetAnchoredPosition(center);
        rect.SetSizeDelta(size);
        return rect;
    }

    static std::filesystem::path ShippedContent() {
        return std::filesystem::path(STICKFLING_SOURCE_DIR) / "content";
    }

    TestWorld world;
    Engine::Input& input;
    Engine::UiSystem& ui;
    Engine::Canvas& canvas;
};

}  // namespace Testing
