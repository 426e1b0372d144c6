/*
 * Turns the server's NPC packets into bond records and derives stages, names and models from them.
 * The ScNpcInfo list builds the records, which m_allNpcs and m_allNpcInfo share; the later packets
 * find theirs through GetTargetNpc and change it in place. A packet for an unlisted NPC works on a
 * default record, so the handlers need no null check. Level and experience changes update the
 * record first, then the gift flags of Module_Gift, and are announced last.
 */
#include "features/npc/Module_Npc.h"

#include <cmath>

#include "boot/config/ConfigManager.h"
#include "combat/levels/BattleAssets.h"
#include "core/Logger.h"
#include "features/global/Module_Global.h"
#include "features/records/PropItemInfo.h"
#include "features/npc/Module_Gift.h"
#include "net/PacketObject.h"
#include "net/Session.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Group29_Npc.h"
#include "net/messages/Records.h"
#include "util/TextLookup.h"
#include "features/npc/NpcParts.h"

namespace npc {

core::Hook<void(int32_t storyId, NpcTypeID npc)> Module_Npc::startHintStory{"Module_Npc::startHintStory"};
core::Hook<std::optional<NpcTypeID>()> Module_Npc::activeAwakeNpc{"Module_Npc::activeAwakeNpc"};
core::Hook<void(NpcTypeID npc, bool active)> Module_Npc::requestNpcActive{"Module_Npc::requestNpcActive"};
core::Hook<void(NpcTypeID npc)> Module_Npc::requestNpcPerfusion{"Module_Npc::requestNpcPerfusion"};
core::Hook<void(const std::shared_ptr<Module_Npc::NpcMessage>& record, int32_t unlockType)> Module_Npc::levelPassed{
    "Module_Npc::levelPassed"};

namespace {

using boot::ConfigManager;

template <class M>
core::PacketHandlerInfo HandlerOf(void (Module_Npc::*method)(M)) {
    return core::PacketHandlerTable::Handle("_Packet", method);
}

// A bond change after a gift was sent: the thank-you is now to play.
void GiftAccepted() {
    const auto gift = Module_Gift::instance();
    // A bond also changes without a gift, so a thank-you is due only while isClickSend is up.
    if (!gift || !gift->isClickSend) return;
    gift->isGiveGift = true;
    // One gift earns one thank-you: if an experience and a level packet both follow it, the second
    // finds the flag down.
    gift->isClickSend = false;
}

}  // namespace

// ---- the bond record ----

Module_Npc::NpcMessage::NpcMessage(std::shared_ptr<net::PNpcInfo> info) : m_npcInfo(std::move(info)) {
    // A record without data keeps null pointers and zero mood; its getters then answer with
    // fallbacks.
    if (!m_npcInfo) return;
    m_lastMood = m_npcInfo->mood;
    m_config = ConfigManager::Get<NpcInfo>(m_npcInfo->npcId);
    if (!m_config) m_config = NpcInfo::defaultNpc();
    m_actionInfo = ConfigManager::Get<NpcActionInfo>(m_npcInfo->npcId);
}

uint16_t Module_Npc::NpcMessage::npcId() const { return m_npcInfo ? m_npcInfo->npcId : uint16_t{1}; }
int32_t Module_Npc::NpcMessage::fetterLv() const { return m_npcInfo ? m_npcInfo->currentLv : 0; }
int32_t Module_Npc::NpcMessage::nowFetterValue() const { return m_npcInfo ? m_npcInfo->currentExp : 0; }

std::vector<std::shared_ptr<NpcGoodFeelingInfo>> Module_Npc::npcExps() {
    return ConfigManager::GetAll<NpcGoodFeelingInfo>();
}

// The last record's ID counts as the highest level, so the table must be in ascending order;
// without a table the limit is 21.
int32_t Module_Npc::NpcMessage::maxFetterLv() const {
    const auto exps = npcExps();
    return exps.empty() || !exps.back() ? kDefaultMaxFetterLv : exps.back()->ID;
}

// The table's exp holds running totals, so the need is the gap between two neighbouring levels:
// with 100 at level 3 and 250 at level 4, level 3 needs 150. At the top level, or without data, it
// is 0.
uint32_t Module_Npc::NpcMessage::toFetterValue() const {
    if (!m_npcInfo) return 0;
    const auto exps = npcExps();
    const int32_t lv = fetterLv();
    if (exps.empty() || lv >= maxFetterLv()) return 0;
    const NpcGoodFeelingInfo *from = nullptr, *to = nullptr;
    for (const auto& e : exps) {
        if (!e) continue;
        if (e->ID == lv) from = e.get();
        if (e->ID == lv + 1) to = e.get();
    }
    // A level without a record, or a table whose totals fall, needs nothing.
    if (!from || !to || to->exp < from->exp) return 0;
    return to->exp - from->exp;
}

// Three levels make a stage: levels 1 to 3 give 0, 4 to 6 give 1 and 21 gives 6. The cast cuts
// toward zero, so level 0 of a record without data also lands in stage 0.
int32_t Module_Npc::NpcMessage::fetterStage() const {
    return static_cast<int32_t>(static_cast<float>(fetterLv() - 1) / 3.0f);
}

int32_t Module_Npc::NpcMessage::maxFetterStage() const { return (maxFetterLv() - 1) / 3; }

// Two stages share one state: stages 0 and 1 give 0, 2 and 3 give 1, and stage 6 gives ceil(3.5) -
// 1 = 3.
int32_t Module_Npc::NpcMessage::stateStage() const {
    return static_cast<int32_t>(std::ceil((fetterStage() + 1) * 0.5)) - 1;
}

std::string Module_Npc::NpcMessage::GetCurStageName(int32_t stage) {
    return util::TextSource::Ask(kStageNameText, stage);
}

std::vector<std::string> Module_Npc::NpcMessage::GetCurStageNames(int32_t stage) {
    // Each stage has its own text ID, so stage 2 reads 172. Without that text the result still has
    // three places, all empty.
    const auto* texts = util::TextSource::Find(kLevelNameText + stage);
    return texts ? *texts : std::vector<std::string>(3);
}

std::string Module_Npc::NpcMessage::GetCurLvName(int32_t stage, int32_t lv) {
    // The place within the stage: levels 1 and 4 take name 0, 2 and 5 name 1, 3 and 6 name 2.
    // Stage and level must belong together: level 5 goes with stage 1, text 171.
    const int32_t k = lv % 3 == 1 ? 0 : lv % 3 == 2 ? 1 : 2;
    return util::TextSource::Ask(kLevelNameText + stage, k);
}

std::string Module_Npc::NpcMessage::curLvName() const {
    return m_npcInfo ? GetCurLvName(fetterStage(), fetterLv()) : GetCurLvName(0, 0);
}

int32_t Module_Npc::NpcMessage::starLv() const {
    return m_npcInfo && m_npcInfo->starStLv > 0 ? m_npcInfo->starStLv : 1;
}
uint32_t Module_Npc::NpcMessage::starExp() const { return m_npcInfo ? m_npcInfo->starExp : 0; }

float Module_Npc::NpcMessage::starProcess() const {
    const auto star = ConfigManager::Get<NpcPerfusionInfo>(starLv());
    // Guards the division. The share isn't capped: 30 of 120 gives 0.25, and experience above Exp
    // gives more than 1.
    if (!star || star->Exp == 0) return 0.0f;
    return static_cast<float>(starExp()) / static_cast<float>(star->Exp);
}

int32_t Module_Npc::NpcMessage::mood() const { return m_npcInfo ? m_npcInfo->mood : 0; }
int32_t Module_Npc::NpcMessage::bobyPower() const { return m_npcInfo ? m_npcInfo->bobyPower : 0; }

int32_t Module_Npc::NpcMessage::maxBobyPower() const {
    auto g = global::Module_Global::instance();
    return g && g->system() ? g->system()->maxNpcBobyPower : 0;
}

// The worn outfit decides first, through its item's first mesh, then the NPC's config model, then
// kDefaultModel.
std::string Module_Npc::NpcMessage::mode() const {
    if (!m_npcInfo) return kDefaultModel;
    if (const auto item = ConfigManager::Get<items::PropItemInfo>(m_npcInfo->mode);
        item && item->mesh && !item->mesh->empty())
        return item->mesh->front();
    // Asks the config again instead of using m_config, which may be the default NPC's record
    // standing in for a missing one.
    if (const auto config = ConfigManager::Get<NpcInfo>(m_npcInfo->npcId)) return config->mode;
    return kDefaultModel;
}

std::string Module_Npc::NpcMessage::icon() const { return m_config ? m_config->icon : std::string(); }
std::string Module_Npc::NpcMessage::name() const {
    return m_config ? util::TextLookupFunctions::GetString(m_config->name) : std::string();
}

std::string Module_Npc::NpcMessage::uiName() const { return core::EnumToString(npcType()) + "_" + mode(); }

void Module_Npc::NpcMessage::UpdateFetterLv(int8_t lv) {
    if (m_npcInfo) m_npcInfo->currentLv = lv;
}
void Module_Npc::NpcMessage::UpdateFetterValue(int32_t value) {
    if (m_npcInfo) m_npcInfo->currentExp = value;
}
void Module_Npc::NpcMessage::UpdateMode(uint16_t itemTypeId) {
    if (m_npcInfo) m_npcInfo->mode = itemTypeId;
}
void Module_Npc::NpcMessage::UpdateMood(uint32_t value) {
    if (!m_npcInfo) return;
    // The old mood must be saved before it is overwritten: going from 40 to 55 leaves lastMood at
    // 40.
    m_lastMood = m_npcInfo->mood;
    m_npcInfo->mood = static_cast<int32_t>(value);
}
void Module_Npc::NpcMessage::UpdateBobyPower(uint32_t value) {
    if (m_npcInfo) m_npcInfo->bobyPower = static_cast<int32_t>(value);
}
void Module_Npc::NpcMessage::UpdateStar(uint16_t lv, uint32_t exp) {
    if (!m_npcInfo) return;
    m_npcInfo->starStLv = static_cast<decltype(m_npcInfo->starStLv)>(lv);
    m_npcInfo->starExp = exp;
}

std::shared_ptr<Module_Npc::NpcMessage>& Module_Npc::NpcMessage::defaultNpc() {
    // Never destroyed: the feature's reset may run during the program's exit.
    static auto* record = new std::shared_ptr<NpcMessage>;
    return *record;
}

// Each call builds a fresh record and points defaultNpc() at the newest; records handed out before
// live on with their holders.
std::shared_ptr<Module_Npc::NpcMessage> Module_Npc::NpcMessage::CreateDefault(int32_t id) {
    auto info = net::PacketObject::Create<net::PNpcInfo>();
    info->npcId = static_cast<uint16_t>(id);
    info->currentLv = 1;
    info->currentExp = 0;
    info->starStLv = 1;
    info->starExp = 0;
    info->mood = 0;
    info->bobyPower = 0;
    if (const auto config = ConfigManager::Get<NpcInfo>(id)) {
        info->mode = static_cast<uint16_t>(config->cloth);
    } else {
        core::Logger::LogError("config_npcInfo do not have the msg id=={0}", id);
        info->mode = static_cast<uint16_t>(kDefaultOutfit);
    }
    defaultNpc() = std::make_shared<NpcMessage>(std::move(info));
    return defaultNpc();
}

// ---- the module ----

std::vector<core::PacketHandlerInfo> Module_Npc::PacketHandlers() {
    using T = Module_Npc;
    return {HandlerOf<net::ScNpcInfo&>(&T::_Packet),       HandlerOf<net::ScNpcLv&>(&T::_Packet),
            HandlerOf<net::ScNpcExpr&>(&T::_Packet),       HandlerOf<net::ScNpcTouch&>(&T::_Packet),
            HandlerOf<net::ScNpcChangeMood&>(&T::_Packet), HandlerOf<net::ScNpcChangeBobyPower&>(&T::_Packet)};
}

// Listed records come first, then default ones made earlier. A default record is stored, so the
// next call finds it and the error is logged once per NPC until a new list or a reset clears the
// map.
std::shared_ptr<Module_Npc::NpcMessage> Module_Npc::GetTargetNpc(NpcTypeID npcid) {
    if (const auto it = m_allNpcInfo.find(npcid); it != m_allNpcInfo.end() && it->second) return it->second;
    if (const auto it = m_unknownNpcs.find(npcid); it != m_unknownNpcs.end() && it->second) return it->second;
    core::Logger::LogError("没有此{0}的npc数据,请检查ScRoleNpcInfo消息!", core::EnumToString(npcid));
    auto record = NpcMessage::CreateDefault(static_cast<int32_t>(npcid));
    m_unknownNpcs[npcid] = record;
    return record;
}

void Module_Npc::SetCurNpc(NpcTypeID npcid) {
    curNpc = GetTargetNpc(npcid == NpcTypeID::None ? NpcTypeID::TravalShopNpc : npcid);
}

void Module_Npc::SendAddExp(uint16_t npcID, int8_t posID) {
    auto msg = net::PacketObject::Create<net::CsNpcTouch>();
    msg->npcId = npcID;
    msg->body = posID;
    Send(msg);
}

void Module_Npc::UnLockFetter(uint16_t npcId) {
    auto msg = net::PacketObject::Create<net::CsNpcUnlockFetter>();
    msg->npcId = npcId;
    Send(msg);
}

std::vector<std::string> Module_Npc::PrepareAssets(NpcTypeID npcid, const std::string& mode) {
    // The npcid argument counts only while no NPC is current.
    const auto record = curNpc ? curNpc : GetTargetNpc(npcid);
    std::vector<std::string> assets;
    assets.push_back(!mode.empty() ? mode : record->mode());
    const auto& config = record->npcInfo() ? record->npcInfo() : NpcInfo::defaultNpc();
    combat::BattleAssets::BuildWeaponSimplePreloadAssets(0, 0, config->stateMachine, -1, assets);
    return assets;
}

void Module_Npc::_Packet(net::ScNpcInfo& p) {
    // An empty list keeps the present records instead of wiping them.
    if (p.npcinfos.empty()) return;
    m_allNpcs.clear();
    m_allNpcInfo.clear();
    m_unknownNpcs.clear();
    for (const auto& info : p.npcinfos) {
        if (!info) continue;
        // The record owns a copy, so its later updates don't write into the packet's data.
        auto copy = info->Clone();
        if (!copy) continue;
        auto record = std::make_shared<NpcMessage>(std::move(copy));
        // A left-out NPC gets no record here; a later packet about it ends up on a default one.
        if (record->isNull() || !record->npcInfo() || record->npcInfo()->type == NpcInfo::kLeftOutType) continue;
        const auto id = static_cast<NpcTypeID>(info->npcId);
        // One record per NPC: a repeat of an NPC in the same list is passed over.
        if (!m_allNpcInfo.emplace(id, record).second) {
            core::Logger::LogWarning("Module_Npc: NPC {0} is listed twice; the first record stands", info->npcId);
            continue;
        }
        m_allNpcs.push_back(std::move(record));
    }
}

void Module_Npc::_Packet(net::ScNpcLv& p) {
    auto record = GetTargetNpc(static_cast<NpcTypeID>(p.npcId));
    record->UpdateFetterLv(p.newLv);
    record->UpdateFetterValue(static_cast<int32_t>(p.curLvExpr));
    GiftAccepted();
    // Takes shared ownership of the packet for the listeners; it must already be held by a
    // shared_ptr, or shared_from_this fails.
    auto msg = std::static_pointer_cast<net::ScNpcLv>(p.shared_from_this());
    DispatchParams(NpcLvUpEvent, msg, false);
    DispatchModuleEvent(NpcLvUpEvent, std::static_pointer_cast<net::PacketObject>(msg));
    if (levelPassed) levelPassed(record, p.unlockType);
}

void Module_Npc::_Packet(net::ScNpcExpr& p) {
    auto record = GetTargetNpc(static_cast<NpcTypeID>(p.npcId));
    // No experience gained means a hint story instead: the value, the gift flags and the events
    // are left alone.
    if (p.addExpr == 0) {
        if (record->npcInfo()) startHintStory(record->npcInfo()->hintStoryID, record->npcType());
        return;
    }
    // The packet carries a gain, not a total: 40 held and 15 added make 55, whereas ScNpcLv sends
    // the new value itself.
    record->UpdateFetterValue(record->nowFetterValue() + p.addExpr);
    GiftAccepted();
    DispatchParams(NpcAddExpSuccessEvent, static_cast<uint32_t>(p.addExpr));
    DispatchModuleEvent(NpcAddExpSuccessEvent, p.addExpr);
}

void Module_Npc::_Packet(net::ScNpcTouch& p) {
    if (p.result == 1) global::Module_Global::ShowMessage(kNpcUIText, 0, -1.0f);
    else if (p.result == 2) global::Module_Global::ShowMessage(kNpcUIText, 1, -1.0f);
}

void Module_Npc::_Packet(net::ScNpcChangeMood& p) {
    GetTargetNpc(static_cast<NpcTypeID>(p.npcid))->UpdateMood(p.moodValue);
}

void Module_Npc::_Packet(net::ScNpcChangeBobyPower& p) {
    GetTargetNpc(static_cast<NpcTypeID>(p.npcid))->UpdateBobyPower(p.bobyValue);
}

void Module_Npc::OnGameDataReset() {
    core::Module::OnGameDataReset();
    m_allNpcs.clear();
    m_allNpcInfo.clear();
    m_unknownNpcs.clear();
    // curNpc shares ownership of its record, so clearing the containers alone would keep the old
    // one alive.
    curNpc.reset();
}

void Module_Npc::PoolReset() {
    m_allNpcs.clear();
    m_allNpcInfo.clear();
    m_unknownNpcs.clear();
    curNpc.reset();
    ModuleOf::PoolReset();
}

}  // namespace npc
