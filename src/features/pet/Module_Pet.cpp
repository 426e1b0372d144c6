/*
 * Keeps the client's copy of the player's pets and training tasks in step with the server and
 * tells the pet windows about changes through module events. A reply that carries pet or task
 * state is written into the records first and its event goes out afterwards, so a listener reads
 * the new state. Task records are created from the config table on connect, the server's states
 * are then laid over them, and the offered list is derived from both and the player's level. The
 * red dots and the sorted catalogue are computed on demand. The last function turns one pet record
 * into what a battle takes.
 */
#include "features/pet/Module_Pet.h"

#include <algorithm>
#include <climits>

#include "boot/config/ConfigManager.h"
#include "combat/monster/PetCreature.h"
#include "core/EventManager.h"
#include "core/Handler.h"
#include "core/Logger.h"
#include "features/global/Module_Global.h"
#include "features/global/ServerNumbers.h"
#include "features/player/AttributeDisplay.h"
#include "features/player/Module_Player.h"
#include "net/Session.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Group23_Pet.h"
#include "net/messages/Records.h"
#include "features/pet/PetParts.h"

namespace pet {

namespace {

// Only the address is used, as the key of the level listener's binding; the value plays no part.
const int kLevelKey = 0;

// Naming M at the call picks one overload of _Packet, which the bare member name could not do.
template <class M>
core::PacketHandlerInfo HandlerOf(void (Module_Pet::*method)(M)) {
    return core::PacketHandlerTable::Handle("_Packet", method);
}

}  // namespace

std::vector<core::PacketHandlerInfo> Module_Pet::PacketHandlers() {
    using P = Module_Pet;
    return {HandlerOf<std::shared_ptr<net::ScPetItemDropInfo>>(&P::_Packet),
            HandlerOf<std::shared_ptr<net::ScSystemSetting>>(&P::_Packet),
            HandlerOf<net::ScPetInfos&>(&P::_Packet),
            HandlerOf<std::shared_ptr<net::ScPetFeed>>(&P::_Packet),
            HandlerOf<std::shared_ptr<net::ScPetTease>>(&P::_Packet),
            HandlerOf<std::shared_ptr<net::ScPetStatus>>(&P::_Packet),
            HandlerOf<std::shared_ptr<net::ScPetUpgrade>>(&P::_Packet),
            HandlerOf<std::shared_ptr<net::ScPetTaskInfos>>(&P::_Packet),
            HandlerOf<std::shared_ptr<net::ScPetTaskInfoChange>>(&P::_Packet),
            HandlerOf<std::shared_ptr<net::ScPetSummon>>(&P::_Packet),
            HandlerOf<std::shared_ptr<net::ScBuySummon>>(&P::_Packet),
            HandlerOf<std::shared_ptr<net::ScPetTaskOperator>>(&P::_Packet),
            HandlerOf<std::shared_ptr<net::ScTrainAward>>(&P::_Packet)};
}

// ---- the pets ----

std::shared_ptr<PetInfo> Module_Pet::FightingPet() const {
    for (const auto& p : m_petList)
        if (p && p->IsFighting()) return p;
    return nullptr;
}

int32_t Module_Pet::FightingPetID() const {
    const auto p = FightingPet();
    return p ? p->ID() : 0;
}

// Compares pointers, not IDs. With no pet fighting the pointer is null and every record comes
// back.
std::vector<std::shared_ptr<PetInfo>> Module_Pet::PetsExcludeFightingPet() const {
    const auto fighting = FightingPet();
    std::vector<std::shared_ptr<PetInfo>> list;
    for (const auto& p : m_petList)
        if (p != fighting) list.push_back(p);
    return list;
}

std::shared_ptr<PetInfo> Module_Pet::GetPet(int32_t id) const {
    for (const auto& p : m_petList)
        if (p && p->ID() == id) return p;
    return nullptr;
}

void Module_Pet::UpdateSkillTip(std::shared_ptr<const PetSkill::Skill> skill, int32_t level) {
    if (auto g = global::Module_Global::instance())
        g->DispatchModuleEvent(global::Module_Global::EventSkillTip, std::move(skill), level);
}

bool Module_Pet::AddPet(const net::PItem& item, bool isNew) {
    // The item type ID serves as the pet ID, so a repeated item refreshes the record in place and
    // pointers already handed out stay current.
    if (auto known = GetPet(item.itemTypeId)) {
        known->InitData(item);
        return false;
    }
    auto record = PetInfo::Create(item);
    if (!record) return false;
    m_petList.push_back(record);
    if (isNew) {
        // Record and new mark are stored before the event, so a listener already finds the pet
        // through GetPet and NewPetList.
        m_newPetList.push_back(record->ID());
        DispatchModuleEvent(EventGetNewPet, record);
    }
    return true;
}

bool Module_Pet::AnyPetCanFeed() const {
    return std::any_of(m_petList.begin(), m_petList.end(), [](const auto& p) { return p && p->CanFeed(); });
}

bool Module_Pet::AnyPetCanEvolve() const {
    return std::any_of(m_petList.begin(), m_petList.end(), [](const auto& p) { return p && p->CanEvolve(); });
}

bool Module_Pet::AnyPetCanCompond() const {
    // Only pets not yet owned count. Each call builds and sorts the whole catalogue, which makes
    // this the costliest of the red-dot checks.
    for (const auto& p : GetAllPet())
        if (p && !Contains(p->ID()) && p->CanCompond()) return true;
    return false;
}

bool Module_Pet::NeedNotice() const {
    // The order matters for cost: the catalogue scan runs only when the three cheaper checks are
    // all false.
    return !m_newPetList.empty() || AnyPetCanFeed() || AnyPetCanEvolve() || AnyPetCanCompond();
}

std::vector<std::shared_ptr<net::PWishItemDropInfo>> Module_Pet::dropInfo() const {
    return m_dropInfo ? m_dropInfo->dropinfo : std::vector<std::shared_ptr<net::PWishItemDropInfo>>{};
}

std::vector<std::shared_ptr<PetInfo>> Module_Pet::GetAllPet() {
    const auto module = instance();
    std::vector<std::shared_ptr<PetInfo>> all;
    const auto configs = boot::ConfigManager::FindAll<items::PropItemInfo>(
        [](const items::PropItemInfo& p) { return p.itemType == items::PropType::Pet; });
    for (const auto& config : configs) {
        if (!config) continue;
        // Without a module instance every pet is shown as unowned, from a fresh record that is not
        // added to the pet list.
        auto owned = module ? module->GetPet(config->ID) : nullptr;
        all.push_back(owned ? owned : PetInfo::Create(config));
    }
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return CompareHandle(a, b) < 0; });
    return all;
}

// Negative puts `a` first. A fighting pet of quality 1 comes before an owned one of quality 5, and
// that one before an unowned one of quality 6; a record without config counts as quality 0.
int Module_Pet::CompareHandle(const std::shared_ptr<PetInfo>& a, const std::shared_ptr<PetInfo>& b) {
    const auto module = instance();
    const int32_t fighting = module ? module->FightingPetID() : 0;
    // FightingPetID gives 0 for no pet, so 0 must not be matched against a record's ID.
    const bool af = fighting != 0 && a->ID() == fighting, bf = fighting != 0 && b->ID() == fighting;
    if (af != bf) return af ? -1 : 1;
    const bool ao = module && module->Contains(a->ID()), bo = module && module->Contains(b->ID());
    if (ao != bo) return ao ? -1 : 1;
    const int32_t qa = a->CPetInfo ? a->CPetInfo->quality : 0, qb = b->CPetInfo ? b->CPetInfo->quality : 0;
    if (qa != qb) return qa > qb ? -1 : 1;
    return 0;
}

std::vector<std::shared_ptr<player::AttributeForShow>> Module_Pet::TransAttributeShow(
    const std::vector<items::ItemAttachAttr>& rAttribute) {
    std::vector<std::shared_ptr<player::AttributeForShow>> shown;
    for (const auto& a : rAttribute)
        shown.push_back(std::make_shared<player::AttributeForShow>(std::make_shared<items::ItemAttachAttr>(a)));
    return shown;
}

// ---- the training tasks ----

std::shared_ptr<SealPetTaskInfo> Module_Pet::GetTask(int32_t taskId) const {
    for (const auto& t : m_taskList)
        if (t && t->ID() == taskId) return t;
    return nullptr;
}

// Finds or creates, which keeps each task ID in m_taskList once.
std::shared_ptr<SealPetTaskInfo> Module_Pet::AssertTask(int32_t taskId) {
    if (auto t = GetTask(taskId)) return t;
    auto t = std::make_shared<SealPetTaskInfo>(taskId);
    m_taskList.push_back(t);
    return t;
}

// The reference leads to the stored list. UpdatePetTaskList replaces its contents, so iterators
// must not be kept across a task reply or a level change.
const std::vector<std::shared_ptr<SealPetTaskInfo>>& Module_Pet::PetTasks() {
    if (!m_petTasks) UpdatePetTaskList();
    return *m_petTasks;
}

bool Module_Pet::AnyTaskFinish() {
    const auto& tasks = PetTasks();
    return std::any_of(tasks.begin(), tasks.end(), [](const auto& t) { return t->State() == 2 || t->State() == 3; });
}

void Module_Pet::UpdatePetTaskList() {
    const int32_t level = PlayerLevel();
    std::vector<std::shared_ptr<SealPetTaskInfo>> offered;
    for (const auto& t : m_taskList) {
        if (!t) continue;
        // Both level ends are included, and the range only matters for state 0. With a range of 10
        // to 20 and a player at level 21, a task in state 0 drops out while one in state 1 stays.
        // A task without its config record counts as out of range.
        const bool inRange = t->Task && t->Task->minlv <= level && level <= t->Task->maxlv;
        if (t->State() != 0 || inRange) offered.push_back(t);
    }
    std::sort(offered.begin(), offered.end(), [](const auto& a, const auto& b) { return TaskCompare(a, b) < 0; });
    m_petTasks = std::move(offered);
}

// Tasks in state 0 with their times used up go last; the rest run from high state to low, then
// from low ID to high. Example: state 3 ID 9, state 1 ID 4, state 0 ID 2, then the used-up ID 1.
int Module_Pet::TaskCompare(const std::shared_ptr<SealPetTaskInfo>& a, const std::shared_ptr<SealPetTaskInfo>& b) {
    const bool au = a->TimesUseUp() && a->State() == 0, bu = b->TimesUseUp() && b->State() == 0;
    if (au != bu) return au ? 1 : -1;
    if (a->State() == b->State()) return a->ID() < b->ID() ? -1 : (a->ID() > b->ID() ? 1 : 0);
    return a->State() > b->State() ? -1 : 1;
}

void Module_Pet::RequestPetTask() { Send(net::PacketObject::Create<net::CsPetTaskInfos>()); }

void Module_Pet::Summon(uint8_t rTimes) {
    auto msg = net::PacketObject::Create<net::CsPetSummon>();
    // A request for 0 is sent as 1.
    msg->summonTimes = std::max<uint8_t>(1, rTimes);
    Send(msg);
    global::Module_Global::LockUI(std::string{}, 0.1f, 0.0f, 0, 7);
}

void Module_Pet::BuySummonStone(bool lockUI, int32_t rTimes) {
    if (lockUI) global::Module_Global::LockUI(std::string{}, 0.2f, 0.0f, 0, 7);
    auto msg = net::PacketObject::Create<net::CsBuySummon>();
    // The clamp comes before the cast: -1 becomes 1, where a direct cast to unsigned would give
    // 4294967295.
    msg->count = static_cast<uint32_t>(std::max(1, rTimes));
    Send(msg);
}

// ---- the server's messages ----

void Module_Pet::_Packet(std::shared_ptr<net::ScPetItemDropInfo> p) {
    // A null message clears the stored drops, and the event goes out in either case.
    m_dropInfo = p ? p->Clone() : nullptr;
    DispatchModuleEvent(EventDropInfoUpdate);
}

void Module_Pet::_Packet(std::shared_ptr<net::ScSystemSetting> p) {
    if (!p) return;
    costStone = p->costStone;
    buyStoneCostDiamond = p->buyStoneCostDiamond;
}

void Module_Pet::_Packet(net::ScPetInfos& p) {
    global::CheckServerNumbers("Module_Pet", p);
    // An empty list is ignored before anything is cleared: the records stay and no event is sent.
    if (p.pets.empty()) return;
    // The records are built anew in the server's order, so pointers taken earlier no longer belong
    // to the list. Nothing is marked new, and one event after the loop covers all the pets.
    m_petList.clear();
    m_newPetList.clear();
    for (const auto& item : p.pets)
        if (item) AddPet(*item, false);
    DispatchModuleEvent(PetListChange);
}

void Module_Pet::_Packet(std::shared_ptr<net::ScPetFeed> p) {
    // Only response 0 changes the record, but the event goes out for any code, so the window also
    // learns of a refusal.
    if (p->response == 0)
        if (const auto pet = GetPet(p->petId)) {
            pet->Level(p->level);
            pet->Exp(p->exp);
        }
    DispatchModuleEvent(ResponseFeed, std::static_pointer_cast<net::PacketObject>(p));
}

void Module_Pet::_Packet(std::shared_ptr<net::ScPetTease> p) {
    if (p->response == 0)
        if (const auto pet = GetPet(p->petId)) pet->MoodValue(p->mood);
    DispatchModuleEvent(ResponseTease, std::static_pointer_cast<net::PacketObject>(p));
}

// One reply can carry several pets. The event waits until all are set, so FightingPet is not read
// halfway through a swap.
void Module_Pet::_Packet(std::shared_ptr<net::ScPetStatus> p) {
    for (const auto& s : p->petStatus)
        if (s)
            if (const auto pet = GetPet(s->petId)) pet->Status(s->status);
    DispatchModuleEvent(ResponseStatus, std::static_pointer_cast<net::PacketObject>(p));
}

void Module_Pet::_Packet(std::shared_ptr<net::ScPetUpgrade> p) {
    if (p->response == 0)
        if (const auto pet = GetPet(p->petId)) pet->Grade(p->grade);
    DispatchModuleEvent(ResponseEvolve, std::static_pointer_cast<net::PacketObject>(p));
}

void Module_Pet::_Packet(std::shared_ptr<net::ScPetTaskInfos> p) {
    if (!p) return;
    for (const auto& info : p->infoList) {
        if (!info) continue;
        // Uses GetTask, not AssertTask: a task ID the config table lacks is logged and skipped,
        // never created from a reply.
        const auto task = GetTask(info->taskId);
        if (!task) {
            core::Logger::LogError("宠物任务客户端和服务器不一致。客户端没有此任务ID = {0} ", info->taskId);
            continue;
        }
        task->SetPetTaskInfo(*info);
    }
    // The new states can change both membership and order, so the offered list is rebuilt before
    // listeners read it.
    UpdatePetTaskList();
    DispatchModuleEvent(TaskInfoChange);
}

void Module_Pet::_Packet(std::shared_ptr<net::ScPetTaskInfoChange> p) {
    if (!p || !p->info) return;
    const auto task = GetTask(p->info->taskId);
    if (!task) {
        core::Logger::LogError("there is not find task:{0}", p->info->taskId);
        return;
    }
    task->SetPetTaskInfo(*p->info);
    UpdatePetTaskList();
    // A single change carries its task; the full list above sends the same event without one.
    DispatchModuleEvent(TaskInfoChange, task);
}

void Module_Pet::_Packet(std::shared_ptr<net::ScPetSummon> p) {
    DispatchModuleEvent(SummonSuccess, std::static_pointer_cast<net::PacketObject>(p));
}

void Module_Pet::_Packet(std::shared_ptr<net::ScBuySummon> p) {
    DispatchModuleEvent(ResponseBuySummonStone, p->response);
}

void Module_Pet::_Packet(std::shared_ptr<net::ScPetTaskOperator> p) {
    DispatchModuleEvent(ResponseTaskOprator, std::static_pointer_cast<net::PacketObject>(p));
}

void Module_Pet::_Packet(std::shared_ptr<net::ScTrainAward> p) {
    DispatchModuleEvent(ResponseTrainGotAward, std::static_pointer_cast<net::PacketObject>(p));
}

// ---- life cycle ----

void Module_Pet::ListenSession(bool on) {
    auto session = net::Session::instance();
    if (!session) return;
    // Removing first keeps a repeated call from leaving the listeners registered twice.
    session->RemoveEventListener("OnSessionLostConnection", this, &Module_Pet::OnDisconnect);
    session->RemoveEventListener("OnSessionConnected", this, &Module_Pet::OnConnect);
    if (!on) return;
    session->AddEventListener("OnSessionLostConnection", this, &Module_Pet::OnDisconnect);
    session->AddEventListener("OnSessionConnected", this, &Module_Pet::OnConnect);
}

void Module_Pet::OnModuleCreated() {
    ListenSession(true);
    core::EventManager::AddModuleListener(core::ModuleEvent::GLOBAL,
                                          core::Handler::BindEvent<core::ModuleEventOf<player::Module_Player>>(
                                              this, &kLevelKey, [this](core::ModuleEventOf<player::Module_Player>& e) {
                                                  // Outside a connection the level is not followed, so
                                                  // a late level event cannot refill the list
                                                  // OnDisconnect emptied.
                                                  if (m_followLevel &&
                                                      e.moduleEvent == player::Module_Player::EventPlayerLevelChanged)
                                                      UpdatePetTaskList();
                                              }));
}

void Module_Pet::OnConnect() {
    // Each connection starts with fresh task records. The offered list is not rebuilt here; the
    // task reply or a level change does that.
    m_taskList.clear();
    for (const auto& task : boot::ConfigManager::GetAll<PetTask>())
        if (task) AssertTask(task->ID);
    m_followLevel = true;
}

void Module_Pet::OnEnterGame() {
    core::ModuleOf<Module_Pet>::OnEnterGame();
    // The reply is matched against the records OnConnect made, so those must exist before it
    // arrives.
    RequestPetTask();
}

void Module_Pet::OnDisconnect() {
    m_petList.clear();
    // Gives the optional a value to clear. Left empty but set, it makes PetTasks return no tasks,
    // where an unset one would be rebuilt.
    if (!m_petTasks) UpdatePetTaskList();
    m_petTasks->clear();
    m_followLevel = false;
}

void Module_Pet::OnGameDataReset() {
    core::ModuleOf<Module_Pet>::OnGameDataReset();
    m_newPetList.clear();
}

void Module_Pet::OnDestroy() {
    // The session and the event manager hold this object separately, so both must let go of it.
    ListenSession(false);
    core::EventManager::RemoveEventListener(this);
    core::ModuleOf<Module_Pet>::OnDestroy();
}

void Module_Pet::PoolReset() {
    core::ModuleOf<Module_Pet>::PoolReset();
    // These two values repeat the initializers in the header and must be changed together with
    // them.
    buyStoneCostDiamond = 100;
    costStone = 1;
    m_newPetList.clear();
    m_petList.clear();
    m_taskList.clear();
    // Unset rather than emptied, so the next PetTasks call builds the list again.
    m_petTasks.reset();
    m_dropInfo.reset();
    m_followLevel = false;
}

std::optional<combat::PetSpec> BattleSpec(const PetInfo& pet) {
    auto creature = pet.BuildCreatureInfo();
    if (!creature) return std::nullopt;
    combat::PetSpec spec;
    spec.ID = pet.ID();
    spec.creatureInfo = std::move(creature);
    spec.additiveLevel = pet.AdditiveLevel();
    if (const auto grade = pet.UpGradeInfo()) spec.avatar = grade->icon.value_or("");
    if (const auto skill = pet.GetSkill()) {
        combat::PetSkillData data;
        data.state = skill->state.value_or("");
        data.recordCd = skill->cd;
        data.buffs = skill->buffs.value_or(std::vector<int32_t>{});
        data.initBuffs = skill->initBuffs.value_or(std::vector<int32_t>{});
        // A limit below 1 means unlimited: 0 becomes INT32_MAX, while 3 stays 3.
        data.useCountMax = skill->limitCount < 1 ? INT32_MAX : skill->limitCount;
        data.SkillName = skill->skillName;
        // Copied before `data` is moved on the next line; afterwards its buffs could no longer be
        // relied on.
        spec.buffs = data.buffs;
        spec.skill = std::move(data);
    }
    return spec;
}

}  // namespace pet
