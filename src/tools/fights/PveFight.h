#pragma once
// A headless PVE fight for the benchmark and the replay program: a Level_PVE made current with the stage modules,
// the AI and the battle module; the player (the sample hero with the AI fight's scripted word) and AI-driven
// slimes placed on both sides by the script's create-monster behaviour through the level's router, with the AI
// fight's attack boxes and swing buff. Stepped in 33 ms logic frames; the digest of a frame covers every
// creature's logic state, its buffs and whether it is dead.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tools/fights/AIFight.h"
#include "combat/ai/Module_AI.h"
#include "combat/collision/PhysicsManager.h"
#include "combat/monster/MonsterCreature.h"
#include "core/EventManager.h"
#include "core/ModuleEvent.h"
#include "core/ObjectManager.h"
#include "core/Platform.h"
#include "level/battle/Module_Battle.h"
#include "stage/Module_PVE.h"
#include "stage/Module_PVEEvent.h"
#include "stage/SceneBehaviours.h"
#include "stage/levels/Level_PVE.h"

namespace tools {

class PveFight {
public:
    static constexpr int32_t kFrameMs = 33;
    static constexpr int32_t kSlime = 9;

    // `monsters` slimes of `health` whose hits take `attack`.
    PveFight(const Composition& composition, const std::string& bundleDir, int32_t monsters, double health,
             double attack)
        : arena(composition, bundleDir, Tables(bundleDir)) {
        core::Platform::log.Set(nullptr);  // silenced; each reset restores the console
        if (!arena.loaded) return;
        AIFight::BindAttributes(health, attack, 5);
        combat::MonsterCreature::ResetMonsterRoomIndex();
        world = combat::PhysicsManager::CreateInScene();
        pve = core::Module::Create<stage::Module_PVE>("module_pve");
        events = core::Module::Create<stage::Module_PVEEvent>("module_pveEvent");
        ai = core::Module::Create<combat::Module_AI>("module_ai");
        battle = core::Module::Create<level::battle::Module_Battle>("module_battle");
        for (const auto& m : modules()) m->Initialize();
        battle->Seed(1, "PVE fight");  // as a room would: outside one the generator starts from the engine's source
        ai->StartAI();
        level = core::LogicObject::_Create<Level>("level_pve");
        level::Level::current = level;
        PreloadRecordModels(*level);  // the stage level takes the arena's place, and its pool must serve the models
        std::vector<level::Level::ModuleHandler> handlers;
        level->CollectModuleHandlers(handlers);
        for (const auto& h : handlers) core::EventManager::AddModuleListener(core::ModuleEvent::GLOBAL, h.handler);

        hero = arena.Fighter(1, 0, true);
        if (!hero) return;
        hero->teamIndex = 0;
        hero->SetCreatureCamp(combat::CreatureCamp::PlayerCamp);
        ai->AddCreatureToCampDic(hero);
        level->SetPlayer(hero);
        level->EnterState(combat::BattleStates::Fighting);
        for (int32_t i = 0; i < monsters; ++i) {
            const float x = (i % 2 ? -1.0f : 1.0f) * (3.0f + 1.2f * static_cast<float>(i / 2));
            auto row = std::make_shared<stage::SceneEventInfo::SceneBehaviour>();
            row->sceneBehaviorType = stage::SceneEventInfo::SceneBehaviouType::CreateMonster;
            row->parameters = {kSlime, 1, 1, 0, 0, 0, 0, 0};
            row->vecParam = engine::Vector4{x, 0, 0, 0};
            rows.push_back(row);
            // The router takes the behaviour as its base, as the script hands it over.
            std::shared_ptr<stage::SSceneBehaviourBase> b =
                std::make_shared<stage::SCreateMonsterBehaviour>(row.get(), nullptr);
            events->DispatchModuleEvent(b->eventName, b);
        }
        combat::Creature::battleInput.Set([this](int32_t slot) { return slot == 0 ? AIFight::Script(frame) : 0; });
        ready = placed() == monsters;
    }
    ~PveFight() {
        combat::Creature::battleInput.Reset();
        hero.reset();
        if (level) core::EventManager::RemoveEventListener(level.get());
        level::Level::current.reset();
        if (level) level->Destroy();
        level.reset();
        for (const auto& m : modules())
            if (m) m->Destroy();
        world.reset();
    }

    int32_t placed() const {
        return Count([](const combat::MonsterCreature&) { return true; });
    }
    int32_t standing() const {
        return Count([](const combat::MonsterCreature& m) { return !m.isDead; });
    }

    void Step() {
        core::ObjectManager::LogicUpdate(kFrameMs);
        ++frame;
    }
    static uint64_t Digest() { return AIFight::FrameDigest(); }

    // The fight's tables and the slime as a monster record of the stage.
    static std::map<std::string, std::string> Tables(const std::string& bundleDir) {
        auto tables = AIFight::Tables(bundleDir);
        tables["config_monsterinfos"] =
            "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<config name=\"config_monsterinfos\">\n<item ID=\"" +
            std::to_string(kSlime) +
            "\" name=\"slime\" models=\"monster_dummy;\" AttributeConfigId=\"1\" montserStateMachineId=\"101\" AIId=\"77\" "
            "monsterType=\"NormalType\" />\n</config>\n";
        return tables;
    }

    class Level : public stage::Level_PVE {
    public:
        using Level_PVE::SetPlayer;
    };

    Arena arena;
    std::shared_ptr<combat::PhysicsManager> world;
    std::shared_ptr<stage::Module_PVE> pve;
    std::shared_ptr<stage::Module_PVEEvent> events;
    std::shared_ptr<combat::Module_AI> ai;
    std::shared_ptr<level::battle::Module_Battle> battle;
    std::shared_ptr<Level> level;
    std::shared_ptr<combat::Creature> hero;
    std::vector<std::shared_ptr<stage::SceneEventInfo::SceneBehaviour>> rows;
    int32_t frame = 0;
    bool ready = false;

private:
    std::vector<std::shared_ptr<core::Module>> modules() const { return {pve, events, ai, battle}; }
    template <class Test>
    int32_t Count(Test test) const {
        int32_t n = 0;
        for (const auto& [g, list] : level->groupMonsters())
            for (const auto& m : list) n += m && test(*m) ? 1 : 0;
        return n;
    }
};

}  // namespace tools
