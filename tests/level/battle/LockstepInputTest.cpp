// The input word, the slicing of server frames, the catch-up rule, the room generator and the refusals.
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "boot/GeneralConfigInfo.h"
#include "combat/ConfigRows.h"
#include "core/ObjectManager.h"
#include "features/global/Module_Global.h"
#include "net/messages/Group03_Room.h"
#include "net/messages/Group07_TeamRoom.h"

namespace {

using level::battle::Module_Battle;
using Keys = settings::InputManager::KeyArray;

// Drives a battle module along the two ways input reaches a logic frame: pressed key objects are
// packed into a 32-bit word, and room messages are cut into queued frames that run later.
// LocalPlayer prepares the first way and RunningRoom the second; the tests then press keys or feed
// messages and read the word, the queue or the log. A room must be seeded before it takes frames,
// and ResetTeamData followed by Seed gives a table case a fresh room.
class LockstepInput : public BattleTest {
protected:
    // A local battle with the own creature on slot 0.
    void LocalPlayer() {
        StartLoading(false);
        // MakeDuel(0) sends OnPlayerAddToScene for the creature on slot 0. The module takes its
        // team index from that event, and without a local player it packs no keys.
        lockstep::MakeDuel(0);
        ASSERT_EQ(battle->teamIndex(), 0);
    }
    void Press(const Keys& keys) { battle->OnInputChanged(keys, static_cast<int32_t>(keys.size())); }
    // A room whose frames the module takes (seeded, running).
    void RunningRoom(uint64_t seed = 7) {
        StartLoading(true);
        battle->Seed(seed, "PVP");
    }
    // Reads the lengths from front to back without taking frames out, so a test can still inspect
    // or run the same queue.
    std::vector<int32_t> QueuedDiffs() const {
        std::vector<int32_t> d;
        for (const auto& f : battle->frames()) d.push_back(f->diff);
        return d;
    }
};

TEST_F(LockstepInput, InstantKeysFillSixSlotsPerLogicFrameAndEmptyAtTheNext) {
    LocalPlayer();
    Keys keys;
    // Each ID takes four bits, the first press in the lowest: 1, 2 << 4, 3 << 8 and so on up to 6
    // << 20 give 0x654321. The instant part is the low 24 bits, so ID 7 finds no slot.
    for (int id = 1; id <= 7; ++id) keys.push_back(Key(id, 1, true, true));
    Press(keys);
    EXPECT_EQ(static_cast<uint32_t>(battle->state()), 0x654321u) << "the seventh is dropped";
    EXPECT_EQ(battle->inputIndex(), 6);
    Press({Key(3, 1, true, true)});
    EXPECT_EQ(static_cast<uint32_t>(battle->state()), 0x654321u) << "still six until the next logic frame";

    // The logic update hands the word to slot 0 and empties the instant slots together with
    // inputIndex. The next press therefore starts at the lowest bits again, and key 3 twice gives
    // 3 | 3 << 4 = 0x33.
    core::ObjectManager::LogicUpdate(33);
    EXPECT_EQ(static_cast<uint32_t>(battle->GetInput(0)), 0x654321u) << "local mode: the word goes into the own slot";
    EXPECT_EQ(battle->state(), 0);
    EXPECT_EQ(battle->inputIndex(), 0);
    Press({Key(3, 1, true, true), Key(3, 1, true, true)});
    EXPECT_EQ(static_cast<uint32_t>(battle->state()), 0x33u) << "a key pressed twice takes two slots";
}

TEST_F(LockstepInput, TheHeldKeyFollowsTheLastFiredKeyAndItsRelease) {
    LocalPlayer();
    const auto a = Key(4, 2, false, true), b = Key(9, 3, false, true);
    // The held key's ID starts at bit 24, and bit 28 tells that it is down. Key 9 fires after key
    // 4 and replaces it, which gives 0x09000000 | 0x10000000 = 0x19000000.
    Press({a});
    Press({b});
    EXPECT_EQ(static_cast<uint32_t>(battle->state()), (9u << 24) | (1u << 28));
    // Key 4 is no longer the held key, so its release must leave bit 28 alone: that bit now
    // belongs to key 9.
    a->SetFired(false);
    Press({a});
    EXPECT_EQ(static_cast<uint32_t>(battle->state()), (9u << 24) | (1u << 28))
        << "releasing another key changes nothing";
    b->SetFired(false);
    Press({b});
    EXPECT_EQ(static_cast<uint32_t>(battle->state()), 9u << 24) << "the released held key keeps its ID";
    core::ObjectManager::LogicUpdate(33);
    EXPECT_EQ(static_cast<uint32_t>(battle->state()), 9u << 24) << "held key bits stay across logic frames";
}

TEST_F(LockstepInput, SkippedKeysAndTheDirectionPass) {
    LocalPlayer();
    battle->SetKeyState(5, false);
    // Value 0, value 14 in the first pass, ID 0, ID 16, a disabled key, an instant key not fired.
    Press({Key(2, 0, true, true), Key(3, 14, false, true), Key(0, 1, true, true), Key(16, 1, true, true),
           Key(5, 1, true, true), Key(6, 1, true, false)});
    // Key IDs and directions are packed in separate passes. A value of 14 sets bit 30 and a value
    // of 15 sets bit 31, which the duel creature reads as a step of -1 and +1.
    EXPECT_EQ(static_cast<uint32_t>(battle->state()), 1u << 30) << "only the direction bit of the value-14 key";
    // Switching key 5 off keeps its ID out of the word but not its direction. Bit 30 stays from
    // the previous press, because no key in this array has the value 14 to clear it.
    Press({Key(5, 15, false, true)});
    EXPECT_EQ(static_cast<uint32_t>(battle->state()), (1u << 30) | (1u << 31))
        << "a disabled key still moves; both bits can be set";
    // Keys 7 and 8 are not fired, so they clear bits 30 and 31 and use up the two direction keys
    // the pass handles. Key 9 comes third, and although it is fired its bit 30 is not set.
    Press({Key(7, 14, false, false), Key(8, 15, false, false), Key(9, 14, false, true)});
    EXPECT_EQ(static_cast<uint32_t>(battle->state()), 0u) << "the pass stops after two direction keys";
}

TEST_F(LockstepInput, TheKeyboardFireKeyNeedsBulletsOutsideTheTrainingLevel) {
    LocalPlayer();
    const auto toasts = RecordToasts({9201});
    const auto fire = Key(6, 2, true, false, "O");
    // The key is created unfired and gets fired by a DOWN state. The assertion after it makes sure
    // that the empty word comes from the missing bullets and not from a key that never fired.
    fire->UpdateState(settings::InputStates::DOWN);
    ASSERT_TRUE(fire->keyFired());
    Press({fire});
    EXPECT_EQ(battle->state(), 0);
    // Toasts can be read after a frame has run, so the frame comes before the check.
    NextFrame();
    EXPECT_EQ(*toasts, std::vector<std::string>{"9201:0"});
    lockstep::Creatures()[0]->bulletCount = 1;
    Press({fire});
    EXPECT_EQ(battle->state(), 6);
    // Empties the word, so that the 6 expected in the training level can only come from the third
    // press.
    core::ObjectManager::LogicUpdate(33);
    lockstep::Creatures()[0]->bulletCount = 0;
    // The training level is recognised by its ID: trainLevel is 9 and the current level's
    // LevelInfo has ID 9. The bullet count is 0 again, so nothing else lets the key through.
    boot::GeneralConfigInfo::defaultConfig()->trainLevel = 9;
    auto training = std::make_shared<level::LevelInfo>();
    training->ID = 9;
    auto running = std::make_shared<level::Level>();
    running->levelInfo(training);
    level::Level::current = running;
    Press({fire});
    EXPECT_EQ(battle->state(), 6) << "the training level needs no bullets";
    NextFrame();
    EXPECT_EQ(toasts->size(), 1u);
}

TEST_F(LockstepInput, NoLocalPlayerNoPackingAndGetInputBounds) {
    StartLoading(false);
    Press({Key(1, 1, true, true)});
    EXPECT_EQ(battle->state(), 0);
    LocalPlayer();
    Press({Key(1, 1, true, true)});
    core::ObjectManager::LogicUpdate(33);
    EXPECT_EQ(battle->GetInput(0), 1);
    // Slots out of range read as 0. This covers -1, the value teamIndex() has while there is no
    // local player.
    EXPECT_EQ(battle->GetInput(-1), 0);
    EXPECT_EQ(battle->GetInput(40), 0);
    // Turning parseInput off makes slot 0 read as 0, although the same call has just returned 1.
    battle->parseInput = false;
    EXPECT_EQ(battle->GetInput(0), 0);
    lockstep::Creatures()[0]->Destroy();
    EXPECT_EQ(battle->teamIndex(), -1) << "the own creature's end frees its slot";
    EXPECT_FALSE(battle->current());
}

TEST_F(LockstepInput, ServerFramesAreCutIntoSlicesOfAtMost33Milliseconds) {
    // A length is cut into pieces of 33 and a shorter rest: 100 gives 33 + 33 + 33 + 1, and 255
    // gives seven times 33 plus 24. A length of 0 still queues one frame, so no server frame is
    // lost.
    const struct {
        int diff;
        std::vector<int32_t> slices;
    } cases[] = {{0, {0}}, {33, {33}}, {34, {33, 1}}, {100, {33, 33, 33, 1}}, {255, {33, 33, 33, 33, 33, 33, 33, 24}}};
    RunningRoom();
    for (const auto& c : cases) {
        // Drops the previous case's slices and input words; the new seed sets the room running
        // again so that it takes the next frame.
        battle->ResetTeamData();
        battle->Seed(7, "PVP");
        battle->ReceiveInput(1, 0x10000023, "ScInputChanged");  // instant keys 3 and 2, held key 1
        battle->ReceiveFrame(c.diff, nullptr);
        EXPECT_EQ(QueuedDiffs(), c.slices) << c.diff;
        // After the first slice only the top eight bits stay: 0x10000023 becomes 0x10000000. If
        // the low 24 bits stayed too, one key press would act eight times within a 255 ms frame.
        for (std::size_t i = 0; i < battle->frames().size(); ++i)
            EXPECT_EQ(static_cast<uint32_t>(battle->frames()[i]->inputStates[1]), i == 0 ? 0x10000023u : 0x10000000u)
                << "relayed instant keys act in the first slice only; diff " << c.diff << " slice " << i;
    }
}

TEST_F(LockstepInput, AnActionFrameCarriesTheRelayedKeysWhichActAgainInTheNextUpdate) {
    RunningRoom();
    battle->ReceiveInput(0, 0x5, "ScInputChanged");
    // An action queues a 30 ms frame of its own at once and leaves the relayed word in place. The
    // 40 ms update then adds 33 and 7, and its first slice uses up the instant keys, so slot 0
    // reads 5, 5, 0.
    battle->ReceiveAction(Module_Battle::FrameAction::StartTransport, std::nullopt);
    battle->ReceiveFrame(40, nullptr);
    ASSERT_EQ(QueuedDiffs(), (std::vector<int32_t>{30, 33, 7}));
    EXPECT_EQ(battle->frames()[0]->inputStates[0], 5);
    EXPECT_EQ(battle->frames()[1]->inputStates[0], 5);
    EXPECT_EQ(battle->frames()[2]->inputStates[0], 0);
}

TEST_F(LockstepInput, OneEngineFrameCatchesUpByTheQueueLength) {
    // The counts are the queue length divided by 30, rounded up, plus one: 31 gives 2 + 1 = 3 and
    // 1740 gives 58 + 1 = 59. MAX_CATCH_UP caps the work of one engine frame however long the
    // queue is.
    const std::pair<std::size_t, int32_t> cases[] = {{1, 2},     {30, 2},
                                                     {31, 3},    {60, 3},
                                                     {61, 4},    {1740, 59},
                                                     {1741, 60}, {100000, Module_Battle::MAX_CATCH_UP}};
    for (auto [queued, runs] : cases) EXPECT_EQ(Module_Battle::CatchUpCount(queued), runs) << queued;

    RunningRoom();
    // Lengths of 10 are below 33 and are not cut, so 31 messages make 31 queued frames. One root
    // update runs 3 of them and leaves 28.
    for (int i = 0; i < 31; ++i) battle->ReceiveFrame(10, nullptr);
    const int32_t before = battle->roomFrame();
    battle->OnRootUpdate(0.016f);
    EXPECT_EQ(battle->roomFrame() - before, 3);
    EXPECT_EQ(battle->queuedFrames(), 28u);
}

TEST_F(LockstepInput, EachRoomStartReseedsSoTwoRoomsDrawTheSame) {
    RunningRoom(99);
    std::vector<double> first;
    for (int i = 0; i < 5; ++i) first.push_back(Module_Battle::Range());
    // One more draw moves the generator on, so the second room could not repeat the first five
    // values unless Seed started the sequence anew.
    Module_Battle::Range(0, 10);
    battle->ResetTeamData();
    battle->Seed(99, "PVP");
    EXPECT_EQ(battle->random().count(), 0u);
    // The doubles are compared exactly on purpose: clients that draw even slightly different
    // values would drift apart. Each Range() call counts as one draw, hence the 5 below.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Module_Battle::Range(), first[static_cast<std::size_t>(i)]);
    EXPECT_EQ(battle->random().count(), 5u);
    EXPECT_TRUE(
        Logged("Module_Battle::ScRoomStart: Set random seed to <color=#00FF00FF><b>99</b></color> from "
               "<color=#00FF00FF><b>PVP</b></color>"));
}

TEST_F(LockstepInput, BadRoomInputIsRefusedAndLogged) {
    StartLoading(true);
    battle->ReceiveFrame(33, nullptr);
    EXPECT_EQ(battle->queuedFrames(), 0u) << "no frame before the room starts";
    EXPECT_TRUE(Logged("ScFrameUpdate outside a running room refused"));

    battle->Seed(1, "PVP");
    // With a size of 2 the valid slots are 0 and 1. The calls below try 255, the largest value a
    // uint8_t guid can hold, and 2, the first slot past the end.
    battle->roomSize(2);
    // Clears the log so that the count of 2 covers just the next two calls.
    log.clear();
    battle->ReceiveInput(255, 77, "ScInputChanged");
    battle->ReceiveInput(2, 77, "ScInputChanged");
    EXPECT_EQ(CountLoggedIn(log, "Module_Battle::_Packet(ScInputChanged): Receive invalid input packet. [guid: "), 2);
    for (int32_t w : battle->teamInputs()) EXPECT_EQ(w, 0);

    auto frame = net::PacketObject::Create<net::ScFrameUpdateInput>();
    frame->diff = 33;
    // One message is sent in three bad forms. Slots 0, 1, 0 are too many for the room; without the
    // last entry and with the second set to 0, slot 0 appears twice; with the second set to 5, one
    // entry is out of range. The first two forms are refused whole, the third loses just its bad
    // entry.
    for (int guid : {0, 1, 0}) {
        auto in = net::PacketObject::Create<net::ScInputChanged>();
        in->guid = static_cast<uint8_t>(guid);
        in->input = 9;
        frame->inputs.push_back(in);
    }
    battle->Receive(*frame);
    EXPECT_TRUE(Logged("Receive invalid frame: 3 inputs for a room of 2; refused."));
    frame->inputs.pop_back();
    frame->inputs[1]->guid = 0;
    battle->Receive(*frame);
    EXPECT_TRUE(Logged("Receive invalid frame: slot 0 given twice; refused."));
    frame->inputs[1]->guid = 5;
    battle->Receive(*frame);
    EXPECT_TRUE(
        Logged("Module_Battle::_Packet(ScFrameUpdateInput): Receive invalid input packet. [guid: 5, input: 9]"));
    // The count of 1 shows that the two refused messages queued nothing, while the third queued
    // its single 33 ms slice.
    ASSERT_EQ(battle->queuedFrames(), 1u);
    EXPECT_EQ(battle->frames().back()->inputStates[0], 9) << "the valid entry is stored";
    frame->Destroy();

    // Through the handler table: not over the connection of a room in use.
    auto update = net::PacketObject::Create<net::ScFrameUpdate>();
    update->diff = 10;
    // Receive takes a message as coming from the room, while _Packet first checks which connection
    // delivered it. This one came over none.
    battle->_Packet(*update);
    update->Destroy();
    EXPECT_TRUE(Logged("Module_Battle: message [ScFrameUpdate] did not come from the room in use; refused."));
    EXPECT_EQ(battle->queuedFrames(), 1u);

    auto over = net::PacketObject::Create<net::ScRoomOver>();
    battle->Receive(*over);
    over->Destroy();
    EXPECT_EQ(battle->queuedFrames(), 0u) << "room over drops the queued frames";
    battle->ReceiveFrame(10, nullptr);
    EXPECT_EQ(battle->queuedFrames(), 0u) << "nor after its end";
}

// Frames that carry large parameters reach the memory bound first: the room is dropped, and a room that ended
// gives its frame pool back.
TEST_F(LockstepInput, TheQueueIsBoundedByMemoryAndTheEndedRoomsPoolIsGivenBack) {
    StartLoading(false);
    battle->Seed(1, "Team");
    // A length of 255 is cut into 8 slices, so 40 of them need 320 frame objects. Running the
    // frames empties the queue but puts the objects into the pool.
    for (int i = 0; i < 40; ++i) battle->ReceiveFrame(255, nullptr);
    while (battle->RunQueuedFrame()) {
    }
    EXPECT_EQ(battle->queuedFrames(), 0u);
    EXPECT_EQ(battle->pooledFrames(), 320u) << "kept for reuse while the room runs";
    auto end = net::PacketObject::Create<net::ScTeamRequestEnd>();
    battle->Receive(*end);
    EXPECT_EQ(battle->pooledFrames(), 0u);

    // An ended room refuses a new seed, so a new room has to be entered before Seed can start it.
    battle->RoomEntered();
    battle->Seed(1, "Team");
    const std::string big(std::size_t{1} << 20, 'x');
    int taken = 0;
    // ReceiveAction returns false once the room is dropped. Seven frames with a 1 MiB string fit,
    // and the eighth goes over the bound, so taken stops at 7. The limit of 20 ends the loop with
    // a failed check if the bound does not hold.
    while (taken < 20 &&
           battle->ReceiveAction(Module_Battle::FrameAction::StoryChangeStep, std::vector<int32_t>{1, 2, 3}, big))
        ++taken;
    EXPECT_EQ(taken, 7);
    EXPECT_TRUE(Logged("Module_Battle: the team room [none] queued 8 frames ("));
    EXPECT_TRUE(Logged("dropped as a lost connection."));
    EXPECT_FALSE(battle->roomRunning());
    EXPECT_EQ(battle->queuedBytes(), 0u);
    EXPECT_FALSE(battle->Seed(1, "Team")) << "the dropped room stays ended";
    end->Destroy();
}

TEST_F(LockstepInput, MembersRelayOnlyStorySteps) {
    StartLoading(false);
    battle->Seed(1, "Team");
    // The first int selects the action and the rest are its parameters. {5, 11, 2, 3} becomes
    // StoryChangeStep with {11, 2, 3}; {5, 11} has too few parameters, and the codes 4, 3 and 77
    // are not passed on from a member.
    const struct {
        std::vector<int32_t> ints;
        Module_Battle::FrameAction action;
        std::optional<std::vector<int32_t>> params;
    } cases[] = {
        {{}, Module_Battle::FrameAction::None, std::nullopt},
        {{5, 11, 2, 3}, Module_Battle::FrameAction::StoryChangeStep, std::vector<int32_t>{11, 2, 3}},
        {{5, 11}, Module_Battle::FrameAction::None, std::nullopt},
        {{4, 4, 0}, Module_Battle::FrameAction::None, std::nullopt},
        {{3, 1}, Module_Battle::FrameAction::None, std::nullopt},
        {{77}, Module_Battle::FrameAction::None, std::nullopt},
    };
    for (const auto& c : cases) {
        battle->ResetTeamData();
        battle->Seed(1, "Team");
        auto msg = net::PacketObject::Create<net::CScTeamBehaviour>();
        msg->intParams = c.ints;
        msg->strParam = "s";
        battle->Receive(*msg);
        msg->Destroy();
        // A message whose action is not passed on still queues its 30 ms frame, with the action
        // None, no parameters and the string kept.
        ASSERT_EQ(battle->queuedFrames(), 1u);
        const auto* f = battle->frames().front().get();
        EXPECT_EQ(f->diff, 30);
        EXPECT_EQ(f->action, c.action) << c.ints.size();
        EXPECT_EQ(f->parameters, c.params);
        EXPECT_EQ(f->strParams, "s");
    }
    auto quit = net::PacketObject::Create<net::ScTeamQuit>();
    quit->guid = 1;
    quit->reason = 4;
    battle->ResetTeamData();
    battle->Seed(1, "Team");
    battle->Receive(*quit);
    quit->Destroy();
    ASSERT_EQ(battle->queuedFrames(), 1u);
    EXPECT_EQ(battle->frames().front()->action, Module_Battle::FrameAction::MemberQuit);
    // The parameters hold the reason first and the guid second, the reverse of the order in which
    // the packet was filled above.
    EXPECT_EQ(battle->frames().front()->parameters, (std::vector<int32_t>{4, 1}));
}

}  // namespace

namespace {

// The combat window switches keys off by their names; a switched-off key stays out of the word.
TEST_F(LockstepInput, KeysAreSwitchedByTheirIdOrTheirName) {
    LocalPlayer();
    testsupport::LoadConfigRows(
        {{"config_inputkeyinfos", "InputKeyInfo",
          "<item ID=\"3\" type=\"Down\" touchID=\"Touch\" value=\"1\" virtualName=\"Fire1\" name=\"attack\" />"}});
    // Names are looked up in the loaded key table, so the rows must be read before "attack" can
    // stand for ID 3.
    settings::InputManager::LoadInputKeys();
    EXPECT_TRUE(battle->GetKeyState(3));
    EXPECT_TRUE(battle->GetKeyState("attack"));
    // Name and ID lead to the same switch: turning "attack" off shows under ID 3, and turning ID 3
    // on later shows under the name.
    battle->SetKeyState("attack", false);
    EXPECT_FALSE(battle->GetKeyState(3));
    EXPECT_FALSE(battle->GetKeyState("attack"));
    Press({Key(3, 1, true, true)});
    EXPECT_EQ(battle->state(), 0) << "the switched-off key is left out";
    battle->SetKeyState(3, true);
    EXPECT_TRUE(battle->GetKeyState("attack"));
    // Unknown names and IDs outside 0..31 change nothing and read as off.
    battle->SetKeyState("no such key", false);
    battle->SetKeyState(32, false);
    battle->SetKeyState(-1, false);
    // A mask of 0 shows that neither 32 nor -1 wrapped round to the bit of another key.
    EXPECT_EQ(battle->disabledKeys(), 0);
    EXPECT_FALSE(battle->GetKeyState("no such key"));
    EXPECT_FALSE(battle->GetKeyState(32));
}

// The game's pause freezes logic time through the global module, but a room's fight runs on: every client of the
// room must play the same frames.
TEST_F(LockstepInput, ThePauseFreezesLogicTimeButNeverARoomsFight) {
    ASSERT_TRUE(global::Module_Global::instance());
    // A scale of 0.5 lets the test see that resuming restores the value found at the pause and not
    // a fixed one.
    core::ObjectManager::timeScale(0.5);
    core::Game::paused(true);
    EXPECT_TRUE(core::Game::paused());
    EXPECT_LE(core::ObjectManager::timeScale(), 0.001) << "the lowest logic time scale: the engine stands still";
    core::Game::paused(false);
    EXPECT_EQ(core::ObjectManager::timeScale(), 0.5) << "the time scale it found";

    RunningRoom();
    // The same request is refused while a room runs: paused() stays false and the time scale is
    // not touched.
    core::Game::paused(true);
    EXPECT_FALSE(core::Game::paused());
    EXPECT_EQ(core::ObjectManager::timeScale(), 0.5);
    EXPECT_TRUE(Logged("a lock-step fight runs on"));
}

}  // namespace
