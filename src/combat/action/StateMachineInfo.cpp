#include "boot/StateMachineInfo.h"

#include <algorithm>
#include <cstdint>

#include "core/Mathd.h"
#include "core/text/Utf16.h"
#include "engine/platform/Random.h"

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

const StateMachineInfo::SoundEffect::SoundGroup* StateMachineInfo::SoundEffect::Group(int32_t proto) const {
    if (!m_sounds) return nullptr;
    auto it = m_sounds->find(checkProto ? proto : 0);
    return it == m_sounds->end() ? nullptr : &it->second;
}

const std::vector<SingleSound>& StateMachineInfo::SoundEffect::List(const SoundGroup& group, int32_t gender,
                                                                      int32_t* total) const {
    const bool male = !checkGender || gender == 1;
    if (total) *total = male ? group.weight : group.femaleWeight;
    return male ? group.validSounds : group.validFemaleSounds;
}

bool StateMachineInfo::SoundEffect::IsEmpty(int32_t proto, int32_t gender) const {
    const SoundGroup* group = Group(proto);
    return !group || List(*group, gender).empty();
}

const SingleSound& StateMachineInfo::SoundEffect::SelectSound(int32_t proto, int32_t gender) const {
    return SelectSound(static_cast<double>(engine::Random::value()), proto, gender);
}

const SingleSound& StateMachineInfo::SoundEffect::SelectSound(double w, int32_t proto, int32_t gender) const {
    const SoundGroup* group = Group(proto);
    // A class whose files are all for other genders still plays them for those genders.
    if (isEmpty_ || !group) return SingleSound::empty();
    int32_t total = 0;
    const auto& list = List(*group, gender, &total);
    if (list.empty()) return SingleSound::empty();
    if (list.size() == 1) return list.front();
    if (w >= 1) return list.back();
    // Single precision, truncated, as the weights were drawn.
    const float scaled = static_cast<float>(total) * static_cast<float>(w);
    const int32_t a = core::Mathd::ToInt32(static_cast<double>(scaled));
    for (const SingleSound& s : list)
        if (s.weight >= a) return s;
    return SingleSound::empty();
}

std::vector<std::string>& StateMachineInfo::SoundEffect::GetAllAssets(std::vector<std::string>& list, int32_t proto,
                                                                       int32_t gender) const {
    if (const SoundGroup* group = Group(proto))
        for (const SingleSound& s : List(*group, gender))
            if (s.sound) list.push_back(*s.sound);
    return list;
}

}  // namespace action
