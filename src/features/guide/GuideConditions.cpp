/*
 * Stores condition parameters in one integer list and one string, which the typed kinds read by
 * position, and compares a reported condition with a required one. By default type, list and
 * string must all be equal, while a player level only has to reach the required one. The typed
 * texts extend the base text with their own parameters.
 */
#include "features/guide/GuideConditions.h"

#include "util/Collections.h"
#include "core/text/Format.h"

namespace guide {

namespace {
std::string Flag(bool b) { return b ? "True" : "False"; }
const char* IdText(EnumGuideContitionType k) {
    switch (k) {
        case EnumGuideContitionType::EnterStage: return "{0},stage id is {1}";
        case EnumGuideContitionType::GuideEnd: return "{0},the ended guide id is {1}";
        case EnumGuideContitionType::StoryEnd: return "{0},the ended story id is {1}";
        // Of the kinds instantiated below, only GetProp ends up here.
        default: return "{0},new get prop is {1}";
    }
}
}  // namespace

// Absent config parameters become empty ones, so such a key equals a condition reported without
// parameters.
BaseGuideCondition::BaseGuideCondition(const GuideInfo::GuideConfigCondition& config)
    : type(config.type), intParames(config.intParames.value_or(std::vector<int32_t>{})),
      strParames(config.strParames.value_or("")) {}

bool BaseGuideCondition::IsSameCondition(const BaseGuideCondition& condition) const {
    // The whole list counts: a task reported as {7, 0} does not match a key of {7, 1}.
    return condition.type == type && IsSameIntArray(condition.intParames) && condition.strParames == strParames;
}

std::string BaseGuideCondition::ToString() const {
    return util::FormatFunctions::Format("condition type is {0}", core::EnumToString(type));
}

int32_t BaseGuideCondition::GetIntParames(int32_t index) const {
    return util::CollectionMethods::GetArrayValue(&intParames, index);
}

void BaseGuideCondition::SetIntParames(int32_t index, int32_t value) {
    // An index outside the list is ignored; the list never grows here.
    if (index >= 0 && static_cast<std::size_t>(index) < intParames.size())
        intParames[static_cast<std::size_t>(index)] = value;
}

std::string OpenWindowCondition::ToString() const {
    return util::FormatFunctions::Format("{0},window name is {1}", BaseGuideCondition::ToString(), strParames);
}

template <EnumGuideContitionType K, bool M>
std::string IdCondition<K, M>::ToString() const {
    return util::FormatFunctions::Format(IdText(K), BaseGuideCondition::ToString(), id());
}
// The template bodies are in this file, so a kind used elsewhere needs its instantiation here or
// linking fails.
template class IdCondition<EnumGuideContitionType::EnterStage, false>;
template class IdCondition<EnumGuideContitionType::GuideEnd, true>;
template class IdCondition<EnumGuideContitionType::StoryEnd, false>;
template class IdCondition<EnumGuideContitionType::GetProp, false>;

void PlayerLevelContition::level(int32_t value) {
    // An empty list has to grow here, since SetIntParames would drop the value.
    if (intParames.empty()) intParames.push_back(value);
    else intParames[0] = value;
}

bool PlayerLevelContition::IsSameCondition(const BaseGuideCondition& condition) const {
    // The sides are not interchangeable: reported 12 meets a required 10, but reported 10 does not
    // meet 12. A key without a number reads as 0.
    return condition.type == type && level() >= condition.GetIntParames(0);
}

std::string PlayerLevelContition::ToString() const {
    return util::FormatFunctions::Format("{0},player level is change to {1}", BaseGuideCondition::ToString(), level());
}

template <EnumGuideContitionType K>
std::string TaskCondition<K>::ToString() const {
    const char* f = K == EnumGuideContitionType::TaskFinish ? "{0},task is {1}, finish is {2}"
                                                            : "{0},task is {1}, chanllenge is {2}";
    // For a finished task 7 this appends ",task is 7, finish is True" to the base text.
    return util::FormatFunctions::Format(f, BaseGuideCondition::ToString(), taskId(), Flag(flag()));
}
template class TaskCondition<EnumGuideContitionType::TaskFinish>;
template class TaskCondition<EnumGuideContitionType::TaskChanllenge>;

std::string PVPChanllengeCondition::ToString() const {
    return util::FormatFunctions::Format("{0},pvp chanllenge state is {1}", BaseGuideCondition::ToString(),
                                         Flag(chanllenge()));
}

}  // namespace guide
