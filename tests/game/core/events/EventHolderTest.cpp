#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Connection.h"
#include "game/core/events/EventHolder.h"
#include "tests/support/TestWorld.h"

using Game::EventHolder;
using Testing::TestWorld;

namespace {

using Journal = std::vector<std::string>;

// Channels are static and never reset, so every test raises a record class of its own. The
// payload lives on the heap so that a record used after its release shows up under ASan.
template <class Tag>
struct Record {
    std::string value;
};

// A listener owner: notes "<name>:<value>" for each record heard, then runs `then`.
template <class T>
class Ear : public Engine::Trackable {
public:
    Ear(Journal& journal, std::string name) : _journal(journal), _name(std::move(name)) {}

    typename EventHolder<T>::Listener Listener() { return {this, &Ear::On}; }
    void On(const T& record) {
        _journal.push_back(_name + ":" + record.value);
        if (then)
            then(record);
    }

    std::function<void(const T&)> then;

private:
    Journal& _journal;
    std::string _name;
};

// Holds the registrations of one test, so that they go at its end even when an assertion fails
// and leave no listener behind on the static channel.
template <class T>
class Registrations {
public:
    void Add(const typename EventHolder<T>::Listener& listener, bool instantNotify = false) {
        _held += EventHolder<T>::AddListener(listener, instantNotify);
    }

private:
    Engine::Connections _held;
};

template <class T>
void Raise(std::string value) {
    EventHolder<T>::CallEvent(T{std::move(value)});
}

using NoListenerEvent = Record<struct NoListenerTag>;
using LastRecordEvent = Record<struct LastRecordTag>;

TEST(EventHolder, TheRecordIsStoredBeforeAnyListenerRunsAndEvenWithNoListener) {
    EXPECT_EQ(EventHolder<Record<struct NeverRaisedTag>>::CurrentInfoState(), nullptr);
    Raise<NoListenerEvent>("alone");
    ASSERT_NE(EventHolder<NoListenerEvent>::CurrentInfoState(), nullptr);
    EXPECT_EQ(EventHolder<NoListenerEvent>::CurrentInfoState()->value, "alone");
    EXPECT_EQ(EventHolder<NoListenerEvent>::ListenerCount(), 0u);

    Journal journal;
    Ear<LastRecordEvent> ear(journal, "A");
    ear.then = [&](const LastRecordEvent&) {
        journal.push_back("last:" + EventHolder<LastRecordEvent>::CurrentInfoState()->value);
    };
    Registrations<LastRecordEvent> listening;
    listening.Add(ear.Listener());
    Raise<LastRecordEvent>("1");
    Raise<LastRecordEvent>("2");
    EXPECT_EQ(journal, (Journal{"A:1", "last:1", "A:2", "last:2"}));
}

using SnapshotEvent = Record<struct SnapshotTag>;

// Changes made to the list during a raise take effect from the next raise on.
TEST(EventHolder, ARaiseDeliversToTheListAsItWasWhenTheRaiseBegan) {
    struct Ears {
        Journal journal;
        Ear<SnapshotEvent> a{journal, "A"};
        Ear<SnapshotEvent> b{journal, "B"};
        Ear<SnapshotEvent> c{journal, "C"};
        Registrations<SnapshotEvent> listening;
        Engine::Connection toB;
    };
    struct Case {
        const char* name;
        std::function<void(Ears&)> wire;
        Journal first;
        Journal second;
    };
    const auto once = [](std::function<void()> action) {
        return [action, done = false](const SnapshotEvent&) mutable {
            if (!done)
                action();
            done = true;
        };
    };
    const Case cases[] = {
        {"A adds C",
         [&](Ears& e) { e.a.then = once([&e] { e.listening.Add(e.c.Listener()); }); },
         {"A:1", "B:1"},
         {"A:2", "B:2", "C:2"}},
        {"A removes B",
         [&](Ears& e) {
             e.a.then = once([&e] { EventHolder<SnapshotEvent>::RemoveListener(e.b.Listener()); });
         },
         {"A:1", "B:1"},
         {"A:2"}},
        {"A drops B's connection",
         [&](Ears& e) { e.a.then = once([&e] { e.toB.Disconnect(); }); },
         {"A:1", "B:1"},
         {"A:2"}},
        {"B removes itself",
         [&](Ears& e) {
             e.b.then = once([&e] { EventHolder<SnapshotEvent>::RemoveListener(e.b.Listener()); });
         },
         {"A:1", "B:1"},
         {"A:2"}},
        {"A removes itself and adds C",
         [&](Ears& e) {
             e.a.then = once([&e] {
                 EventHolder<SnapshotEvent>::RemoveListener(e.a.Listener());
                 e.listening.Add(e.c.Listener());
             });
         },
         {"A:1", "B:1"},
         {"B:2", "C:2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ears ears;
        ears.listening.Add(ears.a.Listener());
        ears.toB = EventHolder<SnapshotEvent>::AddListener(ears.b.Listener(), false);
        c.wire(ears);
        Raise<SnapshotEvent>("1");
        EXPECT_EQ(ears.journal, c.first);
        ears.journal.clear();
        Raise<SnapshotEvent>("2");
        EXPECT_EQ(ears.journal, c.second);
    }
    EXPECT_EQ(EventHolder<SnapshotEvent>::ListenerCount(), 0u);
}

using DuplicateEvent = Record<struct DuplicateTag>;

TEST(EventHolder, RemovalTakesOutOnlyTheEarliestEqualRegistration) {
    Journal journal;
    Ear<DuplicateEvent> a(journal, "A");
    Ear<DuplicateEvent> b(journal, "B");
    Ear<DuplicateEvent> never(journal, "never");
    Registrations<DuplicateEvent> listening;
    listening.Add(a.Listener());
    listening.Add(b.Listener());
    listening.Add(a.Listener());
    Raise<DuplicateEvent>("1");
    EXPECT_EQ(journal, (Journal{"A:1", "B:1", "A:1"}));

    // A listener built again from the same owner and handler equals the registered one; the
    // same handler on another owner, or an owner that never registered, matches nothing.
    EventHolder<DuplicateEvent>::RemoveListener(never.Listener());
    EXPECT_EQ(EventHolder<DuplicateEvent>::ListenerCount(), 3u);
    EventHolder<DuplicateEvent>::RemoveListener(a.Listener());
    EXPECT_EQ(EventHolder<DuplicateEvent>::ListenerCount(), 2u);
    journal.clear();
    Raise<DuplicateEvent>("2");
    EXPECT_EQ(journal, (Journal{"B:2", "A:2"})) << "the earliest registration goes first";
}

using OuterEvent = Record<struct OuterTag>;
using InnerFirstEvent = Record<struct InnerFirstTag>;
using InnerSecondEvent = Record<struct InnerSecondTag>;

TEST(EventHolder, RaisesFromAListenerAreDeliveredCompletelyBeforeTheNextOuterListener) {
    Journal journal;
    Ear<OuterEvent> outer1(journal, "O1");
    Ear<OuterEvent> outer2(journal, "O2");
    Ear<InnerFirstEvent> first1(journal, "F1");
    Ear<InnerFirstEvent> first2(journal, "F2");
    Ear<InnerSecondEvent> second(journal, "S");
    outer1.then = [](const OuterEvent&) {
        Raise<InnerFirstEvent>("f");
        Raise<InnerSecondEvent>("s");
    };
    Registrations<OuterEvent> outers;
    Registrations<InnerFirstEvent> firsts;
    Registrations<InnerSecondEvent> seconds;
    outers.Add(outer1.Listener());
    outers.Add(outer2.Listener());
    firsts.Add(first1.Listener());
    firsts.Add(first2.Listener());
    seconds.Add(second.Listener());

    Raise<OuterEvent>("o");
    EXPECT_EQ(journal, (Journal{"O1:o", "F1:f", "F2:f", "S:s", "O2:o"}));
}

using EchoEvent = Record<struct EchoTag>;

// The inner raise replaces the channel's last record while the outer listeners still hold a
// reference to theirs.
TEST(EventHolder, AListenerThatRaisesItsOwnEventStillHoldsAValidRecord) {
    Journal journal;
    Ear<EchoEvent> a(journal, "A");
    Ear<EchoEvent> b(journal, "B");
    a.then = [&](const EchoEvent& record) {
        if (record.value == "outer record, long enough to live on the heap")
            Raise<EchoEvent>("inner record, long enough to live on the heap as well");
        journal.push_back("A still reads:" + record.value);
    };
    Registrations<EchoEvent> listening;
    listening.Add(a.Listener());
    listening.Add(b.Listener());

    Raise<EchoEvent>("outer record, long enough to live on the heap");
    EXPECT_EQ(journal, (Journal{
                           "A:outer record, long enough to live on the heap",
                           "A:inner record, long enough to live on the heap as well",
                           "A still reads:inner record, long enough to live on the heap as well",
                           "B:inner record, long enough to live on the heap as well",
                           "A still reads:outer record, long enough to live on the heap",
                           "B:outer record, long enough to live on the heap",
                       }));
    EXPECT_EQ(EventHolder<EchoEvent>::CurrentInfoState()->value,
              "inner record, long enough to live on the heap as well");
}

// Adds one listener with `instantNotify` to a fresh channel of T, after raising `raised` (none
// when empty); returns what the listener heard during AddListener.
template <class T>
Journal AddWithInstantNotify(const std::vector<std::string>& raised, bool instantNotify) {
    for (const std::string& value : raised)
        Raise<T>(value);
    Journal journal;
    Ear<T> ear(journal, "A");
    ear.then = [&](const T&) {
        journal.push_back("registered " + std::to_string(EventHolder<T>::ListenerCount()));
    };
    Registrations<T> listening;
    listening.Add(ear.Listener(), instantNotify);
    return journal;
}

TEST(EventHolder, InstantNotifyCallsAtOnceWithTheLastRecordOnlyAfterARaise) {
    EXPECT_EQ((AddWithInstantNotify<Record<struct InstantBeforeTag>>({}, true)), Journal{});
    EXPECT_EQ((AddWithInstantNotify<Record<struct InstantAfterTag>>({"6", "7"}, true)),
              (Journal{"A:7", "registered 1"}))
        << "called with the last record, once appended";
    EXPECT_EQ((AddWithInstantNotify<Record<struct NotInstantTag>>({"7"}, false)), Journal{});

    // An empty listener is appended but never called, not even by instantNotify.
    using EmptyEvent = Record<struct InstantEmptyTag>;
    Raise<EmptyEvent>("1");
    Registrations<EmptyEvent> listening;
    listening.Add({}, true);
    EXPECT_EQ(EventHolder<EmptyEvent>::ListenerCount(), 1u);
    Raise<EmptyEvent>("2");
}

using TeardownEvent = Record<struct TeardownTag>;

// A component that listens while enabled, as every owner in the game does, and can run an
// action (tear down others) when it hears the event.
class ListeningComponent : public Engine::Component {
public:
    ListeningComponent(Journal& journal, std::function<void()> action = {})
        : _journal(journal), _action(std::move(action)) {}

    void OnEnable() override { _listening = Game::Subscribe(this, &ListeningComponent::On); }
    void OnDisable() override { _listening.Disconnect(); }
    void On(const TeardownEvent&) {
        _journal.push_back(Name());
        if (_action)
            _action();
    }

private:
    Journal& _journal;
    std::function<void()> _action;
    Engine::Connection _listening;
};

TEST(EventHolder, AListenerWhoseOwnerWasDestroyedEarlierInTheRaiseIsSkipped) {
    enum class Teardown { Component, Object, SharedParent };
    struct Case {
        Teardown teardown;
        Journal heard;
    };
    // Listeners registered in the order A, B, C, D; A tears down B (and, with their parent, C).
    const Case cases[] = {
        {Teardown::Component, {"A", "C", "D"}},
        {Teardown::Object, {"A", "C", "D"}},
        {Teardown::SharedParent, {"A", "D"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.teardown));
        Journal journal;  // outlives the world, whose tear-down still disables listeners
        TestWorld world;
        Engine::GameObject& parent = world.Create("parent");
        Engine::Ref<ListeningComponent> b;
        world.Create("A").AddComponent<ListeningComponent>(journal, [&] {
            if (!b)
                return;
            switch (c.teardown) {
                case Teardown::Component:
                    Engine::DestroyImmediate(*b);
                    break;
                case Teardown::Object:
                    Engine::DestroyImmediate(b->GetGameObject());
                    break;
                case Teardown::SharedParent:
                    Engine::DestroyImmediate(parent);
                    break;
            }
        });
        b = world.Create("B", &parent.GetTransform()).AddComponent<ListeningComponent>(journal);
        world.Create("C", &parent.GetTransform()).AddComponent<ListeningComponent>(journal);
        world.Create("D").AddComponent<ListeningComponent>(journal);
        ASSERT_EQ(EventHolder<TeardownEvent>::ListenerCount(), 4u);

        Raise<TeardownEvent>("1");
        EXPECT_EQ(journal, c.heard);
        EXPECT_EQ(EventHolder<TeardownEvent>::ListenerCount(), c.heard.size());
        journal.clear();
        Raise<TeardownEvent>("2");
        EXPECT_EQ(journal, c.heard) << "the destroyed owners took their listeners with them";
    }
    EXPECT_EQ(EventHolder<TeardownEvent>::ListenerCount(), 0u);
}

using ReusedAddressEvent = Record<struct ReusedAddressTag>;

// An owner dies while still registered (its registration held elsewhere), a new owner is made at
// the very same address, subscribes the same handler and unsubscribes again, by its connection
// or through RemoveListener with a listener built anew. Removal used to compare addresses: it
// took out the dead owner's entry and left the new owner's, which went on being called.
TEST(EventHolder, ANewOwnerAtADeadOnesAddressIsNeverCalledAfterItUnsubscribes) {
    using Holder = EventHolder<ReusedAddressEvent>;
    using Owner = Ear<ReusedAddressEvent>;
    enum class Unsubscribe { ByConnection, ByRemoveListener };
    for (const Unsubscribe how : {Unsubscribe::ByConnection, Unsubscribe::ByRemoveListener}) {
        SCOPED_TRACE(static_cast<int>(how));
        Journal journal;
        alignas(Owner) unsigned char storage[sizeof(Owner)];
        Owner* dead = new (storage) Owner(journal, "dead");
        Engine::Connection deadOnes = Holder::AddListener(dead->Listener(), false);
        dead->~Owner();

        Owner* reborn = new (storage) Owner(journal, "reborn");
        ASSERT_EQ(static_cast<void*>(reborn), static_cast<void*>(dead));
        Engine::Connection own = Holder::AddListener(reborn->Listener(), false);
        if (how == Unsubscribe::ByConnection)
            own.Disconnect();
        else
            Holder::RemoveListener(reborn->Listener());
        Raise<ReusedAddressEvent>("1");
        Raise<ReusedAddressEvent>("2");
        EXPECT_EQ(journal, Journal{}) << "called after it unsubscribed";
        EXPECT_EQ(Holder::ListenerCount(), 0u) << "the dead owner's entry was pruned";
        reborn->~Owner();
    }
}

using FailingEvent = Record<struct FailingTag>;

TEST(EventHolder, AnErrorFromAListenerEndsTheRaiseAndReachesTheCaller) {
    Journal journal;
    Ear<FailingEvent> a(journal, "A");
    Ear<FailingEvent> thrower(journal, "T");
    Ear<FailingEvent> c(journal, "C");
    thrower.then = [](const FailingEvent& record) {
        if (record.value == "1")
            throw std::runtime_error("listener failed");
    };
    Registrations<FailingEvent> listening;
    listening.Add(a.Listener());
    listening.Add(thrower.Listener());
    listening.Add(c.Listener());

    EXPECT_THROW(Raise<FailingEvent>("1"), std::runtime_error);
    EXPECT_EQ(journal, (Journal{"A:1", "T:1"}));
    EXPECT_EQ(EventHolder<FailingEvent>::CurrentInfoState()->value, "1");

    // The channel itself is unharmed.
    journal.clear();
    Raise<FailingEvent>("2");
    EXPECT_EQ(journal, (Journal{"A:2", "T:2", "C:2"}));
}

}  // namespace
