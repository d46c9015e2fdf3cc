#pragma once
// MergeRewardView: a merge feels like a reward. When two stickmen merge (the board's
// OnMergeStickman), the plate's merge burst takes the new kind's colour, and the new kind's name
// floats up in that colour from just above the new stickman's power badge, so the two never
// cover each other; the new stickman pops in with its appearance animation. The label is the
// board's own (FloatingText); the kind's colour is its material's.

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/TypeId.h"
#include "engine/ui/FloatingText.h"
#include "game/merge/MergeStickmanType.h"
#include "game/merge/board/PanelView.h"

namespace Game {

class PlateController;

class MergeRewardView : public PanelView {
public:
    // Metres between the top of the new stickman's badge (grown by its pop) and the name's
    // centre: half a line of the label and a little room.
    static constexpr float kNameClearance = 0.5f;

    void SetLabel(Engine::FloatingText* label) { _label = label; }
    Engine::FloatingText* GetLabel() const { return _label.Get(); }
    // The colour the kind is drawn in (its material's), white for a class that is no kind.
    static glm::vec4 KindColor(Engine::GameEngine& engine, Engine::TypeId kind);
    // Metres above its plate where a merge of `type` starts its name.
    static float NameHeight(MergeStickmanType type);

protected:
    void OnInitedEnable() override;

private:
    void OnMergeStickman(Engine::TypeId kind, PlateController& plate);

    Engine::Ref<Engine::FloatingText> _label;
};

}  // namespace Game
