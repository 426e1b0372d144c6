/*
 * Keeps the activated points as bit masks per awakening tree, fills them from server replies and
 * answers questions by joining those bits with the AwakeInfo config. ScAwakeInfo replaces the
 * masks of the four trees whole, while a successful ScAwakeSkillOpen sets one bit through
 * FillCurrentAwake. Point states, layer progress and the notice all come back to Check, which
 * reads the same masks. Requests change no awakening state themselves: they lock the UI and send,
 * and the _Packet handlers unlock, store what changed and then dispatch an event.
 */
#include "features/growth/Module_Awake.h"

#include <algorithm>

#include "boot/config/ConfigManager.h"
#include "core/DelayEvents.h"
#include "core/Handler.h"
#include "core/Logger.h"
#include "features/global/Module_Global.h"
#include "features/items/Module_Equip.h"
#include "features/records/PropItemInfo.h"
#include "features/player/Module_Player.h"
#include "net/Session.h"
#include "net/messages/Group25_Awake.h"
#include "net/messages/Records.h"
#include "features/growth/GrowthParts.h"

namespace growth {

namespace {

// Lock adds its timer under this name, and Unlock and PoolReset remove it by the same name.
constexpr const char* kReplyTimer = "Module_Awake.reply";
const int kTimerKey = 0;

// Gives 0 while there is no player module, which leaves GetInfosOnLayer with the points open to
// every class (protoId 0).
int32_t RoleClass() {
    auto p = player::Module_Player::instance();
    return p ? p->proto() : 0;
}

// Without a session the message is dropped silently; the timer from Lock is then what frees the
// UI.
void Send(std::shared_ptr<net::PacketObject> m) {
    if (auto s = net::Session::instance()) s->Send(std::move(m));
}

}  // namespace

std::vector<int32_t> Module_Awake::AwakeSkillsOfState(int32_t stateHash) {
    const auto* list = AwakeInfo::GetSkillIDList(stateHash);
    return list ? *list : std::vector<int32_t>{};
}

Module_Awake::Module_Awake() = default;

std::vector<core::PacketHandlerInfo> Module_Awake::PacketHandlers() {
    using M = Module_Awake;
    using core::PacketHandlerTable;
    // _Packet is overloaded, so each cast is needed to pick the one member function meant for that
    // message type.
    return {PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScAwakeInfo&)>(&M::_Packet)),
            PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScAwakeSkillOpen&)>(&M::_Packet)),
            PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScNpcPerfusion&)>(&M::_Packet)),
            PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::ScNpcActive&)>(&M::_Packet))};
}

std::shared_ptr<AwakeInfo> Module_Awake::PrevAwakeInfo(int32_t id) {
    if (id == 0) return nullptr;
    return PrevAwakeInfo(boot::ConfigManager::Get<AwakeInfo>(id));
}
std::shared_ptr<AwakeInfo> Module_Awake::PrevAwakeInfo(const std::shared_ptr<AwakeInfo>& info) {
    // A dependId of 0 marks a point without a prerequisite, so there is nothing to look up.
    if (!info || info->dependId == 0) return nullptr;
    return boot::ConfigManager::Get<AwakeInfo>(info->dependId);
}
std::vector<std::shared_ptr<AwakeInfo>> Module_Awake::NextAwakeInfo(int32_t id) {
    return NextAwakeInfo(boot::ConfigManager::Get<AwakeInfo>(id));
}
// The successors are held as weak pointers; one whose record is gone is left out, so the result
// never holds null.
std::vector<std::shared_ptr<AwakeInfo>> Module_Awake::NextAwakeInfo(const std::shared_ptr<AwakeInfo>& info) {
    std::vector<std::shared_ptr<AwakeInfo>> list;
    if (info)
        for (const auto& w : info->nextInfoList)
            if (auto n = w.lock()) list.push_back(n);
    return list;
}

std::vector<std::shared_ptr<AwakeInfo>> Module_Awake::GetInfosOnLayer(AwakeType type, int32_t layer) {
    const int32_t proto = RoleClass();
    std::vector<std::shared_ptr<AwakeInfo>> list;
    for (const auto& a : boot::ConfigManager::GetAll<AwakeInfo>())
        if (a && a->Fits() && a->type == type && a->layer == layer && (a->protoId == 0 || a->protoId == proto))
            list.push_back(a);
    // A stable sort keeps config order between points of equal index. CanAwake depends on this
    // order, as it judges the first open point.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->index < b->index; });
    return list;
}

// Quietly answers false for whatever the masks can't express: a null or unfitting point, or a type
// outside the array.
bool Module_Awake::Check(const AwakeInfo* info) const {
    if (!info || !info->Fits()) return false;
    const auto t = static_cast<int32_t>(info->type);
    if (t < 0 || t >= static_cast<int32_t>(m_currentAwake.size())) return false;
    const auto& masks = m_currentAwake[static_cast<std::size_t>(t)];
    // The list reaches only as far as the highest layer received or filled so far; a layer beyond
    // it has no activated point.
    if (static_cast<std::size_t>(info->layer) >= masks.size()) return false;
    // The shift binds before the &. With a layer mask of 5 (binary 101), index 2 gives 5 >> 2 = 1,
    // activated, and index 1 gives 2 & 1 = 0, not activated.
    return (masks[static_cast<std::size_t>(info->layer)] >> info->index & 1) != 0;
}

// Unlike the pointer overload, an unknown id or a negative layer is logged as an error here before
// answering false.
bool Module_Awake::Check(int32_t id) const {
    const auto info = boot::ConfigManager::Get<AwakeInfo>(id);
    if (!info || info->layer < 0) {
        core::Logger::LogError("错误觉醒点 ID = {0}", id);
        return false;
    }
    return Check(info.get());
}

bool Module_Awake::CheckPrev(const AwakeInfo* info) const {
    if (!info) return false;
    // Testing for 0 first keeps a point without a prerequisite from being looked up by id, which
    // could log an error.
    return info->dependId == 0 || Check(info->dependId);
}

bool Module_Awake::CheckPrev(int32_t id) const {
    const auto info = boot::ConfigManager::Get<AwakeInfo>(id);
    if (!info || info->layer < 0) {
        core::Logger::LogError("错误觉醒点 ID = {0}", id);
        return false;
    }
    return CheckPrev(info.get());
}

// The order of the tests decides the answer: a missing prerequisite is reported before activation
// and before the level. A player who lacks both the prerequisite and the level therefore gets 1,
// not 2. Null counts as locked.
int32_t Module_Awake::CheckAwakeState(const AwakeInfo* info) const {
    if (!info) return 1;
    if (info->dependId != 0 && !Check(info->dependId)) return 1;
    if (Check(info)) return -1;
    if (RoleLevel() < info->dependlv) return 2;
    return 0;
}

// A layer with no points for this class counts as finished, since all_of is true for an empty
// list.
bool Module_Awake::IsFinishLayer(AwakeType type, int32_t layer) const {
    const auto list = GetInfosOnLayer(type, layer);
    return std::all_of(list.begin(), list.end(), [this](const auto& a) { return Check(a.get()); });
}

// Only points that lead on to others hold the player back; an unactivated point with no successors
// may be skipped. After the last layer the answer is false, because no further layer has points.
bool Module_Awake::CanEnterNextLayer(AwakeType type, int32_t layer) const {
    for (const auto& a : GetInfosOnLayer(type, layer))
        if (!Check(a.get()) && !a->nextInfoList.empty()) return false;
    return !GetInfosOnLayer(type, layer + 1).empty();
}

// Derives the reached layer from the number of masks. With 3 masks the last known layer is 2; the
// result is 3 once layer 2 lets the player on and layer 3 has points, otherwise 2. No masks at all
// means layer 0.
int32_t Module_Awake::PrecentLayer(AwakeType type) const {
    const auto t = static_cast<int32_t>(type);
    if (t < 0 || t >= 5) return 0;
    const auto n = static_cast<int32_t>(m_currentAwake[static_cast<std::size_t>(t)].size());
    if (n == 0) return 0;
    return CanEnterNextLayer(type, n - 1) && !GetInfosOnLayer(type, n).empty() ? n : n - 1;
}

uint32_t Module_Awake::OwnedOf(int32_t itemTypeId) {
    const auto item = boot::ConfigManager::Get<items::PropItemInfo>(itemTypeId);
    if (!item) return 0;
    if (item->itemType == items::PropType::Currency) {
        auto p = player::Module_Player::instance();
        return p ? p->GetMoneyCount(static_cast<items::CurrencySubType>(item->subType)) : 0;
    }
    // Every item type other than Currency is counted from the bag, by its subType.
    return GetBeadCount(item->subType);
}

// The first open point by index settles the answer, and later ones are not looked at. A negative
// cost count means no price. The count owned is widened to 64 bits so that the unsigned value
// compares correctly with a signed price.
bool Module_Awake::CanAwake(AwakeType type) const {
    for (const auto& a : GetInfosOnLayer(type, PrecentLayer(type))) {
        if (CheckAwakeState(a.get()) != 0) continue;
        return a->cost.count < 0 || static_cast<int64_t>(OwnedOf(a->cost.itemId)) >= a->cost.count;
    }
    return false;
}

bool Module_Awake::NeedNotice() const {
    return CanAwake(AwakeType::Accompany) || CanAwake(AwakeType::Energy) || CanAwake(AwakeType::Heart) ||
           CanAwake(AwakeType::Skill);
}

// Adds up all stacks of the subtype, since the bag may hold it in several entries.
uint32_t Module_Awake::GetBeadCount(int32_t subType) {
    auto bag = items::Module_Equip::instance();
    if (!bag) return 0;
    uint32_t sum = 0;
    for (const auto& i : bag->GetPropItems(items::PropType::AwakeCurrency, subType))
        if (i) sum += i->num;
    return sum;
}

void Module_Awake::Lock(float delay) {
    global::Module_Global::LockUI("", delay, 0.0f, 0, 7);
    core::DelayEvents::Add(core::Handler::Bind(
                               this, &kTimerKey,
                               [] {
                                   core::Logger::LogWarning(
                                       "Module_Awake: no reply to the awakening request; the UI is "
                                       "unlocked");
                                   global::Module_Global::UnLockUI();
                                   global::Module_Global::ShowMessage(kPointText, kTimeoutEntry);
                               },
                               kReplyTimer),
                           kReplyTimeout, kReplyTimer);
}

// The timer has to go as well, or it would fire after the reply had come, unlock the UI again and
// show the timeout toast.
void Module_Awake::Unlock() {
    core::DelayEvents::Remove(kReplyTimer);
    global::Module_Global::UnLockUI();
}

void Module_Awake::Request_NpcPerfusion(npc::NpcTypeID rNpcId) {
    Lock(0.5f);
    auto m = net::PacketObject::Create<net::CsNpcPerfusion>();
    m->npcId = static_cast<uint8_t>(rNpcId);
    Send(m);
}

void Module_Awake::Request_NpcActive(npc::NpcTypeID rNpcId, bool rActive) {
    Lock(0.5f);
    auto m = net::PacketObject::Create<net::CsNpcActive>();
    m->npcId = static_cast<uint8_t>(rNpcId);
    m->active = rActive;
    Send(m);
}

void Module_Awake::RequestAwakeInfo() {
    Send(net::PacketObject::Create<net::CsAwakeInfo>());
    Lock(0.5f);
}

void Module_Awake::RequestAwakeSkill(int32_t rKey) {
    Lock(0.0f);
    auto m = net::PacketObject::Create<net::CsAwakeSkillOpen>();
    m->id = rKey;
    Send(m);
}

void Module_Awake::RequestAwakeSkill(const std::shared_ptr<AwakeInfo>& rInfo) {
    if (!rInfo) return;
    RequestAwakeSkill(rInfo->ID);
    Lock(0.0f);
}

void Module_Awake::FillCurrentAwake(int32_t id) {
    const auto info = boot::ConfigManager::Get<AwakeInfo>(id);
    if (!info) {
        core::Logger::LogError("there is no awake config id = {0}", id);
        return;
    }
    const auto t = static_cast<int32_t>(info->type);
    if (t < 0 || t > 4) {
        core::Logger::LogError("未知的觉醒类型 type = {0}", t);
        return;
    }
    // The masks are 16 bits wide and the layer becomes a list index, so a point that does not fit
    // must stop here, before the resize and the shift.
    if (!info->Fits()) {
        core::Logger::LogError("AwakeInfo: point {0} (layer {1}, index {2}) does not fit a layer mask; not set", id,
                               info->layer, info->index);
        return;
    }
    auto& masks = m_currentAwake[static_cast<std::size_t>(t)];
    // Grows the list but never shrinks it; the new layers start with an empty mask.
    if (masks.size() < static_cast<std::size_t>(info->layer) + 1)
        masks.resize(static_cast<std::size_t>(info->layer) + 1);
    // Index 3 sets bit value 8, so a mask of 5 becomes 13. Setting the same point twice changes
    // nothing.
    masks[static_cast<std::size_t>(info->layer)] |= static_cast<uint16_t>(1u << info->index);
}

void Module_Awake::_Packet(net::ScAwakeInfo& p) {
    // Unlocking comes before the event: a listener may send another request at once, and its new
    // lock and timer must not be removed by this reply.
    Unlock();
    m_currentAwake[static_cast<std::size_t>(AwakeType::Heart)] = p.awakeHeart;
    m_currentAwake[static_cast<std::size_t>(AwakeType::Skill)] = p.awakeSkill;
    m_currentAwake[static_cast<std::size_t>(AwakeType::Energy)] = p.awakeBody;
    m_currentAwake[static_cast<std::size_t>(AwakeType::Accompany)] = p.awakeTrip;
    DispatchModuleEvent(AwakeInfoChange, p.shared_from_this());
}

void Module_Awake::_Packet(net::ScAwakeSkillOpen& p) {
    Unlock();
    // The bit is set before the event, so listeners already see the new point. The event goes out
    // on failure too, and listeners have to read the result.
    if (p.result == 0) FillCurrentAwake(p.lastAwakeSkill);
    DispatchModuleEvent(ResponseSkillOpen, p.shared_from_this());
}

void Module_Awake::_Packet(net::ScNpcPerfusion& p) {
    Unlock();
    DispatchModuleEvent(ResponseNpcPerfusion, p.shared_from_this());
}

void Module_Awake::_Packet(net::ScNpcActive& p) {
    Unlock();
    if (p.result == 0) activeNpc = static_cast<npc::NpcTypeID>(p.npcId);
    DispatchModuleEvent(ResponseNpcActive, p.shared_from_this());
}

void Module_Awake::PoolReset() {
    core::ModuleOf<Module_Awake>::PoolReset();
    // A timer left running would call back into a module that has already been reset.
    core::DelayEvents::Remove(kReplyTimer);
    for (auto& m : m_currentAwake) m.clear();
    activeNpc = npc::NpcTypeID::None;
}

}  // namespace growth
