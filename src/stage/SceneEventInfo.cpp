/*
 * Works on scene event rows: names the parameters of behaviours and conditions, collects the
 * monsters and assets a row needs, checks rows for mistakes and looks up frame events. Behaviours
 * carry untyped integer arrays, so the code reads them by position through Param, and those
 * positions have to agree with the names in BehaviourRow. Asset collection starts at GetAllAssets
 * and branches by behaviour type, going on into frame event rows for created monsters. The two
 * checks only write to the log and change no row. CheckRandomBoss builds on GetRewardBoss, which
 * follows scene transports from row to row.
 */
#include "stage/SceneEventInfo.h"

#include <algorithm>

#include "boot/config/ConfigManager.h"
#include "combat/action/StateMachineState.h"
#include "combat/buff/BuffInfo.h"
#include "core/Logger.h"
#include "core/text/Utf16.h"
#include "level/LevelInfo.h"
#include "stage/StageInfo.h"
#include "util/Collections.h"
#include "util/Util.h"

namespace stage {

// The hooks supply what this code does not look up itself: asset names, story roles, NPC existence
// and the stage tasks. They are called during asset collection and the checks, so they have to be
// usable before either runs.
core::Hook<std::vector<std::string>(int32_t stateMachineId)> SceneEventInfo::stateMachineAssets{
    "SceneEventInfo::stateMachineAssets"};
core::Hook<std::vector<std::string>(int32_t plotId, int32_t storyType)> SceneEventInfo::storyAssets{
    "SceneEventInfo::storyAssets"};
// An absent result means that the story is unknown and is logged as an error; an empty list is a
// valid story with no roles to check.
core::Hook<std::optional<std::vector<int32_t>>(int32_t storyId)> SceneEventInfo::storyTalkingRoles{
    "SceneEventInfo::storyTalkingRoles"};
core::Hook<bool(int32_t npcId)> SceneEventInfo::npcExists{"SceneEventInfo::npcExists"};
core::Hook<std::vector<SceneEventInfo::StageTask>()> SceneEventInfo::stageTasks{"SceneEventInfo::stageTasks"};

// Finds the parameter names for a behaviour type by using its number as the index. Rows must
// therefore stay in enumerator order, and a new type needs its row at the matching position. The
// names also document the positions read elsewhere: for a created monster, CameraAnim is 4,
// FrameEventID is 5 and GetReward is 7.
const SceneEventInfo::ParamRow* SceneEventInfo::BehaviourRow(SceneBehaviouType type) {
    // Built once on the first call and never changed, so the returned pointers stay valid and
    // callers must not free them.
    static const std::vector<ParamRow> rows = {
        {{}, "", ""},
        {{"MonsterID", "Group", "Level", "IsBoss", "CameraAnim", "FrameEventID", "ForceDirection", "GetReward"},
         "",
         "ReletivePos"},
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
    // A negative type becomes a huge unsigned index here, so a single bounds test covers both ends
    // and unknown types give null.
    auto i = static_cast<std::size_t>(type);
    return i < rows.size() ? &rows[i] : nullptr;
}

// Same lookup for condition types, with the same need to keep rows in enumerator order. The names
// follow the slot order of the condition classes; RandomID, MinValue, MaxValue, Value are slots 0
// to 3 of SRandomInfoConditon.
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

// Keeps empty pieces: "a;;b" gives "a", "" and "b", a trailing separator adds one empty string,
// and empty input gives a single empty string. The pieces are copies, so they do not depend on the
// text afterwards.
std::vector<std::string> SplitAt(std::string_view text, char sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        std::size_t pos = text.find(sep, start);
        // Without a further separator the rest of the text is taken; pos - start is used only when
        // pos is a real position.
        out.emplace_back(text.substr(start, pos == std::string_view::npos ? std::string_view::npos : pos - start));
        if (pos == std::string_view::npos) return out;
        start = pos + 1;
    }
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

// Reads a behaviour parameter by position. A behaviour without any parameters yields 0 without
// calling the helper, so callers see 0 both for a stored zero and for an absent array.
int32_t Param(const SceneEventInfo::SceneBehaviour& b, int index) {
    return b.parameters ? util::CollectionMethods::GetValue(&*b.parameters, index) : 0;
}

}  // namespace

void SceneEventInfo::OnLoad() {
    ConfigItem::OnLoad();
    // Turns a count of 0 into 1 once the base has loaded the row, so later readers of times do not
    // meet a zero. Other values, negative ones included, stay as they are.
    for (SceneEvent& e : sceneEvents)
        if (e.times == 0) e.times = 1;
}

// Collects monster ids without repeats, in order of first appearance. Scene actors are left out,
// and so are monsters created from frame event rows, since only the row's own behaviours are
// scanned.
std::vector<int32_t> SceneEventInfo::GetAllMonsters() const {
    std::vector<int32_t> ids;
    for (const SceneEvent& e : sceneEvents) {
        if (!e.behaviours) continue;
        for (const SceneBehaviour& b : *e.behaviours) {
            if (b.sceneBehaviorType != SceneBehaviouType::CreateMonster &&
                b.sceneBehaviorType != SceneBehaviouType::CreateLittle)
                continue;
            const int32_t id = Param(b, 0);
            // A linear search keeps the order of the list, which a sorted set would lose.
            if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
        }
    }
    return ids;
}

// Joins the assets of all events in row order. Repeats are kept, so two events that create the
// same monster list its assets twice.
std::vector<std::string> SceneEventInfo::GetAllAssets() const {
    std::vector<std::string> list;
    for (const SceneEvent& e : sceneEvents) Append(list, GetAllAssets(e.behaviours));
    return list;
}

// Does the work for one behaviour list and is shared by scene events and frame event items. An
// absent list yields no assets.
std::vector<std::string> SceneEventInfo::GetAllAssets(const std::optional<std::vector<SceneBehaviour>>& behaviours) {
    std::vector<std::string> list;
    if (!behaviours) return list;
    for (const SceneBehaviour& b : *behaviours) {
        switch (b.sceneBehaviorType) {
            case SceneBehaviouType::CreateMonster: {
                Append(list, GetMonsterAssets(b));
                // A created monster may name a frame event row in parameter 5. The behaviours of
                // that row can create monsters or add buffs too, so they go through this same
                // function; if the row is not found, only the monster's own assets are added.
                auto frames = boot::ConfigManager::Get<SceneFrameEventInfo>(Param(b, 5));
                if (frames)
                    for (const auto& item : frames->eventItems) Append(list, GetAllAssets(item.behaviours));
                break;
            }
            case SceneBehaviouType::AddBuffer: Append(list, GetAddBuffAssets(b)); break;
            case SceneBehaviouType::StartStoryDialogue: Append(list, storyAssets(Param(b, 0), Param(b, 1))); break;
            case SceneBehaviouType::CreateTrigger: Append(list, GetTriggerBuffAssets(b)); break;
            // These two types take the monster's assets but skip the frame event lookup that
            // CreateMonster does.
            case SceneBehaviouType::CreateSceneActor:
            case SceneBehaviouType::CreateLittle: Append(list, GetMonsterAssets(b)); break;
            default: break;
        }
    }
    return list;
}

// Resolves the monster row from parameter 0. Other behaviour types and unknown monsters give an
// empty list without an error; CheckSceneEventValid is what logs unknown ids for created monsters
// and scene actors.
std::vector<std::string> SceneEventInfo::GetMonsterAssets(const SceneBehaviour& b) {
    const auto type = b.sceneBehaviorType;
    if (type != SceneBehaviouType::CreateMonster && type != SceneBehaviouType::CreateSceneActor &&
        type != SceneBehaviouType::CreateLittle)
        return {};
    auto info = boot::ConfigManager::Get<MonsterInfo>(Param(b, 0));
    if (!info) return {};
    // The camera animation needs all three: the behaviour is CreateMonster, parameter 4 is above
    // zero and the monster row names an animation. GetMonsterBaseAssets does not test for an empty
    // name, so the test has to happen here.
    const bool camera = type == SceneBehaviouType::CreateMonster && Param(b, 4) > 0 && !info->cameraAnimation.empty();
    return GetMonsterBaseAssets(info.get(), camera);
}

// Gathers models, weapon animator, initial buffs and state machine assets of one monster, then the
// camera animation if asked. A caller passing true must know that the animation name is not empty.
std::vector<std::string> SceneEventInfo::GetMonsterBaseAssets(const MonsterInfo* info, bool loadCameraAnim) {
    std::vector<std::string> list;
    if (!info) return list;
    // Empty model names are dropped and the rest lower-cased; the camera animation further down is
    // added exactly as written.
    if (info->models)
        for (const std::string& m : *info->models)
            if (!m.empty()) list.push_back(util::AsciiToLower(m));
    // For state machine id 12 this gives "animator_weapon_12_1". It is added for every monster,
    // even one without models.
    list.push_back(util::Util::Format("animator_weapon_{0}_1", info->montserStateMachineId));
    // Buff ids without a config row are skipped silently; found buffs append their own assets to
    // the list.
    if (info->initBuffs)
        for (int32_t id : *info->initBuffs)
            if (auto buff = boot::ConfigManager::Get<combat::BuffInfo>(id)) buff->GetAllAssets(list);
    Append(list, stateMachineAssets(info->montserStateMachineId));
    if (loadCameraAnim) list.push_back(info->cameraAnimation);
    return list;
}

// Reads the buff id from parameter 1, because parameter 0 holds the object id. An unknown buff
// adds nothing.
std::vector<std::string> SceneEventInfo::GetAddBuffAssets(const SceneBehaviour& b) {
    std::vector<std::string> list;
    if (b.sceneBehaviorType != SceneBehaviouType::AddBuffer) return list;
    if (auto buff = boot::ConfigManager::Get<combat::BuffInfo>(Param(b, 1))) buff->GetAllAssets(list);
    return list;
}

std::vector<std::string> SceneEventInfo::GetTriggerBuffAssets(const SceneBehaviour& b) {
    // The empty check matters because SplitAt would return one empty name for an empty text.
    if (b.sceneBehaviorType != SceneBehaviouType::CreateTrigger || !b.strParam || b.strParam->empty()) return {};
    return SplitAt(*b.strParam, ';');
}

// Returns the monsters created with a reward in this row and in the rows reachable through scene
// transports. loadedData is shared by the whole recursion and lists the rows already visited, so
// start with an empty one for a fresh search. A boss created twice appears twice.
std::vector<int32_t> SceneEventInfo::GetRewardBoss(const SceneEventInfo& info, std::vector<int32_t>& loadedData) {
    std::vector<int32_t> bosses;
    if (std::find(loadedData.begin(), loadedData.end(), info.ID) != loadedData.end()) return bosses;
    // Recorded before any transport is followed. If row 1 leads to 2 and 2 back to 1, the second
    // visit to 1 finds its id and returns nothing; recorded later, the recursion would not end.
    loadedData.push_back(info.ID);
    for (const SceneEvent& e : info.sceneEvents) {
        if (!e.behaviours) continue;
        for (const SceneBehaviour& b : *e.behaviours) {
            // Parameter 7 is the reward flag; monsters without it are not reward bosses.
            if (b.sceneBehaviorType == SceneBehaviouType::CreateMonster && Param(b, 7) > 0) {
                bosses.push_back(Param(b, 0));
            } else if (b.sceneBehaviorType == SceneBehaviouType::TransportScene) {
                // Parameter 2 is the next scene event row. The level in parameter 0 plays no part
                // here.
                const int32_t next = Param(b, 2);
                if (auto to = boot::ConfigManager::Get<SceneEventInfo>(next)) {
                    auto more = GetRewardBoss(*to, loadedData);
                    bosses.insert(bosses.end(), more.begin(), more.end());
                } else {
                    core::Logger::LogError(
                        "sceneevent.id = {0} has a invalid TransportScene behaviour with new eventid {1}", info.ID,
                        next);
                }
            }
        }
    }
    return bosses;
}

// Logs mistakes in the loaded scene event rows: empty conditions or behaviours, unknown monsters,
// stories, NPCs and levels, story roles that are never created, and rows without an ending. It
// goes on after an error, so one run reports as many as it can.
void SceneEventInfo::CheckSceneEventValid() {
    using core::Logger;
    for (const auto& info : boot::ConfigManager::GetAll<SceneEventInfo>()) {
        if (!info) continue;
        const int32_t id = info->ID;
        // Collected over the whole row and compared only after all its events, so a story may come
        // before the event that creates its monster.
        std::vector<int32_t> created;
        std::vector<std::pair<int32_t, int32_t>> storyRoles;  // (story, role), once per story
        bool hasEnd = false;
        for (std::size_t i = 0; i < info->sceneEvents.size(); ++i) {
            const SceneEvent& e = info->sceneEvents[i];
            // Missing conditions do not stop the check of this event; its behaviours are still
            // examined. Missing behaviours do, as nothing is left to look at.
            if (!e.conditions || e.conditions->empty())
                Logger::LogError("sceneEvent id [{0}] has the invalid contidions with index [{1}]", id,
                                 static_cast<int32_t>(i));
            if (!e.behaviours || e.behaviours->empty()) {
                Logger::LogError("sceneEvent id [{0}] has the invalid behaviours with index [{1}]", id,
                                 static_cast<int32_t>(i));
                continue;
            }
            for (const SceneBehaviour& b : *e.behaviours) {
                switch (b.sceneBehaviorType) {
                    case SceneBehaviouType::CreateMonster:
                    case SceneBehaviouType::CreateSceneActor:
                        if (!boot::ConfigManager::Get<MonsterInfo>(Param(b, 0)))
                            Logger::LogError("sceneEvent id {0} has a invalid monster with monsterId = {1}", id,
                                             Param(b, 0));
                        // Added even if the monster row is unknown, so that a bad id is not
                        // reported a second time as a story role that was never created.
                        created.push_back(Param(b, 0));
                        break;
                    case SceneBehaviouType::StartStoryDialogue: {
                        const int32_t story = Param(b, 0);
                        auto roles = storyTalkingRoles(story);
                        if (!roles) {
                            Logger::LogError("sceneEvent id {0} has a invalid Stroy with storyId = {1}", id, story);
                            // Leaves the switch only; the loop goes on with the next behaviour.
                            break;
                        }
                        for (int32_t role : *roles) {
                            // With story type 1 the roles are NPC ids and are checked at once.
                            // With other types they are monster ids, kept for the comparison with
                            // the created monsters below.
                            if (Param(b, 1) == 1) {
                                if (!npcExists(role))
                                    Logger::LogError("sceneEvent id {0} storyId {1} has a invalid npc with npcId = {2}",
                                                     id, story, role);
                            } else if (std::find(storyRoles.begin(), storyRoles.end(), std::pair{story, role}) ==
                                       storyRoles.end()) {
                                storyRoles.emplace_back(story, role);
                            }
                        }
                        break;
                    }
                    case SceneBehaviouType::TransportScene:
                        if (!level::LevelInfo::findById(Param(b, 0)))
                            Logger::LogError("sceneEvent id {0} has a invalid TransportScene event with levelId = {1}",
                                             id, Param(b, 0));
                        // Counts as an ending even when the level is unknown, so a bad transport
                        // gives one error and not two.
                        hasEnd = true;
                        break;
                    case SceneBehaviouType::StageClear:
                    case SceneBehaviouType::BackToHome: hasEnd = true; break;
                    default: break;
                }
            }
        }
        // Each pair was stored once, so a story started by several events is reported once per
        // missing role.
        for (const auto& [story, role] : storyRoles)
            if (std::find(created.begin(), created.end(), role) == created.end())
                Logger::LogError("sceneEvent id {0} havn't create monster with monId = {2} that be used in story {3}",
                                 id, story, role, story);
        if (!hasEnd)
            Logger::LogError("sceneEvent id [{0}] has the invalid end(without backtohome or stageclear event)", id);
    }
}

// Checks that each reward boss reachable from a task's stage is listed in that task. It first maps
// scene event rows to tasks, then walks each row once.
void SceneEventInfo::CheckRandomBoss() {
    using core::Logger;
    const auto list = [](const std::vector<int32_t>& ids) {
        std::string text;
        for (int32_t v : ids) text += std::to_string(v) + ";";
        return text;
    };
    std::vector<std::pair<int32_t, StageTask>> byScript;  // in the order recorded
    for (const StageTask& task : stageTasks()) {
        // Each task leads to a stage row and from there to a scene event row. A break in either
        // link is logged and the task is left out, so it gets no boss comparison.
        auto stageRow = boot::ConfigManager::Get<StageInfo>(task.stageId);
        if (!stageRow) {
            Logger::LogError("task {0}:{1} has a invalid stage with stageID {2}", task.id, task.name, task.stageId);
            continue;
        }
        if (!boot::ConfigManager::Get<SceneEventInfo>(stageRow->sceneEventId)) {
            Logger::LogError("task {0} has a invalid stage with stageID {1}", task.id, task.stageId);
            continue;
        }
        auto it = std::find_if(byScript.begin(), byScript.end(),
                               [&](const auto& e) { return e.first == stageRow->sceneEventId; });
        if (it == byScript.end()) byScript.emplace_back(stageRow->sceneEventId, task);
        else it->second = task;
    }
    for (const auto& [scriptId, task] : byScript) {
        // A new visited list for each row; sharing it would make a later search skip rows that an
        // earlier one had already seen.
        std::vector<int32_t> loaded;
        // Dereferenced without a test because the first loop only stored ids whose row was found.
        const auto bosses = GetRewardBoss(*boot::ConfigManager::Get<SceneEventInfo>(scriptId), loaded);
        if (bosses.empty()) continue;
        // One line is logged per boss missing from the task, each showing both full lists. Bosses
        // listed in the task but not found in the scene are not reported.
        for (int32_t boss : bosses)
            if (std::find(task.bossID.begin(), task.bossID.end(), boss) == task.bossID.end())
                Logger::LogError("scene event id = {0} has the reward boss[{1}],but task bossId is [{2}]", scriptId,
                                 list(bosses), list(task.bossID));
    }
}

// Uses at least, not equal, so an event is not lost when the state jumps past its frame. For frame
// 10 it is false at 9 and true at 10, 11 and later; it stays true, so a caller that wants a single
// trigger must remember that it fired.
bool SceneFrameEventInfo::SceneFrameEventItem::TriggerFrameEvent(const action::StateMachineState* state) const {
    return state && IsValidState(state->name) && state->currentFrame() >= frameCount;
}

// Returns the first item that accepts the state's name, regardless of the current frame, so item
// order decides when several accept it. The pointer refers into eventItems and is valid only while
// that vector is unchanged; null means no state, no items or no match.
SceneFrameEventInfo::SceneFrameEventItem* SceneFrameEventInfo::GetTarFrameEventItem(
    const action::StateMachineState* state) {
    if (!state || eventItems.empty()) return nullptr;
    for (auto& item : eventItems)
        if (item.IsValidState(state->name)) return &item;
    return nullptr;
}

}  // namespace stage
