/*
 * Runs one buff from creation to its return to the pool. _Create fills in the row, owner, source
 * and level before OnInitialize lists the buff on its owner; activation follows at once or when
 * Update has counted the delay down. Activation binds the rows to slots, works out their caps and
 * applies the immediate effects through the handler table. Update then drives the interval clocks
 * and the duration, while Remove merely flags the buff so that the next Update plays the end
 * effects and destroys it. The slots share the buff's data handler, so the variables must be in
 * place before an expression is evaluated.
 */
#include "combat/buff/Buff.h"

#include "boot/config/ConfigManager.h"
#include "combat/buff/BuffTriggers.h"
#include "combat/creature/Creature.h"
#include "combat/damage/DamageInfo.h"
#include "core/EventManager.h"
#include "core/Handler.h"
#include "core/Logger.h"
#include "core/Mathd.h"

namespace combat {

core::Hook<std::shared_ptr<void>(Creature& owner, const action::StateMachineInfo::Effect& row, Buff* source)>
    Buff::playEffect{"Buff::playEffect"};
core::Hook<void(const std::shared_ptr<void>& effect)> Buff::destroyEffect{"Buff::destroyEffect"};
core::Hook<void(double r, double g, double b, double a)> Buff::maskColor{"Buff::maskColor"};
core::Hook<void()> Buff::resetMaskColor{"Buff::resetMaskColor"};

namespace {

using expression::NValue;
using expression::NValuePtr;

// The attribute a0 of a creature, times a1 with a second argument.
NValuePtr Attribute(const std::shared_ptr<Creature>& c, const std::vector<NValuePtr>& args) {
    // A missing creature or a wrong argument count gives zero, so an expression still evaluates
    // after its creature is gone. With arguments 3 and 0.5 and field 3 at 200 the result is 100.
    if (!c || args.empty() || args.size() > 2) return NValue::Zero();
    double v = c->GetField(args[0]->To<int32_t>());
    if (args.size() == 2) v *= args[1]->To<double>();
    return std::make_shared<NValue>(v);
}

}  // namespace

// ---- slots ----

std::shared_ptr<Buff::AdditionalParameters> Buff::AdditionalParameters::Create(const CreaturePtr& rTrigger,
                                                                               double rTriggerParam) {
    auto p = Create(true);
    p->trigger = rTrigger;
    p->triggerParam = rTriggerParam;
    return p;
}

double Buff::BuffEffectInfo::Item(int32_t i) const {
    if (!effect) return 0;
    switch (i) {
        case 0: return effect->param0;
        case 1: return effect->param1;
        case 2: return effect->param2;
        case 3: return effect->param3;
        case 4: return effect->param4;
        case 5: return effect->param5;
        default: return 0;
    }
}

// Before Set has stored the buff in the slot, only the number is kept and no handler variable is
// written.
void Buff::BuffEffectInfo::param(double value) {
    m_param = value;
    if (m_sourceBuff) m_sourceBuff->m_dataHandler.SetVariable("param", std::make_shared<NValue>(value));
}

void Buff::BuffEffectInfo::Set(const std::shared_ptr<BuffInfo::BuffEffect>& row, Buff& buff) {
    if (row) {
        effect = row;
        variables = row->expression.GetVariables(buff.m_level);
    } else {
        // Detached while the slot still holds its old row; the next line drops it.
        BuffTriggers::DetachParamTrigger(buff, *this);
        effect.reset();
        variables.reset();
    }
    // Must come before param(0) below, which needs the buff to clear the handler's "param" as
    // well.
    m_sourceBuff = &buff;
    time = 0;
    flag = None;
    applyCount = 0;
    userParam0 = 0;
    userParam1.reset();
    damageInfo.reset();
    attackInfo.reset();
    triggerParam.reset();
    refToughID = refBreakToughID = 0;
    maxAmount0 = amount0 = maxAmount1 = amount1 = 0;
    param(0);
    effectList.clear();
    actived = row != nullptr;
    keyEffect = row && row->keyEffect;
    type = row ? static_cast<int32_t>(row->type) : 0;
    maxApplyACount = row ? row->applyCount.GetValue() : 0;
    ignoreTrigger = row && row->ignoreTrigger;
    // Last, so that whatever the attaching writes into the slot is not wiped by the resets above.
    if (row) BuffTriggers::AttachParamTrigger(buff, *this);
}

bool Buff::BuffEffectInfo::Update(int32_t diff) {
    if (!actived || !effect || effect->specialTrigger) return false;
    const int32_t interval = effect->interval.GetValue();
    if (interval <= 0) return false;
    time += diff;
    if (time < interval) return false;
    // The surplus is kept, so the rhythm does not drift: with an interval of 100 and steps of 33
    // the clock reads 33, 66, 99, 132, fires and goes on from 32. A step longer than several
    // intervals is paid off one application per call.
    time -= interval;
    return true;
}

void Buff::BuffEffectInfo::UseUp() {
    // Cleared before the count changes. Apply tests it after the handler has run, so a slot that
    // its handler has already used up is not taken from the count again.
    actived = false;
    if (m_sourceBuff) m_sourceBuff->UseUpSlot(*this);
}

void Buff::UseUpSlot(const BuffEffectInfo& slot) {
    // Zero makes Update end the buff even while other slots are still active.
    if (slot.keyEffect) m_activeEffectCount = 0;
    else --m_activeEffectCount;
}

// ---- creation ----

std::shared_ptr<Buff> Buff::Create(int32_t id, const CreaturePtr& owner, const CreaturePtr& source, int32_t duration,
                                   int32_t sourceBuffID, int32_t level) {
    if (!core::IsLive(owner)) {
        core::Logger::LogWarning("Buff::Create: Create buff [{0}] failed, owner can not be null.", id);
        return nullptr;
    }
    auto info = boot::ConfigManager::Get<BuffInfo>(id);
    if (!info) {
        core::Logger::LogWarning("Buff::Create: Create buff failed, invalid config ID [{0}].", id);
        return nullptr;
    }
    // A source that is missing or no longer live is replaced by the owner, so a new buff starts
    // with a source.
    return _Create(info, owner, core::IsLive(source) ? source : owner, duration, sourceBuffID, level);
}

std::shared_ptr<Buff> Buff::Create(const std::shared_ptr<BuffInfo>& info, const CreaturePtr& owner,
                                   const CreaturePtr& source, int32_t duration, int32_t sourceBuffID, int32_t level) {
    if (!core::IsLive(owner)) {
        core::Logger::LogWarning("Buff::Create: Create buff failed, owner can not be null.");
        return nullptr;
    }
    if (!info) {
        core::Logger::LogWarning("Buff::Create: Create buff failed, invalid config info.");
        return nullptr;
    }
    return _Create(info, owner, core::IsLive(source) ? source : owner, duration, sourceBuffID, level);
}

std::shared_ptr<Buff> Buff::_Create(const std::shared_ptr<BuffInfo>& info, const CreaturePtr& owner,
                                    const CreaturePtr& source, int32_t duration, int32_t sourceBuffID, int32_t level) {
    // A discarding row yields nullptr instead of a second buff, so callers must expect null from
    // valid input too. For a pet the parent's list is searched; with dependSource only a buff from
    // the same source stands in the way.
    if (info->applyType == BuffInfo::ApplyTypes::Discard) {
        auto parent = owner->isPet() ? owner->ParentCreature() : nullptr;
        const Creature& holder = parent ? *parent : *owner;
        const bool held = holder.HasBuff(
            [&](const Buff& b) { return b.ID() == info->ID && (!info->dependSource || b.source() == source); });
        if (held) return nullptr;
    }
    // Created without initialising: OnInitialize reads the row, duration and level set below.
    auto buff = Create(false);
    info->CalcLevel(level);
    buff->m_sourceBuffID = sourceBuffID;
    buff->m_info = info;
    buff->m_buffOwner = owner;
    buff->m_source = source;
    // The level's values are the buff's own: the record's selection changes with the next buff.
    if (duration == 0) duration = info->DurationAt(level);
    // An argument of 0 takes the level's duration; a final value below 1 makes the buff infinite.
    // duration runs down in Update, while length keeps the full span.
    buff->length = buff->duration = duration;
    buff->m_level = level;
    // With no delay this also activates the buff, so effects may already have been applied when
    // the caller receives it.
    buff->OnInitialize();
    return buff;
}

Buff::CreaturePtr Buff::owner() const {
    // Resolved anew on each call, so the answer can become null during the buff's life once the
    // creature is gone; callers test it.
    auto made = m_buffOwner.get();
    if (!made || !m_info || m_info->petEffect || !made->isPet()) return made;
    return made->ParentCreature();
}

void Buff::OnInitialize() {
    if (!m_info) return;  // taken from the pool by Create(true) without a row: nothing to run
    // Fixed here: changing duration later does not turn an infinite buff into one that expires.
    m_infinity = duration < 1;
    m_actived = true;
    m_isSwitchMorph = HasEffect(EffectTypes::SwitchMorph);
    m_pending = true;
    m_interrupted = 0;
    m_currentStatisicDamage = 0;
    m_totalDamage.fill(0);
    m_elementDamage.fill(0);
    m_maxStep = 0;
    m_effectCount = m_activeEffectCount = 0;
    // A row without a trigger gets the normal one, so later code reads the trigger info without a
    // null test.
    const auto trigger = m_info->trigger ? m_info->trigger : BuffInfo::BuffTrigger::normal();
    m_triggerInfo.Set(trigger);
    m_followTriggerInfo.Set(trigger);
    m_triggerInfo.conditionValue = trigger->triggerCount;
    m_followTriggerInfo.conditionValue = trigger->followTriggerCount;
    // Listed before the delay is looked at, so a delayed buff is already on its owner although
    // none of its effects has run.
    if (auto o = owner()) o->AddBuff(std::static_pointer_cast<Buff>(shared_from_this()));
    m_delayTime = m_info->DelayAt(m_level);
    if (m_delayTime < 1) ActiveBuff();
}

void Buff::AttachMethods() {
    // The methods call on this buff, so a pooled buff's earlier ones serve again: only the variables go.
    if (m_attachedMethods > 0 && m_dataHandler.TableMethod().size() == m_attachedMethods) {
        m_dataHandler.ClearVariable();
        return;
    }
    m_dataHandler.Clear();
    expression::CommonMath::AttachCommonMath(m_dataHandler);
    // These look the creature up at evaluation time instead of capturing it, which is why they
    // stay valid when the pooled buff moves to another owner.
    m_dataHandler.AttachMethod("Owner", [this](const std::vector<NValuePtr>& a) { return Attribute(owner(), a); });
    m_dataHandler.AttachMethod("Trigger", [this](const std::vector<NValuePtr>& a) {
        return Attribute(conditionTrigger.get(), a);
    });
    m_dataHandler.AttachMethod("Source", [this](const std::vector<NValuePtr>& a) { return Attribute(source(), a); });
    // Compared at the next activation; a table of another size is rebuilt from scratch.
    m_attachedMethods = m_dataHandler.TableMethod().size();
}

void Buff::ActiveBuff() {
    // Comes first because it clears the variables: run after the slots are bound, it would wipe
    // the "param" that Set writes, and expressions need the methods.
    AttachMethods();
    BuffTriggers::AttachListeners(*this);
    const auto& rows = m_info->buffEffects;
    // Rows beyond the slot array are left out.
    m_effectCount = m_activeEffectCount = static_cast<int32_t>(std::min<std::size_t>(rows.size(), m_effInfos.size()));
    const bool normal = m_triggerInfo.info->isNormal;
    for (int32_t i = 0; i < m_effectCount; ++i) {
        BuffEffectInfo& s = m_effInfos[static_cast<std::size_t>(i)];
        const auto& row = rows[static_cast<std::size_t>(i)];
        s.Set(row, *this);
        if (!row) continue;
        // Before any Apply, since Heal and Shield read the caps worked out here.
        CalculateEffectAmount(s);
        // Special rows wait for their event. Others apply now if the trigger is normal or the row
        // ignores it, provided they have no interval and do not wait for a key effect; interval
        // rows first run when their clock elapses.
        if (row->specialTrigger) BuffTriggers::AttachSpecial(*this, s);
        else if ((row->ignoreTrigger || normal) && row->interval.GetValue() < 1 && !row->waitKeyEffect) Apply(s, false);
    }
    if (auto o = owner())
        for (const auto& e : m_info->effects) playEffect(*o, e, this);
    BuffTriggers::FirstReading(*this);
    // m_maxStep is the highest of the first five parameters above zero, counted from 1: 100, 200,
    // 0, 0, 0 gives 2, and a gap as in 100, 0, 300, 0, 0 still gives 3.
    if (m_triggerInfo.info->type == BuffInfo::BuffTriggerTypes::TotalDamage) {
        m_maxStep = 0;
        for (int32_t i = 0; i < 5; ++i)
            if ((*m_triggerInfo.info->paramss)[static_cast<std::size_t>(i)] > 0) m_maxStep = i + 1;
    }
}

void Buff::CalculateEffectAmount(BuffEffectInfo& s) {
    const auto& row = *s.effect;
    auto o = owner();
    const double maxHealth = o ? o->maxHealth() : 0;
    switch (row.type) {
        case EffectTypes::Shield:
        case EffectTypes::ShieldForBurst:
            // Without an expression, param1 chooses points or a share: param0 of 0.2 at 1000
            // maximum health gives 200. Taken once at activation, so later changes of maximum
            // health do not move the cap.
            if (row.expression.IsValid()) s.maxAmount0 = s.effect->expression.GetValue(&m_dataHandler);
            else s.maxAmount0 = row.param1 != 0 ? row.param0 : row.param0 * maxHealth;
            break;
        case EffectTypes::Heal: {
            // -1 means no limit and must differ from 0, which the Heal handler reads as a spent
            // total. maxAmount0 limits the whole buff, maxAmount1 a single application.
            auto cap = [&](double v, double isValue) { return v <= 0 ? -1 : (isValue != 0 ? v : v * maxHealth); };
            s.maxAmount0 = cap(row.param4, row.param5);
            s.maxAmount1 = cap(row.param2, row.param3);
            break;
        }
        default: break;
    }
}

// ---- running ----

bool Buff::Apply(BuffEffectInfo& s, bool reverse) {
    if (!s.effect || s.effect->type == EffectTypes::Unknow) return false;
    // The level's variables stay visible to the handler's expressions until this call returns.
    const expression::VariableScope scope(&m_dataHandler, s.variables);
    const auto handler = effectHandlers()[static_cast<std::size_t>(s.type)];
    const bool counted = handler && handler(*this, s, *s.effect, reverse);
    // A reversal raises no event and spends no application.
    if (reverse || !counted) return counted;
    if (auto o = owner()) o->DispatchParams("OnBuffTrigger", shared_from_this());
    ++s.applyCount;
    // A limit below 1 means unlimited; with a limit of 3, the third counted application uses the
    // slot up.
    if (s.maxApplyACount >= 1 && s.applyCount >= s.maxApplyACount && s.actived) s.UseUp();
    return counted;
}

void Buff::Update(int32_t diff) {
    // Cleared ahead of the early returns, so a delayed buff also stops being pending after its
    // first step.
    m_pending = false;
    if (destroyed()) return;
    if (pendingDestroy()) {
        // Played from no buff, because this one is destroyed right after.
        if (auto o = owner(); o && m_info)
            for (const auto& e : m_info->endEffects) playEffect(*o, e, nullptr);
        Destroy();
        return;
    }
    if (m_delayTime > 0) {
        m_delayTime -= diff;
        if (m_delayTime > 0) return;
        // The step that ends the delay goes on below with its whole diff: a delay of 50 with steps
        // of 33 leaves 17, then -16, and the clocks and the duration still advance by 33.
        ActiveBuff();
    }
    const auto& trigger = *m_triggerInfo.info;
    if (trigger.type == BuffInfo::BuffTriggerTypes::ElementDamage && trigger.param6 > 0)
        for (double& e : m_elementDamage) e = core::Mathd::Max(0.0, e - diff * trigger.param6);
    if (m_actived && trigger.isNormal) {
        for (int32_t i = 0; i < m_effectCount; ++i) {
            BuffEffectInfo& s = m_effInfos[static_cast<std::size_t>(i)];
            if (!s.Update(diff)) continue;
            // What an earlier application left behind is dropped, so that a timed one does not act
            // on an old creature or damage.
            s.userParam0 = 0;
            s.userParam1.reset();
            s.damageInfo.reset();
            Apply(s, false);
        }
    }
    // Ends infinite buffs too. A buff without effect rows is not caught by this and lives by its
    // duration.
    if (m_effectCount >= 1 && m_activeEffectCount <= 0) {
        Remove(0, false);
    } else if (!m_infinity) {
        duration -= diff;
        if (duration <= 0) Remove(0, false);
    }
}

void Buff::SetActiveState(bool state) {
    // Without this test a repeated call would raise or lower the owner's counters twice.
    if (state == m_actived) return;
    m_actived = state;
    for (int32_t i = 0; i < m_effectCount; ++i) {
        BuffEffectInfo& s = m_effInfos[static_cast<std::size_t>(i)];
        // Interval effects need no call here; Update stops their clocks while m_actived is false.
        if (s.effect && s.effect->interval.GetValue() < 1) Apply(s, !state);
    }
}

void Buff::Remove(int32_t interrupt, bool ignorePending) {
    // The first request wins: a later one does not replace the end code.
    if (destroyed() || pendingDestroy() || (ignorePending && m_pending)) return;
    pendingDestroy(true);
    // Set before the event so that listeners can read it; SwitchMorph and Freez also look at it
    // when they are reversed.
    m_interrupted = interrupt;
    if (auto o = owner()) o->DispatchParams("OnBuffRemove", shared_from_this());
}

bool Buff::HasEffect(EffectTypes type) const {
    if (!m_info) return false;
    for (const auto& e : m_info->buffEffects)
        if (e && e->type == type) return true;
    return false;
}

BuffInfo::EffectTypes Buff::HasSameEffectType(const BuffInfo& other) const {
    if (!m_info) return EffectTypes::Unknow;
    auto has = [](const BuffInfo& info, EffectTypes t) {
        for (const auto& e : info.buffEffects)
            if (e && e->type == t) return true;
        return false;
    };
    for (const auto& e : m_info->buffEffects)
        if (e && has(other, e->type)) return e->type;
    for (const auto& e : other.buffEffects)
        if (e && has(*m_info, e->type)) return e->type;
    return EffectTypes::Unknow;
}

// ---- listening ----

void Buff::Listened(core::EventDispatcher& target) {
    // Held weakly, so listening does not keep the target alive. The same target may be listed more
    // than once.
    if (auto* logic = dynamic_cast<core::LogicObject*>(&target)) m_listenedOn.push_back(logic->weak_from_this());
}

// ---- end ----

void Buff::WindDown(BuffEffectInfo& s) {
    const auto& row = *s.effect;
    switch (row.type) {
        case EffectTypes::SlowClock:
        case EffectTypes::HawkEye:
        case EffectTypes::Mark:
        case EffectTypes::MaskColor:
        case EffectTypes::SwitchMorph:
        case EffectTypes::DarkScreen:
        case EffectTypes::Invincible:
        case EffectTypes::Tough:
        case EffectTypes::NightWatch:
        case EffectTypes::Freez:
        case EffectTypes::ClearAttackBox: Apply(s, true); break;
        case EffectTypes::ModifyAttribute:
            // Attributes are given back only if the buff resets fields and the row's param3 is 0.
            // amount0 sums the changes really made, so three gains of 10 take off 30.
            if (m_info->resetFields && row.param3 == 0)
                if (auto o = owner()) o->ModifyField(core::Mathd::ToInt32(row.param0), -s.amount0);
            break;
        default: break;
    }
}

void Buff::OnDestroy() {
    // Listeners go first, so events raised while the effects are wound down no longer reach this
    // buff.
    for (const auto& weak : m_listenedOn)
        if (auto target = weak.lock()) target->RemoveEventListener(this);
    m_listenedOn.clear();
    core::EventManager::RemoveEventListener(this);
    stepEffects.clear();
    const bool ownerLive = owner() != nullptr;
    for (int32_t i = 0; i < m_effectCount; ++i) {
        BuffEffectInfo& s = m_effInfos[static_cast<std::size_t>(i)];
        if (!s.effect) continue;
        // Effects on other creatures are given back even when the owner is gone.
        if (ownerLive || s.effect->type == EffectTypes::SlowClock) WindDown(s);
        // Also detaches the slot's param trigger and frees the level variables before the object
        // is pooled.
        s.Set(nullptr, *this);
    }
    m_effectCount = m_activeEffectCount = 0;
    // Only after the loop: the reversals above still need the owner and the source.
    m_buffOwner.reset();
    m_source.reset();
    conditionTrigger.reset();
}

}  // namespace combat
