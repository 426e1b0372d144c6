#pragma once
// The logic state of a lock-step fight after one room frame, written as one text line of named fields, so two
// clients' streams can be compared line by line and a difference named down to the creature and field:
//
//   frame=12 room.seed=3f0a.. room.draws=40 level.mask=8 level.time=396 c15.name=0:101 c15.x=<bits> ... c15.buff.7=1200
//
// The room's generator state and draw count; the level's state mask and battle time; then every creature in the
// object manager's order (tagged c<ID>): its position (the doubles' bits), facing, health, rage, dead flags, state
// with its frame and time, each buff with its remaining time, a pet's skills (cooldown, uses), and its AI
// (registered, locked enemy, choice timer).
// The digest of a line is its FNV-1a hash.
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

class BattleDigest {
public:
    // The state line after room frame `frame`.
    static std::string StateLine(int32_t frame);
    // FNV-1a over the line's bytes.
    static uint64_t Hash(const std::string& line);
    // "N HASH" in hex, the digest form the determinism check compares.
    static std::string DigestLine(std::size_t index, const std::string& line);
    // Where two streams of state lines first differ: "frame 12, creature c15 (0:101), field health: 1200 vs 1150";
    // a missing line or field is named as such. Empty when the streams are equal.
    static std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b);
};

}  // namespace tools
