// The tab sets of the windows whose code joins their toggles into a group, tapped through as a player taps them in
// the composed client against the development server: each window is opened by the home's router, every tab shows
// its own page or its own list, and a tap on the tab that is on keeps it on.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DevServerClient.h"
#include "TapTabs.h"
#include "features/charge/Window_Charge.h"
#include "features/chat/Window_Friend.h"
#include "features/global/Module_Announcement.h"
#include "features/items/Module_Cangku.h"
#include "features/items/Window_Cangku.h"
#include "features/rune/Window_Rune.h"
#include "features/shop/Module_Shop.h"
#include "features/shop/Window_Liulangshangdian.h"
#include "features/shop/Window_Shizhuangdian.h"
#include "features/welfare/Window_Active.h"

namespace {

using clienttest::ClientRun;
using Pages = std::vector<std::shared_ptr<engine::GameObject>>;

// The page is shown and every other page of its window hidden.
bool Alone(const Pages& pages, std::size_t mine) {
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (!pages[i] || pages[i]->activeSelf() != (i == mine)) return false;
    return true;
}

// A tab a toggle, named by its place, whose page is up when `shown` holds for its index.
std::vector<tabtest::Tab> Kinds(const std::vector<std::shared_ptr<engine::Toggle>>& toggles,
                                const std::function<bool(std::size_t)>& shown) {
    std::vector<tabtest::Tab> tabs;
    for (std::size_t i = 0; i < toggles.size(); ++i)
        tabs.push_back({"kind " + std::to_string(i + 1), toggles[i], [shown, i] { return shown(i); }});
    return tabs;
}

// A window the router opens and its tab sets.
struct Window {
    const char* name;
    int32_t route;
    std::function<std::vector<std::vector<tabtest::Tab>>(ClientRun&)> sets;
};

template <class W>
std::shared_ptr<W> Opened(ClientRun& run) {
    return run.Shown<W>();
}

const Window kWindows[] = {
    {"activity", 4,
     [](ClientRun& run) -> std::vector<std::vector<tabtest::Tab>> {
         const auto w = Opened<welfare::Window_Active>(run);
         if (!w) return {};
         const Pages pages = {w->dialy_plane, w->achieve_plane, w->m_coopPlane};
         const auto page = [pages](std::size_t i) { return [pages, i] { return Alone(pages, i); }; };
         return {{{"daily", w->dialy_btn, page(0)},
                  {"achievements", w->achieve_btn, page(1)},
                  {"co-operation", w->m_coopBtn, page(2)}}};
     }},
    {"friends", 6,
     [](ClientRun& run) -> std::vector<std::vector<tabtest::Tab>> {
         const auto w = Opened<chat::Window_Friend>(run);
         if (!w) return {};
         // My friends shows neither the search nor the requests (a new role has no friends: its empty note).
         const Pages pages = {w->selectfriend, w->requestslist};
         const auto friends = [w] {
             return !w->selectfriend->activeSelf() && !w->requestslist->activeSelf() && w->FlistNothing->activeSelf();
         };
         return {{{"my friends", w->chatBtn, friends},
                  {"add", w->addFriend, [pages] { return Alone(pages, 0); }},
                  {"requests", w->friendRequests, [pages] { return Alone(pages, 1); }}}};
     }},
    {"runes", 10,
     [](ClientRun& run) -> std::vector<std::vector<tabtest::Tab>> {
         const auto w = Opened<rune::Window_Rune>(run);
         if (!w) return {};
         return {Kinds(w->typeToggles, [w](std::size_t i) { return w->lastToggleOn == static_cast<int32_t>(i); })};
     }},
    {"warehouse", 11,
     [](ClientRun& run) -> std::vector<std::vector<tabtest::Tab>> {
         const auto w = Opened<items::Window_Cangku>(run);
         if (!w) return {};
         return {Kinds(w->m_toggles, [](std::size_t k) {
             const auto ware = items::Module_Cangku::instance();
             return ware && ware->chickType == static_cast<items::WareType>(k + 1);
         })};
     }},
    {"fashion shop", 22,
     [](ClientRun& run) -> std::vector<std::vector<tabtest::Tab>> {
         const auto w = Opened<shop::Window_Shizhuangdian>(run);
         if (!w) return {};
         return {Kinds(w->toggles, [](std::size_t i) {
             const auto m = shop::Module_Shop::instance();
             return m && m->curFashionType == static_cast<shop::FashionType>(i + 1);
         })};
     }},
    {"merchant", 23,
     [](ClientRun& run) -> std::vector<std::vector<tabtest::Tab>> {
         const auto w = Opened<shop::Window_Liulangshangdian>(run);
         if (!w || !run.RunUntil([&] { return !w->toggles.empty(); })) return {};
         std::vector<tabtest::Tab> shops;
         for (const auto& t : w->toggles) {
             const uint16_t id = w->travalToggles.at(t);
             shops.push_back({"shop " + std::to_string(id), t, [id] {
                                  const auto m = shop::Module_Shop::instance();
                                  return m && m->curShopMsg() && m->curShopMsg()->shopId == id;
                              }});
         }
         return {shops};
     }},
};

class TabSetsAgainstDevServer : public clienttest::DevServerClient {};

TEST_F(TabSetsAgainstDevServer, EveryGroupedTabSetSwitchesWithOneTapAndShowsItsPage) {
    ASSERT_TRUE(LogIn());
    const auto until = [this](const std::function<bool()>& done) { return RunUntil(done); };
    for (const auto& window : kWindows) {
        SCOPED_TRACE(window.name);
        ASSERT_TRUE(RunUntil([] { return Menu() != nullptr; }));
        global::Module_Announcement::instance()->OpenWindow(window.route, -1);
        const auto sets = window.sets(*client);
        ASSERT_FALSE(sets.empty()) << "the window is not shown";
        for (const auto& tabs : sets) {
            ASSERT_GE(tabs.size(), 2u);
            tabtest::TapThroughTabs(tabs, until);
        }
        if (HasFailure()) return;
        ASSERT_TRUE(client->Close(ui::Window::current()));
    }

    // The top-up window shows the tabs it has something for (no gift tab without gifts).
    ASSERT_TRUE(RunUntil([] { return Menu() != nullptr; }));
    using Charge = charge::Window_Charge;
    Charge::Open(Charge::ChargeType::Recharge);
    const auto w = Shown<Charge>();
    ASSERT_TRUE(w);
    const Pages pages = {w->rechargeRoot, w->cardRoot, w->growthRoot, w->giftRoot, w->totalRechargeRoot};
    std::vector<tabtest::Tab> tabs;
    for (std::size_t i = 0; i < 5; ++i)
        if (w->toggles[i] && w->toggles[i]->gameObject()->activeInHierarchy())
            tabs.push_back({"tab " + std::to_string(i), w->toggles[i], [pages, i] { return Alone(pages, i); }});
    ASSERT_GE(tabs.size(), 2u);
    tabtest::TapThroughTabs(tabs, until);
}

}  // namespace
