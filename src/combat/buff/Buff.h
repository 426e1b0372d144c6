#pragma once
// A running buff: one BuffInfo row at a level on one creature. Created through Buff::Create,
// listed on its resolved owner, delayed, activated (listeners, effect slots, first condition
// reading), stepped once per logic frame by the owner's UpdateBuffs, and ended by Remove (the
// end happens at its next update). What fires it lives in BuffTriggers.cpp, what each effect
// does in BuffEffects.cpp.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "combat/buff/BuffInfo.h"
#include "combat/expression/DataHandler.h"
#include "core/EventDispatcher.h"
#include "core/Hook.h"
#include "core/Live.h"
#include "core/PoolObject.h"

namespace action {
class AttackInfo;
}

namespace core {
class EventDispatcher;
class Event_;
}  // namespace core

namespace combat {

class Creature;
class DamageInfo;

class Buff : public core::PoolObject<Buff> {
public:
    using EffectTypes = BuffInfo::EffectTypes;
    using CreaturePtr = std::shared_ptr<Creature>;

    // Special events that apply special-triggered effects.
    enum SpecialFlag : uint32_t {
        None = 0,
        WillTakeDamage = 1,
        TakeDamage = 2,
        Crit = 4,
        Dying = 8,
        Dead = 16,
        Attacked = 32,
        Shooted = 64,
        WillPreDamage = 128,
        PreDamage = 256,
    };

    // The trigger creature and number of one application.
    class AdditionalParameters : public core::PoolObject<AdditionalParameters> {
    public:
        core::Ref<Creature> trigger;
        double triggerParam = 0;
        static std::shared_ptr<AdditionalParameters> Create(const CreaturePtr& rTrigger, double rTriggerParam);
        using core::PoolObject<AdditionalParameters>::Create;

    protected:
        void OnDestroy() override {
            trigger.reset();
            triggerParam = 0;
        }
    };

    // One effect slot.
    struct BuffEffectInfo {
        double userParam0 = 0;
        core::Ref<Creature> userParam1;
        std::shared_ptr<DamageInfo> damageInfo;
        std::shared_ptr<const action::AttackInfo> attackInfo;
        int32_t refToughID = 0, refBreakToughID = 0;
        double maxAmount0 = 0, amount0 = 0, maxAmount1 = 0, amount1 = 0;
        std::shared_ptr<AdditionalParameters> triggerParam;
        int32_t applyCount = 0, maxApplyACount = 0;
        bool actived = false, keyEffect = false, ignoreTrigger = false;
        int32_t time = 0;
        uint32_t flag = None;
        std::shared_ptr<BuffInfo::BuffEffect> effect;
        std::vector<core::Ref<Creature>> effectList;
        std::optional<std::vector<BuffInfo::ExpressionVariable>> variables;
        int32_t type = 0;
        Buff* m_sourceBuff = nullptr;

        // The row's param0..param5; 0 for any other index.
        double Item(int32_t i) const;
        double param() const { return m_param; }
        // Also the handler variable "param".
        void param(double value);
        // Binds a row (or none) to the slot and resets its state.
        void Set(const std::shared_ptr<BuffInfo::BuffEffect>& row, Buff& buff);
        // Advances the interval clock; true once per elapsed interval (at most once a call).
        bool Update(int32_t diff);
        // The slot is used up: a key effect ends the buff, any other takes one from the count.
        void UseUp();

    private:
        double m_param = 0;
    };

    struct BuffTriggerInfo {
        int32_t triggerCount = 0, conditionValue = 0;
        std::shared_ptr<BuffInfo::BuffTrigger> info;
        bool isTrigger() const { return triggerCount >= conditionValue; }
        void Set(const std::shared_ptr<BuffInfo::BuffTrigger>& row) {
            info = row;
            triggerCount = 0;
        }
        void Reset() { triggerCount = 0; }
        void Trigger() { ++triggerCount; }
    };

    // A handler applies (or reverses) one effect row on a slot; true when it counts.
    using EffectHandler = bool (*)(Buff& buff, BuffEffectInfo& slot, const BuffInfo::BuffEffect& row, bool reverse);
    // One handler per effect type 0..30 (shared by all buffs: it holds no per-buff state).
    static const std::array<EffectHandler, 31>& effectHandlers();

    static std::shared_ptr<Buff> Create(int32_t id, const CreaturePtr& owner, const CreaturePtr& source,
                                        int32_t duration = 0, int32_t sourceBuffID = -1, int32_t level = 1);
    static std::shared_ptr<Buff> Create(const std::shared_ptr<BuffInfo>& info, const CreaturePtr& owner,
                                        const CreaturePtr& source, int32_t duration = 0, int32_t sourceBuffID = -1,
                                        int32_t level = 1);
    using core::PoolObject<Buff>::Create;

    int32_t ID() const { return m_info ? m_info->ID : 0; }
    const std::shared_ptr<BuffInfo>& info() const { return m_info; }
    // The creature the buff acts on: its creator itself with petEffect, a pet's parent, else the creator.
    CreaturePtr owner() const;
    CreaturePtr buffOwner() const { return m_buffOwner.get(); }
    CreaturePtr source() const { return m_source.get(); }
    int32_t length = 0;
    int32_t duration = 0;
    bool actived() const { return m_actived; }
    bool infinity() const { return m_infinity; }
    bool isSwitchMorph() const { return m_isSwitchMorph; }
    bool pending() const { return m_pending; }
    int32_t BuffLevel() const { return m_level; }
    int32_t sourceBuffID() const { return m_sourceBuffID; }
    int32_t interrupted() const { return m_interrupted; }
    int32_t delayTime() const { return m_delayTime; }
    int32_t effectCount() const { return m_effectCount; }
    int32_t activeEffectCount() const { return m_activeEffectCount; }
    BuffEffectInfo& slot(int32_t i) { return m_effInfos[static_cast<std::size_t>(i)]; }
    expression::DataHandler& dataHandler() { return m_dataHandler; }
    core::Ref<Creature> conditionTrigger;

    void Update(int32_t diff);
    // Asks the buff to leave with an end code; nothing for a buff leaving or gone, nor with
    // ignorePending for one created in this frame.
    void Remove(int32_t interrupt, bool ignorePending = false);
    bool HasEffect(EffectTypes type) const;
    // The first effect type both rows have (this buff's order, then the other's); Unknow when none.
    EffectTypes HasSameEffectType(const BuffInfo& other) const;
    // Switches the conditional effects on or off (applying or reversing the non-interval ones).
    void SetActiveState(bool state);
    // Applies (or reverses) the slot's row with the level variables in scope; counted
    // applications raise "OnBuffTrigger" and may use the slot up.
    bool Apply(BuffEffectInfo& slot, bool reverse);
    void UseUpSlot(const BuffEffectInfo& slot);

    // Shows an effect row on the owner's view, from `source` (none: from no buff); answers the effect so that the
    // trigger steps can end theirs. Bound by the presentation; unbound, nothing is shown.
    static core::Hook<std::shared_ptr<void>(Creature& owner, const action::StateMachineInfo::Effect& row, Buff* source)>
        playEffect;
    static core::Hook<void(const std::shared_ptr<void>& effect)> destroyEffect;
    // The battle camera's mask colour set (red, green, blue, alpha) or put back; bound by the presentation.
    static core::Hook<void(double r, double g, double b, double a)> maskColor;
    static core::Hook<void()> resetMaskColor;
    // The effects of this round's trigger steps.
    std::vector<std::shared_ptr<void>> stepEffects;

    // ---- listening (the buff is the receiver; OnDestroy detaches it everywhere) ----
    // Each lambda type is one of this buff's own methods (it is called with the buff), so that listening allocates
    // nothing and the buff's lambda for a name is found again by its type.
    template <class F>
        requires(std::is_empty_v<F>&& std::is_invocable_v<const F&, Buff*, core::Event_&>)
    void Listen(core::EventDispatcher& target, const char* name, F) {
        target.AddEventListener(name, core::Handler(this, &Buff::OnListened<F>, name));
        Listened(target);
    }
    template <class F>
    void StopListening(core::EventDispatcher& target, const char* name, F) {
        target.RemoveEventListener(name, core::Handler(this, &Buff::OnListened<F>, name));
    }

protected:
    void OnInitialize() override;
    void OnDestroy() override;

private:
    friend struct BuffTriggers;
    static std::shared_ptr<Buff> _Create(const std::shared_ptr<BuffInfo>& info, const CreaturePtr& owner,
                                         const CreaturePtr& source, int32_t duration, int32_t sourceBuffID,
                                         int32_t level);
    void ActiveBuff();
    void AttachMethods();
    template <class F>
    void OnListened(core::Event_& e) {
        F{}(this, e);
    }
    // Remembered, so that OnDestroy detaches the buff there.
    void Listened(core::EventDispatcher& target);
    void CalculateEffectAmount(BuffEffectInfo& slot);
    void WindDown(BuffEffectInfo& slot);

    std::shared_ptr<BuffInfo> m_info;
    core::Ref<Creature> m_source, m_buffOwner;
    std::array<BuffEffectInfo, BuffInfo::MAX_BUFF_EFFECT_COUNT> m_effInfos{};
    BuffTriggerInfo m_triggerInfo, m_followTriggerInfo;
    expression::DataHandler m_dataHandler;
    std::size_t m_attachedMethods = 0;  // the method count AttachMethods left, once it has run
    std::vector<std::weak_ptr<core::EventDispatcher>> m_listenedOn;
    std::array<double, 5> m_totalDamage{}, m_elementDamage{};
    double m_currentStatisicDamage = 0;
    int32_t m_maxStep = 0;
    int32_t m_sourceBuffID = -1;
    int32_t m_effectCount = 0, m_activeEffectCount = 0;
    int32_t m_interrupted = 0;
    bool m_infinity = false, m_actived = false, m_isSwitchMorph = false, m_pending = false;
    int32_t m_level = 1;
    int32_t m_delayTime = 0;
};

using BuffPtr = std::shared_ptr<Buff>;

}  // namespace combat
