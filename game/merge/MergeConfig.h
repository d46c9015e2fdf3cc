#pragma once
// MergeConfig: the rules of the merge phase: which pair of kinds merges into which kind, what
// the next purchase costs, which kind a purchase yields at a level, and the stickmen a new
// player starts with. Reached through Configuration::Get<MergeConfig>().
//
// Two tables are built at run time, not stored: the kind-value-to-class table and the match
// table resolved to kind classes. InitMergeMatch builds them; the game manager calls it once at
// start-up, before anything asks for a match, a kind or a purchase kind. GetBuyCost needs no
// table. Nothing else changes after loading.

#include <cstdint>
#include <vector>

#include "engine/core/ResourceStore.h"
#include "engine/core/TypeId.h"
#include "game/core/config/Configuration.h"
#include "game/merge/MergeMatchRecords.h"

namespace Game {

class MergeConfig : public Engine::Asset {
public:
    // Layers as a bit mask: bit n set means layer n (0 to 31) is in.
    using LayerMask = std::uint32_t;

    // The stored part of the asset, for a configuration made in code (tests, generated content).
    struct Data {
        LayerMask plateLM = 0;
        LayerMask mergeStickmanLM = 0;
        LayerMask mergeInputLM = 0;
        std::int32_t firstBuyCost = 0;
        float costCoef = 1.0f;
        std::vector<MergeMatchCondition> mergeMatchCondition;
        std::vector<StickmanGroupUnit> stickmanGroupUnits;
        std::vector<MergeStickmanBuyRequest> mergeStickmanBuyRequests;
    };

    MergeConfig() = default;
    explicit MergeConfig(Data data);

    void Load(const Engine::JsonReader& json, Engine::ResourceStore& store) override;

    // Layers of the board's plates (the downward plate rays test against it).
    LayerMask GetPlateLM() const { return _plateLM; }
    // Layers of the merge stickmen (the drop ray tests against it).
    LayerMask GetMergeStickmanLM() const { return _mergeStickmanLM; }
    // Layers of the surface the finger ray hits while a stickman is dragged.
    LayerMask GetMergeInputLM() const { return _mergeInputLM; }
    // Cost of the first purchase.
    std::int32_t GetFirstBuyCost() const { return _firstBuyCost; }
    // Factor applied to the cost once per purchase already made.
    float GetCostCoef() const { return _costCoef; }
    // The starting stickmen, granted once on the first run.
    const std::vector<StickmanGroupUnit>& GetStickmanGroupUnits() const {
        return _stickmanGroupUnits;
    }
    // The configured match table, in priority order, and the purchase-kind rows.
    const std::vector<MergeMatchCondition>& GetMergeMatchCondition() const {
        return _mergeMatchCondition;
    }
    const std::vector<MergeStickmanBuyRequest>& GetMergeStickmanBuyRequests() const {
        return _mergeStickmanBuyRequests;
    }

    // Builds both run-time tables from scratch (again, if called again).
    void InitMergeMatch();

    // The first match-table row naming the two kinds of `request`, in either order; the lookup
    // is symmetric and the earlier row wins for both orders. Without one, `match` is emptied
    // and the result is false.
    bool GetMatch(const MergeMatchRequest& request, MergeMatch& match) const;
    // The kind class of a kind value; false with an empty class for a value outside 0 to 5.
    bool GetStickmanTypeBy(MergeStickmanType type, Engine::TypeId& stickmanType) const;
    // The kind a purchase yields at this 1-based level number: the row with the greatest
    // fromLevelNumber not above it (the earliest row among equals); a row starting at 0 or
    // below never wins; with no row, a Baby.
    Engine::TypeId GetBoughtMergeStickmanTypeBy(int levelNumber) const;
    // The cost of the next purchase after `boughtCount` purchases: the first cost times the
    // factor once per purchase, each product rounded to single precision, then rounded down.
    // A result beyond the 32-bit range counts as its nearest end.
    std::int32_t GetBuyCost(std::int32_t boughtCount) const;

    // The run-time tables, for inspection.
    const std::vector<MergeMatchBundle>& GetMergeMatchBundle() const { return _mergeMatchBundle; }
    const std::vector<MergeMatch>& GetMergeMatchList() const { return _mergeMatchList; }

private:
    // Takes the stored fields; the run-time tables are left to InitMergeMatch.
    void Assign(Data data);
    MergeMatch MergeStickmanEnumToType(const MergeMatchCondition& condition) const;

    LayerMask _plateLM = 0;
    LayerMask _mergeStickmanLM = 0;
    LayerMask _mergeInputLM = 0;
    std::int32_t _firstBuyCost = 0;
    float _costCoef = 1.0f;
    std::vector<MergeMatchCondition> _mergeMatchCondition;
    std::vector<MergeMatchBundle> _mergeMatchBundle;
    std::vector<MergeMatch> _mergeMatchList;
    std::vector<StickmanGroupUnit> _stickmanGroupUnits;
    std::vector<MergeStickmanBuyRequest> _mergeStickmanBuyRequests;
};

}  // namespace Game
