// Finding components by class without walking the scenes: what is found, in which order, and
// what a walk does when the components change under it; and the frame passes, which call only
// the classes that override their hook, however the override is declared.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TestWorld.h"

namespace {

using Testing::TestWorld;

class Shape : public Engine::Component {};
class Round final : public Shape {};
class Square final : public Shape {};
class Tagged {
public:
    virtual ~Tagged() = default;
};
class TaggedRound final : public Shape, public Tagged {};

std::vector<std::string> Names(const std::vector<Shape*>& shapes) {
    std::vector<std::string> names;
    for (const Shape* shape : shapes)
        names.push_back(shape->Name());
    return names;
}

TEST(FindObjects, ByBaseClassInOrderOfCreationAcrossScenesActiveOnlyUnlessAsked) {
    TestWorld world;
    Engine::GameEngine& engine = world.GetEngine();
    world.Create("a").AddComponent<Round>();
    Engine::GameObject& kept = world.Create("b");
    kept.AddComponent<Square>();
    engine.DontDestroyOnLoad(kept);
    Engine::GameObject& parent = world.Create("parent");
    world.Create("c", &parent.GetTransform()).AddComponent<TaggedRound>();
    world.Create("d").AddComponent<Round>();

    EXPECT_EQ(Names(engine.FindObjectsOfType<Shape>()),
              (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(engine.FindObjectsOfType<Round>().size(), 2u) << "a final class is its own list";
    EXPECT_EQ(engine.FindObjectOfType<Tagged>(), engine.FindObjectOfType<TaggedRound>())
        << "an interface is found through the class that has it";

    parent.SetActive(false);
    EXPECT_EQ(Names(engine.FindObjectsOfType<Shape>()), (std::vector<std::string>{"a", "b", "d"}));
    EXPECT_EQ(engine.FindObjectsOfType<Shape>(true).size(), 4u);

    Engine::DestroyImmediate(*engine.FindObjectOfType<Square>());
    EXPECT_EQ(Names(engine.FindObjectsOfType<Shape>()), (std::vector<std::string>{"a", "d"}));
    world.StepFrames(1);  // the end of the frame closes the gaps
    EXPECT_EQ(Names(engine.FindObjectsOfType<Shape>(true)),
              (std::vector<std::string>{"a", "c", "d"}));
}

TEST(FindObjects, AWalkSkipsWhatIsDestroyedDuringItAndNotWhatIsAdded) {
    TestWorld world;
    Engine::GameEngine& engine = world.GetEngine();
    for (const char* name : {"a", "b", "c"})
        world.Create(name).AddComponent<Round>();
    std::vector<std::string> visited;
    engine.ForEachObjectOfType<Shape>([&](Shape& shape) {
        visited.push_back(shape.Name());
        if (shape.Name() == "a") {
            Engine::DestroyImmediate(*engine.FindObjectsOfType<Round>()[1]);
            world.Create("later").AddComponent<Square>();
        }
    });
    EXPECT_EQ(visited, (std::vector<std::string>{"a", "c"}));
    // A visit that answers false ends the walk.
    visited.clear();
    engine.ForEachObjectOfType<Shape>([&](Shape& shape) {
        visited.push_back(shape.Name());
        return false;
    });
    EXPECT_EQ(visited, (std::vector<std::string>{"a"}));
}

// A base that overrides its hooks where the engine cannot name them, and a class below it that
// overrides nothing itself: both count as overriding.
class Counting : public Engine::Component {
public:
    int updates = 0;
    int lateUpdates = 0;

protected:
    void Update() override { ++updates; }

private:
    void LateUpdate() override { ++lateUpdates; }
};
class BelowCounting final : public Counting {};
class OnlyFixed final : public Engine::Component {
public:
    void FixedUpdate() override { ++fixedUpdates; }
    int fixedUpdates = 0;
};

TEST(FramePasses, CallEveryClassThatOverridesTheirHookWhereverItIsDeclared) {
    TestWorld world;
    auto& below = world.Create("below").AddComponent<BelowCounting>();
    auto& fixed = world.Create("fixed").AddComponent<OnlyFixed>();
    world.StepSeconds(0.1f);
    EXPECT_GT(below.updates, 0);
    EXPECT_EQ(below.lateUpdates, below.updates);
    EXPECT_GT(fixed.fixedUpdates, 0);
    // Switched off, it is left out; switched on again, it is called again.
    const int before = below.updates;
    below.SetEnabled(false);
    world.StepFrames(2);
    EXPECT_EQ(below.updates, before);
    below.SetEnabled(true);
    world.StepFrames(2);
    EXPECT_EQ(below.updates, before + 2);
}

}  // namespace
