/*
 * Drives a walker on the labyrinth map according to its player type. InitCreatureData stores the
 * creature, then the role record, whose maze state picks the type; the type in turn decides
 * visibility, trigger listening and start position. Update branches on that type to steer the own
 * walker, wander between random pauses, or walk to a target. For the own walker the collider
 * callbacks share m_triggerTime and m_hasDispatchTrigger, so that staying in a trigger dispatches
 * one click event to Module_Labyrinth.
 */
#include "features/labyrinth/LabyrinthCreature.h"

#include <cmath>

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "combat/collision/ColliderTriggerListener.h"
#include "combat/attack/CreatureCollider.h"
#include "combat/creature/Creature.h"
#include "combat/monster/PetCreature.h"
#include "combat/view/CreatureBehaviour.h"
#include "core/Logger.h"
#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Clock.h"
#include "engine/ui/Graphic.h"
#include "features/records/PropItemInfo.h"
#include "features/labyrinth/Module_Labyrinth.h"
#include "level/Level.h"
#include "net/messages/RecordHelpers.h"

namespace labyrinth {

namespace {
float GameClock() { return engine::Time::time(); }
}  // namespace

int32_t LabyrinthCreature::moveMentKey() const {
    const auto m = Module_Labyrinth::instance();
    return m ? m->moveMentKey : 0;
}

// Acts only on a change, so a repeated report of the same state neither restarts the wander pause
// nor sends the walker back to the origin. None and InPveBattle fall to the default and stay
// hidden.
void LabyrinthCreature::playerType(LabyrinthCreatureType type) {
    if (type == m_playerType) return;
    m_playerType = type;
    const auto m = Module_Labyrinth::instance();
    // Without the module other players count as shown; the own walker ignores this setting.
    const bool othersShown = !m || m->playerVisible();
    bool shown = false;
    switch (type) {
        case LabyrinthCreatureType::Self: shown = true; break;
        case LabyrinthCreatureType::OutLabyrinth:
            shown = othersShown;
            ResetPlayerMoveData();
            break;
        case LabyrinthCreatureType::InLabyrinth:
            shown = othersShown;
            targetPos = engine::Vector3{};
            CheckTurnBack(targetPos);
            m_isMove = m_isInit = true;
            break;
        default: break;
    }
    if (auto go = gameObject()) go->SetActive(shown);
    // The pet walks beside its owner and is seen exactly when the owner is.
    if (const auto c = liveCreature())
        if (auto pet = c->Pet.get(); pet && pet->gameObject()) pet->gameObject()->SetActive(shown);
}

// The record is stored before the type is derived from it. A null record clears m_roleInfo but
// leaves the type as it was.
void LabyrinthCreature::roleInfo(const std::shared_ptr<net::PMazePlayer>& info) {
    m_roleInfo = info;
    const auto m = Module_Labyrinth::instance();
    if (info && m)
        playerType(static_cast<LabyrinthCreatureType>(m->GetLabyrinthCreatureType(info->roleId, info->mazeState)));
}

void LabyrinthCreature::InitCreatureData(const std::shared_ptr<combat::Creature>& c,
                                         const std::shared_ptr<net::PMazePlayer>& info) {
    // Order matters: the type setter reaches the pet through the creature, and the collider and
    // start position below read the type that roleInfo sets.
    creature = c;
    roleInfo(info);
    if (info && info->fashion)
        if (const auto weapon = boot::ConfigManager::Get<items::PropItemInfo>(info->fashion->weapon))
            LoadPlayerRuntimeAnimator(combat::Creature::GetAnimatorName(weapon->subType, info->gender), weapon->subType,
                                      info->gender);
    CreatePlayerCollider();
    InitPVECreatureBehaviour();
    if (m_playerType == LabyrinthCreatureType::InLabyrinth) {
        creaturePos(info && info->pos ? net::ToVector3(*info->pos) : engine::Vector3{});
    } else if (m_playerType == LabyrinthCreatureType::OutLabyrinth) {
        // m_levelEdge holds the x range in entries 0 and 1 and the z range in entries 2 and 3.
        const auto x = engine::Random::Range(m_levelEdge[0], m_levelEdge[1]);
        const auto z = engine::Random::Range(m_levelEdge[2], m_levelEdge[3]);
        creaturePos(engine::Vector3{x, 0, z});
    }
}

// Starts a pause of random length. With the default range, a draw of 5 at clock 100 makes Update
// pass true to Wander from 105 on.
void LabyrinthCreature::ResetPlayerMoveData() {
    isCheckInterval = true;
    m_playerMoveInterval = engine::Random::Range(randomMoveTime[0], randomMoveTime[1]);
    m_lastPlayerMoveTime = GameClock();
    moveState(0);
}

void LabyrinthCreature::GetPlayerTargetPos() {
    // One radius is drawn and used for both axes; without a transform the position counts as the
    // origin.
    const float r = engine::Random::Range(randomMoveRadius[0], randomMoveRadius[1]);
    const auto t = transform();
    const engine::Vector3 at = t ? t->position() : engine::Vector3{};
    targetPos = engine::Vector3{GetTargetPosValue(at.x, r, true), 0, GetTargetPosValue(at.z, r, false)};
}

void LabyrinthCreature::CreatePlayerCollider() {
    const bool self = m_playerType == LabyrinthCreatureType::Self;
    CreateCollider(self);
    const auto c = liveCreature();
    // Other players' walkers get a collider too, but only the own one listens for triggers.
    if (!self || !c) return;
    const auto view = view::CreatureBehaviour::Of(*c);
    const auto collider = view ? view->collider_() : nullptr;
    const auto object = collider ? collider->gameObject() : nullptr;
    if (!object) return;
    // The listeners hold a weak pointer, so they do not keep the walker alive and do nothing once
    // it is gone. shared_from_this needs the walker to be owned by a shared_ptr already.
    const std::weak_ptr<LabyrinthCreature> weak = std::static_pointer_cast<LabyrinthCreature>(shared_from_this());
    combat::ColliderTriggerListener::AddEnterListener(object, [weak](const auto& other) {
        if (auto w = weak.lock()) w->OnPlayerTriggerEnter(other);
    });
    combat::ColliderTriggerListener::AddStayListener(object, [weak](const auto& other) {
        if (auto w = weak.lock()) w->OnPlayerTriggerStay(other);
    });
    combat::ColliderTriggerListener::AddExitListener(object, [weak](const auto& other) {
        if (auto w = weak.lock()) w->OnPlayerTriggerExit(other);
    });
}

void LabyrinthCreature::CreateHeadPanel() {
    PVECreatureBehavior::CreateHeadPanel();
    if (!m_headPanel) return;
    if (m_headPanel->NameObj) m_headPanel->NameObj->SetActive(true);
    if (m_headPanel->nameText && m_roleInfo) m_headPanel->nameText->SetText(m_roleInfo->roleName);
    ResetHeadPanelRotation();
}

void LabyrinthCreature::OnPlayerTriggerEnter(const std::shared_ptr<engine::Component>&) {
    if (m_playerType != LabyrinthCreatureType::Self) return;
    m_triggerTime = GameClock();
    core::Logger::LogInfo("labyrinth walker entered a trigger at {0}", m_triggerTime);
}

void LabyrinthCreature::OnPlayerTriggerStay(const std::shared_ptr<engine::Component>&) {
    // The latch stops further dispatches until OnPlayerTriggerExit clears it.
    if (m_playerType != LabyrinthCreatureType::Self || m_hasDispatchTrigger) return;
    if (isRunning()) {
        // A start time of 0 means no trigger is being timed. Entered at clock 12 with a configured
        // time of 2, a running walker dispatches on the first stay at 14 or later, and is put into
        // the stand state first.
        if (m_triggerTime > 0 && GameClock() - m_triggerTime >= boot::GeneralConfigInfo::slabyrinthTriggerTime()) {
            PlayState(m_standHash);
            OnPlayerTriggerScene();
        }
    } else if (m_currentStateHash == m_standHash) {
        OnPlayerTriggerScene();
    }
}

void LabyrinthCreature::OnPlayerTriggerExit(const std::shared_ptr<engine::Component>& other) {
    auto go = other ? other->gameObject() : nullptr;
    core::Logger::LogInfo("labyrinth walker left the trigger {0}", go ? go->name() : std::string("(none)"));
    if (m_playerType != LabyrinthCreatureType::Self) return;
    // Clearing both lets the next entry dispatch again with fresh timing.
    m_hasDispatchTrigger = false;
    m_triggerTime = 0;
}

void LabyrinthCreature::OnPlayerTriggerScene() {
    if (auto m = Module_Labyrinth::instance())
        m->DispatchClickEvent(std::static_pointer_cast<LabyrinthCreature>(shared_from_this()));
    m_hasDispatchTrigger = true;
}

void LabyrinthCreature::Update() {
    if (!liveCreature()) return;
    switch (m_playerType) {
        case LabyrinthCreatureType::Self:
            CheckMove();
            UpdateSelfMoveMent();
            break;
        // Outside the labyrinth proper another player's walker pauses on the game clock between walks.
        case LabyrinthCreatureType::OutLabyrinth:
            Wander(m_lastPlayerMoveTime >= 0 && GameClock() - m_lastPlayerMoveTime >= m_playerMoveInterval);
            break;
        case LabyrinthCreatureType::InLabyrinth: WalkToTarget(); break;
        default: break;
    }
}

}  // namespace labyrinth
