#pragma once
// The resource store: the shipped data of the content folder. Configuration assets are JSON
// files under <content>/config (every folder below it), each naming its class:
//
//     { "class": "GameConfig", ...fields of the class... }
//
// An asset is named after its file (without ".json"); assets refer to each other and to object
// templates by name. Assets are loaded on first request and live as long as the store; a Ref to
// one reads empty once its engine is gone. Other shipped files (fonts) are read whole by their
// path inside the content folder (ReadBytes).

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Object.h"
#include "engine/core/TypeId.h"

namespace Engine {

class ResourceStore;

// Base of every configuration asset class. The class name in the file is the C++ class name.
class Asset : public Object {
public:
    // Fills the asset from its file; throws ContentError on bad data.
    virtual void Load(const JsonReader& json, ResourceStore& store) = 0;
    const std::string& File() const { return _file; }

private:
    friend class ResourceStore;
    std::string _file;
};

class ResourceStore {
public:
    explicit ResourceStore(std::filesystem::path contentDir);
    ~ResourceStore();

    const std::filesystem::path& ContentDir() const { return _contentDir; }

    // Every asset of exactly class T, in path order.
    template <class T>
    std::vector<Ref<T>> LoadAll() {
        std::vector<Ref<T>> found;
        const std::string className = TypeOf<T>().Name();
        for (std::size_t i : IndicesOf(className))
            found.emplace_back(LoadAs<T>(i));
        return found;
    }
    // The asset of class T with this name, or an empty Ref.
    template <class T>
    Ref<T> Load(std::string_view name) {
        const std::string className = TypeOf<T>().Name();
        for (std::size_t i : IndicesOf(className))
            if (_entries[i].name == name)
                return LoadAs<T>(i);
        return {};
    }
    // Class names found in the content, for messages.
    std::vector<std::string> AssetNames(std::string_view className);
    // The number of asset files under <content>/config.
    std::size_t FileCount();

    // Makes class T known to LoadEvery. Lookups by class (LoadAll, Load) need no registration.
    template <class T>
    void RegisterClass() {
        _classes.insert_or_assign(TypeOf<T>().Name(),
                                  [] { return std::unique_ptr<Asset>(std::make_unique<T>()); });
    }
    // Loads (and so validates) every file of a registered class not loaded yet, in path order,
    // so that a broken file is found at start-up rather than the day something asks for it.
    // First, a file named after a registered class must hold that class (PhysicsSettings.json
    // holds the PhysicsSettings). Throws the first ContentError, at the file's "class" for a
    // file of the wrong class.
    void LoadRegistered();
    // The same for every file: a file whose class is not registered is refused at its "class".
    void LoadEvery();

    // The bytes of the file at `path` inside the content folder ("fonts/DejaVuSans.ttf").
    // Throws ContentError naming the file when it is missing, not a regular file, larger than
    // MaximumFileBytes or unreadable, and for a path that is absolute or climbs out of the folder.
    static constexpr std::uintmax_t MaximumFileBytes = MaxContentFileBytes;
    std::vector<unsigned char> ReadBytes(const std::filesystem::path& path) const;
    // Whether `path` inside the content folder names a regular file.
    bool Contains(const std::filesystem::path& path) const;

    // Registers an asset made in code (tests, generated content) under a name.
    template <class T>
    Ref<T> Add(std::string name, std::unique_ptr<T> asset) {
        Index();
        T& ref = *asset;
        asset->SetName(name);
        Entry entry{std::move(name), TypeOf<T>().Name(), {}, {}, std::move(asset), false};
        _entries.push_back(std::move(entry));
        return Ref<T>(ref);
    }

private:
    struct Entry {
        std::string name;
        std::string className;
        std::filesystem::path file;
        nlohmann::json json;
        std::unique_ptr<Asset> asset;
        bool loading = false;
    };

    void Index();
    std::vector<std::size_t> IndicesOf(std::string_view className);
    Asset& Materialise(std::size_t index, std::unique_ptr<Asset> fresh);

    template <class T>
    T* LoadAs(std::size_t index) {
        if (!_entries[index].asset)
            Materialise(index, std::make_unique<T>());
        return dynamic_cast<T*>(_entries[index].asset.get());
    }

    std::filesystem::path _contentDir;
    std::map<std::string, std::function<std::unique_ptr<Asset>()>, std::less<>> _classes;
    // A deque, so that an entry stays put while assets it refers to are loaded or added.
    std::deque<Entry> _entries;
    bool _indexed = false;
};

}  // namespace Engine
