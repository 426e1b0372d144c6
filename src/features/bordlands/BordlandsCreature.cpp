/*
 * Drives one map walker per frame and sets up the monster kind. For a monster, the loader stores
 * the type, the record and the two action hashes; creating the head panel then starts the first
 * pause. From there a cycle runs: the pause elapses, the base walker picks a target through the
 * virtual hook, and on arrival the pause is drawn anew. The battle flag is shared by all of this,
 * since it halts the update, drives the head mark and stops or restarts the pause clock.
 */
#include "features/bordlands/BordlandsCreature.h"

#include <cmath>

#include "core/Logger.h"
#include "engine/platform/Random.h"
#include "engine/scene/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Clock.h"
#include "engine/ui/Graphic.h"
#include "features/bordlands/Module_Bordlands.h"
#include "level/Level.h"
#include "features/bordlands/BordlandsParts.h"

namespace bordlands {

int32_t BordlandsCreature::moveMentKey() const {
    const auto m = Module_Bordlands::instance();
    return m ? m->moveMentKey : 0;
}

// For a monster the flag also sets the pause clock: -1 while fighting, the present time otherwise,
// so leaving battle begins a full pause rather than resuming the old one.
void BordlandsCreature::isInBattle(bool value) {
    m_isInBattle = value;
    if (playerType == BordLandCreatureType::Monster) m_lastMonsterMoveTime = value ? -1.0f : Now();
    if (m_headPanel && m_headPanel->battleImage) m_headPanel->battleImage->SetActive(value);
}

void BordlandsCreature::OnEnable() { isInBattle(false); }

// Must run before CreateHeadPanel, which reads the type to hide the name and start wandering. With
// null data the type and animator are still set, but the action hashes keep their former values.
void BordlandsCreature::LoadMonsterRuntimeAnimator(const std::string& animatorName,
                                                   const std::shared_ptr<net::PNmlMonster>& data) {
    playerType = BordLandCreatureType::Monster;
    m_monsterData = data;
    useStateMachine = false;
    // A monster's model may come without an animation controller: the walker then plays its states on one of its
    // own.
    if (!animator)
        if (auto go = gameObject()) animator = go->GetOrAddComponent<engine::Animator>();
    if (animator) {
        if (auto asset = level::Level::GetPreloadObjectStatic(animatorName, false))
            if (auto source = asset->GetComponent<engine::Animator>()) animator->SetController(source->controller());
        animator->SetEnabled(true);
    }
    if (!data) return;
    m_standHash = engine::Animator::StringToHash(data->standAction);
    m_runHash = engine::Animator::StringToHash(data->moveAction);
    // A state missing from the controller is only logged; its hash stays stored and loading goes
    // on.
    if (!animator || !animator->HasState(0, m_standHash))
        core::Logger::LogError(
            "[recv server data ID = {0} stand action = {1}] cannot be finded in animator_borderlandr", data->monster,
            data->standAction);
    if (!animator || !animator->HasState(0, m_runHash))
        core::Logger::LogError("[recv server data ID = {0} move action = {1}] cannot be finded in animator_borderland",
                               data->monster, data->moveAction);
}

// An even draw such as 4 faces BACK at 270 degrees, an odd one such as 7 faces FORWARD at 90.
void BordlandsCreature::SetMonsterRandomDir() {
    const int32_t draw = engine::Random::Range(0, 10);
    direction = draw % 2 == 0 ? core::CreatureDirection::BACK : core::CreatureDirection::FORWARD;
    if (auto t = transform())
        t->SetEulerAngles(engine::Vector3{0, direction == core::CreatureDirection::FORWARD ? 90.0f : 270.0f, 0});
}

void BordlandsCreature::UpdatePlayerMovement() { WalkToTarget(); }

// A monster's pause runs on the real-time clock from its last walk (none while in battle).
void BordlandsCreature::UpdateMonsterMovement() {
    // The sign test matters: with the stamp at -1 and the clock at 20, the difference of 21 would
    // otherwise count as a finished pause.
    Wander(m_lastMonsterMoveTime >= 0 && Now() - m_lastMonsterMoveTime >= m_monsterMoveInterval);
}

void BordlandsCreature::ResetMonsterMoveData() {
    isCheckInterval = true;
    m_monsterMoveInterval = engine::Random::Range(randomMoveTime[0], randomMoveTime[1]);
    // Going through the setter restamps the clock, so the interval just drawn counts from now:
    // arriving at 100 with 4.5 drawn, the next walk is due at 104.5. Record state 2 puts the
    // monster in battle instead.
    isInBattle(m_monsterData && m_monsterData->state == 2);
    moveState(0);
}

void BordlandsCreature::GetMonsterTargetPos() {
    // One radius is drawn for both axes, and the target height is always 0.
    const float r = engine::Random::Range(randomMoveRadius[0], randomMoveRadius[1]);
    const auto t = transform();
    const engine::Vector3 at = t ? t->position() : engine::Vector3{};
    targetPos = engine::Vector3{GetTargetPosValue(at.x, r, true), 0, GetTargetPosValue(at.z, r, false)};
}

void BordlandsCreature::CreateHeadPanel() {
    PVECreatureBehavior::CreateHeadPanel();
    if (m_headPanel) {
        if (m_headPanel->NameObj) m_headPanel->NameObj->SetActive(playerType != BordLandCreatureType::Monster);
        if (m_headPanel->nameText) m_headPanel->nameText->SetText(roleInfo ? roleInfo->roleName : std::string());
        if (m_headPanel->battleImage) m_headPanel->battleImage->SetActive(m_isInBattle);
        ResetHeadPanelRotation();
    }
    // Comes last because the reset sets the battle flag, which needs the panel to exist to show
    // its mark.
    if (playerType == BordLandCreatureType::Monster) ResetMonsterMoveData();
}

void BordlandsCreature::Update() {
    if (!liveCreature()) return;
    // Returns ahead of the type switch, so in battle neither input nor wandering is processed for
    // any walker.
    if (m_isInBattle) {
        PlayState(m_standHash);
        return;
    }
    switch (playerType) {
        case BordLandCreatureType::Self:
            CheckMove();
            UpdateSelfMoveMent();
            break;
        case BordLandCreatureType::Player: UpdatePlayerMovement(); break;
        case BordLandCreatureType::Monster: UpdateMonsterMovement(); break;
        default: break;
    }
}

}  // namespace bordlands
