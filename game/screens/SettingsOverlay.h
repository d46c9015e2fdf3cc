#pragma once
// SettingsOverlay: the settings panel: the sound volume (down and up in steps of a tenth), mute,
// screen shake and the frame-rate counter, each switch showing ON or OFF in its colour, and DONE.
// Every tap stores the setting at once (SettingsStorage, in the save) and the panel shows what is
// stored, also after a change made elsewhere (UIEvents::OnSettingsChanged).
//
// It sits on the panel's root object, which OverlayController shows and hides; DONE calls
// OnDone.

#include <glm/glm.hpp>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/events/UIEvents.h"

namespace Engine {
class KeyValueStore;
}

namespace Game {

class SettingsOverlay final : public Engine::Component {
public:
    // Percent per tap of the volume buttons.
    static constexpr int VolumeStep = 10;

    struct Toggle {
        Engine::Button* button = nullptr;
        // The ON / OFF label on it.
        Engine::Text* label = nullptr;
    };
    struct Widgets {
        Engine::Button* volumeDown = nullptr;
        Engine::Button* volumeUp = nullptr;
        Engine::Text* volumeValue = nullptr;
        Toggle mute;
        Toggle shake;
        Toggle frameRate;
        Engine::Button* done = nullptr;
    };
    void SetWidgets(const Widgets& widgets);
    void SetToggleColors(const glm::vec4& on, const glm::vec4& off) {
        _onColor = on;
        _offColor = off;
    }

    Engine::CallbackList<>& OnDone() { return _onDone; }

    void OnEnable() override;
    void OnDisable() override;

private:
    struct ToggleRefs {
        Engine::Ref<Engine::Button> button;
        Engine::Ref<Engine::Text> label;
    };

    Engine::KeyValueStore& Store() const;
    // Shows what is stored.
    void Refresh();
    void ShowToggle(const ToggleRefs& toggle, bool on) const;
    void OnSettingsChanged(const Events::UIEvents::OnSettingsChanged& record);
    void OnVolumeDown();
    void OnVolumeUp();
    void OnMute();
    void OnShake();
    void OnFrameRate();
    void OnDoneClick();

    Engine::Ref<Engine::Button> _volumeDown;
    Engine::Ref<Engine::Button> _volumeUp;
    Engine::Ref<Engine::Text> _volumeValue;
    ToggleRefs _mute;
    ToggleRefs _shake;
    ToggleRefs _frameRate;
    Engine::Ref<Engine::Button> _done;
    glm::vec4 _onColor{0.3f, 0.8f, 0.3f, 1.0f};
    glm::vec4 _offColor{0.5f, 0.5f, 0.55f, 1.0f};
    Engine::CallbackList<> _onDone;
    Engine::Connections _subscriptions;
};

}  // namespace Game
