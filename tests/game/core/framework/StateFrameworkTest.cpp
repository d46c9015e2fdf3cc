/*
 * Runs a controller and its states, a view bound to a model, and two lazily found objects inside a
 * TestWorld, then compares what happened with what was expected. The probe classes append short
 * strings to a shared Journal, so a test checks both which hooks ran and their order. A controller
 * has to be initialised and then started before frames reach a state, and the fixture's helpers
 * offer it either before or after those two calls. Tests that step frames count on 60 of them per
 * second, which turns each delay into an exact frame number. Journals and models are declared
 * ahead of the world that uses them, because tear-down can still reach them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/CallbackList.h"
#include "game/core/framework/BaseController.h"
#include "game/core/framework/Initiable.h"
#include "game/core/framework/ModelBase.h"
#include "game/core/framework/Singleton.h"
#include "game/core/framework/SingletonAsset.h"
#include "game/core/framework/State.h"
#include "tests/support/TestWorld.h"

using Engine::TypeOf;
using Testing::TempDir;
using Testing::TestWorld;

// The lazy accessors log the full name of their class, so these two live in the game's own
// namespace: their names read "Game.ProbeTuning" and "Game.ProbeService".
namespace Game {

// Content files name this class without its namespace, as "ProbeTuning", while the logged errors
// use the full "Game.ProbeTuning".
class ProbeTuning : public SingletonAsset<ProbeTuning> {
public:
    void Load(const Engine::JsonReader& json, Engine::ResourceStore&) override {
        _level = json["level"].Int(0, 100);
    }
    int Level() const { return _level; }

private:
    // Lies outside the 0 to 100 range given to Int, so the levels 5 and 1 expected below can only
    // have come from Load.
    int _level = -1;
};

class ProbeService : public Singleton<ProbeService> {};

}  // namespace Game

namespace {

using Journal = std::vector<std::string>;

// A state that notes "<name>.<hook>" for each hook it gets and can run an action, once, from a
// chosen hook.
class ProbeState : public Game::State {
public:
    // Keeps a reference to the journal, which therefore has to outlive the state.
    ProbeState(Game::StateMachine& machine, Journal& journal, std::string name)
        : State(machine), _journal(journal), _name(std::move(name)) {}

    const std::string& StateName() const { return _name; }
    // Holds one pending action; a second call replaces the first. The hook must be spelled exactly
    // as the method is, such as "HandleInput", since a name that matches no hook leaves the action
    // waiting without any error.
    void OnHook(std::string hook, std::function<void()> action) {
        _hook = std::move(hook);
        _action = std::move(action);
    }

    void Enter() override { Note("Enter"); }
    void HandleInput() override { Note("HandleInput"); }
    void LogicUpdate() override { Note("LogicUpdate"); }
    void PhysicsUpdate() override { Note("PhysicsUpdate"); }
    void AfterFrameUpdate() override { Note("AfterFrameUpdate"); }
    void Exit() override { Note("Exit"); }

private:
    // Writes the entry before running the action, so whatever the action causes is listed after
    // the hook that caused it: a switch made in HandleInput reads "A.HandleInput", "A.Exit",
    // "B.Enter".
    void Note(const char* hook) {
        _journal.push_back(_name + "." + hook);
        if (_action && _hook == hook) {
            // The action is taken out of the member before it runs because it can come back into
            // Note: a switch calls Exit on this same state. Clearing the member makes it run once
            // only, and the explicit null is needed because a moved-from std::function has an
            // unspecified value. The local keeps the closure alive during the call.
            auto action = std::move(_action);
            _action = nullptr;
            action();
        }
    }

    Journal& _journal;
    std::string _name;
    std::string _hook;
    std::function<void()> _action;
};

// Adds no behaviour. It exists to be a distinct class, since SetState picks a state by its exact
// type.
class AState : public ProbeState {
    using ProbeState::ProbeState;
};
class BState : public ProbeState {
    using ProbeState::ProbeState;
};
class CState : public ProbeState {
    using ProbeState::ProbeState;
};
// Requested by its own class only: it never answers for AState, nor AState for it.
class DerivedAState : public AState {
    using AState::AState;
};

// Lets the test tables choose a state class as plain data; InitController turns each value into
// the matching AddState call.
enum class Kind { A, B, C, DerivedA };

struct StateEntry {
    Kind kind;
    std::string name;
};

// The constructor only stores its arguments. States are built in InitController and the first one
// is entered in StartController, so a test can look at the controller between those steps.
class ProbeController : public Game::BaseController {
public:
    ProbeController(Journal& journal, std::vector<StateEntry> entries, Engine::TypeId start)
        : _journal(journal), _entries(std::move(entries)), _start(start) {}

    void InitController() override {
        // Has to come first: the loop below dereferences stateMachine for every state it adds.
        BaseController::InitController();
        // States are added in table order, and that order matters when a class occurs twice: with
        // A1, B, A2 a request for AState gets A2.
        for (const StateEntry& entry : _entries) {
            switch (entry.kind) {
                case Kind::A:
                    AddState<AState>(*stateMachine, _journal, entry.name);
                    break;
                case Kind::B:
                    AddState<BState>(*stateMachine, _journal, entry.name);
                    break;
                case Kind::C:
                    AddState<CState>(*stateMachine, _journal, entry.name);
                    break;
                case Kind::DerivedA:
                    AddState<DerivedAState>(*stateMachine, _journal, entry.name);
                    break;
            }
        }
    }
    void StartController() override { StartWith(_start); }

    // Gives tests the state object itself, mainly to attach an action with OnHook. An unknown name
    // throws, so a typing error in a test fails at once instead of dereferencing null.
    ProbeState& Named(const std::string& name) const {
        for (const auto& state : states)
            if (auto* probe = dynamic_cast<ProbeState*>(state.get());
                probe && probe->StateName() == name)
                return *probe;
        throw std::logic_error("no state named " + name);
    }
    // A null state and a state that is not a ProbeState both give "(none)", because dynamic_cast
    // returns null for either.
    static std::string NameOf(const Game::State* state) {
        const auto* probe = dynamic_cast<const ProbeState*>(state);
        return probe ? probe->StateName() : "(none)";
    }
    std::string Current() const { return NameOf(CurrentState()); }
    std::string Previous() const { return NameOf(PreviousState()); }
    // Asks the state machine directly, whereas Current asks the controller. Comparing the two
    // shows that a switch left them in agreement. The null check allows a call before
    // InitController.
    std::string InMachine() const {
        return NameOf(stateMachine ? stateMachine->CurrentState() : nullptr);
    }

private:
    Journal& _journal;
    std::vector<StateEntry> _entries;
    Engine::TypeId _start;
};

// One fixed step per frame, so a frame reads PhysicsUpdate, HandleInput, LogicUpdate,
// AfterFrameUpdate.
Engine::EngineOptions OneFixedStepPerFrame() {
    // Matches the length of a frame at 60 frames a second. The exact journals below list one
    // PhysicsUpdate per frame and would no longer match with another ratio.
    return Engine::EngineOptions{.fixedDeltaTime = 1.0f / 60.0f};
}

class StateFramework : public ::testing::Test {
protected:
    // Only creates the component. Neither InitController nor StartController has been called on
    // it, which the first test relies on.
    ProbeController& Add(std::vector<StateEntry> entries = {{Kind::A, "A"},
                                                            {Kind::B, "B"},
                                                            {Kind::C, "C"}},
                         Engine::TypeId start = TypeOf<AState>()) {
        return world.Create("controller")
            .AddComponent<ProbeController>(journal, std::move(entries), start);
    }
    // Initialised and started, with the journal cleared after the starting state's entry.
    ProbeController& Started(std::vector<StateEntry> entries = {{Kind::A, "A"},
                                                                {Kind::B, "B"},
                                                                {Kind::C, "C"}},
                             Engine::TypeId start = TypeOf<AState>()) {
        ProbeController& controller = Add(std::move(entries), start);
        controller.InitController();
        controller.StartController();
        journal.clear();
        return controller;
    }
    // Reads the engine's own counter, so recorded switches carry real frame numbers and not
    // positions in a test's loop.
    std::int64_t Frame() { return world.GetEngine().GetTime().FrameCount(); }

    Journal journal;  // outlives the world, whose tear-down still destroys the controllers
    TestWorld world{OneFixedStepPerFrame()};
};

// Steps a frame at each stage of the start-up, to show that the frame callbacks are harmless
// without a state machine and without a current state.
TEST_F(StateFramework, FrameCallbacksReachTheCurrentStateOnlyOnceInitialisedAndStarted) {
    ProbeController& controller = Add();
    world.StepFrames(1);
    EXPECT_TRUE(journal.empty()) << "no state machine yet";
    controller.InitController();
    world.StepFrames(1);
    EXPECT_TRUE(journal.empty()) << "no current state yet";

    controller.StartController();
    // The state is entered inside StartController itself; no frame has been stepped since the
    // call.
    EXPECT_EQ(journal, (Journal{"A.Enter"}));
    EXPECT_EQ(controller.Current(), "A");
    // Starting sets the previous state to the starting state as well, so it is not null before the
    // first switch.
    EXPECT_EQ(controller.Previous(), "A");
    journal.clear();
    world.StepFrames(1);
    EXPECT_EQ(journal,
              (Journal{"A.PhysicsUpdate", "A.HandleInput", "A.LogicUpdate", "A.AfterFrameUpdate"}));
}

// Each case starts in one state, makes one request and checks the hooks called and both ends of
// the switch. A request that changes nothing leaves the previous state equal to the starting one,
// which is why those rows repeat the same name.
TEST_F(StateFramework, SetStateMatchesTheExactClassAndTakesTheLastStateOfIt) {
    struct Case {
        const char* name;
        std::vector<StateEntry> states;
        Engine::TypeId start;
        Engine::TypeId request;
        Journal switched;
        std::string current;
        std::string previous;
    };
    const Case cases[] = {
        {"already current: neither exited nor entered",
         {{Kind::A, "A"}, {Kind::B, "B"}},
         TypeOf<AState>(),
         TypeOf<AState>(),
         {},
         "A",
         "A"},
        {"no state of the class: nothing changes",
         {{Kind::A, "A"}, {Kind::B, "B"}},
         TypeOf<AState>(),
         TypeOf<CState>(),
         {},
         "A",
         "A"},
        {"a derived state does not answer for its base",
         {{Kind::B, "B"}, {Kind::DerivedA, "A+"}},
         TypeOf<BState>(),
         TypeOf<AState>(),
         {},
         "B",
         "B"},
        {"a base state does not answer for its derived class",
         {{Kind::A, "A"}, {Kind::B, "B"}},
         TypeOf<BState>(),
         TypeOf<DerivedAState>(),
         {},
         "B",
         "B"},
        {"exact class among base and derived",
         {{Kind::A, "A"}, {Kind::DerivedA, "A+"}, {Kind::B, "B"}},
         TypeOf<BState>(),
         TypeOf<DerivedAState>(),
         {"B.Exit", "A+.Enter"},
         "A+",
         "B"},
        {"current of a derived class, base requested",
         {{Kind::A, "A"}, {Kind::DerivedA, "A+"}},
         TypeOf<DerivedAState>(),
         TypeOf<AState>(),
         {"A+.Exit", "A.Enter"},
         "A",
         "A+"},
        {"the last state of the class wins",
         {{Kind::A, "A1"}, {Kind::B, "B"}, {Kind::A, "A2"}},
         TypeOf<BState>(),
         TypeOf<AState>(),
         {"B.Exit", "A2.Enter"},
         "A2",
         "B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeController& controller = Started(c.states, c.start);
        controller.SetState(c.request);
        EXPECT_EQ(journal, c.switched);
        EXPECT_EQ(controller.Current(), c.current);
        EXPECT_EQ(controller.Previous(), c.previous);
        EXPECT_EQ(controller.InMachine(), c.current);
        // All cases share the fixture's world, so each removes its own controller before the next
        // one is created.
        Engine::DestroyImmediate(controller.GetGameObject());
        journal.clear();
    }
}

// The current state has to be looked up anew for each callback, not once per frame. A gets no
// LogicUpdate in this frame, and B gets its first HandleInput only in the next one.
TEST_F(StateFramework, ASwitchFromHandleInputHandsTheSameFramesLogicUpdateToTheNewState) {
    ProbeController& controller = Started();
    controller.Named("A").OnHook("HandleInput", [&] { controller.SetState<BState>(); });
    world.StepFrames(1);
    EXPECT_EQ(journal, (Journal{"A.PhysicsUpdate", "A.HandleInput", "A.Exit", "B.Enter",
                                "B.LogicUpdate", "B.AfterFrameUpdate"}));
}

// The inner switch starts while the outer SetState is still inside B.Enter. The outer one must
// have recorded B as current before that call: otherwise B.Exit would not follow, and storing B
// afterwards would overwrite C.
TEST_F(StateFramework, ASwitchFromEnterRunsToCompletionInsideTheOuterSwitch) {
    ProbeController& controller = Started();
    controller.Named("B").OnHook("Enter", [&] { controller.SetState<CState>(); });
    controller.SetState<BState>();
    EXPECT_EQ(journal, (Journal{"A.Exit", "B.Enter", "B.Exit", "C.Enter"}));
    EXPECT_EQ(controller.Current(), "C");
    EXPECT_EQ(controller.Previous(), "B") << "the state whose Enter switched";
    EXPECT_EQ(controller.InMachine(), "C");
}

// A later request does not cancel an earlier one. Both stay pending and each runs at its own time,
// even though the controller remembers a single handle.
TEST_F(StateFramework, DelayedSwitchesEachHappenWhenTheirOwnTimeComes) {
    ProbeController& controller = Started();
    const Engine::RoutineHandle first = controller.SetStateWithDelay(TypeOf<BState>(), 2.0f);
    const Engine::RoutineHandle second = controller.SetStateWithDelay(TypeOf<CState>(), 1.0f);
    EXPECT_TRUE(first);
    EXPECT_NE(first, second);
    // Only the latest request is reported as pending, although the first is still going to run.
    EXPECT_EQ(controller.PendingSetState(), second);

    // At 60 frames a second: the later, shorter request first, then the earlier one.
    std::vector<std::pair<std::int64_t, std::string>> switches;
    std::string last = controller.Current();
    // 130 frames go past the last expected switch at frame 120 and leave ten more in which an
    // unwanted extra one would show up.
    for (int i = 0; i < 130; ++i) {
        world.StepFrames(1);
        if (controller.Current() != last)
            switches.emplace_back(Frame(), last = controller.Current());
    }
    // One second is 60 frames and two seconds are 120, so C comes first although it was requested
    // second.
    EXPECT_EQ(switches, (std::vector<std::pair<std::int64_t, std::string>>{{60, "C"}, {120, "B"}}));
    EXPECT_EQ(controller.Previous(), "C");

    // No delay still waits for the next frame.
    controller.SetStateWithDelay(TypeOf<AState>(), 0.0f);
    EXPECT_EQ(controller.Current(), "B");
    world.StepFrames(1);
    EXPECT_EQ(controller.Current(), "A");
}

TEST_F(StateFramework, PlayMethodWithDelayAndStopRoutineImmediately) {
    ProbeController& controller = Started();
    Journal ran;
    const auto note = [&](std::string what) {
        // The text is captured by value because the parameter is gone once note returns, long
        // before the delayed call. The list is captured by reference so that the test sees what
        // was added.
        return Engine::Delegate<void()>::FromLambda([&ran, what] { ran.push_back(what); });
    };
    Engine::Routines& routines = world.GetEngine().GetRoutines();

    const Engine::RoutineHandle kept = controller.PlayMethodWithDelay(note("kept"), 0.5f);
    const Engine::RoutineHandle stopped = controller.PlayMethodWithDelay(note("stopped"), 0.5f);
    // Counted with both real routines pending, so the empty action below must leave the number as
    // it is.
    const std::size_t pending = routines.Count();
    const Engine::RoutineHandle empty = controller.PlayMethodWithDelay({}, 0.5f);
    EXPECT_FALSE(empty) << "an empty action starts nothing";
    EXPECT_EQ(routines.Count(), pending);
    // Stopping with an empty handle is accepted and leaves the other routines alone, as the check
    // on the kept one confirms.
    controller.StopRoutineImmediately(empty);
    controller.StopRoutineImmediately(stopped);
    EXPECT_TRUE(routines.IsRunning(kept));
    EXPECT_FALSE(routines.IsRunning(stopped));

    // Half a second is 30 frames: nothing may have run after 29, and the next frame runs the
    // action.
    world.StepFrames(29);
    EXPECT_TRUE(ran.empty());
    world.StepFrames(1);
    EXPECT_EQ(ran, (Journal{"kept"}));
    controller.StopRoutineImmediately(kept);  // already run: nothing to do
    // One more second would reveal a second run of the kept action or a late run of the stopped
    // one.
    world.StepSeconds(1.0f);
    EXPECT_EQ(ran, (Journal{"kept"}));
}

TEST_F(StateFramework, PendingRoutinesDieWithTheirController) {
    // The three ways differ in what goes: the first removes just the component, the second removes
    // the whole object later in the frame, and the third destroys nothing and only switches the
    // object off.
    enum class End { DestroyImmediate, DestroyAtEndOfFrame, Deactivate };
    for (End end : {End::DestroyImmediate, End::DestroyAtEndOfFrame, End::Deactivate}) {
        SCOPED_TRACE(static_cast<int>(end));
        ProbeController& controller = Started();
        // Fetched now because the first case destroys the controller, after which it could no
        // longer be asked for its object.
        Engine::GameObject& object = controller.GetGameObject();
        bool ran = false;
        controller.PlayMethodWithDelay(Engine::Delegate<void()>::FromLambda([&ran] { ran = true; }),
                                       0.5f);
        controller.SetStateWithDelay(TypeOf<BState>(), 0.5f);
        switch (end) {
            case End::DestroyImmediate:
                Engine::DestroyImmediate(controller);
                break;
            case End::DestroyAtEndOfFrame:
                Engine::Destroy(object);
                break;
            case End::Deactivate:
                object.SetActive(false);
                break;
        }
        // Twice the delay of 0.5 seconds, so a routine that survived would have had its turn.
        world.StepSeconds(1.0f);
        EXPECT_FALSE(ran);
        // Looks for this one entry instead of an empty journal, since the starting state may have
        // noted other hooks before its controller went.
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "B.Enter"), 0);
        // A deactivated object still exists, and the world is shared with the next round.
        if (end == End::Deactivate)
            Engine::DestroyImmediate(object);
        journal.clear();
    }
}

// Views and models.

class ProbeModel : public Game::ModelBase {
public:
    // An empty text stands for a complete model; anything else names what Validate is to report as
    // missing.
    explicit ProbeModel(std::string missing = "") : _missing(std::move(missing)) {}
    // Reports by throwing. OnEnableInit turns the exception into a returned value, so "the aim
    // camera" comes back as "assign the aim camera in the model".
    void Validate() const override {
        if (!_missing.empty())
            throw Engine::InvalidOperationError("assign " + _missing + " in the model");
    }

    Engine::CallbackList<> OnPing;

private:
    std::string _missing;
};

class ProbeView : public Game::Initiable<ProbeModel> {
public:
    explicit ProbeView(Journal& journal) : _journal(journal) {}

protected:
    // Runs only for a view that is both bound and on, so Model() can be dereferenced without a
    // check.
    void OnInitedEnable() override {
        _journal.push_back("OnInitedEnable");
        // Added to the base's own collection, which is emptied whenever the view goes off. This
        // line therefore runs at every switch-on without piling up subscriptions.
        subscriptions += Model()->OnPing.Add({this, &ProbeView::OnPing});
    }
    void OnInitedDisable() override { _journal.push_back("OnInitedDisable"); }

private:
    void OnPing() { _journal.push_back("ping"); }

    Journal& _journal;
};

// With an active object the view is switched on as soon as it is added; with an inactive one that
// happens at the later SetActive(true). Both routes have to end with the view off.
TEST(Initiable, AViewSwitchedOnBeforeItIsBoundSwitchesItselfOffAndCallsNoHook) {
    for (bool activeAtFirst : {true, false}) {
        SCOPED_TRACE(activeAtFirst);
        Journal journal;
        TestWorld world;
        Engine::GameObject& object = world.Create("view");
        object.SetActive(activeAtFirst);
        ProbeView& view = object.AddComponent<ProbeView>(journal);
        object.SetActive(true);
        EXPECT_FALSE(view.Enabled());
        // Enabling it by hand does not help while no model is bound: the view is off again by the
        // time the call returns.
        view.SetEnabled(true);
        EXPECT_FALSE(view.Enabled());
        EXPECT_FALSE(view.IsActiveAndEnabled());
        // Toggling the object leaves the component's own enabled flag at false, so the view must
        // not come back on this way either.
        object.SetActive(false);
        object.SetActive(true);
        world.StepFrames(1);
        EXPECT_FALSE(view.Enabled());
        EXPECT_EQ(view.Model(), nullptr);
        EXPECT_TRUE(journal.empty());
    }
}

// The first OnInitedEnable comes from Init, on a view that had switched itself off. Four switches
// follow, each with a ping after it, and a ping is heard only after the two that turn the view on.
TEST(Initiable, ABoundViewCallsItsHooksOnEverySwitch) {
    Journal journal;
    ProbeModel model;
    TestWorld world;
    Engine::GameObject& object = world.Create("view");
    ProbeView& view = object.AddComponent<ProbeView>(journal);
    view.Init(model);
    EXPECT_TRUE(view.IsActiveAndEnabled());
    // The view refers to the caller's model and keeps no copy, so the model has to outlive it.
    EXPECT_EQ(view.Model(), &model);
    // What the view subscribed while on is dropped by the base as it goes off, with no
    // unsubscribing of its own: a switched-off or destroyed view hears nothing.
    const auto then = [&](auto action) {
        action();
        model.OnPing.Invoke();
    };
    then([&] { view.SetEnabled(false); });
    then([&] { view.SetEnabled(true); });
    then([&] { object.SetActive(false); });
    then([&] { object.SetActive(true); });
    EXPECT_EQ(journal, (Journal{"OnInitedEnable", "OnInitedDisable", "OnInitedEnable", "ping",
                                "OnInitedDisable", "OnInitedEnable", "ping"}));
    // The view has been switched on three times by now and subscribed each time, yet one
    // subscription remains.
    EXPECT_EQ(model.OnPing.Count(), 1u);
    Engine::DestroyImmediate(object);
    model.OnPing.Invoke();
    // Had the destroyed view heard the last ping, "ping" would be the final entry.
    EXPECT_EQ(journal.back(), "OnInitedDisable");
    EXPECT_TRUE(model.OnPing.IsEmpty());
}

TEST(Initiable, BindingTwiceFailsAndKeepsTheFirstModel) {
    Journal journal;
    ProbeModel first;
    ProbeModel second;
    // Declared after the journal and the models so that it is destroyed before them: the view is
    // still bound and on when the test ends.
    TestWorld world;
    ProbeView& view = world.Create("view").AddComponent<ProbeView>(journal);
    view.Init(first);
    // The refusal has to come before any change: the checks below find the first model still
    // bound, the view still on and no second OnInitedEnable.
    EXPECT_THROW(view.Init(second), Engine::InvalidOperationError);
    EXPECT_EQ(view.Model(), &first);
    EXPECT_TRUE(view.IsActiveAndEnabled());
    EXPECT_EQ(journal, (Journal{"OnInitedEnable"}));
}

TEST(ModelBase, OnEnableInitHandsBackTheValidationErrorInsteadOfThrowing) {
    EXPECT_FALSE(ProbeModel().OnEnableInit().has_value());
    const std::optional<Engine::InvalidOperationError> error =
        ProbeModel("the aim camera").OnEnableInit();
    // An assertion that ends the test, because the next line dereferences the optional.
    ASSERT_TRUE(error.has_value());
    EXPECT_STREQ(error->what(), "assign the aim camera in the model");
}

// Lazy accessors.

TEST(SingletonAsset, FindsTheOneAssetOfItsClassAndReportsNoneOrMany) {
    // The files are pairs of path and JSON text. An asset's name is its file name without folder
    // and extension: "config/a/deep.json" gives "deep". That path also sorts before
    // "config/b.json" despite being listed second, which is why level 1 is expected.
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> files;
        int level;  // -1: no asset
        std::string assetName;
        std::vector<std::string> errors;
    };
    // Each case has an engine of its own: the asset cached by one engine dies with it.
    const Case cases[] = {
        {"none",
         {{"config/other.json", R"({"class": "OtherTuning"})"}},
         -1,
         "",
         {"There are no objects of type Game.ProbeTuning"}},
        {"one",
         {{"config/tuning.json", R"({"class": "ProbeTuning", "level": 5})"}},
         5,
         "tuning",
         {}},
        {"two, the first in path order is used",
         {{"config/b.json", R"({"class": "ProbeTuning", "level": 2})"},
          {"config/a/deep.json", R"({"class": "ProbeTuning", "level": 1})"}},
         1,
         "deep",
         {"There are more than 1 object of type Game.ProbeTuning"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir content;
        for (const auto& [path, text] : c.files)
            content.Write(path, text);
        // Created once the files are in place, and destroyed before the directory that holds them.
        TestWorld world({.contentDir = content.Path()});
        Game::ProbeTuning* tuning = Game::ProbeTuning::Instance();
        EXPECT_EQ(world.Log().Lines(Engine::LogLevel::Error), c.errors);
        // In the case without an asset the result must be null, and the checks after this block
        // would dereference it.
        if (c.level < 0) {
            EXPECT_EQ(tuning, nullptr);
            continue;
        }
        ASSERT_NE(tuning, nullptr);
        EXPECT_EQ(tuning->Level(), c.level);
        EXPECT_EQ(tuning->Name(), c.assetName);
        EXPECT_EQ(Game::ProbeTuning::Instance(), tuning);
        // With two assets a repeated search would log its error again and make this list longer
        // than expected.
        EXPECT_EQ(world.Log().Lines(Engine::LogLevel::Error), c.errors)
            << "the second call loads nothing";
    }
}

// Each block has a world of its own. The second also shows that the object made in the first is
// not handed out once its world is gone.
TEST(Singleton, FindsAnExistingComponentOrMakesOneThatOutlivesSceneUnloads) {
    const std::string madeName = "Game.ProbeService (Singleton)";
    {
        TestWorld world;
        Game::ProbeService* made = Game::ProbeService::Instance();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetGameObject().Name(), madeName);
        // Being in the persistent scene is what keeps the object through scene unloads; the test
        // checks the scene and unloads none.
        EXPECT_EQ(&made->GetGameObject().GetScene(),
                  &world.GetEngine().GetSceneManager().PersistentScene());
        EXPECT_EQ(Game::ProbeService::Instance(), made);
        EXPECT_EQ(world.GetEngine().FindObjectsOfType<Game::ProbeService>().size(), 1u);
    }
    {
        TestWorld world;
        // Placed before the first Instance call, which must then find this component and not make
        // another. The count and the unchanged object name confirm it.
        auto& existing = world.Create("placed").AddComponent<Game::ProbeService>();
        EXPECT_EQ(Game::ProbeService::Instance(), &existing);
        EXPECT_EQ(Game::ProbeService::Instance(), &existing);
        EXPECT_EQ(world.GetEngine().FindObjectsOfType<Game::ProbeService>().size(), 1u);
        EXPECT_EQ(existing.GetGameObject().Name(), "placed");
    }
}

// Forwards to StateLog through a public method, so that the test can call it from outside the
// class.
class LoggingState : public Game::State {
public:
    using State::State;
    void Write(const std::string& attachement, const std::string& name, const std::string& action,
               bool enabled) {
        StateLog(attachement, name, action, enabled);
    }
};

TEST(State, StateLogWritesOneInformationLineOnlyWhenEnabled) {
    struct Case {
        const char* attachement;
        const char* name;
        const char* action;
        bool enabled;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"Level", "MergeState", "OnEnter", true, {"Level - MergeState - OnEnter"}},
        {"Camera", "AimCameraState", "OnExit", true, {"Camera - AimCameraState - OnExit"}},
        {"Level", "MergeState", "OnEnter", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enabled);
        // A new world for each case starts with an empty log, so lines from earlier cases cannot
        // be counted.
        TestWorld world;
        Game::StateMachine machine;
        LoggingState state(machine);
        state.Write(c.attachement, c.name, c.action, c.enabled);
        EXPECT_EQ(world.Log().Lines(Engine::LogLevel::Info), c.lines);
        // Counts entries of every level, so a disabled call must write nothing at all, not merely
        // nothing at information level.
        EXPECT_EQ(world.Log().Entries().size(), c.lines.size());
    }
}

}  // namespace
