#pragma once
// InputConfig: what a press must hit to catch a merge stickman.

#include <cstdint>

#include "engine/core/ResourceStore.h"

namespace Game {

class InputConfig : public Engine::Asset {
public:
    void Load(const Engine::JsonReader& json, Engine::ResourceStore& store) override;

    std::uint32_t GetMergeStickmanLayerMask() const { return _mergeStickmanLayerMask; }

private:
    std::uint32_t _mergeStickmanLayerMask = 0;
};

}  // namespace Game
