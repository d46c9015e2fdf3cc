/*
 * Turns the settings JSON into layers, gravity and two simulation numbers, checking the values as
 * they are read. Load builds the result in locals and moves it to the members at the end. The
 * order of the sections matters: layer names come first because ReadLayer looks them up, then
 * ignoredCollisions removes pairs, and collidesOnlyWith rewrites whole rows on top of that.
 */
#include "engine/physics/PhysicsSettings.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace Engine {

namespace {

int ReadLayer(const JsonReader& value, const PhysicsLayers& layers) {
    // A number may point at a layer without a name; a string has to match a name exactly, and ""
    // matches none.
    if (value.Raw().is_number_integer())
        return value.Int(0, PhysicsLayers::Count - 1);
    if (!value.Raw().is_string())
        value.Fail("a layer name or a layer number from 0 to 31");
    const std::string name = value.String();
    const int layer = layers.NameToLayer(name);
    if (layer < 0)
        value.Fail(fmt::format("the name of a layer listed in /layers ('{}' is not)", name));
    return layer;
}

}  // namespace

void PhysicsSettings::Load(const JsonReader& json, ResourceStore&) {
    if (!json.IsObject())
        json.Fail("an object");
    // A misspelt field would otherwise be passed over in silence and leave its default in place.
    // "class" is accepted here but not read below.
    for (const std::string& key : json.Keys())
        if (key != "class" && key != "gravity" && key != "layers" && key != "ignoredCollisions" &&
            key != "collidesOnlyWith" && key != "solverIterations" && key != "broadphaseMargin")
            json[key].Fail(
                "no such field: expected class, gravity, layers, ignoredCollisions, "
                "collidesOnlyWith, solverIterations, broadphaseMargin");

    PhysicsLayers layers;
    if (auto names = json.Optional("layers")) {
        if (!names->IsArray() || names->Size() > PhysicsLayers::Count)
            names->Fail("an array of at most 32 layer names, indexed by layer");
        for (std::size_t i = 0; i < names->Size(); ++i) {
            const JsonReader entry = names->At(i);
            std::string name = entry.String();
            // Layer 0 is already called "Default" before the loop, so an entry that finds its own
            // index is no clash. "Default" at index 1 fails if layer 0 still has that name, and
            // passes if entry 0 renamed it.
            if (!name.empty() && layers.NameToLayer(name) >= 0 &&
                layers.NameToLayer(name) != static_cast<int>(i))
                entry.Fail(fmt::format("a name no other layer has ('{}' is taken)", name));
            layers.SetLayerName(static_cast<int>(i), std::move(name));
        }
    }
    if (auto pairs = json.Optional("ignoredCollisions")) {
        if (!pairs->IsArray())
            pairs->Fail("an array of layer pairs such as [\"Plate\", \"Ground\"]");
        for (const JsonReader& pair : pairs->Elements()) {
            if (!pair.IsArray() || pair.Size() != 2)
                pair.Fail("a pair of two layers such as [\"Plate\", \"Ground\"]");
            // A pair of the same layer, such as [12, 12], stops that layer's colliders from
            // meeting each other.
            layers.SetCollide(ReadLayer(pair.At(0), layers), ReadLayer(pair.At(1), layers), false);
        }
    }
    // A layer that meets only the layers listed for it (after the pairs above, so it wins).
    if (auto only = json.Optional("collidesOnlyWith")) {
        if (!only->IsObject())
            only->Fail("an object of layer names, each with the array of layers it meets only");
        for (const std::string& name : only->Keys()) {
            const JsonReader list = (*only)[name];
            const int layer = layers.NameToLayer(name);
            if (layer < 0)
                list.Fail(fmt::format("the name of a layer listed in /layers ('{}' is not)", name));
            if (!list.IsArray())
                list.Fail("an array of layers, such as [\"Ground\"]");
            // The row is cleared first, the layer's own bit included, so a layer meets itself only
            // if its list says so. Clearing also changes the other layers' masks: for two layers
            // that both have an entry, the later entry decides their pair.
            for (int other = 0; other < PhysicsLayers::Count; ++other)
                layers.SetCollide(layer, other, false);
            for (const JsonReader& other : list.Elements())
                layers.SetCollide(layer, ReadLayer(other, layers), true);
        }
    }
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    if (auto g = json.Optional("gravity")) {
        if (!g->IsArray() || g->Size() != 3)
            g->Fail("three numbers [x, y, z] in metres per second squared");
        for (int i = 0; i < 3; ++i)
            gravity[i] = g->At(static_cast<std::size_t>(i)).Float(-1000.0f, 1000.0f);
    }
    int solverIterations = 10;
    if (auto iterations = json.Optional("solverIterations"))
        solverIterations = iterations->Int(1, 100);
    float broadphaseMargin = 0.05f;
    if (auto margin = json.Optional("broadphaseMargin"))
        broadphaseMargin = margin->Float(0.0f, 1.0f);
    // The members are untouched until here, so a failed load leaves the settings as they were. A
    // field missing from the JSON gets the local's default, not the value of an earlier Load.
    _layers = std::move(layers);
    _gravity = gravity;
    _solverIterations = solverIterations;
    _broadphaseMargin = broadphaseMargin;
}

}  // namespace Engine
