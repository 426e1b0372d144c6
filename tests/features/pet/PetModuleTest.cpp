// Pet records against the pet tables (grade cap, moods, attributes, talk, training) and the pet module's replies,
// new pets and offered training tasks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../player/FeatureFixture.h"
#include "core/EventManager.h"
#include "core/Handler.h"
#include "features/pet/Module_Pet.h"
#include "net/Session.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group23_Pet.h"
#include "net/messages/Records.h"

namespace featuretest {
namespace {

using CEM = configxml::ConfigExtendedMethods;

class PetModuleTest : public FeatureTest {
protected:
    void SetUp() override {
        FeatureTest::SetUp();
        pets = core::Module::Create<pet::Module_Pet>("module_pet");
        core::EventManager::AddModuleListener(core::ModuleEvent::GLOBAL,
                                              core::Handler::BindEvent<core::ModuleEventOf<pet::Module_Pet>>(
                                                  this, &kKey, [this](core::ModuleEventOf<pet::Module_Pet>& e) {
                                                      heard.push_back(std::string(e.moduleEvent));
                                                  }));
        LoadPetTables();
    }
    void TearDown() override {
        core::EventManager::RemoveEventListener(this);
        FeatureTest::TearDown();
    }

    template <class Table>
    static std::shared_ptr<engine::ConfigTableAsset> Asset(Table& t, const std::string& name, const char* type) {
        t.name = name;
        return std::make_shared<engine::ConfigTableAsset>(name, type, CEM::ToXml(t));
    }

    // Pet 60: three grades (grade entry 1 grants attack x0.5), level rows 1 and 2 (attack +10 each, 100 experience
    // to leave a level), base attack 100 and a ratio attribute; moods at 0/100/200/300; no talk words. Pet 61: item
    // only. Tasks 1 (levels 10..20), 2 and 3 (any level) with difficulty 160, task 3 once a day; task 4 of
    // difficulty 0.
    void LoadPetTables() {
        auto p60 = AddItem(60, items::PropType::Pet, 0);
        p60->attributes = std::vector<items::ItemAttachAttr>{{1, 1, 100}, {2, 2, 0.3}};
        p60->quality = 3;
        AddItem(61, items::PropType::Pet, 0)->quality = 5;
        itemTable.name = "config_propiteminfos";

        pet::PetUpGradeInfos grades;
        auto g = std::make_shared<pet::PetUpGradeInfo>();
        g->ID = 60;
        for (int i = 1; i <= 3; ++i) {
            auto e = std::make_shared<pet::PetUpGradeInfo::UpGradeInfo>();
            e->level = i;
            e->star = i;
            if (i == 1) e->attributes = std::vector<items::ItemAttachAttr>{{1, 2, 0.5}, {2, 1, 5}};
            g->upGradeInfos.push_back(e);
        }
        grades.items.push_back(g);

        pet::PetAttributeInfos levels;
        auto l = std::make_shared<pet::PetAttributeInfo>();
        l->ID = 60;
        l->PetAttributes.emplace();
        for (int i = 1; i <= 2; ++i) {
            auto row = std::make_shared<pet::PetAttributeInfo::PetAttribute>();
            row->level = i;
            row->exp = 100;
            row->attributes = std::vector<items::ItemAttachAttr>{{1, 1, 10}};
            l->PetAttributes->push_back(row);
        }
        levels.items.push_back(l);

        pet::PetMoods moods;
        const pet::EnumPetMood kinds[] = {pet::EnumPetMood::Normal, pet::EnumPetMood::Good, pet::EnumPetMood::Happy,
                                          pet::EnumPetMood::Excitement};
        for (int i = 0; i < 4; ++i) {
            auto m = std::make_shared<pet::PetMood>();
            m->ID = i + 1;
            m->mood = kinds[i];
            m->moodValue = 100 * i;
            moods.items.push_back(m);
        }

        pet::ConfigPetInfos talk;
        auto t = std::make_shared<pet::ConfigPetInfo>();
        t->ID = 60;
        t->TalkRate = 1.0f;
        t->Words = std::vector<int32_t>{};
        talk.items.push_back(t);

        pet::PetTasks tasks;
        for (int id = 1; id <= 4; ++id) {
            auto task = std::make_shared<pet::PetTask>();
            task->ID = id;
            task->minlv = id == 1 ? 10 : 0;
            task->maxlv = id == 1 ? 20 : 99;
            task->diffcult = id == 4 ? 0 : 160;
            task->daily = id == 3 ? 1 : 0;
            tasks.items.push_back(task);
        }

        boot::ConfigManager::LoadTables(
            {std::make_shared<engine::ConfigTableAsset>(itemTable.name, "PropItemInfo", CEM::ToXml(itemTable)),
             Asset(grades, "config_petupgradeinfos", "PetUpGradeInfo"),
             Asset(levels, "config_petattributeinfos", "PetAttributeInfo"), Asset(moods, "config_petmoods", "PetMood"),
             Asset(talk, "config_configpetinfos", "ConfigPetInfo"), Asset(tasks, "config_pettasks", "PetTask")});
    }
    static std::shared_ptr<net::PItem> Item(uint16_t type, uint8_t grade = 1, uint16_t level = 1, uint16_t mood = 0) {
        auto item = net::PacketObject::Create<net::PItem>();
        item->itemId = 9000 + type;
        item->itemTypeId = type;
        item->growAttr = net::PacketObject::Create<net::PItemGrowAttr>();
        item->growAttr->petAttr = net::PacketObject::Create<net::PPetAttr>();
        item->growAttr->petAttr->grade = grade;
        item->growAttr->petAttr->level = level;
        item->growAttr->petAttr->moodValue = mood;
        return item;
    }
    int Heard(const std::string& name) const { return static_cast<int>(std::count(heard.begin(), heard.end(), name)); }
    void SetPlayerLevel(uint8_t level) {
        auto role = net::PacketObject::Create<net::ScRoleInfo>();
        role->role = net::PacketObject::Create<net::PRoleInfo>();
        role->role->level = level;
        player->_Packet_999(*role);
        role->Destroy();
    }
    std::vector<uint16_t> Offered() {
        std::vector<uint16_t> ids;
        for (const auto& t : pets->PetTasks()) ids.push_back(t->ID());
        return ids;
    }
    void TaskState(uint16_t id, uint8_t state, uint8_t count = 0) {
        auto m = net::PacketObject::Create<net::ScPetTaskInfoChange>();
        m->info = net::PacketObject::Create<net::PPetTaskInfo>();
        m->info->taskId = id;
        m->info->state = state;
        m->info->count = count;
        pets->_Packet(m);
    }

    static inline const int kKey = 0;
    std::shared_ptr<pet::Module_Pet> pets;
    std::vector<std::string> heard;
};

TEST_F(PetModuleTest, SettersTellOnlyRealChangesAndTheGradeIsCappedFromAbove) {
    ASSERT_TRUE(pets->AddPet(*Item(60), false));
    const auto pet = pets->GetPet(60);
    heard.clear();
    pet->Grade(7);  // above the table's last grade
    EXPECT_EQ(pet->Grade(), 3);
    pet->Grade(3);
    EXPECT_EQ(Heard("PetGradeChange"), 1);
    pet->Grade(0);  // no lower limit; the table then gives its first entry
    EXPECT_EQ(pet->Grade(), 0);
    EXPECT_EQ(pet->GetUpGradeInfo(0)->level, 1);
    EXPECT_EQ(pet->GetUpGradeInfo(99)->level, 3);
    EXPECT_EQ(pet->GetStar(99), 3);

    // Mood points within a band raise nothing; crossing a threshold raises once and lifts the buff level.
    pet->Grade(2);
    pet->MoodValue(50);
    EXPECT_EQ(Heard("MoodChange"), 0);
    pet->MoodValue(250);
    EXPECT_EQ(Heard("MoodChange"), 1);
    EXPECT_EQ(pet->Mood(), pet::EnumPetMood::Happy);
    EXPECT_EQ(pet->AdditiveLevel(), 4);
    pet->Level(1);
    pet->Exp(0);
    pet->Status(0);
    EXPECT_EQ(Heard("LevelChange") + Heard("ExpChange") + Heard("PetStatusChange"), 0);
}

TEST_F(PetModuleTest, MoodIsTheHighestThresholdReached) {
    struct Case {
        uint32_t points;
        pet::EnumPetMood mood;
    };
    for (const Case& c :
         {Case{0, pet::EnumPetMood::Normal}, Case{99, pet::EnumPetMood::Normal}, Case{100, pet::EnumPetMood::Good},
          Case{250, pet::EnumPetMood::Happy}, Case{70000, pet::EnumPetMood::Excitement}})
        EXPECT_EQ(pet::PetInfo::MoodOf(c.points), c.mood) << c.points;
}

TEST_F(PetModuleTest, AttributesGrowByLevelRowsAndGradeEntries) {
    const auto pet = pet::PetInfo::Create(boot::ConfigManager::Get<items::PropItemInfo>(60));
    // Base 100, two level rows +10 each, grade entry 1 half the base: 170. The ratio attribute keeps its base.
    const auto grown = pet->GetAttribute(2, 1);
    ASSERT_TRUE(grown);
    ASSERT_EQ(grown->size(), 2u);
    EXPECT_DOUBLE_EQ((*grown)[0].value, 170.0);
    EXPECT_DOUBLE_EQ((*grown)[1].value, 0.3);
    // Level 0 takes no level row, grade 0 no grade entry.
    EXPECT_DOUBLE_EQ((*pet->GetAttribute(0, 0))[0].value, 100.0);
    EXPECT_DOUBLE_EQ((*pet->GetAttribute(1, 0))[0].value, 110.0);
    // A pet without level rows has no attribute list.
    EXPECT_FALSE(pet::PetInfo::Create(boot::ConfigManager::Get<items::PropItemInfo>(61))->GetAttribute(1, 1));
}

TEST_F(PetModuleTest, EmptyWordListsAndZeroDivisorsGiveSafeDefaults) {
    pets->AddPet(*Item(60, 2, 10), false);
    pets->AddPet(*Item(61, 1, 20), false);
    const auto pet = pets->GetPet(60);
    int32_t word = -1;
    EXPECT_FALSE(pet->Talk(word));  // a talk rate of 1 but no words
    EXPECT_EQ(word, 0);
    pet->Exp(50);
    EXPECT_FLOAT_EQ(pet->GetExpSlider(), 0.5f);
    EXPECT_FLOAT_EQ(pets->GetPet(61)->GetExpSlider(), 0.0f);  // no level rows

    // Stars times level over the difficulty: pet 60 gives 2 x 10, pet 61 (no grade table) nothing.
    pet::SealPetTaskInfo task(2), free(4);
    EXPECT_FLOAT_EQ(task.CalcSuccessRate(pets->PetList()), 20.0f / 160.0f);
    EXPECT_FLOAT_EQ(free.CalcSuccessRate(pets->PetList()), 0.0f);
}

TEST_F(PetModuleTest, NewPetsAndTheRepliesFollowTheServer) {
    EXPECT_TRUE(pets->AddPet(*Item(60), true));
    EXPECT_FALSE(pets->AddPet(*Item(60, 2), true));  // refreshed, not added nor new again
    EXPECT_EQ(pets->PetList().size(), 1u);
    EXPECT_EQ(Heard("EventGetNewPet"), 1);
    EXPECT_EQ(pets->GetPet(60)->Grade(), 2);
    EXPECT_TRUE(pets->NeedNotice());

    // A full list replaces the pets and forgets the new marks.
    auto list = net::PacketObject::Create<net::ScPetInfos>();
    list->pets = {Item(61), Item(60)};
    pets->_Packet(*list);
    list->Destroy();
    EXPECT_EQ(pets->PetList().size(), 2u);
    EXPECT_TRUE(pets->NewPetList().empty());

    // Replies change owned pets only; each reply is announced either way.
    auto feed = net::PacketObject::Create<net::ScPetFeed>();
    feed->petId = 62;
    feed->level = 9;
    pets->_Packet(feed);
    feed->petId = 60;
    pets->_Packet(feed);
    EXPECT_EQ(pets->GetPet(60)->Level(), 9);
    EXPECT_EQ(Heard("ResponseFeed"), 2);
    auto status = net::PacketObject::Create<net::ScPetStatus>();
    for (uint16_t id : {62, 61}) {
        auto s = net::PacketObject::Create<net::PPetStatus>();
        s->petId = id;
        s->status = 1;
        status->petStatus.push_back(s);
    }
    pets->_Packet(status);
    EXPECT_EQ(pets->FightingPetID(), 61);
    EXPECT_EQ(pets->PetsExcludeFightingPet().size(), 1u);
    EXPECT_EQ(Heard("ResponseStatus"), 1);

    // The catalogue: the fighting pet first, then owned pets.
    const auto all = pet::Module_Pet::GetAllPet();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->ID(), 61);
    EXPECT_EQ(all[0], pets->GetPet(61));
}

TEST_F(PetModuleTest, OfferedTasksFollowThePlayerLevelAndSortByState) {
    SetPlayerLevel(10);
    pets->PoolReset();
    for (int id = 1; id <= 4; ++id) pets->AssertTask(id);
    EXPECT_EQ(Offered(), (std::vector<uint16_t>{1, 2, 3, 4}));
    TaskState(2, 1);
    TaskState(3, 0, 1);  // done once of once a day
    TaskState(4, 3);
    EXPECT_EQ(Offered(), (std::vector<uint16_t>{4, 2, 1, 3}));
    EXPECT_TRUE(pets->AnyTaskFinish());

    // An idle task out of the level range leaves the list; a started one stays whatever the level.
    pets->UpdatePetTaskList();
    SetPlayerLevel(21);
    pets->UpdatePetTaskList();
    EXPECT_EQ(Offered(), (std::vector<uint16_t>{4, 2, 3}));

    // A task the client does not know is logged and changes nothing.
    TaskState(77, 2);
    EXPECT_EQ(Heard("TaskInfoChange"), 3);
}

TEST_F(PetModuleTest, AConnectionBuildsTheTasksAndItsLossForgetsThePets) {
    const auto session = core::Module::Create<net::Session>("session");
    ASSERT_TRUE(session && net::Session::instance());
    pets->OnModuleCreated();
    SetPlayerLevel(15);
    session->DispatchEvent("OnSessionConnected");
    ASSERT_EQ(pets->TaskList().size(), 4u);
    EXPECT_EQ(Offered(), (std::vector<uint16_t>{1, 2, 3, 4}));
    // A level-up is followed at once: task 1 is for levels 10 to 20.
    auto up = net::PacketObject::Create<net::ScRoleLevelUp>();
    up->level = 21;
    player->_Packet_999(*up);
    EXPECT_EQ(Offered(), (std::vector<uint16_t>{2, 3, 4}));

    auto status = Item(60);
    status->growAttr->petAttr->status = 1;
    pets->AddPet(*status, false);
    EXPECT_EQ(pets->FightingPetID(), 60);
    session->DispatchEvent("OnSessionLostConnection");
    EXPECT_FALSE(pets->FightingPet());
    EXPECT_TRUE(pets->PetTasks().empty());
}

}  // namespace
}  // namespace featuretest
