/*
 * Keeps the player's runes in two lists, bag and worn, and derives the rest from them: lists by
 * slot, suit counts and effects, growth candidates and the notice flag. Server messages fill and
 * patch the two lists, and module events tell listeners when data changed. A move or growth
 * request changes no list when it is sent; the server's answer does that. Level and experience
 * figures need the tables and rates that ScSystemSetting brings in. Growth works on the rune
 * chosen with SetIntentifyItem, which must come before GetUpLvDic or GetUpStarDic.
 */
#include "features/rune/Module_Rune.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "boot/config/ConfigManager.h"
#include "core/Logger.h"
#include "engine/platform/Random.h"
#include "engine/scene/Transform.h"
#include "features/global/Module_Global.h"
#include "features/global/ServerNumbers.h"
#include "features/items/Module_Equip.h"
#include "features/records/PropItemInfo.h"
#include "features/player/Module_Player.h"
#include "net/Session.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Group14_History.h"
#include "net/messages/Group16_Equip.h"
#include "net/messages/Records.h"
#include "settings/AudioManager.h"
#include "settings/UISoundEffect.h"
#include "ui/window/Window.h"

namespace rune {

namespace {

using items::PropItemInfo;
using items::PropType;

std::shared_ptr<PropItemInfo> Def(const PItemPtr& item) {
    return item ? PropItemInfo::Find(item->itemTypeId) : nullptr;
}

bool IsRune(const std::shared_ptr<PropItemInfo>& d) { return d && d->itemType == PropType::Rune; }

// Borrowed pointer into the record's growAttr: do not keep it across a step that replaces
// growAttr, as the ScRoleItemInfo handler does.
const net::PRuneAttr* Attr(const PItemPtr& item) {
    return item && item->growAttr ? item->growAttr->runeAttr.get() : nullptr;
}

int32_t Level(const PItemPtr& item) {
    const auto* a = Attr(item);
    return a ? a->level : 0;
}
int32_t Star(const PItemPtr& item) {
    const auto* a = Attr(item);
    return a ? a->star : 0;
}

bool SameId(const PItemPtr& a, uint64_t id) { return a && a->itemId == id; }

void Send(const std::shared_ptr<net::PacketObject>& m) {
    if (auto s = net::Session::instance()) s->Send(m);
}

// Sorts with a key tuple; records that are none go last, and the item ID breaks every tie.
template <class Key>
void SortBy(RuneList* list, Key key) {
    if (!list) return;
    std::sort(list->begin(), list->end(), [&](const PItemPtr& a, const PItemPtr& b) {
        // std::sort needs a strict weak ordering: two nulls must compare false both ways, and a
        // null must not come before a record. Past this line the key function can dereference
        // both.
        if (!a || !b) return a && !b;
        const auto ka = key(a), kb = key(b);
        if (ka != kb) return ka < kb;
        return a->itemId < b->itemId;
    });
}

// Makes sure a rune record carries its rune attributes, which every rune operation reads.
void EnsureRuneAttr(const PItemPtr& item) {
    if (!item) return;
    if (!item->growAttr) item->growAttr = net::PacketObject::Create<net::PItemGrowAttr>();
    if (!item->growAttr->runeAttr) {
        core::Logger::LogWarning("rune {0} (type {1}) came without rune attributes; an empty level is used",
                                 item->itemId, item->itemTypeId);
        item->growAttr->runeAttr = net::PacketObject::Create<net::PRuneAttr>();
    }
}

}  // namespace

std::vector<core::PacketHandlerInfo> Module_Rune::PacketHandlers() {
    using M = Module_Rune;
    using core::PacketHandlerTable;
    // Each cast picks one _Packet overload by its message type. A new overload also needs an entry
    // here, or this table does not offer it.
    return {PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScRoleBagInfo&)>(&M::_Packet)),
            PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScRoleEquipedItems&)>(&M::_Packet)),
            PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScRoleAddItem&)>(&M::_Packet)),
            PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScRoleConsumeItem&)>(&M::_Packet)),
            PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScEquipChange&)>(&M::_Packet)),
            PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScEquipDown&)>(&M::_Packet)),
            PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScHistoryRunes&)>(&M::_Packet)),
            PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScSystemSetting&)>(&M::_Packet)),
            PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScRoleItemInfo&)>(&M::_Packet)),
            PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScEquipRuneEnhance&)>(&M::_Packet)),
            PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScEquipRuneEvolved&)>(&M::_Packet))};
}

// --- lists and orders ---

const RuneList& Module_Rune::ListOf(const std::map<RuneType, RuneList>& dic, RuneType key) {
    // A missing key gives a reference to this shared empty list, so a lookup neither dangles nor
    // adds an entry to the map.
    static const RuneList empty;
    const auto it = dic.find(key);
    return it == dic.end() ? empty : it->second;
}

bool Module_Rune::Contains(const RuneList* items, const PItemPtr& target) {
    // A null counts as contained, so the callers that add a record when it is not contained do not
    // store nulls. The comparison below goes by item ID, which makes a clone equal to its source.
    if (!items || !target) return true;
    return std::any_of(items->begin(), items->end(), [&](const PItemPtr& r) { return SameId(r, target->itemId); });
}

void Module_Rune::ListSortDown(RuneList* list) {
    // Negated keys put the highest first: star 3 level 5 gives (-3, -5) and comes before star 3
    // level 2 with (-3, -2) and star 2 level 9 with (-2, -9). Equal runes go by rising type ID.
    SortBy(list, [](const PItemPtr& r) { return std::make_tuple(-Star(r), -Level(r), r->itemTypeId); });
}

void Module_Rune::ListSortUp(RuneList* list) {
    SortBy(list, [](const PItemPtr& r) { return std::make_tuple(Star(r), Level(r), r->itemTypeId); });
}

void Module_Rune::ListSortUpByPosition(RuneList* list) {
    SortBy(list, [](const PItemPtr& r) {
        const auto d = Def(r);
        return std::make_tuple(d ? 0 : 1, d ? d->subType : 0, Star(r), Level(r), r->itemTypeId);
    });
}

void Module_Rune::ListSortStarMaterials(RuneList* list) {
    // Star is left out of the key because AddUpStarDic has already reduced the list to one star.
    SortBy(list, [](const PItemPtr& r) { return std::make_tuple(Level(r), r->itemTypeId); });
}

RuneList Module_Rune::CopyList(const RuneList& target) {
    RuneList copy;
    copy.reserve(target.size());
    // Null entries stay null. The copies are new objects, so a later search for one of them in the
    // bag must go by ID and not by pointer.
    for (const auto& r : target) copy.push_back(r ? r->Clone() : nullptr);
    return copy;
}

void Module_Rune::SetPosition(const std::shared_ptr<engine::Transform>& position, int32_t subType) {
    static const float angles[] = {-60.0f, -120.0f, 0.0f, -180.0f, 60.0f, 120.0f};
    // The check guards the table index subType - 1: sub-type 1 reads -60 and sub-type 4 reads
    // -180, while 0 or 7 leaves the transform untouched.
    if (!position || subType < 1 || subType > 6) return;
    position->SetLocalEulerAngles({0.0f, 0.0f, angles[subType - 1]});
}

PItemPtr Module_Rune::FindRune(uint64_t itemId) const {
    for (const auto* list : {&m_currentEquip, &m_currentInBag})
        for (const auto& r : *list)
            if (SameId(r, itemId)) return r;
    return nullptr;
}

// --- bag intake ---

void Module_Rune::_Packet(net::ScRoleBagInfo& p) {
    global::CheckServerNumbers("Module_Rune", p);
    const auto player = player::Module_Player::instance();
    // Without a player the vocation is 0, the number of All, so just the runes open to all
    // vocations are taken in.
    const int32_t proto = player ? player->proto() : 0;
    m_currentInBag.clear();
    for (const auto& r : p.itemInfo) {
        const auto d = Def(r);
        // The order of the tests matters: a null record has no config, so IsRune stops it before d
        // or r is dereferenced. The last test drops a repeated item ID.
        if (!IsRune(d) || !d->IsValidVocation(proto) || Contains(m_currentInBag, r)) continue;
        auto copy = r->Clone();
        EnsureRuneAttr(copy);
        m_currentInBag.push_back(copy);
    }
    AddAllRuneDic(&m_currentInBag);
    DispatchModuleEvent(DataForRuneAlready);
}

void Module_Rune::AddAllRuneDic(RuneList* dataFromServer) {
    if (!dataFromServer) return;
    // Sorting first lets each slot list come out in order by plain appending. It also reorders the
    // caller's list, which is the bag itself for both callers here.
    ListSortDown(dataFromServer);
    m_allRuneDic.clear();
    for (const auto& r : *dataFromServer) {
        const auto d = Def(r);
        if (!IsRune(d)) continue;
        // A rune of sub-type 3 goes under Three and under All, as the same shared record. For
        // sub-type 0 both keys are All, and the Contains test keeps it from entering twice.
        for (const auto key : {static_cast<RuneType>(d->subType), RuneType::All}) {
            auto& list = m_allRuneDic[key];
            if (!Contains(list, r)) list.push_back(r);
        }
    }
}

void Module_Rune::_Packet(net::ScRoleEquipedItems& p) {
    global::CheckServerNumbers("Module_Rune", p);
    m_currentEquip.clear();
    for (const auto& r : p.itemInfo) {
        if (!IsRune(Def(r)) || Contains(m_currentEquip, r)) continue;
        auto copy = r->Clone();
        EnsureRuneAttr(copy);
        m_currentEquip.push_back(copy);
    }
    FindSuite(m_currentEquip);
    DispatchModuleEvent(DataAlreadyDressEquip);
}

void Module_Rune::_Packet(net::ScRoleAddItem& p) {
    global::CheckServerNumbers("Module_Rune", p);
    if (!IsRune(PropItemInfo::Find(p.itemTypeId))) return;
    auto record = items::Module_Equip::GetNewPItem(p.itemId, p.itemTypeId);
    if (!record) return;
    record->growAttr = p.growAttr ? p.growAttr->Clone() : nullptr;
    record->num = p.num & 0xFFFFu;
    EnsureRuneAttr(record);
    AddNewRune(record);
}

void Module_Rune::AddNewRune(const PItemPtr& addItem) {
    if (!addItem) return;
    if (!Contains(m_currentInBag, addItem)) m_currentInBag.push_back(addItem);
    // A type owned for the first time extends the history and rebuilds the gallery; a second rune
    // of a known type leaves both alone.
    if (std::find(haveList.begin(), haveList.end(), addItem->itemTypeId) == haveList.end()) {
        haveList.push_back(addItem->itemTypeId);
        GetNORepeatList();
    }
    if (const auto d = Def(addItem)) {
        auto& list = m_allRuneDic[static_cast<RuneType>(d->subType)];
        // A repeated report of one rune would show it twice.
        if (!Contains(list, addItem)) list.push_back(addItem);
        ListSortDown(&list);
    }
    DispatchModuleEvent(PrepareDataForBigRune);
}

void Module_Rune::_Packet(net::ScRoleConsumeItem& p) {
    if (!IsRune(PropItemInfo::Find(p.itemTypeId))) return;
    // A spent rune leaves every list at once: the red dot and the candidates must not count it.
    if (auto held = FindRune(p.itemId); held && held->num > p.num) {
        // Reached when more is held than spent: 5 held and 2 spent leaves 3. With 2 held and 2
        // spent the branch below removes the rune, so the count neither wraps nor stays at 0.
        held->num -= p.num;
    } else {
        auto gone = net::PacketObject::Create<net::PItem>();
        gone->itemId = p.itemId;
        gone->itemTypeId = p.itemTypeId;
        RemoveItmeAndGetAllRuneNow(gone);
        if (std::erase_if(m_currentEquip, [&](const PItemPtr& r) { return SameId(r, p.itemId); }) > 0)
            FindSuite(m_currentEquip);
        // These candidate lists hold clones, so the spent rune has to be removed from them
        // separately and by ID.
        for (auto* dic : {&m_upLevelDic, &m_upStarDic})
            for (auto& [key, list] : *dic) std::erase_if(list, [&](const PItemPtr& r) { return SameId(r, p.itemId); });
        std::erase(swallowedIdList, p.itemId);
        std::erase(evolveList, p.itemId);
    }
    DispatchModuleEvent(DataForRuneConsume, p.itemId);
}

void Module_Rune::RemoveItmeAndGetAllRuneNow(const PItemPtr& consumeItme) {
    if (!consumeItme) return;
    const uint64_t id = consumeItme->itemId;
    const auto first =
        std::find_if(m_currentInBag.begin(), m_currentInBag.end(), [&](const PItemPtr& r) { return SameId(r, id); });
    // The bag entry goes before the config is asked for, so a rune without a config record still
    // leaves the bag.
    if (first != m_currentInBag.end()) m_currentInBag.erase(first);
    const auto d = Def(consumeItme);
    if (!d) return;
    for (const auto key : {static_cast<RuneType>(d->subType), RuneType::All}) {
        const auto it = m_allRuneDic.find(key);
        if (it != m_allRuneDic.end()) std::erase_if(it->second, [&](const PItemPtr& r) { return SameId(r, id); });
    }
}

// --- putting on and taking off ---

void Module_Rune::CurrentDressData(const PItemPtr& item, bool isAdd) {
    auto bag = items::Module_Equip::instance();
    if (!item || !bag) return;
    // The tip may hold the warehouse's copy: the move applies to this module's own record of the rune.
    const auto own = FindRune(item->itemId);
    // The lists stay as they are until the answer comes. One move is remembered at a time, with
    // type 1 for putting on and 2 for taking off, and a new request replaces it. It is stored
    // before sending so that FinishMove finds it.
    m_pending = PendingMove{own ? own : item, isAdd ? 1 : 2};
    if (isAdd) bag->SendChangeClothes({item->itemId});
    else bag->SendTakeOffClothes({item->itemId});
}

void Module_Rune::_Packet(net::ScEquipChange& p) { FinishMove(1, p.result); }
void Module_Rune::_Packet(net::ScEquipDown& p) { FinishMove(2, p.result); }

void Module_Rune::FinishMove(int32_t type, int8_t result) {
    const bool ours = m_pending && m_pending->type == type;
    if (result != 0) {
        const auto window = ui::Window::GetOpenedWindow("window_rune");
        const bool inRune = window && window->actived();
        if (inRune) global::Module_Global::ShowMessage(kRuneText, type == 1 ? 44 : 45);
        else global::Module_Global::ShowMessage(kEquipText, type == 1 ? 28 : 29);
        // A refused move is over: it must not be applied by the answer to a later request.
        if (ours) m_pending.reset();
        return;
    }
    if (!ours) return;
    // The lists may have been rebuilt since the request: the move applies to their present record of the rune.
    const auto& from = type == 1 ? m_currentInBag : m_currentEquip;
    const uint64_t id = m_pending->item ? m_pending->item->itemId : 0;
    const auto it = std::find_if(from.begin(), from.end(), [&](const PItemPtr& r) { return SameId(r, id); });
    const PItemPtr item = it == from.end() ? nullptr : *it;
    // A null item fails this test too. The warning is for a rune that left its list after the
    // request; a pending item that is no rune is dropped quietly.
    if (!IsRune(Def(item))) {
        if (IsRune(Def(m_pending->item)))
            core::Logger::LogWarning("rune {0} is no longer where its move began; the lists wait for the server", id);
        m_pending.reset();
        return;
    }
    m_pending->item = item;
    AddAndRemoveData(item);
    GetRefreshData(true);
}

void Module_Rune::AddAndRemoveData(const PItemPtr& item) {
    const int32_t type = m_pending ? m_pending->type : 0;
    // Matches by pointer, so item must be the record the list itself holds; FinishMove looks it up
    // again for this reason.
    const auto erase = [](RuneList& list, const PItemPtr& r) {
        const auto it = std::find(list.begin(), list.end(), r);
        if (it != list.end()) list.erase(it);
    };
    if (item && type == 1) {
        const auto d = Def(item);
        // A slot holds one rune. Putting on rune B of sub-type 2 while A of sub-type 2 is worn
        // sends A back to the bag and moves B to the worn list.
        const auto old = std::find_if(m_currentEquip.begin(), m_currentEquip.end(), [&](const PItemPtr& r) {
            const auto rd = Def(r);
            return rd && d && rd->subType == d->subType && !SameId(r, item->itemId);
        });
        if (old != m_currentEquip.end()) {
            // Keep this copy of the pointer: erasing invalidates old, and the record is needed for
            // the bag.
            const PItemPtr replaced = *old;
            m_currentEquip.erase(old);
            if (!Contains(m_currentInBag, replaced)) m_currentInBag.push_back(replaced);
        }
        if (!Contains(m_currentEquip, item)) m_currentEquip.push_back(item);
        erase(m_currentInBag, item);
    } else if (item && type == 2) {
        erase(m_currentEquip, item);
        if (!Contains(m_currentInBag, item)) m_currentInBag.push_back(item);
    }
    m_pending.reset();
    FindSuite(m_currentEquip);
    AddAllRuneDic(&m_currentInBag);
}

void Module_Rune::GetRefreshData(bool noDisRune) {
    DispatchModuleEvent(DataAlreadyDressEquip);
    if (noDisRune) DispatchModuleEvent(DataForRuneAlready);
}

void Module_Rune::ChangeLock(uint64_t itemId, int32_t type) {
    for (const RuneList* list : {&ListOf(m_allRuneDic, RuneType::All), static_cast<const RuneList*>(&m_currentEquip)})
        for (const auto& r : *list)
            if (SameId(r, itemId)) {
                r->isLock = static_cast<int8_t>(type);
                break;
            }
}

// --- levels, experience and stars ---

void Module_Rune::_Packet(net::ScSystemSetting& p) {
    global::CheckServerNumbers("Module_Rune", p);
    m_baseStarSwallowed = p.baseStarSwallowed;
    // Must come before GetNewExpDIC, which scales the rows loaded here.
    OnInitConfig();
    GetNewExpDIC(&p.runeRate);
}

void Module_Rune::OnInitConfig() {
    m_starInfo = boot::ConfigManager::GetAll<UpStarInfo>();
    m_expInfo = boot::ConfigManager::GetAll<LevelExpInfo>();
}

void Module_Rune::GetNewExpDIC(const std::vector<std::shared_ptr<net::PRuneExpRate>>* expRate) {
    // No rates means no change: the scaled tables from an earlier message stay in use.
    if (!expRate || expRate->empty()) return;
    m_newExpInfo.clear();
    for (const auto& r : *expRate)
        if (r) m_newExpInfo[r->runeTypeId] = CopyNewExpInfo(&m_expInfo, r->rate);
}

std::vector<std::shared_ptr<LevelExpInfo>> Module_Rune::CopyNewExpInfo(
    const std::vector<std::shared_ptr<LevelExpInfo>>* list, float rate) {
    std::vector<std::shared_ptr<LevelExpInfo>> rows;
    if (!list) return rows;
    for (const auto& r : *list) {
        if (!r) continue;
        // A new row is filled because the source row is shared with m_expInfo; writing the scaled
        // value there would scale the base table, and once more for each further type. An exp of
        // 100 at rate 1.5 gives 150.
        auto row = std::make_shared<LevelExpInfo>();
        row->ID = r->ID;
        const float scaled = static_cast<float>(r->exp) * rate;
        row->exp = Truncated(scaled);
        rows.push_back(row);
    }
    return rows;
}

// A rune type with its own rate has its own table; other types and a null item use the base table.
// The reference is good until the tables are next rebuilt or cleared.
const std::vector<std::shared_ptr<LevelExpInfo>>& Module_Rune::LevelTable(const PItemPtr& item) const {
    if (item) {
        const auto it = m_newExpInfo.find(item->itemTypeId);
        if (it != m_newExpInfo.end()) return it->second;
    }
    return m_expInfo;
}

int32_t Module_Rune::GetCurrentLv(const PItemPtr& opItem, uint32_t totalExp) const {
    const auto& table = LevelTable(opItem);
    // m_curMaxLv comes from the rune chosen with SetIntentifyItem, so that rune has to be the one
    // asked about. At or above the cap's total the cap itself is returned.
    if (const auto cap = RowOf(table, m_curMaxLv); cap && totalExp >= cap->exp)
        return static_cast<int32_t>(std::min<uint32_t>(m_curMaxLv, std::numeric_limits<int32_t>::max()));
    int32_t level = 0;
    // Rows hold running totals and must rise, because the last row that fits wins: with 0, 100 and
    // 250 for levels 1, 2 and 3, a total of 180 gives level 2.
    for (const auto& r : table)
        if (r && r->exp <= totalExp) level = r->ID;
    return std::max(level, 0);
}

uint32_t Module_Rune::GetMaxExp(const PItemPtr& intentify) const {
    const auto* a = Attr(intentify);
    if (!a) return 0;
    const auto star = RowOf(m_starInfo, a->star);
    if (!star) return 0;
    const auto& table = LevelTable(intentify);
    const auto capRow = RowOf(table, star->Lv);
    const auto levelRow = RowOf(table, a->level);
    if (!capRow || !levelRow) return 0;
    // Experience left to the star's level cap: a cap total of 1000, a level total of 400 and 50
    // gained on this level leave 550. The subtraction runs in 64 bits, so a negative result
    // reaches Saturated unwrapped.
    return Saturated(int64_t{capRow->exp} - levelRow->exp - a->expr);
}

uint32_t Module_Rune::GetCanUpLvExp(const PItemPtr& opItem) const {
    const auto* a = Attr(opItem);
    if (!a) return 0;
    const auto& table = LevelTable(opItem);
    const auto next = RowOf(table, int64_t{a->level} + 1);
    const auto levelRow = RowOf(table, a->level);
    if (!next || !levelRow) return 0;
    // With a next total of 300, an own total of 200 and 30 gained, 70 is needed.
    return Saturated(int64_t{next->exp} - levelRow->exp - a->expr);
}

uint32_t Module_Rune::GetCurSwallowExp(const PItemPtr& swItem) const {
    const auto* a = Attr(swItem);
    const auto d = Def(swItem);
    if (!a || !d) return 0;
    // Takes the base table directly and not the type's scaled one from LevelTable.
    const auto row = RowOf(m_expInfo, a->level);
    if (!row) return 0;
    // The rune's own total in 64 bits: a 32-bit sum would wrap on a bad record.
    const uint64_t own = uint64_t{row->exp} + a->expr;
    const float passed = static_cast<float>(own) * m_baseStarSwallowed;
    // With a base of 50, an own total of 220 and a share of 0.5 the rune is worth 50 + 110 = 160.
    return Truncated(static_cast<float>(d->swallowedExpr) + passed);
}

// --- growth requests ---

void Module_Rune::SetIntentifyItem(const PItemPtr& p, bool isInRune) {
    if (!p) {
        m_intentifyItem.reset();
        m_beforeIntenItem.reset();
        return;
    }
    m_intentifyItem = p;
    // m_intentifyItem is the caller's record and follows later updates, while the clone keeps the
    // state the rune had when it was chosen.
    m_beforeIntenItem = p->Clone();
    if (const auto star = RowOf(m_starInfo, Star(p))) m_curMaxLv = star->Lv;
    if (isInRune) DispatchModuleEvent(EnterIntentifyPanel);
}

void Module_Rune::GetUpLvDic() {
    auto copies = CopyList(m_currentInBag);
    if (!m_intentifyItem) {
        core::Logger::LogError("intentify item is NULL,cannot get [upLvDic] now !!!");
        return;
    }
    // The chosen rune must not be offered as its own material. The list holds clones, so it is
    // found by ID.
    const auto self = std::find_if(copies.begin(), copies.end(),
                                   [&](const PItemPtr& r) { return SameId(r, m_intentifyItem->itemId); });
    if (self != copies.end()) copies.erase(self);
    AddUpLevelDic(&copies);
}

void Module_Rune::AddUpLevelDic(RuneList* list) {
    if (!list) return;
    m_upLevelDic.clear();
    auto& all = m_upLevelDic[RuneType::All];
    all = *list;
    ListSortUp(&all);
    // The key One does not mean slot one here: it holds the whole list again, ordered by slot.
    auto& byPosition = m_upLevelDic[RuneType::One];
    byPosition = *list;
    ListSortUpByPosition(&byPosition);
}

void Module_Rune::GetUpStarDic() {
    auto copies = CopyList(m_currentInBag);
    if (!m_intentifyItem) {
        core::Logger::LogError("intentify item is NULL,cannot get [upStarDic] now !!!");
        return;
    }
    const auto self = std::find_if(copies.begin(), copies.end(),
                                   [&](const PItemPtr& r) { return SameId(r, m_intentifyItem->itemId); });
    if (self != copies.end()) copies.erase(self);
    AddUpStarDic(std::move(copies));
}

void Module_Rune::AddUpStarDic(RuneList current) {
    m_upStarDic.clear();
    const int32_t star = Star(m_intentifyItem);
    std::erase_if(current, [&](const PItemPtr& r) { return !r || Star(r) != star; });
    ListSortStarMaterials(&current);
    m_upStarDic[RuneType::All] = std::move(current);
}

void Module_Rune::SendSwallowed(uint64_t intentifyId, const std::vector<uint64_t>& swallowedList) {
    auto msg = net::PacketObject::Create<net::CsEquipRuneEnhance>();
    msg->enhanceId = intentifyId;
    msg->swallowedIdList = swallowedList;
    Send(msg);
}

void Module_Rune::SendEvolved(uint64_t intentifyId, const std::vector<uint64_t>& evolvedList) {
    auto msg = net::PacketObject::Create<net::CsEquipRuneEvolved>();
    msg->evolvedId = intentifyId;
    msg->swallowedIdList = evolvedList;
    Send(msg);
}

void Module_Rune::_Packet(net::ScEquipRuneEnhance& p) {
    // Success changes no rune here. The new attributes come with ScRoleItemInfo and the spent
    // runes leave through ScRoleConsumeItem.
    if (p.result == 0) {
        settings::AudioManager::PlaySound(settings::AudioInLogicInfo::audioConst()->clickToSucc);
    } else {
        // Results 1 to 4 map to texts 20 to 23. Other failures show no text, but IntentifyFailed
        // is still sent.
        if (p.result >= 1 && p.result <= 4) global::Module_Global::ShowMessage(kRuneText, 19 + p.result);
        DispatchModuleEvent(IntentifyFailed);
    }
}

void Module_Rune::_Packet(net::ScEquipRuneEvolved& p) {
    if (p.result == 0) {
        settings::AudioManager::PlaySound(settings::AudioInLogicInfo::audioConst()->clickToSucc);
    } else {
        if (p.result >= 1 && p.result <= 7) global::Module_Global::ShowMessage(kRuneText, 23 + p.result);
        DispatchModuleEvent(IntentifyFailed);
    }
}

void Module_Rune::_Packet(net::ScRoleItemInfo& p) {
    global::CheckServerNumbers("Module_Rune", p);
    if (!p.item || !IsRune(Def(p.item))) return;
    // The server's record of a rune is the truth for every list that holds it (a lock answer reports one too).
    std::shared_ptr<net::PItemGrowAttr> grow = p.item->growAttr ? p.item->growAttr->Clone() : nullptr;
    const auto held = FindRune(p.item->itemId);
    if (held) {
        held->growAttr = grow;
        held->isLock = p.item->isLock;
        EnsureRuneAttr(held);
        // EnsureRuneAttr may just have created growAttr, so it is read again; the chosen rune then
        // shares the attributes of the held record.
        grow = held->growAttr;
    }
    if (!m_intentifyItem) return;
    if (m_intentifyItem->itemId != p.item->itemId) {
        core::Logger::LogError("server intentify item not equal client intentify item!!! client item.id={0}",
                               m_intentifyItem->itemTypeId);
        return;
    }
    if (!held) {
        core::Logger::LogError("m_intentifyItem is not in equip and bag,please check m_intentifyItem");
        if (grow) grow = grow->Clone();
    }
    m_intentifyItem->growAttr = grow;
    EnsureRuneAttr(m_intentifyItem);
    // The star may have risen, so the cap is renewed before listeners of the event ask for levels.
    if (const auto star = RowOf(m_starInfo, Star(m_intentifyItem))) m_curMaxLv = star->Lv;
    DispatchModuleEvent(IntentifySuccess);
}

// --- suits and the red dot ---

int32_t Module_Rune::SuitCount(uint16_t suit) const {
    for (const auto& [id, count] : m_suiteDic)
        if (id == suit) return count;
    return 0;
}

void Module_Rune::FindSuite(const RuneList& target) {
    m_suiteDic.clear();
    for (const auto& r : target) {
        if (!r) continue;
        const auto d = Def(r);
        const uint16_t suit = d ? d->suite : 0;
        const auto it =
            std::find_if(m_suiteDic.begin(), m_suiteDic.end(), [&](const auto& e) { return e.first == suit; });
        if (it == m_suiteDic.end()) m_suiteDic.push_back({suit, 1});
        else if (it->second < std::numeric_limits<int32_t>::max()) ++it->second;
    }
    GetRuneAddAttribute();
}

void Module_Rune::GetRuneAddAttribute() {
    m_runeSuiteEffect.clear();
    for (const auto& [suit, count] : m_suiteDic) {
        if (count < 2) continue;
        const auto buff = boot::ConfigManager::Get<RuneBuffInfo>(suit);
        if (!buff) continue;
        // Two to five runes of a suit give its value once and six give it twice: a value of 10
        // counts 10 for three runes and 20 for six.
        const double factor = count == 6 ? 2.0 : 1.0;
        const int32_t addType = buff->addType;
        auto it = std::find_if(m_runeSuiteEffect.begin(), m_runeSuiteEffect.end(),
                               [&](const auto& e) { return e.first == addType; });
        // Inserting can invalidate the iterator, so the one that insert returns replaces it.
        if (it == m_runeSuiteEffect.end()) it = m_runeSuiteEffect.insert(m_runeSuiteEffect.end(), {addType, {}});
        it->second[static_cast<int32_t>(buff->attrId)] += factor * buff->value;
    }
}

bool Module_Rune::GetOneBool(const PItemPtr& current) const {
    const auto* a = Attr(current);
    if (!a) return false;
    const auto star = boot::ConfigManager::Get<UpStarInfo>(a->star);
    if (!star) return false;
    if (!m_starInfo.empty() && m_starInfo.back()) {
        // The last row counts as the top star, so the table must be ordered by rising ID.
        const auto& top = m_starInfo.back();
        const bool atCap = a->level == star->Lv;
        if (star->ID < top->ID && atCap) {
            // At the level cap below the top star, at least four bag runes of the same star are
            // needed; three give no notice.
            const auto same = std::count_if(m_currentInBag.begin(), m_currentInBag.end(),
                                            [&](const PItemPtr& r) { return r && Star(r) == a->star; });
            return same > 3;
        }
        if (star->ID == top->ID && atCap) return false;
    }
    const uint32_t need = GetCanUpLvExp(current);
    // Summed in 64 bits so that many runes do not wrap the total. A need of 70 against runes worth
    // 40 and 35 gives a notice.
    uint64_t supply = 0;
    for (const auto& r : m_currentInBag)
        if (Def(r)) supply += GetCurSwallowExp(r);
    return supply >= need;
}

bool Module_Rune::IsShowNotice() const {
    // Without this test an empty bag could still pass, since a supply of 0 meets a need of 0.
    if (m_currentEquip.empty() || m_currentInBag.empty()) return false;
    return std::any_of(m_currentEquip.begin(), m_currentEquip.end(),
                       [this](const PItemPtr& r) { return GetOneBool(r); });
}

// --- history and the suit gallery ---

void Module_Rune::GetAllRuneList() {
    // Has to run before GetBigImages, which walks the one rune per suit chosen here, the first in
    // config order.
    allRuneList.clear();
    noneRepetitionRuneList.clear();
    for (const auto& d : boot::ConfigManager::GetAll<PropItemInfo>())
        if (IsRune(d)) allRuneList.push_back(d);
    for (const auto& d : allRuneList)
        if (std::none_of(noneRepetitionRuneList.begin(), noneRepetitionRuneList.end(),
                         [&](const auto& e) { return e->suite == d->suite; }))
            noneRepetitionRuneList.push_back(d);
}

void Module_Rune::SendHistoryRune() { Send(net::PacketObject::Create<net::CsHistoryRunes>()); }

void Module_Rune::_Packet(net::ScHistoryRunes& p) {
    // An empty reply leaves haveList and the gallery as they were, yet the event is still sent.
    if (!p.runes.empty()) {
        haveList = p.runes;
        GetNORepeatList();
    } else {
        core::Logger::LogInfo("donot have any runes at before ! haveList's length is zero ");
    }
    DispatchModuleEvent(PrepareDataForBigRune);
}

void Module_Rune::GetNORepeatList() {
    noRepeatHaveList.clear();
    for (const uint16_t id : haveList) {
        const auto d = PropItemInfo::Find(id);
        // Keeps the first ID of each suit: types of suits 1, 1 and 2 leave the first and third. An
        // ID without config matches no suit and is kept.
        const bool seen = std::any_of(noRepeatHaveList.begin(), noRepeatHaveList.end(), [&](uint16_t other) {
            const auto od = PropItemInfo::Find(other);
            return d && od && od->suite == d->suite;
        });
        if (!seen) noRepeatHaveList.push_back(id);
    }
    GetBigImages();
}

void Module_Rune::GetBigImages() {
    refreshBigImageDic.clear();
    for (const auto& entry : noneRepetitionRuneList) {
        if (!entry) continue;
        const bool owned = std::any_of(noRepeatHaveList.begin(), noRepeatHaveList.end(), [&](uint16_t id) {
            const auto d = PropItemInfo::Find(id);
            return d && d->suite == entry->suite;
        });
        refreshBigImageDic.push_back({entry, owned});
    }
}

// --- lifecycle ---

void Module_Rune::ResetState() {
    m_currentInBag.clear();
    m_currentEquip.clear();
    m_allRuneDic.clear();
    m_upLevelDic.clear();
    m_upStarDic.clear();
    m_suiteDic.clear();
    m_runeSuiteEffect.clear();
    swallowedIdList.clear();
    evolveList.clear();
    allRuneList.clear();
    noneRepetitionRuneList.clear();
    haveList.clear();
    noRepeatHaveList.clear();
    refreshBigImageDic.clear();
    excludeSortID.clear();
    // The tables go too, so level and experience figures are 0 until the next ScSystemSetting
    // loads them.
    m_starInfo.clear();
    m_expInfo.clear();
    m_newExpInfo.clear();
    m_intentifyItem.reset();
    m_beforeIntenItem.reset();
    m_curMaxLv = 0;
    m_baseStarSwallowed = 0;
    // The move in flight, the window's list and the tutorial's rune belong to the role that is leaving.
    m_pending.reset();
    m_currentRuneList.clear();
    forceRune.reset();
}

void Module_Rune::OnGameDataReset() {
    ModuleOf<Module_Rune>::OnGameDataReset();
    ResetState();
}

void Module_Rune::PoolReset() {
    ResetState();
    ModuleOf<Module_Rune>::PoolReset();
}

void Module_Rune::TestRun() {
    // Puts together a five-digit ID, for example 40305 from the draws 0, 3 and 5.
    const std::string id = "4" + std::to_string(engine::Random::Range(0, 2)) +
                           std::to_string(engine::Random::Range(1, 5)) + "0" +
                           std::to_string(engine::Random::Range(1, 7));
    auto m = net::PacketObject::Create<net::CsRoleGm>();
    m->gmType = 3;
    m->args = {id};
    if (auto s = net::Session::instance()) s->Send(std::move(m));
    if (auto bag = items::Module_Equip::instance()) bag->SendRequestProp(items::RequestItemType::InBag);
}

}  // namespace rune
