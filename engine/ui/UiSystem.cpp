/*
 * Turns the left mouse button into button clicks once per frame and loads the label fonts on first
 * use. PollInput drives a press: Begin hit-tests and records the target, and Finish clears it and
 * clicks if the pointer is still on it. The _gesture flag is kept apart from _target, so a press
 * goes on consuming the pointer even when the target is no longer there.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

namespace Engine {

UiSystem::UiSystem(Input& input, UiOptions options) : _input(input), _options(std::move(options)) {}

UiSystem* UiSystem::TryCurrent() {
    GameEngine* engine = GameEngine::TryCurrent();
    return engine != nullptr ? engine->GetModule<UiSystem>() : nullptr;
}

UiSystem& UiSystem::Current() {
    UiSystem* ui = TryCurrent();
    if (ui == nullptr)
        throw InvalidOperationError(
            "the engine has no UiSystem module: add one after Input with "
            "engine.AddModule<Engine::UiSystem>(input)");
    return *ui;
}

bool UiSystem::IsPointerConsumed() {
    const UiSystem* ui = TryCurrent();
    return ui != nullptr && ui->PointerConsumed();
}

std::unique_ptr<FontAtlas> UiSystem::LoadFont(const std::filesystem::path& file) const {
    std::vector<unsigned char> bytes;
    try {
        bytes = GameEngine::Current().GetResources().ReadBytes(file);
    } catch (const ContentError& error) {
        Log::Error("{}; text in this font is not shown", error.what());
        // An atlas without bytes logs nothing itself, so the failure is reported just once, here.
        return std::make_unique<FontAtlas>(file, std::vector<unsigned char>{});
    }
    if (bytes.empty()) {
        Log::Error("{}: not a TrueType font (the file is empty); text in this font is not shown",
                   file.string());
    }
    return std::make_unique<FontAtlas>(file, std::move(bytes));
}

// _regular is loaded even for a bold request, because it is the fallback. The fallback covers only
// a bold file that is absent: one that exists but cannot be read still gives a non-null atlas,
// which shows nothing. _boldMissing stops the lookup and the warning from repeating on later
// calls.
FontAtlas& UiSystem::Font(bool bold) {
    if (!_regular)
        _regular = LoadFont(_options.regularFont);
    if (bold && !_bold && !_boldMissing) {
        if (GameEngine::Current().GetResources().Contains(_options.boldFont)) {
            _bold = LoadFont(_options.boldFont);
        } else {
            Log::Warning("{}: no bold font file; bold labels use {}", _options.boldFont.string(),
                         _options.regularFont.string());
            _boldMissing = true;
        }
    }
    return bold && _bold ? *_bold : *_regular;
}

Button* UiSystem::HitTest(glm::vec2 screenPoint) const {
    GameEngine* engine = GameEngine::TryCurrent();
    if (engine == nullptr)
        return nullptr;
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : engine->FindObjectsOfType<Canvas>())
        if (canvas->IsActiveAndEnabled())
            canvases.push_back(canvas);
    // Stable sorting keeps canvases of equal SortOrder in the order they were found, so the
    // backward walk below picks the later of the two.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->SortOrder() < b->SortOrder();
    });
    // Draw order backwards: the last drawn is on top.
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        const std::vector<Button*> buttons =
            (*canvas)->GetGameObject().GetComponentsInChildren<Button>();
        for (auto button = buttons.rbegin(); button != buttons.rend(); ++button)
            if ((*button)->IsHitTarget() && (*button)->Contains(screenPoint))
                return *button;
    }
    return nullptr;
}

void UiSystem::Begin(glm::vec2 pointer) {
    Button* hit = HitTest(pointer);
    if (hit == nullptr)
        return;
    _gesture = true;
    _target = hit;
    hit->_pressed = true;
}

// The press state is cleared before Click() runs, so a click handler already sees PressedButton()
// as null. Nothing touches the button after its handler returns.
void UiSystem::Finish(glm::vec2 pointer) {
    _gesture = false;
    Button* button = _target.Get();
    _target = nullptr;
    if (button == nullptr)
        return;
    button->_pressed = false;
    if (button->IsHitTarget() && button->Contains(pointer))
        button->Click();
}

void UiSystem::PollInput() {
    const glm::vec2 pointer(_input.MousePosition());
    const bool held = _input.GetMouseButton(0);
    // Saved before Finish clears _gesture, so the frame of the release still counts as consumed.
    // Testing !held as well ends the press even if no release was reported.
    const bool hadGesture = _gesture;
    bool consumed = hadGesture;

    // A release ends the press that was going on before this frame; a press this frame may follow
    // it, and may itself be released within the frame (then `held` is false at the end).
    if (hadGesture && (_input.GetMouseButtonUp(0) || !held))
        Finish(pointer);
    if (_input.GetMouseButtonDown(0)) {
        Begin(pointer);
        // Read between Begin and Finish, because a press released within the same frame has
        // _gesture false again by the end.
        consumed = consumed || _gesture;
        if (_gesture && !held)
            Finish(pointer);
    }
    // The pressed look follows the pointer off the button and back on while the press lasts. After
    // Finish the target is null, so this does nothing.
    if (Button* button = _target.Get())
        button->_pressed = held && button->IsHitTarget() && button->Contains(pointer);
    _consumed = consumed;
}

}  // namespace Engine
