#pragma once
// Object: the base of everything the engine creates and destroys (game objects, components,
// configuration assets). It has a name and a lifetime token; see Ref.h for references.

#include <string>

#include "engine/core/Ref.h"

namespace Engine {

class Object : public Trackable {
public:
    Object() = default;
    explicit Object(std::string name) : _name(std::move(name)) {}
    ~Object() override = default;

    // A component answers with its game object's name.
    virtual const std::string& Name() const { return _name; }
    virtual void SetName(std::string name) { _name = std::move(name); }

protected:
    friend class GameEngine;
    void MarkObjectDestroyed() { MarkDestroyed(); }

private:
    std::string _name;
};

}  // namespace Engine
