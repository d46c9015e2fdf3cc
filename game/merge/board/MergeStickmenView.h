#pragma once
// MergeStickmenView: keeps the list of the stickmen on the board. It creates them from the
// inventory when the merge phase starts (the Babies placed last), one for each purchase and one
// for each merge result; takes merged-away stickmen off the list; destroys all of them when the
// board is cleared; and drives the plate highlights that show which stickmen can merge. A
// purchase landing clicks; a merge chimes, higher for each step up the merge chain.

#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/Transform.h"
#include "game/merge/board/PanelView.h"

namespace Game {

class MergeStickmenView final : public PanelView {
public:
    void SetMergeStickmenParent(Engine::Transform& parent) { _mergeStickmenParent = parent; }
    const MergeStickmanRefs& Stickmen() const { return _stickmenController; }

protected:
    void OnInitedEnable() override;

private:
    void OnMergeStickmanInit(const std::vector<MergeStickmanDataResult>& results);
    void OnMergeStickmenInited();
    void OnMergeStickmanAdd(const MergeStickmanDataResult& result);
    void OnMenuMergePossible(Engine::TypeId kind);
    void OnStickmanAddedMerge(Engine::TypeId kind);
    void OnMergeStickman(Engine::TypeId kind, PlateController& plate);
    void OnClearPanel();
    void OnMatchingStart(BaseMergeStickmanController& picked);
    void OnMatchingComplete();
    void OnRemoveStickman(BaseMergeStickmanController& stickman);

    void OnMatchEvent(Engine::TypeId kind, PlateController& plate,
                      BaseMergeStickmanController& stickman);
    void OnPreDestroyEvent(BaseMergeStickmanController& stickman);

    // Creates one stickman of `kind` under the parent; nullptr when the kind has no template.
    BaseMergeStickmanController* Create(Engine::TypeId kind);
    // Marks the plates of every kind that has more than one stickman on the board.
    void ShowPairs();

    // Per stickman on the board: its match and its coming destruction, each heard once.
    struct StickmanSubscriptions {
        Engine::Ref<BaseMergeStickmanController> stickman;
        Engine::Connection match;
        Engine::Connection preDestroy;
    };

    Engine::Ref<Engine::Transform> _mergeStickmenParent;
    MergeStickmanRefs _stickmenController;
    std::vector<StickmanSubscriptions> _stickmanSubscriptions;
};

}  // namespace Game
