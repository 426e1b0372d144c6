/*
 * Keeps the server's records of the players and monsters on the bordlands map and turns them into
 * walking characters; it also handles entry, stage fights, boss detection and ranks. Messages can
 * fill the record maps before the level is ready: other players and monsters get characters only
 * after the level has called the two CreateFromModuleData methods, and each batch loads its assets
 * first. Records and characters are cleared separately, so tearing down the level destroys the
 * characters while the records stay to rebuild them. Server answers update the state here and then
 * reach listeners as module events.
 */
#include "features/bordlands/Module_Bordlands.h"

#include <algorithm>
#include <cmath>

#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "combat/ai/Module_AI.h"
#include "combat/attack/CreatureCollider.h"
#include "combat/creature/Creature.h"
#include "combat/creature/CreatureInfo.h"
#include "combat/monster/MonsterCreature.h"
#include "combat/monster/PetCreature.h"
#include "combat/view/CreatureBehaviour.h"
#include "combat/view/dress/CharacterEquip.h"
#include "core/Game.h"
#include "core/Live.h"
#include "core/Logger.h"
#include "core/text/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Clock.h"
#include "features/bordlands/BordlandsCreature.h"
#include "features/bordlands/Level_Bordlands.h"
#include "features/global/Module_Global.h"
#include "features/guide/Module_Guide.h"
#include "features/records/PropItemInfo.h"
#include "features/labyrinth/Module_Labyrinth.h"
#include "features/labyrinth/PVECreatureBehavior.h"
#include "features/labyrinth/MapPets.h"
#include "features/pet/Module_Pet.h"
#include "features/player/Module_Player.h"
#include "level/Level.h"
#include "level/LevelInfo.h"
#include "level/Level_3DClick.h"
#include "net/Session.h"
#include "net/messages/RecordHelpers.h"
#include "settings/AudioManager.h"
#include "settings/UISoundEffect.h"
#include "stage/Module_PVE.h"
#include "stage/StageInfo.h"
#include "stage/levels/Level_PVE.h"
#include "ui/window/Window_Alert.h"
#include "util/SceneTree.h"
#include "features/bordlands/BordlandsParts.h"

namespace bordlands {

namespace {

using boot::ConfigText;

// HandlePlayer and HandleMonster put every character's scene object on this one layer, the own
// hero included.
constexpr int32_t kWalkerLayer = 8;
// The order is lowest x, highest x, lowest z, highest z, as HandleMonster reads it when it clamps
// a position.
constexpr std::array<float, 4> kFallbackEdge{-22.0f, 22.0f, -1.4f, 2.0f};

// Gives null when the record has no fashion, so callers must check the result before reading the
// weapon's subType or ID.
std::shared_ptr<items::PropItemInfo> WeaponOf(const net::PNmlPlayer& p) {
    return p.fashion ? Item(p.fashion->weapon) : nullptr;
}

// The class of a record: its own, else the weapon's; the derived class is written back.
int32_t ProtoOf(net::PNmlPlayer& p) {
    // A record with class 0 and a weapon of subType 3 becomes class 3, and one without a weapon
    // becomes class 1. Because the result is stored, code that later reads roleProto directly sees
    // the derived class as well.
    if (p.roleProto == 0) {
        const auto weapon = WeaponOf(p);
        p.roleProto = static_cast<uint8_t>(weapon ? weapon->subType : 1);
    }
    return p.roleProto;
}

// Skips empty names and names already listed, and keeps the order of first appearance. The search
// is linear, which suits the short lists built here.
void AddOnce(std::vector<std::string>& list, const std::string& name) {
    if (!name.empty() && std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
}

}  // namespace

std::string Module_Bordlands::MonsterTypeName(int8_t type) {
    switch (static_cast<EnumBordlandMonsterType>(type)) {
        case EnumBordlandMonsterType::NormalType: return "NormalType";
        case EnumBordlandMonsterType::BossType: return "BossType";
        case EnumBordlandMonsterType::SystemBossType: return "SystemBossType";
        // A value outside the enum becomes its decimal number, not a character, because to_string
        // promotes the int8_t to int. The scene object's name therefore still shows which type
        // arrived.
        default: return std::to_string(type);
    }
}

std::vector<core::PacketHandlerInfo> Module_Bordlands::PacketHandlers() {
    using M = Module_Bordlands;
    using core::PacketHandlerTable;
// The handlers share the name _Packet, so the cast to a member pointer with the exact message type
// picks the right overload. A new message needs both an overload and an entry in this list.
#define BORDLANDS_HANDLER(Msg) PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::Msg&)>(&M::_Packet))
    return {PacketHandlerTable::Handle("_Packet_999", &M::_Packet_999),
            BORDLANDS_HANDLER(ScNmlEnterScene),
            BORDLANDS_HANDLER(ScNmlSceneCancel),
            BORDLANDS_HANDLER(ScNmlSceneMonster),
            BORDLANDS_HANDLER(ScNmlSceneBoss),
            BORDLANDS_HANDLER(ScNmlScenePlayer),
            BORDLANDS_HANDLER(ScNmlSceneObjState),
            BORDLANDS_HANDLER(CScNmlScenePlayerMove),
            BORDLANDS_HANDLER(ScNmlSceneFightMonster),
            BORDLANDS_HANDLER(ScNmlSceneOver),
            BORDLANDS_HANDLER(ScNmlSceneFightWin),
            BORDLANDS_HANDLER(ScNmlRankDataChange),
            BORDLANDS_HANDLER(ScNmlRankInfo)};
#undef BORDLANDS_HANDLER
}

void Module_Bordlands::Send(const std::shared_ptr<net::PacketObject>& msg) {
    if (auto session = net::Session::instance()) session->Send(msg);
}

// Returns 0 while the role info is not available. The own id decides which record is skipped in
// CreatePlayerCreature and which one AddSelfPlayerData looks up.
uint64_t Module_Bordlands::OwnRoleId() {
    const auto p = player::Module_Player::instance();
    return p && p->roleInfo() ? p->roleInfo()->roleId : 0;
}

// ---- lifecycle ----

void Module_Bordlands::OnEnterGame() {
    core::ModuleOf<Module_Bordlands>::OnEnterGame();
    SendBordlandOpenTime();
}

// Destroys the characters through InitBordlandsCreature, whereas PoolReset only drops its
// references to them.
void Module_Bordlands::OnGameDataReset() {
    core::ModuleOf<Module_Bordlands>::OnGameDataReset();
    m_awaitedWin.reset();
    selfData.reset();
    m_playerVisible = true;
    InitBordlandsModuleData();
    InitBordlandsCreature();
}

void Module_Bordlands::PoolReset() {
    // The scene goes with the module: forget the characters without destroying them one by one.
    m_loadMonsterCoroutine = m_loadPlayerCoroutine = {};
    InitBordlandsModuleData();
    m_deadMonsterCreatureDic.clear();
    m_otherPlayerCreatures.clear();
    m_monsterCreature.clear();
    m_pendingPlayers.clear();
    m_pendingMonsters.clear();
    m_isInitPlayer = m_isInitMonster = false;
    moveMentKey = 0;
    bordlandsSettlementReward.reset();
    m_tempStageId = 0;
    detectCostDic.reset();
    currentDetectTimes = 0;
    lastChallengeMonster.reset();
    selfData.reset();
    rankList.clear();
    isRecvServerBordlandOver = false;
    bordlandTime.reset();
    recvScNmlOpenMsgTime = 0;
    m_playerVisible = true;
    core::ModuleOf<Module_Bordlands>::PoolReset();
}

// ---- open time, entering, leaving ----

void Module_Bordlands::SendBordlandOpenTime() { Send(net::PacketObject::Create<net::CsNmlOpenTime>()); }

void Module_Bordlands::_Packet_999(net::ScNmlOpenTime& p) {
    // The answer holds the server's clock at one moment. Storing the local time beside it lets
    // isValidBordlandTime work out the current server time without asking again.
    bordlandTime = p.Clone();
    recvScNmlOpenMsgTime = Now();
    if (recvScNmlOpenMsgTime <= 0) recvScNmlOpenMsgTime = 1e-6f;  // 0 means "no answer yet"
}

// Advances the server time by the seconds passed since the answer and tests it against the open
// period, both ends included. With serverTime 1000, an answer received at 50.0 and a local time of
// 110.4, 60 seconds have passed and the time tested is 1060. The lower limit of 0 keeps a negative
// difference from turning into a huge unsigned number.
bool Module_Bordlands::isValidBordlandTime() const {
    if (!bordlandTime || recvScNmlOpenMsgTime <= 0) return false;
    const auto passed = static_cast<uint32_t>(std::lround(std::max(0.0f, Now() - recvScNmlOpenMsgTime)));
    const uint32_t now = bordlandTime->serverTime + passed;
    return bordlandTime->startTime <= now && now <= bordlandTime->endTime;
}

// Does nothing until the open time has been received, and only shows a message when the map is
// already the current level. Otherwise an open map or a stored settlement reward lets the player
// in; failing both, an alert is shown.
void Module_Bordlands::Enter() {
    if (!bordlandTime) return;
    if (std::dynamic_pointer_cast<Level_Bordlands>(level::Level::current)) {
        global::Module_Global::ShowMessage(kBordlandsText, 33, -1.0f);
        return;
    }
    if (auto guide = guide::Module_Guide::instance()) guide->needEnterBordland = false;
    if (isValidBordland() || bordlandsSettlementReward) {
        // While isLeaveBordland is false, the last entry still stands and the records are kept, so
        // loading the level is enough. Otherwise the server is asked first, and the level loads in
        // the handler of its answer.
        if (isLeaveBordland) SendEnterBordLand();
        else core::Game::LoadLevel(BORDERLAND_LEVEL_ID, true);
        return;
    }
    ui::Window_Alert::ShowAlert(ConfigText::GetDefalutString(kBordlandsText, 17), true, false, false);
}

void Module_Bordlands::SendEnterBordLand() { Send(net::PacketObject::Create<net::CsNmlEnterScene>()); }

void Module_Bordlands::_Packet(net::ScNmlEnterScene& p) {
    if (p.result == 0) {
        // Must run before the level loads. It clears both init flags, so records that arrive
        // during loading are only stored, and the level's later CreateFromModuleData calls are not
        // skipped as already done.
        InitBordlandsCreature();
        isLeaveBordland = false;
        currentDetectTimes = p.detectTime;
        std::vector<std::shared_ptr<net::PItem2>> costs;
        for (const auto& c : p.detectItem) costs.push_back(c ? c->Clone() : nullptr);
        InitDetectCostDic(costs);
        core::Game::LoadLevel(BORDERLAND_LEVEL_ID, true);
        HandleSelfInfo(p.rankData);
    }
    // Sent for a refusal as well as a success, so listeners have to check the result themselves.
    DispatchModuleEvent(EventEnterBordland, std::static_pointer_cast<net::PacketObject>(p.Clone()));
}

// Drops the records and marks the map as left without waiting for the server. The answer clears
// the records once more, which also removes those that arrived in between, and clears the
// characters too.
void Module_Bordlands::SendExitBordland() {
    InitBordlandsModuleData();
    level::LevelLoader::goHome();
    Send(net::PacketObject::Create<net::CsNmlSceneCancel>());
}

void Module_Bordlands::_Packet(net::ScNmlSceneCancel& p) {
    InitBordlandsModuleData();
    InitBordlandsCreature();
    DispatchModuleEvent(EventLeaveBordland, std::static_pointer_cast<net::PacketObject>(p.Clone()));
}

void Module_Bordlands::_Packet(net::ScNmlSceneOver&) {
    // Only notes the end and tells listeners; records and characters stay until the player leaves
    // or the level is torn down.
    isRecvServerBordlandOver = true;
    DispatchModuleEvent(EventBordlandOver);
}

// Clears the records only, never the characters. Setting isLeaveBordland makes the next Enter ask
// the server again. The cost map is emptied in place, so whoever shares the pointer sees it empty
// too.
void Module_Bordlands::InitBordlandsModuleData() {
    isLeaveBordland = true;
    if (detectCostDic) detectCostDic->clear();
    m_bordlandPlayers.clear();
    m_bordlandMonster.clear();
}

// Destroys the characters and clears the init flags but leaves the records alone, so the next
// CreateFromModuleData calls can rebuild the scene. It does not stop running asset batches; the
// level does that before calling it.
void Module_Bordlands::InitBordlandsCreature() {
    for (auto* walkers : {&m_otherPlayerCreatures, &m_monsterCreature})
        for (auto& [id, w] : *walkers)
            if (w)
                if (auto c = w->liveCreature()) c->Destroy();
    // Hidden characters waiting for reuse go with the map too; only destroying them frees their scene objects.
    for (auto& [id, list] : m_deadMonsterCreatureDic)
        for (auto& c : list)
            if (core::IsLive(c)) c->Destroy();
    m_deadMonsterCreatureDic.clear();
    m_otherPlayerCreatures.clear();
    m_monsterCreature.clear();
    m_pendingPlayers.clear();
    m_pendingMonsters.clear();
    m_isInitPlayer = m_isInitMonster = false;
    moveMentKey = 0;
    // The edge is shared through the walker base, and HandleMonster may have stored its fallback
    // there, so it is dropped along with the characters.
    labyrinth::PVECreatureBehavior::ResetEdge();
}

// The walker base keeps the cache, so that both maps' walkers and this module read one edge.
std::array<float, 4> Module_Bordlands::bordlandsEdge() { return labyrinth::PVECreatureBehavior::bordlandsEdge(); }

void Module_Bordlands::bordlandsEdge(const std::array<float, 4>& edge) {
    labyrinth::PVECreatureBehavior::SetEdge(edge);
}

void Module_Bordlands::DispatchClickPlayerEvent(const std::shared_ptr<engine::Component>& walker) {
    DispatchModuleEvent(EventClickScenePlayerSuccess, walker);
}

void Module_Bordlands::DispatchClickSceneObjEvent(const std::shared_ptr<engine::Transform>& node) {
    DispatchModuleEvent(EventClickSceneObjSuccess, node);
}

// ---- players ----

void Module_Bordlands::_Packet(net::ScNmlScenePlayer& p) { CreatePlayersFromRecvMsg(p.playerList); }

// Copies the records, so the stored ones are independent of the message. Before the level has
// asked for the players, they are only stored; after that, a batch for the newcomers starts at
// once.
void Module_Bordlands::CreatePlayersFromRecvMsg(const std::vector<std::shared_ptr<net::PNmlPlayer>>& list) {
    std::vector<std::shared_ptr<net::PNmlPlayer>> copy;
    for (const auto& r : list)
        if (r) copy.push_back(r->Clone());
    for (const auto& r : copy) AddPlayerData(r);
    if (m_isInitPlayer) CreatePlayerCreature(copy);
}

void Module_Bordlands::AddPlayerData(const std::shared_ptr<net::PNmlPlayer>& record) {
    if (!record) return;
    // The first record for an id stays and a later duplicate is refused. Position and state
    // changes arrive through their own messages and are written into the stored record.
    if (m_bordlandPlayers.count(record->roleId)) {
        core::Logger::LogWarning("player_uid = {0} is has loaded,check out!", record->roleId);
        return;
    }
    m_bordlandPlayers[record->roleId] = record;
}

// Prefers the position in the own record, then the level's start node, and falls back to the
// origin when neither exists.
engine::Vector3 Module_Bordlands::selfInitPosition() const {
    if (const auto it = m_bordlandPlayers.find(OwnRoleId()); it != m_bordlandPlayers.end() && it->second->pos)
        return net::ToVector3(*it->second->pos);
    const auto level = level::Level::current;
    const auto start = level ? level->startPos() : nullptr;
    return start ? start->transform()->position() : engine::Vector3{};
}

std::shared_ptr<net::PNmlPlayer> Module_Bordlands::AddSelfPlayerData() {
    const uint64_t own = OwnRoleId();
    // The server's player list may already have brought the own record, which then wins over one
    // built from local data.
    if (const auto it = m_bordlandPlayers.find(own); it != m_bordlandPlayers.end()) return it->second;
    auto self = net::PacketObject::Create<net::PNmlPlayer>();
    self->roleId = own;
    if (const auto player = player::Module_Player::instance()) {
        if (const auto& info = player->roleInfo()) {
            self->roleName = info->roleName;
            self->level = static_cast<int8_t>(info->level);
        }
        self->roleProto = static_cast<uint8_t>(player->proto());
        self->gender = static_cast<int8_t>(player->gender());
    }
    self->state = static_cast<uint8_t>(EnumBordlandCreatureState::Idle);
    // The own record is not in the map yet at this point, so selfInitPosition falls through to the
    // level's start node.
    self->pos = net::ToPPostion(selfInitPosition());
    self->fashion = labyrinth::Module_Labyrinth::GetSelfFashion();
    if (const auto pets = pet::Module_Pet::instance())
        if (const auto fighting = pets->FightingPet(); fighting && fighting->Item) self->pet = fighting->Item->Clone();
    AddPlayerData(self);
    return self;
}

void Module_Bordlands::CreatePlayerFromModuleData() {
    // The flag makes repeated calls harmless and also switches CreatePlayersFromRecvMsg from
    // storing only to creating characters right away. InitBordlandsCreature clears it for the next
    // load.
    if (m_isInitPlayer) return;
    m_isInitPlayer = true;
    std::vector<std::shared_ptr<net::PNmlPlayer>> all;
    for (const auto& [id, r] : m_bordlandPlayers) all.push_back(r);
    CreatePlayerCreature(all);
}

// Collects what GetPlayerCreature and HandlePlayer will need: the class models, the animator for
// weapon and gender, the clothes and the pet. ProtoOf also fills a missing class into the record
// here, before any character is built.
std::vector<std::string> Module_Bordlands::GetPlayerPreloadAssets(
    const std::vector<std::shared_ptr<net::PNmlPlayer>>& list) {
    std::vector<std::string> assets;
    for (const auto& r : list) {
        if (!r) continue;
        const int32_t proto = ProtoOf(*r);
        if (const auto info = boot::ConfigManager::Get<combat::CreatureInfo>(proto); info && info->models)
            for (const auto& m : *info->models) AddOnce(assets, m);
        if (const auto weapon = WeaponOf(*r))
            AddOnce(assets, combat::Creature::GetAnimatorName(weapon->subType, r->gender));
        if (r->fashion)
            for (const auto& a : view::CharacterEquip::GetEquipAssets(r->fashion)) AddOnce(assets, a);
        labyrinth::MapPets::AddAssets(r->pet, assets);
    }
    return assets;
}

void Module_Bordlands::StopCreatePlayer() {
    if (m_loadPlayerCoroutine.valid()) m_loadPlayerCoroutine.Stop();
    m_loadPlayerCoroutine = {};
}

// Loads the assets of a whole batch and creates the characters in the callback. Only one batch
// runs at a time: a new call stops the running one and restarts with both sets of records. If
// players 5 and 6 are pending and 6 and 7 arrive, the new batch holds 6, 7 and 5, with the newer
// record for 6.
void Module_Bordlands::CreatePlayerCreature(std::vector<std::shared_ptr<net::PNmlPlayer>> records) {
    if (records.empty()) return;
    // A batch still waiting for its assets is taken over, so that none of its players is left without a character.
    for (const auto& r : m_pendingPlayers)
        if (std::none_of(records.begin(), records.end(), [&](const auto& n) { return n && n->roleId == r->roleId; }))
            records.push_back(r);
    m_pendingPlayers = records;
    auto assets = std::make_shared<std::vector<std::string>>(GetPlayerPreloadAssets(records));
    StopCreatePlayer();
    // The callback holds the module only weakly, so a pending load neither keeps it alive nor
    // touches it once it is gone.
    const auto weak = std::weak_ptr<Module_Bordlands>(std::static_pointer_cast<Module_Bordlands>(shared_from_this()));
    m_loadPlayerCoroutine = level::Level::PrepareAssetsStatic(*assets, [weak, assets, records](bool ok) {
        const auto m = weak.lock();
        if (!m) return;
        // This batch is no longer waiting, so a later call must not merge its records again.
        m->m_pendingPlayers.clear();
        if (!ok) {
            core::Logger::LogError("borderland player assets isn't prepare.....");
            return;
        }
        const uint64_t own = OwnRoleId();
        // The limit counts the other players already walking, not the own hero, and records beyond
        // it simply get no character. A negative setting is raised to 0 before the cast, which
        // would otherwise turn it into a huge number.
        const auto limit = static_cast<std::size_t>(std::max(0, level::Level_3DClick::defaultShowPlayerLimit()));
        for (const auto& r : records) {
            // The own hero is built by the level in OnLoadComplete, so creating it here would put
            // a second one on the map.
            if (!r || r->roleId == own) continue;
            if (m->m_otherPlayerCreatures.size() >= limit) continue;
            if (!m->m_bordlandPlayers.count(r->roleId)) continue;      // left while the assets were prepared
            if (m->m_otherPlayerCreatures.count(r->roleId)) continue;  // already walking: no second character
            auto c = m->GetPlayerCreature(ProtoOf(*r), *r);
            if (!c) continue;
            c->roleId = r->roleId;
            c->roleProto = r->roleProto;
            m->HandlePlayer(c, r, false);
        }
    });
}

std::shared_ptr<combat::Creature> Module_Bordlands::GetPlayerCreature(int32_t creatureId,
                                                                      const net::PNmlPlayer& record) {
    const auto source = boot::ConfigManager::Get<combat::CreatureInfo>(creatureId);
    if (!source) {
        core::Logger::LogError("Get CreatureInfo failed, could not find template config: {0}", creatureId);
        return nullptr;
    }
    // Works on a copy because the weapon fields are overwritten per player; writing to the config
    // entry would change the template for everyone of that class.
    auto info = std::make_shared<combat::CreatureInfo>(*source);
    if (const auto weapon = WeaponOf(record)) {
        info->weaponID = weapon->subType;
        info->weaponItemID = weapon->ID;
    }
    // The origin is only a temporary position; HandlePlayer moves the character to the place in
    // its record.
    auto c = combat::Creature::Create(info, engine::Vector3{}, engine::Vector3{0, 90, 0}, record.roleId == OwnRoleId(),
                                      false, true, "", "", true);
    if (c) labyrinth::MapPets::Create(c, record.pet);
    return c;
}

// Turns a created character into a walker: it sets layer, name, clothes and animator, attaches the
// BordlandsCreature component and puts it at the recorded position. Returns null without a scene
// object or record. Only other players are entered in m_otherPlayerCreatures, so whoever creates
// the own hero must keep and destroy it.
std::shared_ptr<BordlandsCreature> Module_Bordlands::HandlePlayer(const std::shared_ptr<combat::Creature>& player,
                                                                  const std::shared_ptr<net::PNmlPlayer>& info,
                                                                  bool isPlayer) {
    const auto go = player ? player->gameObject() : nullptr;
    if (!go || !info) return nullptr;
    util::SceneTreeFunctions::SetLayer(go, kWalkerLayer);
    player->isPlayer(isPlayer);
    player->enableUpdate = false;  // the walker moves it
    if (auto view = view::CreatureBehaviour::Of(*player)) view->SetEnabled(false);
    // Applies the last SetPlayerVisible choice, so players who arrive while others are hidden
    // start hidden too. The own hero is always shown.
    go->SetActive(isPlayer || m_playerVisible);
    go->SetName(isPlayer ? std::string("self") : info->roleName);
    if (info->fashion) view::CharacterEquip::ChangeCloth(*player, info->fashion, false);
    auto walker = go->GetComponent<BordlandsCreature>();
    if (!walker) walker = go->AddComponent<BordlandsCreature>();
    if (const auto weapon = WeaponOf(*info))
        walker->LoadPlayerRuntimeAnimator(combat::Creature::GetAnimatorName(weapon->subType, info->gender),
                                          weapon->subType, static_cast<uint8_t>(info->gender));
    walker->playerType =
        isPlayer ? BordlandsCreature::BordLandCreatureType::Self : BordlandsCreature::BordLandCreatureType::Player;
    walker->roleInfo = info;
    walker->creature = player;
    walker->CreateCollider(isPlayer);
    walker->InitPVECreatureBehaviour();
    walker->creaturePos(info->pos ? net::ToVector3(*info->pos) : engine::Vector3{});
    // Done after the walker is placed, because the pet's spot is taken from the owner's position:
    // an owner at x 2 has its pet at x 1.55.
    if (auto pet = player->Pet.get(); pet && pet->gameObject()) {
        pet->gameObject()->SetActive(isPlayer || m_playerVisible);
        pet->position(player->position() - engine::Vector3{0.45f, 0, 0});
    }
    if (!isPlayer) m_otherPlayerCreatures[info->roleId] = walker;
    return walker;
}

void Module_Bordlands::SendPlayerPos(const engine::Vector3& pos) {
    auto msg = net::PacketObject::Create<net::CScNmlScenePlayerMove>();
    msg->roleId = OwnRoleId();
    msg->pos = net::ToPPostion(pos);
    Send(msg);
}

void Module_Bordlands::_Packet(net::CScNmlScenePlayerMove& p) {
    if (!p.pos) return;
    HandlePlayerMove(p.roleId, net::ToVector3(*p.pos));
    // The stored record follows the move even when the player has no character. A character
    // created later, from a waiting batch or after the map is reloaded, then starts at the latest
    // position.
    if (const auto it = m_bordlandPlayers.find(p.roleId); it != m_bordlandPlayers.end())
        it->second->pos = p.pos->Clone();
}

void Module_Bordlands::HandlePlayerMove(uint64_t playerId, const engine::Vector3& target) {
    // The own id is never in this map, so a move message carrying it does not steer the own hero.
    const auto it = m_otherPlayerCreatures.find(playerId);
    if (it == m_otherPlayerCreatures.end() || !it->second || !it->second->gameObject()) return;
    it->second->SetTargetPos(target);
}

void Module_Bordlands::SetPlayerVisible(bool isVisible) {
    // Remembered as well as applied, because HandlePlayer reads it for characters created later.
    m_playerVisible = isVisible;
    for (const auto& [id, w] : m_otherPlayerCreatures) {
        if (!w) continue;
        if (auto go = w->gameObject()) go->SetActive(isVisible);
        const auto c = w->liveCreature();
        if (!c) continue;
        if (auto go = c->gameObject()) go->SetActive(isVisible);
        if (auto pet = c->Pet.get(); pet && pet->gameObject()) pet->gameObject()->SetActive(isVisible);
    }
}

void Module_Bordlands::SendQuestPlayer() { Send(net::PacketObject::Create<net::CsNmlScenePlayer>()); }

// ---- monsters ----

void Module_Bordlands::_Packet(net::ScNmlSceneMonster& p) { CreateMonsterFromMsg(p.monsterList); }

void Module_Bordlands::CreateMonsterFromMsg(const std::vector<std::shared_ptr<net::PNmlMonster>>& list) {
    std::vector<std::shared_ptr<net::PNmlMonster>> copy;
    for (const auto& r : list)
        if (r) copy.push_back(r->Clone());
    for (const auto& r : copy) {
        // The stored record for a known uid stays. The copy still goes into the batch below, where
        // the check for an existing character keeps it from producing a second monster.
        if (m_bordlandMonster.count(r->uid)) {
            core::Logger::LogInfo("monster_uid = {0} is has loaded,check out!", r->uid);
            continue;
        }
        m_bordlandMonster[r->uid] = r;
    }
    if (m_isInitMonster) CreateMonsterCreature(copy);
}

// Monster counterpart of CreatePlayerFromModuleData: the first call builds characters for all
// stored records, and from then on CreateMonsterFromMsg creates them as they arrive.
void Module_Bordlands::CreateMonsterFromModuleData() {
    if (m_isInitMonster) return;
    m_isInitMonster = true;
    std::vector<std::shared_ptr<net::PNmlMonster>> all;
    for (const auto& [uid, r] : m_bordlandMonster) all.push_back(r);
    CreateMonsterCreature(all);
}

std::vector<std::string> Module_Bordlands::GetMonsterPreloadAssets(
    const std::vector<std::shared_ptr<net::PNmlMonster>>& list) {
    std::vector<std::string> assets;
    for (const auto& r : list)
        if (r) AddOnce(assets, r->mesh);
    return assets;
}

void Module_Bordlands::StopCreateMonster() {
    if (m_loadMonsterCoroutine.valid()) m_loadMonsterCoroutine.Stop();
    m_loadMonsterCoroutine = {};
}

void Module_Bordlands::StopAllCreateSceneObjCoroutine() {
    StopCreatePlayer();
    StopCreateMonster();
}

// Works like CreatePlayerCreature with uids in place of role ids, but without a limit on the
// number of characters.
void Module_Bordlands::CreateMonsterCreature(std::vector<std::shared_ptr<net::PNmlMonster>> records) {
    // The records of a batch still waiting for its assets go into this one.
    for (const auto& r : m_pendingMonsters)
        if (std::none_of(records.begin(), records.end(), [&](const auto& n) { return n && n->uid == r->uid; }))
            records.push_back(r);
    StopCreateMonster();
    m_pendingMonsters = records;
    auto assets = std::make_shared<std::vector<std::string>>(GetMonsterPreloadAssets(records));
    const auto weak = std::weak_ptr<Module_Bordlands>(std::static_pointer_cast<Module_Bordlands>(shared_from_this()));
    m_loadMonsterCoroutine = level::Level::PrepareAssetsStatic(*assets, [weak, assets, records](bool ok) {
        const auto m = weak.lock();
        if (!m) return;
        m->m_pendingMonsters.clear();
        if (!ok) {
            core::Logger::LogError("borderland monster assets isn't prepare.....");
            return;
        }
        for (const auto& r : records) {
            // The record is gone if the monster left while the assets were loading, so no
            // character is made for it.
            if (!r || !m->m_bordlandMonster.count(r->uid)) continue;
            if (m->m_monsterCreature.count(r->uid)) continue;  // already walking: no second character
            m->HandleMonster(m->GetMonsterCreature(r), r);
        }
    });
}

// Takes a hidden character from the reuse pool before creating a new one. The pool is keyed by
// monster id, and entries that are no longer live are thrown away during the search: from a list
// of one destroyed character and live A and B, A is returned and B stays. Returns null when there
// is no live character with a scene object.
std::shared_ptr<combat::MonsterCreature> Module_Bordlands::GetMonsterCreature(
    const std::shared_ptr<net::PNmlMonster>& record) {
    if (!record) return nullptr;
    std::shared_ptr<combat::MonsterCreature> c;
    if (auto it = m_deadMonsterCreatureDic.find(record->monster); it != m_deadMonsterCreatureDic.end()) {
        auto& list = it->second;
        while (!list.empty() && !c) {
            if (core::IsLive(list.front())) c = list.front();
            list.erase(list.begin());
        }
        // A reused character still carries the uid of the monster it showed before, so it takes
        // over the new one.
        if (c) c->monsterUID = record->uid;
    }
    if (!c) c = combat::MonsterCreature::CreateBordlandMonster(record, {}, engine::Vector3{0, 90, 0}, "", "");
    if (!core::IsLive(c)) return nullptr;
    if (auto go = c->gameObject()) {
        c->enableUpdate = false;
        // Pooled characters were switched off when their monster left the scene, so they must be
        // switched on again.
        go->SetActive(true);
        return c;
    }
    core::Logger::LogError("monster is valid ,but monster gameobject is null ,monster mesh is {0}", record->mesh);
    c->Destroy();
    return nullptr;
}

// Fits a new or reused character with a walker, places it inside the map's edge and registers it
// under its uid. It leaves early, without registering, when the character is not live or lacks its
// scene object, view or root node.
void Module_Bordlands::HandleMonster(const std::shared_ptr<combat::MonsterCreature>& character,
                                     const std::shared_ptr<net::PNmlMonster>& record) {
    if (!core::IsLive(character) || !record) return;
    const auto go = character->gameObject();
    const auto view = view::CreatureBehaviour::Of(*character);
    if (!go || !view || !character->activeRootNode()) return;
    view->SetEnabled(false);
    util::SceneTreeFunctions::SetLayer(go, kWalkerLayer);
    // A boss with uid 17 and type BossType is named monster_17_BossType_True.
    go->SetName(util::FormatFunctions::Format("monster_{0}_{1}_{2}", record->uid, MonsterTypeName(record->type),
                                              record->boss ? "True" : "False"));
    character->isPlayer(false);
    // A reused character already has the component from its earlier life, and a second one must
    // not be added.
    auto walker = go->GetComponent<BordlandsCreature>();
    if (!walker) walker = go->AddComponent<BordlandsCreature>();
    walker->LoadMonsterRuntimeAnimator(BORDLAND_MONSTER_ANIMATOR_NAME, record);
    walker->moveSpeed = GetMonsterMoveSpeed(record->mesh);
    walker->creature = character;
    walker->ResetToOriginal();
    walker->SetMonsterRandomDir();
    walker->InitPVECreatureBehaviour();
    walker->CreateCollider(false);
    engine::Vector3 pos = record->pos ? net::ToVector3(*record->pos) : engine::Vector3{};
    auto edge = bordlandsEdge();
    // Equal z limits mean there is no usable depth range yet, so the fallback is used and stored
    // for other readers of the shared edge. With it, a record at x 30 and z -3 is placed at x 22
    // and z -1.4.
    if (edge[2] == edge[3]) {
        edge = kFallbackEdge;
        bordlandsEdge(edge);
    }
    // A pair of limits that are both 0 counts as not set, and that axis is left unclamped.
    if (edge[0] != 0 || edge[1] != 0) pos.x = std::clamp(pos.x, edge[0], edge[1]);
    if (edge[2] != 0 || edge[3] != 0) pos.z = std::clamp(pos.z, edge[2], edge[3]);
    walker->creaturePos(pos);
    if (auto t = walker->transform()) t->SetPosition(pos);
    walker->isInBattle(record->state == static_cast<uint8_t>(EnumBordlandCreatureState::Fighting));
    m_monsterCreature[record->uid] = walker;
}

// Finds the first monster config whose first model is this mesh and scales its speed by 0.1 and
// then 0.3, so a configured 20 gives 0.6. Without a match the first config entry is used, and with
// no entries at all the speed is 0.
float Module_Bordlands::GetMonsterMoveSpeed(const std::string& monsterMesh) {
    const auto all = boot::ConfigManager::GetAll<stage::MonsterInfo>();
    std::shared_ptr<stage::MonsterInfo> found;
    for (const auto& m : all)
        if (m && m->models && !m->models->empty() && m->models->front() == monsterMesh) {
            found = m;
            break;
        }
    if (!found && !all.empty()) found = all.front();
    if (!found) return 0;
    return static_cast<float>(found->moveSpeed * 0.1) * 0.3f;
}

void Module_Bordlands::AddDeadMonsterCreature(const std::shared_ptr<combat::MonsterCreature>& character) {
    // The key must be the same id that GetMonsterCreature looks up from the record's monster
    // field, or the character is never found for reuse.
    if (character) m_deadMonsterCreatureDic[character->monsterId].push_back(character);
}

// Looks at the records, not the characters, so a boss counts even before its character exists.
// SystemBossType does not count.
bool Module_Bordlands::isHasAnyBoss() const {
    return std::any_of(m_bordlandMonster.begin(), m_bordlandMonster.end(), [](const auto& e) {
        return e.second && e.second->type == static_cast<int8_t>(EnumBordlandMonsterType::BossType);
    });
}

// Matches by the identity of the scene object and searches monsters only, so a player's object
// gives null.
std::shared_ptr<BordlandsCreature> Module_Bordlands::GetBordCreature(const engine::GameObject& object) const {
    for (const auto& [uid, w] : m_monsterCreature)
        if (w && w->gameObject().get() == &object) return w;
    return nullptr;
}

void Module_Bordlands::SendQuestMonster() { Send(net::PacketObject::Create<net::CsNmlSceneMonster>()); }

// One message serves monsters and players, and the monster records are searched first. Leaving
// removes the record and its walker; any other state is stored and passed to the walker, which is
// in battle only for Fighting. An id found in neither map is logged as an error.
void Module_Bordlands::_Packet(net::ScNmlSceneObjState& p) {
    if (const auto it = m_bordlandMonster.find(p.uid); it != m_bordlandMonster.end()) {
        core::Logger::LogInfo("monster.uid = {0},state change to {1}", p.uid, p.state);
        if (p.state == static_cast<uint8_t>(EnumBordlandCreatureState::LeaveFromScene)) {
            // Dropping the record also keeps a batch still loading from creating this monster,
            // since its callback checks the record map.
            m_bordlandMonster.erase(it);
            const auto w = m_monsterCreature.find(p.uid);
            if (w == m_monsterCreature.end()) return;
            auto walker = w->second;
            m_monsterCreature.erase(w);
            if (!walker) return;
            // Monsters are hidden and put in the pool for reuse, while players who leave are
            // destroyed.
            if (auto go = walker->gameObject()) go->SetActive(false);
            walker->ResetToOriginal();
            if (auto c = std::dynamic_pointer_cast<combat::MonsterCreature>(walker->liveCreature()))
                AddDeadMonsterCreature(c);
            return;
        }
        it->second->state = p.state;
        if (const auto w = m_monsterCreature.find(p.uid); w != m_monsterCreature.end() && w->second) {
            if (w->second->monsterData()) w->second->monsterData()->state = p.state;
            w->second->isInBattle(p.state == static_cast<uint8_t>(EnumBordlandCreatureState::Fighting));
        }
        return;
    }
    if (const auto it = m_bordlandPlayers.find(p.uid); it != m_bordlandPlayers.end()) {
        core::Logger::LogInfo("player.uid = {0},state change to {1}", p.uid, p.state);
        if (p.state == static_cast<uint8_t>(EnumBordlandCreatureState::LeaveFromScene)) {
            m_bordlandPlayers.erase(it);
            const auto w = m_otherPlayerCreatures.find(p.uid);
            if (w == m_otherPlayerCreatures.end()) return;
            auto walker = w->second;
            m_otherPlayerCreatures.erase(w);
            if (!walker) return;
            if (auto c = walker->liveCreature()) {
                // The pet's AI is removed while the owner is still alive, since the pet is reached
                // through the owner that is destroyed just below.
                if (auto pet = c->Pet.get())
                    if (auto ai = combat::Module_AI::instance()) ai->RemovePetAI(pet);
                if (auto go = walker->gameObject()) go->SetActive(false);
                c->Destroy();
            }
            return;
        }
        it->second->state = p.state;
        if (const auto w = m_otherPlayerCreatures.find(p.uid); w != m_otherPlayerCreatures.end() && w->second) {
            // The walker can hold a different record object from the map: when a repeated record
            // replaces a pending one in a batch, the map keeps the first. The state is therefore
            // written to both.
            if (w->second->roleInfo) w->second->roleInfo->state = p.state;
            w->second->isInBattle(p.state == static_cast<uint8_t>(EnumBordlandCreatureState::Fighting));
        }
        return;
    }
    core::Logger::LogError("scene_obj_uid = {0} doesn't load,check out!", p.uid);
}

// ---- fights ----

void Module_Bordlands::SendEnterStage(uint64_t monsterUid, int32_t stageId) {
    // The request carries only the monster's uid, so the stage id is kept here until the answer
    // arrives and the stage can be started.
    m_tempStageId = stageId;
    auto msg = net::PacketObject::Create<net::CsNmlSceneFightMonster>();
    msg->uid = monsterUid;
    Send(msg);
}

void Module_Bordlands::_Packet(net::ScNmlSceneFightMonster& p) {
    if (p.result == 0)
        if (auto pve = stage::Module_PVE::instance()) pve->OnScRoleStartBordland(m_tempStageId, p.overTimes);
    // Reset after use and on a refusal too, so the id of one request cannot be taken for that of
    // the next.
    m_tempStageId = -1;
    DispatchModuleEvent(EventFightMonster, std::static_pointer_cast<net::PacketObject>(p.Clone()));
}

void Module_Bordlands::SendFightWin() {
    auto msg = net::PacketObject::Create<net::CsNmlSceneFightWin>();
    const auto pve = stage::Module_PVE::instance();
    msg->overData = pve ? pve->GetPveDatas() : net::PacketObject::Create<net::PPveOverData>();
    // Set before sending, so that the answer, whenever it is handled, finds the mark and clears
    // it.
    m_awaitedWin.emplace();
    Send(msg);
}

void Module_Bordlands::SendFightLose() { Send(net::PacketObject::Create<net::CsNmlSceneFightFail>()); }

namespace {
// The stage level waits for the server's answer to end its fight.
void EndStageWait() {
    if (auto level = std::dynamic_pointer_cast<stage::Level_PVE>(level::Level::current)) level->HandleToPVERecvMsg();
}
}  // namespace

void Module_Bordlands::OnBordlandStageFail() {
    // The same event carries a null packet on failure and a list of rewards on a win, so listeners
    // have to tell the two apart by the payload.
    DispatchModuleEvent(EventBordlandSettlement, std::shared_ptr<net::PacketObject>());
    EndStageWait();
}

// The first reward goes to the stage's settlement and the second is kept as
// bordlandsSettlementReward, which also lets Enter succeed after the open time. With only one
// reward, the stored one is left as it was. A failed result or a missing first reward gives the
// stage an empty reward instead.
void Module_Bordlands::_Packet(net::ScNmlSceneFightWin& p) {
    m_awaitedWin.reset();
    const auto pve = stage::Module_PVE::instance();
    const bool rewarded = p.result == 0 && !p.rewards.empty() && p.rewards.front();
    if (!rewarded) {
        if (pve) pve->settlementReward = net::PacketObject::Create<net::PReward>();
    } else {
        if (pve) pve->SetPVESettlement(p.rewards.front()->Clone(), nullptr, 0, 0);
        if (p.rewards.size() >= 2 && p.rewards[1]) bordlandsSettlementReward = p.rewards[1]->Clone();
    }
    std::vector<std::shared_ptr<net::PReward>> rewards;
    // Missing rewards stay in the list as null, so each reward keeps its position for the
    // listeners.
    for (const auto& r : p.rewards) rewards.push_back(r ? r->Clone() : nullptr);
    DispatchModuleEvent(EventBordlandSettlement, rewards);
    // Comes last, so the settlement is stored and listeners have been told before the stage level
    // goes on.
    EndStageWait();
}

// ---- detection ----

void Module_Bordlands::SendRefreshBoss() { Send(net::PacketObject::Create<net::CsNmlSceneBoss>()); }

void Module_Bordlands::_Packet(net::ScNmlSceneBoss& p) {
    if (p.result == 0) {
        if (const auto& audio = settings::AudioInLogicInfo::audioConst())
            settings::AudioManager::PlaySound(audio->clickToSucc);
        // Counts successful detections locally, starting from the number the server gave on entry.
        ++currentDetectTimes;
    }
    DispatchModuleEvent(EventDetectMonster, std::static_pointer_cast<net::PacketObject>(p.Clone()));
}

void Module_Bordlands::InitDetectCostDic(const std::vector<std::shared_ptr<net::PItem2>>& costs) {
    if (!detectCostDic) detectCostDic = std::make_shared<std::map<int32_t, std::shared_ptr<net::PItem2>>>();
    detectCostDic->clear();
    // The key is the position in the server's list, counted from 0, so three costs answer to 0, 1
    // and 2. Missing costs are stored as null.
    for (std::size_t i = 0; i < costs.size(); ++i) (*detectCostDic)[static_cast<int32_t>(i)] = costs[i];
}

// Null covers three cases: no list received yet, a number beyond the list, and a cost that was
// missing in the message.
std::shared_ptr<net::PItem2> Module_Bordlands::DetectCost(int32_t times) const {
    if (!detectCostDic) return nullptr;
    const auto it = detectCostDic->find(times);
    return it == detectCostDic->end() ? nullptr : it->second;
}

// ---- ranks ----

void Module_Bordlands::QuestRankList() { Send(net::PacketObject::Create<net::CsNmlRankInfo>()); }

void Module_Bordlands::_Packet(net::ScNmlRankDataChange& p) { HandleSelfInfo(p.nmlRankData); }

void Module_Bordlands::HandleSelfInfo(const std::shared_ptr<net::PNmlRankData>& data) {
    // The own row is created on first use and then kept, so later messages only replace its rank
    // data. A message without data still leaves a row with an empty rank record for listeners to
    // read.
    if (!selfData) {
        auto player = net::PacketObject::Create<net::PNmlRankPlayer>();
        player->roleId = OwnRoleId();
        if (const auto p = player::Module_Player::instance(); p && p->roleInfo())
            player->name = p->roleInfo()->roleName;
        player->rankData = net::PacketObject::Create<net::PNmlRankData>();
        selfData = std::make_shared<BorderRankData>(0, player);
    }
    if (data) selfData->SetRankData(*data);
    SetSelfRank();
    DispatchModuleEvent(EventRefreshSelfRank);
}

void Module_Bordlands::_Packet(net::ScNmlRankInfo& p) {
    std::vector<std::shared_ptr<net::PNmlRankPlayer>> copy;
    for (const auto& r : p.rankInfos)
        if (r) copy.push_back(r->Clone());
    HandleRankList(&copy);
}

void Module_Bordlands::HandleRankList(const std::vector<std::shared_ptr<net::PNmlRankPlayer>>* list) {
    if (!list) return;
    RefreshRankList(*list);
    // Runs after the rows are refreshed, because the own rank is copied from them, and before the
    // events, so listeners read matching values.
    SetSelfRank();
    DispatchModuleEvent(EventRefreshSelfRank);
    DispatchModuleEvent(EventRefreshRankList);
}

void Module_Bordlands::RefreshRankList(const std::vector<std::shared_ptr<net::PNmlRankPlayer>>& list) {
    // Grows the list by only the rows it lacks and keeps the existing row objects: with 2 rows and
    // 5 players, rows for indexes 2, 3 and 4 are added. The loop below then gives each row its new
    // player.
    while (rankList.size() < list.size())
        rankList.push_back(std::make_shared<BorderRankData>(0, list[rankList.size()]));
    // A shorter list drops the rows beyond it: they would show players the server no longer ranks.
    rankList.resize(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The rank comes from the order of the server's list: index 0 is rank 1.
        rankList[i]->rank(static_cast<int32_t>(i) + 1);
        rankList[i]->playerData(list[i]);
    }
}

// Copies the rank from the row with the own role id. It needs both the list and the own row, so it
// is called from each place where one of them changes, and it leaves the rank as it is when no row
// matches.
void Module_Bordlands::SetSelfRank() {
    if (rankList.empty() || !selfData) return;
    for (const auto& row : rankList)
        if (row && row->roleId() == selfData->roleId()) selfData->rank(row->rank());
}

}  // namespace bordlands
