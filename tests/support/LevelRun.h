#pragma once
// Whole levels in a GameWorld: the shipped level of a given index in its throw phase, for a
// returning player owning the stickmen given, with the finger scripted to throw. Tests of level
// runs and the benchmark of the largest level's collapse share it.
//
//     Testing::GameWorld game(Testing::ThrowPhaseOptions(2, {{"BabyStickmanKey", 4}},
//                                                        Testing::ThrowScript(4)));
//     Testing::EnterThrowPhase(game);
//     game.World().StepSeconds(20);

#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/ScriptedInputSource.h"
#include "game/core/events/UIEvents.h"
#include "game/core/storage/StorageKeys.h"
#include "tests/support/GameWorld.h"

namespace Testing {

// Adds patches that empty every shipped level of build units: the level flow then counts only
// the figures a test reports itself.
inline std::map<std::string, nlohmann::json> WithoutTargets(
    std::map<std::string, nlohmann::json> patches = {}) {
    for (const char* level : {"levels/Level1", "levels/Level2", "levels/Level3"})
        patches[level]["buildUnits"] = nlohmann::json::array();
    return patches;
}

// One throw per entry of `pulls`, every `spacing` frames, the first press at frame `first`:
// press in the middle of the screen (outside every button), drag by the entry's pixels over ten
// frames, hold until the rubber is fully stretched, release. The rig keeps the turn a drag gives
// it, so an entry of {0, 0} throws along the same line as the throw before.
inline Engine::ScriptedInputSource ThrowScript(const std::vector<glm::vec2>& pulls, int first = 10,
                                               int spacing = 240) {
    Engine::ScriptedInputSource script;
    const glm::vec2 press{360.0f, 560.0f};
    for (std::size_t i = 0; i < pulls.size(); ++i) {
        const int frame = first + static_cast<int>(i) * spacing;
        script.Down(frame, press).Move(frame + 1, press + pulls[i], 10).Up(frame + 40);
    }
    return script;
}

// `throws` throws along one line: the first pulled by `pull`, the others straight after it.
inline Engine::ScriptedInputSource ThrowScript(int throws, int first = 10, int spacing = 240,
                                               glm::vec2 pull = {0.0f, -260.0f}) {
    std::vector<glm::vec2> pulls(static_cast<std::size_t>(throws), glm::vec2(0.0f));
    if (!pulls.empty())
        pulls.front() = pull;
    return ThrowScript(pulls, first, spacing);
}

// A returning player (first launch and merge tutorial done) on level `levelIndex` who owns
// exactly `stickmen` (inventory keys and counts; none by default: two Babies).
inline GameWorldOptions ThrowPhaseOptions(int levelIndex, StoreEntries stickmen = {},
                                          std::optional<Engine::ScriptedInputSource> input = {},
                                          std::map<std::string, nlohmann::json> patches = {}) {
    StoreEntries seed = ReturningPlayer(levelIndex);
    for (const auto& [key, count] : stickmen) {
        bool replaced = false;
        for (auto& entry : seed)
            if (entry.first == key) {
                entry.second = count;
                replaced = true;
            }
        if (!replaced)
            seed.emplace_back(key, count);
    }
    return {.patches = std::move(patches), .seed = std::move(seed), .input = std::move(input)};
}

// Starts the game and enters the throw phase as the play button does.
inline void EnterThrowPhase(GameWorld& game) {
    game.Start();
    game.Raise(Game::Events::UIEvents::OnStartEvent());
}

}  // namespace Testing
