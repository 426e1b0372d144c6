#pragma once
// The module that plays every computer-controlled fighter of a battle (monsters, players fighting by
// themselves, robots and pets). Per creature it keeps the AI record, the locked enemy, the band it is
// in with its step, use counts of random behaviours and a decision countdown. It acts only from its own
// logic update and the creatures' "OnCreatureEnterState", and only through StateMachine::TranslateTo and
// the move intent. Every draw comes from the battle's generator in a fixed order, every table is
// ordered (by the creature's life), so lock-step peers make the same decisions.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "combat/action/AIConfig.h"
#include "combat/creature/CreatureFields.h"
#include "core/Hook.h"
#include "core/Live.h"
#include "core/Module.h"
#include "core/Vector.h"

namespace action {
class StateMachineState;
}

namespace combat {

class Creature;
class MonsterCreature;

class Module_AI : public core::ModuleOf<Module_AI> {
public:
    using AIConfig = action::AIConfig;

    static constexpr int32_t kPetAIId = 3001;
    static constexpr const char* STATE_STAND_NAME = "StateStand";
    static constexpr int32_t IgnoreTurnStateIDs[] = {2, 7};

    struct SelectAICreature {
        core::Ref<Creature> creature;
        double selectTime = 0;  // -1 acting, 0 decide at the next update, > 0 countdown (s)
        double duraction = 0;
    };
    struct StratergyCache {
        const AIConfig::AIStratergy* stratergy = nullptr;
        uint32_t order = 1;
        uint32_t max() const { return stratergy ? stratergy->maxOrder : 0; }
        uint32_t min() const { return stratergy ? stratergy->minOrder : 0; }
        bool IsSameCache(int32_t key) const { return stratergy && stratergy->distance == key; }
    };
    struct StratergyUsedCountData {
        int32_t distance = 0, group = 0;
        std::string behaviourState;
        int32_t useCount = 1;
    };
    struct PauseMonsterData {
        int32_t monsterId = -1, groupId = -1;
        bool IsContain(const MonsterCreature& monster) const;
        bool operator==(const PauseMonsterData&) const = default;
    };

    // Stage and level services the module reads; bound by the stages and levels.
    static core::Hook<bool()> stageEnded;  // the stage's events have ended
    static core::Hook<bool()> stageCountDownPaused;
    static core::Hook<void()> clearStageCache;  // at StartAI
    static core::Hook<bool()> levelIsNormal;    // the current level is a non-battle level
    static core::Hook<int32_t(const Creature&)> mapMoveState;
    // ---- lifecycle ----
    void StartAI();
    void SafeStartAI() {
        if (!m_isStartAI) StartAI();
    }
    bool IsStartAI() const { return m_isStartAI; }
    void CloseAI();
    void SetAllAIPauseState(bool isPause) { pauseAI = isPause; }

    // ---- registering ----
    void AddMonsterAI(const std::shared_ptr<MonsterCreature>& monster);
    void InitMonsterAI(const std::vector<std::shared_ptr<MonsterCreature>>& monsters);
    void AddPlayerAI(const std::shared_ptr<Creature>& player);
    void AddPetAI(const std::shared_ptr<Creature>& pet);
    void RemovePlayerAI(const std::shared_ptr<Creature>& player);
    void RemovePetAI(const std::shared_ptr<Creature>& pet) { RemovePlayerAI(pet); }
    void RemovMonsterAI(const std::shared_ptr<MonsterCreature>& monster);
    void RemoveAICache(const std::shared_ptr<Creature>& c) { RemoveCreaturFromSelectAIList(c); }
    bool Contains(const std::shared_ptr<Creature>& c) const;
    void AddCreatureToCampDic(const std::shared_ptr<Creature>& c);
    void RemoveCreatureFromCampDic(const std::shared_ptr<Creature>& c);
    void SortCreatureCamp(CreatureCamp camp);
    void HandlePauseMonsterData(bool pause, int32_t monsterId, int32_t groupId);

    // ---- queries and actions ----
    void ChangeLockEnermy(const std::shared_ptr<Creature>& c, bool isForceTarget);
    void ChangeTurn(const std::shared_ptr<Creature>& c);
    std::shared_ptr<Creature> GetLockEnermy(const Creature& c) const;
    // The creature locks nobody until it picks again.
    void ClearLockEnermy(const Creature& c) { m_lockEnermyDic.erase(KeyOf(c)); }
    static int32_t GetDirection(const Creature* ori, const Creature* target);
    double GetCreatureSelectAITime(const std::shared_ptr<Creature>& c) const;
    // The distance in tenths along x; with `checkDir`, a cornered target's border code (-2 left, -1 right).
    int32_t GetDistance(const Creature& ori, const Creature& lock, bool checkDir) const;
    // |ax − bx| in tenths: rounded at four decimals (halves to even), then truncated.
    static int32_t Tenths(double ax, double bx);
    // GetDistance without border codes, for callers with or without the module.
    static int32_t PlainDistance(const Creature& ori, const Creature& target);
    bool CanCheckChangeTurn(const action::StateMachineState* state, const Creature* c) const;
    void AddCreatureToSelectAIList(const std::shared_ptr<Creature>& c, double dur);
    void RemoveCreaturFromSelectAIList(const std::shared_ptr<Creature>& c);

    // ---- behaviour choice ----
    const AIConfig::AIBehaviour* GetAIBehaviour(const std::shared_ptr<Creature>& lock,
                                                const std::shared_ptr<Creature>& c);
    int32_t GetStratergyUsedCount(const Creature& c, const AIConfig::AIStratergy& band, const std::string& state) const;
    void SelectNewAIForCreature(const std::shared_ptr<Creature>& c);
    void OperateAI(const std::shared_ptr<Creature>& c, const AIConfig::AIBehaviour* behaviour);

    void OnUpdate(int32_t diff) override;

    bool pauseAI = false;
    core::Vector2_ m_aiBorder;

    // Trace hooks of levels and stages: they write nothing.
    void ResetAILog() {}
    void SaveAILog() {}

protected:
    void OnDestroy() override;

private:
    using Key = uint64_t;  // a creature's life: stable, ordered and equal on every peer
    struct Registered {
        core::Ref<Creature> creature;
        std::shared_ptr<AIConfig> config;
    };
    static Key KeyOf(const Creature& c);
    void ClearTables();
    void Listen(Creature& c, bool monster);
    void Unlisten(Creature& c, bool monster);
    void OnMonsterEnterState(Creature& c);
    void OnPlayerEnterState(Creature& c);
    void DoEnterState(const std::shared_ptr<Creature>& c);
    bool MayDecide(const Creature& c) const;
    bool IsPaused(const Creature& c) const;
    bool WarnIfStopped() const;
    void StopRunning(Creature& c) const;
    std::shared_ptr<Creature> GetLockEnermyCreature(const Creature& c, const std::vector<core::Ref<Creature>>& enemies);
    std::shared_ptr<Creature> GetRandomLockEnermy(const std::vector<core::Ref<Creature>>& enemies);
    bool IsSameLoopAnim(Creature& c, const Creature* lock, const AIConfig::AIBehaviour& b);
    void SetRunDirection(Creature& c, const Creature& lock, const AIConfig::AIBehaviour& b);
    const AIConfig::AIBehaviour* GetNewStratergy(const AIConfig& config, int32_t key, int32_t group);
    const AIConfig::AIBehaviour* GetSingleStratergy();
    const AIConfig::AIBehaviour* GetRandomSingleStratergy();
    bool ConditionsHold(const AIConfig::SingleAIStratergy& s) const;
    void AddStratergyCount(const Creature& c, const AIConfig::AIStratergy& band, const std::string& state);

    std::map<Key, Registered> m_monsterAIDic;
    std::map<Key, std::vector<StratergyUsedCountData>> m_stratergyUseCountDic;
    std::map<Key, StratergyCache> m_stratergyCacheDic;
    std::map<Key, core::Ref<Creature>> m_lockEnermyDic;
    std::vector<SelectAICreature> m_selectAICreatureDic;
    std::map<CreatureCamp, std::vector<core::Ref<Creature>>> m_creatureCampDic;
    std::vector<PauseMonsterData> m_pauseMonsters;
    bool m_isStartAI = false;
    // Working slots of one choice.
    Creature* m_tempLockCre = nullptr;
    Creature* m_tempTarCre = nullptr;
    StratergyCache* m_tempStratergyCache = nullptr;
    std::vector<AIConfig::SingleAIStratergy*> m_candidates;
};

}  // namespace combat
