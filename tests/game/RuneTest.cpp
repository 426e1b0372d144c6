// The runes of the composed client against the development server: a new role's first runes reach the rune
// module, the overlay's rune tip puts one on through it, the home's rune mark follows the red-dot test, and the
// rune grows by star-up and by swallowing other runes, each checked by the server.
#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DevServerClient.h"
#include "TapTabs.h"
#include "boot/GeneralConfigInfo.h"
#include "combat/buff/BuffInfo.h"
#include "boot/config/ConfigManager.h"
#include "core/EventManager.h"
#include "core/Handler.h"
#include "core/ModuleEvent.h"
#include "devserver/DevStore.h"
#include "features/forging/GrowAttributeInfo.h"
#include "features/global/Module_Global.h"
#include "features/overlay/Window_Global.h"
#include "features/home/HomeIcons.h"
#include "features/home/Module_Home.h"
#include "features/home/Window_Home.h"
#include "features/records/PropItemInfo.h"
#include "features/login/Module_Login.h"
#include "features/player/Module_Attribute.h"
#include "features/player/Module_Player.h"
#include "features/rune/Module_Rune.h"
#include "features/rune/RuneAttributeTip.h"
#include "features/rune/RuneConfigs.h"
#include "features/rune/Window_Rune.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "util/TextLookup.h"
#include "util/Util.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "net/messages/Records.h"
#include "ui/window/Window.h"

namespace {

using clienttest::ClientRun;
using rune::Module_Rune;

class RunesAgainstDevServer : public clienttest::DevServerTest {
protected:
    // A first run makes the guest's role with its first runes; the server's record then gets gold and one more
    // rune, of slot Three, at the level cap of its first star, and on request a rune of three stars at level 9.
    void MakeRole(bool withThreeStars = false) {
        uint32_t accountId = 0;
        {
            ClientRun run(server.Url("/"));
            ASSERT_TRUE(run.LogIn());
            accountId = login::Module_Login::instance()->account.acc_id;
        }
        auto role = store.RoleOf(accountId);
        ASSERT_TRUE(role);
        roleId = role->roleId;
        role->coin = coin;
        ASSERT_TRUE(store.UpdateRole(*role));
        std::vector<std::string> added = {"40103 1 0 0 0 0 0 4 0 1 0"};
        if (withThreeStars) added.push_back("40101 1 0 0 0 0 0 9 0 3 0");
        EditBag([](std::vector<std::string>&) {}, added, &capped);
        threeStars = withThreeStars ? capped + 1 : 0;
    }

    // Rewrites the role's bag on the server: `edit` may change the fields of each item (id type num worn lock
    // strength strengthExpr advance level expr star suit); each of `added` (the fields after the id) is a new item,
    // the first of them given the ID `first`.
    void EditBag(const std::function<void(std::vector<std::string>&)>& edit, const std::vector<std::string>& added = {},
                 uint64_t* first = nullptr) {
        const auto bag = store.LoadState(roleId, "bag");
        ASSERT_TRUE(bag);
        std::istringstream in(*bag);
        std::string word, line, items;
        uint64_t next = 0;
        in >> word >> next;
        std::getline(in, line);
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::vector<std::string> f;
            for (std::string w; fields >> w;) f.push_back(w);
            if (f.size() == 12) edit(f);
            for (const auto& w : f) items += w + " ";
            items += "\n";
        }
        if (first) *first = next;
        for (const auto& a : added) items += std::to_string(next++) + " " + a + "\n";
        ASSERT_TRUE(store.SaveState(roleId, "bag", "next " + std::to_string(next) + "\n" + items));
    }
    // Locks or unlocks an item on the server alone: the client is not told.
    void LockOnServer(uint64_t id, int lock) {
        EditBag([&](std::vector<std::string>& f) {
            if (f[0] == std::to_string(id)) f[4] = std::to_string(lock);
        });
    }

    static std::vector<uint64_t> Ids(const rune::RuneList& list) {
        std::vector<uint64_t> ids;
        for (const auto& r : list) ids.push_back(r ? r->itemId : 0);
        return ids;
    }
    static bool Holds(const rune::RuneList& list, uint64_t id) {
        return std::any_of(list.begin(), list.end(), [&](const auto& r) { return r && r->itemId == id; });
    }

    // Messages shown as toasts from now on.
    std::shared_ptr<std::vector<std::string>> Toasts() {
        auto toasts = std::make_shared<std::vector<std::string>>();
        core::EventManager::AddModuleListener(core::ModuleEvent::GLOBAL,
                                              core::Handler::BindEvent<core::ModuleEventOf<global::Module_Global>>(
                                                  this, toasts.get(),
                                                  [toasts](core::ModuleEventOf<global::Module_Global>& e) {
                                                      const auto* text = std::any_cast<std::string>(&e.param1);
                                                      if (e.moduleEvent == global::Module_Global::EventShowMessage)
                                                          toasts->push_back(text ? *text : "");
                                                  }));
        return toasts;
    }

    uint64_t roleId = 0;
    uint32_t coin = 5000;     // the role's gold
    uint64_t capped = 0;      // the rune added at its cap
    uint64_t threeStars = 0;  // the rune of three stars, when added
};

TEST_F(RunesAgainstDevServer, ARuneIsPutOnFromTheTipStarredUpAndEnhanced) {
    MakeRole();
    ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn());
    auto runes = Module_Rune::instance();
    ASSERT_TRUE(runes);
    ASSERT_TRUE(run.RunUntil([&] { return runes->FindRune(capped) && runes->currentInBag().size() == 10; }))
        << runes->currentInBag().size();
    ASSERT_TRUE(run.RunUntil([&] { return !runes->starInfo().empty(); })) << "the settings load the rune tables";
    EXPECT_TRUE(runes->currentEquip().empty());
    EXPECT_FALSE(runes->IsShowNotice());

    // The overlay's rune tip, as the rune window shows it, puts the rune on through the rune module.
    auto global = global::Module_Global::instance();
    ASSERT_TRUE(global);
    global->ShowRuneTip(runes->FindRune(capped), nullptr, 1);
    auto tip = run.Shown<global::Window_Global>();
    ASSERT_TRUE(tip && tip->m_newRuneEquip);
    ASSERT_TRUE(run.RunUntil([&] { return tip->m_newRuneEquip->gameObject()->activeInHierarchy(); }));
    ClientRun::Press(tip->m_newRuneEquip);
    ASSERT_TRUE(run.RunUntil([&] { return Holds(runes->currentEquip(), capped); })) << ServedLog();
    EXPECT_FALSE(Holds(runes->currentInBag(), capped));
    EXPECT_EQ(runes->SuitCount(1), 1);

    // At its cap below the top star with nine bag runes of its star: the home's rune mark is lit.
    EXPECT_TRUE(runes->IsShowNotice());
    EXPECT_TRUE(home::Window_Home::Services::runeNotice());
    auto menu = ClientRun::Menu();
    if (menu) {
        menu->UpdateIconState();
        EXPECT_TRUE(home::Module_Home::instance()->GetIconState(static_cast<int32_t>(home::HomeIcons::Rune), 0));
    }

    // The tip's strengthen chooses it for growth; at its cap the server refuses to enhance it.
    global->ShowRuneTip(nullptr, runes->FindRune(capped), 1);
    ASSERT_TRUE(run.RunUntil([&] { return tip->m_wornRuneStrengthen->interactable(); }));
    ClientRun::Press(tip->m_wornRuneStrengthen);
    ASSERT_TRUE(runes->intentifyItem() && runes->intentifyItem()->itemId == capped);
    EXPECT_EQ(runes->curMaxLv(), 4u);
    std::vector<uint64_t> bag = Ids(runes->currentInBag());
    runes->SendSwallowed(capped, {bag[0]});
    ASSERT_TRUE(run.RunUntil([&] { return Served("rune enhance " + std::to_string(capped) + ": 2"); }));

    // Star-up with four runes of its star: they leave every list, and the cap rises with the new star.
    runes->GetUpStarDic();
    const auto& candidates = Module_Rune::ListOf(runes->UpStarDic(), rune::RuneType::All);
    ASSERT_GE(candidates.size(), 4u);
    std::vector<uint64_t> spent;
    for (std::size_t i = 0; i < 4; ++i) spent.push_back(candidates[i]->itemId);
    runes->SendEvolved(capped, spent);
    ASSERT_TRUE(run.RunUntil([&] { return runes->curMaxLv() == 7u; })) << ServedLog("rune");
    EXPECT_EQ(runes->FindRune(capped)->growAttr->runeAttr->star, 2);
    EXPECT_EQ(runes->currentInBag().size(), 5u);
    for (uint64_t id : spent) EXPECT_FALSE(runes->FindRune(id)) << id;
    const auto coin = [] { return player::Module_Player::instance()->roleInfo()->coin; };
    EXPECT_TRUE(run.RunUntil([&] { return coin() == 4900u; })) << coin();

    // Enhance with two runes: 40 each, two gold a point.
    bag = Ids(runes->currentInBag());
    std::vector<uint64_t> swallowed;
    for (uint64_t id : bag)
        if (runes->FindRune(id)->itemTypeId / 100 == 401 && swallowed.size() < 2) swallowed.push_back(id);
    ASSERT_EQ(swallowed.size(), 2u);
    runes->SendSwallowed(capped, swallowed);
    ASSERT_TRUE(run.RunUntil([&] { return runes->FindRune(capped)->growAttr->runeAttr->expr == 80u; }))
        << ServedLog("rune");
    EXPECT_EQ(runes->intentifyItem()->growAttr->runeAttr->level, 4);
    EXPECT_TRUE(run.RunUntil([&] { return coin() == 4740u; })) << coin();
    EXPECT_EQ(runes->currentInBag().size(), 3u);
}

// The rune window as the player reaches it: the home's rune button opens it on the first slot type; the rune of
// slot Three is put on from its cell, enters the growth modes from its worn slot on the star-up tab (at its cap),
// is starred up by four runes chosen in the list, then enhanced on the level-up tab; the return button closes the
// suit gallery, then leaves the growth mode, then closes the window.
TEST_F(RunesAgainstDevServer, TheRuneWindowPutsOnStarsUpAndEnhancesARune) {
    using Panel = rune::Window_Rune::RuneInWhichPanel;
    MakeRole(true);
    ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn());
    auto runes = Module_Rune::instance();
    ASSERT_TRUE(run.RunUntil([&] { return runes->FindRune(capped) && !runes->starInfo().empty(); }));

    auto menu = run.Shown<home::Window_Home>();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(run.Tap(menu, "main/bottom_right/icons/rune"));
    auto window = run.Shown<rune::Window_Rune>();
    ASSERT_TRUE(window);
    ASSERT_EQ(window->typeToggles.size(), 6u);
    EXPECT_EQ(window->m_whichType, Panel::Main);
    EXPECT_TRUE(window->typeToggles[0]->isOn());
    EXPECT_EQ(Ids(window->shownRunes()), Ids(Module_Rune::ListOf(runes->allRuneDic(), rune::RuneType::One)));

    // A list cell, once the list has laid out its rows.
    const auto tapCell = [&](std::ptrdiff_t k) {
        const std::string path = "left/ScrollView/Content/" + std::to_string(k) + "/0";
        return run.RunUntil([&] { return window->gameObject()->Find(path) != nullptr; }) &&
               run.Tap(window, path.c_str());
    };

    // Slot Three's tab shows the capped rune; its cell opens the tip, whose equip button puts it on.
    window->typeToggles[2]->SetIsOn(true);
    EXPECT_FALSE(window->typeToggles[0]->isOn());
    const auto& shown = window->shownRunes();
    const auto at = std::find_if(shown.begin(), shown.end(), [&](const auto& r) { return r->itemId == capped; });
    ASSERT_NE(at, shown.end());
    ASSERT_TRUE(tapCell(at - shown.begin()));
    auto tip = run.Shown<global::Window_Global>();
    ASSERT_TRUE(tip && tip->m_newRuneEquip);
    ASSERT_TRUE(run.RunUntil([&] { return tip->m_newRuneEquip->gameObject()->activeInHierarchy(); }));
    // Its slot's quality frames are left turned; the slot, once filled, draws its shown frame upright.
    const auto frames = window->currentDressTrans[2]->Find("qualityRune");
    ASSERT_TRUE(frames);
    for (const auto& frame : frames->children()) frame->transform()->SetLocalEulerAngles(engine::Vector3{0, 0, 90});
    ClientRun::Press(tip->m_newRuneEquip);
    ASSERT_TRUE(run.RunUntil([&] { return window->currentDressTrans[2]->activeSelf(); })) << ServedLog();
    const auto& frameList = frames->children();
    const auto upright =
        std::find_if(frameList.begin(), frameList.end(), [](const auto& f) { return f->activeSelf(); });
    ASSERT_NE(upright, frameList.end());
    EXPECT_FLOAT_EQ((*upright)->transform()->localEulerAngles().z, 0.0f);
    EXPECT_TRUE(Holds(runes->currentEquip(), capped));
    EXPECT_FALSE(Holds(window->shownRunes(), capped));

    // A second worn rune of its suit fills the first suit box with its two-piece mark; the switch shows the totals.
    const auto box = window->suiteGrid->Find("1_taozhuangkuang");
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->Find("twoText_active")->activeSelf());
    window->typeToggles[0]->SetIsOn(true);
    const auto& ones = window->shownRunes();
    const auto one = std::find_if(ones.begin(), ones.end(), [&](const auto& r) {
        const auto cfg = items::PropItemInfo::Find(r->itemTypeId);
        return cfg && cfg->suite == 1 && r->itemId != threeStars;
    });
    ASSERT_NE(one, ones.end());
    ASSERT_TRUE(tapCell(one - ones.begin()));
    ASSERT_TRUE(run.RunUntil([&] { return tip->m_newRuneEquip->gameObject()->activeInHierarchy(); }));
    ClientRun::Press(tip->m_newRuneEquip);
    ASSERT_TRUE(run.RunUntil([&] { return runes->SuitCount(1) == 2; })) << ServedLog();
    EXPECT_TRUE(box->Find("wupingkuang/icon")->activeSelf());
    EXPECT_TRUE(box->Find("twoText_active")->activeSelf());
    EXPECT_FALSE(box->Find("fourText_active")->activeSelf());
    ClientRun::Press(window->rightBtn);
    EXPECT_TRUE(window->attributePanel->activeSelf());
    EXPECT_FALSE(window->suiteGrid->activeSelf());
    ASSERT_EQ(window->attributeValues.size(), 10u);
    EXPECT_EQ(window->attributeValues[3]->text().substr(0, 1), "+");
    ClientRun::Press(window->leftBtn);
    EXPECT_TRUE(window->suiteGrid->activeSelf());

    // Its worn slot opens the worn tip; strengthen enters the growth modes, on star-up at the cap.
    ASSERT_TRUE(run.Tap(window, "right/equipbackground/equip/3frame/wupin"));
    ASSERT_TRUE(run.RunUntil([&] { return tip->m_wornRuneStrengthen->gameObject()->activeInHierarchy(); }));
    ClientRun::Press(tip->m_wornRuneStrengthen);
    ASSERT_EQ(window->m_whichType, Panel::Evolve);
    EXPECT_TRUE(window->starUpPanel->activeSelf());
    EXPECT_FALSE(window->currentDressRect->activeSelf());
    // One star shown, two to come; the first star's cost of the server's settings, which the player can pay.
    const auto shownStars = [](const std::shared_ptr<engine::GameObject>& root) {
        int n = 0;
        for (const auto& child : root->children()) n += child->activeSelf() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(shownStars(window->fromStarsLevel), 1);
    EXPECT_EQ(shownStars(window->toStarsLevel), 2);
    EXPECT_EQ(window->starCostNumber, 100u);
    EXPECT_EQ(window->goldConsume->text(), "100");
    EXPECT_TRUE(window->upStarBtn->interactable());
    const auto toasts = Toasts();
    ClientRun::Press(window->upStarBtn);
    EXPECT_FALSE(window->evolveImage->activeSelf()) << "fewer than four materials";
    EXPECT_EQ(toasts->size(), 1u);

    // At its star's cap the level-up tab takes no material, and its button asks for one; nothing is sent.
    window->updateToggles[0]->SetIsOn(true);
    ASSERT_EQ(window->m_whichType, Panel::Intentify);
    EXPECT_EQ(window->one_text->text(), util::TextLookupFunctions::GetString(209, 10));
    EXPECT_EQ(window->two_text->text(), util::TextLookupFunctions::GetString(209, 11));
    toasts->clear();
    ASSERT_TRUE(tapCell(0));
    EXPECT_TRUE(runes->swallowedIdList.empty());
    ClientRun::Press(window->upLevelBtn);
    EXPECT_EQ(*toasts, (std::vector<std::string>{util::TextLookupFunctions::GetString(209, 31),
                                                 util::TextLookupFunctions::GetString(209, 33)}));
    EXPECT_FALSE(Served("rune enhance " + std::to_string(capped) + ": 2"));
    // The level-up and star-up tabs as a player taps them, ending on the star-up: each shows its own panel alone.
    const auto panel = [&](bool star) {
        return [&, star] {
            return window->m_whichType == (star ? Panel::Evolve : Panel::Intentify) &&
                   window->starUpPanel->activeSelf() == star && window->intentifyPanel->activeSelf() != star;
        };
    };
    tabtest::TapThroughTabs({{"level-up", window->updateToggles[0], panel(false)},
                             {"star-up", window->updateToggles[1], panel(true)}},
                            [&run](const std::function<bool()>& done) { return run.RunUntil(done); });
    ASSERT_EQ(window->m_whichType, Panel::Evolve);
    EXPECT_TRUE(runes->swallowedIdList.empty()) << "a tab switch forgets the chosen materials";
    ASSERT_GE(window->shownRunes().size(), 5u);

    // The slots follow the order chosen: the second of three taken out leaves the first and third.
    const auto idAt = [&](int k) { return window->shownRunes()[static_cast<std::size_t>(k)]->itemId; };
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(tapCell(k)) << k;
    ASSERT_TRUE(tapCell(1));
    EXPECT_EQ(runes->evolveList, (std::vector<uint64_t>{idAt(0), idAt(2)}));
    EXPECT_EQ(window->indexForConsume, 2);
    EXPECT_TRUE(window->consumeWupins[1]->activeSelf());
    EXPECT_FALSE(window->consumeWupins[2]->activeSelf());
    // Four chosen block every other cell: a fifth cannot be chosen.
    ASSERT_TRUE(tapCell(3));
    ASSERT_TRUE(tapCell(4));
    std::vector<uint64_t> spent = {idAt(0), idAt(2), idAt(3), idAt(4)};
    EXPECT_EQ(runes->evolveList, spent);
    EXPECT_TRUE(window->gameObject()->Find("left/ScrollView/Content/1/0/intentifyImage")->activeSelf());
    ASSERT_TRUE(tapCell(1));
    EXPECT_EQ(runes->evolveList, spent);

    // The button asks first; only the confirmation sends, once.
    ClientRun::Press(window->upStarBtn);
    ASSERT_TRUE(window->evolveImage->activeSelf());
    EXPECT_FALSE(Served("rune star-up"));
    // The confirmation shows the rune's detail block; worn with a second rune of its suit, the two-piece line is lit.
    const auto label = [&](const std::string& path) {
        const auto o = window->gameObject()->Find(path);
        return o ? o->GetComponent<engine::Text>() : nullptr;
    };
    const std::string block = "center/evolvePanel/background/";
    ASSERT_TRUE(label(block + "intensifyLevel") && label(block + "suitattributeGrid/twoSuite_text"));
    EXPECT_EQ(label(block + "intensifyLevel")->text(), items::PropItemInfo::Find(40103)->itemName);
    EXPECT_EQ(label(block + "intensifyLevel/intentifyText")->text(), "+4");
    EXPECT_FALSE(label(block + "suitattributeGrid/twoSuite_text")->text().empty());
    EXPECT_EQ(label(block + "suitattributeGrid/twoSuite_text")->color(),
              boot::GeneralConfigInfo::defaultConfig()->RuneConclude);
    EXPECT_NE(label(block + "suitattributeGrid/fourSuite_text")->color(),
              boot::GeneralConfigInfo::defaultConfig()->RuneConclude);
    EXPECT_FALSE(window->gameObject()->Find(block + "wupin")->GetComponent<engine::Button>()) << "not clickable";
    // A material locked on the server meanwhile: it refuses. One request at a time: while it waits, neither the
    // star-up button nor a second confirmation sends again; the refusal gives the button back.
    LockOnServer(spent[0], 1);
    ClientRun::Press(window->evolveSureBtn);
    EXPECT_FALSE(window->evolveSureBtn->interactable()) << "one request per press";
    EXPECT_FALSE(window->upStarBtn->interactable()) << "one request at a time";
    EXPECT_FALSE(window->upStarBtn->Click() && window->evolveSureBtn->Click()) << "a second confirmation";
    const std::string starUp = "rune star-up " + std::to_string(capped);
    ASSERT_TRUE(run.RunUntil([&] { return Served(starUp + ": 4") && window->upStarBtn->interactable(); }))
        << ServedLog("rune");
    EXPECT_EQ(runes->evolveList, spent) << "the choice is kept for another try";
    LockOnServer(spent[0], 0);
    ClientRun::Press(window->upStarBtn);
    ASSERT_TRUE(window->evolveImage->activeSelf());
    ASSERT_TRUE(window->evolveSureBtn->interactable());
    ClientRun::Press(window->evolveSureBtn);
    EXPECT_FALSE(window->upStarBtn->interactable());
    ASSERT_TRUE(run.RunUntil([&] { return runes->curMaxLv() == 7u; })) << ServedLog("rune");
    EXPECT_EQ(ServedLog(starUp), starUp + ": 4\n" + starUp + ": 0\n") << "one request each time";
    EXPECT_TRUE(window->evolveSuceessImage->activeSelf());
    EXPECT_EQ(window->beforeLv->text(), "4");
    EXPECT_EQ(window->suceessLv->text(), "7");
    EXPECT_TRUE(window->evolveSureBtn->interactable());
    for (uint64_t id : spent) EXPECT_FALSE(Holds(window->shownRunes(), id)) << id;
    EXPECT_TRUE(runes->evolveList.empty());
    EXPECT_EQ(window->starCostNumber, 200u) << "the tab is rebuilt for the second star";
    EXPECT_EQ(shownStars(window->fromStarsLevel), 2);
    ASSERT_TRUE(run.Tap(window, "center/suceessEvolvePanel"));
    EXPECT_FALSE(window->evolveSuceessImage->activeSelf());

    // The level-up tab previews from the rune itself at no cost: level 4 of its table, drawn with the yellow layer
    // (4 mod 4) on top of a full purple one.
    window->updateToggles[0]->SetIsOn(true);
    ASSERT_EQ(window->m_whichType, Panel::Intentify);
    EXPECT_TRUE(window->intentifyPanel->activeSelf());
    EXPECT_FALSE(window->starUpPanel->activeSelf());
    const auto rune = runes->intentifyItem();
    ASSERT_TRUE(rune && rune->itemId == capped);
    const auto& table = runes->LevelTable(rune);
    const auto exp = [&](int64_t lv) { return rune::RowOf(table, lv) ? rune::RowOf(table, lv)->exp : 0u; };
    const uint32_t own = exp(4) + rune->growAttr->runeAttr->expr;
    ASSERT_GT(exp(5), exp(4));
    EXPECT_EQ(window->currentLevel->text(), "4");
    EXPECT_EQ(window->toLevel->text(), "4");
    EXPECT_EQ(window->goldExpend->text(), "0");
    EXPECT_EQ(window->numerator->text(), std::to_string(own - exp(4)));
    EXPECT_EQ(window->denominator->text(), std::to_string(exp(5) - exp(4)));
    const auto layer = [&](int fromTop) {
        const auto t = window->barParent->transform();
        return t->GetChild(t->childCount() - 1 - fromTop)->gameObject();
    };
    ASSERT_EQ(window->barColor.size(), 4u);
    EXPECT_EQ(layer(0), window->barColor[0]->gameObject());
    EXPECT_EQ(layer(1), window->barColor[3]->gameObject());
    EXPECT_FLOAT_EQ(window->barColor[3]->fillAmount(), 1.0f);

    // One material: the preview counts what the rune still lacks, the cost all it gives at 2 gold a point.
    ASSERT_FALSE(window->shownRunes().empty());
    const auto first = window->shownRunes()[0];
    ASSERT_NE(first->itemId, threeStars);
    const uint32_t gives = runes->GetCurSwallowExp(first);
    const int32_t reached = runes->GetCurrentLv(rune, own + std::min(gives, runes->GetMaxExp(rune)));
    ASSERT_TRUE(tapCell(0));
    EXPECT_EQ(runes->swallowedIdList, (std::vector<uint64_t>{first->itemId}));
    EXPECT_EQ(window->goldExpend->text(), std::to_string(rune::Truncated(2.0f * static_cast<float>(gives))));
    EXPECT_EQ(window->toLevel->text(), std::to_string(reached));
    EXPECT_EQ(layer(0), window->barColor[static_cast<std::size_t>(reached % 4)]->gameObject());
    EXPECT_TRUE(window->gameObject()->Find("left/ScrollView/Content/0/0/xuanzhong")->activeSelf());
    // Given back, the preview is the rune's own again.
    ASSERT_TRUE(tapCell(0));
    EXPECT_TRUE(runes->swallowedIdList.empty());
    EXPECT_EQ(window->goldExpend->text(), "0");
    EXPECT_EQ(window->toLevel->text(), "4");

    // A rune of three stars asks first, showing its detail block, and costs nothing until the player confirms; it
    // gives more than the rune lacks, so the preview stops at the star's cap while the cost counts all it gives.
    const auto& listed = window->shownRunes();
    const auto three =
        std::find_if(listed.begin(), listed.end(), [&](const auto& r) { return r->itemId == threeStars; });
    ASSERT_NE(three, listed.end());
    const auto threeAt = three - listed.begin();
    const uint32_t threeGives = runes->GetCurSwallowExp(*three);
    ASSERT_TRUE(tapCell(threeAt));
    EXPECT_TRUE(window->upSurePanel->activeSelf());
    EXPECT_TRUE(runes->swallowedIdList.empty());
    EXPECT_EQ(window->goldExpend->text(), "0");
    EXPECT_EQ(label("center/Up3StarPanel/background/intensifyLevel")->text(),
              items::PropItemInfo::Find(40101)->itemName);
    EXPECT_EQ(label("center/Up3StarPanel/background/intensifyLevel/intentifyText")->text(), "+9");
    ASSERT_GT(threeGives, runes->GetMaxExp(rune));
    ClientRun::Press(window->upSureBtn);
    EXPECT_FALSE(window->upSurePanel->activeSelf());
    EXPECT_EQ(runes->swallowedIdList, (std::vector<uint64_t>{threeStars}));
    EXPECT_EQ(window->goldExpend->text(), std::to_string(rune::Truncated(2.0f * static_cast<float>(threeGives))));
    // At the cap (7) the bar is full, its top layer purple (7 mod 4), and the cap text replaces the numbers.
    EXPECT_EQ(window->toLevel->text(), "7");
    EXPECT_EQ(layer(0), window->barColor[3]->gameObject());
    EXPECT_FLOAT_EQ(window->barColor[3]->fillAmount(), 1.0f);
    EXPECT_TRUE(window->betweenText->gameObject()->activeSelf());
    EXPECT_FALSE(window->numerator->gameObject()->activeSelf());
    // A further pick is refused; giving the rune back restores the preview.
    toasts->clear();
    ASSERT_TRUE(tapCell(0));
    EXPECT_EQ(*toasts, (std::vector<std::string>{util::TextLookupFunctions::GetString(209, 31)}));
    EXPECT_EQ(runes->swallowedIdList, (std::vector<uint64_t>{threeStars}));
    ASSERT_TRUE(tapCell(threeAt));
    EXPECT_TRUE(runes->swallowedIdList.empty());
    EXPECT_EQ(window->toLevel->text(), "4");
    EXPECT_TRUE(window->numerator->gameObject()->activeSelf());

    // The level-up button sends the choice; the answer rebuilds the tab with the button usable again.
    ASSERT_TRUE(tapCell(0));
    ASSERT_EQ(runes->swallowedIdList.size(), 1u);
    ASSERT_TRUE(window->upLevelBtn->interactable());
    toasts->clear();
    ClientRun::Press(window->upLevelBtn);
    EXPECT_FALSE(window->upLevelBtn->interactable()) << "one request per press";
    ASSERT_TRUE(run.RunUntil([&] { return runes->FindRune(capped)->growAttr->runeAttr->expr > 0u; }))
        << ServedLog("rune");
    EXPECT_TRUE(run.RunUntil([&] { return window->upLevelBtn->interactable(); }));
    EXPECT_TRUE(runes->swallowedIdList.empty());
    EXPECT_EQ(window->goldExpend->text(), "0");
    EXPECT_NE(std::find(toasts->begin(), toasts->end(), util::TextLookupFunctions::GetString(209, 15)), toasts->end());

    // The rune picture opens the suit gallery on the rune's suit, owned; the first return only closes it.
    ASSERT_TRUE(run.RunUntil([&] { return runes->refreshBigImageDic.size() == 2u; }));
    ASSERT_TRUE(run.Tap(window, "right/equipbackground/intensifyOrUp/intensifyImage"));
    EXPECT_TRUE(window->bigRunePanel->activeSelf());
    EXPECT_EQ(window->bigIndex, 0) << "suit 1 is the gallery's first entry";
    global::Module_Global::OnGlobalReturnButton();
    EXPECT_FALSE(window->bigRunePanel->activeSelf());
    EXPECT_EQ(window->bigIndex, -1);
    EXPECT_EQ(window->m_whichType, Panel::Intentify);

    // Return: out of the growth mode (the chosen rune forgotten), then the window closes.
    global::Module_Global::OnGlobalReturnButton();
    EXPECT_EQ(window->m_whichType, Panel::Main);
    EXPECT_FALSE(runes->intentifyItem());
    EXPECT_TRUE(window->currentDressRect->activeSelf());
    EXPECT_FALSE(window->intentifyOrUp->activeSelf());
    EXPECT_TRUE(window->typeToggles[2]->isOn()) << "the last slot type viewed";

    global::Module_Global::OnGlobalReturnButton();
    EXPECT_TRUE(run.RunUntil([&] { return ClientRun::Menu() && ClientRun::Menu()->actived() && !window->actived(); }));
}

// The rune window as a player reads it and changes their mind: its fixed texts are set; a rune of three stars asks
// before it is swallowed, and the return declines; the level-up costs what the panel shows; the star-up
// confirmation is declined by the return, in the growth mode and after leaving it, and nothing is sent.
TEST_F(RunesAgainstDevServer, TheRuneWindowsTextsAreSetItsConfirmationsCanBeDeclinedAndItsCostIsPaid) {
    using Panel = rune::Window_Rune::RuneInWhichPanel;
    using util::TextLookupFunctions;
    coin = 50000;
    MakeRole(true);
    ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn());
    auto runes = Module_Rune::instance();
    ASSERT_TRUE(run.RunUntil([&] { return runes->FindRune(threeStars) && !runes->starInfo().empty(); }));
    auto menu = run.Shown<home::Window_Home>();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(run.Tap(menu, "main/bottom_right/icons/rune"));
    auto window = run.Shown<rune::Window_Rune>();
    ASSERT_TRUE(window);
    const auto text = [&](const std::string& path) {
        const auto o = window->gameObject()->Find(path);
        const auto t = o ? o->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : "<none>";
    };
    struct Fixed {
        const char* path;
        int32_t table, index;
    };
    const std::vector<Fixed> fixed = {
        {"right/attribute/intensifyFrame/jindutiao/Text", 209, 16},
        {"right/attribute/attributeFrame/attributeChange/shengminglikuang/shengmingli", 212, 5},
        {"right/attribute/attributeFrame/attributeChange/gongjilikuang/gongjili", 212, 7},
        {"right/attribute/attributeFrame/attributeChange/canbaokuang/canbao", 212, 15},
        {"right/attribute/attributeFrame/attributenormal/1_taozhuangkuang/twoText", 209, 2},
        {"right/attribute/attributeFrame/attributenormal/3_taozhuangkuang/twoText_active/Text", 209, 2},
        {"right/attribute/attributeFrame/attributenormal/2_taozhuangkuang/fourText_active/Text", 209, 3},
        {"right/attribute/starUpFrame/xingji/xingji_text", 209, 10},
        {"left/checkBox/checks/oneImage/materials", 209, 12},
        {"right/attribute/intensifyFrame/qianghuakuang/qianghuadengji", 209, 13},
        {"center/Up3StarPanel/Text", 209, 17},
        {"center/Up3StarPanel/sure/Text", 200, 4},
        {"center/evolvePanel/background/top/equipinfo", 200, 6},
        {"right/attribute/intensifyFrame/Text", 200, 15},
        {"right/attribute/starUpFrame/xiaohao", 200, 15},
        {"center/equipTip/equip/Text", 200, 18},
        {"center/equipTip/takeOff/Text", 200, 19},
    };
    for (const auto& f : fixed) {
        const std::string expected = TextLookupFunctions::GetString(f.table, f.index);
        EXPECT_FALSE(expected.empty() || expected == "-") << f.table << "/" << f.index << " is sample text";
        EXPECT_EQ(text(f.path), expected) << f.path;
    }

    // A rune of the first star below its cap enters the level-up tab from its tip.
    const auto& bag = runes->currentInBag();
    const auto grown = std::find_if(bag.begin(), bag.end(), [&](const auto& r) {
        const auto* a = r && r->growAttr ? r->growAttr->runeAttr.get() : nullptr;
        return a && a->star == 1 && a->level < 4 && r->itemId != capped;
    });
    ASSERT_NE(grown, bag.end());
    const uint64_t grownId = (*grown)->itemId;
    auto global = global::Module_Global::instance();
    global->ShowRuneTip(*grown, nullptr, 1);
    auto tip = run.Shown<global::Window_Global>();
    ASSERT_TRUE(tip && tip->m_newRuneStrengthen);
    ASSERT_TRUE(run.RunUntil([&] { return tip->m_newRuneStrengthen->gameObject()->activeInHierarchy(); }));
    ClientRun::Press(tip->m_newRuneStrengthen);
    ASSERT_TRUE(run.RunUntil([&] { return window->m_whichType == Panel::Intentify; }));
    // A list cell, scrolled into view first.
    const auto tapCell = [&](std::ptrdiff_t k) {
        const std::string path = "left/ScrollView/Content/" + std::to_string(k) + "/0";
        if (window->view) window->view->ScrollToData(static_cast<int>(k), 0);
        return run.RunUntil([&] {
            const auto cell = window->gameObject()->Find(path);
            return cell && cell->activeInHierarchy();
        }) && run.Tap(window, path.c_str());
    };
    const auto indexOf = [&](uint64_t id) {
        const auto& listed = window->shownRunes();
        const auto at = std::find_if(listed.begin(), listed.end(), [&](const auto& r) { return r->itemId == id; });
        return at == listed.end() ? std::ptrdiff_t{-1} : at - listed.begin();
    };

    // The rune of three stars asks, naming its random attribute by its growth row; the return declines it.
    const auto threeAt = indexOf(threeStars);
    ASSERT_GE(threeAt, 0);
    ASSERT_TRUE(tapCell(threeAt));
    ASSERT_TRUE(window->upSurePanel->activeSelf());
    EXPECT_EQ(text("center/Up3StarPanel/background/attributeGrid/0/attName"), TextLookupFunctions::GetString(212, 7))
        << "the server's rune of slot 1 grows attack";
    global::Module_Global::OnGlobalReturnButton();
    EXPECT_FALSE(window->upSurePanel->activeSelf());
    EXPECT_EQ(window->m_whichType, Panel::Intentify) << "declining stays in the growth mode";
    EXPECT_TRUE(runes->swallowedIdList.empty());
    EXPECT_EQ(window->goldExpend->text(), "0");

    // Confirmed, it gives more than the rune lacks: the bar shows the cap's text, and the cost counts all it
    // gives, which is what the server takes.
    ASSERT_TRUE(tapCell(threeAt));
    ClientRun::Press(window->upSureBtn);
    ASSERT_EQ(runes->swallowedIdList, (std::vector<uint64_t>{threeStars}));
    EXPECT_TRUE(window->betweenText->gameObject()->activeSelf());
    EXPECT_EQ(window->betweenText->text(), TextLookupFunctions::GetString(209, 16));
    const std::string shown = window->goldExpend->text();
    const auto gold = [] { return player::Module_Player::instance()->roleInfo()->coin; };
    const uint32_t before = gold();
    const auto toasts = Toasts();
    ClientRun::Press(window->upLevelBtn);
    ASSERT_TRUE(run.RunUntil([&] { return Served("rune enhance " + std::to_string(grownId) + ": 0"); }))
        << ServedLog("rune");
    EXPECT_TRUE(run.RunUntil([&] { return gold() != before; }));
    EXPECT_EQ(std::to_string(before - gold()), shown) << "paid what the panel showed";
    // The gold comes apart from the grown rune, and already turns the button on: the rune's own answer, which
    // the window meets in the growth mode it is in, is the levelled-up toast.
    const std::string levelledUp = TextLookupFunctions::GetString(209, 15);
    ASSERT_TRUE(run.RunUntil([&] { return std::count(toasts->begin(), toasts->end(), levelledUp) > 0; }));

    // At its cap now: the star-up tab, four runes of its star, and the confirmation; the return declines it.
    ASSERT_TRUE(window->upLevelBtn->interactable());
    window->updateToggles[1]->SetIsOn(true);
    ASSERT_EQ(window->m_whichType, Panel::Evolve);
    ASSERT_GE(window->shownRunes().size(), 4u);
    for (int k = 0; k < 4; ++k) ASSERT_TRUE(tapCell(k)) << k;
    ClientRun::Press(window->upStarBtn);
    ASSERT_TRUE(window->evolveImage->activeSelf());
    global::Module_Global::OnGlobalReturnButton();
    EXPECT_FALSE(window->evolveImage->activeSelf());
    EXPECT_EQ(window->m_whichType, Panel::Evolve);
    // Asked again, then left with the growth mode and the window: it is not there when the window opens again.
    ClientRun::Press(window->upStarBtn);
    ASSERT_TRUE(window->evolveImage->activeSelf());
    global::Module_Global::OnGlobalReturnButton();
    global::Module_Global::OnGlobalReturnButton();
    EXPECT_EQ(window->m_whichType, Panel::Main);
    EXPECT_FALSE(window->evolveImage->activeSelf());
    global::Module_Global::OnGlobalReturnButton();
    ASSERT_TRUE(run.RunUntil([&] { return ClientRun::Menu() && !window->actived(); }));
    ASSERT_TRUE(run.Tap(ClientRun::Menu(), "main/bottom_right/icons/rune"));
    window = run.Shown<rune::Window_Rune>();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->evolveImage->activeSelf());
    EXPECT_FALSE(window->upSurePanel->activeSelf());
    EXPECT_FALSE(Served("rune star-up")) << ServedLog("rune");
}

// A bag rune's cell in the rune window opens the overlay's rune card: its name and level, its random attribute by
// the name of its growth row's attribute, and its suit's two lines.
TEST_F(RunesAgainstDevServer, TheRuneCardOfTheRuneWindowShowsItsAttributeAndSuitLines) {
    MakeRole();
    ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn());
    auto runes = Module_Rune::instance();
    ASSERT_TRUE(run.RunUntil([&] { return runes->FindRune(capped) && !runes->starInfo().empty(); }));
    ASSERT_TRUE(run.Tap(run.Shown<home::Window_Home>(), "main/bottom_right/icons/rune"));
    auto window = run.Shown<rune::Window_Rune>();
    ASSERT_TRUE(window);
    const auto& shown = window->shownRunes();
    const auto at = std::find_if(shown.begin(), shown.end(), [](const auto& r) {
        const auto* a = r->growAttr ? r->growAttr->runeAttr.get() : nullptr;
        const auto cfg = items::PropItemInfo::Find(r->itemTypeId);
        return a && !a->randAttrs.empty() && a->randAttrs[0] && cfg && cfg->suite != 0;
    });
    ASSERT_NE(at, shown.end()) << "the server's first runes carry random attributes and a suit";
    const auto item = *at;
    const std::string path = "left/ScrollView/Content/" + std::to_string(at - shown.begin()) + "/0";
    ASSERT_TRUE(run.RunUntil([&] { return window->gameObject()->Find(path) != nullptr; }));
    ASSERT_TRUE(run.Tap(window, path.c_str()));
    auto tip = run.Shown<global::Window_Global>();
    ASSERT_TRUE(tip && tip->m_noEquipRune);
    ASSERT_TRUE(run.RunUntil([&] { return tip->m_noEquipRune->activeInHierarchy(); }));
    const auto text = [&](const std::string& part) {
        const auto o = tip->m_noEquipRune->Find(part);
        const auto t = o ? o->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : "<none>";
    };

    const auto cfg = items::PropItemInfo::Find(item->itemTypeId);
    const auto& attr = *item->growAttr->runeAttr;
    EXPECT_EQ(text("intensifyLevel"), cfg->itemName);
    EXPECT_EQ(text("intensifyLevel/intentifyText"), "+" + std::to_string(attr.level));
    const auto grow = boot::ConfigManager::Get<forging::GrowAttributeInfo>(attr.randAttrs[0]->itemAttrId);
    ASSERT_TRUE(grow);
    const std::string name = util::TextLookupFunctions::GetString(212, static_cast<int32_t>(grow->attrId));
    EXPECT_FALSE(name.empty() || name == "-");
    EXPECT_EQ(text("attributeGrid/0/attName"), name);
    EXPECT_EQ(text("attributeGrid/0/Text").substr(0, 1), "+");
    const auto row = tip->m_noEquipRune->Find("attributeGrid/" + std::to_string(attr.randAttrs.size()));
    if (row) {
        EXPECT_FALSE(row->activeSelf()) << "the rows past the rune's attributes are hidden";
    }

    const auto buff = boot::ConfigManager::Get<rune::RuneBuffInfo>(static_cast<int32_t>(cfg->suite));
    ASSERT_TRUE(buff);
    const std::string two = text("suitattributeGrid/twoSuite_text"), four = text("suitattributeGrid/fourSuite_text");
    EXPECT_NE(two.find(util::TextLookupFunctions::GetString(212, static_cast<int32_t>(buff->attrId))),
              std::string::npos)
        << two;
    EXPECT_FALSE(four.empty() || four == "<none>") << "the four-piece line";
    EXPECT_TRUE(tip->m_noEquipRune->Find("wupin/lock/txt")->GetComponent<engine::Text>()->text().size() > 0);
}

// The attribute face open, a rune of slot One put on from its cell: the server tells the role's changed attributes,
// and the face's totals and the role's attack in force follow the wear (its random attribute, attack 10).
TEST_F(RunesAgainstDevServer, TheAttributeFaceAndTheRolesAttackFollowARunePutOn) {
    MakeRole();
    ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn());
    auto runes = Module_Rune::instance();
    ASSERT_TRUE(run.RunUntil([&] { return !runes->allRuneDic().empty() && !runes->starInfo().empty(); }));
    ASSERT_TRUE(runes->currentEquip().empty());
    const auto attack = [] {
        const auto& a = player::Module_Attribute::instance()->attrInfo();
        return a && !a->attack.empty() ? a->attack[0] : -1.0;
    };
    ASSERT_DOUBLE_EQ(attack(), 160) << "the role's own 120 and the sword's 40";

    ASSERT_TRUE(run.Tap(run.Shown<home::Window_Home>(), "main/bottom_right/icons/rune"));
    auto window = run.Shown<rune::Window_Rune>();
    ASSERT_TRUE(window);
    ClientRun::Press(window->rightBtn);
    ASSERT_TRUE(window->attributePanel->activeSelf());
    ASSERT_EQ(window->attributeValues.size(), 10u);
    EXPECT_EQ(window->attributeValues[1]->text(), "+0");

    const auto& shown = window->shownRunes();
    const auto at = std::find_if(shown.begin(), shown.end(), [](const auto& r) { return r->itemTypeId == 40101; });
    ASSERT_NE(at, shown.end());
    const std::string cell = "left/ScrollView/Content/" + std::to_string(at - shown.begin()) + "/0";
    ASSERT_TRUE(run.RunUntil([&] { return window->gameObject()->Find(cell) != nullptr; }));
    ASSERT_TRUE(run.Tap(window, cell.c_str()));
    auto tip = run.Shown<global::Window_Global>();
    ASSERT_TRUE(tip && tip->m_newRuneEquip);
    ASSERT_TRUE(run.RunUntil([&] { return tip->m_newRuneEquip->gameObject()->activeInHierarchy(); }));
    ClientRun::Press(tip->m_newRuneEquip);
    ASSERT_TRUE(run.RunUntil([&] { return attack() != 160; })) << ServedLog("wear");
    EXPECT_DOUBLE_EQ(attack(), 170);
    EXPECT_TRUE(window->attributePanel->activeSelf());
    EXPECT_EQ(window->attributeValues[1]->text(), "+10") << "the face redrawn on the attribute change";
}

// Six worn runes as the server gives them: four of the embers (slots 1, 3, 4, 5) and two of the tide (2 and 6), all
// at level 1. The attribute face adds their random attributes by their growth rows (attack on the odd slots, health
// on the even ones), the embers' flat attack and the tide's percentage of the role's own health; a worn card names
// the suit's attribute and, four embers worn, its four-piece buff, both lit.
TEST_F(RunesAgainstDevServer, TheAttributeFaceTotalsSixWornRunesAndTheirSuitsAsTheCardsName) {
    using util::TextLookupFunctions;
    MakeRole();
    std::vector<std::string> wear = {"40101", "40103", "40104", "40105"};
    EditBag(
        [&](std::vector<std::string>& f) {
            const auto it = std::find(wear.begin(), wear.end(), f[1]);
            if (it == wear.end() || f[8] != "1") return;
            f[3] = "1";
            wear.erase(it);
        },
        {"40202 1 1 0 0 0 0 1 0 1 0", "40206 1 1 0 0 0 0 1 0 1 0"});
    ASSERT_TRUE(wear.empty());
    ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn());
    auto runes = Module_Rune::instance();
    ASSERT_TRUE(run.RunUntil([&] { return runes->currentEquip().size() == 6u && !runes->starInfo().empty(); }))
        << runes->currentEquip().size();
    EXPECT_EQ(runes->SuitCount(1), 4);
    EXPECT_EQ(runes->SuitCount(2), 2);
    const auto& attrs = player::Module_Attribute::instance()->attrInfo();
    ASSERT_TRUE(attrs && attrs->maxHp.size() > 2);
    const double roleHealth = attrs->maxHp[2];
    ASSERT_GT(roleHealth, 0.0) << "the role value the tide's percentage multiplies";

    ASSERT_TRUE(run.Tap(run.Shown<home::Window_Home>(), "main/bottom_right/icons/rune"));
    auto window = run.Shown<rune::Window_Rune>();
    ASSERT_TRUE(window);
    ClientRun::Press(window->rightBtn);
    ASSERT_TRUE(window->attributePanel->activeSelf());
    std::vector<std::string> shown;
    for (const auto& t : window->attributeValues) shown.push_back(t ? t->text() : "<none>");
    // Health 100 + 140 + 100 and a tenth of the role's; attack 10 + 20 + 15 and the embers' 40; the rest nothing.
    const std::string health = "+" + std::to_string(static_cast<int64_t>(340 + 0.1 * roleHealth));
    EXPECT_EQ(shown, (std::vector<std::string>{health, "+85", "+0", "+0%", "+0%", "+0%", "+0%", "+0%", "+0", "+0"}));
    // The role's attributes in force hold the same totals over its own values (and the worn sword's attack 40).
    EXPECT_DOUBLE_EQ(attrs->attack[0], attrs->attack[2] + 40 + 85);
    EXPECT_DOUBLE_EQ(attrs->maxHp[0], roleHealth + 340 + 0.1 * roleHealth);

    // The worn card of slot 1: its suit's two-piece line names attack, its four-piece line the buff, both lit.
    ASSERT_TRUE(run.Tap(window, "right/equipbackground/equip/1frame/wupin"));
    auto tip = run.Shown<global::Window_Global>();
    ASSERT_TRUE(tip && tip->m_alreadyEquipRune);
    ASSERT_TRUE(run.RunUntil([&] { return tip->m_alreadyEquipRune->activeInHierarchy(); }));
    const auto line = [&](const std::string& part) {
        const auto o = tip->m_alreadyEquipRune->Find(part);
        return o ? o->GetComponent<engine::Text>() : nullptr;
    };
    const auto two = line("suitattributeGrid/twoSuite_text"), four = line("suitattributeGrid/fourSuite_text");
    ASSERT_TRUE(two && four);
    const std::string attack = TextLookupFunctions::GetString(212, 7);
    EXPECT_EQ(attack, "Attack");
    EXPECT_EQ(two->text(), util::Util::Format(TextLookupFunctions::GetString(209, 0), attack, 40));
    const auto suit = boot::ConfigManager::Get<rune::RuneBuffInfo>(1);
    const auto buff = suit ? boot::ConfigManager::Get<combat::BuffInfo>(suit->buffId) : nullptr;
    ASSERT_TRUE(buff);
    EXPECT_NE(buff->ID, 0) << "not the base buff every fighter carries";
    EXPECT_FALSE(buff->name.empty());
    EXPECT_EQ(four->text(), util::Util::Format(TextLookupFunctions::GetString(209, 1), buff->desc));
    EXPECT_NE(four->text().find(buff->name), std::string::npos) << four->text();
    const auto lit = boot::GeneralConfigInfo::defaultConfig()->RuneConclude;
    EXPECT_EQ(two->color(), lit);
    EXPECT_EQ(four->color(), lit);
}

}  // namespace
