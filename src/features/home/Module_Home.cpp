/*
 * Serves the town hub: it builds the characters shown there, hides and restores them, keeps the
 * icons' red dots and follows the pet copy task. Character builders take or copy a creature
 * record, adjust it, create the creature and hang it under the current level's start node, which
 * the hiding and lookup methods then search by child name. Creating the own player also records
 * its placement, which the reset methods write back later. Requests for the pet task go out
 * through the session; the replies come back to the packet handlers, which update the stored state
 * first and then dispatch module events for the windows.
 */
#include "features/home/Module_Home.h"

#include <algorithm>

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "combat/creature/Creature.h"
#include "combat/creature/CreatureInfo.h"
#include "combat/levels/Level_Battle.h"
#include "combat/view/dress/CharacterEquip.h"
#include "core/Live.h"
#include "core/Logger.h"
#include "core/ObjectManager.h"
#include "core/text/Format.h"
#include "engine/scene/Transform.h"
#include "engine/storage/KeyValueStore.h"
#include "features/global/Module_Global.h"
#include "features/home/Level_Home.h"
#include "features/player/Module_Player.h"
#include "level/Level.h"
#include "net/PacketObject.h"
#include "net/Session.h"
#include "net/messages/Group15_Chase.h"
#include "net/messages/Group23_Pet.h"
#include "net/messages/Records.h"
#include "settings/AudioManager.h"
#include "settings/UISoundEffect.h"
#include "stage/Module_PVE.h"
#include "util/TimeDate.h"
#include "features/global/ServerNumbers.h"

namespace home {

core::Hook<std::vector<std::string>()> Module_Home::expressionIcons{"Module_Home::expressionIcons"};
// The pair holds the model name, then the number used as the record's weaponID. An empty result
// means an unknown NPC, on which CreateNpc logs and returns null.
core::Hook<std::optional<std::pair<std::string, int32_t>>(int32_t npcInfoId)> Module_Home::npcModel{
    "Module_Home::npcModel"};
// Entermodule calls this before it sends the start request; the start reply's handler asks
// isPetLevelTask whether the reply belongs to the pet task.
core::Hook<void()> Module_Home::startPetLevelTask{"Module_Home::startPetLevelTask"};
core::Hook<bool()> Module_Home::isPetLevelTask{"Module_Home::isPetLevelTask"};

namespace {

using combat::Creature;

// Every handler is an overload named _Packet, so the caller spells out the message type M; that
// type selects the overload whose address is taken.
template <class M>
core::PacketHandlerInfo HandlerOf(void (Module_Home::*method)(M)) {
    return core::PacketHandlerTable::Handle("_Packet", method);
}

// Without a session the message is dropped silently: nothing is queued and the caller is not told.
void Send(std::shared_ptr<net::PacketObject> message) {
    if (auto s = net::Session::instance()) s->Send(std::move(message));
}

// Null while no level is current. Place then leaves a creature where it was created, and FindChild
// and HideOthers find nothing to work on.
std::shared_ptr<engine::GameObject> StartNode() {
    auto level = level::Level::current;
    return level ? level->startPos() : nullptr;
}

// Under the node, keeping the world placement; the weapon node of a model shown without a weapon hidden.
void Place(const Creature& c, const std::shared_ptr<engine::GameObject>& node, bool hideWeapon) {
    auto go = c.gameObject();
    if (!go) return;
    if (hideWeapon)
        if (auto weapon = go->Find("model/weapon")) weapon->SetActive(false);
    if (node) go->SetParent(node, true);
}

// A copy of the model template with one model and a move set, without weapons.
std::shared_ptr<combat::CreatureInfo> ModelRecord(const std::string& model, int32_t weaponID) {
    // The config row is copied before it is edited, so one character's model and weapon do not
    // leak into the template that later characters start from.
    const auto row = boot::ConfigManager::Get<combat::CreatureInfo>(Module_Home::CREATURE_TEMPLATE);
    if (!row) {
        core::Logger::LogError("Module_Home: no creature record {0} to make a model from",
                               Module_Home::CREATURE_TEMPLATE);
        return nullptr;
    }
    auto info = std::make_shared<combat::CreatureInfo>(*row);
    // The list is replaced, not extended, so the given model is the record's single one. Clearing
    // both weapon items leaves weaponID alone to choose the move set.
    info->models = std::vector<std::string>{model};
    info->weaponID = weaponID;
    info->weaponItemID = 0;
    info->offWeaponItemID = 0;
    info->gender = 0;
    return info;
}

// A null current level gives false, so a caller that got true may dereference Level::current
// directly, as ResetCamera does.
bool IsHomeLevel() {
    auto level = level::Level::current;
    return level && level->levelID() == boot::GeneralConfigInfo::shomeLevel();
}

// The close time as "yyyy/MM/dd HH:mm:ss": one form whatever the device's language.
std::string DateText(const util::DateTime& d) {
    // Zero padding keeps the width fixed: month 3 becomes "03" and hour 7 becomes "07".
    return util::FormatFunctions::Format("{0:D4}/{1:D2}/{2:D2} {3:D2}:{4:D2}:{5:D2}", d.year, d.month, d.day, d.hour,
                                         d.minute, d.second);
}

}  // namespace

// A new _Packet overload needs its own entry here as well, since the table is built from this
// list.
std::vector<core::PacketHandlerInfo> Module_Home::PacketHandlers() {
    using T = Module_Home;
    return {HandlerOf<net::ScPetCopyinfo&>(&T::_Packet), HandlerOf<net::ScPetProgessValue&>(&T::_Packet),
            HandlerOf<net::ScPetCopyopen&>(&T::_Packet), HandlerOf<net::ScChaseTaskStart&>(&T::_Packet)};
}

// ---- characters ----

std::shared_ptr<Creature> Module_Home::CreatePlayer(bool buff, bool skill) {
    return CreatePlayer(engine::Vector3{0, 0, 0}, core::CreatureDirection::FORWARD, buff, skill);
}

// Buffs and skills are stripped from the record before Create reads it. The placement is recorded
// after direction and parenting, so ResetPlayer returns to the final pose rather than the raw
// arguments.
std::shared_ptr<Creature> Module_Home::CreatePlayer(const engine::Vector3& pos, core::CreatureDirection direction,
                                                    bool buff, bool skill) {
    const auto node = StartNode();
    auto info = Creature::playerCreatureInfo(-1, buff, skill);
    if (info) {
        if (!buff) info->buffs.reset();
        if (!skill) info->skills.reset();
    }
    auto p = player::Module_Player::instance();
    auto c = Creature::Create(info, pos, true, PLAYER_OBJECT_NAME, p ? p->name_() : std::string(), false);
    if (!c) return nullptr;
    c->roleId = p ? p->id_() : 0;
    c->roleProto = p ? p->proto() : 0;
    c->direction(direction);
    Place(*c, node, false);
    combat::BattleLevelServices::dressPlayer(*c);
    if (auto go = c->gameObject()) {
        const auto& t = go->transform();
        m_playerPosition = t->position();
        m_playerRotation = t->eulerAngles();
        m_playerScale = t->localScale();
        // Applies the latest HideOthers choice, so a player created after the others were hidden
        // does not pop into view.
        go->SetActive(m_playerVisible);
    }
    return c;
}

namespace {

// Another player's character from its record: named "roleId:roleName", not the player, dressed in its fashion.
template <class Record>
std::shared_ptr<Creature> OtherPlayer(const Record& pi, std::shared_ptr<combat::CreatureInfo> info,
                                      const engine::Vector3& pos, core::CreatureDirection direction, bool buff,
                                      bool skill, const std::shared_ptr<engine::GameObject>& node) {
    if (info) {
        if (!buff) info->buffs.reset();
        if (!skill) info->skills.reset();
    }
    // The object name joins id and name, so role 7 called "abc" becomes "7:abc"; players sharing a
    // name still get different objects.
    auto c = Creature::Create(info, pos, false, util::FormatFunctions::Format("{0}:{1}", pi.roleId, pi.roleName),
                              std::string(), false);
    if (!c) return nullptr;
    c->roleId = pi.roleId;
    c->roleProto = pi.roleProto;
    c->direction(direction);
    Place(*c, node, false);
    if (pi.fashion) view::CharacterEquip::ChangeCloth(*c, pi.fashion, false);
    return c;
}

}  // namespace

// Both record overloads share OtherPlayer and differ in where the creature record comes from.
// Neither touches the stored placement, which belongs to the own player.
std::shared_ptr<Creature> Module_Home::CreatePlayer(const net::PMatchInfo& pi, const engine::Vector3& pos,
                                                    core::CreatureDirection direction, bool buff, bool skill) {
    return OtherPlayer(pi, combat::BattleLevelServices::matchPlayerInfo(pi), pos, direction, buff, skill, StartNode());
}

std::shared_ptr<Creature> Module_Home::CreatePlayer(const net::PMatchProcessInfo& pi, const engine::Vector3& pos,
                                                    core::CreatureDirection direction, bool buff, bool skill) {
    return OtherPlayer(pi, player::Module_Player::BuildPlayerInfo(pi, buff, skill), pos, direction, buff, skill,
                       StartNode());
}

std::shared_ptr<Creature> Module_Home::CreatNpc(int32_t npcInfoId, const engine::Vector3& pos,
                                                const engine::Vector3& rot, const std::string& name,
                                                const std::string& model) {
    return CreateNpc(npcInfoId, pos, rot, StartNode(), name, model);
}

std::shared_ptr<Creature> Module_Home::CreateNpc(int32_t npcInfoId, const engine::Vector3& pos,
                                                 const engine::Vector3& rot,
                                                 const std::shared_ptr<engine::GameObject>& node,
                                                 const std::string& name, const std::string& model) {
    // The lookup is needed even when the caller passes a model: the argument replaces the model
    // name, while the weaponID still comes from the NPC's entry.
    const auto look = npcModel(npcInfoId);
    if (!look) {
        core::Logger::LogError("could not find npcInfo config [{0}]", npcInfoId);
        return nullptr;
    }
    auto info = ModelRecord(model.empty() ? look->first : model, look->second);
    auto c = info ? Creature::Create(info, pos, false, name, name, false) : nullptr;
    if (!c) return nullptr;
    // Rotation is set before parenting. Place keeps the world placement, so the start node's own
    // rotation is not added on top.
    if (auto go = c->gameObject()) go->transform()->SetLocalEulerAngles(rot);
    Place(*c, node, true);
    // Sent last, so listeners receive an NPC that is already turned, parented and stripped of its
    // visible weapon.
    DispatchParams(EventLoadNpc, c);
    return c;
}

std::shared_ptr<Creature> Module_Home::CreatePet(const std::shared_ptr<pet::PetUpGradeInfo::UpGradeInfo>& rGradeInfo,
                                                 const std::string& name, bool fighting) {
    // The default turn of 180 degrees about the vertical axis makes the pet face opposite to an
    // unrotated model.
    return CreatePet(rGradeInfo, engine::Vector3{0, 0, 0}, engine::Vector3{0, 180, 0}, StartNode(), fighting, name);
}

std::shared_ptr<Creature> Module_Home::CreatePet(const std::shared_ptr<pet::PetUpGradeInfo::UpGradeInfo>& rGradeInfo,
                                                 const engine::Vector3& pos, const engine::Vector3& rot,
                                                 const std::shared_ptr<engine::GameObject>& node, bool fighting,
                                                 const std::string& name) {
    if (!rGradeInfo) return nullptr;
    // Model and state machine are both picked by the same flag and must stay paired: the fighting
    // pet uses fightMode with UIstateMachine, the displayed one mode with stateMachine.
    const auto& model = fighting ? rGradeInfo->fightMode : rGradeInfo->mode;
    auto info =
        ModelRecord(model.value_or(std::string()), fighting ? rGradeInfo->UIstateMachine : rGradeInfo->stateMachine);
    if (!info) return nullptr;
    // Zero sizes give a pet shown in the hub no extent for body or hit collisions.
    info->colliderSize = core::Vector2_(0.0, 0.0);
    info->hitColliderSize = core::Vector2_(0.0, 0.0);
    auto c = Creature::Create(info, pos, rot, false, name, name, false, false);
    if (!c) return nullptr;
    Place(*c, node, true);
    return c;
}

// ---- the start node's children ----

std::shared_ptr<engine::GameObject> Module_Home::FindChild(const std::string& childName) const {
    const auto node = StartNode();
    return node ? node->FindChild(childName) : nullptr;
}

// A null list hides every child of the start node. Listed children are switched on, not merely
// left alone, so this also brings back ones hidden earlier.
void Module_Home::HideOthers(const std::vector<std::string>* excludes) {
    const auto shown = [excludes](const std::string& name) {
        return excludes && std::find(excludes->begin(), excludes->end(), name) != excludes->end();
    };
    // Stored before the node check, so the choice holds even with no level loaded and CreatePlayer
    // can apply it later.
    m_playerVisible = shown(PLAYER_OBJECT_NAME);
    const auto node = StartNode();
    if (!node) return;
    for (int i = 0; i < node->childCount(); ++i)
        if (auto child = node->GetChild(i)) child->SetActive(shown(child->name()));
}

void Module_Home::HideOthers(const std::string& exclude) {
    const std::vector<std::string> one{exclude};
    HideOthers(&one);
    m_playerVisible = exclude == PLAYER_OBJECT_NAME;
    // A pet still loading has no child to hide yet, so its load is stopped unless the fighting pet
    // is the very object to keep.
    if (exclude != FIGHTING_PET_OBJECT_NAME)
        if (auto homeLevel = std::dynamic_pointer_cast<Level_Home>(level::Level::current)) homeLevel->StopLoadPet();
}

void Module_Home::ResetCamera() {
    if (!IsHomeLevel()) return;
    level::Level::current->ResetMainCamera();
    ResetPlayer();
}

// The revert event goes out only when a live player was found and moved. The fighting pet is
// switched on in either case, undoing a HideOthers that hid it.
void Module_Home::ResetPlayer() {
    auto player = core::ObjectManager::FindObjectOf<Creature>(
        [](const std::shared_ptr<Creature>& c) { return core::IsLive(c) && c->isPlayer(); });
    if (player) {
        ResetPlayer(*player);
        DispatchParams(EventRevertMasterPosition);
    }
    if (auto pet = FindChild(FIGHTING_PET_OBJECT_NAME)) pet->SetActive(true);
}

// Writes back what the last CreatePlayer recorded. The active state is left as it is, so a hidden
// player is moved but stays hidden.
void Module_Home::ResetPlayer(Creature& player) const {
    auto go = player.gameObject();
    if (!go) return;
    const auto& t = go->transform();
    t->SetPosition(m_playerPosition);
    t->SetLocalEulerAngles(m_playerRotation);
    t->SetLocalScale(m_playerScale);
}

// ---- red dots ----

namespace {
// Icons 32 and 33 pass the range check but have no bit.
bool HasBit(int32_t icon) { return icon >= 1 && icon < 32; }
// The range test comes before the shift because shifting a 32-bit value by 32 or more is
// undefined. Icon 5 gives 32, icon 33 gives 0.
uint32_t Bit(int32_t icon) { return HasBit(icon) ? 1u << icon : 0u; }
}  // namespace

// Index 0 writes the first mask, 1 the second, and any other value both. Marking icon 3 on an
// empty mask stores 8 and sends one event per changed mask; marking it again changes nothing and
// sends none.
void Module_Home::UpdateIconState(HomeIcons icon, bool mark, int32_t index) {
    const int32_t i = static_cast<int32_t>(icon);
    if (i < 1 || i > 33) {
        core::Logger::LogWarning("Module_Home::UpdateIconState: Unknow icon type {0}", core::EnumToString(icon));
        return;
    }
    const uint32_t bit = Bit(i);
    const auto write = [&](int32_t& mask, int32_t maskIndex) {
        // Works on unsigned bits because icon 31 occupies the sign bit of the stored int32_t.
        auto m = static_cast<uint32_t>(mask);
        const bool old = bit != 0 && (m & bit) != 0;
        m = mark ? (m | bit) : (m & ~bit);
        mask = static_cast<int32_t>(m);
        const bool now = bit != 0 && (m & bit) != 0;
        if (old != now) DispatchModuleEvent(EventHomeIconState, icon, maskIndex, mark);
    };
    if (index != 1) {
        write(m_iconMask0, 0);
        if (index == 0) return;
    }
    write(m_iconMask1, 1);
}

// Stricter than UpdateIconState: an index other than 0 or 1 does not mean both masks but returns
// false, as does an icon without a bit.
bool Module_Home::GetIconState(int32_t icon, int32_t index) const {
    if (!HasBit(icon) || (index != 0 && index != 1)) return false;
    const auto mask = static_cast<uint32_t>(index == 0 ? m_iconMask0 : m_iconMask1);
    return (mask & Bit(icon)) != 0;
}

// ---- the pet copy task ----

void Module_Home::GetAllPettaskInfo() { Send(net::PacketObject::Create<net::CsPetCopyinfo>()); }
void Module_Home::Opentask() { Send(net::PacketObject::Create<net::CsPetCopyopen>()); }

void Module_Home::Entermodule(int16_t taskid) {
    // The campaign module keeps the flag: its own start handling leaves this reply to the hub.
    startPetLevelTask();
    auto msg = net::PacketObject::Create<net::CsChaseTaskStart>();
    msg->taskId = static_cast<uint16_t>(taskid);
    msg->assistInfo.reset();
    Send(msg);
}

// Gives 0 when no tries are left and the task is closed, 2 when it is open with progress, and 1
// otherwise, including before the first state arrives. With times 0, an open task at progress 0
// gives 1, at progress 40 it gives 2.
int32_t Module_Home::SetState() const {
    if (!LocalPetInfo) return 1;
    if (LocalPetInfo->times <= 0 && !PetTaskopen) return 0;
    if (LocalPetInfo->progress != 0 && PetTaskopen) return 2;
    return 1;
}

// The role id keeps the close times of several roles on one device apart: role 42 uses
// "TipCloseTime42". Without role data the id falls back to 0.
std::string Module_Home::CloseKey() {
    auto p = player::Module_Player::instance();
    return "TipCloseTime" + std::to_string(p && p->roleInfo() ? p->roleInfo()->roleId : 0);
}

void Module_Home::_Packet(net::ScPetCopyinfo& p) {
    // The module keeps its own clone, which later progress packets modify in place.
    LocalPetInfo = p.Clone();
    PetTaskopen = p.open == 1;
    m_showBossTip = p.progress >= 100;
    DispatchModuleEvent(EventAllPetTaskInfo);
}

void Module_Home::_Packet(net::ScPetProgessValue& p) {
    // Progress before the state it changes: nothing to change yet.
    if (!LocalPetInfo) {
        core::Logger::LogWarning("Module_Home: pet task progress {0} arrived before the pet task state; ignored",
                                 p.newvalue);
        return;
    }
    // A value of 40 only updates progress and clears the boss tip, 100 or more raises the tip, and
    // 0 closes the task. The event follows last, so listeners read the settled state.
    LocalPetInfo->progress = p.newvalue;
    LocalPetInfo->taskid = p.taskid;
    m_showBossTip = false;
    if (p.newvalue >= 100) {
        m_showBossTip = true;
    } else if (p.newvalue == 0) {
        PetTaskopen = false;
        LocalPetInfo->progress = 0;
        // The count is the one from the last full state, as progress packets do not carry it over.
        // The close time is stored only when no tries remain.
        if (LocalPetInfo->times <= 0) {
            const auto text = DateText(util::TimeFunctions::GetServerLocalTime());
            engine::KeyValueStore::Shared().SetString(CloseKey(), text);
            core::Logger::LogDetail("{0}toady can not enter pet task", text);
        }
    }
    DispatchModuleEvent(EventPetProgressNewValue, p.newvalue);
}

// Success opens the task but leaves LocalPetInfo untouched, so progress and tries keep their last
// received values. Results 2 and 3 are told to the player; the rest are just logged.
void Module_Home::_Packet(net::ScPetCopyopen& p) {
    switch (p.result) {
        case 0:
            PetTaskopen = true;
            DispatchModuleEvent(EventPetOpenSucced);
            break;
        case 2: global::Module_Global::ShowMessage(kPetTaskText, 6); break;
        case 3: global::Module_Global::ShowMessage(kPetTaskText, 7); break;
        case 4: core::Logger::LogError("this is open"); break;
        default: core::Logger::LogError("have somthing unknown error"); break;
    }
}

void Module_Home::_Packet(net::ScChaseTaskStart& p) {
    global::CheckServerNumbers("Module_Home", p);
    if (p.result == 6) {
        core::Logger::LogError("this pet task not open");
        return;
    }
    // Start replies that do not belong to the pet task end here, as do failed ones, so the sound
    // and the stage entry follow only a successful pet task start.
    if (!isPetLevelTask() || p.result != 0) return;
    settings::AudioManager::PlaySound(settings::AudioInLogicInfo::audioConst()->enterStageSucc);
    if (auto pve = stage::Module_PVE::instance()) pve->OnScRoleStartChase(p, false);
}

// Two attempts in total: a first failure calls again with 1, a second with 0, which returns at
// once. Each attempt asks the hook for the list anew.
void Module_Home::LoadExpression() { LoadExpression(2); }

void Module_Home::LoadExpression(int32_t attemptsLeft) {
    if (attemptsLeft <= 0) return;
    // The load works on the list over frames: it lives as long as the load's callback.
    auto assets = std::make_shared<std::vector<std::string>>(expressionIcons());
    level::Level::PrepareAssetsStatic(*assets, [this, attemptsLeft, assets](bool ok) {
        if (ok) return;
        core::Logger::LogError("load expression error");
        // A load that fails for good is tried once more, not for ever.
        if (core::IsLive(this)) LoadExpression(attemptsLeft - 1);
    });
}

// ---- lifecycle ----

void Module_Home::OnEnterGame() {
    core::Module::OnEnterGame();
    // The reply fills LocalPetInfo; until it arrives SetState answers 1 and progress packets are
    // ignored.
    GetAllPettaskInfo();
}

// Drops just the pending action; the icon masks and the pet task state survive this reset and are
// cleared in PoolReset.
void Module_Home::OnGameDataReset() {
    core::Module::OnGameDataReset();
    nextAction = HomeIcons::Unused;
}

void Module_Home::PoolReset() {
    m_playerPosition = m_playerRotation = engine::Vector3{};
    // Scale returns to one rather than zero, since a ResetPlayer before the next CreatePlayer
    // would otherwise shrink the character to nothing.
    m_playerScale = engine::Vector3{1, 1, 1};
    m_iconMask0 = m_iconMask1 = 0;
    nextAction = HomeIcons::Unused;
    LocalPetInfo.reset();
    PetTaskopen = m_showBossTip = false;
    ModuleOf::PoolReset();
}

}  // namespace home
