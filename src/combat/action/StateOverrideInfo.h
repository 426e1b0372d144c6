#pragma once
// Per-weapon changes of action states by skill level. Each level's partial detail is completed
// at load from the level below it (the lowest from the weapon's own state), so a lookup by level
// returns a whole detail; the raw partial details stay too, for adding awake skills onto a state.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boot/StateMachineInfo.h"
#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"

namespace action {

class StateOverrideInfo : public boot::ConfigItem {
public:
    static constexpr int32_t kConfigSortOrder = 1;
    using StateDetail = StateMachineInfo::StateDetail;
    using DetailPtr = std::shared_ptr<StateDetail>;

    class StateOverride {
    public:
        std::string state;
        int32_t stateID = 0;
        int32_t weaponID = 0;  // the owning row's ID, negated
        std::optional<std::vector<DetailPtr>> overrides;
        std::optional<std::vector<DetailPtr>> originOverrides;

        // The fields an override never changes.
        static const std::vector<std::string>& ignoreFields() {
            static const std::vector<std::string> fields = {"ID", "state", "animation"};
            return fields;
        }
        // Sorts the levels and completes each from the one below (the lowest from sm's state).
        void Initialize(int32_t weapon, const StateMachineInfo& sm);
        // With usePrev the last level up to `level`, else exactly that level; none when no match.
        DetailPtr GetOverride(int32_t level, bool usePrev) const;
        DetailPtr GetOriginOverride(int32_t level, bool usePrev) const;
        // A deep copy of source with the fields each of ss names added onto it.
        static DetailPtr Combin(const DetailPtr& source, const std::optional<std::vector<DetailPtr>>& ss);

        template <class V>
        void Fields(V& v) {
            v("state", state);
            v("<stateID>", stateID);
            v("<weaponID>", weaponID);
            v("overrides", overrides);
            v("originOverrides", originOverrides);
        }
    };
    using OverridePtr = std::shared_ptr<StateOverride>;

    std::vector<OverridePtr> states;
    std::vector<OverridePtr> awakeStates;  // read with the row; the logic does not use them

    void InitializeOnce() override;
    void Initialize() override;
    std::shared_ptr<ConfigItem> Clone() const override { return std::make_shared<StateOverrideInfo>(*this); }

    // The detail of a weapon's state at a level: the override's, else the weapon's own, else the
    // empty state detail.
    static DetailPtr GetOverrideState(int32_t weapon, const std::string& state, int32_t level, bool usePrev);
    static DetailPtr GetOverrideState(int32_t weapon, int32_t state, int32_t level, bool usePrev);
    // The override of current's state in sm at a level, or current itself.
    static DetailPtr GetOverrideState(const StateMachineInfo& sm, const DetailPtr& current, int32_t level,
                                      bool usePrev);
    // The raw override at a level, or none.
    static DetailPtr GetOriginOverrideState(const StateMachineInfo& sm, const StateDetail& current, int32_t level,
                                            bool usePrev);
    // The damage multiplier of the detail found, 1 when none.
    static double GetOverrideDamage(int32_t weapon, int32_t state, int32_t level, bool usePrev);
    static double GetOverrideDamage(int32_t weapon, const std::string& state, int32_t level, bool usePrev);
    OverridePtr GetState(const std::string& name) const;
    OverridePtr GetState(int32_t id) const;

    // The detail with ID -1 and state "empty".
    static const DetailPtr& emptyState();
    // Forgets the (weapon, state) table (the layer's reset).
    static void ClearCache();

    template <class V>
    void Fields(V& v) {
        v("states", states);
        v("awakeStates", awakeStates);
        ConfigItem::Fields(v);
    }
};

class StateOverrideInfos : public boot::ConfigOf<StateOverrideInfo> {};

}  // namespace action
