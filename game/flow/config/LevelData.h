#pragma once
// LevelData: one data level of the level list. It has no fields yet; the level system refers to
// data levels by asset name.

#include "engine/core/ResourceStore.h"

namespace Game {

class LevelData : public Engine::Asset {
public:
    void Load(const Engine::JsonReader& json, Engine::ResourceStore& store) override;
};

}  // namespace Game
