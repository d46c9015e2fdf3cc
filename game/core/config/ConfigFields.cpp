/*
 * Checks values read from JSON and turns them into the types the game uses. A reader function
 * takes the JsonReader of one field, returns the value if it passes and otherwise calls Fail on
 * that reader, so the error belongs to the field at fault. The code relies on Fail not returning:
 * nothing here falls back to a default value after it.
 */
#include "game/core/config/ConfigFields.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace Game::ConfigFields {

namespace {
// The separator goes in front of each name but the first, so a and b become "a", "b"; an empty
// list gives an empty string.
std::string QuotedList(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names)
        list += (list.empty() ? "\"" : ", \"") + name + "\"";
    return list;
}
}  // namespace

void RejectUnknownFields(const Engine::JsonReader& json,
                         std::initializer_list<std::string_view> known) {
    // Naming the vector type selects the overload below; passing `known` on as it is would call
    // this one again.
    RejectUnknownFields(json, std::vector<std::string_view>(known));
}

void RejectUnknownFields(const Engine::JsonReader& json,
                         const std::vector<std::string_view>& known) {
    // Stops at the first unknown key, so an object with two wrong names reports them one at a
    // time.
    for (const std::string& key : json.Keys()) {
        // "class" names the asset class and belongs to the document root only.
        if ((key == "class" && json.Pointer().empty()) ||
            std::find(known.begin(), known.end(), key) != known.end())
            continue;
        // With no known fields the list would print as nothing, hence a message of its own.
        if (known.size() == 0)
            json[key].Fail("no such field; this object has no fields");
        std::vector<std::string> names;
        for (std::string_view k : known)
            names.emplace_back(k);
        json[key].Fail(fmt::format("no such field; the fields here are {}", QuotedList(names)));
    }
}

int NonNegativeInt(const Engine::JsonReader& json) {
    const int value = json.Int();
    if (value < 0)
        json.Fail(fmt::format("an integer of 0 or more, found {}", value));
    return value;
}

float NonNegativeFloat(const Engine::JsonReader& json) {
    const float value = json.Float();
    if (value < 0.0f)
        json.Fail(fmt::format("a number of 0 or more, found {}", value));
    return value;
}

void FailUnknownAsset(const Engine::JsonReader& field, std::string_view className,
                      const std::string& name, Engine::ResourceStore& store) {
    const std::vector<std::string> known = store.AssetNames(className);
    if (known.empty())
        field.Fail(fmt::format("the name of a {} asset, found \"{}\" (the content has no {} asset)",
                               className, name, className));
    field.Fail(fmt::format("the name of a {} asset, found \"{}\" (known: {})", className, name,
                           QuotedList(known)));
}

// Each number sets one bit, so [8, 11] gives 256 + 2048 = 2304. Repeated numbers change nothing
// and an empty array gives 0. The limit of 0 to 31 keeps the shift within the mask's 32 bits.
std::uint32_t LayerMask(const Engine::JsonReader& json) {
    if (!json.IsArray())
        json.Fail("an array of layer numbers from 0 to 31, such as [8]");
    std::uint32_t mask = 0;
    for (const Engine::JsonReader& layer : json.Elements())
        mask |= 1u << layer.Int(0, 31);
    return mask;
}

float PositiveFloat(const Engine::JsonReader& json) {
    const float value = json.Float();
    // The negated test also rejects NaN, which `value <= 0.0f` would let through.
    if (!(value > 0.0f))
        json.Fail("a number above 0");
    return value;
}

glm::vec2 Range(const Engine::JsonReader& json) {
    const glm::vec2 range = json.Vector2();
    // Equal ends pass: [2, 2] is a range of one value.
    if (range.x > range.y)
        json.Fail("[min, max] with min not above max");
    return range;
}

Engine::Ease Ease(const Engine::JsonReader& json) {
    const std::string name = json.String();
    if (std::optional<Engine::Ease> ease = Engine::EaseFromName(name))
        return *ease;
    json.Fail("an ease curve name such as \"Linear\", \"OutQuad\" or \"InOutBack\"");
}

Engine::ForceMode ForceMode(const Engine::JsonReader& json) {
    // Choice gives the position of the name in this list, so the cases have to follow its order.
    // The default stands for position 3; a name added at the end would turn into Acceleration
    // unless it gets its own case.
    switch (json.Choice({"Force", "Impulse", "VelocityChange", "Acceleration"})) {
        case 0:
            return Engine::ForceMode::Force;
        case 1:
            return Engine::ForceMode::Impulse;
        case 2:
            return Engine::ForceMode::VelocityChange;
        default:
            return Engine::ForceMode::Acceleration;
    }
}

}  // namespace Game::ConfigFields
