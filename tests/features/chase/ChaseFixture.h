/*
 * Turns plain rows of tasks, events and chests into config tables and runs the campaign module on
 * them, on top of the bag fixture. Load fills the table objects, writes them as XML, loads them
 * together with the tables a caller adds, and then has the module build its index. Info and Player
 * deliver the server messages that set the held tasks and the role's figures, and Held reads a
 * task back from the module. SetUp also listens to the module's GLOBAL events: the handler stores
 * names in chaseEvents and parameters in chaseLast, which Count and Param read.
 */
#pragma once
// The composed client with the campaign module made, small task, event, star-chest, item and text tables, and a
// scripted game server that sees the requests (the bag fixture's); server messages are handed to the session's
// dispatch as the frame would.
#include <any>
#include <map>
#include <string>
#include <vector>

#include "../items/BagFixture.h"
#include "features/chase/Module_Chase.h"
#include "net/messages/Group15_Chase.h"
#include "stage/StageInfo.h"

namespace chasetest {

using chase::ChaseTaskPtr;
using chase::Module_Chase;
using chase::TaskType;

// Columns a test leaves out keep their defaults, and Load leaves empty depends, cost and
// starConditions unset in the task instead of writing empty lists. Plain braces fill the fields by
// position, so Row{5, 2} is task 5 at level 2, and reordering the fields would change what such a
// row means.
struct Row {
    int32_t id = 0;
    int32_t level = 1;
    int32_t isRare = 0;
    int32_t difficult = 0;
    int32_t unlockLv = 0;
    int32_t challengeCount = 0;
    std::vector<int32_t> depends = {};
    int32_t fatigue = 0;
    int32_t special = 0;
    int32_t stage = 0;
    std::vector<std::pair<int32_t, int32_t>> starConditions = {};  // star n's one condition: type, value
    std::vector<std::string> cost = {};                            // "item-count" entries
    int32_t dayRemain = 0;
};
struct Event {
    int32_t id = 0, taskLv = 0, crossLimit = 0;
};
struct Chest {
    int32_t id = 0, level = 0, isRare = 0;
    std::vector<std::string> rewards;
};

class ChaseTest : public itemtest::BagTest {
protected:
    void SetUp() override {
        BagTest::SetUp();
        chase = Module_Chase::instance();
        ASSERT_TRUE(chase);
        core::EventManager::AddModuleListener(core::ModuleEvent::GLOBAL,
                                              core::Handler::BindEvent<core::ModuleEventOf<Module_Chase>>(
                                                  this, &chaseEvents, [this](core::ModuleEventOf<Module_Chase>& e) {
                                                      chaseEvents.push_back(e.moduleEvent);
                                                      // Keeps just the last dispatch's three parameters
                                                      // per event, while chaseEvents keeps the names of
                                                      // all dispatches in order.
                                                      chaseLast[e.moduleEvent] = {e.param1, e.param2, e.param3};
                                                  }));
    }
    void TearDown() override {
        // Let go before the base teardown, so that the fixture does not keep the module alive
        // through it.
        chase.reset();
        BagTest::TearDown();
    }

    // The tables (and `tables` of other features), then the campaign's index of them (as entering the game
    // builds it).
    void Load(const std::vector<Row>& rows, const std::vector<Event>& events = {},
              const std::vector<Chest>& chests = {},
              const std::vector<std::pair<int32_t, std::vector<int32_t>>>& stageDrops = {},
              std::vector<std::shared_ptr<engine::AssetObject>> tables = {}) {
        using CEM = configxml::ConfigExtendedMethods;
        chase::TaskInfos tasks;
        tasks.name = "config_taskinfos";
        for (const auto& r : rows) {
            auto t = std::make_shared<chase::TaskInfo>();
            t->ID = r.id;
            // Must match the text tables added below under 6000 + id: task 12 gets nameId 6012,
            // and table 6012 holds the text task12.
            t->nameId = 6000 + r.id;
            t->level = r.level;
            t->isRare = r.isRare;
            t->difficult = r.difficult;
            t->unlockLv = r.unlockLv;
            t->challengeCount = r.challengeCount;
            t->fatigueCount = r.fatigue;
            t->isSpecial = r.special;
            t->stageId = r.stage;
            if (!r.cost.empty()) t->cost = r.cost;
            t->dayRemainCount = r.dayRemain;
            if (!r.depends.empty()) t->dependId = r.depends;
            if (!r.starConditions.empty()) t->taskStarDetails.emplace();
            for (std::size_t n = 0; n < r.starConditions.size(); ++n) {
                auto star = std::make_shared<chase::TaskInfo::TaskStarDetail>();
                // Stars count from 1, so the pair at index 0 becomes star 1 and the third pair
                // star 3.
                star->star = static_cast<int32_t>(n + 1);
                auto c = std::make_shared<chase::TaskInfo::TaskStarCondition>();
                c->type = static_cast<stage::EnumPVEDataType>(r.starConditions[n].first);
                c->value = r.starConditions[n].second;
                star->conditions = std::vector{c};
                t->taskStarDetails->push_back(star);
            }
            tasks.items.push_back(t);
        }
        chase::ActiveTaskInfos actives;
        actives.name = "config_activetaskinfos";
        for (const auto& e : events) {
            auto a = std::make_shared<chase::ActiveTaskInfo>();
            a->ID = e.id;
            a->taskLv = e.taskLv;
            a->crossLimit = e.crossLimit;
            actives.items.push_back(a);
        }
        chase::ChaseLevelStarInfos stars;
        stars.name = "config_chaselevelstarinfos";
        for (const auto& c : chests) {
            auto s = std::make_shared<chase::ChaseLevelStarInfo>();
            s->ID = c.id;
            s->level = c.level;
            s->isRare = c.isRare;
            // Written even when empty, unlike the optional lists of a task row.
            s->rewards = c.rewards;
            stars.items.push_back(s);
        }
        stage::StageInfos stages;
        stages.name = "config_stageinfos";
        for (const auto& [id, drops] : stageDrops) {
            auto st = std::make_shared<stage::StageInfo>();
            st->ID = id;
            st->previewRewardItemId = drops;
            stages.items.push_back(st);
        }
        boot::ConfigTexts texts;
        texts.name = "config_configtexts";
        for (int32_t table : {204, 214, 220, 258, 259, 296, 300, 401, 9605}) texts.items.push_back(Texts(table, {}));
        // This table gets fixed words in place of generated entries, and the space at the end of
        // each word belongs to the text.
        texts.items.push_back(Texts(295, {"Emergency ", "Story ", "Hard ", "Event ", "Team ", "Nightmare "}));
        for (const auto& r : rows) texts.items.push_back(Texts(6000 + r.id, {"task" + std::to_string(r.id)}));
        items::PropItemInfos props;
        props.name = "config_propiteminfos";
        for (const auto& [id, type, proto] :
             std::vector<std::tuple<int32_t, items::PropType, int32_t>>{{1, items::PropType::Currency, 0},
                                                                        {2, items::PropType::Currency, 0},
                                                                        {601, items::PropType::UseableProp, 0},
                                                                        {602, items::PropType::Sundries, 0},
                                                                        {2001, items::PropType::Rune, 0},
                                                                        {1001, items::PropType::Weapon, 0},
                                                                        {1002, items::PropType::Weapon, 2}}) {
            auto p = std::make_shared<items::PropItemInfo>();
            p->ID = id;
            p->itemType = type;
            p->subType = 1;
            // A proto of 0 in the list above stands for all classes. Of these items just 1002 is
            // bound to a class, 2, so for a role of Player's default class 1 it is another class's
            // weapon.
            p->proto = std::vector<items::CreatureVocationType>{proto ? static_cast<items::CreatureVocationType>(proto)
                                                                      : items::CreatureVocationType::All};
            props.items.push_back(p);
        }
        // The condition form reads its type by number only (the table text's form); the writer names it.
        std::string taskText = CEM::ToXml(tasks);
        // Runs over the enum from 0 to below Count and swaps each name for its number. The search
        // text includes type= and both quotes, so a name that is the beginning of a longer one
        // does not match inside it. The search restarts from the front after each replacement,
        // until the name no longer occurs.
        for (int32_t type = 0; type < static_cast<int32_t>(stage::EnumPVEDataType::Count); ++type) {
            const std::string named = "type=\"" + core::EnumToString(static_cast<stage::EnumPVEDataType>(type)) + "\"";
            for (auto at = taskText.find(named); at != std::string::npos; at = taskText.find(named))
                taskText.replace(at, named.size(), "type=\"" + std::to_string(type) + "\"");
        }
        // The fixture's own six tables go behind those the caller passed. tables is a copy, so the
        // caller's vector is unchanged.
        for (auto t : {std::make_shared<engine::ConfigTableAsset>(tasks.name, "TaskInfo", taskText),
                       std::make_shared<engine::ConfigTableAsset>(actives.name, "ActiveTaskInfo", CEM::ToXml(actives)),
                       std::make_shared<engine::ConfigTableAsset>(stars.name, "ChaseLevelStarInfo", CEM::ToXml(stars)),
                       std::make_shared<engine::ConfigTableAsset>(texts.name, "ConfigText", CEM::ToXml(texts)),
                       std::make_shared<engine::ConfigTableAsset>(props.name, "PropItemInfo", CEM::ToXml(props)),
                       std::make_shared<engine::ConfigTableAsset>(stages.name, "StageInfo", CEM::ToXml(stages))})
            tables.push_back(t);
        LoadTables(tables);
        // Has to follow LoadTables, since it indexes the tasks just loaded.
        chase->InitLevelForType();
    }
    // Text table `id`: the given rows, or "id:i" for entry i.
    static std::shared_ptr<boot::ConfigText> Texts(int32_t id, std::vector<std::string> rows) {
        auto t = std::make_shared<boot::ConfigText>();
        t->ID = id;
        // An empty list asks for 80 generated entries, so a table without any entry cannot be made
        // here. Entry 5 of table 220 reads 220:5, which lets a test tell which text was used;
        // table 214 also gets a {0}, so that a value formatted into it shows up.
        if (rows.empty())
            for (int i = 0; i < 80; ++i)
                rows.push_back(std::to_string(id) + ":" + std::to_string(i) + (id == 214 ? " {0}" : ""));
        t->text = rows;
        return t;
    }

    // The arguments are positional, so Task(5, 1, 3) is task 5 in state 1 with 3 stars. The id is
    // cut to 16 bits.
    static std::shared_ptr<net::PChaseTask> Task(int32_t id, int8_t state = 1, uint8_t stars = 0, int8_t taskLv = 1,
                                                 uint32_t times = 0, int32_t daily = 0, int32_t resets = 0) {
        auto t = net::PacketObject::Create<net::PChaseTask>();
        t->taskId = static_cast<uint16_t>(id);
        t->state = state;
        t->curStar = stars;
        t->taskLv = taskLv;
        t->times = times;
        t->dailyOverTimes = daily;
        t->resetTimes = resets;
        return t;
    }
    // The chase info message with these tasks.
    void Info(std::vector<std::shared_ptr<net::PChaseTask>> tasks, std::vector<uint16_t> prices = {10},
              uint16_t bought = 0, uint16_t limit = 5, uint32_t restTime = 0) {
        Deliver<net::ScChaseInfo>([&](net::ScChaseInfo& m) {
            m.chaseList = std::move(tasks);
            m.fatigueBuyCost = std::move(prices);
            m.fatigueBuyNum = bought;
            m.fatigueBuyLimit = limit;
            m.restTime = restTime;
        });
    }
    // The own role's level, fatigue and class.
    void Player(int32_t level, uint16_t fatigue = 100, int32_t proto = 1) {
        auto m = net::PacketObject::Create<net::ScRoleInfo>();
        m->role = net::PacketObject::Create<net::PRoleInfo>();
        m->role->roleId = 1;
        m->role->roleProto = static_cast<uint8_t>(proto);
        m->role->level = static_cast<uint8_t>(level);
        m->role->fatigue = fatigue;
        Deliver(m);
    }
    ChaseTaskPtr Held(int32_t id) const { return chase->GetTargetTask(id); }
    // The last dispatch of an event, its parameter i.
    template <class T>
    T Param(const std::string& event, std::size_t i) {
        // An event not seen, an index past the three parameters and a value of another type all
        // give T{}. any_cast needs the exact type: an int32_t parameter asked for as uint32_t
        // gives 0. When the expected value is itself 0 or empty, Count tells whether the event
        // came at all.
        const auto it = chaseLast.find(event);
        if (it == chaseLast.end() || i >= it->second.size()) return T{};
        const auto* v = std::any_cast<T>(&it->second[i]);
        return v ? *v : T{};
    }
    int32_t Count(const std::string& event) const {
        // Counts from SetUp on; nothing in this fixture clears chaseEvents, so a test compares
        // before and after or clears it itself.
        return static_cast<int32_t>(std::count(chaseEvents.begin(), chaseEvents.end(), event));
    }

    std::shared_ptr<Module_Chase> chase;
    std::vector<std::string> chaseEvents;
    std::map<std::string, std::vector<std::any>> chaseLast;
};

}  // namespace chasetest
