#pragma once
// A headless fight for tests, the benchmark and the replay program: the sample hero with a scripted
// input word against AI-driven slime monsters, with attack boxes that hit, a buff on every monster
// swing and deaths, stepped in 33 ms logic frames. The digest of a frame covers every creature's
// logic state and its buffs.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../CombatData.h"
#include "combat/ai/Module_AI.h"
#include "combat/buff/Buff.h"
#include "combat/collision/PhysicsManager.h"
#include "combat/monster/MonsterCreature.h"
#include "core/ObjectManager.h"

namespace combattest {

class AIFight {
public:
    static constexpr int32_t kFrameMs = 33;

    explicit AIFight(const std::string& bundleDir, int32_t monsters = 2) : arena(bundleDir, Tables(bundleDir)) {
        if (!arena.loaded) return;
        BindAttributes(3000, 60, 5);
        combat::MonsterCreature::ResetMonsterRoomIndex();
        world = combat::PhysicsManager::CreateInScene();
        ai = core::Module::Create<combat::Module_AI>("module_ai");
        ai->StartAI();
        hero = arena.Fighter(1, 0, true);
        if (!hero) return;
        hero->teamIndex = 0;
        hero->SetCreatureCamp(combat::CreatureCamp::PlayerCamp);
        ai->AddCreatureToCampDic(hero);
        combat::MonsterSpec spec;
        spec.ID = 9;
        spec.name = "slime";
        spec.models = std::vector<std::string>{"model_slime"};
        spec.hitColliderSize = core::Vector2_(0.4, 1.8);
        spec.montserStateMachineId = 101;
        spec.AIId = 77;
        for (int32_t i = 0; i < monsters; ++i) {
            auto m = combat::MonsterCreature::CreateMonster(spec, 0, 1, engine::Vector3{4.0f + 2.5f * static_cast<float>(i), 0, 0},
                                                            engine::Vector3{0, 90, 0}, std::nullopt, "", "");
            if (!m) return;
            ai->AddCreatureToCampDic(m);
            ai->AddMonsterAI(m);
            ai->ChangeLockEnermy(m, true);
            ai->ChangeTurn(m);
            ai->AddCreatureToSelectAIList(m, 0);
            slimes.push_back(m);
        }
        combat::Creature::battleInput.Set([this](int32_t slot) { return slot == 0 ? Script(frame) : 0; });
        ready = true;
    }
    ~AIFight() {
        slimes.clear();
        hero.reset();
        if (ai) ai->Destroy();
        ai.reset();
        world.reset();
    }

    // Every attribute table answers one level-1 row with these values.
    static void BindAttributes(double health, double attack, double defence) {
        combat::MonsterCreature::attributeTable.Set([=](int32_t id) {
            combat::MonsterCreature::AttributeTable t;
            t.usedID = id;
            combat::MonsterAttributeRow row;
            row.level = 1;
            row.health = health;
            row.attack = attack;
            row.defence = defence;
            t.rows = {row};
            return t;
        });
    }

    // The hero's word: walks right for 12 frames, then swings on every third of 24 frames.
    static int32_t Script(int32_t f) {
        constexpr uint32_t right = 1u << 31;
        const int32_t phase = f % 36;
        if (phase < 12) return static_cast<int32_t>(right);
        return phase % 3 == 0 ? 1 : 0;
    }

    bool heroDead() const { return hero->isDead; }
    bool monstersDead() const {
        for (const auto& m : slimes)
            if (!m->isDead) return false;
        return true;
    }
    bool over() const { return heroDead() || monstersDead(); }

    // One logic frame; the digest of the state it left.
    uint64_t Step() {
        core::ObjectManager::LogicUpdate(kFrameMs);
        ++frame;
        std::vector<int64_t> words;
        combat::Creature::AppendLogicState(words);
        core::ObjectManager::Foreach<combat::Creature>([&words](const std::shared_ptr<combat::Creature>& c) {
            for (const auto& b : c->GetBuffList()) words.push_back(b ? b->ID() : -1);
            words.push_back(c->isDead);
            return true;
        });
        return Digest(words);
    }

    Arena arena;
    std::shared_ptr<combat::PhysicsManager> world;
    std::shared_ptr<combat::Module_AI> ai;
    std::shared_ptr<combat::Creature> hero;
    std::vector<std::shared_ptr<combat::MonsterCreature>> slimes;
    int32_t frame = 0;
    bool ready = false;

private:
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Replace(std::string& text, const std::string& from, const std::string& to) {
        if (auto at = text.find(from); at != std::string::npos) text.replace(at, from.size(), to);
    }
    static std::string Table(const std::string& name, const std::string& items) {
        return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<config name=\"" + name + "\">\n" + items + "</config>\n";
    }
    // One hit that every group of the sample states reacts to.
    static std::string Attack() {
        std::string rows;
        for (int g = 0; g < 8; ++g) rows += "<targetState fromGroup=\"" + std::to_string(g) + "\" toState=\"idle\" />";
        return "<item ID=\"1\" damage=\"1\"><targetStates>" + rows + "</targetStates></item>";
    }
    // The sample move sets with boxes on the attacks, one attack record and the slimes' AI.
    static std::map<std::string, std::string> Tables(const std::string& bundleDir) {
        std::string moves = Read(bundleDir + "/config_statemachineinfos.xml");
        const std::string box = "<sections><section startFrame=\"2\"><attackBox type=\"1\" start=\"0,0,0\" size=\"15,10,0\" attackInfo=\"1\" /></section></sections>";
        Replace(moves, "<state state=\"attack01\" animation=\"attack01\" exitFrame=\"10\" moveBreakFrame=\"14\" animMotion=\"1,0,0\" />",
                "<state state=\"attack01\" animation=\"attack01\" exitFrame=\"10\" moveBreakFrame=\"14\">" + box + "</state>");
        const std::string slime = "<item ID=\"101\" name=\"slime\"";
        const auto at = moves.find(slime);
        if (at != std::string::npos) {
            const std::string plain = "<state state=\"attack01\" animation=\"attack01\" exitFrame=\"12\" />";
            const auto s = moves.find(plain, at);
            if (s != std::string::npos)
                moves.replace(s, plain.size(),
                              "<state state=\"attack01\" animation=\"attack01\" exitFrame=\"12\">" + box +
                                  "<buffs><buff startFrame=\"1\" buff=\"1\" duration=\"2000\" rate=\"0\" /></buffs></state>");
        }
        const std::string ai =
            "<item ID=\"77\"><lockEnermyInfos><lockEnermyInfo distance=\"1000\" lockRate=\"60\"/></lockEnermyInfos><AIStratergies>"
            "<AIStratergie distance=\"14\" group=\"0\"><stratergies>"
            "<stratergie rate=\"30\" order=\"0\"><behaviour behaviourType=\"None\" state=\"attack01\"/></stratergie>"
            "<stratergie rate=\"10\" order=\"0\"><behaviour behaviourType=\"None\" state=\"idle\" loopDuraction=\"200,600\"/></stratergie>"
            "</stratergies></AIStratergie>"
            "<AIStratergie distance=\"1000\" group=\"0\"><stratergies>"
            "<stratergie rate=\"10\" order=\"1\"><behaviour behaviourType=\"None\" state=\"idle\" loopDuraction=\"300,900\"/></stratergie>"
            "<stratergie rate=\"10\" order=\"0\"><behaviour behaviourType=\"CloseTo\" state=\"run\" loopDuraction=\"300,700\"/></stratergie>"
            "</stratergies></AIStratergie></AIStratergies></item>";
        return {{"config_statemachineinfos", moves},
                {"config_attackinfos", Table("config_attackinfos", Attack())},
                {"config_aiconfigs", Table("config_aiconfigs", ai)}};
    }
};

}  // namespace combattest
