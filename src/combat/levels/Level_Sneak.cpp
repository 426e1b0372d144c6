#include "combat/levels/Level_Sneak.h"

#include <algorithm>

#include "boot/config/ConfigManager.h"
#include "combat/action/CombatConfig.h"
#include "combat/ai/Module_AI.h"
#include "combat/assets/MoveSetAssets.h"
#include "combat/buff/Buff.h"
#include "combat/buff/BuffInfo.h"
#include "combat/creature/Creature.h"
#include "combat/damage/DamageInfo.h"
#include "combat/levels/BattleAssets.h"
#include "combat/levels/LevelViews.h"
#include "core/EventManager.h"
#include "core/Handler.h"
#include "core/Logger.h"
#include "net/messages/Records.h"

namespace combat {

// These definitions bind nothing. The level calls the hooks without testing them, so binding
// belongs before preloading, which is their first use.
core::Hook<std::optional<std::pair<float, float>>()> SneakServices::labyrinthRates{"SneakServices::labyrinthRates"};
core::Hook<std::shared_ptr<CreatureInfo>()> SneakServices::opponentInfo{"SneakServices::opponentInfo"};
core::Hook<std::string()> SneakServices::opponentName{"SneakServices::opponentName"};
core::Hook<std::string()> SneakServices::opponentAvatar{"SneakServices::opponentAvatar"};
core::Hook<int32_t()> SneakServices::opponentProto{"SneakServices::opponentProto"};
core::Hook<std::vector<int32_t>()> SneakServices::opponentBuffs{"SneakServices::opponentBuffs"};
core::Hook<std::shared_ptr<net::PFashion>()> SneakServices::opponentFashion{"SneakServices::opponentFashion"};
core::Hook<std::shared_ptr<net::PItem>()> SneakServices::opponentPet{"SneakServices::opponentPet"};
core::Hook<std::vector<int32_t>()> SneakServices::ownBuffs{"SneakServices::ownBuffs"};
core::Hook<std::optional<std::vector<int32_t>>()> SneakServices::propIds{"SneakServices::propIds"};
core::Hook<void(bool success)> SneakServices::sendSneakOver{"SneakServices::sendSneakOver"};
core::Hook<bool()> SneakServices::isSneakSuccess{"SneakServices::isSneakSuccess"};
core::Hook<void(float health, float rage)> SneakServices::recordStartRates{"SneakServices::recordStartRates"};
core::Hook<void()> SneakServices::pauseCountDown{"SneakServices::pauseCountDown"};
core::Hook<void(Creature&, const std::string& effect)> SneakServices::playEffect{"SneakServices::playEffect"};

namespace {

// Appends to the list and passes over ids that have no BuffInfo row.
void AddBuffAssets(const std::vector<int32_t>& ids, std::vector<std::string>& assets) {
    for (int32_t id : ids)
        if (auto info = boot::ConfigManager::Get<BuffInfo>(id)) info->GetAllAssets(assets);
}

}  // namespace

// Keyed by propId because the ids from propIds are looked up here directly. If two rows share a
// propId, the later one wins.
void Level_Sneak::FillPropBuffs() {
    // Filled anew for each duel: a row seen again replaces its entry.
    for (const auto& row : boot::ConfigManager::GetAll<PropToBuffInfo>()) m_propToBuffDic[row->propId] = row;
}

std::vector<std::string>& Level_Sneak::OnBuildPreloadAssets(std::vector<std::string>& assets) {
    Level_Battle::OnBuildPreloadAssets(assets);
    const auto fashion = SneakServices::opponentFashion();
    // The opponent's weapon state machine: class 0, gender 1, no off hand, full form.
    if (fashion)
        if (const auto weapon = LevelViews::weaponItem(fashion->weapon))
            action::MoveSetAssets::GetAllAssets(weapon->type, -1, assets, 0, 1, weapon->ID, -1, false, false);
    AddBuffAssets(SneakServices::ownBuffs(), assets);
    AddBuffAssets(SneakServices::opponentBuffs(), assets);
    BattleAssets::AddClassModels(SneakServices::opponentProto(), assets);
    if (fashion) {
        BattleAssets::fashionAssets(fashion, assets);
        for (auto& name : LevelViews::weaponAnimators(*fashion)) assets.push_back(std::move(name));
    }
    // An itemId of 0 counts as no pet.
    if (const auto pet = SneakServices::opponentPet(); pet && pet->itemId != 0)
        BattleAssets::itemPetAssets(*pet, assets);
    const auto props = SneakServices::propIds();
    // Without props the table is not filled, and RefreshAllBuff then has nothing to apply either.
    if (!props || props->empty()) return assets;
    FillPropBuffs();
    // A prop may bring a buff, an effect, both or neither, and a buffId of 0 or less means no
    // buff. A row with buffId 0 and a named effect adds just that effect; an id without a row adds
    // nothing.
    for (int32_t id : *props) {
        auto it = m_propToBuffDic.find(id);
        if (it == m_propToBuffDic.end()) continue;
        if (it->second->buffId > 0)
            if (auto buff = boot::ConfigManager::Get<BuffInfo>(it->second->buffId)) buff->GetAllAssets(assets);
        if (!it->second->effect.empty()) assets.push_back(it->second->effect);
    }
    return assets;
}

// The base call comes first because it provides m_player. The player may still be missing, so each
// later use tests for it.
void Level_Sneak::OnCreateCreatures() {
    Level_Battle::OnCreateCreatures();
    core::EventManager::AddEventListener("OnCreatureDead", this, &Level_Sneak::OnCreatureDead);
    if (m_player) {
        if (const auto rates = SneakServices::labyrinthRates()) {
            const int32_t max = m_player->maxHealth();
            // Turns the stored health percentage into the damage that leads to it. With a maximum
            // of 1000, a rate of 25 gives 750 damage. A rate of 0 gives 1000, which the clamp cuts
            // to 999 for a player at full health; a rate above 100 turns negative and becomes 0.
            int32_t damage = static_cast<int32_t>(static_cast<float>(max) * (1.0f - rates->first / 100.0f));
            // A stored rate of 0 would start the duel dead: the player keeps at least 1 health.
            damage = std::clamp(damage, 0, std::max(0, m_player->health() - 1));
            if (damage > 0) m_player->TakeDamage(nullptr, DamageInfo::CreatePreCalculate(damage));
            m_player->rage(rates->second);
        }
    }
    auto ai = Module_AI::instance();
    // Started in every duel, since the opponent itself is driven by the AI.
    if (ai) ai->StartAI();
    if (auto pet = m_player ? m_player->Pet.get() : nullptr; pet && ai) ai->AddPetAI(pet);

    auto info = SneakServices::opponentInfo();
    if (!info) {
        // Without the opponent's fashion there is no one to fight: the duel is refused as lost.
        core::Logger::LogError("Level_Sneak: the sneak answer describes no armed opponent; the duel is reported lost");
        // No result state is entered here: the answer to this report brings it through
        // OnSneakOver.
        SneakServices::sendSneakOver(false);
        return;
    }
    const int32_t proto = SneakServices::opponentProto();
    m_enermy = Creature::Create(info, engine::Vector3(5, 0, 0), engine::Vector3{0, 90, 0}, false, "hero2",
                                SneakServices::opponentName(), true, true);
    // Without an opponent creature the rest of the setup, including the recorded start rates, is
    // skipped.
    if (!m_enermy) return;
    m_enermy->isRobot = true;
    m_enermy->SetName("enermy_robot");
    m_enermy->direction(core::CreatureDirection::BACK);
    m_enermy->avatar = SneakServices::opponentAvatar();
    m_enermy->roleProto = proto;
    LevelViews::dressFashion(*m_enermy, SneakServices::opponentFashion());
    if (auto pet = CreateItemPet(m_enermy, SneakServices::opponentPet()); pet && ai) ai->AddPetAI(pet);
    // The opponent's buffs are applied at creation, while the props' buffs on the player wait for
    // OnLoadComplete.
    for (int32_t id : SneakServices::opponentBuffs()) Buff::Create(id, m_enermy, nullptr, 0, -1, 1);
    if (ai) {
        ai->AddCreatureToCampDic(m_enermy);
        if (m_player) ai->AddCreatureToCampDic(m_player);
        ai->AddPlayerAI(m_enermy);
    }
    BattleLevelServices::enableCamera(false);
    const auto start = action::CombatConfig::spvpStart();
    BattleLevelServices::cameraLookTo((start.x() + start.y()) * 0.5);
    // Recorded last, after the labyrinth damage and rage were applied, so the statistics hold the
    // rates the duel really starts with.
    if (m_player) SneakServices::recordStartRates(m_player->healthRate(), m_player->rageRate());
}

void Level_Sneak::OnLoadComplete() {
    Level_Battle::OnLoadComplete();
    RefreshAllBuff();
}

// Walks the same ids and table as the preloading, with the same tests, so the buffs and effects
// used here are those whose assets were requested there. Nothing happens without props or a
// player.
void Level_Sneak::RefreshAllBuff() {
    const auto props = SneakServices::propIds();
    if (!props || !m_player) return;
    for (int32_t id : *props) {
        auto it = m_propToBuffDic.find(id);
        if (it == m_propToBuffDic.end()) continue;
        if (it->second->buffId > 0)
            if (auto buff = boot::ConfigManager::Get<BuffInfo>(it->second->buffId))
                Buff::Create(buff, m_player, nullptr, 0, -1, 1);
        if (!it->second->effect.empty()) SneakServices::playEffect(*m_player, it->second->effect);
    }
}

void Level_Sneak::OnPrepareStateUpdate(int32_t) { StepDuelPreparation(); }

void Level_Sneak::OnEnterState(int32_t oldMask, BattleStates state) {
    Level_Battle::OnEnterState(oldMask, state);
    auto ai = Module_AI::instance();
    // Paused outside the fight and resumed in it, or the opponent never acts.
    if (ai) ai->SetAllAIPauseState(!IsState(BattleStates::Fighting));
    // The second pause does not look at Fighting, so the AI stops at the result even if that state
    // is still set beside it.
    if (state == BattleStates::Winning || state == BattleStates::Losing) {
        SneakServices::pauseCountDown();
        if (ai) ai->SetAllAIPauseState(true);
    }
}

void Level_Sneak::OnCreatureDead(core::Event_&) {
    // A missing player counts as dead. If both sides are at 0 health, the opponent is taken as the
    // survivor and SendSneakEnd reports a loss.
    const bool playerDead = !m_player || m_player->health() <= 0;
    if (auto survivor = playerDead ? m_enermy : m_player) survivor->AddInvincibleCount(1);
    SendSneakEnd();
    // Halts the countdown, so that a time-out does not report a loss after the death has already
    // been reported.
    m_pauseTimer = true;
    EnterState(BattleStates::SlowMotion);
}

// Success needs a player with health left, so a missing player reports false.
void Level_Sneak::SendSneakEnd() { SneakServices::sendSneakOver(m_player && m_player->health() > 0); }

// Running out of time is a loss whatever health either side has left.
void Level_Sneak::OnBattleTimerEnd() { SneakServices::sendSneakOver(false); }

void Level_Sneak::OnSneakOver() {
    // An answer during the slow motion is not lost: OnSlowMotionStateUpdate asks isSneakSuccess
    // itself when the slow motion ends.
    if (IsState(BattleStates::SlowMotion)) return;
    EnterState(SneakServices::isSneakSuccess() ? BattleStates::Winning : BattleStates::Losing);
}

void Level_Sneak::OnSlowMotionStateUpdate(int32_t) {
    if (!StepSlowMotionTimeScale()) return;
    // Once the time scale has run its course, the result still waits until one of the two is
    // realDead, and is tried again at the next update.
    if (!(m_player && m_player->realDead) && !(m_enermy && m_enermy->realDead)) return;
    QuitState(BattleStates::SlowMotion);
    EnterState(SneakServices::isSneakSuccess() ? BattleStates::Winning : BattleStates::Losing);
}

void Level_Sneak::OnDestroy() {
    Level_Battle::OnDestroy();
    m_enermy.reset();
    // Needs no check for a started AI, unlike the PVP level, because creating the creatures starts
    // it whenever the module exists.
    if (auto ai = Module_AI::instance()) ai->CloseAI();
}

void Level_Sneak::PoolReset() {
    Level_Battle::PoolReset();
    m_enermy.reset();
    // The prop table outlives OnDestroy and is emptied here, so a pooled level carries no rows
    // into its next duel.
    m_propToBuffDic.clear();
}

}  // namespace combat
