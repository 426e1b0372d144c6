/*
 * Packs the local keys into one 32-bit input word and steps the room's fight with one such word
 * per player slot. Outside team mode the word goes straight into the own slot of m_inputStates; in
 * team mode SendState passes it to the room. Room messages go through FromRoom, Receive and Take,
 * which update m_teamInputs or queue a frame holding a snapshot of it. OnRootUpdate then runs the
 * queue, and FrameUpdate makes each snapshot current before the logic step. Frames are accepted
 * only between Seed and ResetTeamData, which set and clear m_roomRunning.
 */
#include "level/battle/Module_Battle.h"

#include <cmath>
#include <cstdlib>
#include <bitset>

#include "boot/GeneralConfigInfo.h"
#include "core/EventManager.h"
#include "core/Handler.h"
#include "core/Live.h"
#include "core/Logger.h"
#include "core/ObjectManager.h"
#include "level/battle/BattleServices.h"
#include "level/battle/Module_PVP.h"
#include "level/battle/Module_Team.h"
#include "net/messages/Group03_Room.h"
#include "net/messages/Group07_TeamRoom.h"

namespace level::battle {

core::Hook<void(const Module_Battle&, const Module_Battle::FrameData&)> Module_Battle::frameRun{
    "Module_Battle::frameRun"};
core::Hook<void(const Module_Battle&, const net::PacketObject&)> Module_Battle::roomMessage{
    "Module_Battle::roomMessage"};

namespace {

constexpr uint32_t kKeptBits = 0xFF000000u;  // held key, pressed, left, right: kept across logic frames

// M picks the overload: _Packet exists once per message type, so its bare address would be
// ambiguous.
template <class M>
core::PacketHandlerInfo HandlerOf(const char* name, void (Module_Battle::*method)(M&)) {
    return core::PacketHandlerTable::Handle(name, method);
}

// For example 0x12000053 becomes 0x12000000: key 2 stays held and pressed, while the instant keys
// 3 and 5 are dropped.
int32_t Keep(int32_t word) { return static_cast<int32_t>(static_cast<uint32_t>(word) & kKeptBits); }

}  // namespace

// A message type needs an entry here, an overload that checks FromRoom, and a case in Take;
// without the case, Take returns false and the message has no effect.
std::vector<core::PacketHandlerInfo> Module_Battle::PacketHandlers() {
    using B = Module_Battle;
    return {HandlerOf<net::ScInputChanged>("_Packet", &B::_Packet),
            HandlerOf<net::ScFrameUpdate>("_Packet", &B::_Packet),
            HandlerOf<net::ScFrameUpdateInput>("_Packet", &B::_Packet),
            HandlerOf<net::ScTeamTransportStart>("_Packet", &B::_Packet),
            HandlerOf<net::ScTeamTransportOver>("_Packet", &B::_Packet),
            HandlerOf<net::ScTeamReborn>("_Packet", &B::_Packet),
            HandlerOf<net::ScTeamQuit>("_Packet", &B::_Packet),
            HandlerOf<net::CScTeamBehaviour>("_Packet", &B::_Packet),
            HandlerOf<net::ScRoomOver>("_Packet", &B::_Packet),
            HandlerOf<net::ScTeamRequestEnd>("_Packet", &B::_Packet),
            HandlerOf<net::ScRoomStart>("_Packet_999", &B::_Packet_999),
            HandlerOf<net::ScTeamStart>("_Packet_999", &B::_Packet_999)};
}

// ---- draws -----------------------------------------------------------------------------

double Module_Battle::Range() {
    auto self = instance();
    return self ? self->_Range() : 0.0;
}
// With no module instance there is nothing to draw from, so the lower bound is returned instead of
// a random value.
double Module_Battle::Range(double min, double max) {
    auto self = instance();
    return self ? self->_Range(min, max) : min;
}
int32_t Module_Battle::Range(int32_t min, int32_t max) {
    auto self = instance();
    return self ? self->_Range(min, max) : min;
}

// ---- lifecycle -------------------------------------------------------------------------

void Module_Battle::OnModuleCreated() {
    m_teamIndex = -1;
    m_inputStates.fill(0);
    m_teamInputs.fill(0);
    const void* self = core::TargetOf(this);
    // The member addresses passed to Bind serve as keys that tell this module's handlers apart;
    // their values are not read through them. Two handlers for the same event should not share
    // one.
    core::EventManager::AddEventListener("OnSceneLoadStart",
                                         core::Handler::Bind(self, &m_listenKey, [this] { OnSceneLoadStart(); }));
    core::EventManager::AddEventListener("OnRootEnterFrame",
                                         core::Handler::Bind(self, &m_inputIndex, [this] { OnRootEnterFrame(); }));
    core::EventManager::AddEventListener("OnLevelStartFight",
                                         core::Handler::Bind(self, &m_fightStarted, [this] { m_fightStarted = true; }));
    // The creature is taken from the first parameter when that holds exactly a shared_ptr to
    // LogicObject, else from the sender. If neither fits, a null creature is passed on, which
    // OnPlayerAddToScene takes as no player.
    core::EventManager::AddEventListener(
        "OnPlayerAddToScene", core::Handler::BindEvent<core::Event_>(self, &m_current, [this](core::Event_& e) {
            std::shared_ptr<core::LogicObject> creature;
            if (const auto* p = std::any_cast<std::shared_ptr<core::LogicObject>>(&e.param1)) creature = *p;
            else if (auto* sender = dynamic_cast<core::LogicObject*>(e.sender)) creature = sender->shared_from_this();
            OnPlayerAddToScene(creature);
        }));
}

// The creature's listeners go first, while m_current still points at it; the event manager and the
// input callback are then released, since their handlers capture this.
void Module_Battle::OnDestroy() {
    ListenCreature(false);
    core::EventManager::RemoveTarget(this);
    settings::InputManager::onInputChanged.RemoveAll(core::TargetOf(this));
    m_listeningInput = false;
    ModuleOf::OnDestroy();
}

void Module_Battle::PoolReset() {
    m_frames.clear();
    m_idleFrames.clear();
    m_queuedBytes = 0;
    m_roomOver = false;
    m_current.reset();
    m_frameActionData.reset();
    m_inputUnsent = false;
    ModuleOf::PoolReset();
}

void Module_Battle::OnGameDataReset() {
    m_state = 0;
    m_disabledKeys = 0;
    m_inputIndex = 0;
    m_teamIndex = -1;
    // Must come before m_current is reset, because ListenCreature does nothing without a creature
    // and the old one would keep its handlers.
    ListenCreature(false);
    m_current.reset();
    m_teamMode = m_isPvP = m_fightStarted = false;
    m_roomOver = false;
    ResetTeamData();
}

// Fixes the mode for the coming level: PVP always counts as team mode, PVE only when a team stage
// runs. Just the input state is reset; queued frames and m_roomRunning are left as they are.
void Module_Battle::OnSceneLoadStart() {
    m_teamIndex = -1;
    m_isPvP = BattleLevel::loadingIsPvP();
    m_teamMode = m_isPvP || RoomServices::pveTeamMode();
    m_fightStarted = false;
    // Removed before it is added again, so that repeated loads do not stack callbacks; a level
    // that is not a battle ends up with none.
    settings::InputManager::onInputChanged.RemoveAll(core::TargetOf(this));
    m_listeningInput = false;
    if (BattleLevel::loadingIsBattle()) {
        settings::InputManager::onInputChanged.Add(core::TargetOf(this), &m_listeningInput,
                                                   [this](const settings::InputManager::KeyArray& keys, int32_t count) {
                                                       OnInputChanged(keys, count);
                                                   });
        m_listeningInput = true;
    }
    ResetInput();
}

// Also enables all keys again and turns parseInput back on, so a key disabled in one level does
// not stay disabled in the next.
void Module_Battle::ResetInput() {
    m_inputStates.fill(0);
    m_teamInputs.fill(0);
    m_state = 0;
    m_inputUnsent = false;
    m_disabledKeys = 0;
    m_inputIndex = 0;
    parseInput = true;
}

// Does not touch m_roomOver: callers that end a room set it afterwards, while OnGameDataReset
// clears it so a new room can start. When this is called from inside a running frame, the cleared
// m_roomRunning keeps RunQueuedFrame from refilling the pool.
void Module_Battle::ResetTeamData() {
    // The pool is given back: a room that ended must not keep what its frames took.
    std::deque<std::unique_ptr<FrameData>>().swap(m_frames);
    // clear() would keep the vector's capacity; swapping with an empty temporary frees that as
    // well.
    std::vector<std::unique_ptr<FrameData>>().swap(m_idleFrames);
    m_queuedBytes = 0;
    ResetInput();
    m_frameActionData.reset();
    m_roomRunning = false;
}

// A count outside 1 to MAX_TEAM_MEMBER_COUNT falls back to the maximum, so m_roomSize, the bound
// on guid in ReceiveInput, never exceeds the slot arrays.
void Module_Battle::roomSize(int32_t members) {
    m_roomSize = members < 1 || members > MAX_TEAM_MEMBER_COUNT ? MAX_TEAM_MEMBER_COUNT : members;
}

// ---- the local player ------------------------------------------------------------------

void Module_Battle::ListenCreature(bool listen) {
    if (!m_current) return;
    // Built anew on each call; it matches the handler added earlier by target and key, not by the
    // lambda. Removing before adding keeps a second call with true from registering twice.
    const auto handler = core::Handler::Bind(core::TargetOf(this), &m_teamIndex, [this] { OnPlayerDestroyed(); });
    m_current->RemoveEventListener("OnDestroyed", handler);
    if (listen) m_current->AddEventListener("OnDestroyed", handler);
    const auto damaged = core::Handler::BindEvent<core::Event_>(core::TargetOf(this), &m_current, [](core::Event_& e) {
        BattleCreatures::tookDamage(e);
    });
    m_current->RemoveEventListener("OnCreatureTakeDamage", damaged);
    if (listen) m_current->AddEventListener("OnCreatureTakeDamage", damaged);
}

void Module_Battle::OnPlayerAddToScene(const std::shared_ptr<core::LogicObject>& creature) {
    // Acts on the previous creature, so it has to run before m_current is replaced.
    ListenCreature(false);
    m_current = creature;
    // With the alive hook unbound a live object counts as alive. A creature that fails the test
    // gets no slot and no listeners.
    if (!core::IsLive(m_current) || !BattleCreatures::alive.Or(true, *m_current)) return;
    SetTeamIndex(BattleCreatures::teamIndex.Or(-1, *m_current));
    ListenCreature(true);
}

void Module_Battle::SetTeamIndex(int32_t index) {
    // Any index outside the slot arrays becomes -1, the value that the other methods test before
    // they index with it.
    m_teamIndex = index >= 0 && index < MAX_TEAM_MEMBER_COUNT ? index : -1;
    if (m_teamIndex < 0) return;
    m_inputStates[static_cast<std::size_t>(m_teamIndex)] = 0;
    m_teamInputs[static_cast<std::size_t>(m_teamIndex)] = 0;
}

// The slot is zeroed before the index is lost; otherwise the last held key would go on acting for
// a creature that is gone.
void Module_Battle::OnPlayerDestroyed() {
    ListenCreature(false);
    m_current.reset();
    if (m_teamIndex >= 0) {
        m_inputStates[static_cast<std::size_t>(m_teamIndex)] = 0;
        m_teamInputs[static_cast<std::size_t>(m_teamIndex)] = 0;
    }
    m_teamIndex = -1;
}

// ---- packing the local word ------------------------------------------------------------

bool Module_Battle::OnValidateKeyboard(const settings::InputKey& key) const {
    // Only the key named "O" needs bullets, and the training level waives that. A refusal also
    // shows a message, so this is not a pure query.
    if (key.name != "O" || !core::IsLive(m_current)) return true;
    if (BattleLevel::currentLevelId.Or(-1) == boot::GeneralConfigInfo::sTrainLevel()) return true;
    if (BattleCreatures::bulletCount(*m_current) >= 1) return true;
    RoomServices::showText(9201, 0);
    return false;
}

// Builds the new word from a copy of m_state. Bits 0 to 23 hold instant key IDs, 4 bits each in
// order of pressing; bits 24 to 27 the held key's ID; bit 28 whether it is pressed; bits 30 and 31
// left and right. For example, holding key 2 and then tapping 3 and 5 gives 0x12000053.
void Module_Battle::OnInputChanged(const settings::InputManager::KeyArray& changedKeys, int32_t count) {
    if (!core::IsLive(m_current)) return;
    uint32_t state = static_cast<uint32_t>(m_state);
    // Limits the count to the array, so neither a negative nor an oversized count reads outside
    // it.
    const std::size_t n = count < 0 ? 0 : std::min(static_cast<std::size_t>(count), changedKeys.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto& key = changedKeys[i];
        if (!key) continue;
        const int32_t id = key->ID;
        const int32_t value = std::abs(key->value);
        // An ID must fit in 4 bits, and 0 means an empty place in the word. The range test comes
        // first because it also keeps the shift of m_disabledKeys valid.
        if (id < 1 || id > 15 || ((static_cast<uint32_t>(m_disabledKeys) >> id) & 1u)) continue;
        if (value < 1 || value > 13) continue;
        const bool fired = key->fired();
        // An instant key counts only when it fires and while there is a free place in this frame;
        // further ones are dropped until OnRootEnterFrame resets the index. Testing this before
        // OnValidateKeyboard avoids a message for a key that would be dropped anyway.
        if (key->isInstant && (!fired || m_inputIndex > MAX_KEY_CACHE_COUNT - 1)) continue;
        if (key->keyFired() && !OnValidateKeyboard(*key)) continue;
        if (key->isInstant) {
            const int shift = 4 * m_inputIndex;
            state = (state & ~(0xFu << shift)) | (static_cast<uint32_t>(id) << shift);
            ++m_inputIndex;
        } else if (fired || static_cast<uint32_t>(id) == ((state >> 24) & 0xFu)) {
            // A newly pressed key replaces the held one. A release counts only for the key now
            // held: it keeps the ID and clears bit 28, so releasing key 2 turns 0x12000000 into
            // 0x02000000, while releasing any other key changes nothing.
            state = (state & ~(0x1Fu << 24)) | (static_cast<uint32_t>(id) << 24) | (fired ? 1u << 28 : 0u);
        }
    }
    // Directions have their own bits, so they can be held together with an action key and with
    // each other. This pass compares the signed value, not its magnitude, and stops after two
    // direction entries.
    int directions = 0;
    for (std::size_t i = 0; i < n && directions < 2; ++i) {
        const auto& key = changedKeys[i];
        if (!key || (key->value != KEY_LEFT && key->value != KEY_RIGHT)) continue;
        const uint32_t bit = key->value == KEY_LEFT ? 1u << 30 : 1u << 31;
        state = key->fired() ? state | bit : state & ~bit;
        ++directions;
    }
    UpdateState(static_cast<int32_t>(state));
}

void Module_Battle::UpdateState(int32_t state) {
    if (state == m_state) return;
    m_state = state;
    // Outside team mode nothing is sent; OnRootEnterFrame picks the word up from m_state.
    if (m_teamMode) SendState();
}

void Module_Battle::SendState() {
    const std::shared_ptr<RoomSession> room = m_isPvP ? std::shared_ptr<RoomSession>(Module_PVP::instance())
                                                      : std::shared_ptr<RoomSession>(Module_Team::instance());
    // A word the room connection cannot take now goes out once it can: an unchanged word is never sent again, so
    // the room would keep the old one for as long as a key stays held.
    m_inputUnsent = !room || !room->CanSend();
    if (m_inputUnsent) return;
    auto msg = net::PacketObject::Create<net::CsInputChanged>();
    // Reads m_state at the time of sending, so a retry from OnRootUpdate carries the current word
    // rather than the one that first failed.
    msg->input = m_state;
    room->Send(msg);
}

// m_disabledKeys holds a set bit for each disabled key: disabling key 5 sets 0x20, and
// OnInputChanged then skips ID 5. IDs outside 0 to 31 are ignored, as shifting by them would be
// undefined.
void Module_Battle::SetKeyState(int32_t keyId, bool enabled) {
    if (keyId < 0 || keyId > 31) return;
    const uint32_t bit = 1u << keyId;
    const uint32_t mask = static_cast<uint32_t>(m_disabledKeys);
    m_disabledKeys = static_cast<int32_t>(enabled ? mask & ~bit : mask | bit);
}

bool Module_Battle::GetKeyState(int32_t keyId) const {
    if (keyId < 0 || keyId > 31) return false;
    return ((static_cast<uint32_t>(m_disabledKeys) >> keyId) & 1u) == 0;
}

void Module_Battle::SetKeyState(std::string_view key, bool enabled) {
    if (auto k = settings::InputManager::GetKey(key)) SetKeyState(k->ID, enabled);
}

bool Module_Battle::GetKeyState(std::string_view key) const {
    auto k = settings::InputManager::GetKey(key);
    // An unknown key name reads as disabled, the same answer as an ID out of range.
    return k && GetKeyState(k->ID);
}

int32_t Module_Battle::GetInput(int32_t index) const {
    if (!parseInput || index < 0 || index >= MAX_TEAM_MEMBER_COUNT) return 0;
    return m_inputStates[static_cast<std::size_t>(index)];
}

void Module_Battle::OnRootEnterFrame() {
    if (m_teamIndex < 0) return;
    // In team mode m_inputStates is written by FrameUpdate instead, so that the local word cannot
    // act ahead of the room's frame.
    if (!m_teamMode) m_inputStates[static_cast<std::size_t>(m_teamIndex)] = m_state;
    // Drops the instant keys once they have had their frame. Without this, tapping the same key
    // again would build an equal word, and UpdateState would ignore it.
    m_state = Keep(m_state);
    m_inputIndex = 0;
}

// ---- frames from the room --------------------------------------------------------------

bool Module_Battle::FromRoom(const net::PacketObject& message) const {
    const uint16_t id = message.packetID();
    // Start and end messages name their kind of room by ID, and group 7 belongs to the team room.
    // The rest, such as input and frame updates, are shared by both kinds and follow the mode of
    // the loaded level.
    const bool pvp = id == net::ScRoomStart::kID || id == net::ScRoomOver::kID         ? true
                     : id == net::ScTeamStart::kID || id == net::ScTeamRequestEnd::kID ? false
                     : message.packetGroup() == 7                                      ? false
                                                                                       : m_isPvP;
    const RoomSession* room = pvp ? static_cast<const RoomSession*>(Module_PVP::instance().get())
                                  : static_cast<const RoomSession*>(Module_Team::instance().get());
    if (room && room->Delivered()) return true;
    core::Logger::LogWarning("Module_Battle: message [{0}] did not come from the room in use; refused.",
                             message.packetName());
    return false;
}

bool Module_Battle::RoomAccepts(std::string_view what) const {
    if (m_roomRunning) return true;
    core::Logger::LogWarning("Module_Battle: {0} outside a running room refused (before its start or after its end).",
                             what);
    return false;
}

// Opens the room: the generator restarts from the room's seed and the frame count from 0. Once
// m_roomOver is set a start is refused, so a late one cannot reopen a finished room.
bool Module_Battle::Seed(uint64_t seed, const char* from) {
    if (m_roomOver) {
        core::Logger::LogWarning("Module_Battle: room start ({0}) after the room is over refused.", from);
        return false;
    }
    m_random.seed(seed);
    m_roomRunning = true;
    m_roomFrame = 0;
    core::Logger::LogDetail(
        std::string("Module_Battle::") + (std::string_view(from) == "PVP" ? "ScRoomStart" : "ScTeamStart") +
            ": Set random seed to <color=#00FF00FF><b>{0}</b></color> from <color=#00FF00FF><b>{1}</b></color>",
        seed, from);
    return true;
}

bool Module_Battle::ReceiveInput(int32_t guid, int32_t input, const char* from) {
    if (guid < 0 || guid >= m_roomSize) {
        core::Logger::LogWarning(std::string("Module_Battle::_Packet(") + from +
                                     "): Receive invalid input packet. [guid: {0}, input: {1}]",
                                 guid, input);
        return false;
    }
    // Only the pending word changes; it reaches the fight with the next queued frame, which copies
    // m_teamInputs.
    m_teamInputs[static_cast<std::size_t>(guid)] = input;
    return true;
}

bool Module_Battle::ReceiveFrame(int32_t diff, const std::vector<std::shared_ptr<net::ScInputChanged>>* inputs) {
    if (!RoomAccepts(inputs ? "ScFrameUpdateInput" : "ScFrameUpdate")) return false;
    if (inputs) {
        if (static_cast<int32_t>(inputs->size()) > m_roomSize) {
            core::Logger::LogWarning(
                "Module_Battle::_Packet(ScFrameUpdateInput): Receive invalid frame: {0} inputs for a room of {1}; refused.",
                inputs->size(), m_roomSize);
            return false;
        }
        // The whole list is checked for repeated slots before any input is applied, so a frame
        // refused here leaves m_teamInputs unchanged.
        std::bitset<256> slots;
        for (const auto& in : *inputs) {
            if (!in) continue;
            if (slots.test(in->guid)) {
                core::Logger::LogWarning(
                    "Module_Battle::_Packet(ScFrameUpdateInput): Receive invalid frame: slot {0} given twice; refused.",
                    in->guid);
                return false;
            }
            slots.set(in->guid);
        }
        // An input whose slot lies outside the room is logged and skipped; the other inputs and
        // the frame itself still count.
        for (const auto& in : *inputs)
            if (in) ReceiveInput(in->guid, in->input, "ScFrameUpdateInput");
    }
    int32_t rest = diff;
    do {
        // Splits a long step: a diff of two and a half MAX_SLICE queues two full slices and a half
        // one. The loop tests at its end, so a diff of 0 still queues one frame. A false result
        // means the room has already been dropped, hence the immediate return.
        if (!Queue(std::min(rest, MAX_SLICE), FrameAction::None, std::nullopt, {})) return false;
        for (auto& w : m_teamInputs) w = Keep(w);  // relayed instant keys act in the first slice only
        rest -= MAX_SLICE;
    } while (rest > 0);
    return true;
}

bool Module_Battle::ReceiveAction(FrameAction action, std::optional<std::vector<int32_t>> parameters,
                                  std::string strParams) {
    if (!RoomAccepts(core::EnumToString(action) + " frame")) return false;
    return Queue(ACTION_FRAME_DIFF, action, std::move(parameters), std::move(strParams));
}

// Counts capacity rather than size, since that is the memory the frame really holds.
std::size_t Module_Battle::BytesOf(const FrameData& frame) {
    return sizeof(FrameData) + (frame.parameters ? frame.parameters->capacity() * sizeof(int32_t) : 0) +
           frame.strParams.capacity();
}

bool Module_Battle::Queue(int32_t diff, FrameAction action, std::optional<std::vector<int32_t>> parameters,
                          std::string strParams) {
    std::unique_ptr<FrameData> f;
    if (!m_idleFrames.empty()) {
        f = std::move(m_idleFrames.back());
        m_idleFrames.pop_back();
    } else {
        f = std::make_unique<FrameData>();
    }
    // A recycled frame still has its old contents, so every field must be assigned here; a field
    // added to FrameData needs a line too.
    f->diff = diff;
    f->inputStates = m_teamInputs;
    f->action = action;
    f->parameters = std::move(parameters);
    f->strParams = std::move(strParams);
    const std::size_t bytes = BytesOf(*f);
    // Checked before the push, so the queue never exceeds either bound. The figures passed to
    // DropRoom include the refused frame.
    if (m_frames.size() >= MAX_QUEUED_FRAMES || m_queuedBytes + bytes > MAX_QUEUED_BYTES) {
        DropRoom(m_frames.size() + 1, m_queuedBytes + bytes);
        return false;
    }
    m_queuedBytes += bytes;
    m_frames.push_back(std::move(f));
    return true;
}

void Module_Battle::DropRoom(std::size_t frames, std::size_t bytes) {
    std::shared_ptr<RoomSession> room;
    if (m_isPvP) room = Module_PVP::instance();
    else room = Module_Team::instance();
    const std::string name = room && !room->room().host.empty()
                                 ? room->room().host + ":" + std::to_string(room->room().port)
                                 : std::string("none");
    core::Logger::LogError(
        "Module_Battle: the {0} room [{1}] queued {2} frames ({3} bytes), over the bound of {4} frames or {5} bytes; "
        "dropped as a lost connection.",
        m_isPvP ? "PVP" : "team", name, frames, bytes, MAX_QUEUED_FRAMES, MAX_QUEUED_BYTES);
    // The battle state is cleared and marked over before the session is dropped, so whatever the
    // drop sets off finds no running room.
    ResetTeamData();
    m_roomOver = true;
    if (room) room->DropRoom();
}

int32_t Module_Battle::CatchUpCount(std::size_t queued) {
    // One frame per update plus one for each started 30 waiting: 1 to 30 queued run 2, and 31 to
    // 60 run 3, up to MAX_CATCH_UP. The limit is compared as a float, before a huge value could
    // overflow the cast.
    const float n = std::ceil(static_cast<float>(queued) / 30.0f + 1.0f);
    return n >= static_cast<float>(MAX_CATCH_UP) ? MAX_CATCH_UP : static_cast<int32_t>(n);
}

void Module_Battle::OnRootUpdate(float) {
    if (m_teamMode && m_inputUnsent) SendState();
    if (!m_teamMode || m_frames.empty()) return;
    const int32_t n = CatchUpCount(m_frames.size());
    // The count is fixed beforehand, but RunQueuedFrame returns false on an empty queue, so the
    // loop also ends early when a frame ends the room.
    for (int32_t i = 0; i < n && RunQueuedFrame(); ++i) {
    }
}

bool Module_Battle::RunQueuedFrame() {
    if (m_frames.empty()) return false;
    // Held here while it runs: a room that ends during the frame gives the pool back.
    std::unique_ptr<FrameData> f = std::move(m_frames.front());
    m_frames.pop_front();
    // Measured and subtracted before the frame runs: the run may change the frame, or end the room
    // and set the total to 0. The clamp keeps the unsigned total from wrapping.
    const std::size_t bytes = BytesOf(*f);
    m_queuedBytes = bytes > m_queuedBytes ? 0 : m_queuedBytes - bytes;
    FrameUpdate(*f);
    // Recycled only while the room runs; otherwise the frame is freed here when f goes out of
    // scope.
    if (m_roomRunning) m_idleFrames.push_back(std::move(f));
    return true;
}

void Module_Battle::FrameUpdate(FrameData& frame) {
    // Must precede LogicUpdate, as GetInput reads these words during the step. m_frameActionData
    // keeps the last action through later plain frames. The counter rises before frameRun, so the
    // first frame is reported as 1.
    m_inputStates = frame.inputStates;
    if (frame.action != FrameAction::None) m_frameActionData = frame;
    core::ObjectManager::LogicUpdate(frame.diff);
    ++m_roomFrame;
    frameRun(*this, frame);
}

// ---- the handlers ----------------------------------------------------------------------

bool Module_Battle::Receive(net::PacketObject& message) {
    // The hook hears only of messages that took effect, and after they did; a refused frame or
    // start is not reported.
    const bool accepted = Take(message);
    if (accepted) roomMessage(*this, message);
    return accepted;
}

// Each static_cast relies on packetID naming the message's real type, so a case must cast to the
// type whose kID it lists.
bool Module_Battle::Take(net::PacketObject& message) {
    switch (message.packetID()) {
        case net::ScInputChanged::kID: {
            auto& p = static_cast<net::ScInputChanged&>(message);
            return ReceiveInput(p.guid, p.input, "ScInputChanged");
        }
        case net::ScFrameUpdate::kID: return ReceiveFrame(static_cast<net::ScFrameUpdate&>(message).diff, nullptr);
        case net::ScFrameUpdateInput::kID: {
            auto& p = static_cast<net::ScFrameUpdateInput&>(message);
            return ReceiveFrame(p.diff, &p.inputs);
        }
        case net::ScTeamTransportStart::kID:
            core::Logger::LogInfo("create frame as Team room transport scene start loading! ");
            return ReceiveAction(FrameAction::StartTransport, std::nullopt);
        case net::ScTeamTransportOver::kID:
            core::Logger::LogInfo("create frame as Team transport completed!");
            return ReceiveAction(FrameAction::TransportOver, std::nullopt);
        case net::ScTeamReborn::kID: {
            auto& p = static_cast<net::ScTeamReborn&>(message);
            core::Logger::LogDetail("recv msg Team member [{0}] reborn", p.guid);
            return ReceiveAction(FrameAction::PlayerReborn, std::vector<int32_t>{p.guid});
        }
        case net::ScTeamQuit::kID: {
            auto& p = static_cast<net::ScTeamQuit&>(message);
            // The order is reason first, then guid; readers of the frame's parameters depend on
            // it.
            return ReceiveAction(FrameAction::MemberQuit, std::vector<int32_t>{p.reason, p.guid});
        }
        case net::CScTeamBehaviour::kID: {
            auto& p = static_cast<net::CScTeamBehaviour&>(message);
            int32_t value = p.intParams.empty() ? 0 : p.intParams.front();
            std::optional<std::vector<int32_t>> params;
            // The first integer is the action and the rest its parameters: a list of four gives
            // three parameters, the fewest a story step may have. A refused action is reset to 0
            // without parameters, but the message still queues a frame with its string.
            if (p.intParams.size() >= 2) params.emplace(p.intParams.begin() + 1, p.intParams.end());
            // Members relay only story steps: the other actions come from the room's own messages.
            if (value != 0 &&
                (value != static_cast<int32_t>(FrameAction::StoryChangeStep) || !params || params->size() < 3)) {
                core::Logger::LogWarning(
                    "Module_Battle::_Packet(CScTeamBehaviour): frame action {0} is not a story step a member may relay; ignored.",
                    value);
                value = 0;
                params.reset();
            }
            const auto action = static_cast<FrameAction>(value);
            core::Logger::LogInfo("recv CScTeamBehaviour..............frame action is {0}", core::EnumToString(action));
            return ReceiveAction(action, std::move(params), p.strParam);
        }
        case net::ScRoomOver::kID:
        case net::ScTeamRequestEnd::kID:
            // Frames still waiting are discarded, not played out. Later ones are refused because
            // m_roomRunning is now false.
            ResetTeamData();
            m_roomOver = true;
            return true;
        case net::ScRoomStart::kID: return Seed(static_cast<net::ScRoomStart&>(message).seed, "PVP");
        case net::ScTeamStart::kID: return Seed(static_cast<net::ScTeamStart&>(message).seed, "Team");
        default: return false;
    }
}

// The overloads differ only in message type. FromRoom has to be tested here, because Receive and
// Take do not check which room a message came from.
void Module_Battle::_Packet(net::ScInputChanged& p) {
    if (FromRoom(p)) Receive(p);
}
void Module_Battle::_Packet(net::ScFrameUpdate& p) {
    if (FromRoom(p)) Receive(p);
}
void Module_Battle::_Packet(net::ScFrameUpdateInput& p) {
    if (FromRoom(p)) Receive(p);
}
void Module_Battle::_Packet(net::ScTeamTransportStart& p) {
    if (FromRoom(p)) Receive(p);
}
void Module_Battle::_Packet(net::ScTeamTransportOver& p) {
    if (FromRoom(p)) Receive(p);
}
void Module_Battle::_Packet(net::ScTeamReborn& p) {
    if (FromRoom(p)) Receive(p);
}
void Module_Battle::_Packet(net::ScTeamQuit& p) {
    if (FromRoom(p)) Receive(p);
}
void Module_Battle::_Packet(net::CScTeamBehaviour& p) {
    if (FromRoom(p)) Receive(p);
}
void Module_Battle::_Packet(net::ScRoomOver& p) {
    if (FromRoom(p)) Receive(p);
}
void Module_Battle::_Packet(net::ScTeamRequestEnd& p) {
    if (FromRoom(p)) Receive(p);
}
void Module_Battle::_Packet_999(net::ScRoomStart& p) {
    if (FromRoom(p)) Receive(p);
}
void Module_Battle::_Packet_999(net::ScTeamStart& p) {
    if (FromRoom(p)) Receive(p);
}

}  // namespace level::battle
