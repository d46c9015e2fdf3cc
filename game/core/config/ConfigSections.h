#pragma once
// ConfigSections: what the configuration root reads, gathered from the subsystems.
//
// Each subsystem adds its own sub-configurations (a function `Add<Subsystem>Configuration` in
// its folder); the game's wiring collects them once, and the root loads every section from the
// field of its file that names the asset:
//
//     sections.AddSection<PlayerGeneralConfig>("playerGeneralConfig");
//
// Every class listed here is registered with the resource store, which loads and checks every
// file of it at start-up, including files nothing names yet, so a broken file never waits for
// the day someone refers to it; a file of a class nobody listed is refused.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/ResourceStore.h"
#include "game/core/config/ConfigFields.h"
#include "game/core/config/Configuration.h"

namespace Game {

class ConfigSections {
public:
    // A sub-configuration of class T, named by the root's field `field`; once the root has loaded
    // it is Configuration::Get<T>().
    template <class T>
    void AddSection(std::string field) {
        _sections.push_back({std::move(field), &LoadSection<T>});
        AddChecked<T>();
    }
    // An asset class whose every file is checked at start-up (assets that other assets name,
    // or that a module reads).
    template <class T>
    void AddChecked() {
        _classes.push_back(&RegisterClass<T>);
    }

    // The root's fields that name sections, in the order added.
    std::vector<std::string_view> Fields() const {
        std::vector<std::string_view> fields;
        for (const Section& section : _sections)
            fields.push_back(section.field);
        return fields;
    }
    // Loads every section from its field of the root's file `root`.
    void Load(const Engine::JsonReader& root, Engine::ResourceStore& store) const {
        for (const Section& section : _sections)
            section.load(root[section.field], store);
    }
    // Makes every class added known to the store's LoadEvery.
    void RegisterClasses(Engine::ResourceStore& store) const {
        for (const auto add : _classes)
            add(store);
    }

private:
    using Loader = void (*)(const Engine::JsonReader&, Engine::ResourceStore&);
    struct Section {
        std::string field;
        Loader load;
    };

    template <class T>
    static void LoadSection(const Engine::JsonReader& field, Engine::ResourceStore& store) {
        Configuration::Use<T>(ConfigFields::LoadReferencedAsset<T>(field, store));
    }
    template <class T>
    static void RegisterClass(Engine::ResourceStore& store) {
        store.RegisterClass<T>();
    }

    std::vector<Section> _sections;
    std::vector<void (*)(Engine::ResourceStore&)> _classes;
};

}  // namespace Game
