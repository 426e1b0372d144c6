#pragma once
// One finish condition of an NPC mission: a target from the mission's config record and a current value, from the
// server's progress, an NPC's bond record or the player's gold by kind. Each evaluation stores its result in
// `FinishedCondition`. Comparisons are made on the mathematical values of the signed target and unsigned current.
#include <cstdint>
#include <memory>

#include "features/npc/NpcTypeID.h"
#include "features/npc/TaskConfig.h"

namespace npc {

class TaskCondition {
public:
    TaskCondition(int32_t value, uint32_t curvalue) : m_targetValue(value), m_curValue(curvalue) {}
    virtual ~TaskCondition() = default;

    int32_t m_targetValue = 0;
    uint32_t m_curValue = 0;
    NpcTypeID m_targetID = NpcTypeID::None;
    bool FinishedCondition = false;
    EnumTaskCondition m_taskCondition = EnumTaskCondition::None;

    virtual bool Execute() = 0;

protected:
    bool Store(bool finished) { return FinishedCondition = finished; }
    // target >= 0 and the current value equals it.
    bool CurEqualsTarget() const { return m_targetValue >= 0 && m_curValue == static_cast<uint32_t>(m_targetValue); }
};

class NoneCondition : public TaskCondition {
public:
    explicit NoneCondition(int32_t value) : TaskCondition(value, 0) {}
    bool Execute() override { return Store(true); }
};

// The task's NPC's mood reaches the target (the selected NPC when the task names none).
class MoodCondition : public TaskCondition {
public:
    explicit MoodCondition(int32_t value) : TaskCondition(value, 0) {}
    bool Execute() override;
};

// The NPC's body power is at most the target.
class EnergCondition : public TaskCondition {
public:
    explicit EnergCondition(int32_t value) : TaskCondition(value, 0) {}
    bool Execute() override;
};

class FinishAllEvent : public TaskCondition {
public:
    explicit FinishAllEvent(int32_t value) : TaskCondition(value, 0) {}
    bool Execute() override { return Store(CurEqualsTarget()); }
};

class ChooseGoodAnswer : public TaskCondition {
public:
    explicit ChooseGoodAnswer(int32_t value) : TaskCondition(value, 0) {}
    bool Execute() override { return Store(m_curValue != 0); }
};

// More gold spent since the condition was made than the target; the spending wraps in 32 bits, so a gain counts.
class ConsumeGoldCondition : public TaskCondition {
public:
    explicit ConsumeGoldCondition(int32_t value);
    uint32_t m_curGold = 0;
    bool Execute() override;
    static uint32_t Gold();
};

// Server progress equal to the target. A task with a target NPC leaves the flag as it is, so such a condition
// never finishes on the client.
class Gift : public TaskCondition {
public:
    explicit Gift(int32_t value) : TaskCondition(value, 0) {}
    bool Execute() override { return m_targetID == NpcTypeID::None ? Store(CurEqualsTarget()) : FinishedCondition; }
};

class DateScore : public TaskCondition {
public:
    explicit DateScore(int32_t value) : TaskCondition(value, 0) {}
    bool Execute() override { return Store(m_targetValue < 0 || m_curValue >= static_cast<uint32_t>(m_targetValue)); }
};

class FinishSceneEvent : public TaskCondition {
public:
    explicit FinishSceneEvent(int32_t value) : TaskCondition(value, 0) {}
    bool Execute() override { return Store(CurEqualsTarget()); }
};

// The factories of the nine kinds, by kind; none for a value outside them.
class IFactroyCondition {
public:
    virtual ~IFactroyCondition() = default;
    virtual std::shared_ptr<TaskCondition> CreateCondition(int32_t value) const = 0;
    static std::unique_ptr<IFactroyCondition> For(EnumTaskCondition kind);
};

}  // namespace npc
