#pragma once
// Initiable<TModel>: the base of every view. A view is bound exactly once to its model by its
// controller (Init), and is never active unbound: switched on before it is bound, it switches
// itself off again at once. Once bound, each switch on calls OnInitedEnable and each switch off
// OnInitedDisable; views subscribe to their model there.

#include "engine/core/Component.h"
#include "engine/core/Errors.h"
#include "engine/core/Ref.h"

namespace Game {

template <class TModel>
class Initiable : public Engine::Component {
public:
    // The bound model; nullptr until Init (or once the model is gone).
    TModel* Model() const { return _model.Get(); }
    bool IsInited() const { return _initied; }

    // Binds the view and switches it on. A second call throws and keeps the first model.
    void Init(TModel& model) {
        if (_initied)
            throw Engine::InvalidOperationError(
                "bind each view once: the controller guards its set-up with its init flag");
        _model = Engine::Ref<TModel>(model);
        _initied = true;
        SetEnabled(true);
    }

protected:
    virtual void OnInitedEnable() {}
    virtual void OnInitedDisable() {}

    void OnEnable() final {
        if (_initied)
            OnInitedEnable();
        else
            SetEnabled(false);
    }
    void OnDisable() final {
        if (_initied)
            OnInitedDisable();
    }

private:
    Engine::Ref<TModel> _model;
    bool _initied = false;
};

}  // namespace Game
