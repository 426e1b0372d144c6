/*
 * Runs scripts written as short XML strings through the engine module and turns what it sends into
 * text lines that a test can compare as a whole list. A test joins C and B into a Rule and rules
 * into a Script, passes that to Load, feeds conditions in with Report and reads the lines with
 * Take. The listeners are attached after Initialize, so events sent during it are not recorded.
 */
#pragma once
// The scene-event engine under test: the composed client, the engine module, scripts written as config rows and
// every module event the engine sends, in order, as "name" or "name:detail".
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "FreshProcess.h"
#include "combat/ConfigRows.h"
#include "core/EventManager.h"
#include "core/Handler.h"
#include "core/ModuleEvent.h"
#include "game/Composition.h"
#include "stage/Module_PVEEvent.h"

namespace stagetest {

using stage::Module_PVEEvent;
using CType = stage::SceneEventInfo::SceneConditionType;

// Only events listed here are recorded. One left out goes unnoticed, so a new event of the engine
// has to be added before a test can expect it.
inline constexpr const char* kEngineEvents[] = {
    Module_PVEEvent::EventCreateMonster,    Module_PVEEvent::EventKillMonster,
    Module_PVEEvent::EventAddBuff,          Module_PVEEvent::EventStageClear,
    Module_PVEEvent::EventStageFail,        Module_PVEEvent::EventLeaveMonster,
    Module_PVEEvent::EventSetState,         Module_PVEEvent::EventBossComing,
    Module_PVEEvent::EventTransportScene,   Module_PVEEvent::EventCreateTrigger,
    Module_PVEEvent::EventOperateTrigger,   Module_PVEEvent::EventOperateSceneArea,
    Module_PVEEvent::EventCreateSceneActor, Module_PVEEvent::EventOperateSceneActor,
    Module_PVEEvent::EventCreateLittle,     Module_PVEEvent::EventStartPVEGuide,
    Module_PVEEvent::EventMoveMonsterPos,   Module_PVEEvent::EventCreateAssistant,
    Module_PVEEvent::EventCountDown,
};

class EngineTest : public ::testing::Test {
protected:
    std::shared_ptr<Module_PVEEvent> engine;
    std::vector<std::string> events;
    // Keeps the behaviours themselves, for checks that need more than the first integer in the
    // line. Take does not empty this list.
    std::vector<std::shared_ptr<stage::SSceneBehaviourBase>> dispatched;

    void SetUp() override {
        game::RegisterAll();
        engine = core::Module::Create<Module_PVEEvent>("module_pveEvent");
        engine->Initialize();
        const auto record = [this](core::ModuleEventOf<Module_PVEEvent>& e) {
            std::string line = e.moduleEvent;
            // The pointer form of the cast gives null for another type instead of throwing, so an
            // event with neither kind of parameter is recorded by its bare name. An integer 3 adds
            // ":3", and a behaviour adds its value at index 0.
            if (auto* b = std::any_cast<std::shared_ptr<stage::SSceneBehaviourBase>>(&e.param1)) {
                dispatched.push_back(*b);
                line += ":" + std::to_string((*b)->GetIntValue(0));
            } else if (auto* i = std::any_cast<int32_t>(&e.param1)) {
                line += ":" + std::to_string(*i);
            }
            events.push_back(line);
        };
        for (const char* name : kEngineEvents)
            core::EventManager::AddModuleListener(
                name, core::Handler::BindEvent<core::ModuleEventOf<Module_PVEEvent>>(this, name, record));
    }
    void TearDown() override {
        // Removes all listeners of this fixture in one call, before the engine goes, so that
        // nothing sent during its destruction reaches the lists.
        core::EventManager::RemoveEventListener(this);
        if (engine) engine->Destroy();
    }

    // Loads the scripts (items of SceneEventInfo), monsters and frame events, then script `id` into the engine.
    void Load(const std::string& scripts, int32_t id = 1, const std::string& monsters = "",
              const std::string& frames = "") {
        // All three tables are loaded each time, even when empty, and before the script is
        // started, which looks its row up by id.
        testsupport::LoadConfigRows({{"config_sceneeventinfos", "SceneEventInfo", scripts},
                                     {"config_monsterinfos", "MonsterInfo", monsters},
                                     {"config_sceneframeeventinfos", "SceneFrameEventInfo", frames}});
        engine->LoadPVESceneEvent(id);
    }
    void Report(std::shared_ptr<stage::SSceneConditionBase> c) { engine->AddCondition(std::move(c), true); }
    std::vector<std::string> Take() { return std::exchange(events, {}); }
};

// One scene event: its times, conditions and behaviours as XML elements.
inline std::string Rule(int times, const std::string& conditions, const std::string& behaviours) {
    return "<sceneEvent times=\"" + std::to_string(times) + "\"><conditions>" + conditions +
           "</conditions><behaviours>" + behaviours + "</behaviours></sceneEvent>";
}
// The id must be the one given to Load, which takes 1 unless told otherwise.
inline std::string Script(int32_t id, const std::string& rules) {
    return "<item ID=\"" + std::to_string(id) + "\"><sceneEvents>" + rules + "</sceneEvents></item>";
}
// The attributes are inserted as they are, so they must already be written as name="value" pairs.
inline std::string C(const std::string& type, const std::string& attrs = "") {
    return "<condition sceneEventType=\"" + type + "\" " + attrs + " />";
}
inline std::string B(const std::string& type, const std::string& attrs = "") {
    return "<behaviour sceneBehaviorType=\"" + type + "\" " + attrs + " />";
}

}  // namespace stagetest
