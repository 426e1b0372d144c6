// The creature's side of buffs: the ordered list, replacement by apply type, lookups and the
// per-frame step.
#include "combat/buff/Buff.h"
#include "combat/creature/Creature.h"
#include "engine/scene/ScratchList.h"
#include "level/battle/Module_Battle.h"

namespace combat {

namespace {

using ApplyTypes = BuffInfo::ApplyTypes;

// Compares the source() values directly, so two buffs that both have an empty source count as the
// same one.
bool SameSource(const Buff& a, const Buff& b) { return a.source() == b.source(); }

bool Alive(const std::shared_ptr<Buff>& b) { return b && !b->destroyed(); }

}  // namespace

bool Creature::Marked(const Creature& other) const {
    for (const auto& m : markList)
        if (m.Is(&other)) return true;
    return false;
}

// Rebuilt from the whole list, because a plain flag cannot tell how many buffs still hold it up. A
// live buff with sourceBuffID 0 sets it; one that is destroyed but still listed does not count.
void Creature::UpdateElementAffected() {
    m_elementAffected = false;
    for (const auto& b : m_buffs)
        if (Alive(b) && b->sourceBuffID() == 0) m_elementAffected = true;
}

// Needs a non-null buff with info. The newcomer is appended whatever happens to the older ones:
// with priority 2 against a matching Override buff of priority 3, the older one stays and both are
// listed.
bool Creature::AddBuff(const std::shared_ptr<Buff>& buff) {
    const BuffInfo& info = *buff->info();
    if (info.applyType == ApplyTypes::Override) {
        for (const auto& b : m_buffs) {
            if (!b || !b->info() || b->HasSameEffectType(info) == BuffInfo::EffectTypes::Unknow) continue;
            if (b->info()->applyType != ApplyTypes::Override) continue;
            if (info.dependSource && !SameSource(*b, *buff)) continue;
            if (info.priority >= b->info()->priority) b->Remove(3, false);
            // Only the first match is considered, and leaving here means the loop does not go on
            // through the list after Remove has run.
            break;
        }
    } else if (info.applyType == ApplyTypes::OverrideEx) {
        for (const auto& b : m_buffs) {
            // Matches on the same ID and ignores priority, unlike the Override branch.
            if (!b || b->ID() != info.ID) continue;
            if (info.dependSource && !SameSource(*b, *buff)) continue;
            b->Remove(3, false);
            break;
        }
    }
    m_buffs.push_back(buff);
    // Raised after the append, so a listener that looks the buff up already finds it.
    Raise("OnBuffCreate", buff);
    UpdateElementAffected();
    return true;
}

void Creature::_RemoveBuff(const std::shared_ptr<Buff>& buff) {
    std::erase(m_buffs, buff);
    UpdateElementAffected();
}

void Creature::RemoveBuff(int32_t id, bool ignorePending) {
    const engine::ScratchList<std::shared_ptr<Buff>> walk(
        m_buffs);  // buffs added by listeners during the walk are not visited
    for (const auto& b : walk)
        if (Alive(b) && b->ID() == id) b->Remove(1, ignorePending);
}

void Creature::RemoveBuff(BuffInfo::EffectTypes type, bool ignorePending) {
    const engine::ScratchList<std::shared_ptr<Buff>> walk(m_buffs);
    for (const auto& b : walk)
        if (Alive(b) && b->HasEffect(type)) b->Remove(1, ignorePending);
}

// Returns the earliest added match, including one that is destroyed but not yet taken off the
// list; HasBuff(id) skips those, so the two can differ.
std::shared_ptr<Buff> Creature::GetBuffByID(int32_t id) const {
    for (const auto& b : m_buffs)
        if (b && b->ID() == id) return b;
    return nullptr;
}

std::vector<std::shared_ptr<Buff>> Creature::GetBuffsByType(BuffInfo::EffectTypes type) const {
    std::vector<std::shared_ptr<Buff>> out;
    for (const auto& b : m_buffs)
        if (Alive(b) && b->HasEffect(type)) out.push_back(b);
    return out;
}

bool Creature::HasBuffType(BuffInfo::EffectTypes type) const {
    for (const auto& b : m_buffs)
        if (b && b->HasEffect(type)) return true;
    return false;
}

bool Creature::HasBuffType(const BuffInfo& info) const {
    for (const auto& b : m_buffs)
        if (b && b->HasSameEffectType(info) != BuffInfo::EffectTypes::Unknow) return true;
    return false;
}

bool Creature::HasBuff(int32_t id) const {
    for (const auto& b : m_buffs)
        if (Alive(b) && b->ID() == id) return true;
    return false;
}

// Compares the info object itself, not its ID, so an equal record held in another object does not
// match.
bool Creature::HasBuff(const BuffInfo* info) const {
    if (!info) return false;
    for (const auto& b : m_buffs)
        if (b && b->info().get() == info) return true;
    return false;
}

bool Creature::HasBuff(const std::function<bool(const Buff&)>& match) const {
    for (const auto& b : m_buffs)
        if (b && match(*b)) return true;
    return false;
}

void Creature::ClearBuffs() {
    // The list is emptied before the first Destroy, so code that runs from Destroy sees no buffs
    // and cannot disturb this loop.
    auto all = std::move(m_buffs);
    m_buffs.clear();
    for (const auto& b : all)
        if (b) b->Destroy();
    if (m_morphNodes[0]) SwitchMorphModel(CreatureMorph::Normal);
    m_elementAffected = false;
}

void Creature::UpdateBuffs(int32_t diff) {
    if (pauseBuffUpdate) return;
    if (auto battle = level::battle::Module_Battle::instance(); battle && !battle->fightStarted()) return;
    // Walks by index and reads the size each round, so a buff appended during Update neither
    // breaks the loop nor misses its turn. After a removal the next buff slides into slot i, so i
    // stays put.
    for (std::size_t i = 0; i < m_buffs.size();) {
        auto b = m_buffs[i];
        b->Update(diff);
        if (b->destroyed()) _RemoveBuff(b);
        else ++i;
        // The local pointer keeps the buff alive past its removal, so the event also goes out for
        // a buff that ended in this very step.
        if (b->isSwitchMorph()) Raise("OnCreatureMorphProgress", m_morph, b);
    }
}

}  // namespace combat
