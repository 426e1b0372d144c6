#include "stage/SceneEventInfo.h"

#include <algorithm>

#include "boot/config/ConfigManager.h"
#include "combat/BuffInfo.h"
#include "combat/action/StateMachineState.h"
#include "core/Logger.h"
#include "core/text/Utf16.h"
#include "stage/StageInfo.h"
#include "util/Collections.h"
#include "util/Util.h"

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

namespace stage {

namespace {

std::vector<std::string> SplitAt(std::string_view text, char sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        std::size_t pos = text.find(sep, start);
        out.emplace_back(text.substr(start, pos == std::string_view::npos ? std::string_view::npos : pos - start));
        if (pos == std::string_view::npos) return out;
        start = pos + 1;
    }
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& from) { to.insert(to.end(), from.begin(), from.end()); }

int32_t Param(const SceneEventInfo::SceneBehaviour& b, int index) {
    return b.parameters ? util::CollectionMethods::GetValue(&*b.parameters, index) : 0;
}

}  // namespace

void SceneEventInfo::OnLoad() {
    ConfigItem::OnLoad();
    for (SceneEvent& e : sceneEvents)
        if (e.times == 0) e.times = 1;
}

std::vector<int32_t> SceneEventInfo::GetAllMonsters() const {
    std::vector<int32_t> ids;
    for (const SceneEvent& e : sceneEvents) {
        if (!e.behaviours) continue;
        for (const SceneBehaviour& b : *e.behaviours) {
            if (b.sceneBehaviorType != SceneBehaviouType::CreateMonster && b.sceneBehaviorType != SceneBehaviouType::CreateLittle)
                continue;
            const int32_t id = Param(b, 0);
            if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
        }
    }
    return ids;
}

std::vector<std::string> SceneEventInfo::GetAllAssets() const {
    std::vector<std::string> list;
    for (const SceneEvent& e : sceneEvents) Append(list, GetAllAssets(e.behaviours));
    return list;
}

std::vector<std::string> SceneEventInfo::GetAllAssets(const std::optional<std::vector<SceneBehaviour>>& behaviours) {
    std::vector<std::string> list;
    if (!behaviours) return list;
    for (const SceneBehaviour& b : *behaviours) {
        switch (b.sceneBehaviorType) {
            case SceneBehaviouType::CreateMonster: {
                Append(list, GetMonsterAssets(b));
                auto frames = boot::ConfigManager::Get<SceneFrameEventInfo>(Param(b, 5));
                if (frames)
                    for (const auto& item : frames->eventItems) Append(list, GetAllAssets(item.behaviours));
                break;
            }
            case SceneBehaviouType::AddBuffer: Append(list, GetAddBuffAssets(b)); break;
            case SceneBehaviouType::StartStoryDialogue: Append(list, storyAssets(Param(b, 0), Param(b, 1))); break;
            case SceneBehaviouType::CreateTrigger: Append(list, GetTriggerBuffAssets(b)); break;
            case SceneBehaviouType::CreateSceneActor:
            case SceneBehaviouType::CreateLittle: Append(list, GetMonsterAssets(b)); break;
            default: break;
        }
    }
    return list;
}

std::vector<std::string> SceneEventInfo::GetMonsterAssets(const SceneBehaviour& b) {
    const auto type = b.sceneBehaviorType;
    if (type != SceneBehaviouType::CreateMonster && type != SceneBehaviouType::CreateSceneActor &&
        type != SceneBehaviouType::CreateLittle)
        return {};
    auto info = boot::ConfigManager::Get<MonsterInfo>(Param(b, 0));
    if (!info) return {};
    const bool camera = type == SceneBehaviouType::CreateMonster && Param(b, 4) > 0 && !info->cameraAnimation.empty();
    return GetMonsterBaseAssets(info.get(), camera);
}

std::vector<std::string> SceneEventInfo::GetMonsterBaseAssets(const MonsterInfo* info, bool loadCameraAnim) {
    std::vector<std::string> list;
    if (!info) return list;
    if (info->models)
        for (const std::string& m : *info->models)
            if (!m.empty()) list.push_back(util::AsciiToLower(m));
    list.push_back(util::Util::Format("animator_weapon_{0}_1", info->montserStateMachineId));
    if (info->initBuffs)
        for (int32_t id : *info->initBuffs)
            if (auto buff = boot::ConfigManager::Get<combat::BuffInfo>(id)) buff->GetAllAssets(list);
    Append(list, stateMachineAssets(info->montserStateMachineId));
    if (loadCameraAnim) list.push_back(info->cameraAnimation);
    return list;
}

std::vector<std::string> SceneEventInfo::GetAddBuffAssets(const SceneBehaviour& b) {
    std::vector<std::string> list;
    if (b.sceneBehaviorType != SceneBehaviouType::AddBuffer) return list;
    if (auto buff = boot::ConfigManager::Get<combat::BuffInfo>(Param(b, 1))) buff->GetAllAssets(list);
    return list;
}

std::vector<std::string> SceneEventInfo::GetTriggerBuffAssets(const SceneBehaviour& b) {
    if (b.sceneBehaviorType != SceneBehaviouType::CreateTrigger || !b.strParam || b.strParam->empty()) return {};
    return SplitAt(*b.strParam, ';');
}

std::vector<int32_t> SceneEventInfo::GetRewardBoss(const SceneEventInfo& info, std::vector<int32_t>& loadedData) {
    std::vector<int32_t> bosses;
    if (std::find(loadedData.begin(), loadedData.end(), info.ID) != loadedData.end()) return bosses;
    loadedData.push_back(info.ID);
    for (const SceneEvent& e : info.sceneEvents) {
        if (!e.behaviours) continue;
        for (const SceneBehaviour& b : *e.behaviours) {
            if (b.sceneBehaviorType == SceneBehaviouType::CreateMonster && Param(b, 7) > 0) {
                bosses.push_back(Param(b, 0));
            } else if (b.sceneBehaviorType == SceneBehaviouType::TransportScene) {
                const int32_t next = Param(b, 2);
                if (auto to = boot::ConfigManager::Get<SceneEventInfo>(next)) {
                    auto more = GetRewardBoss(*to, loadedData);
                    bosses.insert(bosses.end(), more.begin(), more.end());
                } else {
                    core::Logger::LogError("sceneevent.id = {0} has a invalid TransportScene behaviour with new eventid {1}",
                                           info.ID, next);
                }
            }
        }
    }
    return bosses;
}

bool SceneFrameEventInfo::SceneFrameEventItem::TriggerFrameEvent(const action::StateMachineState* state) const {
    return state && IsValidState(state->name) && state->currentFrame() >= frameCount;
}

SceneFrameEventInfo::SceneFrameEventItem* SceneFrameEventInfo::GetTarFrameEventItem(const action::StateMachineState* state) {
    if (!state || eventItems.empty()) return nullptr;
    for (auto& item : eventItems)
        if (item.IsValidState(state->name)) return &item;
    return nullptr;
}

}  // namespace stage
