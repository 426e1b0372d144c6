// The role page of the composed client against the development server, opened as the overlay's portrait does; a rename
// typed there is made by the server and shown, and a gift code typed there is redeemed once, its reward reaching
// the role; the server keeps both for the next entry. The gift's pack opens into what its record previews.
#include <memory>
#include <string>
#include <vector>

#include "DevServerClient.h"
#include "boot/config/ConfigManager.h"
#include "features/items/Module_Equip.h"
#include "features/items/Window_ItemTip.h"
#include "features/records/PropItemInfo.h"
#include "engine/ui/InputField.h"
#include "features/login/Module_Login.h"
#include "features/player/Module_Player.h"
#include "features/player/Module_Set.h"
#include "features/player/Window_System.h"
#include "net/messages/Records.h"
#include "ui/window/Window.h"

namespace {

using player::Window_System;

class RolePageAgainstDevServer : public clienttest::DevServerClient {};

TEST_F(RolePageAgainstDevServer, ARenameAndAGiftCodeTypedOnThePageAreMadeByTheServer) {
    ASSERT_TRUE(LogIn());
    auto player = player::Module_Player::instance();
    // As the overlay's portrait opens it (the portrait is not shown over the home).
    ui::Window::ShowAsync(Window_System::kName, 2.0f);
    const auto page = Shown<Window_System>();
    ASSERT_TRUE(page);

    const auto toasts = clienttest::ClientRun::Toasts(this);
    // The role's own name is refused before anything is sent, with the page's text for it.
    ASSERT_TRUE(Tap(page, "details/playerInfo_plane/name/Button"));
    page->m_nameInput->SetText(player->name_());
    ASSERT_TRUE(Tap(page, "tip_Panel/detail_panel/changename/cnamesurefree"));
    ASSERT_TRUE(RunUntil([&] { return !toasts->empty(); }));
    EXPECT_EQ(toasts->back(), "That is your name already.");

    // The rename panel stays open for another name.
    page->m_nameInput->SetText("Renamed");
    ASSERT_TRUE(Tap(page, "tip_Panel/detail_panel/changename/cnamesurefree"));
    ASSERT_TRUE(Tap(page, "tip_Panel/detail_panel/surename_plane/surefree"));
    ASSERT_TRUE(RunUntil([&] { return player->name_() == "Renamed"; })) << ServedLog("role");
    EXPECT_EQ(page->m_nameText->text(), "Renamed");
    EXPECT_TRUE(player::Module_Set::instance()->changedname) << "the next rename is paid";

    const uint32_t coin = player->roleInfo()->coin;
    ASSERT_TRUE(Tap(page, "details/award_btn"));
    page->m_awardInput->SetText("WELCOME2027");
    ASSERT_TRUE(Tap(page, "tip_Panel/detail_panel/award_plane/sure"));
    ASSERT_TRUE(RunUntil([&] { return player->roleInfo()->coin == coin + 2000; })) << ServedLog("role");
    EXPECT_TRUE(RunUntil([&] { return player->GetCount(603) == 1u; })) << "the gift's pack in the bag";
    const auto tip = Shown<items::Window_ItemTip>();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->shown().title, "Gift") << "the reward's title";
    ASSERT_TRUE(Tap(page, "details/award_btn"));
    page->m_awardInput->SetText("WELCOME2027");
    ASSERT_TRUE(Tap(page, "tip_Panel/detail_panel/award_plane/sure"));
    EXPECT_TRUE(RunUntil([&] {
        return Served("role " + std::to_string(player->roleInfo()->roleId) + " gift code: 2");
    })) << "once per role";
    EXPECT_TRUE(RunUntil([&] { return !toasts->empty() && toasts->back() == "That code was already used."; }));
    EXPECT_EQ(player->roleInfo()->coin, coin + 2000);

    const auto role = store.RoleOf(login::Module_Login::instance()->account.acc_id);
    ASSERT_TRUE(role);
    EXPECT_EQ(role->name, "Renamed");
    const auto kept = store.LoadState(role->roleId, "role.page");
    ASSERT_TRUE(kept);
    EXPECT_NE(kept->find("code WELCOME2027"), std::string::npos) << *kept;
}

// The gift code's pack opens on the server into what its record previews in the client: both read the same
// sample entry.
TEST_F(RolePageAgainstDevServer, TheGiftsPackOpensIntoWhatItsRecordPreviews) {
    constexpr uint16_t kPack = 603;
    ASSERT_TRUE(LogIn());
    auto player = player::Module_Player::instance();
    const auto pack = boot::ConfigManager::Get<items::PropItemInfo>(kPack);
    ASSERT_TRUE(pack && pack->previewItems);
    const std::vector<items::ItemPair> preview = *pack->previewItems;
    ASSERT_EQ(preview.size(), 3u) << "the pack's record previews its three contents";
    ui::Window::ShowAsync(Window_System::kName, 2.0f);
    const auto page = Shown<Window_System>();
    ASSERT_TRUE(page);
    ASSERT_TRUE(Tap(page, "details/award_btn"));
    page->m_awardInput->SetText("WELCOME2027");
    ASSERT_TRUE(Tap(page, "tip_Panel/detail_panel/award_plane/sure"));
    ASSERT_TRUE(RunUntil([&] { return player->GetCount(kPack) == 1u; })) << ServedLog("role");

    // Opened as the tip's use button opens it.
    const auto held = [&](int32_t type) -> uint32_t {
        return type == 1 ? player->roleInfo()->coin : player->GetCount(static_cast<uint16_t>(type));
    };
    std::vector<uint32_t> before;
    for (const auto& p : preview) before.push_back(held(p.itemId));
    const auto packs =
        items::Module_Equip::instance()->GetPropItems([](const auto& i) { return i && i->itemTypeId == kPack; });
    ASSERT_EQ(packs.size(), 1u);
    player->SendUsePropBag(packs.front()->itemId, 1);
    ASSERT_TRUE(RunUntil([&] { return player->GetCount(kPack) == 0u; })) << ServedLog("use prop");
    for (std::size_t i = 0; i < preview.size(); ++i)
        EXPECT_TRUE(RunUntil([&] {
            return held(preview[i].itemId) == before[i] + static_cast<uint32_t>(preview[i].count);
        })) << "item "
            << preview[i].itemId << ": " << held(preview[i].itemId);
}

// A role without an introduction reads the page's own note for it, not an error.
TEST_F(RolePageAgainstDevServer, AnEmptyIntroductionReadsAsNoneWrittenYet) {
    ASSERT_TRUE(LogIn());
    ui::Window::ShowAsync(Window_System::kName, 2.0f);
    const auto page = Shown<Window_System>();
    ASSERT_TRUE(page && page->m_introduceText);
    EXPECT_EQ(page->m_introduceText->text(), "No introduction yet.");
    EXPECT_EQ(player::Module_Set::SetSignTxt(""), "No introduction yet.")
        << "the friend details and prompt read it too";
}

}  // namespace
