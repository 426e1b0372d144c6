#include "boot/StateMachineInfo.h"

#include <algorithm>
#include <cstdint>

#include "core/text/Utf16.h"

namespace action {

namespace {

using SingleSound = StateMachineInfo::SingleSound;

// The playable files of one class from one list, in list order, with running totals.
std::vector<SingleSound> ValidSounds(const std::vector<SingleSound>& list, int32_t proto, int32_t& total) {
    std::vector<SingleSound> out;
    int64_t sum = 0;
    for (const SingleSound& s : list) {
        if (s.proto != proto) continue;
        if (!s.sound || util::IsWhiteSpace(*s.sound)) continue;  // a file without a name does not play
        SingleSound copy = s;
        copy.isEmpty_ = false;
        // Negative weights count as 0; totals past the int range stay at its top.
        sum = std::min<int64_t>(sum + std::max(s.weight, 0), INT32_MAX);
        copy.weight = static_cast<int32_t>(sum);
        out.push_back(std::move(copy));
    }
    total = static_cast<int32_t>(sum);
    return out;
}

}  // namespace

void StateMachineInfo::SoundEffect::Initialize() {
    if (rate == 0) rate = 1.0;
    if (!sounds) sounds.emplace();
    if (!femaleSounds) femaleSounds.emplace();
    auto byWeight = [](const SingleSound& a, const SingleSound& b) { return a.weight < b.weight; };
    std::stable_sort(sounds->begin(), sounds->end(), byWeight);
    std::stable_sort(femaleSounds->begin(), femaleSounds->end(), byWeight);

    isEmpty_ = true;
    m_sounds = std::make_shared<std::map<int32_t, SoundGroup>>();
    for (int32_t proto = 0; proto < kProtoCount; ++proto) {
        SoundGroup& group = (*m_sounds)[proto];
        group.proto = proto;
        group.validFemaleSounds = ValidSounds(*femaleSounds, proto, group.femaleWeight);
        group.isEmpty = group.validFemaleSounds.empty();
        if (!group.isEmpty) isEmpty_ = false;
        group.validSounds = ValidSounds(*sounds, proto, group.weight);
        // The group counts as empty by its gender-1 list alone.
        group.isEmpty = group.validSounds.empty();
        if (!group.isEmpty) isEmpty_ = false;
    }
}

}  // namespace action
