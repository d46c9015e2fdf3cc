// Level changes: how the game manager moves the level index and recreates the level's content.

#include <gtest/gtest.h>

#include "game/core/events/Events.h"
#include "game/core/storage/StorageManager.h"
#include "game/flow/config/LevelSystem.h"
#include "game/flow/level/LevelController.h"
#include "game/flow/level/LevelEndStates.h"
#include "game/flow/level/LevelMergeState.h"
#include "game/flow/level/LevelProcessState.h"
#include "game/flow/manager/LevelTemplateManager.h"
#include "tests/support/GameWorld.h"
#include "tests/support/LevelRun.h"

using namespace Game;
using namespace Game::Events;
using Engine::TypeOf;
using Testing::GameWorld;
using Testing::ReturningPlayer;

namespace {

// Gives "" when there is no manager or no current level, so a missing level fails the name
// comparison instead of dereferencing null.
std::string CurrentLevelName(GameWorld& game) {
    auto* manager = game.GetEngine().FindObjectOfType<LevelTemplateManager>();
    return manager != nullptr && manager->CurrentLevel() != nullptr
               ? manager->CurrentLevel()->Name()
               : "";
}

// The level list these cases are written for: three templates that loop.
const nlohmann::json kThreeLevelsLoop = {{"levelTemplates", {"Level1", "Level2", "Level3"}},
                                         {"afterLastLevel", "Loop"}};

// The patch's other keys survive, but update overwrites equal ones, so the three-level list and
// Loop win over the same keys in the patch. The patch is taken by value, which leaves the caller's
// JSON unchanged.
nlohmann::json ThreeLevelsLoopAnd(nlohmann::json patch) {
    patch.update(kThreeLevelsLoop);
    return patch;
}

// The switch in the next test turns each request into bus events; the win and the loss are first
// played through to their end state.
enum class Request { Next, Previous, Money, ContinueAfterWin, RestartAfterLoss };

TEST(LevelChanges, IndicesAndTheLevelCreated) {
    struct Case {
        const char* name;
        int index;  // level and loop index before, also the stored highest index
        Request request;
        int indexAfter;
        int storedHighestAfter;
        int loopAfter;
        const char* levelAfter;
        int moneyAfter;
    };
    // The level index and the loop index part at the end of the list. Next from index 2 gives
    // level index 3 but loop index 0, so Level1 is created while the stored highest index grows to
    // 3.
    const Case cases[] = {
        {"next from the first level", 0, Request::Next, 1, 1, 1, "Level2", 0},
        {"continue after a win", 1, Request::ContinueAfterWin, 2, 2, 2, "Level3", 320},
        {"the loop wraps after the last template", 2, Request::Next, 3, 3, 0, "Level1", 0},
        // Loop index 4 is past the three templates: the start-up choice put it back to 0.
        {"previous steps back in memory only", 4, Request::Previous, 3, 4, 0, "Level1", 0},
        {"previous at the first level stays", 0, Request::Previous, 0, 0, 0, "Level1", 0},
        {"restart keeps everything", 1, Request::RestartAfterLoss, 1, 1, 1, "Level2", 110},
        {"money adds exactly 1000 and stays", 1, Request::Money, 1, 1, 1, "Level2", 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld game({.patches = Testing::WithoutTargets({{"GenerallGameConfig",
                                                             {{"completeDestructionPercent", 50},
                                                              {"finalProgressCheckDelay", 0.5}}},
                                                            {"LevelSystem", kThreeLevelsLoop}}),
                        .seed = ReturningPlayer(c.index)});
        game.Start();
        // A Ref and not a plain pointer, because it turns false once the controller is destroyed.
        // That is how the check after the switch tells a replaced level from one that was kept.
        Engine::Ref<LevelController> before(game.Level());
        switch (c.request) {
            case Request::Next:
                game.Raise(UIEvents::OnNextEvent());
                break;
            case Request::Previous:
                game.Raise(UIEvents::OnPreviousEvent());
                break;
            case Request::Money:
                game.Raise(UIEvents::OnMoneyEvent());
                break;
            case Request::ContinueAfterWin:
                game.Raise(UIEvents::OnStartEvent());
                // The two figures are reported first because they are the total for the
                // percentage: one activated ragdoll of two is 50 percent, exactly the patched
                // threshold.
                game.Raise(OtherEvents::OnDeactivatedRagdollsCount(2));
                game.Raise(OtherEvents::OnActivatedRagdollCount(1));
                ASSERT_EQ(game.LevelState(), TypeOf<LevelCompleteState>());
                // Completing the level has already moved the index from 1 to 2. Continue must only
                // replace the content: a second move would end at 3.
                game.Raise(UIEvents::OnContinueEvent());
                break;
            case Request::RestartAfterLoss:
                game.Raise(UIEvents::OnStartEvent());
                game.Raise(PlayerEvents::OnEmptyStickmanContainer());
                // Outlasts the patched 0.5 s final check delay; with no ragdoll activated, the
                // check ends in a loss.
                game.World().StepSeconds(0.6f);
                ASSERT_EQ(game.LevelState(), TypeOf<LevelFailedState>());
                game.Raise(UIEvents::OnRestartEvent());
                break;
        }
        // Loop index and money are read from the storage and again from the store beneath it, so a
        // change kept only in memory is noticed. The level index is compared with the highest
        // index instead, since stepping back lowers the one and not the other.
        EXPECT_EQ(game.Storage().CurrentLevelIndex(), c.indexAfter);
        EXPECT_EQ(game.Store().GetInt("HighScoreLevelIndex"), c.storedHighestAfter);
        EXPECT_EQ(game.Storage().CurrentLevelLoopIndex(), c.loopAfter);
        EXPECT_EQ(game.Store().GetInt("LevelLoopIndexKey"), c.loopAfter);
        EXPECT_EQ(game.Storage().CurrentMoneyCount(), c.moneyAfter);
        EXPECT_EQ(game.Store().GetInt("MoneyCountKey"), c.moneyAfter);
        EXPECT_EQ(CurrentLevelName(game), c.levelAfter);
        // A level change destroys the old content at once and makes a fresh one.
        EXPECT_EQ(static_cast<bool>(before), c.request == Request::Money);
        game.World().StepFrames(1);
        EXPECT_EQ(game.LevelState(), c.request == Request::Money ? TypeOf<LevelMergeState>()
                                                                 : TypeOf<LevelMergeState>());
        // A count of one shows that the replaced level left no controller behind and that no
        // second one was made.
        EXPECT_EQ(game.GetEngine().FindObjectsOfType<LevelController>().size(), 1u);
    }
}

TEST(LevelChanges, RandomOrderGoesInOrderFirstAndRestartDrawsNothing) {
    {
        GameWorld first(
            {.patches = {{"LevelSystem", ThreeLevelsLoopAnd({{"orderType", "LevelRandom"}})}},
             .seed = ReturningPlayer(1)});
        first.Start();
        EXPECT_EQ(CurrentLevelName(first), "Level2") << "an index within the list is used as it is";
    }

    // Index 5 is past the three templates, so the level is drawn at random. The case accepts any
    // of the three names and then holds the restart to the one it got.
    GameWorld past({.patches = {{"LevelSystem", ThreeLevelsLoopAnd({{"orderType", "LevelRandom"}})},
                                {"GenerallGameConfig", {{"finalProgressCheckDelay", 0.1}}}},
                    .seed = ReturningPlayer(5)});
    past.Start();
    const std::string drawn = CurrentLevelName(past);
    EXPECT_TRUE(drawn == "Level1" || drawn == "Level2" || drawn == "Level3") << drawn;
    const int index = LevelSystem::Get().CurrentLevelTemplateIndex();
    past.Raise(UIEvents::OnStartEvent());
    past.Raise(PlayerEvents::OnEmptyStickmanContainer());
    // Outlasts the 0.1 s final check delay, so the final check has run before the restart is
    // raised.
    past.World().StepSeconds(0.2f);
    past.Raise(UIEvents::OnRestartEvent());
    // The index and the name are both compared: the restart must reuse the earlier draw in the
    // level system as well as in the content created.
    EXPECT_EQ(LevelSystem::Get().CurrentLevelTemplateIndex(), index);
    EXPECT_EQ(CurrentLevelName(past), drawn);
}

TEST(LevelChanges, SceneLevelsLoadAndUnloadInALaterFrame) {
    GameWorld game({.patches = {{"LevelSystem",
                                 {{"levelType", "Scene"},
                                  {"afterLastLevel", "Loop"},
                                  {"levelSceneNames", {"Level1Scene", "Level2Scene"}}}}},
                    .seed = ReturningPlayer(1)});
    game.Start();
    auto& scenes = game.GetEngine().GetSceneManager();
    ASSERT_NE(scenes.GetSceneByName("Level2Scene"), nullptr);
    EXPECT_EQ(game.LevelState(), TypeOf<LevelMergeState>()) << "the scene's level was injected";

    game.Raise(UIEvents::OnNextEvent());  // index 2 is past the two scenes: the loop starts over
    EXPECT_NE(scenes.GetSceneByName("Level2Scene"), nullptr) << "unloading completes later";
    // A scene change needs this frame to finish, unlike a template change, where the old level is
    // gone as soon as the event has been handled.
    game.World().StepFrames(1);
    EXPECT_EQ(scenes.GetSceneByName("Level2Scene"), nullptr);
    EXPECT_NE(scenes.GetSceneByName("Level1Scene"), nullptr);
    // One level scene and one other scene. A count of three would mean that the old level scene
    // was still loaded.
    EXPECT_EQ(scenes.SceneCount(), 2);
    EXPECT_EQ(game.LevelState(), TypeOf<LevelMergeState>());
    EXPECT_EQ(game.GetEngine().FindObjectsOfType<LevelController>().size(), 1u);
}

TEST(LevelChanges, ASceneIndexPastTheBuildIsLoggedAndTriedAllTheSame) {
    // Every level file registers a scene: the list names one more than the build holds.
    int built = 0;
    {
        // A throwaway world counts the build's scenes, so the case doesn't depend on a fixed
        // number of level files. It is destroyed before the world under test is made.
        GameWorld probe;
        probe.Start();
        built = probe.GetEngine().GetSceneManager().SceneCountInBuildSettings();
    }
    nlohmann::json names = nlohmann::json::array();
    // Names count from 1 and indices from 0: if the build held 20 scenes, the list would run to
    // Level21Scene and the player would start at index 20, the first one without a scene.
    for (int i = 1; i <= built + 1; ++i)
        names.push_back("Level" + std::to_string(i) + "Scene");
    GameWorld game({.patches = {{"GameConfig", {{"logsSettings", {{"isLevelLogsEnabled", true}}}}},
                                {"LevelSystem",
                                 {{"levelType", "Scene"},
                                  {"afterLastLevel", "Loop"},
                                  {"levelSceneNames", names}}}},
                    .seed = ReturningPlayer(built)});
    game.Start();
    EXPECT_TRUE(game.Log().Contains("GameManager - Scene with index №" + std::to_string(built) +
                                    " doesn't exist in scene in buld list. Add demand level to "
                                    "build settings!"));
    EXPECT_TRUE(game.Log().Contains("Level" + std::to_string(built + 1) + "Scene"))
        << "the load is attempted with the name";
    // The failed load leaves the game running without a level controller; nothing is thrown out of
    // Start.
    EXPECT_EQ(game.Level(), nullptr);
}

TEST(LevelChanges, PastTheLastTemplateGeneratedLevelsGoOnWithoutWrapping) {
    GameWorld game(
        {.patches = {{"LevelSystem",
                      {{"levelTemplates", {"Level1", "Level2"}}, {"afterLastLevel", "Generate"}}}},
         .seed = ReturningPlayer(1)});
    game.Start();
    EXPECT_EQ(CurrentLevelName(game), "Level2");
    // Moves the index to 2, past the two templates. The generated name is one above the index, so
    // index 2 gives GeneratedLevel3 and the next one GeneratedLevel4.
    game.Raise(UIEvents::OnNextEvent());
    EXPECT_EQ(game.Storage().CurrentLevelLoopIndex(), 2) << "no wrap past the list";
    EXPECT_EQ(CurrentLevelName(game), "GeneratedLevel3");
    game.World().StepFrames(1);
    EXPECT_EQ(game.LevelState(), TypeOf<LevelMergeState>());
    game.Raise(UIEvents::OnNextEvent());
    EXPECT_EQ(CurrentLevelName(game), "GeneratedLevel4");
    game.World().StepFrames(1);
    game.Raise(UIEvents::OnPreviousEvent());
    EXPECT_EQ(CurrentLevelName(game), "GeneratedLevel3") << "made again from the same draw";
}

TEST(LevelChanges, DebugModeKeepsTheIndexAndIgnoresPrevious) {
    GameWorld game(
        {.patches = {{"LevelSystem", {{"systemType", "Debug"}, {"levelTemplateDebug", "Level3"}}}},
         .seed = ReturningPlayer(1)});
    game.Start();
    EXPECT_EQ(CurrentLevelName(game), "Level3");
    // Next is still handled in debug mode, but the index stays at 1 and the debug template is the
    // current level again.
    game.Raise(UIEvents::OnNextEvent());
    EXPECT_EQ(game.Storage().CurrentLevelIndex(), 1);
    EXPECT_EQ(CurrentLevelName(game), "Level3");
    // Taken after the Next request, so it refers to the level standing when Previous is raised. If
    // Previous replaced that level, the Ref would turn false.
    Engine::Ref<LevelController> before(game.Level());
    game.Raise(UIEvents::OnPreviousEvent());
    EXPECT_EQ(game.Storage().CurrentLevelIndex(), 1);
    EXPECT_TRUE(before) << "in debug mode the previous button makes no new level";
}

}  // namespace
