#include "stage/SceneEventInfo.h"

namespace stage {

const SceneEventInfo::ParamRow* SceneEventInfo::BehaviourRow(SceneBehaviouType type) {
    static const std::vector<ParamRow> rows = {
        {{}, "", ""},
        {{"MonsterID", "Group", "Level", "IsBoss", "CameraAnim", "FrameEventID", "ForceDirection", "GetReward"}, "", "ReletivePos"},
        {{"MonsterID", "Group", "Amout"}, "", ""},
        {{"TimerID", "TimeAmout", "IsShow"}, "", ""},
        {{"TimerID", "TimeAmout", "AbsoluteValue"}, "", ""},
        {{"TimerID"}, "", ""},
        {{}, "", ""},
        {{}, "", ""},
        {{"ObjectID", "BuffID", "Duraction"}, "", ""},
        {{"PlotID", "PlotType"}, "", ""},
        {{"Time", "TexId"}, "", ""},
        {{"CounterId", "NumberChange"}, "", ""},
        {{"MonsterID", "Group", "LeaveTime"}, "State", ""},
        {{"MonsterID", "Group", "SetType"}, "State", ""},
        {{}, "", ""},
        {{"MonsterID", "Group", "Pause"}, "", ""},
        {{}, "", ""},
        {{"GuideID"}, "", ""},
        {{"AudioType", "Loop"}, "AudioName", ""},
        {{}, "AudioName", ""},
        {{"BossTimerID", "TimeAmout", "BossId1", "BossId2"}, "", ""},
        {{"LevelId", "Position", "EventId", "DelayTime"}, "State", ""},
        {{"TriggerID", "State", "Flag"}, "Effect", "Range"},
        {{"TriggerID", "State"}, "", ""},
        {{"Direction", "AdditiveValue", "AbsoluteValue"}, "", ""},
        {{"SceneActorId", "LogicID", "ReletivePos", "Level"}, "State", ""},
        {{"LogicID"}, "State", ""},
        {{"LogicID", "StateType"}, "State", ""},
        {{"MonsterID", "Group", "Level"}, "", "Offset"},
        {{"RandomID", "MaxValue"}, "", ""},
        {{"MonsterID", "Group"}, "", "ReletivePos"},
        {{"LogicID"}, "BornState", "ReletivePos"},
    };
    auto i = static_cast<std::size_t>(type);
    return i < rows.size() ? &rows[i] : nullptr;
}

const SceneEventInfo::ParamRow* SceneEventInfo::ConditionRow(SceneConditionType type) {
    static const std::vector<ParamRow> rows = {
        {{}, "", ""},
        {{}, "", ""},
        {{"TimerID"}, "", ""},
        {{"MonsterID", "Group", "Amout"}, "", ""},
        {{}, "", ""},
        {{"PlotID"}, "", ""},
        {{"CounterID", "Number"}, "", ""},
        {{"MonsterID", "Group"}, "", ""},
        {{"MonsterID", "Group", "LessThan"}, "", ""},
        {{"GuideID"}, "", ""},
        {{"BossTimerID"}, "", ""},
        {{"Vocation"}, "", ""},
        {{"TriggerID", "TriggerType", "PlayerNum"}, "", ""},
        {{"LogicID", "StateType"}, "State", ""},
        {{}, "", ""},
        {{}, "", ""},
        {{"RandomID", "MinValue", "MaxValue", "Value"}, "", ""},
        {{"MonsterID", "Group"}, "", ""},
    };
    auto i = static_cast<std::size_t>(type);
    return i < rows.size() ? &rows[i] : nullptr;
}

}  // namespace stage
