#pragma once
// FrameRateLabel: the frame rate in a corner of the screen, while the "show frame rate" setting
// is on. It counts the frames of each half second of real (unscaled) time and shows their rate,
// "60 fps"; switched off by the setting, its label is not drawn but it keeps listening for the
// setting, so it sits on an object that stays active.

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "game/core/events/UIEvents.h"

namespace Game {

class FrameRateLabel final : public Engine::Component {
public:
    // Seconds of real time each shown rate is counted over.
    static constexpr float Window = 0.5f;

    bool IsShown() const { return _shown; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Show(bool shown);
    void OnSettingsChanged(const Events::UIEvents::OnSettingsChanged& record);

    bool _shown = false;
    int _frames = 0;
    float _elapsed = 0.0f;
    Engine::Connection _settingsChanged;
};

}  // namespace Game
