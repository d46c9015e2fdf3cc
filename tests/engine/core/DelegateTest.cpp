#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Connection.h"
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
    Engine::Connections held;
    held += list.Add({&a, &Listener::OnValue});
    held += list.Add({&b, &Listener::OnValue});
    held += list.Add({&a, &Listener::OnValue});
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
    held += growing.Add(IntDelegate::FromLambda([&](int) { held += growing.Add(late); }));
    growing.Invoke(0);
    EXPECT_EQ(heard, 0);
    growing.Invoke(0);
    EXPECT_EQ(heard, 1);

    Engine::CallbackList<int> empty;
    empty.Invoke(3);
    EXPECT_TRUE(empty.IsEmpty());
}

// Each registration belongs to its connection: dropping the connection (destroyed, moved over,
// disconnected, or a group of them) takes out exactly that registration, also one of two equal
// ones, and a connection that outlives its list does nothing.
TEST(CallbackList, AConnectionTakesOutItsOwnRegistrationAndNoOther) {
    std::vector<int> calls;
    Listener a;
    a.calls = &calls;
    a.id = 1;
    const IntDelegate handler(&a, &Listener::OnValue);

    Engine::CallbackList<int> list;
    Engine::Connection first = list.Add(handler);
    Engine::Connection second = list.Add(handler);
    EXPECT_EQ(list.Count(), 2u);
    second.Disconnect();
    EXPECT_FALSE(second.IsConnected());
    EXPECT_TRUE(first.IsConnected());
    second.Disconnect();  // a second time does nothing
    EXPECT_EQ(list.Count(), 1u);
    {
        const Engine::Connection moved = std::move(first);
        EXPECT_FALSE(first.IsConnected());  // NOLINT(bugprone-use-after-move): left empty
        EXPECT_TRUE(moved.IsConnected());
    }
    EXPECT_TRUE(list.IsEmpty());

    Engine::Connections group;
    group += list.Add(handler);
    Engine::Connection kept = list.Add({&a, &Listener::OnOther});
    group += list.Add(handler);
    group.DisconnectAll();
    list.Invoke(1);
    EXPECT_EQ(calls, std::vector<int>{-101});

    // Assigning over a connection drops the registration it held.
    kept = list.Add(handler);
    calls.clear();
    list.Invoke(2);
    EXPECT_EQ(calls, std::vector<int>{102});

    // A released registration stays for the list's life.
    kept.Disconnect();
    list.Add({&a, &Listener::OnOther}).Release();
    calls.clear();
    list.Invoke(3);
    EXPECT_EQ(calls, std::vector<int>{-103});

    auto doomed = std::make_unique<Engine::CallbackList<int>>();
    Engine::Connection orphan = doomed->Add(handler);
    doomed.reset();
    EXPECT_FALSE(orphan.IsConnected());
    orphan.Disconnect();  // the list is gone: nothing to do, nothing touched (ASan checks)
}

// The mend for a handler that went on being called after it unsubscribed: an owner dies while
// still registered, a new owner is made at the very same address, registers the same method and
// unsubscribes again. Removal used to compare addresses and took out the dead owner's entry,
// leaving the new owner's in the list.
TEST(CallbackList, ANewOwnerAtADeadOnesAddressIsNeverCalledAfterItUnsubscribes) {
    enum class Unsubscribe { ByConnection, ByEqualHandler };
    for (const Unsubscribe how : {Unsubscribe::ByConnection, Unsubscribe::ByEqualHandler}) {
        SCOPED_TRACE(static_cast<int>(how));
        std::vector<int> calls;
        Engine::CallbackList<int> list;
        alignas(Listener) unsigned char storage[sizeof(Listener)];

        Listener* dead = new (storage) Listener;
        dead->calls = &calls;
        dead->id = 1;
        // Held elsewhere, as a registration made without a connection member would be.
        Engine::Connection deadOnes = list.Add({dead, &Listener::OnValue});
        dead->~Listener();

        Listener* reborn = new (storage) Listener;
        ASSERT_EQ(static_cast<void*>(reborn), static_cast<void*>(dead));
        reborn->calls = &calls;
        reborn->id = 2;
        Engine::Connection own = list.Add({reborn, &Listener::OnValue});
        if (how == Unsubscribe::ByConnection)
            own.Disconnect();
        else
            EXPECT_TRUE(list.Remove({reborn, &Listener::OnValue}));
        list.Invoke(1);
        list.Invoke(2);
        EXPECT_EQ(calls, std::vector<int>{}) << "called after it unsubscribed";
        EXPECT_TRUE(list.IsEmpty()) << "the dead owner's entry was pruned";
        deadOnes.Disconnect();  // finds nothing left of it, removes nothing else
        reborn->~Listener();
    }
}

// Removals during an invoke: an entry removed after the invoke began is still called by it (it
// was in the list then) unless its owner died; one removed by an inner invoke before that
// inner one began is not called by it.
TEST(CallbackList, RemovalsDuringAnInvokeFollowTheListAsItWasWhenEachInvokeBegan) {
    std::vector<int> calls;
    Engine::CallbackList<int> list;
    Listener b, c;
    b.calls = c.calls = &calls;
    b.id = 2;
    c.id = 3;
    auto d = std::make_unique<Listener>();
    d->calls = &calls;
    d->id = 4;
    Engine::Connection toB, toC, toD;
    const auto first = IntDelegate::FromLambda([&](int v) {
        calls.push_back(100 + v);
        if (v != 1)
            return;
        toB.Disconnect();
        d.reset();
        list.Invoke(9);  // nested, after B's removal: B is not in its list
    });
    Engine::Connection toFirst = list.Add(first);
    toB = list.Add({&b, &Listener::OnValue});
    toC = list.Add({&c, &Listener::OnValue});
    toD = list.Add({d.get(), &Listener::OnValue});
    list.Invoke(1);
    EXPECT_EQ(calls, (std::vector<int>{101, 109, 309, 201, 301}));
    calls.clear();
    list.Invoke(2);
    EXPECT_EQ(calls, (std::vector<int>{102, 302}));
    EXPECT_EQ(list.Count(), 2u);
}

// An invoke walks the list in place, so the list must outlive it: a handler that destroys the
// list (its owner torn down) lets the invoke finish with the handlers that were in it.
TEST(CallbackList, AListDestroyedByItsOwnHandlerFinishesTheInvoke) {
    auto list = std::make_unique<Engine::CallbackList<>>();
    int heard = 0;
    Engine::Connections held;
    held += list->Add(Engine::Delegate<void()>::FromLambda([&] { list.reset(); }));
    held += list->Add(Engine::Delegate<void()>::FromLambda([&] { ++heard; }));
    list->Invoke();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(list, nullptr);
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
