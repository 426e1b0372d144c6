#pragma once
// A fact a guide may wait for. The guide module builds plain conditions from a guide's config conditions (the
// guide's key) and features report the typed kinds below into its cache; a guide starts when each key condition
// is matched by the cached one's IsSameCondition.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "features/guide/GuideInfo.h"

namespace guide {

class BaseGuideCondition {
public:
    using Type = EnumGuideContitionType;
    explicit BaseGuideCondition(Type type) : type(type) {}
    explicit BaseGuideCondition(const GuideInfo::GuideConfigCondition& config);
    BaseGuideCondition(Type type, std::vector<int32_t> ints) : type(type), intParames(std::move(ints)) {}
    BaseGuideCondition(Type type, std::string str) : type(type), strParames(std::move(str)) {}
    virtual ~BaseGuideCondition() = default;

    Type type;
    std::vector<int32_t> intParames;  // an absent list is held as an empty one
    std::string strParames;

    virtual bool allowMultiple() const { return false; }
    // Asked of the cached (reported) side with the key condition.
    virtual bool IsSameCondition(const BaseGuideCondition& condition) const;
    bool IsSameConditionType(Type targetType) const { return targetType == type; }
    virtual std::string ToString() const;

    bool IsSameIntArray(const std::vector<int32_t>& parames) const { return intParames == parames; }
    int32_t GetIntParames(int32_t index) const;
    void SetIntParames(int32_t index, int32_t value);
};

using GuideConditionPtr = std::shared_ptr<BaseGuideCondition>;

class OpenWindowCondition final : public BaseGuideCondition {
public:
    explicit OpenWindowCondition(std::string window) : BaseGuideCondition(Type::OpenWindow, std::move(window)) {}
    const std::string& openWindowName() const { return strParames; }
    std::string ToString() const override;
};

// The kinds whose only parameter is one id: stage, guide, story, prop.
template <EnumGuideContitionType K, bool Multiple>
class IdCondition final : public BaseGuideCondition {
public:
    explicit IdCondition(int32_t id) : BaseGuideCondition(K, std::vector<int32_t>{id}) {}
    int32_t id() const { return GetIntParames(0); }
    bool allowMultiple() const override { return Multiple; }
    std::string ToString() const override;
};
using EnterStageContition = IdCondition<EnumGuideContitionType::EnterStage, false>;
using GuideEndContition = IdCondition<EnumGuideContitionType::GuideEnd, true>;
using StoryEndContition = IdCondition<EnumGuideContitionType::StoryEnd, false>;
using GetPropContition = IdCondition<EnumGuideContitionType::GetProp, false>;

class PlayerLevelContition final : public BaseGuideCondition {
public:
    explicit PlayerLevelContition(int32_t level) : BaseGuideCondition(Type::PlayerLevel, std::vector<int32_t>{level}) {}
    int32_t level() const { return GetIntParames(0); }
    void level(int32_t value);
    // Reached: the reported level is at least the required one.
    bool IsSameCondition(const BaseGuideCondition& condition) const override;
    std::string ToString() const override;
};

// The task kinds: [task id, 1 or 0].
template <EnumGuideContitionType K>
class TaskCondition final : public BaseGuideCondition {
public:
    TaskCondition(int32_t taskId, bool flag) : BaseGuideCondition(K, std::vector<int32_t>{taskId, flag ? 1 : 0}) {}
    int32_t taskId() const { return GetIntParames(0); }
    bool flag() const { return GetIntParames(1) > 0; }
    void flag(bool value) { SetIntParames(1, value ? 1 : 0); }
    bool allowMultiple() const override { return true; }
    std::string ToString() const override;
};
using TaskFinishCondition = TaskCondition<EnumGuideContitionType::TaskFinish>;
using TaskChanllengeCondition = TaskCondition<EnumGuideContitionType::TaskChanllenge>;

class PVPChanllengeCondition final : public BaseGuideCondition {
public:
    explicit PVPChanllengeCondition(bool chanllenge)
        : BaseGuideCondition(Type::PVPChanllenge, std::vector<int32_t>{chanllenge ? 1 : 0}) {}
    bool chanllenge() const { return GetIntParames(0) > 0; }
    std::string ToString() const override;
};

// The kinds without parameters.
template <EnumGuideContitionType K>
class PlainCondition final : public BaseGuideCondition {
public:
    PlainCondition() : BaseGuideCondition(K) {}
};
using RuneMaxLevelContition = PlainCondition<EnumGuideContitionType::RuneMaxLevel>;
using OpenLabyrinthContition = PlainCondition<EnumGuideContitionType::OpenLabyrinth>;
using OpenBordlandContition = PlainCondition<EnumGuideContitionType::OpenBorderland>;
using SpecialTweenEndCondition = PlainCondition<EnumGuideContitionType::SpecialTweenEnd>;
using EnterTrainCondition = PlainCondition<EnumGuideContitionType::EnterTrain>;
using DailyFinishCondition = PlainCondition<EnumGuideContitionType::DailyFinish>;
using DefalutOperateGuideEndCondition = PlainCondition<EnumGuideContitionType::DefalutOperateGuideEnd>;

}  // namespace guide
