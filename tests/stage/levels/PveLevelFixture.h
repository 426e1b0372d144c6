#pragma once
// A PVE level under test: the composed client over the sample data (with script, monster and buff rows of the
// test's own), the stage modules, the AI and the battle module, and a Level_PVE made current without a scene
// load. Scripts are written as config rows; behaviours are built from a row and handed to the router.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../../combat/CombatData.h"
#include "../../core/CoreFixture.h"
#include "combat/ai/Module_AI.h"
#include "combat/monster/MonsterCreature.h"
#include "core/EventManager.h"
#include "core/Handler.h"
#include "core/ModuleEvent.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Camera.h"
#include "level/battle/Module_Battle.h"
#include "stage/Module_PVE.h"
#include "stage/Module_PVEEvent.h"
#include "stage/SceneBehaviours.h"
#include "stage/levels/Level_PVE.h"

namespace pvetest {

using stage::Level_PVE;
using BType = stage::SceneEventInfo::SceneBehaviouType;

// Opens the level's internals to the tests.
class ProbeLevel : public Level_PVE {
public:
    using Level_PVE::m_creaturePool;
    using Level_PVE::m_currentUnitSceneEvent;
    using Level_PVE::m_player;
    using Level_PVE::m_stateMask;
    using Level_PVE::SetPlayer;
};

// A screen 100 pixels wide seen by an orthographic camera (the given one, else a new main camera): ten pixels a
// unit, world x 0 at the left edge.
inline std::shared_ptr<engine::Camera> TenPixelsAUnit(std::shared_ptr<engine::Camera> camera = nullptr) {
    engine::Platform::screen().width = 100;
    engine::Platform::screen().height = 100;
    if (!camera) {
        auto go = engine::GameObject::Create("main");
        go->SetTag("MainCamera");
        camera = go->AddComponent<engine::Camera>();
    }
    camera->gameObject()->transform()->SetPosition({5.0f, 0.0f, -10.0f});
    camera->gameObject()->transform()->SetRotation(engine::Quaternion::identity());
    camera->rect = {0, 0, 1, 1};
    camera->targetTexture.reset();
    camera->orthographic = true;
    camera->orthographicSize = 5.0f;
    return camera;
}

inline std::string Item(int32_t id, const std::string& attrs = "") {
    return "<item ID=\"" + std::to_string(id) + "\" " + attrs + " />";
}

// Two monsters of the sample state machine with 1000 health at level 1; buff 60 does nothing for a while.
inline const std::map<std::string, std::string> kStageTables = {
    {"config_monsterinfos",
     "<item ID=\"101\" name=\"dummy\" models=\"monster_dummy;\" AttributeConfigId=\"1\" montserStateMachineId=\"101\" />"
     "<item ID=\"102\" name=\"chief\" models=\"monster_dummy;\" AttributeConfigId=\"1\" montserStateMachineId=\"101\" />"},
    {"config_monsterattriubuteinfos",
     "<item ID=\"1\"><monsterAttriubutes><monsterAttriubute level=\"1\" health=\"1000\" attack=\"10\" defence=\"1\" />"
     "</monsterAttriubutes></item>"},
    {"config_buffinfos",
     "<item ID=\"1\" textID=\"100\" /><item ID=\"60\" textID=\"100\" duration=\"100000\" />"
     "<item ID=\"61\" textID=\"100\" duration=\"100000\"><buffEffects><buffEffect type=\"Revive\" /></buffEffects></item>"},
};

class PveLevelTest : public CoreTest {
protected:
    // The sample data with `replace` tables (table name to its items).
    void Start(const std::map<std::string, std::string>& tables = {}) {
        std::map<std::string, std::string> texts;
        for (const auto& [name, items] : tables)
            texts[name] =
                "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<config name=\"" + name + "\">" + items + "</config>";
        arena = std::make_unique<combattest::Arena>(std::string(GAME_SOURCE_DIR) + "/data/bundles/data", texts);
        ASSERT_TRUE(arena->loaded);
        pve = core::Module::Create<stage::Module_PVE>("module_pve");
        events = core::Module::Create<stage::Module_PVEEvent>("module_pveEvent");
        ai = core::Module::Create<combat::Module_AI>("module_ai");
        battle = core::Module::Create<level::battle::Module_Battle>("module_battle");
        for (auto m : std::initializer_list<std::shared_ptr<core::Module>>{pve, events, ai, battle}) m->Initialize();
        level = core::LogicObject::_Create<ProbeLevel>("level_pve");
        level::Level::current = level;
        tools::PreloadRecordModels(*level);  // the records' models, as the stage's preload brings them
        std::vector<level::Level::ModuleHandler> handlers;
        level->CollectModuleHandlers(handlers);
        for (const auto& h : handlers) core::EventManager::AddModuleListener(core::ModuleEvent::GLOBAL, h.handler);
    }
    void TearDown() override {
        core::EventManager::RemoveEventListener(this);
        if (level) core::EventManager::RemoveEventListener(level.get());
        level::Level::current.reset();
        if (level) level->Destroy();
        level.reset();
        for (auto m : std::initializer_list<std::shared_ptr<core::Module>>{pve, events, ai, battle})
            if (m) m->Destroy();
        pve.reset();
        events.reset();
        ai.reset();
        battle.reset();
        arena.reset();
        CoreTest::TearDown();
    }

    // A configured behaviour of one kind with integer parameters, a vector and a text.
    static stage::SceneEventInfo::SceneBehaviour Row(BType type, std::vector<int32_t> ints, engine::Vector4 vec = {},
                                                     std::string str = {}) {
        stage::SceneEventInfo::SceneBehaviour b;
        b.sceneBehaviorType = type;
        b.parameters = std::move(ints);
        b.vecParam = vec;
        b.strParam = std::move(str);
        return b;
    }
    // The engine's module event for a behaviour, as the script would send it.
    void Send(const std::shared_ptr<stage::SSceneBehaviourBase>& b) { events->DispatchModuleEvent(b->eventName, b); }
    template <class T>
    std::shared_ptr<T> Make(BType type, std::vector<int32_t> ints, engine::Vector4 vec = {}, std::string str = {}) {
        rows.push_back(
            std::make_shared<stage::SceneEventInfo::SceneBehaviour>(Row(type, std::move(ints), vec, std::move(str))));
        return std::make_shared<T>(rows.back().get(), nullptr);
    }
    // Places a monster through the router: id, group, level, boss, x.
    std::shared_ptr<combat::MonsterCreature> Place(int32_t id, int32_t group, bool boss = false, float x = 3,
                                                   int32_t lvl = 1) {
        const std::size_t before = Count();
        Send(Make<stage::SCreateMonsterBehaviour>(BType::CreateMonster, {id, group, lvl, boss ? 1 : 0, 0, 0, 0, 0},
                                                  {x, 0, 0, 0}));
        if (Count() == before) return nullptr;
        for (const auto& [g, list] : level->groupMonsters())
            if (g == group && !list.empty()) return list.back();
        return nullptr;
    }
    std::size_t Count() const {
        std::size_t n = 0;
        for (const auto& [g, list] : level->groupMonsters()) n += list.size();
        return n;
    }
    // A player creature of the sample data.
    std::shared_ptr<combat::Creature> MakePlayer(double x = 0) {
        auto p = arena->Fighter(1, x, true);
        level->SetPlayer(p);
        return p;
    }
    // Runs one logic update of the level.
    void Update(int32_t ms) { level->OnUpdate(ms); }

    std::unique_ptr<combattest::Arena> arena;
    std::shared_ptr<stage::Module_PVE> pve;
    std::shared_ptr<stage::Module_PVEEvent> events;
    std::shared_ptr<combat::Module_AI> ai;
    std::shared_ptr<level::battle::Module_Battle> battle;
    std::shared_ptr<ProbeLevel> level;
    std::vector<std::shared_ptr<stage::SceneEventInfo::SceneBehaviour>> rows;
};

}  // namespace pvetest
