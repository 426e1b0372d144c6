/*
 * Compares reported scene facts with rule conditions and renders conditions as readable text. The
 * base comparison wants equal kind, equal integers and equal text, with absent and empty counted
 * alike; the health and random kinds replace it with a threshold and a range test. Both of those
 * read the rule through GetIntParames, so a rule array that is too short yields zeros there.
 * ToString wraps the virtual GetParamesToString, which the kinds with parameters override to name
 * their slots.
 */
#include "stage/SceneConditions.h"

#include "util/Collections.h"
#include "util/Util.h"

namespace stage {

SSceneConditionBase::SSceneConditionBase(const SceneEventInfo::SceneCondition& c)
    : type(c.sceneEventType), intParames(c.parameters), strParam(c.strParam) {}

// Text is set to an empty string, not left absent; IsSameStrParam treats the two alike, so a rule
// without text can still match.
SSceneConditionBase::SSceneConditionBase(Type t, const Ints& parames)
    : type(t), intParames(parames ? *parames : std::vector<int32_t>{}), strParam(std::string{}) {}

SSceneConditionBase::SSceneConditionBase(Type t, std::string str, const Ints& parames)
    : type(t), intParames(parames ? *parames : std::vector<int32_t>{}), strParam(std::move(str)) {}

int32_t SSceneConditionBase::GetIntParames(int index) const {
    // An absent array is passed as a null pointer, so a missing array and a missing index are
    // handled in one place.
    return util::CollectionMethods::GetValue(intParames ? &*intParames : nullptr, index);
}

void SSceneConditionBase::SetIntParames(int index, int32_t value) {
    // The sign test comes before the cast, because a negative index cast to size_t would turn into
    // a huge number. The array is never grown here: with three slots, index 3 writes nothing.
    if (intParames && index >= 0 && static_cast<std::size_t>(index) < intParames->size())
        (*intParames)[static_cast<std::size_t>(index)] = value;
}

bool SSceneConditionBase::IsSameCondition(const SSceneConditionBase* condition) const {
    // The null test has to come first, as everything after it reads through the pointer.
    return condition && condition->type == type && IsSameIntArray(condition->intParames) &&
           IsSameStrParam(condition->strParam);
}

bool SSceneConditionBase::IsSameIntArray(const Ints& parames) const {
    const bool mineEmpty = !intParames || intParames->empty();
    const bool theirsEmpty = !parames || parames->empty();
    if (mineEmpty && theirsEmpty) return true;
    // At least one side holds values by now, so an absent array on the other side is a mismatch.
    // The test also guards the two dereferences below.
    if (!intParames || !parames || intParames->size() != parames->size()) return false;
    return *intParames == *parames;
}

bool SSceneConditionBase::IsSameStrParam(const std::optional<std::string>& str) const {
    const bool mineEmpty = !strParam || strParam->empty();
    const bool theirsEmpty = !str || str->empty();
    if (mineEmpty && theirsEmpty) return true;
    // At least one side has text here, so absent or empty against a filled string gives false.
    return strParam && str && *strParam == *str;
}

// With integers 3 and 7 and no text, the result is 3, tab, 7, tab and then "str parames is empty".
// Unlike the comparisons, this tells an absent array ("null") from an empty one.
std::string SSceneConditionBase::GetParamesToString() const {
    std::string text;
    if (!intParames) text = "null";
    else if (intParames->empty()) text = "len is zero";
    else
        for (int32_t p : *intParames) text += util::Util::Format("{0}\t", p);
    text += util::Util::Format("str parames is {0}", strParam && !strParam->empty() ? *strParam : std::string("empty"));
    return text;
}

std::string SSceneConditionBase::ToString() const {
    // The parameter part is a virtual call, so a countdown condition for timer 5 ends in "timerId
    // = 5" and not in the generic list.
    return util::Util::Format("condition type is {0},parames : {1}", core::EnumToString(type), GetParamesToString());
}

std::string SCountDownEndConditon::GetParamesToString() const { return util::Util::Format("timerId = {0}", timerId()); }

void SMonsterDeathConditon::ResetData(int32_t mon, int32_t group, int32_t amount) {
    // Lets one object be reused for another death. An absent or short array is replaced by three
    // zeros so that the writes below stay in range; a longer one keeps its extra slots.
    if (!intParames || intParames->size() < 3) intParames = std::vector<int32_t>(3, 0);
    (*intParames)[0] = mon;
    (*intParames)[1] = group;
    (*intParames)[2] = amount;
}

std::string SMonsterDeathConditon::GetParamesToString() const {
    return util::Util::Format("monId = {0},group = {1},Amount = {2}", monsterId(), group(), amount());
}

std::string SStoryDialogueEndConditon::GetParamesToString() const {
    return util::Util::Format("plotId = {0}", plotId());
}

std::string SCounterNumberConditon::GetParamesToString() const {
    return util::Util::Format("CounterId = {0},numberChange = {1}", CounterId(), numberChange());
}

std::string SMonsterLeaveEndConditon::GetParamesToString() const {
    return util::Util::Format("monId = {0},group = {1}", monsterId(), group());
}

bool SMonsterHPLessConditon::IsSameCondition(const SSceneConditionBase* condition) const {
    // Runs on the report with the rule as argument: hp() is the reported health, slot 2 of the
    // rule the threshold. With a threshold of 30, 29 matches and 30 does not. The text and any
    // further slots of the rule are ignored.
    return condition && condition->type == type && condition->GetIntParames(0) == monsterId() &&
           condition->GetIntParames(1) == group() && hp() < condition->GetIntParames(2);
}

std::string SMonsterHPLessConditon::GetParamesToString() const {
    return util::Util::Format("monId = {0},group = {1},hp is = {2}", monsterId(), group(), hp());
}

std::string SGuideEndConditon::GetParamesToString() const { return util::Util::Format("guideId = {0}", guideId()); }

std::string SBossComingEndConditon::GetParamesToString() const {
    return util::Util::Format("bossTimerId = {0}", bossTimerId());
}

std::string SPlayerVocationConditon::GetParamesToString() const {
    return util::Util::Format("vocation = {0}", GetIntParames(0));
}

std::string SEnterTriggerConditon::GetParamesToString() const {
    return util::Util::Format("triggerId = {0},triggerType = {1}, playerNum = {2}", triggerId(), triggerType(),
                              playerNum());
}

std::string SSceneActorStateConditon::GetParamesToString() const {
    return util::Util::Format("logicId = {0},stateType = {1}, state = {2}", logicId(), core::EnumToString(stateType()),
                              state());
}

bool SRandomInfoConditon::IsSameCondition(const SSceneConditionBase* condition) const {
    // The range comes from slots 1 and 2 of the rule, the value from slot 3 of this object. A
    // range of 10 to 20 accepts 10 and 20 but not 21, and a rule whose minimum exceeds its maximum
    // matches nothing.
    return condition && condition->type == type && condition->GetIntParames(0) == randomId() &&
           value() >= condition->GetIntParames(1) && value() <= condition->GetIntParames(2);
}

std::string SRandomInfoConditon::GetParamesToString() const {
    // Leaves out the range, since the constructor fills those two slots with zeros in a report.
    return util::Util::Format("randomId = {0},value = {1}", randomId(), value());
}

std::string SMonsterAttackConditon::GetParamesToString() const {
    return util::Util::Format("monId = {0},group = {1} attack success", monsterId(), group());
}

}  // namespace stage
