#pragma once
// A headless fight for the replay program, the tests and the benchmark: the sample hero with a scripted
// input word and its AI-driven goblin pet against AI-driven slime monsters, with attack boxes that hit,
// a buff on every monster swing, the pet's skill buffs on the hero and deaths, stepped in 33 ms logic
// frames. The digest of a frame covers every creature's logic state and its buffs.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tools/fights/Arena.h"
#include "combat/ai/Module_AI.h"
#include "combat/buff/Buff.h"
#include "combat/collision/PhysicsManager.h"
#include "combat/monster/MonsterCreature.h"
#include "combat/monster/PetCreature.h"
#include "core/ObjectManager.h"

namespace tools {

class AIFight {
public:
    static constexpr int32_t kFrameMs = 33;
    static constexpr int32_t kPetSkillBuff = 1;

    AIFight(const Composition& composition, const std::string& bundleDir, int32_t monsters = 2, bool withPet = true)
        : arena(composition, bundleDir, Tables(bundleDir)) {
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
        if (withPet && !AddPet()) return;
        combat::MonsterSpec spec;
        spec.ID = 9;
        spec.name = "slime";
        spec.models = std::vector<std::string>{"model_slime"};
        spec.hitColliderSize = core::Vector2_(0.4, 1.8);
        spec.montserStateMachineId = 101;
        spec.AIId = 77;
        for (int32_t i = 0; i < monsters; ++i) {
            auto m = combat::MonsterCreature::CreateMonster(spec, 0, 1,
                                                            engine::Vector3{4.0f + 2.5f * static_cast<float>(i), 0, 0},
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
        pet.reset();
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
        return FrameDigest();
    }
    // Every creature's logic state, its buffs and whether it is dead.
    static uint64_t FrameDigest() {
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
    std::shared_ptr<combat::PetCreature> pet;
    std::vector<std::shared_ptr<combat::MonsterCreature>> slimes;
    int32_t frame = 0;
    bool ready = false;

private:
    // The goblin as the hero's pet, behind it: its swings hit and give the hero the skill's buff.
    bool AddPet() {
        combat::PetSpec spec;
        spec.ID = 30;
        spec.name = "goblin";
        spec.creatureInfo =
            std::make_shared<combat::CreatureInfo>(*boot::ConfigManager::Get<combat::CreatureInfo>(102));
        combat::PetSkillData skill;
        skill.state = "attack01";
        skill.recordCd = 1500;
        skill.buffs = {kPetSkillBuff};
        spec.skill = skill;
        spec.additiveLevel = 2;
        pet = combat::PetCreature::Create(hero, spec, engine::Vector3{-1, 0, 0}, engine::Vector3{0, 90, 0}, false,
                                          "pet", "", true, false);
        if (!pet) return false;
        hero->Pet = pet;
        ai->AddPetAI(pet);
        return ai->Contains(pet);
    }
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
    // The plain attack01 of the move set that starts with `item`, given `body`.
    static void SwingOf(std::string& moves, const std::string& item, const std::string& body) {
        const auto at = moves.find(item);
        if (at == std::string::npos) return;
        const std::string plain = "<state state=\"attack01\" animation=\"attack01\" exitFrame=\"12\" />";
        const auto s = moves.find(plain, at);
        if (s != std::string::npos)
            moves.replace(s, plain.size(),
                          "<state state=\"attack01\" animation=\"attack01\" exitFrame=\"12\">" + body + "</state>");
    }

public:
    // The sample move sets with boxes on the attacks, one attack record and the AI of the slimes and the pet.
    static std::map<std::string, std::string> Tables(const std::string& bundleDir) {
        std::string moves = Read(bundleDir + "/config_statemachineinfos.xml");
        const std::string box =
            "<sections><section startFrame=\"2\"><attackBox type=\"1\" start=\"0,0,0\" size=\"15,10,0\" attackInfo=\"1\" /></section></sections>";
        // The hero's swings: the first with the fight's box and no motion, the second with none.
        Replace(
            moves,
            "<state state=\"attack01\" animation=\"attack01\" exitFrame=\"10\" moveBreakFrame=\"14\" animMotion=\"1,0,0\"><sections><section "
            "startFrame=\"3\"><attackBox type=\"1\" start=\"0,0,0\" size=\"16,12,0\" attackInfo=\"1\" /></section></sections></state>",
            "<state state=\"attack01\" animation=\"attack01\" exitFrame=\"10\" moveBreakFrame=\"14\">" + box +
                "</state>");
        Replace(
            moves,
            "<state state=\"attack02\" animation=\"attack02\" exitFrame=\"9\"><sections><section startFrame=\"3\"><attackBox type=\"1\" "
            "start=\"0,0,0\" size=\"18,12,0\" attackInfo=\"2\" /></section></sections></state>",
            "<state state=\"attack02\" animation=\"attack02\" exitFrame=\"9\" />");
        // The goblin's swing asks for its pet skill's buffs; the slime's gives it a buff of its own.
        SwingOf(moves, "<item ID=\"102\" name=\"goblin\"",
                box + "<buffs><buff startFrame=\"1\" buff=\"0\" rate=\"0\" /></buffs>");
        SwingOf(moves, "<item ID=\"101\" name=\"slime\"",
                box + "<buffs><buff startFrame=\"1\" buff=\"1\" duration=\"2000\" rate=\"0\" /></buffs>");
        const std::string ai =
            "<item ID=\"77\"><lockEnermyInfos><lockEnermyInfo distance=\"1000\" lockRate=\"60\"/></lockEnermyInfos><AIStratergies>"
            "<AIStratergie distance=\"14\" group=\"0\"><stratergies>"
            "<stratergie rate=\"30\" order=\"0\"><behaviour behaviourType=\"None\" state=\"attack01\"/></stratergie>"
            "<stratergie rate=\"10\" order=\"0\"><behaviour behaviourType=\"None\" state=\"idle\" loopDuraction=\"200,600\"/></stratergie>"
            "</stratergies></AIStratergie>"
            "<AIStratergie distance=\"1000\" group=\"0\"><stratergies>"
            "<stratergie rate=\"10\" order=\"1\"><behaviour behaviourType=\"None\" state=\"idle\" loopDuraction=\"300,900\"/></stratergie>"
            "<stratergie rate=\"10\" order=\"0\"><behaviour behaviourType=\"CloseTo\" state=\"run\" loopDuraction=\"300,700\"/></stratergie>"
            "</stratergies></AIStratergie></AIStratergies></item>"
            // The pet's bands are distances to its owner: swing beside it, run back to it from further off.
            "<item ID=\"3001\"><AIStratergies>"
            "<AIStratergie distance=\"20\" group=\"0\"><stratergies>"
            "<stratergie rate=\"30\" order=\"0\"><behaviour behaviourType=\"None\" state=\"attack01\"/></stratergie>"
            "<stratergie rate=\"10\" order=\"0\"><behaviour behaviourType=\"None\" state=\"idle\" loopDuraction=\"200,500\"/></stratergie>"
            "</stratergies></AIStratergie>"
            "<AIStratergie distance=\"1000\" group=\"0\"><stratergies>"
            "<stratergie rate=\"10\" order=\"0\"><behaviour behaviourType=\"CloseTo\" state=\"run\" loopDuraction=\"200,400\"/></stratergie>"
            "</stratergies></AIStratergie></AIStratergies></item>";
        return {{"config_statemachineinfos", moves},
                {"config_attackinfos", Table("config_attackinfos", Attack())},
                {"config_aiconfigs", Table("config_aiconfigs", ai)}};
    }
};

}  // namespace tools
