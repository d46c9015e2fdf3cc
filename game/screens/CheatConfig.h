#pragma once
// CheatConfig: the developer switch. While it is off, the next, previous and money buttons of
// the menu and in-game screens do nothing; it is read at each press.

#include "engine/core/ResourceStore.h"

namespace Game {

class CheatConfig : public Engine::Asset {
public:
    void Load(const Engine::JsonReader& json, Engine::ResourceStore& store) override;

    bool IsCheatsActiveAndEnabled() const { return _isCheatsActiveAndEnabled; }

private:
    bool _isCheatsActiveAndEnabled = false;
};

}  // namespace Game
