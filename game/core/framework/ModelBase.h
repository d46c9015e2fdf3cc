#pragma once
// ModelBase: the base of every model, a plain object of data and callback lists that a
// controller holds and its views read.
//
// A model that must be complete overrides Validate, which throws InvalidOperationError naming
// the missing reference; OnEnableInit runs it and hands the error back instead of throwing.

#include <optional>

#include "engine/core/Errors.h"
#include "engine/core/Ref.h"

namespace Game {

class ModelBase : public Engine::Trackable {
public:
    virtual void Validate() const {}

    std::optional<Engine::InvalidOperationError> OnEnableInit() const {
        try {
            Validate();
        } catch (const Engine::InvalidOperationError& error) {
            return error;
        }
        return std::nullopt;
    }
};

}  // namespace Game
