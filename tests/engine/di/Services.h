#pragma once
// Small components that stand for the game's services in the container tests. Each writes
// "<class>.Awake" into a shared journal, followed by which of its injected references were set
// at that moment, so a test sees both the creation order and that injection came first.

#include <string>
#include <vector>

#include "engine/core/GameEngine.h"
#include "engine/di/DiContainer.h"

namespace Testing {

using Journal = std::vector<std::string>;

inline const char* SetOrEmpty(bool set) {
    return set ? "set" : "empty";
}

class Store : public Engine::Component {
public:
    explicit Store(Journal& journal) : _journal(journal) {}
    void Awake() override { _journal.push_back("Store.Awake"); }

private:
    Journal& _journal;
};

class Screens : public Engine::Component, public Engine::Injectable {
public:
    explicit Screens(Journal& journal) : _journal(journal) {}
    void Inject(const Engine::DiContainer& container) override {
        _store = container.Resolve<Store>();
    }
    void Awake() override {
        _journal.push_back(std::string("Screens.Awake store=") + SetOrEmpty(bool(_store)));
    }
    Engine::Ref<Store> _store;

private:
    Journal& _journal;
};

class Manager : public Engine::Component, public Engine::Injectable {
public:
    explicit Manager(Journal& journal) : _journal(journal) {}
    void Inject(const Engine::DiContainer& container) override {
        _store = container.Resolve<Store>();
        _screens = container.Resolve<Screens>();
    }
    void Awake() override {
        _journal.push_back(std::string("Manager.Awake store=") + SetOrEmpty(bool(_store)) +
                           " screens=" + SetOrEmpty(bool(_screens)));
    }
    Engine::Ref<Store> _store;
    Engine::Ref<Screens> _screens;

private:
    Journal& _journal;
};

// Not bound; injected because it asks.
class Collector : public Engine::Component, public Engine::Injectable {
public:
    explicit Collector(Journal& journal) : _journal(journal) {}
    void Inject(const Engine::DiContainer& container) override {
        _manager = container.Resolve<Manager>();
        _container = container;
    }
    void Awake() override {
        _journal.push_back(std::string("Collector.Awake manager=") + SetOrEmpty(bool(_manager)));
    }
    Engine::Ref<Manager> _manager;
    Engine::Ref<const Engine::DiContainer> _container;

private:
    Journal& _journal;
};

class Unbound : public Engine::Component {};

class NeedsUnbound : public Engine::Component, public Engine::Injectable {
public:
    void Inject(const Engine::DiContainer& container) override {
        _unbound = container.Resolve<Unbound>();
    }
    Engine::Ref<Unbound> _unbound;
};

// A template whose root carries one T made with the journal.
template <class T>
Engine::ObjectTemplate TemplateOf(std::string name, Journal& journal) {
    return {std::move(name),
            [&journal](Engine::GameObject& root) { root.AddComponent<T>(journal); }};
}

}  // namespace Testing
