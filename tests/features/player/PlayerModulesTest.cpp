// The own role, the profile module's head frame, the avatar and head-frame components, the head-frame cell and the
// marquee's notice queue.
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/ModuleEvent.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Graphic.h"
#include "features/player/PlayerAvatars.h"
#include "game/StandIns.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group04_Role.h"
#include "features/player/FeatureFixture.h"
#include "settings/UISoundEffect.h"
#include "features/player/Window_System.h"
#include "ui/UIAtlasTarget.h"
#include "ui/tween/Delaypaomadeng.h"

namespace featuretest {
namespace {

using player::Module_Player;
using player::Module_Set;

// Reads the sprite name from the UIAtlasTarget beside the image. A null image or a missing target
// gives an empty string, so a check fails on the comparison instead of crashing.
std::string Sprite(const std::shared_ptr<engine::Image>& image) {
    auto t = image ? image->gameObject()->GetComponent<ui::UIAtlasTarget>() : nullptr;
    return t ? t->sprite() : std::string();
}

// Role records go straight into the modules' packet handlers here, so these tests need no session
// and no server; the results are read back from the modules, the components and the recorded
// events.
class PlayerTest : public FeatureTest {
protected:
    // Every module event of M, as "name" or "name:param1" for text parameters.
    template <class M>
    void Record(std::vector<std::string>& out) {
        // The handler keeps a reference to out, so the vector has to outlive the events of M that
        // can still be raised.
        core::EventManager::AddModuleListener(
            core::ModuleEvent::GLOBAL,
            core::Handler::BindEvent<core::ModuleEventOf<M>>(&out, &out, [&out](core::ModuleEventOf<M>& e) {
                // The pointer form of any_cast gives null when param1 holds no std::string, and
                // the event is then recorded by its name alone. An empty string still counts as
                // text and adds the colon, as in "EventPlayerAvatarChanged:".
                const auto* text = std::any_cast<std::string>(&e.param1);
                out.push_back(e.moduleEvent + (text ? ":" + *text : std::string()));
            }));
    }
    // Role 77 "Aria" starts with 100 coins and 8 diamonds. The class is narrowed to uint8_t, so
    // proto has to lie in 0 to 255.
    void SendRole(int proto, const std::string& avatar, int16_t headBox = 0) {
        auto msg = net::PacketObject::Create<net::ScRoleInfo>();
        msg->role = net::PacketObject::Create<net::PRoleInfo>();
        msg->role->roleId = 77;
        msg->role->roleName = "Aria";
        msg->role->roleProto = static_cast<uint8_t>(proto);
        msg->role->avatar = avatar;
        msg->role->headBox = headBox;
        msg->role->coin = 100;
        msg->role->diamond = 8;
        // Both modules take the same record. Calling one handler alone would leave the other
        // module with the state it had before.
        player->_Packet_999(*msg);
        set->_Packet(*msg);
    }
};

TEST_F(PlayerTest, TheRoleRecordGivesClassAvatarCurrenciesAndTheClientsAnswers) {
    // GetCount answers these two from different places: 1 is a currency and comes from the role,
    // 500 is an ordinary item and comes from the bag.
    AddItem(1, items::PropType::Currency, 1);
    AddItem(500, items::PropType::Sundries, 0);
    LoadTables();
    std::vector<std::string> events;
    Record<Module_Player>(events);
    int objectEvents = 0;
    static int tag = 0;
    core::EventManager::AddEventListener(Module_Player::EventPlayerAvatarChanged,
                                         core::Handler::Bind(&tag, &tag, [&] { ++objectEvents; }));

    SendRole(2, "face_3");
    EXPECT_EQ(player->classAvatar(), "avatar_class_2");
    EXPECT_EQ(player->name_(), "Aria");
    // The entry ends in a bare colon: the event's text is empty although the new avatar is face_3,
    // so a listener has to read the new name from the module.
    EXPECT_EQ(events, std::vector<std::string>{"EventPlayerAvatarChanged:"}) << "from no avatar to the first";
    EXPECT_EQ(objectEvents, 1);
    SendRole(2, "face_3");
    EXPECT_EQ(objectEvents, 1) << "the same avatar again raises nothing";

    auto money = net::PacketObject::Create<net::ScRoleMoneyInfo>();
    // The number replaces the coins and is not added to them: 100 from the role record becomes
    // 150, not 250.
    money->type = 1;
    money->num = 150;
    player->_Packet(*money);
    EXPECT_EQ(player->coinCount(), 150u);
    EXPECT_EQ(player->GetCount(1), 150u);
    EXPECT_EQ(player->GetCount(500), 0u) << "no bag yet";
    Bag({{500, 6}});
    EXPECT_EQ(player->GetCount(500), 6u) << "the bag's count";
    EXPECT_EQ(player->GetCount(999), 0u) << "no record";

    // What the rest of the client reads of the role.
    EXPECT_EQ(settings::UISoundEffect::playerClass(), std::optional<int32_t>(2));
    // The class above comes from roleProto 2 and this id from roleId 77, both set by SendRole.
    EXPECT_EQ(game::PlayerId(), 77u);
}

TEST_F(PlayerTest, TheHeadFrameFollowsTheProfileModulesAnswer) {
    // The names after the subtype are the bottom sprite and then the top one. 905 has only a
    // bottom sprite, and record 3 is no head frame at all.
    AddItem(901, items::PropType::HeadAvatar, 0, {"box901", "top901"});
    AddItem(905, items::PropType::HeadAvatar, 0, {"box905"});
    AddItem(3, items::PropType::Sundries, 0);
    // Table 221 supplies the text of the refusal toast checked further down.
    AddTexts(221);
    LoadTables();
    set->GetAllHead();
    // Two of the three records count, since 3 is of another type. They keep the table's order,
    // which puts 905 at index 1.
    ASSERT_EQ(set->AllheadItems().size(), 2u);
    EXPECT_EQ(set->AllheadItems()[1]->ID, 905);

    // The bottom layer is the Image on the object itself and the top layer is the child image.
    // Both exist before the box component is added.
    auto frame = UIObject(nullptr, "frame");
    auto bottom = frame->AddComponent<engine::Image>();
    auto top = Add<engine::Image>(frame, "avatar_topbg_img");
    frame->AddComponent<player::PlayerHeadAvatarBox>();
    Frames(1);
    EXPECT_EQ(Sprite(bottom), "box901") << "no frame worn: the default";
    EXPECT_EQ(Sprite(top), "top901");

    // The answer is given no frame id. The module puts on whatever SelectBoxID holds when the
    // answer arrives, so the selection has to be set first.
    set->SelectBoxID = 905;
    auto answer = net::PacketObject::Create<net::ScRoleHeadChange>();
    player->roleInfo();  // the record the answer writes
    set->_Packet(*answer);
    EXPECT_EQ(player->avatarBox(), 905);
    EXPECT_EQ(Sprite(bottom), "box905");
    EXPECT_EQ(Sprite(top), "top901") << "a frame of one sprite changes only the bottom layer";

    std::vector<std::string> toasts;
    Record<global::Module_Global>(toasts);
    set->SelectBoxID = 901;
    // A result other than 0 leaves 905 worn although 901 is selected, and raises the toast from
    // row 32 of table 221.
    answer->result = 1;
    set->_Packet(*answer);
    EXPECT_EQ(player->avatarBox(), 905);
    EXPECT_EQ(toasts, std::vector<std::string>{"EventShowMessage:221:32"});

    // The frame after Destroy lets the removal finish before the next answer comes in. There is no
    // check after that answer: the test passes if nothing breaks.
    engine::Destroy(frame);
    Frames(1);
    answer->result = 0;
    set->_Packet(*answer);  // the destroyed box hears nothing
}

TEST_F(PlayerTest, TheAvatarShowsTheClassAndFollowsItsChanges) {
    // The role arrives before the component exists, so the first sprite has to come from the
    // module's present state and not from a change event.
    SendRole(3, "a");
    auto go = UIObject(nullptr, "avatar");
    auto image = go->AddComponent<engine::Image>();
    auto avatar = go->AddComponent<player::PlayerAvatar>();
    Frames(1);
    EXPECT_EQ(Sprite(image), "avatar_class_3");
    // Class and avatar both change here, 3 to 1 and "a" to "b". With "a" again no event would be
    // raised and the image would keep class 3.
    SendRole(1, "b");  // a new avatar raises the change
    EXPECT_EQ(Sprite(image), "avatar_class_1");
    avatar->useNativeSize(true);
    EXPECT_TRUE(avatar->useNativeSize());
    engine::Destroy(go);
    Frames(1);
    SendRole(2, "c");
}

TEST_F(PlayerTest, AHeadFrameCellShowsLockNewMarkAndSelection) {
    AddItem(901, items::PropType::HeadAvatar, 0, {"box901"});
    AddItem(902, items::PropType::HeadAvatar, 0, {"box902"});
    AddItem(903, items::PropType::HeadAvatar, 0, {"box903"});
    LoadTables();
    SendRole(1, "");
    auto cell = UIObject(nullptr, "cell");
    Add<engine::Image>(cell, "headIcon");
    Add<engine::Text>(cell, "kuang_name");
    auto lock = Add<engine::Button>(cell, "Lockbtn");
    auto mark = Add<engine::Image>(cell, "newUnLock");
    auto selected = UIObject(cell, "click");
    auto item = cell->AddComponent<player::HeadBoxItme>();
    Bag({{901, 1}, {902, 1}});  // owned frames are in the warehouse and the bag
    set->SelectBoxID = 902;

    item->RefreshHeadBoxItem(boot::ConfigManager::Get<items::PropItemInfo>(901));
    EXPECT_FALSE(lock->gameObject()->activeSelf());
    EXPECT_FALSE(mark->gameObject()->activeSelf()) << "the default frame is never new";
    EXPECT_FALSE(selected->activeSelf());
    item->RefreshHeadBoxItem(boot::ConfigManager::Get<items::PropItemInfo>(902));
    EXPECT_TRUE(mark->gameObject()->activeSelf()) << "owned and never tapped";
    EXPECT_TRUE(selected->activeSelf());
    // The key joins role and frame, so the new mark is kept per role; the stored value is the
    // frame id itself. 77 is the role id from SendRole.
    engine::KeyValueStore::Shared().SetInt(player::Window_System::HeadFrameSeenKey(77, 902), 902);
    item->RefreshHeadBoxItem(boot::ConfigManager::Get<items::PropItemInfo>(902));
    EXPECT_FALSE(mark->gameObject()->activeSelf());
    item->RefreshHeadBoxItem(boot::ConfigManager::Get<items::PropItemInfo>(903));
    EXPECT_TRUE(lock->gameObject()->activeSelf()) << "not owned: locked";
    item->RefreshHeadBoxItem(nullptr);  // nothing to show
    // The store is shared, so a key left behind would hide the new mark the next time this frame
    // is drawn for role 77.
    engine::KeyValueStore::Shared().DeleteKey(player::Window_System::HeadFrameSeenKey(77, 902));
}

TEST_F(PlayerTest, TheMarqueeQueueShowsNoticesInTurnAndClosesAfterTheLast) {
    std::vector<std::string> events;
    Record<global::Module_Global>(events);
    // The first notice finds the marquee free and is shown at once. The other two wait, which
    // makes the queue two long and not three.
    global->ReceiveNotice("one");
    global->ReceiveNotice("two");
    global->ReceiveNotice("three");
    EXPECT_EQ(events, std::vector<std::string>{"EventShownotice:one"});
    EXPECT_EQ(global->noticeStack().size(), 2u);
    // The marquee's own calls, as the composition binds them.
    ui::Delaypaomadeng::delayNext();  // "one" has moved its width
    ui::Delaypaomadeng::closeNotice();
    ui::Delaypaomadeng::delayNext();
    ui::Delaypaomadeng::closeNotice();
    // Two rounds of delayNext and closeNotice bring up "two" and "three". Neither closeNotice
    // raised EventCloseShowNotice, because a notice was still playing.
    EXPECT_EQ(events,
              (std::vector<std::string>{"EventShownotice:one", "EventShownotice:two", "EventShownotice:three"}));
    EXPECT_TRUE(global->notic_play());
    // With the queue empty this only clears the playing flag and raises no event. The closing
    // event waits for the closeNotice that follows.
    ui::Delaypaomadeng::delayNext();
    EXPECT_FALSE(global->notic_play()) << "nothing queued: free";
    EXPECT_EQ(events.size(), 3u) << "the last text is still scrolling";
    ui::Delaypaomadeng::closeNotice();
    EXPECT_EQ(events.back(), "EventCloseShowNotice");
    EXPECT_EQ(global->noticeIndex(), 0);
    global->ReceiveNotice("four");
    EXPECT_EQ(events.back(), "EventShownotice:four") << "a free marquee shows at once";
}

}  // namespace
}  // namespace featuretest
