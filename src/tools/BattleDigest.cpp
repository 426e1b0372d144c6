/*
 * Turns the running fight into one line of key=value words per frame and finds where two such
 * streams part. The state line reads the battle module, the current level, the AI module and the
 * object manager without changing them, and omits the fields of whatever is absent. Comparison
 * first checks whole lines as text and splits only an unequal pair into fields, so the keys
 * written by the one must stay readable by the other.
 */
#include "tools/BattleDigest.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>

#include "combat/action/StateMachineState.h"
#include "combat/ai/Module_AI.h"
#include "combat/buff/Buff.h"
#include "combat/creature/Creature.h"
#include "combat/monster/PetCreature.h"
#include "combat/levels/Level_Battle.h"
#include "core/ObjectManager.h"
#include "level/battle/Module_Battle.h"

namespace tools {

namespace {

// Printing the raw bits keeps differences that rounded decimals would hide: 1.0 gives
// 3ff0000000000000, and 0.0 differs from -0.0.
std::string Bits(double d) {
    uint64_t b = 0;
    std::memcpy(&b, &d, sizeof b);
    char text[20];
    std::snprintf(text, sizeof text, "%016" PRIx64, b);
    return text;
}

// The line's fields in their order; "frame" first.
std::vector<std::pair<std::string, std::string>> Fields(const std::string& line) {
    std::vector<std::pair<std::string, std::string>> out;
    std::istringstream s(line);
    for (std::string word; s >> word;) {
        // Only the first '=' separates, so a value may contain more of them. A word without one
        // becomes a key with an empty value.
        const auto eq = word.find('=');
        if (eq == std::string::npos) out.emplace_back(word, "");
        else out.emplace_back(word.substr(0, eq), word.substr(eq + 1));
    }
    return out;
}

// "c15.health" → creature "c15", field "health"; fields of the room and the level keep their own prefix.
std::string Describe(const std::string& key, const std::map<std::string, std::string>& names) {
    // Cuts at the first dot only, so "c15.state.frame" gives creature c15 and field "state.frame".
    const auto dot = key.find('.');
    if (dot == std::string::npos || key[0] != 'c') return "field " + key;
    const std::string who = key.substr(0, dot);
    const auto name = names.find(who + ".name");
    return "creature " + who + (name != names.end() ? " (" + name->second + ")" : "") + ", field " +
           key.substr(dot + 1);
}

}  // namespace

std::string BattleDigest::StateLine(int32_t frame) {
    std::ostringstream s;
    s << "frame=" << frame;
    if (const auto battle = level::battle::Module_Battle::instance())
        s << " room.seed=" << std::hex << battle->random().nSeed() << std::dec
          << " room.draws=" << battle->random().count() << " room.frame=" << battle->roomFrame();
    // A level of another type fails the cast, and its fields are left out.
    if (const auto level = std::dynamic_pointer_cast<combat::Level_Battle>(level::Level::current))
        s << " level.mask=" << level->stateMask() << " level.time=" << level->battleTime()
          << " level.sec=" << level->battleTimeSec();
    const auto ai = combat::Module_AI::instance();
    if (ai) s << " ai.paused=" << ai->pauseAI;
    // Creatures are named by their place in creation order, not by object ID: a client may make other logic
    // objects (windows, effects) in between at its own pace, which shifts IDs but never the fight.
    std::vector<std::shared_ptr<combat::Creature>> creatures;
    core::ObjectManager::Foreach<combat::Creature>([&](const std::shared_ptr<combat::Creature>& c) {
        creatures.push_back(c);
        return true;
    });
    // A locked enemy is written as its place in this same list, to match the creature tags; -1
    // means it is not listed.
    const auto indexOf = [&](const std::shared_ptr<combat::Creature>& c) -> long {
        const auto it = std::find(creatures.begin(), creatures.end(), c);
        return it == creatures.end() ? -1 : static_cast<long>(it - creatures.begin());
    };
    for (std::size_t n = 0; n < creatures.size(); ++n) {
        const auto& c = creatures[n];
        const std::string p = " c" + std::to_string(n) + ".";
        const auto& pos = c->LogicPosition();
        s << p << "name=" << (c->name.empty() ? "-" : c->name) << p << "x=" << Bits(pos.x()) << p
          << "y=" << Bits(pos.y()) << p << "dir=" << static_cast<int32_t>(c->direction()) << p
          << "health=" << c->health() << p << "rage=" << Bits(c->rage()) << p << "dead=" << c->isDead << c->realDead;
        if (const auto* st = c->currentState())
            s << p << "state=" << st->ID() << p << "state.frame=" << st->currentFrame() << p
              << "state.time=" << st->time();
        else s << p << "state=none";
        const auto& buffs = c->GetBuffList();
        s << p << "buffs=" << buffs.size();
        // A null entry is skipped but still counts in the size and keeps its index, so buff2 may
        // directly follow buff0.
        for (std::size_t i = 0; i < buffs.size(); ++i)
            if (const auto& b = buffs[i])
                s << p << "buff" << i << '=' << b->ID() << ':' << b->length << '/' << b->duration;
        if (const auto* pet = dynamic_cast<const combat::PetCreature*>(c.get()))
            for (const auto& [state, skill] : pet->skills)
                s << p << "skill." << state << '=' << Bits(skill.cd) << '/' << skill.useCount;
        // Creatures not registered with the AI get no such fields, so a registration on one side
        // only shows up as a missing field.
        if (ai && ai->Contains(c)) {
            const auto lock = ai->GetLockEnermy(*c);
            s << p << "ai.lock=" << (lock ? indexOf(lock) : -1) << p
              << "ai.select=" << Bits(ai->GetCreatureSelectAITime(c));
        }
    }
    return s.str();
}

uint64_t BattleDigest::Hash(const std::string& line) {
    uint64_t h = 1469598103934665603ull;
    // The bytes are taken as unsigned: a negative char would be sign-extended and flip the upper
    // bits of the hash as well.
    for (unsigned char ch : line) {
        h ^= ch;
        h *= 1099511628211ull;
    }
    return h;
}

// The index is decimal and the hash is padded to sixteen hex digits. At most 38 characters with
// the terminator, so the buffer suffices.
std::string BattleDigest::DigestLine(std::size_t index, const std::string& line) {
    char text[48];
    std::snprintf(text, sizeof text, "%zu %016" PRIx64, index, Hash(line));
    return text;
}

std::string BattleDigest::FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] == b[i]) continue;
        // The vectors keep the written order, so the first difference in that order is reported;
        // the maps serve the lookups by key.
        const auto fa = Fields(a[i]), fb = Fields(b[i]);
        std::map<std::string, std::string> ma(fa.begin(), fa.end()), mb(fb.begin(), fb.end());
        const std::string frame =
            "line " + std::to_string(i + 1) + " (frame " + (ma.count("frame") ? ma["frame"] : "?") + ")";
        for (const auto& [key, value] : fa) {
            const auto other = mb.find(key);
            if (other == mb.end()) return frame + ", " + Describe(key, ma) + ": " + value + " vs missing";
            if (other->second != value) return frame + ", " + Describe(key, ma) + ": " + value + " vs " + other->second;
        }
        // Reached only when each field of the first line has an equal partner, so just extra
        // fields of the second remain to be found.
        for (const auto& [key, value] : fb)
            if (!ma.count(key)) return frame + ", " + Describe(key, mb) + ": missing vs " + value;
        return frame + ": the fields come in another order";
    }
    if (a.size() != b.size())
        return "line " + std::to_string(n + 1) + ": one stream ends (" + std::to_string(a.size()) + " vs " +
               std::to_string(b.size()) + " lines)";
    return {};
}

}  // namespace tools
