// The bag's strengthen and advance tables per equipment slot, the growth checks behind the red dots, the
// decompose returns, the item records the client makes itself and the assets of an item's model.
#include <algorithm>
#include <cmath>
#include <limits>

#include "boot/config/ConfigManager.h"
#include "combat/action/WeaponAttribute.h"
#include "boot/GeneralConfigInfo.h"
#include "combat/action/WeaponInfo.h"
#include "combat/view/render/InvertHelper.h"
#include "core/SceneObject.h"
#include "engine/scene/GameObject.h"
#include "level/Level.h"
#include "ui/tween/MotionWidgets.h"
#include "ui/window/WindowServices.h"
#include "util/SceneTree.h"
#include "core/Logger.h"
#include "features/items/EvolveEquipInfo.h"
#include "features/items/IntentifyEquipInfo.h"
#include "features/global/Module_Global.h"
#include "features/records/ItemConfigs.h"
#include "features/items/Module_Cangku.h"
#include "features/items/Module_Equip.h"
#include "features/items/RecordShortcuts.h"
#include "features/items/UIModel.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Records.h"
#include "util/Collections.h"
#include "features/items/ItemParts.h"

namespace items {

namespace {

using boot::ConfigManager;
using forging::EvolveEquipInfo;
using forging::IntentifyEquipInfo;
using util::RecordMethods;

// Both Init functions seed their map from this list before reading rows, and a row whose type is
// not yet a key is dropped. A slot added here gets both tables; CheckIntenty also names these
// three slots itself and would need the same addition.
constexpr EquipType kTableSlots[] = {EquipType::Weapon, EquipType::Gun, EquipType::Cloth};

// The tutorial's unlock of a growth function; unlocked while no unlock rules are loaded.
bool FunctionOpen(int32_t function) { return global::Module_Global::Services::isActiveFunction.Or(true, function); }

// A null limit row means no ceiling: the int32 maximum makes the std::min in the callers leave the
// total as it is.
int32_t CapExp(const std::shared_ptr<IntentifyEquipInfo>& limitinfo) {
    return limitinfo ? limitinfo->exp : std::numeric_limits<int32_t>::max();
}

}  // namespace

// --- strengthen and advance tables ---

template <class Row>
void IEDetail<Row>::Add(const std::shared_ptr<Row>& row) {
    // Duplicates are found by pointer, so two separate rows with equal values would both be kept.
    // Rows stay in the order they were added, which GetIntentifyCost and GetIntentifyInfoByExp
    // rely on.
    if (!row || std::find(datas.begin(), datas.end(), row) != datas.end()) return;
    datas.push_back(row);
    // A negative bound counts as not set yet, so the first row sets both bounds. With levels 3
    // then 1, the minimum goes from 3 to 1 and the maximum stays 3.
    if (minLevel < 0 || row->level < minLevel) minLevel = row->level;
    if (maxLevel < 0 || row->level > maxLevel) maxLevel = row->level;
}

// Looks for the top level by value, not by position, so the order of the rows does not matter
// here. If several rows share the top level, the first one added is returned; an empty table gives
// null. The rows need no null test because Add refuses null.
template <class Row>
std::shared_ptr<Row> IEDetail<Row>::GetMaxIntentyInfo() const {
    for (const auto& r : datas)
        if (r->level == maxLevel) return r;
    return nullptr;
}

// The template's member bodies are in this .cpp, so other sources can link only to the versions
// instantiated here. A new row type needs its own line.
template struct IEDetail<forging::IntentifyEquipInfo>;
template struct IEDetail<forging::EvolveEquipInfo>;

// Rebuilds the strengthen tables from the loaded config. Clearing the map destroys its entries, so
// a pointer obtained earlier from GetDetailConfig must not be used after this runs.
void Module_Equip::InitIntentifyDetail() {
    m_intentDetailDic.clear();
    // Seeding must come before the row loop, which accepts only types already present as keys. It
    // also gives a slot without rows an entry, so GetDetailConfig returns an empty table for it
    // and not null.
    for (EquipType t : kTableSlots) m_intentDetailDic[t].type = t;
    for (const auto& row : ConfigManager::GetAll<IntentifyEquipInfo>()) {
        // A null row is mapped to end() so that the one test below drops both null rows and rows
        // of other types.
        const auto it = row ? m_intentDetailDic.find(row->type) : m_intentDetailDic.end();
        if (it != m_intentDetailDic.end()) it->second.Add(row);
    }
}

// Works like InitIntentifyDetail for the advance rows, with the same effect on pointers taken
// earlier from GetEvolveDetail.
void Module_Equip::InitEvolveDetail() {
    m_evolveDetailDic.clear();
    for (EquipType t : kTableSlots) m_evolveDetailDic[t].type = t;
    for (const auto& row : ConfigManager::GetAll<EvolveEquipInfo>()) {
        const auto it = row ? m_evolveDetailDic.find(row->type) : m_evolveDetailDic.end();
        if (it != m_evolveDetailDic.end()) it->second.Add(row);
    }
}

// Has to run before the non-static table lookups can give results. Each part clears its own map
// first, so calling it again after a config reload replaces the rows without doubling them.
void Module_Equip::InitIntenAndEvoDic() {
    InitIntentifyDetail();
    InitEvolveDetail();
}

// The pointer refers into the map, which keeps ownership; it is null for a slot that was not
// seeded or before the tables are built.
const IntentifyDetail* Module_Equip::GetDetailConfig(EquipType type) const {
    const auto it = m_intentDetailDic.find(type);
    return it == m_intentDetailDic.end() ? nullptr : &it->second;
}

const EvolveDetail* Module_Equip::GetEvolveDetail(EquipType type) const {
    const auto it = m_evolveDetailDic.find(type);
    return it == m_evolveDetailDic.end() ? nullptr : &it->second;
}

// Returns 0 for a slot without a table, which in turn makes GetLimitIntenLevel cap such a slot at
// 0 when it takes the minimum.
int32_t Module_Equip::GetMaxIntenLevel(EquipType type) const {
    const auto* d = GetDetailConfig(type);
    return d ? d->maxLevel : 0;
}

int32_t Module_Equip::GetMaxEvoLevel(EquipType type) const {
    const auto* d = GetEvolveDetail(type);
    return d ? d->maxLevel : 0;
}

// Matches the exact level. A null result is a normal answer: CheckIntenty asks for the current
// level plus one and reads null as nothing left to reach.
std::shared_ptr<IntentifyEquipInfo> Module_Equip::GetIntentifyInfo(EquipType type, int32_t level) const {
    if (const auto* d = GetDetailConfig(type))
        for (const auto& r : d->datas)
            if (r->level == level) return r;
    return nullptr;
}

std::shared_ptr<EvolveEquipInfo> Module_Equip::GetEvolveInfo(EquipType type, int32_t level) const {
    if (const auto* d = GetEvolveDetail(type))
        for (const auto& r : d->datas)
            if (r->level == level) return r;
    return nullptr;
}

// Total coins for going from zero to the given experience. Row experience values are cumulative
// thresholds: each row reached adds its whole cost, and the first one not reached adds a share in
// proportion. With thresholds 0, 100, 300 and costs 0, 50, 80, experience 200 costs 0 + 50 + half
// of 80 = 90. Without a table the cost is 0.
int32_t Module_Equip::GetIntentifyCost(EquipType type, int32_t exp) const {
    const auto* d = GetDetailConfig(type);
    if (!d) return 0;
    int64_t sum = 0;
    int32_t previousExp = 0;
    for (const auto& r : d->datas) {
        if (exp >= r->exp) {
            sum += r->costNumber;
            previousExp = r->exp;
            continue;
        }
        // A span of no width (rows out of order in the table) costs nothing rather than dividing by zero.
        if (r->exp > previousExp) {
            const float part = static_cast<float>(exp - previousExp) / static_cast<float>(r->exp - previousExp);
            // Rounds to the nearest whole coin; in the default rounding mode halves go to the even
            // number, so a share of 2.5 becomes 2.
            sum += static_cast<int64_t>(std::nearbyint(part * static_cast<float>(r->costNumber)));
        }
        // Stops at the first threshold not reached, so the rows must be stored in rising order of
        // experience. Past the last threshold the loop simply ends with the full sum and adds no
        // share.
        break;
    }
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Subtracts two cumulative costs, so the price of a step does not depend on how it is split up.
// With the thresholds 0, 100, 300 and costs 0, 50, 80, going from 50 to 200 costs 90 - 25 = 65.
// The limit row caps the target but not the current experience, so the result turns negative when
// the current experience is already past the cap and coins were charged in between.
int32_t Module_Equip::GetCoinCost(EquipType equipType, int32_t currentExp, int32_t totalExp,
                                  const std::shared_ptr<IntentifyEquipInfo>& limitinfo) {
    auto self = instance();
    if (!self) return 0;
    return self->GetIntentifyCost(equipType, std::min(totalExp, CapExp(limitinfo))) -
           self->GetIntentifyCost(equipType, currentExp);
}

// Returns two values in this order: the experience reached after the cap, then the part of the
// swallowed experience that really counts. From 250 with 100 swallowed and a cap of 300 the result
// is {300, 50}. The sum is made in 64 bits so that it cannot overflow before the cap is applied.
std::vector<int32_t> Module_Equip::GetReallyExpDetail(int32_t currentExp, int32_t swallowExp,
                                                      const std::shared_ptr<IntentifyEquipInfo>& limitinfo) {
    const int64_t reached = std::min<int64_t>(static_cast<int64_t>(currentExp) + swallowExp, CapExp(limitinfo));
    return {static_cast<int32_t>(reached), static_cast<int32_t>(reached - currentExp)};
}

// The highest level strengthening may reach before the next advance. Taking 10 as a sample
// EVOLVE_LEVEL, level 13 gives 20, level 20 gives 20 until the item has advanced and 30
// afterwards. Level 0 is not a stop and gives 10. The table's top level cuts the result, so with a
// maximum of 25 the 30 becomes 25.
int32_t Module_Equip::GetLimitIntenLevel(EquipType type, int32_t level, bool hasEvo) const {
    if (level > 0 && level % EVOLVE_LEVEL == 0 && !hasEvo) return level;
    const int32_t cap = level - level % EVOLVE_LEVEL + EVOLVE_LEVEL;
    return std::min(cap, GetMaxIntenLevel(type));
}

// Null when the table has no row at exactly the limit level; callers pass it on as a limit, where
// CapExp would read null as no cap.
std::shared_ptr<IntentifyEquipInfo> Module_Equip::GetLimitIntenInfo(EquipType type, int32_t level, bool hasEvo) const {
    return GetIntentifyInfo(type, GetLimitIntenLevel(type, level, hasEvo));
}

// The row whose threshold the experience has reached. With thresholds 0, 100, 300, experience 150
// gives the row at 100, 300 gives the last row and 301 gives null. The search runs backwards, so
// rows must be in rising order, and the last row added is taken as the end of the table.
// Experience below the first threshold also gives null.
std::shared_ptr<IntentifyEquipInfo> Module_Equip::GetIntentifyInfoByExp(EquipType type, int32_t exp) const {
    const auto* d = GetDetailConfig(type);
    if (!d) return nullptr;
    // Past the last row's experience there is no row; otherwise the highest row reached, the last one included.
    if (d->datas.empty() || !d->datas.back() || exp > d->datas.back()->exp) return nullptr;
    for (std::size_t i = d->datas.size(); i-- > 0;)
        if (d->datas[i] && d->datas[i]->exp <= exp) return d->datas[i];
    return nullptr;
}

// Finds where a given total of experience would leave the item: the lower of the level the
// experience pays for and the level the next advance allows. If the experience is enough for level
// 23 but the limit is 20, the row of 20 is returned; if it is enough for 17, the row of 17.
std::shared_ptr<IntentifyEquipInfo> Module_Equip::GetLimitIntenLevelByExp(EquipType type, int32_t level,
                                                                          int32_t totalExp, bool hasEvo) const {
    const auto capRow = GetLimitIntenInfo(type, level, hasEvo);
    std::shared_ptr<IntentifyEquipInfo> expRow;
    const auto* d = GetDetailConfig(type);
    const auto maxRow = d ? d->GetMaxIntentyInfo() : nullptr;
    // The top row is tested first because GetIntentifyInfoByExp returns null once the experience
    // goes past the last threshold, which would turn a surplus into a failure.
    if (maxRow && totalExp >= maxRow->exp) expRow = maxRow;
    else expRow = GetIntentifyInfoByExp(type, totalExp);
    if (capRow && expRow) return expRow->level < capRow->level ? expRow : capRow;
    const auto text = [](const std::shared_ptr<IntentifyEquipInfo>& r) {
        return r ? r->ToString() : std::string("null");
    };
    // Reached when either row is missing, for example for a slot without a table. The warning
    // prints both so that the missing one can be told apart; callers must handle the null.
    core::Logger::LogWarning("GetLimitIntenLevelByExp failed,limitInfo = {0} expinfo = {1}", text(capRow),
                             text(expRow));
    return nullptr;
}

// The start level is left out and the end level included: from 3 to 5 gives the rows of 4 and 5,
// the steps still to be taken. Equal levels give that level's own row and not an empty list, while
// a start above the end gives nothing.
std::vector<std::shared_ptr<IntentifyEquipInfo>> Module_Equip::GetGetIntentifyInfos(EquipType type, int32_t beginlevel,
                                                                                    int32_t endlevel) const {
    std::vector<std::shared_ptr<IntentifyEquipInfo>> out;
    const auto* d = GetDetailConfig(type);
    if (!d) return out;
    for (const auto& r : d->datas)
        if (beginlevel == endlevel ? r->level == beginlevel : (r->level > beginlevel && r->level <= endlevel))
            out.push_back(r);
    return out;
}

// Chooses the growth step an item is due for. Take 10 as a sample EVOLVE_LEVEL, with 3 advances
// and a top level of 30. Level 7 is between stops, so Intentify. Level 20 gives Evolve, or
// Intentify once it has advanced. Level 30 has used up both tables, so Enchant. If the top level
// were 50, level 40 would be past the last advance (4 > 3) and give Intentify.
PreviewEquipType Module_Equip::GetCurrentPreType(EquipType type, int32_t level, bool hasEvo) const {
    if (level == 0 || level % EVOLVE_LEVEL != 0) return PreviewEquipType::Intentify;
    const int32_t maxEvo = GetMaxEvoLevel(type);
    if (level / EVOLVE_LEVEL < maxEvo || level < GetMaxIntenLevel(type))
        return hasEvo || level / EVOLVE_LEVEL > maxEvo ? PreviewEquipType::Intentify : PreviewEquipType::Evolve;
    return PreviewEquipType::Enchant;
}

PreviewEquipType Module_Equip::GetPeiviewEuipeTypeByItem(const PItemPtr& item) const {
    return GetCurrentPreType(GetEquipTypeByItem(item), RecordMethods::GetIntentyLevel(item),
                             RecordMethods::HasEvolved(item));
}

// Total experience put into an item: the threshold of its present level plus the surplus gathered
// since, so a threshold of 300 and a surplus of 40 give 340. It searches the config directly, so
// it works without the slot tables having been built. A missing row counts as 0, and the sum is
// held at 0 or above before it becomes unsigned.
uint32_t Module_Equip::CalcStrengthExp(const PItemPtr& rItem) {
    const auto equip = RecordMethods::EquipAttr(rItem);
    if (!equip) return 0;
    const EquipType slot = GetEquipTypeByItem(rItem);
    const auto row = ConfigManager::Find<IntentifyEquipInfo>(
        [&](const IntentifyEquipInfo& r) { return r.type == slot && r.level == equip->strength; });
    const int64_t base = row ? row->exp : 0;
    return static_cast<uint32_t>(std::max<int64_t>(0, base + equip->strengthExpr));
}

// --- growth checks ---

int32_t Module_Equip::GetBagTotalIntentyExp() const {
    // Experience the bag could supply if all its strengthen items were swallowed: 3 items worth 50
    // and 2 worth 200 give 550. The sum is kept in 64 bits and stops at the int32 maximum. Records
    // without a definition are skipped.
    int64_t sum = 0;
    for (const auto& r : GetPropItemsFromList(currentBagProp(), PropType::IntentyProp, -1))
        if (const auto d = Def(r)) sum += static_cast<int64_t>(d->swallowedExpr) * r->num;
    return static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
}

// True when the item can gain at least one level now: strengthening is the step due, a next row
// exists, the bag's experience closes the gap and the player can pay. The total is passed in so
// that a whole list can share one bag count.
bool Module_Equip::CheckIntenty(const PItemPtr& item, int32_t totalExp) const {
    if (!item || GetPeiviewEuipeTypeByItem(item) != PreviewEquipType::Intentify) return false;
    const EquipType slot = GetEquipTypeByItem(item);
    if (slot != EquipType::Weapon && slot != EquipType::Gun && slot != EquipType::Cloth) return false;
    const auto row = GetIntentifyInfo(slot, RecordMethods::GetIntentyLevel(item) + 1);
    if (!row) return false;
    const int64_t current = RecordMethods::GetCurrentTotalExp(item);
    // Experience already in the item counts towards the next level: with a threshold of 300 and
    // 250 present, a bag total of 50 is enough.
    if (totalExp < row->exp - current) return false;
    // The price covers just the step to the next threshold, not everything the bag could buy. The
    // same row serves as target and cap, so the cap changes nothing here.
    const int32_t cost = GetCoinCost(slot, static_cast<int32_t>(current), row->exp, row);
    // A negative cost counts as payable whatever the player holds.
    return cost < 0 || PlayerGold() >= cost;
}

// Counts the bag once for the whole list; the count walks the bag's items and would otherwise be
// repeated for each item.
bool Module_Equip::CheckIntenty(const ItemList& items) const {
    const int32_t total = GetBagTotalIntentyExp();
    return std::any_of(items.begin(), items.end(), [&](const PItemPtr& i) { return CheckIntenty(i, total); });
}

// True when an advance is the step due, the row for the next advance exists, its materials are met
// by the given list and the gold suffices. A negative row cost needs no gold. Handing in the
// material list lets the list version below collect it once.
bool Module_Equip::CheckEvolve(const PItemPtr& item, const ItemList& evolveItems) const {
    if (!item || GetPeiviewEuipeTypeByItem(item) != PreviewEquipType::Evolve) return false;
    const auto row = GetEvolveInfo(GetEquipTypeByItem(item), RecordMethods::GetEvolveLevel(item) + 1);
    if (!row || !GetMaterialEnoughState(&row->materials, &evolveItems)) return false;
    return row->costNumber < 0 || PlayerGold() >= row->costNumber;
}

bool Module_Equip::CheckEvolve(const PItemPtr& item) const {
    return CheckEvolve(item, GetBagProps(PropType::EvolveProp, -1));
}

bool Module_Equip::CheckEvolve(const ItemList& items) const {
    const auto materials = GetBagProps(PropType::EvolveProp, -1);
    return std::any_of(items.begin(), items.end(), [&](const PItemPtr& i) { return CheckEvolve(i, materials); });
}

// Whether the weapon can afford infusing at its present level: gold from the player and stones of
// the weapon's own element. Weapons without equipment attributes are treated as level 0.
bool Module_Equip::CheckInSoul(const PItemPtr& item) const {
    if (!item || !FunctionOpen(106)) return false;
    const auto d = Def(item);
    if (!d || d->itemType != PropType::Weapon || !item->growAttr) return false;
    const auto weapon = ConfigManager::Get<action::WeaponAttribute>(item->itemTypeId);
    if (!weapon) return false;
    const auto rows = ConfigManager::GetAll<forging::Insoul>();
    const int64_t level = item->growAttr->equipAttr ? item->growAttr->equipAttr->level : 0;
    // The level is an index into the rows, and the last row marks the end: with 5 rows, level 3
    // still uses rows[3] and level 4 is refused. The size is made signed before 1 is taken off, so
    // an empty table gives -1 and is refused; unsigned, it would wrap to a huge number and let the
    // index below run out of range.
    if (level >= static_cast<int64_t>(rows.size()) - 1) return false;
    const auto& row = rows[static_cast<std::size_t>(level)];
    if (!row) return false;
    const auto stones = GetElementNumDic();
    const auto held = stones.find(weapon->elementId);
    // An element absent from the map means none are held.
    const int32_t have = held == stones.end() ? 0 : held->second;
    return (row->gold < 0 || PlayerGold() >= row->gold) && have >= row->lingshi;
}

bool Module_Equip::CheckInSoul(const ItemList& items) const {
    return std::any_of(items.begin(), items.end(), [&](const PItemPtr& i) { return CheckInSoul(i); });
}

// Depends on pieces held, not on gold: the weapon's debris item is counted in the bag against the
// number its quality entry asks for. A weapon whose first quality entry has no attributes is
// treated as having no stars to gain.
bool Module_Equip::CheckDegreeElevation(const PItemPtr& item) const {
    if (!item || !item->growAttr || !FunctionOpen(107) || !Def(item)) return false;
    const auto weapon = ConfigManager::Get<action::WeaponAttribute>(item->itemTypeId);
    if (!weapon || weapon->quality.empty() || !weapon->quality.front() || !weapon->quality.front()->attributes ||
        weapon->quality.front()->attributes->empty())
        return false;
    const int32_t star = item->growAttr->equipAttr ? item->growAttr->equipAttr->star : 0;
    // The number of quality entries is the top star, so with 5 entries a weapon at star 5 is
    // refused.
    if (star >= static_cast<int32_t>(weapon->quality.size())) return false;
    const auto level = util::CollectionMethods::GetArrayValue(&weapon->quality, star - 1);
    return level && GetPropCount(weapon->debrisId) >= level->debrisNum;
}

bool Module_Equip::CheckDegreeElevation(const ItemList& items) const {
    return std::any_of(items.begin(), items.end(), [&](const PItemPtr& i) { return CheckDegreeElevation(i); });
}

// Suits form chains through prevSuitId, and the candidates are those that follow the item's
// present suit. An item without growth attributes has suit 0 and so matches the suits that start a
// chain. Several suits may follow the same one; a single candidate with its drawing and costs at
// hand is enough.
bool Module_Equip::CheckSublimation(const PItemPtr& item) const {
    if (!item || !FunctionOpen(108)) return false;
    const auto d = Def(item);
    if (!d || !d->sublimation) return false;
    const int32_t suit = item->growAttr ? item->growAttr->suitId : 0;
    const auto candidates =
        ConfigManager::FindAll<forging::SuitInfo>([&](const forging::SuitInfo& s) { return s.prevSuitId == suit; });
    for (const auto& c : candidates)
        if (c && GetPropCount(c->drawingId) >= 1 && EnoughPropFromCheckItemPair(c->costs ? &*c->costs : nullptr))
            return true;
    return false;
}

bool Module_Equip::CheckSublimation(const ItemList& items) const {
    return std::any_of(items.begin(), items.end(), [&](const PItemPtr& i) { return CheckSublimation(i); });
}

// The price depends on the item's quality alone. No cost row for that quality means false, whereas
// a row without a cost list means nothing has to be paid and gives true.
bool Module_Equip::CheckSoulSprite(const PItemPtr& item) const {
    if (!item || !FunctionOpen(109)) return false;
    const auto d = Def(item);
    if (!d || !d->soulable) return false;
    const auto cost = ConfigManager::Get<forging::SoulCost>(d->quality);
    return cost && EnoughPropFromCheckItemPair(cost->costs ? &*cost->costs : nullptr);
}

bool Module_Equip::CheckSoulSprite(const ItemList& items) const {
    return std::any_of(items.begin(), items.end(), [&](const PItemPtr& i) { return CheckSoulSprite(i); });
}

// A null list means there is nothing to pay, so the answer is true; the callers depend on this for
// rows without costs.
bool Module_Equip::EnoughPropFromCheckItemPair(const std::vector<ItemPair>* costs) const {
    if (!costs) return true;
    for (const auto& c : *costs) {
        // Ids 2 and 1 are currencies, read from the player's diamonds and gold and not counted in
        // the bag. A negative currency count asks for nothing.
        if (c.itemId == 2 || c.itemId == 1) {
            const int32_t held = c.itemId == 2 ? PlayerDiamonds() : PlayerGold();
            if (c.count >= 0 && held < c.count) return false;
        } else if (GetPropCount(c.itemId) < c.count) {
            return false;
        }
    }
    return true;
}

// Packs the six checks into one number, one bit each. An item that can be strengthened and can
// also take a soul sprite gives 1 + 32 = 33. Callers test against these bit positions, so their
// order must stay as it is. Each call runs all six checks with their bag and config lookups, so it
// is not cheap to repeat for many items.
int32_t Module_Equip::GetAllEquipOperationAuthority(const PItemPtr& item) const {
    int32_t mask = 0;
    if (CheckIntenty(item)) mask |= 1 << 0;
    if (CheckEvolve(item)) mask |= 1 << 1;
    if (CheckInSoul(item)) mask |= 1 << 2;
    if (CheckDegreeElevation(item)) mask |= 1 << 3;
    if (CheckSublimation(item)) mask |= 1 << 4;
    if (CheckSoulSprite(item)) mask |= 1 << 5;
    return mask;
}

// One shared bit is enough: asking with 5 (bits 0 and 2) is true for an item whose mask is 4. It
// does not require every requested operation to be possible.
bool Module_Equip::HasEquipOperation(const PItemPtr& item, int32_t tar) {
    auto self = instance();
    return self && (tar & self->GetAllEquipOperationAuthority(item)) > 0;
}

bool Module_Equip::HasAnyEquipOperation(const PItemPtr& item) {
    auto self = instance();
    return self && self->GetAllEquipOperationAuthority(item) != 0;
}

bool Module_Equip::CheckCurrentEquipOperation() const {
    for (const auto& r : currentDressClothes()) {
        const auto d = Def(r);
        if (!d) continue;
        // Among worn clothes only the four-piece suit takes part in growth; hair, accessories and
        // the like are passed over before the costly checks run.
        const bool grows =
            d->itemType == PropType::Weapon || (d->itemType == PropType::FashionCloth &&
                                                d->subType == static_cast<int32_t>(FashionSubType::FourPieceSuit));
        if (grows && GetAllEquipOperationAuthority(r) != 0) return true;
    }
    return false;
}

bool Module_Equip::CheckAnyNewEquipInBag() const {
    auto ware = Module_Cangku::instance();
    if (!ware) return false;
    // Asks for a hint on the equipment types with values 1 to 6 and stops at the first one found.
    // A type with a higher value would need the bound raised.
    for (int32_t e = 1; e <= 6; ++e)
        if (ware->TypeHint(static_cast<EquipType>(e))) return true;
    return false;
}

// --- decompose returns ---

std::vector<ItemPair> Module_Equip::CalcSoulBack(const PItemPtr& rItem, int32_t count) {
    // Works out the stones spent on infusing by replaying the levels from the start: how many
    // actions each level took, and what each cost. Items without equipment attributes or that are
    // not weapons give an empty list. A weapon gives exactly one pair, whose count may be 0.
    const auto equip = RecordMethods::EquipAttr(rItem);
    if (!equip) return {};
    const auto weapon = ConfigManager::Get<action::WeaponAttribute>(rItem->itemTypeId);
    if (!weapon) return {};
    const auto rows = ConfigManager::GetAll<forging::Insoul>();
    // The level is bounded by the table and rows without experience per action are passed over: a bad row
    // costs its refund, not a division by zero.
    const std::size_t level = std::min<std::size_t>(equip->level, rows.size());
    // Experience beyond a level's need is carried into the next. With two rows needing 100, 30 per
    // action and 2 stones each, the first takes ceil(100 / 30) = 4 actions, 8 stones, and carries
    // 20. The second needs ceil(80 / 30) = 3 more, 6 stones, and carries 10.
    int64_t carry = 0, stones = 0;
    for (std::size_t i = 0; i < level; ++i) {
        const auto& row = rows[i];
        if (!row || row->exp_one == 0) continue;
        const auto actions =
            static_cast<int64_t>(std::ceil(static_cast<float>(row->exp - carry) / static_cast<float>(row->exp_one)));
        carry += actions * row->exp_one - row->exp;
        stones += actions * row->lingshi;
    }
    // Adds the actions made inside the unfinished level. The carried part was paid for in the
    // level before, so it is taken off first: with 70 experience, 10 carried and 30 per action, 60
    // / 30 = 2 actions are refunded. The cast keeps the subtraction signed.
    if (level < rows.size() && rows[level] && rows[level]->exp_one != 0)
        stones += static_cast<int64_t>(rows[level]->lingshi) *
                  ((static_cast<int64_t>(equip->expr) - carry) / rows[level]->exp_one);
    const int64_t total = static_cast<int64_t>(count) * stones;
    return {
        ItemPair{weapon->elementId, static_cast<int32_t>(std::clamp<int64_t>(total, std::numeric_limits<int32_t>::min(),
                                                                             std::numeric_limits<int32_t>::max()))}};
}

// Collects three kinds of return in order: strengthen experience turned back into materials, the
// item's fixed decompose recipe, and infused stones. The lists are joined without merging, so the
// same item id can appear in more than one pair.
std::vector<ItemPair> Module_Equip::CalcDecomposeMatrial(const PItemPtr& rItem, int32_t count) {
    std::vector<ItemPair> out;
    float rate = 0;
    if (auto g = global::Module_Global::instance())
        if (g->system()) rate = g->system()->decomposeRate;
    // Without loaded system settings the rate stays 0, so no strengthen materials are returned,
    // while the recipe and the stones still are.
    int64_t left = static_cast<int64_t>(std::floor(static_cast<float>(CalcStrengthExp(rItem)) * rate));
    // Fills the amount with as many of each material as fit, in the order of kDecomposeMaterials.
    // With 270 left and materials worth 100 and 20, it gives 2 and 3, and the last 10 are lost.
    // Listing small values first would use them up before the larger ones had a turn.
    for (int32_t material : kDecomposeMaterials) {
        if (left <= 0) break;
        const auto d = PropItemInfo::Find(material);
        if (!d || d->swallowedExpr == 0) continue;
        const int64_t n = left / d->swallowedExpr;
        if (n <= 0) continue;
        // The split is worked out for one item and then multiplied, so the lost remainder also
        // applies to each item separately and is never pooled.
        out.push_back({material, static_cast<int32_t>(count * n)});
        left -= n * d->swallowedExpr;
    }
    if (const auto d = Def(rItem))
        if (const auto recipe = ConfigManager::Get<Compound>(d->decompose); recipe && recipe->items)
            for (const auto& pair : *recipe->items) out.push_back({pair.itemId, count * pair.count});
    const auto soul = CalcSoulBack(rItem, count);
    out.insert(out.end(), soul.begin(), soul.end());
    return out;
}

// --- item records made by the client ---

PItemPtr Module_Equip::GetNewPItem(uint64_t itemId, uint16_t itemTypeId) {
    // An unknown type gives null, so callers must check. The stack count is not set here, unlike
    // in SelectRandomPEquipments.
    const auto d = PropItemInfo::Find(itemTypeId);
    if (!d) return nullptr;
    auto item = net::PacketObject::Create<net::PItem>();
    item->itemId = itemId;
    item->itemTypeId = static_cast<uint16_t>(d->ID);
    // The definition's limit is in days and the record's in seconds: 7 days become 604800. The
    // product is made in 64 bits because from 24856 days on it no longer fits in int32, and it is
    // then held at the maximum.
    item->timeLimit = static_cast<int32_t>(
        std::min<int64_t>(static_cast<int64_t>(d->timeLimit) * 86400, std::numeric_limits<int32_t>::max()));
    return item;
}

// Picks one outfit at random from the fashion items that suit the gender and vocation. The order
// of the result is fixed: hair, accessory, suit. Items marked for all genders pass for either one.
std::array<int32_t, 3> Module_Equip::SelectRandomEquipments(int32_t gender, int32_t proto) {
    std::vector<int32_t> hair, accessory, suit;
    for (const auto& d : ConfigManager::GetAll<PropItemInfo>()) {
        if (!d || d->itemType != PropType::FashionCloth) continue;
        if ((d->sex != static_cast<uint8_t>(GenderRole::All) && d->sex != gender) || !d->IsValidVocation(proto))
            continue;
        if (d->subType == static_cast<int32_t>(FashionSubType::Hair)) hair.push_back(d->ID);
        else if (d->subType == static_cast<int32_t>(FashionSubType::Accessory)) accessory.push_back(d->ID);
        else if (d->subType == static_cast<int32_t>(FashionSubType::FourPieceSuit)) suit.push_back(d->ID);
    }
    using util::CollectionMethods;
    return {CollectionMethods::Random(hair), CollectionMethods::Random(accessory), CollectionMethods::Random(suit)};
}

ItemList Module_Equip::SelectRandomPEquipments(int32_t gender, int32_t proto) {
    ItemList out;
    const auto ids = SelectRandomEquipments(gender, proto);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        auto item = net::PacketObject::Create<net::PItem>();
        // The id is just the position, 0 to 2, so every call gives the same three ids; they cannot
        // tell records from different calls apart.
        item->itemId = i;
        item->itemTypeId = static_cast<uint16_t>(ids[i]);
        item->num = 1;
        item->timeLimit = -1;
        out.push_back(item);
    }
    return out;
}

// --- item model display ---

std::vector<std::string> Module_Equip::GetItemAllAssets(const PItemPtr& item) {
    return item ? UIModel::GetItemModels(item->itemTypeId) : std::vector<std::string>{};
}

// Lists the models to show, each with its effect names. The order matters: LoadModel pairs the
// entries with the placements by position. Clothes have at most one model and no effects, weapons
// and guns one entry per part, and other slots none.
std::vector<std::pair<std::string, std::vector<std::string>>> Module_Equip::GetItemModelsAndEffects(
    const PItemPtr& item) {
    std::vector<std::pair<std::string, std::vector<std::string>>> out;
    const auto d = Def(item);
    if (!d) return out;
    const EquipType slot = items::GetEquipTypeByItem(d.get());
    if (slot == EquipType::Cloth) {
        if (!d->previewModel.empty()) out.push_back({d->previewModel, {}});
        return out;
    }
    if (slot != EquipType::Weapon && slot != EquipType::Gun) return out;
    const auto weapon = action::WeaponInfo::GetWeapon(d->subType, d->ID);
    if (!weapon) return out;
    for (const auto& part : weapon->singleWeapons) {
        if (part.model.empty()) continue;
        // Models are looked up by name when shown, so a second entry of the same name would find
        // the object already placed by the first. The skipped part takes up no position, so later
        // parts move up by one placement.
        if (std::any_of(out.begin(), out.end(), [&](const auto& e) { return e.first == part.model; })) {
            core::Logger::LogWarning("weapon id = [0] has duplicate model", d->ID);
            continue;
        }
        std::vector<std::string> effects;
        std::string piece;
        // Splits the names at spaces and semicolons. The added space at the end closes the last
        // name, which would otherwise be left in piece. Empty pieces are dropped, so "a; b" gives
        // a and b.
        for (char c : part.effects.value_or("") + " ") {
            if (c == ' ' || c == ';') {
                if (!piece.empty()) effects.push_back(piece);
                piece.clear();
            } else {
                piece += c;
            }
        }
        out.push_back({part.model, std::move(effects)});
    }
    return out;
}

// Display records are numbered by kind: clothes share one record for each view, and other items
// add their subtype to a base. Subtype 3 gives 403 when wType is 1 and 103 otherwise.
int32_t Module_Equip::ShowInfoId(const PropItemInfo& info, int32_t wType) {
    if (items::GetEquipTypeByItem(&info) == EquipType::Cloth) return wType == 1 ? 600 : 300;
    return info.subType + (wType == 1 ? 400 : 100);
}

// Finds the placements for the item's models, as a copied list. A missing record is an error and
// gives null. A record without an entry for this item falls back to its first entry with a
// warning, so a new item still appears somewhere.
std::shared_ptr<UIModel::Placements> Module_Equip::GetShowInfoData(const PItemPtr& item, int32_t wType) {
    const auto d = Def(item);
    if (!d) return nullptr;
    const int32_t recordId = ShowInfoId(*d, wType);
    const auto show = ConfigManager::Get<ui::ShowCreatureInfo>(recordId);
    if (!show) {
        core::Logger::LogError("can not find config showCreatureInfo, please check config [{0}]", recordId);
        return nullptr;
    }
    const auto toList = [](const std::shared_ptr<ui::ShowCreatureInfo::CreatureOrNpcData>& entry)
        -> std::shared_ptr<UIModel::Placements> {
        if (!entry || !entry->data) return nullptr;
        return std::make_shared<UIModel::Placements>(*entry->data);
    };
    // An entry that exists but holds no data returns null at once; the fallback is for a missing
    // entry.
    if (auto entry = show->GetDataByIndex(item->itemTypeId)) return toList(entry);
    const auto first = show->forData.empty() ? nullptr : show->forData.front();
    core::Logger::LogWarning(
        "cause ShowCreatureInfo.Id = [{0}] with itemTypeId = [{1}] cannot be finded,we use itemTypeId = [{2}] to instead!",
        recordId, item->itemTypeId, first ? std::to_string(first->index) : std::string("null"));
    return toList(first);
}

// Shows an item's model in the home level; elsewhere it does nothing. The screen is locked while
// the assets load, and the callback places the models, unlocks and hides the remaining home
// objects. Past the opening checks, each route has to release the lock exactly once.
void Module_Equip::LoadModel(const PItemPtr& item, int32_t layer, bool hidePlayer, int32_t type) {
    if (!item || !level::Level::IsLevelLive(level::Level::current) ||
        level::Level::currentLevel() != boot::GeneralConfigInfo::shomeLevel())
        return;
    // Shared so that the list lives on in the callback, which needs it again after this function
    // has returned.
    auto assets = std::make_shared<std::vector<std::string>>(GetItemAllAssets(item));
    if (hidePlayer) Services::hideHomeObjects({});
    ui::WindowServices::lockUI("", 0.5f, 0.0f, 0, 7);
    // A level destroyed mid-load stops the load without an answer; the last copy of the answer going away then
    // reports the failure, so the lock never outlives the load.
    struct Unanswered {
        bool answered = false;
        ~Unanswered() {
            if (answered) return;
            core::Logger::LogWarning("the item model load ended without an answer");
            ui::WindowServices::unlockUI();
        }
    };
    // The callback's copies share this one object, so its destructor runs only after the last copy
    // and this local pointer are gone.
    auto pending = std::make_shared<Unanswered>();
    level::Level::PrepareAssetsStatic(*assets, [assets, item, layer, hidePlayer, type, pending](bool ok) {
        if (pending->answered) return;
        // Marked before the outcome is looked at: the branches below unlock by themselves, and the
        // destructor must not do it a second time. It also makes a repeated callback return at the
        // test above.
        pending->answered = true;
        if (!ok) {
            ui::WindowServices::unlockUI();
            return;
        }
        // The level is tested again because it may have been replaced while the assets were
        // loading. With no start position the objects stay null, the two helpers return early, and
        // the lock is still released.
        const auto start =
            level::Level::IsLevelLive(level::Level::current) ? level::Level::current->startPos() : nullptr;
        const auto placements = GetShowInfoData(item, type);
        const EquipType slot = GetEquipTypeByItem(item);
        int32_t index = 0;
        for (const auto& [model, effects] : GetItemModelsAndEffects(item)) {
            // A model already standing under the start position is reused, so showing the same
            // item again does not stack a second copy.
            std::shared_ptr<engine::GameObject> object = start ? start->FindChild(model) : nullptr;
            if (!object && start) {
                object = level::Level::GetPreloadObjectStatic(model, true);
                if (object) object->SetParent(start, false);
                else
                    core::Logger::LogError(
                        "equip with propId {1} and asset name {0} cannot be loaded,please check config", model,
                        item->itemTypeId);
            }
            // The index moves on even when the object could not be loaded, so the parts after it
            // keep their own placements.
            SetWeaponInfo(object, util::CollectionMethods::GetArrayValue(placements.get(), index++), layer, slot);
            UpdateWeaponEffects(object, effects, layer);
        }
        ui::WindowServices::unlockUI();
        // The shown assets are named so that they stay visible; the player is added unless the
        // caller asked for it to be hidden.
        std::vector<std::string> keep = *assets;
        if (!hidePlayer) keep.push_back("player");
        Services::hideHomeObjects(keep);
    });
}

void Module_Equip::SetWeaponInfo(const std::shared_ptr<engine::GameObject>& object,
                                 const std::shared_ptr<ui::ShowCreatureInfo::SizeAndPos>& data, int32_t layer,
                                 EquipType type) {
    // Without a placement the object is left untouched and is not activated here.
    if (!object || !data) return;
    // Parenting comes before the position and angles, since those are local values measured from
    // the parent.
    if (auto start = level::Level::IsLevelLive(level::Level::current) ? level::Level::current->startPos() : nullptr)
        object->SetParent(start, false);
    object->SetActive(true);
    util::SceneTreeFunctions::SetLayer(object->transform(), layer);
    object->transform()->SetLocalPosition(data->pos);
    object->transform()->SetLocalEulerAngles(data->rotation);
    object->GetOrAddComponent<ui::WeaponRotation>()->type = static_cast<int32_t>(type);
}

// Attaches effects by name and can be called repeatedly on the same object, because names already
// attached are skipped. An effect that fails to load or is invalid is logged and passed over, and
// the others still go on.
void Module_Equip::UpdateWeaponEffects(const std::shared_ptr<engine::GameObject>& object,
                                       const std::vector<std::string>& effects, int32_t layer) {
    if (!object) return;
    for (const auto& name : effects) {
        const auto held = object->GetComponentsInChildren<engine::Transform>(true);
        if (std::any_of(held.begin(), held.end(), [&](const auto& t) {
                // The object itself is left out of the comparison, since its own name could equal
                // an effect's name and would then block that effect.
                return t && t->gameObject() != object && t->gameObject()->name() == name;
            }))
            continue;
        const auto effect = level::Level::GetPreloadObjectFromPoolStatic(name);
        if (!effect) {
            core::Logger::LogError("Could not load weapon effect [{0}]", name);
            continue;
        }
        // A rejected effect came from the pool and is handed back, otherwise each attempt would
        // leave one stray object behind.
        if (!effect->GetComponent<view::EffectInvertHelper>()) {
            core::Logger::LogError("Invalid weapon effect [{0}]", name);
            level::Level::BackEffectStatic(effect);
            continue;
        }
        // The duplicate test above compares object names with effect names, so the effect must
        // carry exactly this name or the next call would attach it again.
        effect->SetName(name);
        effect->SetActive(true);
        // The timer is switched off so that the effect stays for as long as the model is shown.
        if (auto timed = effect->GetComponent<core::AutoDestroy>()) timed->enabled(false);
        util::SceneTreeFunctions::SetLayer(effect->transform(), layer);
        effect->SetParent(object, false);
        // The effect is set to the model's origin, unturned and at normal scale, so nothing
        // remains of the values it had before it was attached.
        effect->transform()->SetLocalPosition(engine::Vector3::zero());
        effect->transform()->SetLocalEulerAngles(engine::Vector3::zero());
        effect->transform()->SetLocalScale(engine::Vector3::one());
    }
}

}  // namespace items
