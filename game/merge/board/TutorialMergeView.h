#pragma once
// TutorialMergeView: the first merge tutorial. It moves one owned stickman to a fixed plate,
// puts the stickmen the player is asked to buy on fixed plates in turn, and reports when they
// are all bought; the first merge afterwards ends the tutorial (through the model).

#include <deque>
#include <vector>

#include "game/merge/board/PanelView.h"

namespace Game {

class TutorialMergeView final : public PanelView {
public:
    void SetPlates(PlateController& defaultPlate, std::vector<Engine::Ref<PlateController>> queue) {
        _defaultPlate = defaultPlate;
        _otherPlateQueue = std::move(queue);
    }
    int MergeStickmanAdded() const { return _mergeStickmanAdded; }

protected:
    void OnInitedEnable() override;

private:
    void OnMergeTutorialStart();
    void OnMergeTutorialStickmanAdd(BaseMergeStickmanController& stickman);

    Engine::Ref<PlateController> _defaultPlate;
    std::vector<Engine::Ref<PlateController>> _otherPlateQueue;
    std::deque<Engine::Ref<PlateController>> _plateQueue;
    int _mergeStickmenRequestCount = 2;
    int _mergeStickmanAdded = 0;
};

}  // namespace Game
