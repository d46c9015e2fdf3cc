#pragma once
// Skeleton: the bones of a ragdoll figure, as data (content/config/*Skeleton.json).
//
// Each bone is a body on an object of its own, below its parent's (the figure's root for the
// first bone): where it sits, its collider (a capsule along its local y, or a sphere), its share
// of the figure's mass, and the joint that ties it to another bone with its limits in degrees.
//
// Sizes are Lengths: a sum of the figure's own measures, each times a coefficient, so one table
// serves every size of figure. A plain number is a share of the figure's height; an object names
// its measures, as in { "height": 0.4, "headRadius": -1 } (the height's 0.4 less one head
// radius). The file lists the measures it uses ("measures"); the builder of the figure supplies
// them (see Measures, and Require) and "metres" is always 1.
//
// Capsule lengths are caps included; a negative length stands the capsule up from its origin,
// a positive one hangs it below, unless the bone gives its collider's centre.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ResourceStore.h"

namespace Game {

// The figure's measures in metres, by name.
using Measures = std::map<std::string, float, std::less<>>;

class SkeletonLength {
public:
    static SkeletonLength Read(const Engine::JsonReader& json,
                               const std::vector<std::string>& measures);
    float Of(const Measures& measures) const;

private:
    std::vector<std::pair<std::string, float>> _terms;
};

struct SkeletonPoint {
    std::array<SkeletonLength, 3> axes;
    static SkeletonPoint Read(const Engine::JsonReader& json,
                              const std::vector<std::string>& measures);
    glm::vec3 Of(const Measures& measures) const;
};

struct SkeletonJoint {
    // The bone the joint ties this one to.
    std::string connectedTo;
    // Where the joint sits, in this bone's space.
    SkeletonPoint anchor;
    float swing1 = 0.0f;
    float swing2 = 0.0f;
    float twist = 0.0f;
};

struct SkeletonBone {
    std::string name;
    // Empty for the first bone, which hangs from the figure's root.
    std::string parent;
    SkeletonPoint position;
    bool sphere = false;
    SkeletonLength radius;
    SkeletonLength length;
    // The collider's centre, when the bone gives one.
    std::optional<SkeletonPoint> center;
    float massShare = 0.0f;
    std::optional<SkeletonJoint> joint;
    // Whether the bone is drawn, and whether it casts the figure's one shadow.
    bool look = true;
    bool castsShadow = false;
};

class Skeleton : public Engine::Asset {
public:
    void Load(const Engine::JsonReader& json, Engine::ResourceStore& store) override;

    // Parents come before their children.
    const std::vector<SkeletonBone>& Bones() const { return _bones; }
    // The bodies' linear and angular damping.
    float Drag() const { return _drag; }
    float AngularDrag() const { return _angularDrag; }
    // Limits of extra joints the figure names (a handle it is held by), by name.
    const SkeletonJoint* Joint(std::string_view name) const;

    // The skeleton asset named `name`, checked against the measures a builder supplies: a
    // missing asset, or one using a measure not in `supplied`, is a ContentError.
    static const Skeleton& Named(Engine::ResourceStore& store, const std::string& name,
                                 const Measures& supplied);

private:
    std::vector<SkeletonBone> _bones;
    std::map<std::string, SkeletonJoint, std::less<>> _joints;
    std::vector<std::string> _measures;
    float _drag = 0.0f;
    float _angularDrag = 0.0f;
};

}  // namespace Game
