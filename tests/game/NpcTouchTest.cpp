// The NPC bonds reached from the home as a player reaches them, against the development server: the wish NPC on
// the commercial street greets once a day, a touch while she is idle earns bond experience and plays the zone's
// reaction, and once she has had enough for the day the touch brings nothing but a toast and her hint story, whose
// last line offers the answer options; the street button opens the good-feeling screen.
#include <memory>
#include <string>
#include <vector>

#include "DevServerClient.h"
#include "DeviceZone.h"
#include "combat/action/StateMachine.h"
#include "combat/action/StateMachineState.h"
#include "combat/creature/Creature.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/time/WallClock.h"
#include "features/charge/Window_Wish.h"
#include "features/global/Module_Global.h"
#include "features/home/Window_Home.h"
#include "features/login/AutoLogin.h"
#include "features/npc/Dating.h"
#include "features/npc/Module_Npc.h"
#include "features/npc/NpcMono.h"
#include "features/npc/NpcWindows.h"
#include "features/npc/Window_AnswerOption.h"
#include "features/player/Module_Player.h"
#include "features/story/Module_Story.h"
#include "features/story/TheatreStory.h"
#include "ui/UIDynamicImage.h"

namespace {

using npc::NpcMono;
using npc::NpcTypeID;

class NpcTouchAgainstDevServer : public clienttest::DevServerClient {
protected:
    static std::string State(const std::shared_ptr<NpcMono>& mono) {
        const auto c = mono ? mono->npc_creatrue() : nullptr;
        const auto sm = c ? c->stateMachine() : nullptr;
        return sm && sm->currentState ? sm->currentState->name : std::string();
    }
    // The wish window from the home: the street button shows the commercial street, whose wish button opens it.
    std::shared_ptr<charge::Window_Wish> OpenWish() {
        const auto menu = Menu();
        if (!menu || !Tap(menu, "main/middle_right/street") || !Tap(menu, "commercialstreet/wish")) return nullptr;
        return Shown<charge::Window_Wish>();
    }
    int Touches() const {
        const auto log = ServedLog("touch");
        int n = 0;
        for (std::size_t at = 0; (at = log.find("touch", at)) != std::string::npos; ++at) ++n;
        return n;
    }
};

TEST_F(NpcTouchAgainstDevServer, TouchesEarnBondUntilTheNpcHasHadEnoughAndHerHintStoryOffersTheAnswers) {
    ASSERT_TRUE(LogIn());
    const auto npcs = npc::Module_Npc::instance();
    ASSERT_TRUE(RunUntil([&] { return npcs->allNpcInfo().count(NpcTypeID::WishNpc) > 0; }));
    const auto record = npcs->GetTargetNpc(NpcTypeID::WishNpc);
    const int32_t start = record->nowFetterValue();
    const auto wish = OpenWish();
    ASSERT_TRUE(wish);
    const auto mono = wish->gameObject()->Find("content/role_render")->GetComponent<NpcMono>();
    ASSERT_TRUE(mono);
    ASSERT_TRUE(RunUntil([&] { return mono->npc_creatrue() != nullptr; })) << "no model";

    // The first showing of the day greets; a touch meanwhile sends nothing.
    EXPECT_EQ(State(mono), "StateNpcGreet");
    EXPECT_FALSE(NpcMono::GreetingDue(NpcTypeID::WishNpc, NpcMono::Today()));
    ASSERT_TRUE(Tap(wish, "content/role_render/npcRawImage/click/head"));
    ASSERT_TRUE(RunUntil([&] { return State(mono) == NpcMono::NPC_IDLE_STATE; })) << State(mono);

    // Idle, each touch earns 5 and plays its zone's reaction, which ends back in idle.
    const std::vector<std::pair<const char*, std::string>> touches = {{"head", "StateNpcShy"},
                                                                      {"bar", "StateNpcLaugh"},
                                                                      {"leg", "StateNpcShy"}};
    for (std::size_t i = 0; i < touches.size(); ++i) {
        const auto& [zone, reaction] = touches[i];
        const std::string path = std::string("content/role_render/npcRawImage/click/") + zone;
        ASSERT_TRUE(Tap(wish, path.c_str()));
        EXPECT_EQ(State(mono), reaction) << zone;
        ASSERT_TRUE(RunUntil([&] { return record->nowFetterValue() == start + 5 * static_cast<int32_t>(i + 1); }))
            << ServedLog("touch");
        EXPECT_EQ(Touches(), static_cast<int>(i + 1)) << "the touch during the greeting was sent";
        EXPECT_GE(mono->floatingCount(), 1);
        ASSERT_TRUE(RunUntil([&] { return State(mono) == NpcMono::NPC_IDLE_STATE; })) << zone;
    }
    EXPECT_TRUE(Served("touch 6 of NPC 4: +5"));

    // Enough for today: a toast, no experience, and the NPC's hint event plays her story, a theatre story; the
    // hip has no reaction at this stage, so she stays idle.
    const auto toasts = clienttest::ClientRun::Toasts(this);
    ASSERT_TRUE(Tap(wish, "content/role_render/npcRawImage/click/hip"));
    EXPECT_EQ(State(mono), NpcMono::NPC_IDLE_STATE);
    ASSERT_TRUE(RunUntil([&] { return Served("touch of NPC 4: enough for today"); }));
    ASSERT_TRUE(RunUntil([&] { return !toasts->empty(); }));
    EXPECT_EQ(toasts->front(), "That is enough touching for today.");
    const auto story = story::Module_Story::instance();
    ASSERT_TRUE(RunUntil([&] { return story->inStoryMode(); }));
    EXPECT_EQ(record->nowFetterValue(), start + 15);
    EXPECT_EQ(npc::Module_DatingEventItemConfig::instance()->lastDialogueId(), 2201);
    // Its speaker is Mira, by the name she has everywhere else.
    std::string speaker;
    EXPECT_TRUE(RunUntil([&] {
        const auto theatre = std::dynamic_pointer_cast<story::TheatreStory>(story->GetCurrentValidStory());
        if (theatre && theatre->nameText()) speaker = theatre->nameText()->text();
        return !speaker.empty();
    }));
    EXPECT_EQ(speaker, "Mira");

    // Read through, the story's last answer opens the answer options, both of them always offered.
    std::shared_ptr<npc::Window_AnswerOption> answers;
    ASSERT_TRUE(RunUntil([&] {
        if (const auto mask = login::AutoLogin::storyMask(); mask && mask->interactable()) Press(mask);
        answers = ui::Window::GetOpenedWindow<npc::Window_AnswerOption>();
        return answers && answers->actived();
    }));
    ASSERT_EQ(npc::Module_AnswerOption::instance()->ListAnswerItem()->size(), 2u);
    std::vector<std::string> labels;
    ASSERT_TRUE(RunUntil([&] {
        labels.clear();
        for (int i = 0; i < 2; ++i)
            if (const auto cell = answers->m_scrollView->GetNodeByIndex(i))
                labels.push_back(cell->gameObject()->Find("Text")->GetComponent<engine::Text>()->text());
        return labels.size() == 2;
    }));
    EXPECT_EQ(labels, (std::vector<std::string>{"Gladly.", "Another time."}));
    // Choosing one hides the options and runs its event item.
    ASSERT_TRUE(RunUntil([&] {
        const auto cell = answers->m_scrollView->GetNodeByIndex(0);
        const auto button = cell ? cell->gameObject()->GetComponent<engine::Button>() : nullptr;
        return button && button->Click();
    }));
    ASSERT_TRUE(RunUntil([&] { return !answers->actived(); }));
    EXPECT_EQ(npc::Module_DatingEventItemConfig::instance()->lastDialogueId(), 31);
}

TEST_F(NpcTouchAgainstDevServer, TheStreetButtonOpensTheGoodFeelingScreenWithThePlayersAvatar) {
    ASSERT_TRUE(LogIn());
    const auto menu = Menu();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(Tap(menu, "main/middle_right/npcStreet"));
    const auto screen = Shown<npc::Window_GoodFeeling>();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->avatar);
    const auto image = screen->avatar->GetComponent<ui::UIDynamicImage>();
    ASSERT_TRUE(image);
    const int32_t proto = player::Module_Player::instance()->proto();
    EXPECT_EQ(image->image(), "dialog_avatar_player_0" + std::to_string(proto) + "_01");
    ASSERT_TRUE(client->Close(screen));
}

TEST_F(NpcTouchAgainstDevServer, TheDailyGreetingFollowsThePlayersDayNotTheUtcDay) {
    ASSERT_TRUE(LogIn());
    // The device in a zone whose date is not UTC's now: 14 hours ahead late in the UTC day, 12 behind early in it.
    constexpr int64_t kDayMs = 86400000, kHourMs = 3600000;
    const int64_t utc = engine::WallClock::UtcNowMs();
    const bool late = utc % kDayMs >= 10 * kHourMs;
    const testzone::DeviceZone zone(late ? "<+14>-14" : "<-12>12");
    const int64_t playersDay = utc / kDayMs + (late ? 1 : -1);
    const auto wish = OpenWish();
    ASSERT_TRUE(wish);
    const auto mono = wish->gameObject()->Find("content/role_render")->GetComponent<NpcMono>();
    ASSERT_TRUE(mono && RunUntil([&] { return mono->npc_creatrue() != nullptr; }));
    EXPECT_EQ(State(mono), "StateNpcGreet");
    EXPECT_EQ(engine::KeyValueStore::Shared().GetString(NpcMono::GreetingKey(NpcTypeID::WishNpc)),
              std::to_string(playersDay));
}

}  // namespace
