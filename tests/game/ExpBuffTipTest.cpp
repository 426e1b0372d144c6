// The overlay's experience-buff button in the composed client: the buff list shows it, and a tap on it opens the
// no-use tip of the buff's item, named, with the buff's remaining time running; an effect of no known item shows
// item 0. The development server gives its roles no effects, so the list stands in for the server's answer.
#include <memory>
#include <string>

#include "DevServerClient.h"
#include "boot/config/ConfigManager.h"
#include "engine/scene/GameObject.h"
#include "features/global/Module_Global.h"
#include "features/items/ExpTipItem.h"
#include "features/overlay/Window_Global.h"
#include "features/records/PropItemInfo.h"
#include "net/Session.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Records.h"

namespace {

class ExpBuffTip : public clienttest::DevServerClient {
protected:
    // The server's list of the role's effects, with one effect.
    static void Effects(uint8_t id, uint32_t remainTime) {
        auto list = net::PacketObject::Create<net::ScRoleEffectList>();
        auto effect = net::PacketObject::Create<net::PEffect>();
        effect->id = id;
        effect->remainTime = remainTime;
        list->effectList.push_back(effect);
        net::Session::instance()->handlePacket(list);
    }
};

TEST_F(ExpBuffTip, ATappedBuffShowsItsItemByNameWithItsRemainingTime) {
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(RunUntil([] { return Menu() != nullptr; }));
    auto overlay = std::dynamic_pointer_cast<global::Window_Global>(global::Module_Global::instance()->globalWindow());
    ASSERT_TRUE(overlay && overlay->m_buff && overlay->m_noUseTipPanel);
    struct Case {
        uint8_t effect;
        int32_t item;
    } cases[] = {{1, 621}, {7, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effect);
        overlay->HideTipLayer();
        Effects(c.effect, 600);
        ASSERT_TRUE(RunUntil([&] { return overlay->m_buff->activeInHierarchy(); })) << "the list shows the button";
        EXPECT_FALSE(overlay->m_noUseTipPanel->activeInHierarchy()) << "an untapped list opens no tip";
        Press(overlay->m_btnBuff);
        Effects(c.effect, 600);  // the server's answer to the tap
        ASSERT_TRUE(RunUntil([&] { return overlay->m_noUseTipPanel->activeInHierarchy(); }));
        auto tip = overlay->m_noUseTipPanel->GetComponent<items::ExpTipItem>();
        ASSERT_TRUE(tip);
        EXPECT_EQ(tip->_itemTypeId, c.item);
        EXPECT_EQ(tip->expRemainTime, 600);
        if (c.item == 0) continue;
        const auto record = boot::ConfigManager::Get<items::PropItemInfo>(c.item);
        ASSERT_TRUE(record) << "the sample items hold the buff's item";
        auto name = overlay->m_noUseTipPanel->Find("middle/name");
        auto text = name ? name->GetComponent<engine::Text>() : nullptr;
        ASSERT_TRUE(text);
        EXPECT_FALSE(record->itemName.empty());
        EXPECT_NE(text->text().find(record->itemName), std::string::npos) << text->text();
    }
}

}  // namespace
