/*
 * Sends the decompose, soul and sublimation requests, lists the items each of them can work on,
 * and keeps the per-player choice of which qualities need a warning. The soul requests and the
 * sublimation itself act on the items held in m_soulItem and m_sublimationItem, which must be
 * chosen first. Answers change nothing here and are passed on as module events. The warning choice
 * is a bit mask that is loaded on a game data reset, changed in memory and stored only by
 * SaveHintMask.
 */
#include "features/forging/Module_Furnace.h"

#include <algorithm>

#include "boot/config/ConfigManager.h"
#include "core/Logger.h"
#include "engine/storage/KeyValueStore.h"
#include "features/items/EvolveEquipInfo.h"
#include "features/items/Module_Equip.h"
#include "features/records/PropItemInfo.h"
#include "features/player/Module_Player.h"
#include "net/Session.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group27_Soul.h"
#include "net/messages/Records.h"
#include "features/forging/ForgingParts.h"

namespace forging {

// GmGetSublimationMatrials grants the suit costs through this hook, while the drawings go through
// the hook of Module_Equip.
core::Hook<void(int32_t itemTypeId, int32_t count)> Module_Furnace::Services::gmAddProp{
    "Module_Furnace::Services::gmAddProp"};

namespace {

using boot::ConfigManager;
using items::Module_Equip;
using PItemPtr = Module_Furnace::PItemPtr;

std::shared_ptr<items::PropItemInfo> Def(const PItemPtr& item) {
    return item ? items::PropItemInfo::Find(item->itemTypeId) : nullptr;
}

// The bit of a quality, none outside 1..32.
std::optional<uint32_t> Bit(int32_t quality) {
    // Quality 1 is the lowest bit and quality 3 gives 4. The range check also keeps the shift
    // below 32, where it would be undefined.
    if (quality < 1 || quality > 32) return std::nullopt;
    return uint32_t{1} << (quality - 1);
}

// The first entry of a suit's followers above 0, or 0.
int32_t FirstNext(const SuitInfo& suit) {
    if (suit.nextSuitId)
        for (int32_t id : *suit.nextSuitId)
            if (id > 0) return id;
    return 0;
}

int32_t Compare(int32_t a, int32_t b) { return a < b ? -1 : a > b ? 1 : 0; }

// Items without a config after those with one; then by the given order.
template <class F>
int32_t WithConfigsFirst(const PItemPtr& a, const PItemPtr& b, F order) {
    const auto da = Def(a), db = Def(b);
    // A missing config counts as 1 and a present one as 0, so the item without one goes last; two
    // items without a config are equal.
    if (!da || !db) return Compare(da ? 0 : 1, db ? 0 : 1);
    return order(*da, *db);
}

void SortBy(std::vector<PItemPtr>& list, int32_t (*compare)(const PItemPtr&, const PItemPtr&)) {
    // The stable sort leaves items that compare equal in the order Module_Equip listed them.
    std::stable_sort(list.begin(), list.end(),
                     [compare](const PItemPtr& a, const PItemPtr& b) { return compare(a, b) < 0; });
}

}  // namespace

std::vector<core::PacketHandlerInfo> Module_Furnace::PacketHandlers() {
    using M = Module_Furnace;
    using core::PacketHandlerTable;
    return {PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScItemDecompose&)>(&M::_Packet)),
            PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScEquipSoul&)>(&M::_Packet)),
            PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScEquipSoulComfirm&)>(&M::_Packet)),
            PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScSublimationExcute&)>(&M::_Packet)),
            PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScSublimationClear&)>(&M::_Packet))};
}

// ---- requests ----

void Module_Furnace::RequestComposeItem(const std::vector<DecomposePair>& rItemIds) {
    auto msg = net::PacketObject::Create<net::CsItemDecompose>();
    msg->composeArr.clear();
    for (const auto& pair : rItemIds) {
        if (!pair.item) continue;
        auto p = net::PacketObject::Create<net::PDecomposePair>();
        p->id = pair.item->itemId;
        p->count = pair.count;
        msg->composeArr.push_back(p);
    }
    Send(msg);
}

void Module_Furnace::RequestSoul() {
    if (!m_soulItem) return core::Logger::LogWarning("Module_Furnace: no soul item chosen, no soul request sent");
    auto msg = net::PacketObject::Create<net::CsEquipSoul>();
    msg->itemId = m_soulItem->itemId;
    Send(msg);
}

// The item is read from m_soulItem again, so the choice must not change after RequestSoul if both
// requests are to name the same item.
void Module_Furnace::RequestApplySoul(bool rApply) {
    if (!m_soulItem) return core::Logger::LogWarning("Module_Furnace: no soul item chosen, no soul choice sent");
    auto msg = net::PacketObject::Create<net::CsEquipSoulComfirm>();
    msg->itemId = m_soulItem->itemId;
    msg->isApply = rApply;
    Send(msg);
}

void Module_Furnace::RequestSublimationExcute(uint64_t rDrawingId) {
    // A request for no item would name item 0 to the server.
    if (!m_sublimationItem || m_sublimationItem->itemId == 0)
        return core::Logger::LogWarning("Module_Furnace: no sublimation item chosen, no sublimation sent");
    auto msg = net::PacketObject::Create<net::CsSublimationExcute>();
    msg->itemId = m_sublimationItem->itemId;
    msg->drawingId = rDrawingId;
    Send(msg);
}

// The id comes from the caller; m_sublimationItem plays no part here.
void Module_Furnace::RequestSublimationClear(uint64_t rItemId) {
    auto msg = net::PacketObject::Create<net::CsSublimationClear>();
    msg->itemId = rItemId;
    Send(msg);
}

// ---- answers: each re-raised with its message ----

void Module_Furnace::_Packet(net::ScItemDecompose& p) {
    // Listeners get a shared clone, so they may keep the message after this handler's reference is
    // gone. The result is not looked at in any of these handlers, so a listener has to tell a
    // refusal from a success itself.
    DispatchModuleEvent(ResponseDecomposeItem, std::static_pointer_cast<net::PacketObject>(p.Clone()));
}
void Module_Furnace::_Packet(net::ScEquipSoul& p) {
    DispatchModuleEvent(ResponseSoul, std::static_pointer_cast<net::PacketObject>(p.Clone()));
}
void Module_Furnace::_Packet(net::ScEquipSoulComfirm& p) {
    DispatchModuleEvent(ResponseComfirmSoul, std::static_pointer_cast<net::PacketObject>(p.Clone()));
}
void Module_Furnace::_Packet(net::ScSublimationExcute& p) {
    DispatchModuleEvent(ResponseSublimationExcute, std::static_pointer_cast<net::PacketObject>(p.Clone()));
}
void Module_Furnace::_Packet(net::ScSublimationClear& p) {
    DispatchModuleEvent(ResponseSublimationClear, std::static_pointer_cast<net::PacketObject>(p.Clone()));
}

// ---- candidates ----

int32_t Module_Furnace::DecomposeCompareHandle(const PItemPtr& a, const PItemPtr& b) {
    // Lowest quality first.
    return WithConfigsFirst(a, b, [](const items::PropItemInfo& x, const items::PropItemInfo& y) {
        return Compare(x.quality, y.quality);
    });
}

int32_t Module_Furnace::SublimationCompareHandle(const PItemPtr& a, const PItemPtr& b) {
    const bool wa = Worn(a), wb = Worn(b);
    // Worn items go last, and this is decided before the configs are compared; within each group
    // the highest quality comes first.
    if (wa != wb) return wa ? 1 : -1;
    return WithConfigsFirst(a, b, [](const items::PropItemInfo& x, const items::PropItemInfo& y) {
        return Compare(y.quality, x.quality);
    });
}

// Match applies to decomposing alone. A filter given by the caller replaces the default one that
// leaves out worn items, so it must exclude them itself if they are unwanted; the config's
// decompose value of at least 1 is required either way. An unlisted type or a missing equip module
// gives an empty list.
std::vector<PItemPtr> Module_Furnace::GetAllItems(FurnaceType rType, Match match) const {
    const auto equip = Module_Equip::instance();
    if (!equip) return {};
    std::vector<PItemPtr> list;
    switch (rType) {
        case FurnaceType::Decompose:
            if (!match) match = [](const PItemPtr& item) { return !Worn(item); };
            list = equip->GetPropItems([&](const PItemPtr& item) {
                const auto d = Def(item);
                return d && d->decompose >= 1 && match(item);
            });
            SortBy(list, &DecomposeCompareHandle);
            return list;
        case FurnaceType::Sublimation:
        case FurnaceType::Soul:
            list = equip->GetPropItems([rType](const PItemPtr& item) {
                const auto d = Def(item);
                return d && (rType == FurnaceType::Sublimation ? d->sublimation : d->soulable);
            });
            SortBy(list, &SublimationCompareHandle);
            return list;
        default: return {};
    }
}

std::vector<PItemPtr> Module_Furnace::GetAllCanUseDrawing(const PItemPtr& rItem) const {
    const auto equip = Module_Equip::instance();
    if (!equip) return {};
    const auto suit = rItem ? ConfigManager::Get<SuitInfo>(SuitOf(rItem)) : nullptr;
    // An item without a suit can only start a chain, so a bag drawing stays if the suit found for
    // it has no predecessor. Drawings that belong to no suit are dropped.
    if (!suit) {
        auto drawings = equip->GetBagProps(items::PropType::Drawing, -1, false);
        std::erase_if(drawings, [](const PItemPtr& d) {
            const auto first = ConfigManager::Find<SuitInfo>(
                [&](const SuitInfo& s) { return d && s.drawingId == static_cast<int32_t>(d->itemTypeId); });
            return !first || first->prevSuitId != 0;
        });
        return drawings;
    }
    const std::vector<int32_t> next = suit->nextSuitId.value_or(std::vector<int32_t>{});
    return equip->GetPropItems([&](const PItemPtr& item) {
        return item && std::find(next.begin(), next.end(), static_cast<int32_t>(item->itemTypeId)) != next.end();
    });
}

bool Module_Furnace::IsSublimationMax(const PItemPtr& currentItem) {
    if (!currentItem) return false;
    const auto suit = ConfigManager::Get<SuitInfo>(SuitOf(currentItem));
    // An item without a suit is not at its maximum; one whose suit has no follower above 0 is.
    return suit && FirstNext(*suit) == 0;
}

void Module_Furnace::GmGetSublimationMatrials() const {
    if (!m_sublimationItem) return;
    const auto grant = [](const SuitInfo& suit, std::vector<items::ItemPair>& costs) {
        items::Module_Equip::Services::gmAddItem(suit.drawingId, 1);
        if (suit.costs) costs.insert(costs.end(), suit.costs->begin(), suit.costs->end());
    };
    std::vector<items::ItemPair> costs;
    // With a suit, the walk starts at its first follower, so the suit the item already has is not
    // granted. Drawings are granted along the way, while the costs are collected and granted after
    // the walk.
    if (const auto suit = ConfigManager::Get<SuitInfo>(SuitOf(m_sublimationItem))) {
        // A chain that leads back into itself is data gone wrong: each suit is granted once.
        std::vector<int32_t> seen{suit->ID};
        for (auto next = ConfigManager::Get<SuitInfo>(FirstNext(*suit)); next;
             next = ConfigManager::Get<SuitInfo>(FirstNext(*next))) {
            // For suits 1, 2, 3 with 3 leading back to 2, suits 2 and 3 are granted and the walk
            // stops on meeting 2 again. Without this check it would never end.
            if (std::find(seen.begin(), seen.end(), next->ID) != seen.end()) {
                core::Logger::LogWarning("suit chain loops back at suit " + std::to_string(next->ID));
                break;
            }
            seen.push_back(next->ID);
            grant(*next, costs);
        }
        for (const auto& c : costs) Services::gmAddProp(c.itemId, c.count);
        return;
    }
    // Without a suit, the item could begin any chain, so the drawing and costs of each first suit
    // are granted.
    for (const auto& suit : ConfigManager::GetAll<SuitInfo>()) {
        if (!suit || suit->prevSuitId != 0) continue;
        costs.clear();
        grant(*suit, costs);
        for (const auto& c : costs) Services::gmAddProp(c.itemId, c.count);
    }
}

// ---- the quality hint ----

void Module_Furnace::SetQualityHintState(int32_t rQuality, bool rState) {
    // Starting from mask 5, turning quality 2 on gives 7, and then turning quality 3 off gives 3.
    // A quality outside the range changes nothing, and the new mask is lost unless SaveHintMask
    // follows.
    const auto bit = Bit(rQuality);
    if (!bit) return;
    if (rState) m_hintMask |= *bit;
    else m_hintMask &= ~*bit;
}

bool Module_Furnace::GetQualityHintState(int32_t rQuality) const {
    const auto bit = Bit(rQuality);
    return bit && (m_hintMask & *bit) != 0;
}

void Module_Furnace::SaveHintMask() const {
    // The store holds signed numbers, so a mask with the top bit set is kept as a negative one;
    // the cast in LoadHintMask restores the same bits. The key is the one built there for the
    // current player.
    engine::KeyValueStore::Shared().SetInt(m_hintKey, static_cast<int32_t>(m_hintMask));
}

bool Module_Furnace::IsNeedQualityHint(const std::vector<std::shared_ptr<items::PropItemInfo>>& rList) const {
    return std::any_of(rList.begin(), rList.end(), [this](const std::shared_ptr<items::PropItemInfo>& d) {
        return d && d->quality >= 1 && GetQualityHintState(d->quality);
    });
}

bool Module_Furnace::IsNeedQualityHint(const std::vector<DecomposePair>* rItemIdArr) const {
    if (!rItemIdArr) return false;
    const auto equip = Module_Equip::instance();
    if (!equip) return false;
    for (const auto& pair : *rItemIdArr) {
        if (!pair.item) continue;
        // The item is looked up again by its instance id, so the quality comes from the record
        // held now and not from the one in the pair. One match is enough to need the hint.
        const auto held = equip->GetProp(pair.item->itemId);
        const auto d = Def(held);
        if (d && d->quality > 0 && GetQualityHintState(d->quality)) return true;
    }
    return false;
}

// ---- lifecycle ----

void Module_Furnace::LoadHintMask() {
    const auto player = player::Module_Player::instance();
    m_hintKey = std::string(kHintKeyPrefix) + std::to_string(player ? player->id_() : 0);
    const auto& store = engine::KeyValueStore::Shared();
    // HasKey separates a player who turned every hint off, stored as 0, from one who never saved
    // and gets the default.
    m_hintMask = store.HasKey(m_hintKey) ? static_cast<uint32_t>(store.GetInt(m_hintKey)) : kDefaultHintMask;
}

void Module_Furnace::OnGameDataReset() {
    core::Module::OnGameDataReset();
    LoadHintMask();
    // The chosen items are the last role's: a request must never name them for the next one.
    m_soulItem.reset();
    m_sublimationItem.reset();
}

void Module_Furnace::PoolReset() {
    m_soulItem.reset();
    m_sublimationItem.reset();
    // With an empty mask no quality asks for a hint until LoadHintMask runs again.
    m_hintMask = 0;
    m_hintKey = kHintKeyPrefix;
    core::ModuleOf<Module_Furnace>::PoolReset();
}

}  // namespace forging
