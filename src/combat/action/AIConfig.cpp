/*
 * Picks the lock rule or strategy band for a distance by taking the first row that reaches it. The
 * searches do not sort, so the answer is the nearest fitting row only once the rows are in order.
 * Initialize sorts the bands and derives the distance keys; the lock rules are sorted only by
 * SortByDistance.
 */
#include "combat/action/AIConfig.h"

#include <algorithm>

namespace action {

namespace {

// Stable: rows of equal distance keep the order every peer loaded them in.
template <class Row>
void SortRows(std::vector<Row>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.distance < b.distance; });
}

}  // namespace

const AIConfig::SingleAIStratergy* AIConfig::AIStratergy::GetOrderStratergy(uint32_t order) const {
    if (!stratergies) return nullptr;
    for (const auto& s : *stratergies)
        if (s.order == order) return &s;
    return nullptr;
}

const AIConfig::LockEnermyInfo* AIConfig::GetLockEnermyInfo(int32_t distance) const {
    for (const auto& l : lockEnermyInfos)
        if (l.distance >= distance) return &l;
    return nullptr;
}

const AIConfig::AIStratergy* AIConfig::GetAIStratergy(int32_t distance, int32_t group) const {
    const AIStratergy* any = nullptr;
    for (const auto& band : AIStratergies) {
        if (band.distance < distance) continue;
        // With bands 5 (group 1) and 10 (group 2), distance 4 in group 2 gives the band at 10, and
        // in group 3 the one at 5.
        if (band.group == group) return &band;
        if (!any) any = &band;
    }
    return any;
}

const std::vector<AIConfig::SingleAIStratergy>* AIConfig::GetSingleAIStratergies(int32_t distance,
                                                                                 int32_t group) const {
    const AIStratergy* band = GetAIStratergy(distance, group);
    // Points into this config, so sorting or changing the bands makes it stale.
    return band && band->stratergies ? &*band->stratergies : nullptr;
}

int32_t AIConfig::GetRealDistanceKey(int32_t realDis) const {
    // With keys 5 and 10, 7 gives 10 and 11 gives kNoDistanceKey.
    for (int32_t key : distanceKeys)
        if (static_cast<float>(key) >= static_cast<float>(realDis)) return key;
    return kNoDistanceKey;
}

void AIConfig::SortByDistance() {
    SortRows(lockEnermyInfos);
    SortRows(AIStratergies);
}

void AIConfig::Initialize() {
    SortRows(AIStratergies);
    for (auto& band : AIStratergies) {
        // Also keeps a repeated Initialize from adding keys twice.
        if (std::find(distanceKeys.begin(), distanceKeys.end(), band.distance) == distanceKeys.end())
            distanceKeys.push_back(band.distance);
        if (!band.stratergies) continue;
        for (const auto& s : *band.stratergies) {
            band.maxOrder = std::max(band.maxOrder, s.order);
            if (band.maxOrder > 0) band.hasOrderStatergy = true;
        }
    }
    // GetRealDistanceKey takes the first fit, so keys must ascend.
    std::sort(distanceKeys.begin(), distanceKeys.end());
}

}  // namespace action
