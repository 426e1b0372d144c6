/*
 * Carries out the timed entries of a creature's state when the logic frame reaches them.
 * HandleFrameEvents compares the current frame with the entry under each list's cursor, and the
 * cursors live in the state. An entry matches on its exact start frame, so the lists must be in
 * ascending order and the frames must come one by one. What is added to the creature's counters is
 * also tallied on the state, which keeps its own share known. Battle effects draw from the
 * battle's random source, while sounds use the engine's and pictures go through hooks.
 */
#include "combat/attack/FrameEvents.h"

#include <algorithm>

#include "combat/action/StateMachine.h"
#include "combat/action/StateMachineState.h"
#include "combat/attack/AttackCollider.h"
#include "combat/attack/FlyingEffect.h"
#include "combat/buff/Buff.h"
#include "combat/creature/Creature.h"
#include "combat/damage/BattleRandom.h"
#include "combat/monster/PetCreature.h"
#include "engine/platform/Random.h"
#include "settings/AudioHolder.h"
#include "settings/AudioManager.h"

namespace combat {

core::Hook<std::shared_ptr<void>(action::StateMachineState&, const action::StateMachineInfo::Effect&)>
    FrameEventViews::playEffect{"FrameEventViews::playEffect"};
core::Hook<void(Creature&, bool visible, bool off)> FrameEventViews::weaponVisibility{
    "FrameEventViews::weaponVisibility"};
core::Hook<void(Creature&, int32_t shakeID)> FrameEventViews::cameraShake{"FrameEventViews::cameraShake"};

namespace {

using State = action::StateMachineState;
using P = action::StateMachineParam;

template <class List>
std::size_t Count(const List& list) {
    return list ? list->size() : 0;
}

template <class E>
int32_t StartOf(const E& e) {
    return e.startFrame;
}
template <class E>
int32_t StartOf(const std::shared_ptr<E>& e) {
    // A missing entry reports -1, which no frame from 0 upward equals, so Next does not hand it
    // out.
    return e ? e->startFrame : -1;
}

// The next entry of a list starting at f, or none (a cursor moves only past an entry of f).
template <class List>
auto Next(const List& list, int32_t cursor, int32_t f) -> decltype(&(*list)[0]) {
    if (!list || cursor < 0 || static_cast<std::size_t>(cursor) >= list->size()) return nullptr;
    auto* e = &(*list)[static_cast<std::size_t>(cursor)];
    return StartOf(*e) == f ? e : nullptr;
}

// An exact comparison: 12.0 matches frame 12, while 12.5 matches no frame.
bool At(float x, int32_t f) { return static_cast<float>(f) == x; }

}  // namespace

// Keeps the state's share of the creature's rim count in s.rimCount and replaces it as a whole.
// With the light on and two holds the share is 2; ending one hold takes 2 off and adds 1; turning
// the light off takes off the last 1.
void UpdateRimLightState(State& s, int32_t hold) {
    // Counted before any return and also while the light is off, so that turning it on later
    // brings in the holds already running.
    s.m_holdRimCount += hold;
    Creature* c = Creature::Of(s.owner());
    if (!c || !core::IsLive(c)) return;
    if (s.m_rimLight) {
        if (s.rimCount > 0) c->rimCount(c->rimCount() - s.rimCount);
        c->rimCount(c->rimCount() + s.m_holdRimCount);
        s.rimCount = s.m_holdRimCount;
    } else {
        c->rimCount(c->rimCount() - s.rimCount);
        s.rimCount = 0;
    }
}

// Sets up the attack box and the view again from the cursors as they stand, without moving them or
// firing an entry.
void RefreshCurrentFrameState(State& s) {
    Creature* c = Creature::Of(s.owner());
    action::StateMachine* m = s.stateMachine();
    if (!c || !m || !s.info) return;
    if (auto box = c->attackCollider.lock()) {
        // The cursor points at the next section, so the one last begun is just before it: a cursor
        // of 2 restores section 1, and a cursor of 0 gives -1 and so the empty box.
        const int32_t last = s.m_curSectionIdx - 1;
        if (last >= 0 && static_cast<std::size_t>(last) < Count(s.info->sections))
            box->SetAttackBox((*s.info->sections)[static_cast<std::size_t>(last)].attackBox, m->GetHitEffect(-1),
                              c->isForward());
        else
            box->SetAttackBox(action::StateMachineInfo::AttackBox::empty(), action::StateMachineInfo::Effect::empty(),
                              c->isForward());
    }
    // The view reads the cursors: the last weapon-hiding and invisibility entries reached decide.
    c->ResetStateView(s);
}

void ClearAttackBox(State& s) {
    Creature* c = Creature::Of(s.owner());
    // Without a creature the box is null too, so c is not used in the call below.
    if (auto box = c ? c->attackCollider.lock() : nullptr)
        box->SetAttackBox(action::StateMachineInfo::AttackBox::empty(), action::StateMachineInfo::Effect::empty(),
                          c->isForward());
}

// Meant to run once for each logic frame of the state: a second call in the same frame would apply
// the invincible, tough and ethereal bounds again, as those have no cursor.
void HandleFrameEvents(State& s) {
    Creature* c = Creature::Of(s.owner());
    action::StateMachine* m = s.stateMachine();
    if (!c || !m || !s.info) return;
    const auto& d = *s.info;
    const int32_t f = s.currentFrame();

    // Taken with an if, so this list moves by one entry per frame and needs distinct start frames.
    // The cursor moves even without an attack box, and the section parameter becomes 1 at the
    // first section.
    if (auto* sec = Next(d.sections, s.m_curSectionIdx, f)) {
        if (auto box = c->attackCollider.lock()) box->SetAttackBox(sec->attackBox, m->GetHitEffect(-1), c->isForward());
        ++s.m_curSectionIdx;
        m->SetParam(P::section, static_cast<int64_t>(s.m_curSectionIdx));
    }
    if (auto* hidden = Next(d.invisibles, s.m_curInvisibleIndex, f)) {
        c->SetInvisible(hidden->invisible);
        ++s.m_curInvisibleIndex;
    }
    if (auto* w = Next(d.weaks, s.m_curWeakIndex, f)) {
        if (w->weak) {
            c->weakCount(c->weakCount() + 1);
            ++s.weakCount;
        } else if (s.weakCount > 0) {
            c->weakCount(c->weakCount() - 1);
            --s.weakCount;
        }
        ++s.m_curWeakIndex;
    }
    // A y of 0 or less means the span is not used. Both bounds are included: x 5 and y 10 add the
    // count at frame 5 and take it off at frame 11. The three spans below follow the same rule.
    if (d.invincible.y > 0) {
        if (At(d.invincible.x, f)) {
            c->AddInvincibleCount(1);
            ++s.invincibleCount;
            UpdateRimLightState(s, 1);
        } else if (At(d.invincible.y + 1, f)) {
            c->AddInvincibleCount(-1);
            --s.invincibleCount;
            UpdateRimLightState(s, -1);
        }
    }
    if (d.tough.y > 0) {
        if (At(d.tough.x, f)) {
            // The value returned is kept because RemoveToughState needs it at the end of the span;
            // an empty list there means there is nothing to remove.
            s.toughs().push_back(c->AddToughState(core::Mathd::ToInt32(d.tough.z)));
            UpdateRimLightState(s, 1);
        } else if (At(d.tough.y + 1, f) && !s.toughs().empty()) {
            c->RemoveToughState(s.toughs().back());
            s.toughs().pop_back();
            UpdateRimLightState(s, -1);
        }
    }
    if (d.ethereal.y > 0) {
        if (At(d.ethereal.x, f)) {
            c->etherealCount(c->etherealCount() + 1);
            ++s.etherealCount;
        } else if (At(d.ethereal.y + 1, f)) {
            c->etherealCount(c->etherealCount() - 1);
            --s.etherealCount;
        }
    }
    if (d.passiveEthereal.y > 0) {
        if (At(d.passiveEthereal.x, f)) {
            c->passiveEtherealCount(c->passiveEtherealCount() + 1);
            ++s.passiveEtherealCount;
        } else if (At(d.passiveEthereal.y + 1, f)) {
            c->passiveEtherealCount(c->passiveEtherealCount() - 1);
            --s.passiveEtherealCount;
        }
    }
    // A while takes every entry that starts in this frame: starts of 3, 3 and 8 give two buffs at
    // frame 3.
    while (auto* b = Next(d.buffs, s.m_curBuffIndex, f)) {
        // Moves on before the continue statements below; otherwise a failed draw would meet the
        // same entry again and again.
        ++s.m_curBuffIndex;
        // No draw for a rate of 0: every client's sequence stays aligned.
        if (b->rate != 0 && !(BattleRandom::Range() < b->rate)) continue;
        auto owner = std::static_pointer_cast<Creature>(c->shared_from_this());
        // An entry without a buff of a pet's state gives the buffs of the skill bound to that state.
        auto* pet = dynamic_cast<PetCreature*>(owner.get());
        if (b->buff <= 0 && pet && core::IsLive(owner)) {
            if (const auto* skill = pet->GetSkillByState(s.name))
                for (int32_t id : skill->buffs) Buff::Create(id, owner, owner, 0, -1, pet->AdditiveLevel());
            // For a pet, an entry without a buff ends here whether or not a skill was found, so
            // the creation below is not reached with its ID.
            continue;
        }
        Buff::Create(b->buff, owner, nullptr, b->duration, -1, 1);
    }
    while (auto* e = Next(d.effects, s.m_curEffectIdx, f)) {
        const int32_t index = s.m_curEffectIdx++;
        // Despite its name, m_inheritEffectsFrame holds positions in the effect list, as pushed
        // below. An entry already noted there is not started a second time.
        if (std::find(s.m_inheritEffectsFrame.begin(), s.m_inheritEffectsFrame.end(), index) !=
            s.m_inheritEffectsFrame.end())
            continue;
        // An entry marked self is shown just for the player's own creature.
        if (e->self && !c->isPlayer()) continue;
        // An inherited entry is remembered whether or not it played.
        auto played = FrameEventViews::playEffect(s, *e);
        if (e->inherit) {
            s.m_inheritEffectsFrame.push_back(index);
            s.m_inheritEffects.push_back(std::move(played));
        }
    }
    while (auto* fly = Next(d.flyingEffects, s.m_curFlyingEffectIdx, f)) {
        ++s.m_curFlyingEffectIdx;
        // The projectile's result is not kept, so the state holds no link to it after the launch.
        FlyingEffect::Play(*c, *fly, m->GetHitEffect(-1));
    }
    while (auto* entry = Next(d.soundEffects, s.m_curSoundEffectIdx, f)) {
        ++s.m_curSoundEffectIdx;
        const auto& e = *entry;
        if (!e || e->isEmpty() || (!e->global && !c->isPlayer())) continue;
        // Sounds are heard only locally: the engine's random source, not the battle's.
        if (engine::Random::value() > e->rate) continue;
        const auto& sound = e->SelectSound(c->roleProto, c->gender);
        if (sound.isEmpty() || !sound.sound) continue;
        settings::AudioManager::OnPlay keep;
        // The callback is filled in for interruptible sounds alone, so those are the ones whose
        // IDs reach the state's m_audios.
        if (e->interrupt)
            keep = [state = core::Ref<State>(std::static_pointer_cast<State>(s.shared_from_this()))](
                       const std::shared_ptr<settings::AudioHolder>& holder) {
                // The sound may start later: only the same life of the state keeps it.
                if (auto live = state.get(); live && holder) live->m_audios.push_back(holder->id);
            };
        settings::AudioManager::PlayAudio(*sound.sound,
                                          e->isVoice || sound.isVoice ? settings::AudioTypes::Voice
                                                                      : settings::AudioTypes::Sound,
                                          false, e->overrideType, keep);
    }
    if (auto* dark = Next(d.darkScreens, s.m_curDarkIndex, f)) {
        // A positive alpha opens a darkening and anything else closes one. The state's darkCount
        // keeps the balance of what it has sent to the shared screen.
        const int32_t n = dark->alpha > 0 ? 1 : -1;
        s.darkCount += n;
        Creature::darkScreen(n, dark->alpha, true);
        ++s.m_curDarkIndex;
    }
    if (auto* rim = Next(d.rimLights, s.m_curRimIndex, f)) {
        s.m_rimLight = !rim->disable;
        // A hold of 0 leaves the number of holds as it is and applies the new light setting to
        // them.
        UpdateRimLightState(s, 0);
        ++s.m_curRimIndex;
    }
    if (auto* shake = Next(d.cameraShakes, s.m_curShakeIdx, f)) {
        FrameEventViews::cameraShake(*c, shake->shakeID);
        ++s.m_curShakeIdx;
    }
    if (auto* hide = Next(d.hideWeapons, s.m_curHideIdx, f)) {
        // The hook expects visibility, so the entry's hide flag is turned round.
        FrameEventViews::weaponVisibility(*c, !hide->hide, s.off);
        ++s.m_curHideIdx;
    }
}

}  // namespace combat
