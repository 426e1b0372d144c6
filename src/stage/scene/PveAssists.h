#pragma once
// Four smaller script behaviours of a PVE stage: the assistant who fights on the player's side (an NPC or another
// player chosen before the stage), "little" monsters summoned outside the unit's pool, moving monsters along the
// level, and the tutorial guide's hook. The PVE level owns one and tells it, through the port, what it keeps
// itself: the monster groups and the set-up that placed monsters share with little ones.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Hook.h"
#include "core/Vector.h"
#include "stage/SceneBehaviours.h"

namespace combat {
class Creature;
class Level_Battle;
class MonsterCreature;
struct MonsterCorrection;
}  // namespace combat

namespace stage {

class StageInfo;

class PveAssists {
public:
    // What the level keeps of the monsters; unset entries mean none of that.
    struct Port {
        // The live monsters of a group and id (-1 any), as filed by the level.
        std::function<std::vector<std::shared_ptr<combat::MonsterCreature>>(int32_t group, int32_t monsterId)>
            targetGroupMonsters;
        // Born state, turn and initial buffs exactly as for a placed monster.
        std::function<void(const std::shared_ptr<combat::MonsterCreature>&)> bornAndBuffs;
        // The listeners of a placed monster except the two death ones (no kill count, no boss reward).
        std::function<void(const std::shared_ptr<combat::MonsterCreature>&)> listenLittle;
        // The level's edges (x left, y right); the owner's when unset.
        std::function<core::Vector3_()> levelEdge;
        // The monster ID of an NPC record; none without the record.
        std::function<std::optional<int32_t>(int32_t npcId)> npcMonsterId;
        // A creature's fighting pet, when it has one.
        std::function<std::shared_ptr<combat::Creature>(const combat::Creature&)> petOf;
        // Filed in its group (and its avatar shown when the level allows it).
        std::function<void(const std::shared_ptr<combat::MonsterCreature>&)> fileMonster;
    };
    // The running stage's monster correction (level and attribute corrections); none without a stage. In a room
    // every client makes the same monsters: corrected levels are the leader's from the room's records.
    static std::optional<combat::MonsterCorrection> StageCorrection();

    // `assistant` is where the level keeps its assistant; the object's own slot when none is given.
    PveAssists(combat::Level_Battle& owner, Port port, std::shared_ptr<combat::Creature>* assistant = nullptr)
        : m_owner(owner), m_port(std::move(port)), m_assist(assistant ? assistant : &m_ownAssist) {}
    PveAssists(const PveAssists&) = delete;
    PveAssists& operator=(const PveAssists&) = delete;

    void OnCreateAssistMember(const SCreateAssistantBehaviour* b);
    void OnCreateAssistMember(int64_t logicId, float reletivePos, const std::string& bornState);
    // Reached from the developer window; does nothing.
    void CreateAssistMember() {}
    void AssistBornState(const std::string& state);
    // Starts the assistant's AI and logic; nothing without an assistant.
    void AssistStartAI();
    std::shared_ptr<combat::MonsterCreature> OnCreateLittle(const SCreateLittleBehaviour& b);
    void OnMoveMonsterPos(const SMoveMonsterPosBehaviour& b);
    // Outside team mode, guide 45 fills the player's energy.
    void OnStartPVEGuide(const SStartGuideBehaviour& b);

    const std::shared_ptr<combat::Creature>& assistCreature() const { return *m_assist; }
    void Clear() { m_assist->reset(); }
    void SetPort(Port port) { m_port = std::move(port); }

private:
    void MoveTo(combat::Creature& c, double x, double y) const;

    combat::Level_Battle& m_owner;
    Port m_port;
    std::shared_ptr<combat::Creature> m_ownAssist;
    std::shared_ptr<combat::Creature>* m_assist;
};

}  // namespace stage
