#pragma once

#include "game/core/events/EventRecord.h"

namespace Game::Events {

// Buttons of the screens.
struct UIEvents {
    UIEvents() = delete;

    STICKFLING_EVENT(OnStartEvent)
    STICKFLING_EVENT(OnRestartEvent)
    STICKFLING_EVENT(OnPreviousEvent)
    STICKFLING_EVENT(OnNextEvent)
    STICKFLING_EVENT(OnMoneyEvent)
    STICKFLING_EVENT(OnContinueEvent)
    STICKFLING_EVENT(OnBuyStickmanEvent)
    // The money reward of the level just ended, for the win and lost screens.
    STICKFLING_EVENT_1(OnRewardSetEvent, int, GetCount)
    // A setting of SettingsStorage was changed; read the new values there.
    STICKFLING_EVENT(OnSettingsChanged)
    // The menu's gear button: open the settings.
    STICKFLING_EVENT(OnSettingsOpenEvent)
};

}  // namespace Game::Events
