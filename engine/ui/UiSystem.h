#pragma once
// UiSystem: the engine module of the screen toolkit. It owns the font atlases of the labels and,
// at the start of every frame, routes the pointer to the buttons.
//
// Making one. It reads the frame's pointer from the Input module, so it is made from it, after it,
// and the engine polls modules in the order they were added:
//     auto& input = engine.AddModule<Engine::Input>(std::move(source));
//     engine.AddModule<Engine::UiSystem>(input);
//
// What a frame does (PollInput). On the frame the pointer goes down, the interactable buttons of
// the active canvases are hit-tested topmost first (Canvas.h gives the order) at the pointer. A
// hit starts a UI press: that button looks pressed while the pointer is held on it, and the
// release fires its OnClick when it happens on the same button, still interactable. A press and
// release within one frame is a click too.
//
// The pointer belongs to the UI from the frame a UI press begins up to and including the frame it
// is released (wherever that is): PointerConsumed() is true on all those frames, and false on the
// frames of a press that began anywhere else, even if it is released over a button (which then
// does not click).
//
// How the game's pointer handling uses it. At the top of each frame's input handling:
//     if (Engine::UiSystem::IsPointerConsumed())
//         return;  // this press is a button's: no aim, no drag, no release
//     ... read Input as before (GetMouseButtonDown / GetMouseButton / GetMouseButtonUp) ...
// Because the whole press is consumed, the game never sees half of it (a release without a press
// or a press without a release). IsPointerConsumed() is false in an engine without a UiSystem, so
// the same code runs where there is no UI.
//
// Fonts. DejaVu Sans, read through the engine's resource store from the content folder's fonts/;
// the bold face falls back to the regular one (with a warning) when its file is missing.

#include <filesystem>
#include <memory>

#include "engine/core/GameEngine.h"
#include "engine/core/Ref.h"
#include "engine/ui/FontAtlas.h"

namespace Engine {

class Button;
class Input;

// Font files, as paths inside the content folder.
struct UiOptions {
    std::filesystem::path regularFont = "fonts/DejaVuSans.ttf";
    std::filesystem::path boldFont = "fonts/DejaVuSans-Bold.ttf";
};

class UiSystem final : public EngineModule {
public:
    // `input` is the engine's Input module; both belong to the same engine, which outlives them.
    explicit UiSystem(Input& input, UiOptions options = {});

    // The UiSystem of the current engine. Missing module: InvalidOperationError.
    static UiSystem& Current();
    static UiSystem* TryCurrent();
    // PointerConsumed() of the current engine's UiSystem; false without one.
    static bool IsPointerConsumed();

    bool PointerConsumed() const { return _consumed; }
    // The button a UI press started on, while the press lasts; null otherwise.
    Button* PressedButton() const { return _target.Get(); }
    // The topmost interactable button under a screen point, or nullptr.
    Button* HitTest(glm::vec2 screenPoint) const;

    // Loaded on first use.
    FontAtlas& Font(bool bold);

    void PollInput() override;

private:
    std::unique_ptr<FontAtlas> LoadFont(const std::filesystem::path& file) const;
    void Begin(glm::vec2 pointer);
    void Finish(glm::vec2 pointer);

    Input& _input;
    UiOptions _options;
    std::unique_ptr<FontAtlas> _regular;
    std::unique_ptr<FontAtlas> _bold;
    bool _boldMissing = false;

    bool _gesture = false;  // a UI press is going on
    Ref<Button> _target;
    bool _consumed = false;
};

}  // namespace Engine
