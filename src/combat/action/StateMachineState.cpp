/*
 * Runs one state of an action state machine, from its entry through its frames to its exit. Create
 * takes a pooled object and resets it; Enter publishes the state's parameters and plays frame 0;
 * Update turns scaled time into single frame steps, each firing its events, and then moves the
 * root motion; Quit gives back what the state held. States pass data to each other through the
 * machine's parameters, such as the lie-down time and ethereal counts, so Quit of the old state
 * has to come before Enter of the next. Wait flags only request a change of state; nothing here
 * performs it.
 */
#include "combat/action/StateMachineState.h"

#include <cmath>

#include "boot/config/ConfigManager.h"
#include "combat/action/StateMachine.h"
#include "combat/action/StateMachineTransition.h"
#include "combat/action/TransitionInfo.h"
#include "core/Mathd.h"
#include "level/Level.h"
#include "settings/AudioManager.h"

namespace action {

core::Hook<void(StateMachineState&)> StateMachineState::frameEvents{"StateMachineState::frameEvents"};
core::Hook<void(StateMachineState&)> StateMachineState::clearAttackBox{"StateMachineState::clearAttackBox"};
core::Hook<void(StateMachineState&)> StateMachineState::refreshFrameState{"StateMachineState::refreshFrameState"};
core::Hook<double(int32_t skill, int32_t level, bool usePrev)> StateMachineState::overrideDamage{
    "StateMachineState::overrideDamage"};
core::Hook<void(const std::shared_ptr<void>&)> StateMachineState::destroyInherited{
    "StateMachineState::destroyInherited"};

using P = StateMachineParam;

// Used for a fall when the root motion gives no speed of its own.
const core::Vector3_ StateMachineState::defaultFallSpeed{0, -9.8, 0};

namespace {

std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again. The searched text must not be empty.
    for (std::size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size()))
        s.replace(pos, from.size(), to);
    return s;
}

std::shared_ptr<AnimClipInfo> FindClip(const std::string& name) {
    return boot::ConfigManager::Find<AnimClipInfo>([&](const AnimClipInfo& c) { return c.name == name; });
}

// The clamp of root motion: lo is first lowered to hi when above it.
double ClampMotion(double v, double lo, double hi) {
    if (lo > hi) lo = hi;
    return v < lo ? lo : v > hi ? hi : v;
}

core::Vector3_ Point(const AnimMotionInfo& m, int32_t i) {
    // Needs a motion with a point list, which ResetMotion ensures by dropping a motion without
    // one. The index is cut to the list: with 10 points, 12 reads point 9 and -1 reads point 0.
    const auto& pts = *m.points;
    if (pts.empty()) return {};
    i = i < 0 ? 0 : i >= static_cast<int32_t>(pts.size()) ? static_cast<int32_t>(pts.size()) - 1 : i;
    return pts[static_cast<std::size_t>(i)];
}

// A curve displacement (animation axes, centimetres) as a logic displacement for a facing.
core::Vector3_ ToLogic(const core::Vector3_& cm, bool forward) {
    // Forward in the animation is z and becomes logic x, mirrored by facing. The curve step (0,
    // 50, 200) gives x = 2 and y = 0.5 facing forward, x = -2 and y = 0.5 facing back.
    const core::Vector3_ d = cm * 0.01;
    return core::Vector3_(forward ? d.z() : -d.z(), d.y(), -d.x());
}

}  // namespace

// Null without a machine or creature; the methods below test for that before they use it.
StateMachineOwner* StateMachineState::owner() const { return m_stateMachine ? m_stateMachine->creature() : nullptr; }

std::shared_ptr<StateMachineState> StateMachineState::Create(StateMachine* stateMachine,
                                                             const std::shared_ptr<StateMachineInfo>& parent,
                                                             const std::shared_ptr<StateMachineInfo::StateDetail>& info,
                                                             const combat::SkilLEntry* rEntry) {
    auto s = PoolObject::Create(false);
    // Machine, parent and info are set before OnInitialize, which reads them and needs a non-null
    // info.
    s->m_stateMachine = stateMachine;
    s->parent = parent;
    s->info = info;
    s->m_skill = rEntry ? rEntry->SkillId : -1;
    s->m_level = rEntry ? rEntry->Level : -1;
    s->m_skillDamageMul =
        s->m_skill >= 0 && s->m_level >= 0 ? overrideDamage.Or(0.0, s->m_skill, s->m_level, true) : 0.0;
    // The addition of the skill is a fraction on top: a factor of 2 with an addition of 0.25 gives
    // 2.5.
    s->m_skillDamageMul *= rEntry ? 1 + rEntry->Addtion : 1;
    s->OnInitialize();
    return s;
}

void StateMachineState::OnInitialize() {
    const auto& d = *info;
    name = d.state;
    stateNameHash = d.hash;
    m_ID = d.ID;
    m_groups.clear();
    m_stateLevel = d.level;
    m_stateDamageMul = d.damageMul;
    // A pooled state starts its new life unplayed: a loop flag or clock left from the last one would make the first
    // entry a loop re-entry that plays the stale time at once.
    m_time = 0;
    m_normalizedTime = 0;
    m_currentFrame = 0;
    m_totalFrame = 1;
    m_waitToDefault = m_waitToLayDown = m_waitToLoop = m_ended = false;
    m_inMotion = m_falling = false;
    m_fallTime = 0;
    m_motionIndex = 0;
    m_speed = 1.0;
    m_animationSpeed = 1;
    m_loopCount = 0;
    // Starts at 1 because _Update divides by it, and it stays so when no clip is found.
    m_length = 1;
    m_floatLength = 0.001f;
    frameCount = 1;
    loop = false;
    // Lists the set bits of the mask as text: a mask of 5 gives "0,2" once the last comma is
    // dropped.
    for (int32_t i = 0; i < 32; ++i)
        if ((static_cast<uint32_t>(d.groupMask) >> i) & 1) m_groups += std::to_string(i) + ",";
    if (!m_groups.empty()) m_groups.pop_back();
    m_acceptKeys = 0;
    isIdle = m_ID == STATE_IDLE || m_ID == STATE_STAND;
    isRun = m_ID == STATE_RUN;
    isDie = m_ID == STATE_DIE;
    isVictory = m_ID == STATE_VICTORY;
    isLaydown = m_ID == STATE_LAYDOWN;
    isExecution = d.execution;
    isUltimate = d.ultimate;
    const auto kind = parent ? parent->kind() : StateMachineInfo::Kind::Normal;
    off = kind == StateMachineInfo::Kind::Off;
    passive = kind == StateMachineInfo::Kind::Passive;
    ignoreElementTrigger = d.ignoreElementTrigger;
    m_showOffWeapon = d.showOffweapon || off;
    noDefaultTrans = d.noDefaultTrans;
    // Lets a new state be used at once. With a cooldown of 5 at level time 0, coolingDown computes
    // 0 - (-5) = 5, which is not less than 5.
    lastExitTime = -d.coolDown;
    // The set the machine runs has priority over the parent for weapon binds; the parent serves
    // only when the machine has none.
    const auto& set = m_stateMachine && m_stateMachine->info ? m_stateMachine->info : parent;
    m_bindInfo = !set      ? std::vector<StateMachineInfo::WeaponBind>{}
                 : off     ? set->offWeaponBinds
                 : passive ? set->passiveWeaponBinds
                           : set->defaultWeaponBinds;
    std::shared_ptr<AnimClipInfo> clip;
    const StateMachineOwner* c = owner();
    // Gender 0 tries the female clip name first; without such a clip the name from the row is
    // used.
    if (c && c->animationGender() == 0) clip = FindClip(ReplaceAll(d.animation, "_nan_", "_nv_"));
    if (!clip) clip = FindClip(d.animation);
    if (clip) {
        frameCount = clip->frameCount;
        loop = clip->loop;
        m_length = frameCount * kFrameMs;
        m_floatLength = static_cast<float>(m_length * 0.001);
    }
    ResetMotion();
}

void StateMachineState::OnDestroy() {
    for (auto& t : m_transitions)
        if (t) t->Destroy();
    m_transitions.clear();
    m_inheritEffectsFrame.clear();
    m_inheritEffects.clear();
    m_audios.clear();
    // Must run while m_stateMachine is still set, since it reaches the owner through it to give
    // the counters back.
    ClearSpecialStates();
    m_bindInfo.clear();
    m_motion.reset();
    info.reset();
    parent.reset();
    m_stateMachine = nullptr;
}

bool StateMachineState::coolingDown() const { return info && level::Level::levelTime - lastExitTime < info->coolDown; }

void StateMachineState::Enter() {
    StateMachine& m = *m_stateMachine;
    StateMachineOwner* c = owner();
    const auto& d = *info;
    if (isRun) m_speed = c ? c->speedRun() : 1.0;
    else if (passive || d.ignoreAttackSpeed || isIdle || isDie) m_speed = 1.0;
    else m_speed = c ? c->speedAttack() : 1.0;
    // Only the animation speed includes the speed of the machine; Update scales the state's clock
    // by m_speed alone.
    m_animationSpeed = static_cast<float>(m.speed * m_speed);

    // Read before the wait flags are cleared further down. A loop re-entry keeps the total frame
    // count and carries over the time beyond the clip's end: with a length of 1000 and a clock at
    // 1030, 30 remain to be played.
    const bool looping = m_waitToLoop;
    int32_t leftover = 0;
    if (looping) {
        ++m_loopCount;
        leftover = m_length > 0 ? m_time % m_length : 0;
    } else {
        m_totalFrame = 0;
        m_loopCount = 0;
    }
    m_time = 0;
    m_normalizedTime = 0;
    m_currentFrame = 0;
    m_curSectionIdx = m_curInvisibleIndex = m_curDarkIndex = m_curRimIndex = m_curWeakIndex = m_curBuffIndex =
        m_curEffectIdx = m_curFlyingEffectIdx = m_curSoundEffectIdx = m_curShakeIdx = m_curHideIdx = 0;
    // The parameter still holds the previous state's ID here, as it is overwritten only further
    // down. Inherited effects therefore survive when a state follows itself and are destroyed when
    // another one came before.
    if (m.GetInt(P::state) != m_ID) {
        m_inheritEffectsFrame.clear();
        for (const auto& e : m_inheritEffects) destroyInherited(e);
        m_inheritEffects.clear();
    }
    // The lie-down state has no length of its own. It takes the time that the hit reaction stored
    // at its end, or one frame if there is none, and takes up the ethereal counts that
    // ClearSpecialStates saved, adding them back to the owner. The three parameters are zeroed
    // below, so they have to be read here.
    if (isLaydown) {
        int32_t t = m.GetInt(P::nextLayDownTime);
        if (t < 1) t = kFrameMs;
        m_length = t;
        frameCount = t / kFrameMs;
        m_floatLength = static_cast<float>(t * 0.001);
        etherealCount = m.GetInt(P::prevEthreal);
        passiveEtherealCount = m.GetInt(P::prevPassiveEthreal);
        if (c) {
            c->etherealCount(c->etherealCount() + etherealCount);
            c->passiveEtherealCount(c->passiveEtherealCount() + passiveEtherealCount);
        }
    } else if (!looping) {
        etherealCount = 0;
        passiveEtherealCount = 0;
    }
    m.SetParam(P::totalFrame, m_totalFrame);
    m.SetParam(P::loopCount, m_loopCount);
    m.SetParam(P::stateType, off ? 1 : passive ? 2 : 0);
    // Saves the old mask before the next line overwrites it.
    m.SetParam(P::prevGroupMask, m.GetLong(P::groupMask));
    m.SetParam(P::groupMask, d.groupMask);
    for (int32_t i : {P::targetGroupMask, P::targetConfigID, P::forcePassive, P::frame, P::section, P::key})
        m.SetParam(i, static_cast<int64_t>(0));
    m.SetParam(P::state, m_ID);
    // An exit frame below 1 means that the state can be left from the start; otherwise
    // HandleFrameEvent raises the flag at that frame.
    m.SetParam(P::exit, d.exitFrame < 1);
    m.SetParam(P::moveBreak, false);
    m.SetParam(P::hit, false);
    m.SetParam(P::hited, static_cast<int64_t>(0));
    m.SetParam(P::immuneDeath, false);
    for (int32_t i : {P::nextLayDownTime, P::prevEthreal, P::prevPassiveEthreal})
        m.SetParam(i, static_cast<int64_t>(0));
    m.SetParam(P::hasLaydownTime, d.layDownTime > 0);
    m.SetParam(P::catchState, static_cast<int64_t>(d.catchState));

    m_toughs.clear();
    // These are the shares this state has added to the owner's counters. Zeroing them here does
    // not touch the owner, so ClearSpecialStates must have returned them beforehand.
    invincibleCount = weakCount = rimCount = darkCount = 0;
    fatal = false;
    m_rimLight = true;
    m_holdRimCount = 0;
    m_acceptInput = true;
    m_checkKeyTransition = true;

    m_fallSpeed = defaultFallSpeed;
    m_falling = false;
    m_fallTime = 0;
    // Root motion starts from the offset (not at loop re-entries), mirrored by facing.
    core::Vector3_ start = looping ? core::Vector3_() : motionOffset;
    if (c && !c->isForward()) start.x(-start.x());
    currentMotionPos = c ? start + c->LogicPosition() : start;
    // Without a usable end point the index stays 0, which also keeps a fall on its default speed.
    m_motionIndex = m_motionFrameY < 1 ? 0 : static_cast<int32_t>(m_motionFrameX);
    m_inMotion = m_motion != nullptr;

    // Cleared before the frame events and the leftover time below, because either may raise the
    // flags anew.
    m_waitToDefault = m_waitToLayDown = m_waitToLoop = m_ended = false;
    if (c) {
        // Frame 0 may set a new box.
        clearAttackBox(*this);
        c->ResetStateView(*this);
    }
    HandleFrameEvent();
    // Goes straight to _Update, as the carried time was already scaled by speed when it entered
    // the clock. Frame 0 has fired its events by then.
    if (leftover > 0) _Update(leftover);
    if (isLaydown && c) c->UpdateAnimatorForce();
}

// The speed scales time, not frames: 20 ms at speed 1.5 advance the clock by 30 ms.
void StateMachineState::Update(int32_t diff) { _Update(m_speed == 1.0 ? diff : core::Mathd::ToInt32(diff * m_speed)); }

void StateMachineState::_Update(int32_t d) {
    StateMachine& m = *m_stateMachine;
    StateMachineOwner* c = owner();
    // Tells the source of the hit only when this creature crosses the radius, with 1 on the way in
    // and -1 on the way out. ClearSourcePassive sends the missing -1 if the state ends inside.
    // This stands before the playable check, so it goes on while the machine does not play.
    if (info->fatalRadius > 0 && c) {
        if (auto source = m.passiveSource(); source && source->stateMachine()) {
            const bool inside =
                core::Vector3_::Distance(source->LogicPosition(), c->LogicPosition()) < info->fatalRadius;
            if (inside != fatal)
                source->stateMachine()->SetParam(P::fatal, static_cast<int64_t>(inside ? 1 : -1), true);
            fatal = inside;
        }
    }
    if (!m.playable()) return;
    // In the air the clock stands still and only the fall time grows, which holds the state at its
    // landing frame. On the ground the same update goes on with its full time.
    if (m_falling) {
        if (c && !c->onGround()) {
            m_fallTime += d;
            return;
        }
        m_falling = false;
        m_fallTime = 0;
    }
    m_time += d;
    m_normalizedTime = static_cast<float>(m_time) / static_cast<float>(m_length);
    // Frames are derived from the whole clock rather than from this step, so fractions of a frame
    // are not lost. Motion is updated afterwards because it reads the new frame.
    IncreaseFrame(m_time / kFrameMs - m_currentFrame);
    UpdateAnimMotion();
    // A looping clip can raise both wait flags at its end, unless noDefaultTrans is set or the
    // creature is dead.
    if (loop && m_currentFrame >= frameCount) m_waitToLoop = true;
    if (m_ended && !noDefaultTrans && !m.GetBool(P::isDead)) m_waitToDefault = true;
}

// Steps one frame at a time because the events compare for equality; a jump would skip them. At
// frame 8 of 10 with a count of 5, frame 9 fires its events, frame 10 ends the state and the other
// 3 steps are dropped, though their time stays in the clock for a loop. The end frame itself fires
// no frame events.
void StateMachineState::IncreaseFrame(int32_t count) {
    StateMachine& m = *m_stateMachine;
    for (int32_t i = 0; i < count; ++i) {
        ++m_currentFrame;
        m_ended = m_currentFrame == frameCount;
        m.SetParam(P::frame, m_currentFrame);
        m.SetParam(P::totalFrame, m_totalFrame);
        ++m_totalFrame;
        if (m_ended) {
            // A hit reaction that ends with a lie-down time asks for the lie-down state and leaves
            // it the duration, which Enter reads.
            if (!isLaydown && passive && !loop && info->layDownTime >= 1) {
                m_waitToLayDown = true;
                m.SetParam(P::nextLayDownTime, info->layDownTime);
            }
            m.onStateEnded.Invoke(this);
            return;
        }
        HandleFrameEvent();
    }
}

void StateMachineState::HandleFrameEvent() {
    StateMachine& m = *m_stateMachine;
    const auto& d = *info;
    const int32_t f = m_currentFrame;
    if (f == d.exitFrame) m.SetParam(P::exit, true);
    // A key pressed early stays valid through the exit frame and is dropped one frame later, so it
    // does not trigger a transition long after.
    if (f == d.exitFrame + 1) m.SetParam(P::key, static_cast<int64_t>(0));
    if (f == d.moveBreakFrame) m.SetParam(P::moveBreak, true);
    // From this frame on, key transitions stay off until the next Enter.
    if (f == d.ignoreFrame) m_checkKeyTransition = false;
    if (f == d.landingFrame) {
        StateMachineOwner* c = owner();
        if (c && !c->onGround()) {
            m_falling = true;
            // The speed comes from two neighbouring points of the curve; with an index below 2 the
            // default set by Enter stays.
            if (m_motionIndex >= 2) TakeFallSpeedFromMotion();
        }
    }
    // Comes last, so handlers see the parameters of this frame already set.
    frameEvents(*this);
}

void StateMachineState::Quit() {
    ClearSpecialStates();
    for (int32_t id : m_audios) settings::AudioManager::Stop(id);
    m_audios.clear();
    // Starts the cooldown that coolingDown measures.
    lastExitTime = level::Level::levelTime;
}

// Takes only this state's share off each counter: if the owner counts 3 and this state holds 2, 1
// is left for other holders.
void StateMachineState::ClearSpecialStates() {
    StateMachineOwner* c = owner();
    if (c) {
        if (!m_toughs.empty()) c->RemoveToughState(m_toughs);
        if (invincibleCount > 0) c->AddInvincibleCount(-invincibleCount);
        if (weakCount > 0) c->weakCount(c->weakCount() - weakCount);
        if (etherealCount > 0) c->etherealCount(c->etherealCount() - etherealCount);
        if (passiveEtherealCount > 0) c->passiveEtherealCount(c->passiveEtherealCount() - passiveEtherealCount);
        if (rimCount > 0) c->rimCount(c->rimCount() - rimCount);
        if (darkCount > 0) c->DarkScreen(-darkCount, 0.0f, true);
    }
    m_toughs.clear();
    if (m_stateMachine) {
        // Has to come before fatal is reset, since it sends the closing -1 only while that flag is
        // set.
        ClearSourcePassive(m_stateMachine->passiveSource());
        // Hands the ethereal counts to the next state before they are zeroed below. A second call
        // stores 0 in both, so none may come between Quit and the Enter of a lie-down state.
        m_stateMachine->SetParam(P::prevEthreal, static_cast<int64_t>(etherealCount));
        m_stateMachine->SetParam(P::prevPassiveEthreal, static_cast<int64_t>(passiveEtherealCount));
    }
    m_holdRimCount = 0;
    invincibleCount = weakCount = etherealCount = passiveEtherealCount = rimCount = darkCount = 0;
    fatal = false;
    m_rimLight = true;
}

void StateMachineState::ClearSourcePassive(const std::shared_ptr<StateMachineOwner>& source) {
    if (fatal && source && source->stateMachine())
        source->stateMachine()->SetParam(P::fatal, static_cast<int64_t>(-1), true);
}

// Rebuilds the transitions in the order of the groups and, within each, of their rows. The key
// mask joins only rows that gave a transition: masks 1 and 4 make 5.
void StateMachineState::UpdateTransitions(const std::vector<std::shared_ptr<TransitionInfo>>& groups) {
    for (auto& t : m_transitions)
        if (t) t->Destroy();
    m_transitions.clear();
    m_acceptKeys = 0;
    for (const auto& g : groups) {
        const auto* list = g->GetTransitions(m_ID);
        if (!list) continue;
        for (const auto& row : *list)
            if (auto t = StateMachineTransition::Create(m_stateMachine, g, &row)) {
                m_acceptKeys |= row.acceptKeyMask;
                m_transitions.push_back(std::move(t));
            }
    }
}

// ---- root motion ----

void StateMachineState::ResetMotion() {
    m_motion = boot::ConfigManager::Get<AnimMotionInfo>(core::Mathd::ToInt32(info->animMotion.x));
    motionOffset = core::Vector3_();
    if (m_motion && !m_motion->points) m_motion.reset();
    if (!m_motion) {
        m_motionFrameX = m_motionFrameY = 0;
        return;
    }
    const int32_t n = static_cast<int32_t>(m_motion->points->size());
    // A curve needs two points to move. With fewer, last is -1 and both bounds come out as -1,
    // which the methods below treat as no motion.
    const double last = n - 1 > 0 ? n - 1 : -1;
    const double y = info->animMotion.y, z = info->animMotion.z;
    // The row's y and z bound the part of the curve to play. For 31 points, y = 0 and z = 0 give 1
    // to 30, y = 5 and z = 50 give 5 to 30, and y = 5 and z = 3 give 5 to 5.
    m_motionFrameX = ClampMotion(y, 1, last);
    m_motionFrameY = z < 1 ? last : ClampMotion(z, y, last);
    const core::Vector3_& o = m_motion->offset;
    if (o.x() != 0 || o.y() != 0 || o.z() != 0) motionOffset = o * 0.01;
    motionOffset = core::Vector3_(motionOffset.z(), motionOffset.y(), motionOffset.x());
}

void StateMachineState::UpdateAnimMotion() {
    const int32_t s = static_cast<int32_t>(m_motionFrameX), e = static_cast<int32_t>(m_motionFrameY);
    if (!m_motion) {
        m_inMotion = false;
        return;
    }
    int32_t f = m_currentFrame + s;
    if (f < 1 || m_falling) {
        m_inMotion = false;
        return;
    }
    // Stops only after the end point has been reached. If frames jump from index 28 past an end of
    // 30, one more pass runs with the index cut to 30, so the creature stands exactly at the end.
    if (f > e && m_motionIndex >= e) {
        m_inMotion = false;
        return;
    }
    m_inMotion = true;
    if (f > e) f = e;
    m_motionIndex = f;
    // Blends from the previous point to this one by the elapsed part of the frame. With a start of
    // 1, frame 3 half done lies midway between points 3 and 4; at the end point the blend is full.
    double t = f == e ? 1.0 : static_cast<double>(m_time % kFrameMs) / kFrameMs;
    t = core::Mathd::Clamp01(t);
    const core::Vector3_ p = core::Vector3_::Lerp(Point(*m_motion, f - 1), Point(*m_motion, f), t);
    StateMachineOwner* c = owner();
    const bool forward = !c || c->isForward();
    // Point 0 is subtracted so that the curve counts as displacement from where the motion
    // started. Height is then kept from going below 0.
    core::Vector3_ pos = (c ? c->MotionOrigin() : core::Vector3_()) + ToLogic(p - Point(*m_motion, 0), forward);
    if (pos.y() < 0) pos.y(0);
    currentMotionPos = pos;
}

void StateMachineState::TakeFallSpeedFromMotion() {
    if (!m_motion) return;
    // Continues the last step of the curve as a fall. A step of (0, -10, 20) gives y = -3 and x =
    // 6, or x = -6 facing back; a step that rises or stays level takes the default y instead.
    // Logic z is set to 0.
    const core::Vector3_ v = (Point(*m_motion, m_motionIndex) - Point(*m_motion, m_motionIndex - 1)) * 0.3;
    if (v.magnitude() == 0) {
        m_fallSpeed = core::Vector3_(defaultFallSpeed.x(), defaultFallSpeed.y(), 0);
        return;
    }
    StateMachineOwner* c = owner();
    const bool forward = !c || c->isForward();
    m_fallSpeed = core::Vector3_(forward ? v.z() : -v.z(), v.y() < 0 ? v.y() : defaultFallSpeed.y(), 0);
}

// Computes where the motion would be after a time in seconds, by the same steps as
// UpdateAnimMotion but without changing the state. Negative time counts as 0, and a dir of 1 gives
// the mirrored direction. Without a usable motion the result is the owner's present place; origin
// serves only when there is no owner.
engine::Vector3 StateMachineState::SimulateMotion(float time, int32_t dir, const core::Vector3_& origin) const {
    StateMachineOwner* c = owner();
    if (!m_motion || m_motionFrameX < 1) {
        const core::Vector3_ p = c ? c->LogicPosition() : origin;
        return engine::Vector3{static_cast<float>(p.x()), static_cast<float>(p.y()), static_cast<float>(p.z())};
    }
    const float clamped = time > 0 ? time : 0.0f;
    const int32_t ms = static_cast<int32_t>(clamped * 1000.0f);
    const int32_t lo = static_cast<int32_t>(m_motionFrameX), hi = static_cast<int32_t>(m_motionFrameY);
    int32_t i = ms / kFrameMs + lo;
    i = i < lo ? lo : i > hi ? hi : i;
    const double t = static_cast<double>(ms % kFrameMs) / kFrameMs;
    const core::Vector3_ p = core::Vector3_::Lerp(Point(*m_motion, i - 1), Point(*m_motion, i), t);
    core::Vector3_ r = origin + ToLogic(p - Point(*m_motion, 0), dir != 1);
    if (r.y() < 0) r.y(0);
    return engine::Vector3{static_cast<float>(r.x()), static_cast<float>(r.y()), static_cast<float>(r.z())};
}

}  // namespace action
