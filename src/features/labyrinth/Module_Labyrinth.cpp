/*
 * Holds the client's picture of the labyrinth and keeps it in step with the server. Send methods
 * issue requests; the _Packet overloads take the answers, update the shared records and dispatch
 * events to the level and the windows. Handlers that change players, props or reports write the
 * records first and dispatch afterwards, because listeners read them back from here. A change of
 * layer re-sorts the players and splits them into the three areas again. InitLabyrinthData forgets
 * one visit, while the step and its countdown are driven by _Packet_999 and the update.
 */
#include "features/labyrinth/Module_Labyrinth.h"

#include <algorithm>

#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "combat/levels/Level_Sneak.h"
#include "core/Game.h"
#include "core/Logger.h"
#include "core/text/Format.h"
#include "engine/platform/Random.h"
#include "engine/time/Clock.h"
#include "features/global/Module_Global.h"
#include "features/records/ItemTypes.h"
#include "features/items/Module_Equip.h"
#include "features/records/PropItemInfo.h"
#include "features/labyrinth/LabyrinthCreature.h"
#include "features/labyrinth/Level_Labyrinth.h"
#include "features/labyrinth/ServerNumbers.h"
#include "features/labyrinth/Window_Countdown.h"
#include "features/pet/Module_Pet.h"
#include "features/player/Module_Player.h"
#include "level/Level.h"
#include "level/Level_3DClick.h"
#include "net/Session.h"
#include "net/messages/RecordHelpers.h"
#include "settings/AudioManager.h"
#include "settings/UISoundEffect.h"
#include "stage/levels/Level_PVE.h"
#include "ui/window/Window.h"

namespace labyrinth {

// Only a starting value: an accepted enter answer overwrites it with the levelId of the
// labyrinth's record before the level is loaded.
int32_t Module_Labyrinth::LABYRINTH_LEVEL_ID = 9;

namespace {

using boot::ConfigText;
using util::FormatFunctions;

constexpr int32_t kLabyrinthText = 215;
constexpr int32_t kPublicText = 200;

float Now() { return engine::Time::realtimeSinceStartup(); }

// Higher layer first, then the earlier arrival; equal records in any order.
void SortByRank(PlayerList& list) {
    // Layers 5, 7, 7 with times 10, 30, 20 come out as 7 at 20, 7 at 30, 5 at 10. The records must
    // not be null, as the comparison reads them without a test.
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        if (a->mazeLayer != b->mazeLayer) return a->mazeLayer > b->mazeLayer;
        return a->layerTime < b->layerTime;
    });
}

// Text for the log only; an id without a record prints subtype -1 and a question mark instead of
// failing.
std::string PropList(const std::vector<uint16_t>& ids) {
    std::string out;
    for (uint16_t id : ids) {
        const auto info = boot::ConfigManager::Get<items::PropItemInfo>(id);
        out += FormatFunctions::Format("{0} {1} {2}  ", id, info ? info->subType : -1,
                                       info ? info->itemName : std::string("?"));
    }
    return out;
}

template <class T>
std::vector<uint16_t> ToIds(const std::vector<T>& ids) {
    return std::vector<uint16_t>(ids.begin(), ids.end());
}

}  // namespace

// The pointer leads into areas and is valid only until the areas are cleared or rebuilt, so it
// should not be kept past a refresh.
const PlayerList* AreaPlayers::Find(EnumLabyrinthArea area) const {
    for (const auto& [key, list] : areas)
        if (key == area) return &list;
    return nullptr;
}

// Copies the lists in the order the areas are stored, but the records stay shared: a caller may
// drop entries from its copy freely, while a change to a record shows in the module too.
PlayerList AreaPlayers::All() const {
    PlayerList all;
    for (const auto& [key, list] : areas) all.insert(all.end(), list.begin(), list.end());
    return all;
}

Module_Labyrinth::Module_Labyrinth() {
    // The first format takes hours, minutes and seconds, the second a number of days;
    // GetTimeString picks them by index. The step texts that follow are in the order Ready,
    // Chanllenge, Rest, closed, which GetStepFormat counts on.
    timeFormat = {ConfigText::GetDefalutString(kLabyrinthText, 0), ConfigText::GetDefalutString(kLabyrinthText, 49)};
    for (int32_t row : {45, 46, 47, 48})
        stepFormatForNormal.push_back(ConfigText::GetDefalutString(kLabyrinthText, row));
    for (int32_t row : {50, 51, 52, 53}) stepFormatForMaze.push_back(ConfigText::GetDefalutString(kLabyrinthText, row));
}

std::vector<core::PacketHandlerInfo> Module_Labyrinth::PacketHandlers() {
    using M = Module_Labyrinth;
    using core::PacketHandlerTable;
// The cast selects the _Packet overload by message type. A new message needs both an overload and
// an entry in this list, or it is never delivered here.
#define LABYRINTH_HANDLER(Msg) PacketHandlerTable::Handle("_Packet", static_cast<void (M::*)(net::Msg&)>(&M::_Packet))
    return {PacketHandlerTable::Handle("_Packet_999", &M::_Packet_999),
            LABYRINTH_HANDLER(ScMazeStageChange),
            LABYRINTH_HANDLER(ScMazeUnlock),
            LABYRINTH_HANDLER(ScMazeEnterScene),
            LABYRINTH_HANDLER(ScMazeSelfInfo),
            LABYRINTH_HANDLER(ScMazePlayerHp),
            LABYRINTH_HANDLER(ScMazeScenePlayer),
            LABYRINTH_HANDLER(ScMazePlayerState),
            LABYRINTH_HANDLER(ScMazePlayerLayer),
            LABYRINTH_HANDLER(CScMazeScenePlayerMove),
            LABYRINTH_HANDLER(ScMazePropInfo),
            LABYRINTH_HANDLER(ScMazePropChange),
            LABYRINTH_HANDLER(ScUseTrapProp),
            LABYRINTH_HANDLER(ScUsePlayerProp),
            LABYRINTH_HANDLER(ScMazeTrapChange),
            LABYRINTH_HANDLER(ScMazeEffectPropChange),
            LABYRINTH_HANDLER(ScMazeChallenge),
            LABYRINTH_HANDLER(ScMazeChallengeOver),
            LABYRINTH_HANDLER(ScMazeSneak),
            LABYRINTH_HANDLER(ScMazeSceneSneakOver),
            LABYRINTH_HANDLER(ScMazeBattleReport),
            LABYRINTH_HANDLER(ScMazeNewReport)};
#undef LABYRINTH_HANDLER
}

// Without a session the message is dropped and the caller gets no sign of it.
void Module_Labyrinth::Send(const std::shared_ptr<net::PacketObject>& msg) {
    if (auto session = net::Session::instance()) session->Send(msg);
}

uint64_t Module_Labyrinth::OwnRoleId() {
    const auto player = player::Module_Player::instance();
    return player && player->roleInfo() ? player->roleInfo()->roleId : 0;
}

// Setting the same value again sends no event, so the level walks through its avatars only on a
// real change.
void Module_Labyrinth::playerVisible(bool value) {
    if (m_playerVisible == value) return;
    m_playerVisible = value;
    DispatchModuleEvent(EventSetPlayerVisible, value);
}

// Three kinds of answer: 0 means the labyrinth can be entered, a positive number is the wait in
// seconds, and -1 means there is no opening to count down to. Ready with 90 seconds left gives 90,
// Rest gives 0, Close gives -1.
int64_t Module_Labyrinth::openTimeInterval() const {
    switch (currentLabyrinthStep) {
        case EnumLabyrinthTimeStep::Ready: return currentStepRestTime;
        case EnumLabyrinthTimeStep::Chanllenge:
        case EnumLabyrinthTimeStep::Rest: return 0;
        default: return -1;
    }
}

// ---- lifecycle ----

void Module_Labyrinth::OnUpdate(int32_t diff) {
    Module::OnUpdate(diff);
    UpdatelabyrinthStep();
}

void Module_Labyrinth::OnGameDataReset() {
    Module::OnGameDataReset();
    m_awaitedOver.reset();
    InitLabyrinthData();
    // Switching the update off and setting recvOpenMsgTime to 0 both stop the countdown; the next
    // _Packet_999 starts it again.
    enableUpdate = false;
    currentStepRestTime = 0;
    currentStepRestTimespan = std::chrono::seconds(0);
    recvOpenMsgTime = 0;
    m_resendWait = 1.0f;
    m_nextResendTime = 0;
}

void Module_Labyrinth::OnEnterGame() {
    Module::OnEnterGame();
    level::Level_3DClick::Init3DDefalutData();
}

// Forgets everything tied to one visit. Clearing pmazeInfo marks the player as not entered, so the
// next SendLabyrinthEnter asks the server instead of replaying. Lowering the two request flags
// lets the unlock and the report request be sent again. The time step and labyrinthInfo are left
// alone.
void Module_Labyrinth::InitLabyrinthData() {
    areaPlayerDic.areas.clear();
    m_labyrinthPropDic.clear();
    labyrinthReports.clear();
    m_labyrinthTrapDic.clear();
    areaRewardDic.clear();
    pmazeInfo.reset();
    m_labyrinthSelfInfo.reset();
    lastSneakPlayer.reset();
    sneakPlayerDetail.reset();
    isSneakSuccess = false;
    sneakOverSent = false;
    sneakLeft = false;
    m_isSendBattleReport = false;
    m_sendUnlockMsg = false;
    moveMentKey = 0;
}

void Module_Labyrinth::PoolReset() {
    InitLabyrinthData();
    currentLabyrinthStep = EnumLabyrinthTimeStep::Close;
    currentStepRestTime = 0;
    currentStepRestTimespan = std::chrono::seconds(0);
    recvOpenMsgTime = 0;
    labyrinthOpenTime.reset();
    labyrinthInfo.reset();
    m_lastSendOverMsg.reset();
    m_lastUseTrapProp.reset();
    m_playerVisible = true;
    m_resendWait = 1.0f;
    m_nextResendTime = 0;
    Module::PoolReset();
}

// ---- time steps ----

void Module_Labyrinth::SendLabyrinthOpenTime() { Send(net::PacketObject::Create<net::CsMazeOpenTime>()); }

void Module_Labyrinth::DispatchTimeRefresh() {
    DispatchModuleEvent(EventLabyrinthTimeRefresh, currentLabyrinthStep, currentStepRestTime, currentStepRestTimespan);
}

void Module_Labyrinth::UpdatelabyrinthStep() {
    // Zero means that no time message has arrived or the countdown was stopped.
    if (recvOpenMsgTime == 0) return;
    const float now = Now();
    // A second of real time, read through float: allow its rounding, or a tick due now waits a frame.
    constexpr float kTickSlack = 1e-3f;
    if (now - recvOpenMsgTime < 1.0f - kTickSlack) return;
    // Between server messages the rest time is counted down locally. Both forms go down together,
    // because openTimeInterval reads the number and GetStepAndTimeString the timespan. Neither
    // falls below zero.
    currentStepRestTime = std::max<int64_t>(0, currentStepRestTime - 1);
    currentStepRestTimespan = std::max(std::chrono::seconds(0), currentStepRestTimespan - ONE_SECOND_TIME_SPAN);
    if (currentStepRestTime <= 0 && now >= m_nextResendTime) {
        // The server has not moved the step on yet: ask again, waiting twice as long each time it stays silent.
        SendLabyrinthOpenTime();
        // With a first wait of 1 second, requests go out roughly 0, 1, 3 and 7 seconds after the
        // rest time ran out, as long as the cap is not reached; from there on the gap stays at the
        // cap. _Packet_999 brings the wait back to 1.
        m_nextResendTime = now + m_resendWait;
        m_resendWait = std::min(m_resendWait * 2.0f, kMaxOpenTimeResendWait);
    }
    recvOpenMsgTime = now;
    DispatchTimeRefresh();
}

void Module_Labyrinth::_Packet_999(net::ScMazeOpenTime& p) {
    labyrinthOpenTime = p.Clone();
    // Goes out before the step is changed, so a listener can still compare the message with the
    // old step in the module. The refresh at the end announces the new one.
    DispatchModuleEvent(EventOpenTime, std::static_pointer_cast<net::PacketObject>(labyrinthOpenTime));
    currentLabyrinthStep = static_cast<EnumLabyrinthTimeStep>(p.mazeStep);
    currentStepRestTime = p.restTime;
    currentStepRestTimespan = std::chrono::seconds(p.restTime);
    recvOpenMsgTime = Now();
    if (recvOpenMsgTime == 0) recvOpenMsgTime = 1e-6f;  // 0 means stopped
    m_resendWait = 1.0f;
    // With the time back at 0, the next time the countdown runs out the server is asked at once
    // rather than after an old wait.
    m_nextResendTime = 0;
    // The step None turns the module's update off, and with it the countdown.
    enableUpdate = currentLabyrinthStep != EnumLabyrinthTimeStep::None;
    DispatchTimeRefresh();
}

void Module_Labyrinth::_Packet(net::ScMazeStageChange& p) {
    // The handler takes only the stage from this message; the step and rest time shown to the
    // player come from the answer to this request.
    SendLabyrinthOpenTime();
    if (p.currentStage != static_cast<uint8_t>(EnumLabyrinthTimeStep::SettleMent)) return;
    // Sent before the data is cleared, so listeners can still read the final players, layers and
    // rewards. In the other order they would find empty records.
    DispatchModuleEvent(EventEnterSettlementStep);
    InitLabyrinthData();
}

std::string Module_Labyrinth::GetStepAndTimeString(bool home) const {
    const std::string time = GetTimeString(currentStepRestTimespan);
    const std::string step = GetStepFormat(currentLabyrinthStep, home);
    // A step without a text falls back to the bare time, so the label is not empty.
    return step.empty() ? time : FormatFunctions::Format(step, time);
}

std::string Module_Labyrinth::GetStepFormat(EnumLabyrinthTimeStep step, bool home) const {
    const auto& texts = home ? stepFormatForNormal : stepFormatForMaze;
    std::size_t at = 0;
    switch (step) {
        case EnumLabyrinthTimeStep::Ready: at = 0; break;
        case EnumLabyrinthTimeStep::Chanllenge: at = 1; break;
        case EnumLabyrinthTimeStep::Rest: at = 2; break;
        case EnumLabyrinthTimeStep::Close:
        case EnumLabyrinthTimeStep::SettleMent: at = 3; break;
        default: return {};
    }
    return at < texts.size() ? texts[at] : std::string();
}

// From one full day on, only the days are shown: 93784 seconds give 1 day and drop the remaining
// hours. Below that the clock is shown: 7384 seconds give 2 hours, 3 minutes and 4 seconds. A
// negative span counts as zero.
std::string Module_Labyrinth::GetTimeString(std::chrono::seconds span) const {
    const int64_t total = std::max<int64_t>(0, span.count());
    const int64_t days = total / 86400;
    if (days >= 1) return FormatFunctions::Format(timeFormat.size() > 1 ? timeFormat[1] : std::string(), days);
    return FormatFunctions::Format(timeFormat.empty() ? std::string() : timeFormat[0], total / 3600, total / 60 % 60,
                                   total % 60);
}

// ---- unlocking, entering, leaving ----

void Module_Labyrinth::SendUnlockLabyrinth() {
    // One request per visit: repeated clicks are ignored until InitLabyrinthData lowers the flag.
    if (m_sendUnlockMsg) return;
    m_sendUnlockMsg = true;
    Send(net::PacketObject::Create<net::CsMazeUnlock>());
}

void Module_Labyrinth::_Packet(net::ScMazeUnlock&) { SendLabyrinthOpenTime(); }

void Module_Labyrinth::SendLabyrinthEnter() {
    if (pmazeInfo) {
        // Entered and not left (back from a fight): the held answer loads the map again.
        auto replay = net::PacketObject::Create<net::ScMazeEnterScene>();
        // The replay goes through the normal handler, so rewards, labyrinth record, level load and
        // event are handled exactly as for an answer from the server. It carries a copy, since the
        // handler replaces pmazeInfo while it reads the message.
        replay->result = 0;
        replay->mazeInfo = pmazeInfo->Clone();
        _Packet(*replay);
        replay->Destroy();
        return;
    }
    // Chanllenge and Rest let the player through, and so does Ready once its rest time has reached
    // 0. Ready with 90 seconds left, or Close with its -1, opens the countdown window instead.
    if (currentLabyrinthStep != EnumLabyrinthTimeStep::Chanllenge && openTimeInterval() != 0) {
        ui::Window::ShowAsync(Window_Countdown::kName);
        return;
    }
    if (std::dynamic_pointer_cast<Level_Labyrinth>(level::Level::current)) {
        global::Module_Global::ShowMessage(kLabyrinthText, 44);
        return;
    }
    // Old players, props and reports go before the request, so the records filled by the answers
    // belong to the new visit only.
    InitLabyrinthData();
    Send(net::PacketObject::Create<net::CsMazeEnterScene>());
}

void Module_Labyrinth::_Packet(net::ScMazeEnterScene& p) {
    core::Logger::LogInfo("收到enter 回复 result = {0}", p.result);
    int8_t result = p.result;
    if (result != 0) {
        ShowErrorTip(10007, result);
    } else if (!p.mazeInfo || boot::ConfigManager::GetAll<LabyrinthInfo>().empty()) {
        // A success without the labyrinth's settings, or with no labyrinth record to show, cannot be entered.
        core::Logger::LogError("labyrinth enter answer is unusable: {0}",
                               p.mazeInfo ? "config_labyrinthInfo has no record" : "it carries no mazeInfo");
        // The local failure is turned into a non-zero result, so listeners to the event at the end
        // see a refused entry and not a success without a level.
        result = -1;
    } else {
        areaRewardDic.clear();
        // Each area gets an entry even when it has no reward, and the loop that follows uses these
        // entries to tell valid areas from others.
        for (auto area :
             {EnumLabyrinthArea::DemotionArea, EnumLabyrinthArea::RelegationArea, EnumLabyrinthArea::PromotionArea})
            areaRewardDic[area];
        // Rewards are matched by position, starting at PromotionArea and going down one enum value
        // each time. The counter moves for a null reward too, so the ones after it keep their
        // area. Rewards beyond the known areas are skipped.
        int32_t key = static_cast<int32_t>(EnumLabyrinthArea::PromotionArea);
        for (const auto& reward : p.mazeInfo->rewardList) {
            const auto it = areaRewardDic.find(static_cast<EnumLabyrinthArea>(key--));
            if (it == areaRewardDic.end() || !reward) continue;
            const auto items = GetPItem2FromPreward(*reward);
            it->second.insert(it->second.end(), items.begin(), items.end());
        }
        pmazeInfo = p.mazeInfo->Clone();
        core::Logger::LogDetail("maze id ={0},maxLayer = {1},rise ={2},keep = {3},down = {4}  level  = {5}",
                                pmazeInfo->mazeId, pmazeInfo->mazeMaxLayer, pmazeInfo->riseNum, pmazeInfo->keepNum,
                                pmazeInfo->downNum, pmazeInfo->mazeLevel);
        labyrinthInfo = boot::ConfigManager::Get<LabyrinthInfo>(currentLabyrinthID());
        if (!labyrinthInfo) {
            // Falling back to the first record lets the map load even when the id is unknown. The
            // check above has made sure that there is at least one record.
            labyrinthInfo = boot::ConfigManager::GetAll<LabyrinthInfo>().front();
            core::Logger::LogError("cannot finded a labyrinth info with Id {0},we will use id = {1} to instead of",
                                   currentLabyrinthID(), labyrinthInfo ? labyrinthInfo->ID : -1);
        }
        LABYRINTH_LEVEL_ID = labyrinthInfo->levelId;
        // Comes after labyrinthInfo is set, because the level reads its effects and its trigger
        // from that record while it loads.
        core::Game::LoadLevel(LABYRINTH_LEVEL_ID, true);
    }
    DispatchModuleEvent(EventEnterlabyrinth, result, true);
}

// Turns the counters of a reward into item entries, so that they can be listed beside real items.
// With 500 coins, no diamonds and one listed item the result is type 1 with 500, then that item.
// Counters of zero or less are left out, and listed items are shared, not copied.
std::vector<std::shared_ptr<net::PItem2>> Module_Labyrinth::GetPItem2FromPreward(const net::PReward& reward) {
    std::vector<std::shared_ptr<net::PItem2>> items;
    const auto add = [&items](uint16_t id, int64_t num) {
        if (num <= 0) return;
        auto item = net::PacketObject::Create<net::PItem2>();
        item->itemTypeId = id;
        item->num = static_cast<uint32_t>(num);
        items.push_back(item);
    };
    add(1, reward.coin);
    add(2, reward.diamond);
    add(8, reward.score);
    add(15, reward.fatigue);
    for (const auto& item : reward.rewardList)
        if (item) items.push_back(item);
    return items;
}

// Clearing first also drops pmazeInfo; if it were kept, the next enter would replay the old answer
// although the player has left.
void Module_Labyrinth::SendExitLabyrinth() {
    InitLabyrinthData();
    Send(net::PacketObject::Create<net::CsMazeSceneCancel>());
}

void Module_Labyrinth::ShowErrorTip(int32_t configId, int8_t result) {
    if (result == 0) return;
    core::Logger::LogDetail("错误提示 config_text_id = {0},result = {1}", configId, result);
    const auto table = boot::ConfigManager::Get<ConfigText>(configId);
    if (!table) return;
    // Results count from 1 and text rows from 0, so result 2 shows row 1. An empty row shows
    // nothing.
    const std::string text = (*table)[result - 1];
    if (!text.empty()) global::Module_Global::ShowMessage(text, -1.0f);
}

// ---- players ----

void Module_Labyrinth::SendLabyrinthSelfInfo() { Send(net::PacketObject::Create<net::CsMazeSelfInfo>()); }

void Module_Labyrinth::SendLabyrinthPlayers() { Send(net::PacketObject::Create<net::CsMazeScenePlayer>()); }

void Module_Labyrinth::SendPlayerPos(const engine::Vector3& pos) {
    auto msg = net::PacketObject::Create<net::CScMazeScenePlayerMove>();
    msg->roleId = OwnRoleId();
    msg->pos = net::ToPPostion(pos);
    Send(msg);
}

// Returns the stored record itself, not a copy, so handlers change the lists through it. After a
// change of layer the caller has to run RefreshCurrentAllPlayers, or order and areas no longer
// fit.
std::shared_ptr<net::PMazePlayer> Module_Labyrinth::GetTargetPlayer(uint64_t roleId) const {
    for (const auto& [area, list] : areaPlayerDic.areas)
        for (const auto& p : list)
            if (p && p->roleId == roleId) return p;
    return nullptr;
}

std::shared_ptr<net::PMazePlayer> Module_Labyrinth::GetSelfMazeData() const { return GetTargetPlayer(OwnRoleId()); }

EnumLabyrinthArea Module_Labyrinth::GetPlayerArea(uint64_t roleId) const {
    for (const auto& [area, list] : areaPlayerDic.areas)
        for (const auto& p : list)
            if (p && p->roleId == roleId) return area;
    // A role that is not listed is reported as DemotionArea as well; GetTargetPlayer tells the two
    // cases apart.
    return EnumLabyrinthArea::DemotionArea;
}

// Counts on through the areas from best to worst: with three players in promotion, the second one
// in relegation has rank 5. The order is spelled out here and does not depend on how the areas are
// stored.
int32_t Module_Labyrinth::GetPlayerRank(uint64_t roleId) const {
    int32_t rank = 0;
    for (auto area :
         {EnumLabyrinthArea::PromotionArea, EnumLabyrinthArea::RelegationArea, EnumLabyrinthArea::DemotionArea}) {
        const auto* list = areaPlayerDic.Find(area);
        if (!list) continue;
        for (const auto& p : *list) {
            ++rank;
            if (p && p->roleId == roleId) return rank;
        }
    }
    return 0;  // not listed: no rank rather than the last place
}

// A state can hold several conditions at once, so the order of the tests decides. The own role
// always counts as Self, and a PVE fight wins over Battle, which keeps such players hidden on the
// map.
int32_t Module_Labyrinth::GetLabyrinthCreatureType(uint64_t roleId, uint8_t state) const {
    using T = LabyrinthCreature::LabyrinthCreatureType;
    if (roleId == OwnRoleId()) return static_cast<int32_t>(T::Self);
    if (HasState(state, EnumLabyrinthPlayerState::InPveBattle)) return static_cast<int32_t>(T::InPveBattle);
    if (HasState(state, EnumLabyrinthPlayerState::Battle)) return static_cast<int32_t>(T::InLabyrinth);
    return static_cast<int32_t>(T::OutLabyrinth);
}

std::vector<EnumLabyrinthPlayerState> Module_Labyrinth::GetLabyPlayerAllStates(int32_t state) {
    std::vector<EnumLabyrinthPlayerState> states;
    for (auto s :
         {EnumLabyrinthPlayerState::Idle, EnumLabyrinthPlayerState::Battle, EnumLabyrinthPlayerState::SneakProtect,
          EnumLabyrinthPlayerState::ForceRest, EnumLabyrinthPlayerState::ProtectByBell})
        if (HasState(state, s)) states.push_back(s);
    return states;
}

std::string Module_Labyrinth::GetLabyPlayerAllStateStr(int32_t state) {
    std::string out;
    for (auto s : GetLabyPlayerAllStates(state)) out += core::EnumToString(s) + "   ";
    return out;
}

// Builds the worn outfit from the equipped items. If two items go to the same slot the later one
// wins, and without the equip module the outfit comes back empty, not null.
std::shared_ptr<net::PFashion> Module_Labyrinth::GetSelfFashion() {
    using items::FashionSubType;
    auto f = net::PacketObject::Create<net::PFashion>();
    const auto equip = items::Module_Equip::instance();
    if (!equip) return f;
    for (const auto& item : equip->currentDressClothes()) {
        const auto info = item ? boot::ConfigManager::Get<items::PropItemInfo>(item->itemTypeId) : nullptr;
        if (!info) continue;
        const uint16_t id = item->itemTypeId;
        if (info->itemType == items::PropType::Weapon) {
            (info->subType == static_cast<int32_t>(items::WeaponSubType::Gun) ? f->gun : f->weapon) = id;
            continue;
        }
        if (info->itemType != items::PropType::FashionCloth) continue;
        switch (static_cast<FashionSubType>(info->subType)) {
            // A suit of two or four pieces goes into the clothes slot alone.
            case FashionSubType::UpperGarment:
            case FashionSubType::TwoPieceSuit:
            case FashionSubType::FourPieceSuit: f->clothes = id; break;
            case FashionSubType::Pants: f->trousers = id; break;
            case FashionSubType::Glove: f->glove = id; break;
            case FashionSubType::Shoes: f->shoes = id; break;
            case FashionSubType::Hair: f->hair = id; break;
            case FashionSubType::Accessory: f->ornaments = id; break;
            case FashionSubType::ClothGuise: f->guiseId = id; break;
            default: break;
        }
    }
    return f;
}

// Dresses a player whose outfit did not arrive, using config items that fit its proto and, for the
// gun, its gender. A slot with no matching item stays 0.
std::shared_ptr<net::PFashion> Module_Labyrinth::GetRandomFashion(uint8_t gender, uint8_t proto) {
    using items::PropType;
    auto f = net::PacketObject::Create<net::PFashion>();
    const auto all = boot::ConfigManager::GetAll<items::PropItemInfo>();
    const auto pick = [&all](const std::function<bool(const items::PropItemInfo&)>& match) -> uint16_t {
        std::vector<uint16_t> found;
        for (const auto& i : all)
            if (i && (i->itemType == PropType::Weapon || i->itemType == PropType::FashionCloth) && match(*i))
                found.push_back(static_cast<uint16_t>(i->ID));
        if (found.empty()) return 0;
        const auto at = static_cast<std::size_t>(engine::Random::Range(0.0f, static_cast<float>(found.size())));
        // Guards the case that the random value equals its upper bound: with five candidates, 5.0
        // would index past the end and is brought back to 4.
        return found[std::min(at, found.size() - 1)];
    };
    const auto cloth = [proto](int32_t sub) {
        return [proto, sub](const items::PropItemInfo& i) {
            return i.itemType == PropType::FashionCloth && i.subType == sub && i.IsValidVocation(proto);
        };
    };
    f->weapon = pick([proto](const items::PropItemInfo& i) {
        return i.itemType == PropType::Weapon && i.subType == proto && i.IsValidVocation(proto);
    });
    if (f->weapon == 0) {
        core::Logger::LogError("cannot finded a valid weapon with proto {0}", proto);
        // Without a main weapon the rest is not picked, and the outfit stays empty.
        return f;
    }
    // Sex 2 is accepted for both genders.
    f->gun = pick([gender](const items::PropItemInfo& i) {
        return i.itemType == PropType::Weapon && i.subType == static_cast<int32_t>(items::WeaponSubType::Gun) &&
               (i.sex == gender || i.sex == 2);
    });
    const uint16_t suit = pick(cloth(static_cast<int32_t>(items::FashionSubType::FourPieceSuit)));
    // One four-piece suit is written to all four body slots, so the parts match each other.
    f->clothes = f->trousers = f->glove = f->shoes = suit;
    f->hair = pick(cloth(static_cast<int32_t>(items::FashionSubType::Hair)));
    f->ornaments = pick(cloth(static_cast<int32_t>(items::FashionSubType::Accessory)));
    return f;
}

// Expects the list sorted by SortByRank and free of null records. It is taken by value, so it
// survives the clearing of the areas it was built from. With an empty list or no pmazeInfo the
// current areas stay as they are.
void Module_Labyrinth::RefreshAreaPlayers(PlayerList all) {
    if (all.empty() || !pmazeInfo) return;
    areaPlayerDic.areas.clear();
    PlayerList promotion, keep, demotion;
    std::size_t at = 0;
    // With riseNum 2, keepNum 3 and layers 9, 7, 5, 3, 0, 0, promotion gets 9 and 7, the next area
    // 5 and 3, demotion the two zeros. Players on layer 0 are never promoted; because the list is
    // sorted, the first zero ends the loop.
    for (; at < all.size() && at < pmazeInfo->riseNum; ++at) {
        if (all[at]->mazeLayer == 0) break;
        promotion.push_back(all[at]);
    }
    at = promotion.size();
    const bool firstLevel = pmazeInfo->mazeLevel == 1;
    for (std::size_t i = at; i < all.size() && i < at + pmazeInfo->keepNum; ++i) {
        // On the first maze level layer 0 does not end the loop, so in the same example the middle
        // area also takes one of the zeros and only one is left for demotion.
        if (all[i]->mazeLayer == 0 && !firstLevel) break;
        keep.push_back(all[i]);
    }
    // Takes whoever is left, so no player drops out of the lists however small the two quotas are.
    demotion.assign(all.begin() + static_cast<std::ptrdiff_t>(promotion.size() + keep.size()), all.end());
    core::Logger::LogDetail(" 晋级区有 {0}人  ", promotion.size());
    core::Logger::LogDetail(" 保级区有 {0}人  ", keep.size());
    core::Logger::LogDetail(" 降级区有 {0}人  ", demotion.size());
    // Stored from best to worst, so that All gives the players back in rank order.
    areaPlayerDic.areas.emplace_back(EnumLabyrinthArea::PromotionArea, std::move(promotion));
    areaPlayerDic.areas.emplace_back(EnumLabyrinthArea::RelegationArea, std::move(keep));
    areaPlayerDic.areas.emplace_back(EnumLabyrinthArea::DemotionArea, std::move(demotion));
}

void Module_Labyrinth::RefreshCurrentAllPlayers() {
    auto all = areaPlayerDic.All();
    SortByRank(all);
    RefreshAreaPlayers(std::move(all));
}

// The own layer is kept twice, in the self info and in the player list. This copies the first over
// the second and then sorts again, since a new layer can move the player to another area.
void Module_Labyrinth::UpdateSelfLayerToPlayerPanel() {
    const uint64_t own = OwnRoleId();
    if (m_labyrinthSelfInfo)
        for (auto& [area, list] : areaPlayerDic.areas)
            for (auto& p : list)
                if (p && p->roleId == own) {
                    p->mazeLayer = m_labyrinthSelfInfo->mazeLayer;
                    break;
                }
    RefreshCurrentAllPlayers();
}

void Module_Labyrinth::_Packet(net::ScMazeSelfInfo& p) {
    // Both rates go through ServerRate before the clone, so the stored record holds the same
    // values as the log.
    p.healthRate = ServerRate(p.healthRate, "health rate");
    p.angerRate = ServerRate(p.angerRate, "anger rate");
    m_labyrinthSelfInfo = p.Clone();
    core::Logger::LogDetail("收到自己的信息，hp ={0},anger = {1},layer = {2},all state = {3}", p.healthRate,
                            p.angerRate, p.mazeLayer, GetLabyPlayerAllStateStr(p.mazeState));
    if (!p.attackProps.empty()) core::Logger::LogDetail("收到自己的信息，props ={0}", PropList(p.attackProps));
    InitLabyrinthTrapDic(p.trapProps);
    UpdateSelfLayerToPlayerPanel();
    DispatchPlayers();
    DispatchSelf();
}

void Module_Labyrinth::_Packet(net::ScMazePlayerHp& p) {
    p.curHp = ServerRate(p.curHp, "health rate");
    if (m_labyrinthSelfInfo) m_labyrinthSelfInfo->healthRate = p.curHp;
    core::Logger::LogInfo("玩家血量推送   当前血量{0}%", p.curHp);
    DispatchSelf();
}

void Module_Labyrinth::_Packet(net::ScMazeScenePlayer& p) {
    const uint64_t own = OwnRoleId();
    PlayerList all = areaPlayerDic.All();
    PlayerList added;
    for (const auto& received : p.playerList) {
        if (!received) continue;
        auto copy = received->Clone();
        // Merges instead of replacing: with A and B known and a message with B and C, the result
        // is A, the new B, and C. Players the message does not name are kept.
        const auto it = std::find_if(all.begin(), all.end(), [&](const auto& r) { return r->roleId == copy->roleId; });
        if (it != all.end()) *it = copy;
        else added.push_back(copy);
    }
    all.insert(all.end(), added.begin(), added.end());
    bool hasOwn = false;
    for (auto& r : all) {
        if (r->roleId != own) continue;
        // The self info takes precedence over the layer in the received list, so the own rank
        // agrees with what the player sees elsewhere.
        if (!hasOwn && m_labyrinthSelfInfo) r->mazeLayer = m_labyrinthSelfInfo->mazeLayer;
        hasOwn = true;
    }
    for (auto& r : all) {
        if (r->fashion) continue;
        core::Logger::LogError("roleId = {0} roleName = {1} fashion data is null", r->roleId, r->roleName);
        // The avatar and its assets are built from the outfit, so a gap is filled here: from the
        // worn items for the own role, at random for others.
        r->fashion = r->roleId == own ? GetSelfFashion() : GetRandomFashion(r->gender, r->roleProto);
    }
    if (!hasOwn) {
        // The server left the own role out: the list always shows it.
        auto self = net::PacketObject::Create<net::PMazePlayer>();
        self->roleId = own;
        if (const auto player = player::Module_Player::instance()) {
            if (player->roleInfo()) self->roleName = player->roleInfo()->roleName;
            self->roleProto = static_cast<uint8_t>(player->proto());
            self->gender = static_cast<uint8_t>(player->gender());
        }
        // Until the self info has arrived the own role is listed on layer 0;
        // UpdateSelfLayerToPlayerPanel corrects it when that message comes.
        self->mazeLayer = m_labyrinthSelfInfo ? m_labyrinthSelfInfo->mazeLayer : 0;
        self->lastMazeLevel = 0;
        self->mazeState = static_cast<uint8_t>(EnumLabyrinthPlayerState::Battle);
        self->fashion = GetSelfFashion();
        if (const auto pets = pet::Module_Pet::instance())
            if (const auto fighting = pets->FightingPet(); fighting && fighting->Item)
                self->pet = fighting->Item->Clone();
        all.push_back(self);
    }
    SortByRank(all);
    RefreshAreaPlayers(std::move(all));
    DispatchPlayers();
    // Comes after the areas are rebuilt, because the level creates its avatars from them as soon
    // as it gets this event.
    DispatchModuleEvent(EventCreatePlayers);
}

void Module_Labyrinth::_Packet(net::ScMazePlayerState& p) {
    const uint64_t own = OwnRoleId();
    bool ownChanged = false;
    for (const auto& entry : p.state) {
        if (!entry) continue;
        if (entry->roleId == own) {
            if (m_labyrinthSelfInfo) m_labyrinthSelfInfo->mazeState = static_cast<uint8_t>(entry->state);
            ownChanged = true;
        }
        // The own role passes through here too: its state is kept in the self info and in the
        // player list, and both have to change.
        if (auto r = GetTargetPlayer(entry->roleId)) {
            r->mazeState = static_cast<uint8_t>(entry->state);
            core::Logger::LogDetail("{0}  的状态修改成 {1}", r->roleName, GetLabyPlayerAllStateStr(r->mazeState));
        }
    }
    if (ownChanged) DispatchSelf();
    DispatchPlayers();
    // A copy travels with the event, sent after the records are updated. It goes out even when no
    // listed player was affected.
    DispatchModuleEvent(EventPlayerStateChange, std::static_pointer_cast<net::PacketObject>(p.Clone()));
}

void Module_Labyrinth::_Packet(net::ScMazePlayerLayer& p) {
    if (m_labyrinthSelfInfo && p.roleId == OwnRoleId()) {
        m_labyrinthSelfInfo->mazeLayer = p.curLayer;
        DispatchSelf();
    }
    if (auto r = GetTargetPlayer(p.roleId)) {
        r->mazeLayer = p.curLayer;
        // The arrival time decides between players on the same layer, so it has to be stored
        // before the lists are sorted again.
        r->layerTime = static_cast<int32_t>(p.time);
    }
    RefreshCurrentAllPlayers();
    DispatchPlayers();
}

void Module_Labyrinth::_Packet(net::CScMazeScenePlayerMove& p) {
    // Keeps the record current even while the level has no walker for this role.
    if (auto r = GetTargetPlayer(p.roleId); r && p.pos) r->pos = p.pos->Clone();
    DispatchModuleEvent(EventPlayerPosChange, std::static_pointer_cast<net::PacketObject>(p.Clone()));
}

// ---- props and traps ----

void Module_Labyrinth::SendLabyrinthProps() {
    // Asks the server only while nothing is held; otherwise the held props are sent to listeners
    // at once. In both cases the caller waits for the same event.
    if (m_labyrinthPropDic.empty()) Send(net::PacketObject::Create<net::CsMazePropInfo>());
    else DispatchModuleEvent(EventRefreshProps, m_labyrinthPropDic);
}

void Module_Labyrinth::_Packet(net::ScMazePropInfo& p) {
    for (const auto& item : p.mazeProps)
        if (item) m_labyrinthPropDic[item->itemTypeId] = item->Clone();
    DispatchModuleEvent(EventRefreshProps, m_labyrinthPropDic);
}

void Module_Labyrinth::_Packet(net::ScMazePropChange& p) {
    const auto it = m_labyrinthPropDic.find(p.propId);
    if (it != m_labyrinthPropDic.end()) {
        // The number is the new total, not a difference: with five held, a 3 leaves three and a 0
        // removes the entry.
        if (p.num == 0) m_labyrinthPropDic.erase(it);
        else it->second->num = p.num;
    } else {
        auto item = net::PacketObject::Create<net::PItem2>();
        item->itemTypeId = p.propId;
        item->num = p.num;
        m_labyrinthPropDic[p.propId] = item;
    }
    DispatchModuleEvent(EventPropChange, m_labyrinthPropDic);
}

void Module_Labyrinth::SendUseTrapProp(uint16_t propId) {
    auto msg = net::PacketObject::Create<net::CsUseTrapProp>();
    msg->propId = propId;
    msg->mazeLayer = m_labyrinthSelfInfo ? m_labyrinthSelfInfo->mazeLayer : 0;
    // Kept until the answer arrives, because AddTrapToLabyrinth takes the prop and the layer from
    // it.
    m_lastUseTrapProp = msg->Clone();
    Send(msg);
}

namespace {
void ShowUseSuccess() {
    global::Module_Global::ShowMessage(kPublicText, 28);
    settings::AudioManager::PlaySound(settings::AudioInLogicInfo::audioConst()->clickToSucc);
}
}  // namespace

void Module_Labyrinth::_Packet(net::ScUseTrapProp& p) {
    if (p.result != 0) return ShowErrorTip(10009, p.result);
    AddTrapToLabyrinth();
    ShowUseSuccess();
}

void Module_Labyrinth::AddTrapToLabyrinth() {
    if (!m_lastUseTrapProp) return;
    // One trap per layer: a new one replaces the old entry. The request is dropped afterwards, so
    // a second success answer without a new request adds nothing.
    m_labyrinthTrapDic[m_lastUseTrapProp->mazeLayer] = m_lastUseTrapProp->propId;
    DispatchModuleEvent(EventRefreshUseButtonState);
    m_lastUseTrapProp.reset();
}

void Module_Labyrinth::SendUsePlayerProp(uint16_t propId, uint64_t roleId) {
    auto msg = net::PacketObject::Create<net::CsUsePlayerProp>();
    msg->propId = propId;
    msg->roleId = roleId;
    Send(msg);
}

void Module_Labyrinth::_Packet(net::ScUsePlayerProp& p) {
    if (p.result != 0) return ShowErrorTip(10008, p.result);
    ShowUseSuccess();
}

// Writes only the layers it is given; entries for other layers stay.
void Module_Labyrinth::InitLabyrinthTrapDic(const std::vector<std::shared_ptr<net::PMazeTrapInfo>>& traps) {
    for (const auto& t : traps)
        if (t) m_labyrinthTrapDic[t->mazelayer] = t->trapProp;
}

void Module_Labyrinth::_Packet(net::ScMazeTrapChange& p) {
    // Erasing a layer that holds no trap has no effect.
    if (p.trapInfo) m_labyrinthTrapDic.erase(p.trapInfo->mazelayer);
}

void Module_Labyrinth::_Packet(net::ScMazeEffectPropChange& p) {
    if (p.propIds.empty()) return;
    if (!m_labyrinthSelfInfo) {
        core::Logger::LogError("recv ScMazeEffectPropChange msg but the self info is null.......");
        return;
    }
    // The received list replaces the held one as a whole.
    m_labyrinthSelfInfo->attackProps = p.propIds;
    DispatchModuleEvent(EventRefreshSelfAttackProp, std::static_pointer_cast<net::PacketObject>(m_labyrinthSelfInfo));
    core::Logger::LogInfo("ScMazeEffectPropChange，props ={0}", PropList(p.propIds));
}

// ---- challenge ----

void Module_Labyrinth::SendChallengeLabyrinth() {
    // Only the rest step is refused on the client; for other steps the answer's result decides.
    if (currentLabyrinthStep == EnumLabyrinthTimeStep::Rest) {
        global::Module_Global::ShowMessage(10010, 6);
        return;
    }
    auto msg = net::PacketObject::Create<net::CsMazeChallenge>();
    msg->layer = 0;
    Send(msg);
}

void Module_Labyrinth::_Packet(net::ScMazeChallenge& p) {
    if (p.result != 0) return ShowErrorTip(10005, p.result);
    if (!p.propIds.empty()) core::Logger::LogDetail("挑战触发的道具有 props ={0}", PropList(ToIds(p.propIds)));
    // The PVE module gets stage, props and time limit before the event goes out, so a listener
    // that starts the stage finds them ready.
    if (auto pve = stage::Module_PVE::instance()) pve->OnScLabyrinthChallenge(p.stageId, p.propIds, p.overTimes);
    DispatchModuleEvent(EventChallengeLabyrinth, p.stageId);
}

void Module_Labyrinth::SendChallengeLabyrinthOver(float, float, stage::PVEOverState overState) {
    auto msg = net::PacketObject::Create<net::CsMazeChallengeOver>();
    const auto pve = stage::Module_PVE::instance();
    msg->overData = pve ? pve->GetPveDatas() : net::PacketObject::Create<net::PPveOverData>();
    // A lost fight reports no anger, whatever the player had at its end.
    if (overState == stage::PVEOverState::GameOver && msg->overData) msg->overData->anger = 0;
    msg->overState = static_cast<uint8_t>(overState);
    // The answer handler takes health and anger from this copy, since they are not read from the
    // answer. The mark set next stays until that answer or a reset of the game data.
    m_lastSendOverMsg = msg->Clone();
    m_awaitedOver.emplace();
    Send(msg);
}

void Module_Labyrinth::_Packet(net::ScMazeChallengeOver& p) {
    m_awaitedOver.reset();
    auto pve = stage::Module_PVE::instance();
    if (p.result != 0) {
        ShowErrorTip(10004, p.result);
    } else {
        if (pve) {
            if (p.reward) pve->settlementReward = p.reward->Clone();
            // These settlement values are not filled by the labyrinth, so they are reset;
            // otherwise the settlement could show those of another stage.
            pve->addFriendPoint = 0;
            pve->settlementStar = 0;
            pve->settlementTask.reset();
        }
        // Only a won fight writes its health and anger back to the self info. They come from the
        // report that was sent, and the players are sorted again afterwards.
        if (m_lastSendOverMsg && m_lastSendOverMsg->overState == static_cast<uint8_t>(stage::PVEOverState::Success) &&
            m_lastSendOverMsg->overData) {
            if (m_labyrinthSelfInfo) {
                m_labyrinthSelfInfo->healthRate = m_lastSendOverMsg->overData->health;
                m_labyrinthSelfInfo->angerRate = m_lastSendOverMsg->overData->anger;
            }
            core::Logger::LogDetail("结算消息重置血量和怒气health = {0},anger = {1}",
                                    m_lastSendOverMsg->overData->health, m_lastSendOverMsg->overData->anger);
            UpdateSelfLayerToPlayerPanel();
        }
    }
    DispatchModuleEvent(EventChallengeOver);
    // The stage level waits for this answer to end its fight.
    if (auto level = std::dynamic_pointer_cast<stage::Level_PVE>(level::Level::current)) level->HandleToPVERecvMsg();
    m_lastSendOverMsg.reset();
    // The props counted for this fight only, so they go after a refused result as well.
    if (pve) pve->labyrinthBuffPropIds.clear();
}

// ---- sneak ----

void Module_Labyrinth::SendLabyrinthSneak(const std::shared_ptr<net::PMazePlayer>& player) {
    if (!player) return;
    auto msg = net::PacketObject::Create<net::CsMazeSneak>();
    msg->uid = player->roleId;
    // Remembered because the closing answer gives a layer but its handler needs to know whose
    // record to change.
    lastSneakPlayer = player;
    Send(msg);
}

void Module_Labyrinth::_Packet(net::ScMazeSneak& p) {
    if (p.result != 0) return ShowErrorTip(10006, p.result);
    if (auto pve = stage::Module_PVE::instance()) {
        pve->isSendWin = false;
        pve->reopenPanelType(stage::PVEReOpenPanel::Labyrinth);
    }
    // The flags of an earlier duel are lowered before the new one is announced; a leftover
    // sneakOverSent would make QuitSneakDuel do nothing. A refused duel returns above and changes
    // none of them.
    isSneakSuccess = false;
    sneakOverSent = false;
    sneakLeft = false;
    sneakPlayerDetail = p.Clone();
    DispatchModuleEvent(EventSneakPlayer);
}

void Module_Labyrinth::SendLabyrinthSneakOver(stage::PVEOverState state) {
    auto msg = net::PacketObject::Create<net::CsMazeSceneSneakOver>();
    msg->overState = static_cast<uint8_t>(state);
    core::Logger::LogDetail("偷袭完成，发送的偷袭状态是{0}", core::EnumToString(state));
    // The handler of the answer needs the outcome to know whether the message concerns the
    // opponent's layer or the own health. The second flag keeps QuitSneakDuel from reporting the
    // same duel twice.
    isSneakSuccess = state == stage::PVEOverState::Success;
    sneakOverSent = true;
    Send(msg);
}

void Module_Labyrinth::QuitSneakDuel() {
    if (!sneakPlayerDetail || sneakOverSent) return;
    // Has to be set before the report is sent: the answer handler uses it to end the duel directly
    // instead of waiting for a settlement.
    sneakLeft = true;
    SendLabyrinthSneakOver(stage::PVEOverState::GameOver);
}

void Module_Labyrinth::_Packet(net::ScMazeSceneSneakOver& p) {
    p.curHp = ServerRate(p.curHp, "health rate after a sneak");
    // After a success the opponent falls to the given layer, for example from 6 to 4, and the own
    // health is left alone. Otherwise nobody moves and the own health takes the given value.
    if (isSneakSuccess) {
        if (lastSneakPlayer)
            if (auto r = GetTargetPlayer(lastSneakPlayer->roleId)) {
                core::Logger::LogDetail("偷袭成功，玩家{0} 从{1}掉落到{2}层", r->roleName, r->mazeLayer, p.curLayer);
                r->mazeLayer = p.curLayer;
            }
    } else if (m_labyrinthSelfInfo) {
        m_labyrinthSelfInfo->healthRate = p.curHp;
    }
    core::Logger::LogDetail("偷袭后，自己的血量变为{0}%", m_labyrinthSelfInfo ? m_labyrinthSelfInfo->healthRate : 0.0f);
    // The opponent may have lost places, so ranks and areas are worked out again before listeners
    // are told.
    RefreshCurrentAllPlayers();
    DispatchModuleEvent(EventSneakOver);
    // The duel level waits for this answer to end its fight; a duel already left (its level may still be current
    // while the map loads) has no settlement to forget it.
    auto duel = std::dynamic_pointer_cast<combat::Level_Sneak>(level::Level::current);
    if (duel && !sneakLeft) duel->OnSneakOver();
    else OnSneakSettleOver();
}

// The one place where a duel is forgotten, reached from the settlement or straight from the
// answer. With sneakPlayerDetail gone, QuitSneakDuel returns at once.
void Module_Labyrinth::OnSneakSettleOver() {
    sneakPlayerDetail.reset();
    lastSneakPlayer.reset();
    isSneakSuccess = false;
    sneakOverSent = false;
    sneakLeft = false;
}

// ---- reports ----

void Module_Labyrinth::SendRequestBattleReports() {
    // One request per visit. Later calls send the held reports to listeners, which ScMazeNewReport
    // keeps current; while the first answer is still on its way that list may be empty.
    if (m_isSendBattleReport) return DispatchModuleEvent(EventBattleReport, labyrinthReports);
    m_isSendBattleReport = true;
    Send(net::PacketObject::Create<net::CsMazeBattleReport>());
}

void Module_Labyrinth::_Packet(net::ScMazeBattleReport& p) {
    labyrinthReports.clear();
    for (const auto& r : p.reports) {
        // Checked before each report is added, so the first kMaxReports entries are kept. Null
        // entries do not use up a place.
        if (labyrinthReports.size() >= kMaxReports) break;
        if (r) labyrinthReports.push_back(r->Clone());
    }
    DispatchModuleEvent(EventBattleReport, labyrinthReports);
}

void Module_Labyrinth::_Packet(net::ScMazeNewReport& p) {
    if (!p.report) return;
    // New reports go to the front, so cutting the list to its limit drops the one at the back.
    labyrinthReports.insert(labyrinthReports.begin(), p.report->Clone());
    if (labyrinthReports.size() > kMaxReports) labyrinthReports.resize(kMaxReports);
    if (p.report->reportType == static_cast<uint8_t>(EnumLabyrinthReportType::SelfBombExplode)) {
        core::Logger::LogDetail("收到自己身上的炸弹爆炸了....");
        // The exploded bomb changed the own role, but the report does not carry the new values, so
        // they are requested.
        SendLabyrinthSelfInfo();
    }
    DispatchModuleEvent(EventRefreshReport, labyrinthReports);
}

const bool Module_Labyrinth::kDeveloperRequests = GAME_DEV_TOOLS != 0;

void Module_Labyrinth::SendRequestTestData() {
#if GAME_DEV_TOOLS
    auto msg = net::PacketObject::Create<net::CsRoleGm>();
    msg->gmType = 3;
    msg->args.clear();
    // Each labyrinth prop becomes one argument of id and count: an item with ID 5001 gives
    // 5001,10. In a build without the developer tools the method does nothing.
    for (const auto& item : boot::ConfigManager::GetAll<items::PropItemInfo>())
        if (item && item->itemType == items::PropType::LabyrinthProp)
            msg->args.push_back(FormatFunctions::Format("{0},{1}", item->ID, 10));
    Send(msg);
#endif
}

void Module_Labyrinth::DispatchClickEvent(const std::shared_ptr<LabyrinthCreature>& c) {
    DispatchModuleEvent(EventTriggerSceneCollider, c);
}

}  // namespace labyrinth
