// What a plate shows for each sequence of its effect calls, and that the effects never touch
// its occupancy.

#include <gtest/gtest.h>

#include <map>

#include "tests/game/merge/board/Board.h"

using Game::PlateController;
using Testing::PlateEffects;
using Testing::TestWorld;

namespace {

// Sends effect calls by name to one plate controller and reads back which of the plate's four
// effects are playing. The constructor builds the plate, Call makes one operation, and Playing
// turns the result into a four-letter text that the tests compare. Each test gets a fresh world,
// but the cases of the table test share one plate, so that test has to bring it back to rest after
// each case.
class PlateEffectsTest : public testing::Test {
protected:
    PlateEffectsTest() {
        Engine::GameObject& object = _world.Create("Plate");
        // Held inactive while BuildPlate works on it, so the plate first becomes active when
        // everything is in place.
        object.SetActive(false);
        _effects = Testing::BuildPlate(_world.GetEngine(), object);
        object.SetActive(true);
        _plate = object.GetComponent<PlateController>();
    }

    void Call(const std::string& operation) {
        // at() throws for a name that is not in the map, so a misspelt call in a case fails the
        // test instead of doing nothing.
        static const std::map<std::string, void (PlateController::*)() const> operations = {
            {"BusyEvent", &PlateController::BusyEvent},
            {"FreeEvent", &PlateController::FreeEvent},
            {"Match", &PlateController::Match},
            {"MathcPossible", &PlateController::MathcPossible},
            {"MatchingComplete", &PlateController::MatchingComplete},
            {"SetAsPassiveMatchPossbile", &PlateController::SetAsPassiveMatchPossbile},
            {"SetAsPassiveMatchDisable", &PlateController::SetAsPassiveMatchDisable},
        };
        (_plate->*operations.at(operation))();
    }

    // The effects playing, as "busy match pair merge" letters: 'B', 'M', 'P', 'G' or '-'.
    std::string Playing() const {
        std::string text;
        text += _effects.busy->IsPlaying() ? 'B' : '-';
        text += _effects.match->IsPlaying() ? 'M' : '-';
        text += _effects.pair->IsPlaying() ? 'P' : '-';
        text += _effects.merge->IsPlaying() ? 'G' : '-';
        return text;
    }

    // Constructed before and destroyed after the two members below, which refer to things created
    // in it.
    TestWorld _world;
    PlateEffects _effects;
    PlateController* _plate = nullptr;
};

TEST_F(PlateEffectsTest, EachSequenceOfCallsShowsItsEffects) {
    struct Case {
        const char* name;
        std::vector<std::string> calls;
        const char* playing;
    };
    // Only the state after the last call is compared. BusyEvent after MathcPossible still gives
    // "-M--", but with MatchingComplete in between it gives "B---", so MatchingComplete is what
    // ends the merge target state.
    const Case cases[] = {
        {"a stickman picked up", {"BusyEvent"}, "B---"},
        {"a stickman leaves", {"BusyEvent", "FreeEvent"}, "----"},
        {"a merge target shows only the match effect", {"BusyEvent", "MathcPossible"}, "-M--"},
        {"a merge target ignores busy", {"MathcPossible", "BusyEvent"}, "-M--"},
        {"a merge target ignores free", {"MathcPossible", "FreeEvent"}, "-M--"},
        {"end of the drag on a merge target",
         {"MathcPossible", "BusyEvent", "MatchingComplete", "FreeEvent",
          "SetAsPassiveMatchDisable"},
         "----"},
        {"end of the drag on the picked stickman's plate",
         {"BusyEvent", "MatchingComplete", "FreeEvent", "SetAsPassiveMatchDisable"},
         "----"},
        {"after the drag busy shows again",
         {"MathcPossible", "MatchingComplete", "BusyEvent"},
         "B---"},
        {"a pair on the board", {"SetAsPassiveMatchPossbile"}, "--P-"},
        {"the pair highlight off",
         {"SetAsPassiveMatchPossbile", "SetAsPassiveMatchDisable"},
         "----"},
        {"a pair highlight survives busy and free",
         {"SetAsPassiveMatchPossbile", "BusyEvent", "FreeEvent"},
         "--P-"},
        {"a merge result placed", {"Match"}, "---G"},
        {"the merge effect is not stopped by the drag's end",
         {"Match", "MatchingComplete", "FreeEvent", "SetAsPassiveMatchDisable"},
         "---G"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& call : c.calls) {
            Call(call);
            // A frame runs after each call, so the calls of a case are spread over frames as in
            // play.
            _world.StepFrames(1);
        }
        EXPECT_EQ(Playing(), c.playing);
        EXPECT_TRUE(_plate->IsItFree()) << "effects never change occupancy";
        // Reset the plate between cases.
        for (const char* call : {"MatchingComplete", "FreeEvent", "SetAsPassiveMatchDisable"})
            Call(call);
        _effects.merge->Stop();
    }
}

// Occupancy and effects are separate: SetAsBusy and SetAsFree change the first, calls such as
// BusyEvent the second, and a caller that wants both has to make both calls.
TEST_F(PlateEffectsTest, OccupancyChangesShowNothing) {
    _plate->SetAsBusy();
    EXPECT_FALSE(_plate->IsItFree());
    _plate->SetAsFree();
    EXPECT_TRUE(_plate->IsItFree());
    EXPECT_EQ(Playing(), "----");
}

TEST_F(PlateEffectsTest, StoppingAnEffectStopsItsChildEffectsAndClearsTheirParticles) {
    auto& sparks = _world.Create("Sparks", &_effects.busy->GetTransform())
                       .AddComponent<Engine::ParticleEffect>();
    _plate->BusyEvent();
    // Gives both effects time to emit. Without particles to clear, the zero counts at the end
    // would prove nothing.
    _world.StepFrames(30);
    ASSERT_GT(_effects.busy->ParticleCount(), 0);
    ASSERT_GT(sparks.ParticleCount(), 0);

    _plate->FreeEvent();
    // No frame runs after FreeEvent, so the stop and the clearing have to happen within the call.
    // The test never stops the sparks itself.
    EXPECT_FALSE(sparks.IsPlaying());
    EXPECT_EQ(sparks.ParticleCount(), 0);
    EXPECT_EQ(_effects.busy->ParticleCount(), 0);
}

TEST_F(PlateEffectsTest, AViewSwitchedOffShowsNothingAndResumesWhenSwitchedOn) {
    auto* vfx = _plate->GetComponent<Game::VFXPlateView>();
    // Only the view is switched off; the controller still receives BusyEvent. The test sends the
    // call again after switching the view on, before it expects "B---".
    vfx->SetEnabled(false);
    _plate->BusyEvent();
    EXPECT_EQ(Playing(), "----");
    vfx->SetEnabled(true);
    _plate->BusyEvent();
    EXPECT_EQ(Playing(), "B---");
}

}  // namespace
