#pragma once
// PlayerGhostView: the stickman waiting in the rig shows through. From its loading until its
// throw, every renderer of the loaded stickman draws with a see-through twin of its material
// (the same colour at kGhostAlpha), so the structure and the end of the preview arc behind it
// always stay visible, whatever its size; the throw turns it solid again and puts its power
// badge (PowerBadge, at its feet) away. The twins live in the
// resource store, one per material, named "<material> (ghost)".

#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "game/throwing/PlayerView.h"

namespace Engine {
class MeshRenderer;
}

namespace Game {

class BaseThrowStickmanController;

class PlayerGhostView : public PlayerView {
public:
    static constexpr float kGhostAlpha = 0.4f;

    // The see-through twin of `material`, made on first use.
    static Engine::Ref<Engine::Material> GhostOf(Engine::ResourceStore& store,
                                                 const Engine::Material& material);
    // The stickman shown as a ghost now, or nullptr.
    BaseThrowStickmanController* GetGhost() const { return _ghost.Get(); }

protected:
    void OnInitedEnable() override;
    void OnInitedDisable() override;

private:
    struct Slots {
        Engine::Ref<Engine::MeshRenderer> renderer;
        std::vector<Engine::Ref<Engine::Material>> materials;
    };

    void OnLoad(BaseThrowStickmanController& stickman);
    void OnShooted(BaseThrowStickmanController& stickman);
    // Gives the ghost its own materials back.
    void Restore();

    Engine::Ref<BaseThrowStickmanController> _ghost;
    std::vector<Slots> _solid;
};

}  // namespace Game
