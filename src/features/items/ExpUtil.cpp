/*
 * Picks experience materials to reach a wanted total. Item records are first merged into one
 * source per type, then a greedy loop repeatedly takes the source that comes closest to what is
 * still missing. The amounts are written into useNum of the shared source objects, which is how
 * GetValidPItems later splits them over the original records. Since useNum is added to, reusing
 * the same sources continues from their earlier use. ExpTest runs the selection on random
 * materials and logs the result.
 */
#include "features/items/ExpUtil.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

#include "boot/config/ConfigManager.h"
#include "core/Logger.h"
#include "core/text/Format.h"
#include "engine/platform/Random.h"
#include "features/records/PropItemInfo.h"
#include "net/messages/Records.h"

namespace items {

// Tries each source alone and keeps the one with the smallest distance to the total, over or
// under. For 250, a source of 100 with 5 left gives 2 units and misses by 50; with only 1 left it
// misses by 150. On a tie the earlier source stays. With no usable source the pointer is null and
// the count 0.
std::pair<std::shared_ptr<IExp>, int32_t> ExpUtil::GetNearestIExp(const ExpList& exps, int32_t totalExp) {
    std::shared_ptr<IExp> kept;
    int32_t count = 0;
    int64_t best = std::numeric_limits<int32_t>::max();
    const int64_t total = totalExp;
    for (const auto& e : exps) {
        if (!e || e->gainExp() == 0) continue;
        const int64_t g = e->gainExp();
        // Computed in 64 bits so that an over-used source gives a negative number instead of a
        // huge unsigned one. It then falls into the first case below, and its count is raised to 0
        // at the end.
        const int64_t a = static_cast<int64_t>(e->ownNum()) - e->useNum();
        const int64_t q = total / g, r = total % g;
        int64_t miss = 0, n = 0;
        if (a < q) {
            miss = r + (q - a) * g;
            n = a;
        } else if (q == 0) {
            // One unit is already more than needed, so the miss is negative: 250 against a unit of
            // 300 gives -50. At most one unit is taken.
            miss = total - g;
            n = std::min<int64_t>(a, 1);
        } else {
            miss = r;
            n = q;
        }
        if (std::llabs(miss) < best) {
            best = std::llabs(miss);
            kept = e;
            count = static_cast<int32_t>(std::max<int64_t>(n, 0));
        }
    }
    return {kept, count};
}

ExpList ExpUtil::GetValidExps(const ExpList& exps, uint32_t totalExp) {
    ExpList result;
    ExpList pool;
    for (const auto& e : exps) {
        if (!e) continue;
        if (e->gainExp() == 0) {
            core::Logger::LogWarning("ExpUtil: a material giving no experience is left out of the choice");
            continue;
        }
        pool.push_back(e);
    }
    int64_t left = static_cast<int32_t>(totalExp);
    // For 250 with nine units of 30 and five of 100, the first pass takes 8 of 30 and leaves 10.
    // The second takes the ninth, as 20 too much beats 90 too much, and the total ends at 270.
    // Each pass lowers the rest or drops a used-up source, so the loop ends.
    while (left > 0 && !pool.empty()) {
        auto [e, n] = GetNearestIExp(pool, static_cast<int32_t>(left));
        if (!e) break;
        // A source can win several passes. It is listed once, and its useNum gathers the amounts.
        if (std::find(result.begin(), result.end(), e) == result.end()) result.push_back(e);
        e->useNum(e->useNum() + n);
        // A source with nothing left leaves the pool (also one whose count was already over-used).
        if (static_cast<int64_t>(e->ownNum()) <= e->useNum()) pool.erase(std::find(pool.begin(), pool.end(), e));
        left -= static_cast<int64_t>(n) * e->gainExp();
    }
    return result;
}

// Merges records of one type into a source, in order of first appearance, adding up what is owned.
// Types without experience are left out, which also keeps a zero out of the later division.
std::vector<std::shared_ptr<ExpSource>> ExpUtil::GetExpsList(const ItemList& datas) {
    std::vector<std::shared_ptr<ExpSource>> sources;
    for (const auto& d : datas) {
        if (!d) continue;
        auto it =
            std::find_if(sources.begin(), sources.end(), [&](const auto& s) { return s->itemTypeId == d->itemTypeId; });
        if (it != sources.end()) {
            (*it)->AddOwn(d->num);
            continue;
        }
        const auto info = PropItemInfo::Find(d->itemTypeId);
        const uint32_t gain = info ? info->gainExp() : 0;
        if (gain == 0) {
            core::Logger::LogWarning("ExpUtil: item type {0} gives no experience; it is not offered", d->itemTypeId);
            continue;
        }
        sources.push_back(std::make_shared<ExpSource>(d->itemTypeId, gain, d->num));
    }
    return sources;
}

// The returned entries are the merged sources, with the amount to use in useNum. The local list
// can go, as the result shares ownership of them.
ExpList ExpUtil::GetValidExps(const ItemList& items, uint32_t totalExp) {
    const auto sources = GetExpsList(items);
    return GetValidExps(ExpList(sources.begin(), sources.end()), totalExp);
}

ExpChoice ExpUtil::GetValidPItems(const ItemList& exps, uint32_t totalExp) {
    const auto sources = GetExpsList(exps);
    // The returned list is not needed: the amounts are stored in the same objects that sources
    // points to.
    GetValidExps(ExpList(sources.begin(), sources.end()), totalExp);
    ExpChoice choice;
    for (const auto& s : sources) {
        int64_t left = s->useNum();
        for (const auto& d : exps) {
            if (left <= 0) break;
            if (!d || d->itemTypeId != s->itemTypeId || d->num == 0) continue;
            // Spreads a source's amount over its records in order: 7 units over stacks of 5 and 4
            // take 5 and 2.
            const int64_t take = std::min<int64_t>(left, d->num);
            choice.emplace_back(d, static_cast<int32_t>(take));
            left -= take;
        }
    }
    // In the order of the caller's records.
    std::stable_sort(choice.begin(), choice.end(), [&](const auto& x, const auto& y) {
        // The loop above grouped the records by source, so their positions in the input are looked
        // up to restore the order.
        return std::find(exps.begin(), exps.end(), x.first) < std::find(exps.begin(), exps.end(), y.first);
    });
    return choice;
}

void ExpTest::Calc() const {
    std::vector<std::shared_ptr<const PropItemInfo>> all;
    boot::ConfigManager::Foreach<PropItemInfo>([&](const PropItemInfo& item) {
        if (item.itemType == PropType::IntentyProp) all.push_back(PropItemInfo::Find(item.ID));
        return true;
    });
    std::vector<std::shared_ptr<ExpSource>> picked;
    if (all.size() > 3) {
        const int32_t n = engine::Random::Range(3, static_cast<int32_t>(all.size()));
        for (int32_t i = 0; i < n && all.size() > 1; ++i) {
            // The lower bound of 1 means the first entry is never drawn.
            const auto at = static_cast<std::size_t>(engine::Random::Range(1, static_cast<int32_t>(all.size())));
            const auto& d = all[at];
            if (d)
                picked.push_back(std::make_shared<ExpSource>(static_cast<uint16_t>(d->ID), d->gainExp(),
                                                             static_cast<uint32_t>(engine::Random::Range(1, 10))));
            // Removing the drawn entry prevents a type from being picked twice. It must come after
            // the source is built, because d refers to this element.
            all.erase(all.begin() + static_cast<std::ptrdiff_t>(at));
        }
    }
    const std::string rule(65, '-');
    std::string text = "Select props:\n";
    for (const auto& s : picked)
        text +=
            util::FormatFunctions::Format("id : {0} exp : {1} num : {2}", s->itemTypeId, s->gainExp(), s->ownNum()) +
            "\n";
    text += rule + "\n";
    const auto chosen = ExpUtil::GetValidExps(ExpList(picked.begin(), picked.end()), totalExp);
    text += "Get props:\n";
    int64_t sum = 0;
    for (const auto& e : chosen) {
        // The cast is valid because the list passed in holds only ExpSource objects and the
        // selection returns those same pointers.
        const auto s = std::static_pointer_cast<ExpSource>(e);
        text += util::FormatFunctions::Format("id : {0} exp : {1} use num : {2}", s->itemTypeId, s->gainExp(),
                                              s->useNum()) +
                "\n";
        // Widened before multiplying, so that a large gain times its count does not overflow 32
        // bits.
        sum += static_cast<int64_t>(s->gainExp()) * s->useNum();
    }
    text += rule + "\n";
    text += util::FormatFunctions::Format("set total exp : {0}  select item total Exp :{1}", totalExp, sum);
    core::Logger::LogWarning("{0}", text);
}

}  // namespace items
