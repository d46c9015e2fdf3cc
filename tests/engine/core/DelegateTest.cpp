#include <gtest/gtest.h>

#include "engine/core/Delegate.h"
#include "tests/support/TestWorld.h"

namespace {

struct Listener : Engine::Trackable {
    std::vector<int>* calls = nullptr;
    int id = 0;
    void OnValue(int v) { calls->push_back(id * 100 + v); }
    void OnOther(int v) { calls->push_back(-(id * 100 + v)); }
};

void FreeHandler(int) {}
void OtherFreeHandler(int) {}

using IntDelegate = Engine::Delegate<void(int)>;

TEST(Delegate, EqualityIsOwnerAndMethod) {
    Listener a, b;
    struct Case {
        IntDelegate x, y;
        bool equal;
    };
    const IntDelegate lambda = IntDelegate::FromLambda([](int) {});
    const Case cases[] = {
        {{&a, &Listener::OnValue}, {&a, &Listener::OnValue}, true},
        {{&a, &Listener::OnValue}, {&b, &Listener::OnValue}, false},
        {{&a, &Listener::OnValue}, {&a, &Listener::OnOther}, false},
        {{&FreeHandler}, {&FreeHandler}, true},
        {{&FreeHandler}, {&OtherFreeHandler}, false},
        {lambda, lambda, true},
        {lambda, IntDelegate::FromLambda([](int) {}), false},
        {{}, {}, true},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cases[i].x == cases[i].y, cases[i].equal);
    }
}

TEST(Delegate, ADeadOwnerIsSkipped) {
    std::vector<int> calls;
    IntDelegate d;
    {
        Listener l;
        l.calls = &calls;
        l.id = 1;
        d = IntDelegate(&l, &Listener::OnValue);
        d(5);
        EXPECT_TRUE(d.IsOwnerAlive());
    }
    EXPECT_FALSE(d.IsOwnerAlive());
    d(6);  // must not touch the destroyed listener (ASan checks)
    EXPECT_EQ(calls, std::vector<int>{105});
}

TEST(Delegate, AComponentOwnerDiesWithDestroyImmediate) {
    struct Handler : Engine::Component {
        int* count = nullptr;
        void OnValue(int) { ++*count; }
    };
    Testing::TestWorld world;
    int count = 0;
    auto& h = world.Create("h").AddComponent<Handler>();
    h.count = &count;
    IntDelegate d(&h, &Handler::OnValue);
    d(1);
    Engine::DestroyImmediate(h.GetGameObject());
    d(1);
    EXPECT_EQ(count, 1);
}

TEST(CallbackList, OrderSnapshotAndRemovalOfTheFirstEqualEntry) {
    std::vector<int> calls;
    Listener a, b;
    a.calls = b.calls = &calls;
    a.id = 1;
    b.id = 2;
    Engine::CallbackList<int> list;
    list.Add({&a, &Listener::OnValue});
    list.Add({&b, &Listener::OnValue});
    list.Add({&a, &Listener::OnValue});
    list.Invoke(1);
    EXPECT_EQ(calls, (std::vector<int>{101, 201, 101}));

    EXPECT_TRUE(list.Remove({&a, &Listener::OnValue}));
    calls.clear();
    list.Invoke(2);
    EXPECT_EQ(calls, (std::vector<int>{202, 102}));
    EXPECT_FALSE(list.Remove({&a, &Listener::OnOther}));

    // A handler that adds to the list during an invoke is heard from the next invoke on.
    Engine::CallbackList<int> growing;
    int heard = 0;
    auto late = IntDelegate::FromLambda([&](int) { ++heard; });
    growing.Add(IntDelegate::FromLambda([&](int) { growing.Add(late); }));
    growing.Invoke(0);
    EXPECT_EQ(heard, 0);
    growing.Invoke(0);
    EXPECT_EQ(heard, 1);

    Engine::CallbackList<int> empty;
    empty.Invoke(3);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(TypeIdentity, ComparesEqualOnlyForTheSameClass) {
    struct Base {
        virtual ~Base() = default;
    };
    struct Derived : Base {};
    Derived d;
    const Base& asBase = d;
    EXPECT_EQ(Engine::TypeOf<Derived>(), Engine::TypeOf<Derived>());
    EXPECT_FALSE(Engine::TypeOf<Derived>() == Engine::TypeOf<Base>());
    EXPECT_EQ(Engine::TypeId::OfObject(asBase), Engine::TypeOf<Derived>());
    EXPECT_FALSE(Engine::TypeId());
    EXPECT_EQ(Engine::TypeOf<Engine::GameObject>().FullName(), "Engine.GameObject");
    EXPECT_EQ(Engine::TypeOf<Engine::GameObject>().Name(), "GameObject");
}

}  // namespace
