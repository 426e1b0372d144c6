#pragma once
// The creature kind of the stages' enemies (and friendly or neutral stage actors): built from a
// monster record and one level row of its attribute table with the stage's difficulty corrections.
// The monster and attribute records belong to the stages; they reach this layer as plain values.
// Also the room-index counter that gives every computer-driven creature a unique team index.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combat/creature/Creature.h"
#include "core/Hook.h"
#include "engine/math/Vector.h"
#include "engine/scene/GameObject.h"
#include "net/messages/Records.h"

namespace engine {
class Slider;
}

namespace combat {

// What a monster takes from its monster record.
struct MonsterSpec {
    int32_t ID = 0;
    std::string name;
    std::optional<std::vector<std::string>> models;
    int32_t gender = 0;
    std::string avatar, montserAvatar, info;
    int32_t avatarBox = 0;
    core::Vector2_ colliderSize, hitColliderSize;
    double colliderOffset = 0, hitColliderOffset = 0;
    float scale = 0;
    int32_t AttributeConfigId = 0;
    int32_t montserStateMachineId = 0;
    int32_t AIId = 0;
    double moveSpeed = 42;
    bool ignoreTurn = false, deathAppear = false;
    int32_t monsterType = 0;                // 0 normal, 1 scene actor, 2 destructible
    engine::Vector2 bloodOffset{0, 2};      // the health bar's place: x along the depth, y the height
    engine::Vector2 bloodBarSize{180, 16};  // the health bar's width and height; both 0: no bar
};

// One level row of a monster attribute table.
struct MonsterAttributeRow {
    int32_t level = 0;
    double health = 0, attack = 0, defence = 0, critical = 0, criticalMul = 0, resilience = 0, firm = 0,
           attackSpeed = 0;
};

// The difficulty corrections of a stage.
struct MonsterCorrection {
    bool levelCorrection = false;
    double aggressiveCorrection = 0, defensiveCorrection = 0;
    // The level corrected monsters take; the local role's when unset.
    std::optional<int32_t> level;
};

// The scene object of a creature kind on a new root with its morph children, placed; none (logged by
// the caller with `what`) when the main model does not load.
template <class T>
std::shared_ptr<T> SpawnCreature(const std::string& name, const std::optional<std::vector<std::string>>& models,
                                 const engine::Vector3& pos, const engine::Vector3& rot) {
    auto root = engine::GameObject::Create(name);
    if (!Creature::CreateMorphNodes(models, root)) {
        engine::Destroy(root);
        return nullptr;
    }
    root->transform()->SetPosition(pos);
    root->transform()->SetEulerAngles(rot);
    auto c = core::SceneObject::Create<T>(name, root, true);
    if (!c) {
        engine::Destroy(root);
        return nullptr;
    }
    for (std::size_t i = 0; i < 2; ++i) c->m_morphNodes[i] = root->Find(Creature::MORPH_NODE_NAMES[i]);
    // A pooled object may have died in its last life: the new creature starts alive, its buffs running.
    c->isDead = c->realDead = false;
    c->pauseBuffUpdate = false;
    return c;
}

class MonsterCreature : public Creature {
public:
    // The monster record of an ID; bound by the stages.
    static core::Hook<std::optional<MonsterSpec>(int32_t monsterID)> monsterSpec;
    // The first monster record whose first model is `model`; bound by the stages.
    static core::Hook<std::optional<MonsterSpec>(const std::string& model)> monsterSpecOfModel;
    // The current level's health-bar template (the first of the stage's UI assets); none: no bars.
    static core::Hook<std::shared_ptr<engine::GameObject>()> healthBarTemplate;
    // The rows of an attribute table, and the ID actually used (the first table when `id` is missing; -1: none).
    struct AttributeTable {
        int32_t usedID = -1;
        std::vector<MonsterAttributeRow> rows;
    };
    static core::Hook<AttributeTable(int32_t attributeID)> attributeTable;
    // The local player's role level, for stages with level correction; bound by character growth.
    static core::Hook<int32_t()> playerLevel;

    static std::shared_ptr<MonsterCreature> CreateMonster(int32_t monsterID, int32_t group, int32_t level,
                                                          const engine::Vector3& pos, const engine::Vector3& rot,
                                                          const std::optional<MonsterCorrection>& stage,
                                                          const std::string& name, const std::string& uiName,
                                                          bool needHealthBar = false);
    // As above from a record already at hand.
    static std::shared_ptr<MonsterCreature> CreateMonster(const MonsterSpec& spec, int32_t group, int32_t level,
                                                          const engine::Vector3& pos, const engine::Vector3& rot,
                                                          const std::optional<MonsterCorrection>& stage,
                                                          const std::string& name, const std::string& uiName,
                                                          bool needHealthBar = false);
    // A roaming monster of the open map from its server record: its mesh as the only model, no
    // combat configuration, no move set; walked by the map mode.
    static std::shared_ptr<MonsterCreature> CreateBordlandMonster(const std::shared_ptr<net::PNmlMonster>& monsterData,
                                                                  const engine::Vector3& pos,
                                                                  const engine::Vector3& rot, const std::string& name,
                                                                  const std::string& uiName);
    // The small health bar over a monster, when its record gives the bar a size and the level has a template.
    static void CreateMonsterHealthSlider(const std::shared_ptr<MonsterCreature>& monster, const MonsterSpec& info);

    static void ResetMonsterRoomIndex();
    // The counter, then one more; wraps like the 32-bit counter it is.
    static int32_t GetMonsterRoomIndex();
    // The camp a stage group stands for: -2 players, below -2 none, -1 and above monsters.
    static CreatureCamp CampOfGroup(int32_t group);

    void UpdateConfig(const MonsterSpec& spec, const MonsterAttributeRow& row, double aggressive, double defensive);

    bool isForceDirection() const { return m_forceDirection != 0; }
    int32_t forceDirection() const { return m_forceDirection; }
    void forceDirection(int32_t value);
    bool ignoreAITurn() const { return monsterInfo && monsterInfo->ignoreTurn; }
    int32_t monsterType() const { return monsterInfo ? monsterInfo->monsterType : 0; }
    bool isDestructible() const { return monsterType() == 2; }
    bool deathAppear() const { return monsterInfo && monsterInfo->deathAppear; }
    int32_t AIId() const { return monsterInfo ? monsterInfo->AIId : 0; }
    void SetCreatureEnable(bool enable);
    // The bar shows the health rate; called by the battle screens when health changes.
    void RefreshMonsterHealthBar();
    void SetHealthBarVisible(bool visible);
    const std::shared_ptr<engine::GameObject>& healthBarParent() const { return m_healthBarParent; }

    using Creature::direction;
    void direction(core::CreatureDirection value) override;
    void UpdateInputActions() override {}
    void OnEnterState(action::StateMachineState* old, action::StateMachineState* now, float overrideBlendTime) override;

    uint64_t monsterUID = 0;
    int32_t monsterId = 0;
    int32_t monsterGroup = 0;
    int32_t monsterLevel = 0;
    bool isBoss = false;
    bool isSendDeathCondition = false;
    std::optional<MonsterSpec> monsterInfo;
    std::shared_ptr<engine::Slider> monsterHealthSlider;  // may be absent
    bool getReward = false;

protected:
    void PoolReset() override;

private:
    static inline int32_t s_roomIndex = INT32_MIN;
    int32_t m_forceDirection = 0;
    std::shared_ptr<engine::GameObject> m_healthBarParent;  // a child of the monster's node
};

}  // namespace combat
