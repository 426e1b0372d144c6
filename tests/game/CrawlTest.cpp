// The crawl's tab check meets a fault as a player meets it: the warehouse's tabs, one choice in their group, pass;
// the same tabs out of their group (as a layout that names no group leaves them) need two taps and leave the tab
// that was on, and the check says so.
#include <gtest/gtest.h>

#include <string>

#include "ContentScan.h"
#include "Crawl.h"
#include "DevServerClient.h"
#include "engine/ui/Selectable.h"
#include "features/global/Module_Announcement.h"
#include "ui/window/Window.h"

namespace {

class ContentCrawl : public clienttest::DevServerClient {};

TEST_F(ContentCrawl, TabCheckFailsOnATabThatNeedsTwoTaps) {
    ASSERT_TRUE(LogIn());
    constexpr const char* kWarehouse = "window_cangku";
    global::Module_Announcement::instance()->OpenWindow(11, -1);
    std::shared_ptr<ui::Window> w;
    ASSERT_TRUE(RunUntil([&] { return clienttest::Settled(w = ui::Window::GetOpenedWindow(kWarehouse)); }));

    clienttest::ContentScanner grouped;
    clienttest::Crawler(*client, grouped, {}).TapTabs(kWarehouse);
    EXPECT_EQ(grouped.List().find("needs two taps"), std::string::npos) << grouped.List();
    EXPECT_EQ(grouped.List().find("stays on"), std::string::npos) << grouped.List();

    for (const auto& t : w->gameObject()->GetComponentsInChildren<engine::Toggle>())
        if (t->group()) t->SetGroup(nullptr);
    clienttest::ContentScanner loose;
    clienttest::Crawler(*client, loose, {}).TapTabs(kWarehouse);
    EXPECT_NE(loose.List().find(std::string(kWarehouse) + " checkBox/"), std::string::npos) << loose.List();
    EXPECT_NE(loose.List().find("the tab needs two taps to come on"), std::string::npos) << loose.List();
    EXPECT_NE(loose.List().find("another tab of its set stays on"), std::string::npos) << loose.List();
}

}  // namespace
