#pragma once
// Initiable<TModel>: the base of every view. A view is bound exactly once to its model by its
// controller (Init), and is never active unbound: switched on before it is bound, it switches
// itself off again at once. Once bound, each switch on calls OnInitedEnable and each switch off
// OnInitedDisable. Views subscribe to their model in OnInitedEnable and keep the connections in
// `subscriptions`, which the base drops as it switches off, before OnInitedDisable: nothing is
// removed by hand.
//
//     void VFXPlateView::OnInitedEnable() {
//         subscriptions += Model()->OnBusy.Add({this, &VFXPlateView::OnBusy});
//     }

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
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

    // What the view subscribed while switched on; dropped when it is switched off (also on its
    // way to destruction).
    Engine::Connections subscriptions;

    void OnEnable() final {
        if (_initied)
            OnInitedEnable();
        else
            SetEnabled(false);
    }
    void OnDisable() final {
        if (!_initied)
            return;
        subscriptions.DisconnectAll();
        OnInitedDisable();
    }

private:
    Engine::Ref<TModel> _model;
    bool _initied = false;
};

}  // namespace Game
