// The pets' screens of the composed client against the development server, reached from the home as a player
// reaches them: the pet window feeds the sample pet with the new role's pet food and evolves it; the campaign
// window's training button opens the training tasks, where the one-key choice sends the pet on a task that the
// paid speed-up finishes and whose reward is collected; the commercial street's summon spends a stone. The server
// checks every request and keeps the pets, tasks and stones per role.
#include <algorithm>
#include <cstdio>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "DevServerClient.h"
#include "devserver/DevStore.h"
#include "engine/log/Console.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "features/chase/Window_Chase.h"
#include "features/home/Level_Home.h"
#include "features/home/Window_Home.h"
#include "features/items/Module_Equip.h"
#include "features/login/Module_Login.h"
#include "features/login/Module_TalkingData.h"
#include "features/pet/Module_Pet.h"
#include "features/pet/Window_Sprite.h"
#include "features/pet/Window_Summon.h"
#include "engine/ui/Graphic.h"
#include "features/pet/Window_Train.h"
#include "ui/UIDynamicImage.h"
#include "features/npc/NpcMono.h"
#include "features/player/Module_Player.h"
#include "level/Level.h"
#include "net/messages/Group23_Pet.h"
#include "net/messages/Records.h"
#include "ui/window/Window.h"

namespace {

using clienttest::ClientRun;
using pet::Module_Pet;

constexpr int32_t kSamplePet = 2001, kFood = 15001, kTask = 1;

class PetsAgainstDevServer : public clienttest::DevServerTest {
protected:
    // A first run makes the guest's role (with its pet, food and stones); the server's record then gets the level,
    // gold and diamonds the screens need, and an evolve stone.
    void MakeRole() {
        uint32_t accountId = 0;
        {
            ClientRun run(server.Url("/"));
            ASSERT_TRUE(run.LogIn());
            accountId = login::Module_Login::instance()->account.acc_id;
            ASSERT_TRUE(run.RunUntil([] { return Module_Pet::instance()->Contains(kSamplePet); }));
        }
        auto role = store.RoleOf(accountId);
        ASSERT_TRUE(role);
        role->level = 10;
        role->coin = 5000;
        role->diamond = 500;
        ASSERT_TRUE(store.UpdateRole(*role));
        roleId = role->roleId;
        // One evolve stone in the bag (the bag's own record: "next <id>", then one item a line).
        const auto bag = store.LoadState(roleId, "bag");
        ASSERT_TRUE(bag);
        std::istringstream in(*bag);
        std::string word, line, rest;
        uint64_t next = 0;
        in >> word >> next;
        std::getline(in, line);
        std::getline(in, rest, '\0');
        // id type num worn lock strength strengthExpr advance level expr star suit
        const std::string stone = std::to_string(next) + " 11001 1 0 0 0 0 0 0 0 0 0\n";
        ASSERT_TRUE(store.SaveState(roleId, "bag", "next " + std::to_string(next + 1) + "\n" + rest + stone));
    }

    static std::shared_ptr<pet::PetInfo> Sample() { return Module_Pet::instance()->GetPet(kSamplePet); }
    static int32_t Held(int32_t type) { return items::Module_Equip::instance()->GetPropCount(type); }
    static bool Pressable(const std::shared_ptr<engine::Button>& b) {
        return b && b->gameObject() && b->gameObject()->activeInHierarchy() && b->interactable();
    }

    // A list row's button: the list makes its rows in a later frame.
    static bool TapRow(ClientRun& run, const std::shared_ptr<ui::Window>& w, const char* path) {
        return run.RunUntil([&] { return w->gameObject()->Find(path) != nullptr; }) && run.Tap(w, path);
    }

    uint64_t roleId = 0;
};

TEST_F(PetsAgainstDevServer, FeedsTrainsAndSummonsFromTheHome) {
    MakeRole();
    ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn());
    ASSERT_TRUE(run.RunUntil([] { return Sample() && Held(kFood) > 0; })) << ServedLog("pet");
    const int32_t food = Held(kFood);

    // The home's pet button opens the pet window on the first pet of the list, the owned sample pet.
    std::shared_ptr<home::Window_Home> menu;
    const auto home = [&] { return run.RunUntil([&] { return (menu = ClientRun::Menu()) != nullptr; }); };
    ASSERT_TRUE(home());
    ASSERT_TRUE(run.Tap(menu, "main/bottom_right/icons/sprite"));
    auto sprite = run.Shown<pet::Window_Sprite>();
    ASSERT_TRUE(sprite);
    ASSERT_TRUE(run.RunUntil([&] { return sprite->SelectPetInfo() && sprite->SelectPetInfo()->ID() == kSamplePet; }));

    // The pet's model stands in the home behind the window's pet view.
    const auto shownPet = [] {
        const auto h = std::dynamic_pointer_cast<home::Level_Home>(level::Level::current);
        return h ? h->pet() : nullptr;
    };
    ASSERT_TRUE(run.RunUntil([&] { return shownPet() && shownPet()->activeInHierarchy(); }));

    // Choosing the second pet moves the highlight to its row over a short tween, not at once; the model follows.
    const auto info = sprite->_petProcessInfo;
    ASSERT_TRUE(info && info->selecet_img);
    const auto highlight = [&] { return info->selecet_img->transform()->localPosition(); };
    const auto rowAt = [&](const char* path) { return sprite->gameObject()->Find(path)->transform()->localPosition(); };
    const auto at = [&](engine::Vector3 p) {
        return std::abs(highlight().x - p.x) < 0.01f && std::abs(highlight().y - p.y) < 0.01f;
    };
    ASSERT_TRUE(TapRow(run, sprite, "info_panel/sprite_list/Content/1/0"));
    const auto second = rowAt("info_panel/sprite_list/Content/1");
    ASSERT_NE(second.y, rowAt("info_panel/sprite_list/Content/0").y) << "the rows stand apart";
    EXPECT_FALSE(at(second)) << "the highlight does not jump";
    EXPECT_TRUE(run.RunUntil([&] { return at(second); }));
    ASSERT_TRUE(sprite->SelectPetInfo() && sprite->SelectPetInfo()->ID() != kSamplePet);
    ASSERT_TRUE(run.Tap(sprite, "info_panel/sprite_list/Content/0/0"));
    ASSERT_TRUE(run.RunUntil([&] { return sprite->SelectPetInfo()->ID() == kSamplePet; }));

    // Feeding: the first food is current with a count of one; the server gives its experience.
    ASSERT_TRUE(run.Tap(sprite, "info_panel/feed_btn"));
    const auto feed = sprite->_petProcessFeed;
    ASSERT_TRUE(feed && feed->isInit);
    ASSERT_TRUE(run.RunUntil([&] { return feed->curMatrial && feed->ValueInput && feed->ValueInput->value == 1; }));
    EXPECT_EQ(feed->CalcLimitMax(), 20) << "the whole level table (1150) in foods of 60, rounded up";
    // The chosen food's row shows the count to feed; another food's row shows none.
    const auto countOn = [&](int row) {
        const auto o =
            sprite->gameObject()->Find("feed_panel/material_list/Content/" + std::to_string(row) + "/0/numberdi/add");
        return o && o->activeInHierarchy() ? o->GetComponent<engine::Text>()->text() : std::string("(hidden)");
    };
    EXPECT_EQ(countOn(0), "1");
    EXPECT_EQ(countOn(1), "(hidden)");
    ASSERT_TRUE(feed->ps && feed->ps->previewAnim);
    EXPECT_TRUE(run.RunUntil([&] { return !feed->ps->previewAnim->IsPlaying(); })) << "the preview bar settles";
    const float previewed = feed->slider->value();
    EXPECT_GT(previewed, 0.0f) << "one food fills part of the bar";
    ASSERT_TRUE(run.Tap(sprite, "feed_panel/feed_btn"));
    ASSERT_TRUE(run.RunUntil([] { return Sample()->Exp() == 60u; })) << ServedLog("pet");
    // The current bar runs up to the new experience, then the panel follows.
    ASSERT_TRUE(run.RunUntil([&] { return feed->ps->currentAnim && feed->ps->currentAnim->IsPlaying(); }));
    EXPECT_LT(feed->currentSlider->value(), Sample()->GetExpSlider());
    EXPECT_TRUE(run.RunUntil([&] { return !feed->ps->currentAnim->IsPlaying(); }));
    EXPECT_FLOAT_EQ(feed->currentSlider->value(), Sample()->GetExpSlider());
    EXPECT_TRUE(run.RunUntil([&] { return Held(kFood) == food - 1; }));
    EXPECT_FALSE(feed->effectEntryList.empty()) << "the feeding effect runs";

    // A return closes the feeding panel, with its effect at once.
    const auto back = [&] { return run.Tap(ui::Window::GetOpenedWindow("window_global"), "global_layer/return"); };
    ASSERT_TRUE(back());
    EXPECT_FALSE(feed->isInit);
    EXPECT_TRUE(feed->effectEntryList.empty()) << "closing removes the effect at once";

    // Evolving for 100 gold and the evolve stone: the result view opens over the panel; one return closes the
    // view, the next the panel, the next the window.
    const int32_t evolveStones = Held(11001);
    ASSERT_TRUE(run.Tap(sprite, "info_panel/evolve_btn"));
    const auto evolve = sprite->_petProcessEvolve;
    ASSERT_TRUE(evolve && evolve->isInit);
    ASSERT_TRUE(run.Tap(sprite, "evolve_panel/outsideframe_top/evolve_btn")) << "gold and the stone are held";
    ASSERT_TRUE(run.RunUntil([] { return Sample()->Grade() == 2; })) << ServedLog("pet");
    ASSERT_TRUE(run.RunUntil([&] { return evolve->_petProcessEvolveSuccess->isInit; }));
    // The evolve effect of the general config plays on the home's pet model, once the new grade's model stands.
    EXPECT_TRUE(run.RunUntil([&] {
        const auto model = shownPet();
        const auto effect = model ? model->FindInDescendants("effect_pet_evolve") : nullptr;
        return effect && effect->activeInHierarchy();
    })) << "the evolve effect on the pet";
    EXPECT_TRUE(run.RunUntil([] { return player::Module_Player::instance()->coinCount() == 4900u; }));
    EXPECT_EQ(Held(11001), evolveStones - 1);
    ASSERT_TRUE(back());
    EXPECT_FALSE(evolve->_petProcessEvolveSuccess->isInit);
    EXPECT_TRUE(evolve->isInit);
    // Grade 2 is the last: the panel shows no cost for an evolve there is not.
    EXPECT_FALSE(evolve->goldText->gameObject()->parent()->activeSelf()) << evolve->goldText->text();
    EXPECT_FALSE(evolve->evolveButton->interactable());
    ASSERT_TRUE(back());
    EXPECT_FALSE(evolve->isInit);
    ASSERT_TRUE(run.Close(sprite));
    EXPECT_TRUE(run.RunUntil([&] { return !shownPet() || !shownPet()->activeSelf(); }))
        << "the model goes with the window";

    // Training: the campaign window's training button, the first task's start, the one-key choice and the start.
    ASSERT_TRUE(home() && run.Tap(menu, "main/middle_right/attack"));
    auto campaign = run.Shown<chase::Window_Chase>();
    ASSERT_TRUE(campaign);
    ASSERT_TRUE(run.Tap(campaign, "enterPanel/sprite_mission"));
    auto train = run.Shown<pet::Window_Train>();
    ASSERT_TRUE(train);
    ASSERT_TRUE(run.RunUntil([] {
        const auto t = Module_Pet::instance()->GetTask(kTask);
        return t && t->TaskInfo;
    }));
    ASSERT_TRUE(TapRow(run, train, "missionlist_panel/mission_list/Content/0/0/btn_01"));
    const auto panel = train->_petProcessTrain;
    ASSERT_TRUE(panel && panel->isInit && panel->currentTaskInfo && panel->currentTaskInfo->ID() == kTask);
    ASSERT_TRUE(run.Tap(train, "missioninfo_panel/btn_02"));
    ASSERT_TRUE(panel->ReadlyPets[0] && panel->ReadlyPets[0]->ID() == kSamplePet);
    // The chosen pet's slot shows its half-body picture, a downloadable image of the sample.
    const auto picture = panel->petBtns.at(0)->gameObject()->Find("sprite");
    ASSERT_TRUE(picture);
    EXPECT_TRUE(run.RunUntil([&] {
        const auto image = picture->GetComponent<engine::Image>();
        const auto dynamic = picture->GetComponent<ui::UIDynamicImage>();
        return image && image->enabled() && image->sprite() && dynamic && dynamic->image() == "pet_half_dummy";
    }));
    ASSERT_TRUE(run.Tap(train, "missioninfo_panel/btn_01"));
    ASSERT_TRUE(run.RunUntil([] { return Module_Pet::instance()->GetTask(kTask)->State() == 1; })) << ServedLog("pet");
    EXPECT_TRUE(run.RunUntil([&] { return !panel->isInit; })) << "the panel closes when the task starts";
    EXPECT_TRUE(run.RunUntil([] { return Sample()->IsTraining(); }));

    // The speed-up asks the server's price first and pays it on yes (the analytics library, the outside world here,
    // hears of that one purchase and of nothing else the tasks do); the task's outcome is the server's.
    std::vector<std::string> purchases;
    login::TalkingDataManager::library.Set([&](const login::AnalyticsCall& call) {
        if (call.op == "purchase") purchases.push_back(call.args.empty() ? "" : call.args[0]);
    });
    const uint32_t gems = player::Module_Player::instance()->gemCount();
    ASSERT_TRUE(TapRow(run, train, "missionlist_panel/mission_list/Content/0/0/Image"));
    const auto box = train->_costComfirmBox;
    ASSERT_TRUE(run.RunUntil([&] { return box && box->isInit && box->pending; })) << ServedLog("pet");
    const uint16_t cost = box->pending->cost;
    EXPECT_GT(cost, 0);
    ASSERT_TRUE(run.Tap(train, "fastforward/bg/yes"));
    ASSERT_TRUE(run.RunUntil([] { return Module_Pet::instance()->GetTask(kTask)->State() >= 2; })) << ServedLog("pet");
    EXPECT_TRUE(run.RunUntil([&] { return player::Module_Player::instance()->gemCount() == gems - cost; }));
    EXPECT_FALSE(box->isInit);
    EXPECT_TRUE(run.RunUntil([&] { return purchases.size() == 1; }));

    // Collecting brings the pet back with the task's stones: one pet of one star at level 1 on a task of
    // difficulty 1 is sure to succeed.
    EXPECT_EQ(Module_Pet::instance()->GetTask(kTask)->State(), 2);
    const int32_t stones = Held(10101);
    ASSERT_TRUE(TapRow(run, train, "missionlist_panel/mission_list/Content/0/0/btn_02"));
    ASSERT_TRUE(run.RunUntil([] { return Module_Pet::instance()->GetTask(kTask)->State() == 0; })) << ServedLog("pet");
    EXPECT_TRUE(run.RunUntil([] { return Sample()->IsIdle(); }));
    EXPECT_TRUE(run.RunUntil([&] { return Held(10101) == stones + 2; }));
    EXPECT_EQ(Module_Pet::instance()->GetTask(kTask)->Count(), 1);
    EXPECT_EQ(purchases.size(), 1u) << "collecting is no purchase";
    ASSERT_TRUE(run.Tap(ui::Window::GetOpenedWindow("window_global"), "global_layer/return"));
    ASSERT_TRUE(run.RunUntil([&] { return !train->actived() && campaign->actived(); }));
    ASSERT_TRUE(run.Close(campaign));

    // The summon: the commercial street's summon spends one of the new role's stones. Its summoner is among the
    // NPCs the server gave at the entry.
    engine::LogCapture log;
    ASSERT_TRUE(home() && run.Tap(menu, "main/middle_right/street"));
    ASSERT_TRUE(run.Tap(menu, "commercialstreet/summon"));
    auto summon = run.Shown<pet::Window_Summon>();
    ASSERT_TRUE(summon);
    EXPECT_FALSE(log.Contains("PetSummon的npc数据"));
    const uint32_t held = player::Module_Player::instance()->petSummonStone();
    ASSERT_GT(held, 0u);
    ASSERT_TRUE(run.Tap(summon, "main/summon_01/summon_Btn"));
    ASSERT_TRUE(run.RunUntil([&] { return player::Module_Player::instance()->petSummonStone() == held - 1; }))
        << ServedLog("pet");
    ASSERT_TRUE(run.RunUntil([&] { return summon->summonCache != nullptr; }));
    EXPECT_EQ(summon->summonCache->itemList.size(), 1u);
    // The summon NPC's panel rests while the egg's results are revealed and comes back with the window.
    ASSERT_TRUE(summon->felling);
    EXPECT_TRUE(summon->felling->enabled());
    ASSERT_TRUE(run.RunUntil([&] { return !summon->felling->enabled(); }));
    summon->OnFocus();
    EXPECT_TRUE(summon->felling->enabled());

    // Ten summons with four stones: the popup asks for the six missing, which the diamonds buy; then ten go.
    ASSERT_TRUE(run.RunUntil([] { return !level::Level::loading; }));
    summon->OnSummonClick(10);
    EXPECT_EQ(summon->buyTimes, 6);
    const uint32_t before = player::Module_Player::instance()->gemCount();
    ASSERT_TRUE(run.Tap(summon, "popup/yes"));
    ASSERT_TRUE(run.RunUntil([] { return player::Module_Player::instance()->petSummonStone() == 10u; }))
        << ServedLog("pet");
    ASSERT_TRUE(run.RunUntil([&] { return player::Module_Player::instance()->gemCount() == before - 6 * 50; }));
    run.Frame();
    EXPECT_FALSE(summon->gameObject()->Find("popup")->activeSelf()) << "the diamonds' change only refills it";
    summon->summonCache.reset();
    summon->OnSummonClick(10);
    ASSERT_TRUE(run.RunUntil([&] { return summon->summonCache && summon->summonCache->itemList.size() == 10u; }))
        << ServedLog("pet");
    EXPECT_EQ(player::Module_Player::instance()->petSummonStone(), 0u);
}

// A task left to run its time finishes in the same login: the server tells the client when the time is over. The
// summon window shows the server's drop rates from its rates button and speaks of summon stones when buying them.
TEST_F(PetsAgainstDevServer, ATaskFinishesWhenItsTimeEndsAndTheSummonShowsItsRatesAndStones) {
    MakeRole();
    ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn());
    ASSERT_TRUE(run.RunUntil([] { return Sample() != nullptr; })) << ServedLog("pet");
    std::shared_ptr<home::Window_Home> menu;
    const auto home = [&] { return run.RunUntil([&] { return (menu = ClientRun::Menu()) != nullptr; }); };
    ASSERT_TRUE(home() && run.Tap(menu, "main/middle_right/attack"));
    auto campaign = run.Shown<chase::Window_Chase>();
    ASSERT_TRUE(campaign && run.Tap(campaign, "enterPanel/sprite_mission"));
    auto train = run.Shown<pet::Window_Train>();
    ASSERT_TRUE(train);
    ASSERT_TRUE(TapRow(run, train, "missionlist_panel/mission_list/Content/0/0/btn_01"));
    ASSERT_TRUE(run.Tap(train, "missioninfo_panel/btn_02") && run.Tap(train, "missioninfo_panel/btn_01"));
    ASSERT_TRUE(run.RunUntil([] { return Module_Pet::instance()->GetTask(kTask)->State() == 1; })) << ServedLog("pet");

    // The task's hour passes on the server (its end moved into the past); the client asks nothing.
    auto tasks = nlohmann::json::parse(store.LoadState(roleId, "pettasks").value_or("[]"));
    for (auto& t : tasks)
        if (t["id"] == kTask) t["endAt"] = 1;
    ASSERT_TRUE(store.SaveState(roleId, "pettasks", tasks.dump()));
    ASSERT_TRUE(run.RunUntil([] { return Module_Pet::instance()->GetTask(kTask)->State() == 2; })) << ServedLog("pet");
    EXPECT_TRUE(Module_Pet::instance()->AnyTaskFinish());
    EXPECT_TRUE(run.RunUntil([&] {
        const auto collect = train->gameObject()->Find("missionlist_panel/mission_list/Content/0/0/btn_02");
        return collect && collect->activeInHierarchy();
    })) << "the row offers the reward";
    ASSERT_TRUE(run.Tap(ui::Window::GetOpenedWindow("window_global"), "global_layer/return"));
    ASSERT_TRUE(run.RunUntil([&] { return campaign->actived(); }) && run.Close(campaign));

    // The rates: one row per announced drop, its rate in percent.
    ASSERT_TRUE(home() && run.Tap(menu, "main/middle_right/street") && run.Tap(menu, "commercialstreet/summon"));
    auto summon = run.Shown<pet::Window_Summon>();
    ASSERT_TRUE(summon);
    const auto drops = Module_Pet::instance()->dropInfo();
    ASSERT_FALSE(drops.empty()) << "the server announces the summon's drop rates";
    float sum = 0;
    for (const auto& d : drops) sum += d->dropRate;
    EXPECT_NEAR(sum, 1.0f, 1e-5f);
    EXPECT_FALSE(summon->dropNode->activeSelf());
    ASSERT_TRUE(run.Tap(summon, "main/rates"));
    EXPECT_TRUE(summon->dropNode->activeInHierarchy());
    ASSERT_TRUE(run.RunUntil(
        [&] { return summon->gameObject()->Find("dropInfo/info/inner/items/Content/0/0/rate") != nullptr; }));
    const auto rate =
        summon->gameObject()->Find("dropInfo/info/inner/items/Content/0/0/rate")->GetComponent<engine::Text>();
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.2f%%", static_cast<double>(drops[0]->dropRate) * 100.0);
    EXPECT_EQ(rate->text(), expected);
    ASSERT_TRUE(run.Tap(ui::Window::GetOpenedWindow("window_global"), "global_layer/return"));
    EXPECT_FALSE(summon->dropNode->activeSelf()) << "the back action closes the rates first";
    EXPECT_TRUE(summon->actived());

    // Buying stones: one bought, then a hundred the diamonds do not pay for; each toast speaks of stones.
    const auto toasts = ClientRun::Toasts(this);
    auto role = player::Module_Player::instance();
    const auto popup = summon->gameObject()->Find("popup");
    EXPECT_FALSE(popup->activeSelf());
    ASSERT_TRUE(run.Tap(summon, "main/stone/add"));
    EXPECT_TRUE(popup->activeSelf()) << "the add-stone button asks";
    ASSERT_TRUE(run.Tap(summon, "popup/yes"));
    ASSERT_TRUE(run.RunUntil([&] { return !toasts->empty(); })) << ServedLog("pet");
    EXPECT_EQ(toasts->back(), "Summon stones bought.");
    ASSERT_TRUE(run.RunUntil([&] { return role->gemCount() == 450u; }));
    run.Frame();
    EXPECT_FALSE(popup->activeSelf()) << "bought: the popup stays closed";
    toasts->clear();
    ASSERT_TRUE(run.Tap(summon, "main/stone/add"));
    summon->UpdateGemText(100);  // the popup refilled for a hundred, as a shortfall of a hundred asks
    ASSERT_TRUE(run.Tap(summon, "popup/yes"));
    ASSERT_TRUE(run.RunUntil([&] { return !toasts->empty(); })) << ServedLog("pet");
    EXPECT_EQ(toasts->back(), "Not enough diamonds.");
    // Declined by the return: the popup closes, the window stays.
    ASSERT_TRUE(run.Tap(ui::Window::GetOpenedWindow("window_global"), "global_layer/return"));
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_TRUE(summon->actived());
}

}  // namespace
