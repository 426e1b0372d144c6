#pragma once
// The battle module's lock-step side. The local player's virtual keys become one 32-bit input word per logic frame:
//
//   bits 0-23  six instant-key slots of 4 bits (IDs fired in this logic frame, slot 0 first)
//   bits 24-27 the held key's ID, bit 28 while it is down; bit 30 left (key value 14), bit 31 right (value 15)
//
// Local mode: the word goes into the local slot at the start of each logic frame. Room mode (PVP rooms and team
// PVE rooms): the word is sent to the room when it changes; the room relays every member's word and distributes
// frames, which are cut into slices of at most 33 ms, queued and replayed as logic updates of the core, so every
// client runs the same frames with the same inputs and the same draws of the room-seeded generator.
//
// Only the room in use may drive the frames: a lock-step message that did not come over its connection, a frame
// outside a running room, a slot the room does not have or more inputs than the room has members is refused with
// a warning, never indexed blindly. A room start after the room is over is refused too: the room that ended stays
// ended until a room is entered again.
//
// The queue is bounded by frames and by memory: a room that sends more than the client can replay is dropped as a
// lost connection. One engine frame replays at most MAX_CATCH_UP frames; the frame pool is given back when the
// room ends.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/EnumNames.h"
#include "core/Hook.h"
#include "core/Module.h"
#include "core/PseudoRandom.h"
#include "settings/InputManager.h"

namespace net {
struct ScInputChanged;
struct ScFrameUpdate;
struct ScFrameUpdateInput;
struct ScTeamTransportStart;
struct ScTeamTransportOver;
struct ScTeamReborn;
struct ScTeamQuit;
struct CScTeamBehaviour;
struct ScRoomOver;
struct ScTeamRequestEnd;
struct ScRoomStart;
struct ScTeamStart;
class PacketObject;
}  // namespace net

namespace level::battle {

class Module_Battle : public core::ModuleOf<Module_Battle> {
public:
    static constexpr int32_t KEY_LEFT = 14;
    static constexpr int32_t KEY_RIGHT = 15;
    static constexpr int32_t MAX_KEY_CACHE_COUNT = 6;
    static constexpr int32_t MAX_TEAM_MEMBER_COUNT = 40;
    static constexpr int32_t MAX_SLICE = 33;                               // ms of one replayed slice
    static constexpr int32_t ACTION_FRAME_DIFF = 30;                       // ms of a frame that carries an action
    static constexpr std::size_t MAX_QUEUED_FRAMES = 9000;                 // five minutes of 33 ms slices
    static constexpr std::size_t MAX_QUEUED_BYTES = std::size_t{8} << 20;  // the frames and their parameters
    static constexpr int32_t MAX_CATCH_UP = 60;                            // logic updates of one engine frame

#define Module_Battle_FrameAction_LIST(X) \
    X(None, 0) X(StartTransport, 1) X(TransportOver, 2) X(PlayerReborn, 3) X(MemberQuit, 4) X(StoryChangeStep, 5)
    CORE_ENUM_IN_CLASS(FrameAction, int32_t, Module_Battle_FrameAction_LIST)

    using Inputs = std::array<int32_t, MAX_TEAM_MEMBER_COUNT>;

    // One queued logic frame.
    struct FrameData {
        int32_t diff = 25;
        Inputs inputStates{};
        FrameAction action = FrameAction::None;
        std::optional<std::vector<int32_t>> parameters;
        std::string strParams;
    };

    static std::vector<core::PacketHandlerInfo> PacketHandlers();

    // The single module's draws on the room generator; 0 without the module.
    static double Range();
    static double Range(double min, double max);
    static int32_t Range(int32_t min, int32_t max);
    double _Range() { return m_random.NextRange(); }
    double _Range(double min, double max) { return m_random.Range(min, max); }
    int32_t _Range(int32_t min, int32_t max) { return m_random.Range(min, max); }

    // The word of slot `index` for the current logic frame; 0 outside 0..39 or while input is not parsed.
    int32_t GetInput(int32_t index) const;
    void OnInputChanged(const settings::InputManager::KeyArray& changedKeys, int32_t count);
    void UpdateState(int32_t state);
    // The local word waits for the room connection (its last send found the connection down).
    bool inputUnsent() const { return m_inputUnsent; }
    // A key switched off is left out of the input word. IDs outside 0..31, and names the virtual-key layer does
    // not know, change nothing and read as off.
    void SetKeyState(int32_t keyId, bool enabled);
    bool GetKeyState(int32_t keyId) const;
    void SetKeyState(std::string_view key, bool enabled);
    bool GetKeyState(std::string_view key) const;
    void SetTeamIndex(int32_t index);
    void ResetInput();
    void ResetTeamData();
    void ResetFrameAction() { m_frameActionData.reset(); }

    // Lock-step messages as the room delivered them (the handlers check where they came from first).
    bool ReceiveInput(int32_t guid, int32_t input, const char* from);
    bool ReceiveFrame(int32_t diff, const std::vector<std::shared_ptr<net::ScInputChanged>>* inputs);
    bool ReceiveAction(FrameAction action, std::optional<std::vector<int32_t>> parameters, std::string strParams = {});
    // The room's generator seeded and the room running; refused after the room is over.
    bool Seed(uint64_t seed, const char* from);
    // Every lock-step message by its class, as a handler would take it after the source check (the offline replay);
    // false when the battle refused it.
    bool Receive(net::PacketObject& message);
    // A room was entered: its start may be taken (once).
    void RoomEntered() { m_roomOver = false; }
    bool roomOver() const { return m_roomOver; }

    // Runs the oldest queued frame as one logic update; false with none queued.
    bool RunQueuedFrame();
    // How many frames one engine frame replays with `queued` frames waiting.
    static int32_t CatchUpCount(std::size_t queued);

    // The handlers.
    void _Packet(net::ScInputChanged& p);
    void _Packet(net::ScFrameUpdate& p);
    void _Packet(net::ScFrameUpdateInput& p);
    void _Packet(net::ScTeamTransportStart& p);
    void _Packet(net::ScTeamTransportOver& p);
    void _Packet(net::ScTeamReborn& p);
    void _Packet(net::ScTeamQuit& p);
    void _Packet(net::CScTeamBehaviour& p);
    void _Packet(net::ScRoomOver& p);
    void _Packet(net::ScTeamRequestEnd& p);
    void _Packet_999(net::ScRoomStart& p);
    void _Packet_999(net::ScTeamStart& p);

    void OnModuleCreated() override;
    void OnGameDataReset() override;
    void OnRootUpdate(float diff) override;
    void OnDestroy() override;
    void PoolReset() override;

    // Read access.
    bool teamMode() const { return m_teamMode; }
    bool isPvP() const { return m_isPvP; }
    bool fightStarted() const { return m_fightStarted; }
    bool roomRunning() const { return m_roomRunning; }
    int32_t teamIndex() const { return m_teamIndex; }
    int32_t state() const { return m_state; }
    int32_t inputIndex() const { return m_inputIndex; }
    int32_t disabledKeys() const { return m_disabledKeys; }
    const Inputs& inputStates() const { return m_inputStates; }
    const Inputs& teamInputs() const { return m_teamInputs; }
    std::size_t queuedFrames() const { return m_frames.size(); }
    std::size_t queuedBytes() const { return m_queuedBytes; }
    // Frames held for reuse while the room runs, queued or idle.
    std::size_t pooledFrames() const { return m_frames.size() + m_idleFrames.size(); }
    const std::deque<std::unique_ptr<FrameData>>& frames() const { return m_frames; }
    const core::PseudoRandom& random() const { return m_random; }
    // Frames run since the room started.
    int32_t roomFrame() const { return m_roomFrame; }
    const std::shared_ptr<core::LogicObject>& current() const { return m_current; }
    void current(std::shared_ptr<core::LogicObject> value) { m_current = std::move(value); }
    const FrameData* frameActionData() const { return m_frameActionData ? &*m_frameActionData : nullptr; }
    bool parseInput = true;
    // Slots the room in use has (its members); frames naming more are refused.
    int32_t roomSize() const { return m_roomSize; }
    void roomSize(int32_t members);

    // After each replayed frame (the state digest of tests).
    static core::Hook<void(const Module_Battle&, const FrameData&)> frameRun;
    // Each lock-step message the battle accepted from the room, once it acted (the recorder of tests and tools);
    // the module gives the room's size.
    static core::Hook<void(const Module_Battle&, const net::PacketObject&)> roomMessage;

private:
    void OnSceneLoadStart();
    void OnRootEnterFrame();
    void OnPlayerAddToScene(const std::shared_ptr<core::LogicObject>& creature);
    void OnPlayerDestroyed();
    bool OnValidateKeyboard(const settings::InputKey& key) const;
    // The message came over the connection of the room in use; else a warning.
    bool FromRoom(const net::PacketObject& message) const;
    // A frame may run now: a room has started and not ended; else a warning.
    bool RoomAccepts(std::string_view what) const;
    bool Take(net::PacketObject& message);
    // False when the queue is over its bound: the room is then dropped.
    bool Queue(int32_t diff, FrameAction action, std::optional<std::vector<int32_t>> parameters, std::string strParams);
    static std::size_t BytesOf(const FrameData& frame);
    // The room in use dropped as a lost connection (its queue outgrew the bound).
    void DropRoom(std::size_t frames, std::size_t bytes);
    void FrameUpdate(FrameData& frame);
    void ListenCreature(bool listen);
    // Room mode: the current word to the room in use, or marked unsent while its connection is down.
    void SendState();

    core::PseudoRandom m_random;
    Inputs m_inputStates{};
    Inputs m_teamInputs{};
    int32_t m_inputIndex = 0;
    bool m_teamMode = false;
    bool m_isPvP = false;
    bool m_fightStarted = false;
    std::deque<std::unique_ptr<FrameData>> m_frames;
    std::vector<std::unique_ptr<FrameData>> m_idleFrames;
    std::size_t m_queuedBytes = 0;
    bool m_roomOver = false;
    std::shared_ptr<core::LogicObject> m_current;
    int32_t m_state = 0;
    bool m_inputUnsent = false;
    int32_t m_teamIndex = -1;
    int32_t m_disabledKeys = 0;
    std::optional<FrameData> m_frameActionData;
    bool m_roomRunning = false;
    int32_t m_roomFrame = 0;
    int32_t m_roomSize = MAX_TEAM_MEMBER_COUNT;
    bool m_listeningInput = false;
    int m_listenKey = 0;
};

}  // namespace level::battle
