/*
 * Creates the stickmen of the merge board, keeps the list of those alive and marks the plates of
 * those that have a partner. Requests arrive as events of the panel model; the view instantiates
 * the stickman, adds it to the list and hands it back to the model for positioning. Each
 * stickman's own match and pre-destroy events come back here and are passed on to the model. Marks
 * depend on stickmen having plates, so they are refreshed on later events and not on creation.
 */
#include "game/merge/board/MergeStickmenView.h"

#include "engine/audio/Audio.h"
#include "engine/core/GameEngine.h"
#include "game/core/audio/GameSounds.h"
#include "game/core/config/Configuration.h"
#include "game/merge/MergeConfig.h"
#include "game/merge/MergeStickmanConfig.h"
#include "game/merge/MergeStickmanKinds.h"

namespace Game {

namespace {
// A stickman in the grouping for the pair highlights.
class ControllersStateUnit {
public:
    ControllersStateUnit(BaseMergeStickmanController& controller, bool used)
        : _controller(&controller), _isItUsed(used) {}
    BaseMergeStickmanController& GetController() const { return *_controller; }
    bool IsItUsed() const { return _isItUsed; }
    void SetAsUsed() { _isItUsed = true; }

private:
    // A plain pointer is enough because the units live only within one ShowPairs call, which
    // destroys no stickman.
    BaseMergeStickmanController* _controller;
    bool _isItUsed;
};

// How many merges up the chain `kind` is: 0 for a kind no merge makes, one more than the higher
// of its pair for a merge result. Relaxed once per kind there is, so a table with a loop in it
// stops growing there.
int MergeTier(const MergeConfig& rules, Engine::TypeId kind) {
    std::vector<std::pair<Engine::TypeId, int>> tiers;
    // A kind not yet raised counts as tier 0, which is also the answer for one that no merge
    // makes.
    const auto get = [&](Engine::TypeId of) {
        for (const auto& [type, tier] : tiers)
            if (type == of)
                return tier;
        return 0;
    };
    const auto raise = [&](Engine::TypeId of, int tier) {
        for (auto& [type, known] : tiers)
            if (type == of) {
                known = std::max(known, tier);
                return;
            }
        tiers.emplace_back(of, tier);
    };
    // Repeated because rows may come in any order. With B+B=C listed before A+A=B, the first round
    // gives C 1 and B 1, and the second lifts C to 2. A row A+A=A would climb by one each round
    // and stop at 6.
    for (int round = 0; round < 6; ++round)
        for (const MergeMatch& match : rules.GetMergeMatchList())
            raise(match.GetMergeResultType(),
                  1 + std::max(get(match.GetFirstMergeType()), get(match.GetSecondMergeType())));
    return get(kind);
}

// Runs `action` on the plate of every live stickman of `stickmen` that has one.
template <class Action>
void ForEachPlate(const MergeStickmanRefs& stickmen, Action&& action) {
    for (const auto& ref : stickmen)
        if (BaseMergeStickmanController* stickman = ref.Get())
            if (PlateController* plate = stickman->GetPlateUnit())
                action(*stickman, *plate);
}
}  // namespace

void MergeStickmenView::OnInitedEnable() {
    if (!_mergeStickmenParent) {
        SetEnabled(false);
        throw Engine::InvalidOperationError(
            "MergeStickmenView needs the parent of the stickmen: set it in the board's template");
    }
    PanelModel& model = *Model();
    subscriptions += model.OnMergeStickmanInit.Add({this, &MergeStickmenView::OnMergeStickmanInit});
    subscriptions +=
        model.OnMergeStickmenInited.Add({this, &MergeStickmenView::OnMergeStickmenInited});
    subscriptions += model.OnMergeStickmanAdd.Add({this, &MergeStickmenView::OnMergeStickmanAdd});
    subscriptions += model.OnStickmanAdded.Add({this, &MergeStickmenView::OnMenuMergePossible});
    subscriptions +=
        model.OnStickmanAddedMerge.Add({this, &MergeStickmenView::OnStickmanAddedMerge});
    subscriptions += model.OnMergeStickman.Add({this, &MergeStickmenView::OnMergeStickman});
    subscriptions += model.OnClearPanel.Add({this, &MergeStickmenView::OnClearPanel});
    subscriptions += model.OnMatchingStart.Add({this, &MergeStickmenView::OnMatchingStart});
    subscriptions += model.OnMatchingComplete.Add({this, &MergeStickmenView::OnMatchingComplete});
    subscriptions += model.OnRemovedStickman.Add({this, &MergeStickmenView::OnRemoveStickman});
}

// Returns null for a kind without a template or a template without a controller; callers then
// raise no further event for it.
BaseMergeStickmanController* MergeStickmenView::Create(Engine::TypeId kind) {
    const Engine::ObjectTemplate* stickmanTemplate = nullptr;
    if (!Configuration::Get<MergeStickmanConfig>().TryGetMergeStickman(kind, stickmanTemplate))
        return nullptr;
    Engine::GameObject& object =
        GetEngine().Instantiate(*stickmanTemplate, {.parent = _mergeStickmenParent.Get(),
                                                    .position = _mergeStickmenParent->Position(),
                                                    .rotation = _mergeStickmenParent->Rotation()});
    auto* stickman = object.GetComponent<BaseMergeStickmanController>();
    if (stickman == nullptr)
        return nullptr;
    _stickmenController.emplace_back(stickman);
    stickman->Instantiated();
    // Drops entries whose stickman went away without its pre-destroy event, so the list does not
    // grow with dead ones.
    std::erase_if(_stickmanSubscriptions, [](const auto& entry) { return !entry.stickman; });
    // Both connections are kept beside their stickman, so that those of one stickman can be ended
    // without touching the others.
    _stickmanSubscriptions.push_back(
        {Engine::Ref<BaseMergeStickmanController>(stickman),
         stickman->SubOnMatchEvent({this, &MergeStickmenView::OnMatchEvent}),
         stickman->SubOnPreSelfDestroyEvent({this, &MergeStickmenView::OnPreDestroyEvent})});
    return stickman;
}

void MergeStickmenView::OnMergeStickmanInit(const std::vector<MergeStickmanDataResult>& results) {
    // A negative count is taken as 0 here; cast directly to size_t it would ask for an enormous
    // reserve. The creating loop below skips it by itself.
    std::size_t total = 0;
    for (const auto& result : results)
        total += static_cast<std::size_t>(std::max(0, result.GetCount()));
    // Starts a new list without destroying anything, so stickmen of an earlier board must already
    // have been removed through OnClearPanel.
    _stickmenController = MergeStickmanRefs();
    _stickmenController.reserve(total);
    for (const auto& result : results)
        for (int i = 0; i < result.GetCount(); ++i)
            Create(result.GetMergeStickmanType());

    // The Babies go last, by this exact exchange, so the tutorial takes a Baby from the end.
    const Engine::TypeId baby = Engine::TypeOf<BabyMergeStickman>();
    auto isBaby = [&](const Engine::Ref<BaseMergeStickmanController>& s) {
        return s && s->GetMergeStickmanType() == baby;
    };
    // Works from the end: a slot without a Baby takes one from its left. The inner loop goes on
    // after a swap, so Babies further left pass through the slot too. Baby1, Baby2, Fat becomes
    // Fat, Baby2, Baby1. Other kinds can change order as well: Baby, Fat, Girl ends as Girl, Fat,
    // Baby.
    for (std::size_t i = _stickmenController.size(); i-- > 0;) {
        if (isBaby(_stickmenController[i]))
            continue;
        for (std::size_t j = i + 1; j-- > 0;)
            if (isBaby(_stickmenController[j]))
                std::swap(_stickmenController[i], _stickmenController[j]);
    }
    Model()->CallMergeStickmenPositioningEvent(_stickmenController);
}

void MergeStickmenView::OnMergeStickmenInited() {
    ShowPairs();
}

void MergeStickmenView::OnMergeStickmanAdd(const MergeStickmanDataResult& result) {
    // The sound and the positioning depend on a stickman having been made, so a kind without a
    // template stays silent.
    if (BaseMergeStickmanController* stickman = Create(result.GetMergeStickmanType())) {
        Engine::Audio::Play(GameSounds::BuyClick);
        Model()->CallMergeStickmanPositioningEvent(*stickman);
    }
}

void MergeStickmenView::OnMenuMergePossible(Engine::TypeId) {
    ShowPairs();
}

void MergeStickmenView::OnStickmanAddedMerge(Engine::TypeId) {
    ShowPairs();
}

void MergeStickmenView::OnMergeStickman(Engine::TypeId kind, PlateController& plate) {
    BaseMergeStickmanController* result = Create(kind);
    if (result == nullptr)
        return;
    // The pitch follows the tier of the new kind, so it is worked out from the merge table and not
    // from the count of merges made.
    Engine::Audio::Play(
        GameSounds::MergeChime,
        {.pitch = GameSounds::ChimePitch(MergeTier(Configuration::Get<MergeConfig>(), kind))});
    // Listeners to the positioning event may bring the model down, so it is held by a Ref and
    // tested again before the second event.
    Engine::Ref<PanelModel> model(Model());
    model->CallMergeStickmanPositioningToPlateEvent(*result, plate);
    if (model)
        model->CallStickmanAddedMergeEvent(kind);
}

void MergeStickmenView::OnMatchEvent(Engine::TypeId kind, PlateController& plate,
                                     BaseMergeStickmanController& stickman) {
    // The match connection ends before the merge is announced, so this stickman cannot report a
    // second match. Its pre-destroy connection stays, as the list still needs that event.
    for (StickmanSubscriptions& entry : _stickmanSubscriptions)
        if (entry.stickman.Raw() == &stickman)
            entry.match.Disconnect();
    Model()->CallMergeStickmanEvent(kind, plate);
}

void MergeStickmenView::OnPreDestroyEvent(BaseMergeStickmanController& stickman) {
    std::erase_if(_stickmanSubscriptions,
                  [&](const auto& entry) { return entry.stickman.Raw() == &stickman; });
    const auto found = std::find_if(_stickmenController.begin(), _stickmenController.end(),
                                    [&](const auto& ref) { return ref.Raw() == &stickman; });
    // A stickman no longer listed has already been reported or cleared, so the model hears of each
    // removal once.
    if (found == _stickmenController.end())
        return;
    // The rebuilt list also leaves out references that have died. It is put in place before the
    // model is told, so listeners that lead back to ShowPairs do not count the leaving stickman.
    MergeStickmanRefs remaining;
    for (const auto& ref : _stickmenController)
        if (ref.Raw() != &stickman && ref)
            remaining.push_back(ref);
    _stickmenController = std::move(remaining);
    Model()->CallRemovedStickmanEvent(stickman);
}

void MergeStickmenView::OnClearPanel() {
    // Disconnected first: otherwise a pre-destroy event during the loop would replace the list
    // being walked and announce every stickman as removed.
    _stickmanSubscriptions.clear();
    for (const auto& ref : _stickmenController) {
        BaseMergeStickmanController* stickman = ref.Get();
        if (stickman == nullptr)
            continue;
        // The plate outlives its stickman, so its mark is taken off while the stickman can still
        // lead to it.
        if (PlateController* plate = stickman->GetPlateUnit())
            plate->SetAsPassiveMatchDisable();
        GetEngine().Destroy(stickman->GetGameObject());
    }
    _stickmenController.clear();
}

// Groups the live stickmen by kind and marks the plates of groups of two or more. Baby, Fat, Baby
// gives the group of both Babies and leaves Fat alone. It only switches marks on, so stale ones
// must be cleared beforehand. The merge table is not consulted.
void MergeStickmenView::ShowPairs() {
    std::vector<ControllersStateUnit> units;
    for (const auto& ref : _stickmenController)
        if (ref)
            units.emplace_back(*ref, false);
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (units[i].IsItUsed())
            continue;
        // Marked as used so that a later pass of the outer loop does not start a second group of
        // the same kind.
        units[i].SetAsUsed();
        std::vector<BaseMergeStickmanController*> group{&units[i].GetController()};
        const Engine::TypeId kind = units[i].GetController().GetMergeStickmanType();
        for (std::size_t j = i + 1; j < units.size(); ++j) {
            if (units[j].IsItUsed() || units[j].GetController().GetMergeStickmanType() != kind)
                continue;
            units[j].SetAsUsed();
            group.push_back(&units[j].GetController());
        }
        if (group.size() < 2)
            continue;
        // A stickman without a plate still counts towards its group, but has nothing to mark.
        for (BaseMergeStickmanController* stickman : group)
            if (PlateController* plate = stickman->GetPlateUnit())
                plate->SetAsPassiveMatchPossbile();
    }
}

void MergeStickmenView::OnMatchingStart(BaseMergeStickmanController& picked) {
    const Engine::TypeId kind = picked.GetMergeStickmanType();
    // The passive marks give way to the marks for this drag. The picked stickman's own plate loses
    // its passive mark and gets no new one, as it is no partner for itself.
    ForEachPlate(_stickmenController,
                 [&](BaseMergeStickmanController& stickman, PlateController& plate) {
                     plate.SetAsPassiveMatchDisable();
                     // Every other stickman of the picked kind, whatever the match table says.
                     if (&stickman != &picked && stickman.GetMergeStickmanType() == kind)
                         plate.MathcPossible();
                 });
}

void MergeStickmenView::OnMatchingComplete() {
    // Every plate is reset before pairs are sought again; calling ShowPairs inside the loop would
    // let later resets wipe marks just set.
    ForEachPlate(_stickmenController, [](BaseMergeStickmanController&, PlateController& plate) {
        plate.MatchingComplete();
        plate.FreeEvent();
        plate.SetAsPassiveMatchDisable();
    });
    ShowPairs();
}

void MergeStickmenView::OnRemoveStickman(BaseMergeStickmanController& stickman) {
    // By the time of this event OnPreDestroyEvent has taken the stickman off the list, so the
    // loops over the list no longer reach its plate and the mark must be cleared here.
    if (PlateController* plate = stickman.GetPlateUnit())
        plate->SetAsPassiveMatchDisable();
}

}  // namespace Game
