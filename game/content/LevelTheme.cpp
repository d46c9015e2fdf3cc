/*
 * Turns theme documents into checked LevelTheme values and their colours into materials. Load
 * gathers the JSON files of a folder and passes each to Read, which reports the first fault at the
 * entry that holds it, so a theme gets into the book only after passing every check. Loading
 * registers no materials: RegisterMaterials is a separate step, needed before a slot's material
 * can be fetched from the store by the name MaterialOf gives it.
 */
#include "game/content/LevelTheme.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/ResourceStore.h"
#include "engine/render/Material.h"
#include "game/content/Scenery.h"
#include "game/core/config/ConfigFields.h"

namespace Game {

namespace {

glm::vec3 Color3(const Engine::JsonReader& json) {
    return json.Vector3(0.0f, 1.0f);
}

// Starts from all ones, so a colour without alpha comes out opaque: [0.5, 0.8, 0.4] becomes (0.5,
// 0.8, 0.4, 1).
glm::vec4 Color4(const Engine::JsonReader& json) {
    if (!json.IsArray() || (json.Size() != 3 && json.Size() != 4))
        json.Fail("a colour as [r, g, b] or [r, g, b, a], each 0..1");
    glm::vec4 value(1.0f);
    for (std::size_t i = 0; i < json.Size(); ++i)
        value[static_cast<glm::length_t>(i)] = json.At(i).Float(0.0f, 1.0f);
    return value;
}

}  // namespace

LevelTheme ThemeBook::Read(const Engine::JsonReader& json, const std::string& name) {
    ConfigFields::RejectUnknownFields(json, {"comment", "sky", "light", "colors", "scenery"});
    LevelTheme theme;
    theme.name = name;
    theme.file = json.File();
    const Engine::JsonReader sky = json["sky"];
    ConfigFields::RejectUnknownFields(sky, {"top", "bottom"});
    theme.skyTop = Color3(sky["top"]);
    theme.skyBottom = Color3(sky["bottom"]);
    // The light block and each colour in it are optional; whatever is left out keeps the default
    // set in LevelTheme.
    if (auto light = json.Optional("light")) {
        ConfigFields::RejectUnknownFields(*light, {"color", "ambientSky", "ambientGround"});
        if (auto color = light->Optional("color"))
            theme.lightColor = Color3(*color);
        if (auto ambient = light->Optional("ambientSky"))
            theme.ambientSky = Color3(*ambient);
        if (auto ambient = light->Optional("ambientGround"))
            theme.ambientGround = Color3(*ambient);
    }
    // Colours must be read before the scenery, whose check looks up the slots filled here. Slot
    // names are free, so a misspelt one is caught only when it leaves a needed slot without a
    // colour.
    const Engine::JsonReader colors = json["colors"];
    if (!colors.IsObject())
        colors.Fail("an object of colour slots, such as {\"ground\": [0.5, 0.8, 0.4]}");
    for (const std::string& slot : colors.Keys())
        theme.colors[slot] = Color4(colors[slot]);
    for (const char* needed : {"ground", "platform"})
        if (!theme.HasSlot(needed))
            colors.Fail(fmt::format("a colour for the slot \"{}\"", needed));
    if (auto scenery = json.Optional("scenery")) {
        if (!scenery->IsArray())
            scenery->Fail("a list of scenery kinds");
        for (const Engine::JsonReader& entry : scenery->Elements()) {
            const std::string kindName = entry.String();
            const SceneryKind* kind = FindSceneryKind(kindName);
            // Fail must not return here, since `kind` is dereferenced just below. The message
            // lists the known kinds to choose from.
            if (kind == nullptr) {
                std::string known;
                for (const SceneryKind& k : SceneryKinds())
                    known += (known.empty() ? "" : ", ") + std::string(k.name);
                entry.Fail(fmt::format("a scenery kind ({}), found \"{}\"", known, kindName));
            }
            for (std::string_view slot : kind->slots)
                if (!theme.HasSlot(std::string(slot)))
                    entry.Fail(
                        fmt::format("a kind whose colours the theme has: \"{}\" needs the "
                                    "slot \"{}\" in /colors",
                                    kindName, slot));
            theme.scenery.push_back(kindName);
        }
    }
    return theme;
}

// A folder that cannot be opened yields an end iterator through `error`, so the loop is skipped
// and the book stays empty.
ThemeBook ThemeBook::Load(const std::filesystem::path& folder) {
    ThemeBook book;
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    // Directory order is unspecified; sorting makes the same bad file the first one reported on
    // every machine.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        const nlohmann::json document = Engine::ParseJsonFile(file);
        const std::string name = file.stem().string();
        book._themes[name] = std::make_shared<const LevelTheme>(
            Read(Engine::JsonReader(document, file.string()), name));
    }
    return book;
}

// The pointer belongs to the book: it stays valid while this book, or a copy sharing the theme,
// still holds it.
const LevelTheme* ThemeBook::Find(const std::string& name) const {
    auto found = _themes.find(name);
    return found == _themes.end() ? nullptr : found->second.get();
}

// Names come out in ascending order, because the map is sorted by key.
std::vector<std::string> ThemeBook::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, theme] : _themes)
        names.push_back(name);
    return names;
}

void ThemeBook::RegisterMaterials(const LevelTheme& theme, Engine::ResourceStore& store) {
    for (const auto& [slot, color] : theme.colors) {
        const std::string name = theme.MaterialOf(slot);
        // A material already stored under the name is kept, even if its colour differs from the
        // theme's.
        if (!store.Load<Engine::Material>(name))
            store.Add(name, std::make_unique<Engine::Material>(color));
    }
}

}  // namespace Game
