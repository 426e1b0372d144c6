/*
 * Decides when a guide starts, walks it through its steps and records its end. Packets, opened
 * windows, loaded scenes and ended guides put conditions into m_cacheConditions;
 * _CheckTriggerGuide then shows the first entry of m_allGuideDic whose conditions are all cached.
 * Showing a guide locks the UI, loads its assets and refreshes the panels step by step until a
 * null step ends it, which adds new conditions and may start the next guide at once. The table
 * depends on the server's list of finished guides, so LoadGuide has to run first. The same list
 * decides which functions and buttons are unlocked.
 */
#include "features/guide/Module_Guide.h"

#include <algorithm>
#include <sstream>
#include <utility>

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "combat/creature/Creature.h"
#include "combat/levels/Level_Test.h"
#include "core/DelayEvents.h"
#include "core/EventManager.h"
#include "core/Handler.h"
#include "core/Live.h"
#include "core/Logger.h"
#include "core/ObjectManager.h"
#include "engine/scene/Engine.h"
#include "engine/time/Clock.h"
#include "engine/ui/CanvasGroup.h"
#include "features/global/Module_Global.h"
#include "features/guide/BaseRestrain.h"
#include "features/guide/GuidePanels.h"
#include "features/guide/UnlockFunctionBtn.h"
#include "features/guide/UnlockFunctionInfo.h"
#include "features/home/Module_Home.h"
#include "features/home/Window_Home.h"
#include "features/login/Module_TalkingData.h"
#include "features/player/Module_Player.h"
#include "level/Level.h"
#include "level/battle/Module_PVP.h"
#include "net/Session.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group10_OpenField.h"
#include "net/messages/Group11_Labyrinth.h"
#include "net/messages/Group15_Chase.h"
#include "net/messages/Group17_Daily.h"
#include "net/messages/Group21_Guide.h"
#include "net/messages/Records.h"
#include "stage/Module_PVE.h"
#include "stage/Module_PVEEvent.h"
#include "stage/SceneConditions.h"
#include "stage/SceneEventInfo.h"
#include "stage/StageInfo.h"
#include "ui/window/Window.h"

namespace guide {

// Story, interlude, forging and rune work is reached through these hooks, so this module needs
// none of those features' headers. Each hook carries its own qualified name as text.
core::Hook<void(int32_t storyId)> Module_Guide::Services::showStory{"Module_Guide::Services::showStory"};
core::Hook<std::vector<std::string>(int32_t storyId)> Module_Guide::Services::storyPreAssets{
    "Module_Guide::Services::storyPreAssets"};
core::Hook<void(int32_t storyId, int32_t guideId)> Module_Guide::Services::requestStoryProps{
    "Module_Guide::Services::requestStoryProps"};
core::Hook<void(const std::shared_ptr<GuideInfo::GuideItem>& item, std::function<void()> onClose)>
    Module_Guide::Services::openInterlude{"Module_Guide::Services::openInterlude"};
core::Hook<bool()> Module_Guide::Services::interludeActive{"Module_Guide::Services::interludeActive"};
core::Hook<void()> Module_Guide::Services::sendUnlockLabyrinth{"Module_Guide::Services::sendUnlockLabyrinth"};
core::Hook<void()> Module_Guide::Services::sendLabyrinthOpenTime{"Module_Guide::Services::sendLabyrinthOpenTime"};
core::Hook<void()> Module_Guide::Services::sendLabyrinthEnter{"Module_Guide::Services::sendLabyrinthEnter"};
core::Hook<bool()> Module_Guide::Services::isValidBordlandTime{"Module_Guide::Services::isValidBordlandTime"};
core::Hook<void()> Module_Guide::Services::enterBordlands{"Module_Guide::Services::enterBordlands"};
core::Hook<std::optional<std::vector<std::shared_ptr<net::PChaseTask>>>()> Module_Guide::Services::chaseTasks{
    "Module_Guide::Services::chaseTasks"};
core::Hook<void(int32_t taskType)> Module_Guide::Services::setChaseSkipType{"Module_Guide::Services::setChaseSkipType"};
core::Hook<int32_t()> Module_Guide::Services::lastChaseTaskId{"Module_Guide::Services::lastChaseTaskId"};
core::Hook<std::shared_ptr<engine::Canvas>(const std::shared_ptr<ui::Window>& window)>
    Module_Guide::Services::giftCanvas{"Module_Guide::Services::giftCanvas"};
core::Hook<void(int32_t itemTypeId)> Module_Guide::Services::setForgingEnhanceId{
    "Module_Guide::Services::setForgingEnhanceId"};
core::Hook<void(uint16_t itemTypeId)> Module_Guide::Services::excludeRuneSort{
    "Module_Guide::Services::excludeRuneSort"};
core::Hook<void(const std::shared_ptr<net::PItem2>& rune)> Module_Guide::Services::forceRune{
    "Module_Guide::Services::forceRune"};

namespace {

using CT = EnumGuideContitionType;

// Steps set the game's time scale to 0, and a scaled clock would stand still with it. Key
// durations and pause countdowns are therefore measured in real time.
float RealTime() { return engine::Time::realtimeSinceStartup(); }

void SetTimeScale(double v) { core::ObjectManager::timeScale(v); }

// Without a player module the level counts as 0, which is below every positive level limit.
int32_t PlayerLevel() {
    auto p = player::Module_Player::instance();
    return p ? p->level() : 0;
}

std::string KeyText(const std::vector<GuideConditionPtr>& key) {
    std::string s;
    for (const auto& c : key) s += "\n" + (c ? c->ToString() : std::string("null"));
    return s;
}

const std::vector<std::vector<int32_t>>& CombineFunctions() {
    static const std::vector<std::vector<int32_t>> groups = {{21, 22, 23, 24, 12}, {19, 20, 13}, {16, 17, 18, 14}};
    return groups;  // members first, the group's id last
}

std::string IdsText(const std::vector<int32_t>& ids) {
    std::string s;
    for (std::size_t i = 0; i < ids.size(); ++i) s += (i ? ";" : "") + std::to_string(ids[i]);
    return s;
}

}  // namespace

// Opening one of these windows does not count as a moment at which a guide's story may begin;
// CheckValidTriggerStoryWindow rejects them by name.
const std::vector<std::string>& Module_Guide::InvalidTriggerStoryWindows() {
    static const std::vector<std::string> names = {"window_alert",  "window_countdown",      "window_debug",
                                                   "window_gm",     "window_defaultloading", "window_name",
                                                   "window_sex",    "window_interlude",      "window_itemtip",
                                                   "window_charge", "window_gift",           "window_applyfriend"};
    return names;
}

// Read in both directions, from task type to window name and back. IsOpenWindowChase accepts the
// types -1 to 5, so a new row outside that range needs the test there widened too.
const std::vector<std::pair<int32_t, std::string>>& Module_Guide::CHASE_SUBWINDOW_DIC() {
    static const std::vector<std::pair<int32_t, std::string>> dic = {{-1, "chase_main"},    {0, "chase_emergency"},
                                                                     {1, "chase_easy"},     {2, "chase_difficult"},
                                                                     {3, "chase_active"},   {4, "chase_awake"},
                                                                     {5, "chase_nightmare"}};
    return dic;
}

// OnInputChanged reacts only to a changed key whose value is listed here. A change of 9 or 10, for
// instance, does not start the key time of a step.
const std::vector<int32_t>& Module_Guide::CHECK_KEYS() {
    static const std::vector<int32_t> keys = {1, 2, 3, 4, 5, 6, 7, 8, 11, 12};
    return keys;
}

Module_Guide::Module_Guide() = default;
// Both registrations are made in the name of this object, so they have to go before it does;
// otherwise the next key or window event would call a destroyed module.
Module_Guide::~Module_Guide() {
    if (m_inputSubscribed) settings::InputManager::onInputChanged.RemoveAll(this);
    if (m_listening) core::EventManager::RemoveEventListener(this);
}

// The handlers share the name _Packet, so each cast picks the overload for one message type. A new
// overload receives nothing until it has a line here.
std::vector<core::PacketHandlerInfo> Module_Guide::PacketHandlers() {
    return {core::PacketHandlerTable::Handle("_Packet_999", static_cast<void (Module_Guide::*)(net::ScGuideInfo&)>(
                                                                &Module_Guide::_Packet_999)),
            core::PacketHandlerTable::Handle("_Packet", static_cast<void (Module_Guide::*)(net::ScRoleInfo&)>(
                                                            &Module_Guide::_Packet)),
            core::PacketHandlerTable::Handle("_Packet", static_cast<void (Module_Guide::*)(net::ScRoleLevelUp&)>(
                                                            &Module_Guide::_Packet)),
            core::PacketHandlerTable::Handle("_Packet", static_cast<void (Module_Guide::*)(net::ScMazeOpenTime&)>(
                                                            &Module_Guide::_Packet)),
            core::PacketHandlerTable::Handle("_Packet", static_cast<void (Module_Guide::*)(net::ScNmlOpenTime&)>(
                                                            &Module_Guide::_Packet)),
            core::PacketHandlerTable::Handle("_Packet", static_cast<void (Module_Guide::*)(net::ScChaseInfo&)>(
                                                            &Module_Guide::_Packet)),
            core::PacketHandlerTable::Handle("_Packet", static_cast<void (Module_Guide::*)(net::ScChaseTaskUnlock&)>(
                                                            &Module_Guide::_Packet)),
            core::PacketHandlerTable::Handle("_Packet", static_cast<void (Module_Guide::*)(net::ScChaseStateChange&)>(
                                                            &Module_Guide::_Packet)),
            core::PacketHandlerTable::Handle("_Packet", static_cast<void (Module_Guide::*)(net::ScDailyTaskInfo&)>(
                                                            &Module_Guide::_Packet)),
            core::PacketHandlerTable::Handle("_Packet", static_cast<void (Module_Guide::*)(net::ScDailyStateChange&)>(
                                                            &Module_Guide::_Packet)),
            core::PacketHandlerTable::Handle("_Packet", static_cast<void (Module_Guide::*)(net::ScDailyTaskOpen&)>(
                                                            &Module_Guide::_Packet))};
}

// InitDefaultOperateGuides returns early while the list is filled, so clearing it is what makes
// the tutorial ids be read from the tables again. The three times mirror members of the module and
// must not survive it.
void Module_Guide::ResetStatics() {
    s_defaultOperateGuides.clear();
    s_scaleTime = s_pauseStart = s_pauseCountDown = 0.0f;
}

// ---------------------------------------------------------------------------------------------------------------
// Lifecycle

void Module_Guide::OnWillEnterGame() {
    Module::OnWillEnterGame();
    // Clear first, listen second: a window event handled before the clearing would leave a
    // condition that is then thrown away.
    InitGuideCollection();
    ListenWindowEvents(true);
}

void Module_Guide::OnEnterGame() {
    Module::OnEnterGame();
    m_askedGuideInfo = true;
    RequestGuideInfo();
}

void Module_Guide::OnGameDataReset() {
    Module::OnGameDataReset();
    // The panels let go of their targets before the step data and the collection are cleared
    // below.
    for (auto& [type, panel] : m_guideComponentDic)
        if (core::IsLive(panel)) panel->OnGameDataReset();
    InitGuideCollection();
    ResetAllUnlockBtn();
    ListenWindowEvents(false);
    // A guide whose assets are still loading holds the lock taken in _ShowGuide.
    // InitGuideCollection has just raised m_loadSerial, so that load's answer will be ignored and
    // cannot release the lock; it has to happen here.
    global::Module_Global::UnLockUI(1);
    DispatchModuleEvent(EventTriggerDifferentGuideStory);
}

// Safe to call twice with the same value: the flag keeps the three handlers from being registered
// a second time, which would handle each event twice.
void Module_Guide::ListenWindowEvents(bool on) {
    if (on == m_listening) return;
    m_listening = on;
    if (!on) return core::EventManager::RemoveEventListener(this);
    core::EventManager::AddEventListener("UI_WINDOW_VISIBLE",
                                         core::Handler(this, &Module_Guide::OnWindowDisplay, "OnWindowDisplay"));
    core::EventManager::AddEventListener("OnSceneLoadComplete",
                                         core::Handler(this, &Module_Guide::OnSceneLoadComlete, "OnSceneLoadComlete"));
    core::EventManager::AddEventListener("UI_WINDOW_WILL_OPEN",
                                         core::Handler(this, &Module_Guide::OnWindowWillOpen, "OnWindowWillOpen"));
}

// Returns everything tied to one role to its empty state: finished ids, table, cached conditions,
// received sources and the running guide. It runs both before entering the game and at a data
// reset.
void Module_Guide::InitGuideCollection() {
    m_loadingGuide = false;
    m_checkReconnetction = false;
    m_askedGuideInfo = false;
    m_recvServerCondition = None;
    // The timer set in LoadGuide would otherwise fire in the next session and release a lock it
    // knows nothing about.
    core::DelayEvents::Remove(delayUnlockEventId);
    delayUnlockEventId = 0;
    m_overGuideIds.clear();
    m_allGuideDic.clear();
    m_cacheConditions.clear();
    m_lastHideWindow.reset();
    m_willLoadGuideID = -1;
    // An answer from a load begun earlier now carries an old number and is dropped.
    ++m_loadSerial;
    InitGuideData();
}

// ---------------------------------------------------------------------------------------------------------------
// The guide table and the cache

void Module_Guide::InitDefaultOperateGuides() {
    // Collects the tutorial's guide ids once, from the StartGuide behaviours in the scene events
    // of stage 1. The first parameter is the id, and a behaviour without parameters gives 0. If a
    // table is not there yet the list stays empty and the next call tries again.
    if (!s_defaultOperateGuides.empty()) return;
    auto stage = boot::ConfigManager::Get<stage::StageInfo>(1);
    if (!stage) return;
    auto events = boot::ConfigManager::Get<stage::SceneEventInfo>(stage->sceneEventId);
    if (!events) return;
    for (const auto& e : events->sceneEvents) {
        if (!e.behaviours) continue;
        for (const auto& b : *e.behaviours)
            if (b.sceneBehaviorType == stage::SceneEventInfo::SceneBehaviouType::StartGuide)
                s_defaultOperateGuides.push_back(b.parameters && !b.parameters->empty() ? b.parameters->front() : 0);
    }
}

// One finished tutorial guide is enough. With tutorial ids 5 and 6, a finished list of 2 and 6
// gives true and a list of 2 alone gives false. An empty tutorial list also gives false.
bool Module_Guide::HasFinishDefaultOperateGuides(const std::vector<int32_t>& overGuides) {
    for (int32_t id : overGuides)
        if (std::find(s_defaultOperateGuides.begin(), s_defaultOperateGuides.end(), id) != s_defaultOperateGuides.end())
            return true;
    return false;
}

// The three tests on the stage match the arguments with which LoadGuide would start it: id 1, no
// panel to reopen, no team.
bool Module_Guide::TutorialStageUnderway(const stage::Module_PVE& pve) {
    const auto& stage = pve.currrentStage;
    if (!stage || stage->ID != 1 || pve.reopenPanelType() != stage::PVEReOpenPanel::None || pve.isTeamMode)
        return false;
    // While a level is loading, Level::current cannot yet be compared with the stage, so the load
    // itself counts as being on the way there.
    if (level::Level::loading) return true;
    const auto& current = level::Level::current;
    return current && current->levelInfo() && current->levelInfo()->ID == stage->levelInfoId;
}

// Entry point for the server's list of finished guides. The order matters: _LoadGuide fills
// m_overGuideIds and the table, InitHomeFunctions derives the open functions from those ids, and
// only then can the buttons be given their lock state and the conditions be created.
void Module_Guide::LoadGuide(const std::vector<int32_t>& finishGuides) {
    auto m = instance();
    if (!m) return;
    InitDefaultOperateGuides();
    m->_LoadGuide(finishGuides);
    m->UnlockLabyrinth();
    m->InitHomeFunctions();
    if (auto home = ui::Window::GetOpenedWindow(home::Window_Home::kName)) m->RefreshUnlockBtns(home);
    if (auto g = ui::Window::GetOpenedWindow(global::Module_Global::kOverlayWindow)) m->RefreshUnlockBtns(g);
    m->RefreshBtnUnlockState();
    m->CreateGuideEndCondition();
    m->CreatePlayerLevelCondition();
    // Without a finished tutorial guide the player is sent to stage 1, and the method returns
    // before its own trigger check and before the waiting lock below.
    if (!HasFinishDefaultOperateGuides(m->m_overGuideIds)) {
        auto pve = stage::Module_PVE::instance();
        if (pve && TutorialStageUnderway(*pve)) {
            // The story already sent a role created in this run there; a second start would play it again.
            core::Logger::LogInfo("the tutorial stage is already underway; it is not started again");
            return;
        }
        if (pve) pve->OnPVEStart(1, stage::PVEReOpenPanel::None, false);
        return;
    }
    m->_CheckTriggerGuide();
    if (m->CheckAllGuideConditionFromServer()) return;  // every source is in: nothing left to wait for
    // The player must not act while condition sources are missing. ReleaseLoadLock frees the lock
    // when the last one arrives, and the five-second timer frees it if one never does. Both use
    // priority 0, the one taken here.
    global::Module_Global::LockUI("", 0.0f, 0.0f, 0, 7);
    core::DelayEvents::Remove(m->delayUnlockEventId);
    m->delayUnlockEventId = core::DelayEvents::Add(core::Handler::Bind(m.get(), &m->delayUnlockEventId,
                                                                       [w = std::weak_ptr<Module_Guide>(m)] {
                                                                           // Only the id belongs to the module, so only its
                                                                           // reset depends on the module being alive. The
                                                                           // unlock below runs either way; otherwise a module
                                                                           // that went away would leave the screen locked.
                                                                           if (auto g = w.lock())
                                                                               g->delayUnlockEventId = 0;
                                                                           global::Module_Global::UnLockUI(0);
                                                                       }),
                                                   5.0f);
}

// Merges the ids without doubles, so ids finished in this session and not yet in the server's
// answer are kept. The table is then built from what is still unfinished.
void Module_Guide::_LoadGuide(const std::vector<int32_t>& overGuides) {
    for (int32_t id : overGuides)
        if (std::find(m_overGuideIds.begin(), m_overGuideIds.end(), id) == m_overGuideIds.end())
            m_overGuideIds.push_back(id);
    // A second answer in one entry rebuilds the table rather than doubling it.
    m_allGuideDic.clear();
    auto all = boot::ConfigManager::GetAll<GuideInfo>();
    // _CheckTriggerGuide takes the first match in table order, so sorting by ID means that the
    // lowest ID wins when several guides are ready together.
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a->ID < b->ID; });
    for (const auto& g : all) {
        // A guide without conditions has to stay out. Its empty key would pass the all_of test at
        // once, TriggerGuide would refuse it, and every guide behind it would be blocked.
        if (!g || !IsValidGuide(g.get()) || g->conditionCount() < 1) continue;
        // The key is a shared pointer and is later found by its address, so two guides with equal
        // conditions still keep separate entries.
        auto key = std::make_shared<std::vector<GuideConditionPtr>>();
        // A null condition becomes one of type None, so the code that walks a key can dereference
        // each element.
        for (const auto& c : *g->conditions)
            key->push_back(c ? std::make_shared<BaseGuideCondition>(*c)
                             : std::make_shared<BaseGuideCondition>(EnumGuideContitionType::None));
        m_allGuideDic.emplace_back(key, g);
    }
}

// A repeating guide is never in the way of its own id; it drops out when the guide named by
// mutexId is finished. So a repeating guide 40 with mutexId 12 is valid until 12 is in the list,
// while an ordinary guide 40 is valid until 40 is.
bool Module_Guide::IsValidGuide(const GuideInfo* info) const {
    if (!info) return false;
    if (m_overGuideIds.empty()) return true;
    const int32_t check = info->repeatGuide() ? info->mutexId : info->ID;
    return std::find(m_overGuideIds.begin(), m_overGuideIds.end(), check) == m_overGuideIds.end();
}

std::vector<std::shared_ptr<GuideInfo>> Module_Guide::tableGuides() const {
    std::vector<std::shared_ptr<GuideInfo>> out;
    for (const auto& [key, g] : m_allGuideDic) out.push_back(g);
    return out;
}

// The static way in for other features. When a story ends, the condition is cached and checked
// while the dialog step is still current, and only then does OnGuideDialogEnd move the guide on.
// Code that calls _AddContidion directly does not get that second part.
void Module_Guide::AddCondition(const GuideConditionPtr& condition, bool checkTrigger) {
    auto m = instance();
    if (!m || !condition) return;
    m->_AddContidion(condition, checkTrigger);
    if (condition->type == CT::StoryEnd) m->OnGuideDialogEnd();
}

void Module_Guide::AddSpecialTweenEndCondition() { AddCondition(std::make_shared<SpecialTweenEndCondition>(), true); }

void Module_Guide::CheckTriggerGuide() {
    if (auto m = instance()) m->_CheckTriggerGuide();
}

// A type that does not allow several entries replaces its old one, so the cache holds just the
// newest, for example. Pass false for checkTrigger when more conditions follow and the check
// should wait for them.
void Module_Guide::_AddContidion(const GuideConditionPtr& condition, bool checkTrigger) {
    if (!condition) return;
    if (!condition->allowMultiple()) RemoveTargetTypeConditon(condition->type);
    m_cacheConditions.push_back(condition);
    if (checkTrigger) _CheckTriggerGuide();
}

void Module_Guide::RemoveTargetTypeConditon(EnumGuideContitionType type) {
    std::erase_if(m_cacheConditions, [type](const auto& c) { return c->type == type; });
}

bool Module_Guide::HasSameConditionInCache(const BaseGuideCondition& condition) const {
    return std::any_of(m_cacheConditions.begin(), m_cacheConditions.end(),
                       [&](const auto& c) { return c->IsSameCondition(condition); });
}

// Triggering a guide uses its conditions up: each one in the key removes a single matching entry
// from the cache. Otherwise a repeating guide, which stays in the table, would start again at the
// next check. Lasting facts such as finished guides and the level are put back by the Create
// methods.
void Module_Guide::RemoveConditions(const std::vector<GuideConditionPtr>& conditions) {
    for (const auto& k : conditions) {
        auto it = std::find_if(m_cacheConditions.begin(), m_cacheConditions.end(),
                               [&](const auto& c) { return c->IsSameCondition(*k); });
        if (it != m_cacheConditions.end()) m_cacheConditions.erase(it);
    }
}

// True while a running guide holds back new ones. The exception is a step that can be broken off,
// during which another guide may take over. While the assets load there is no step yet, so the
// guide blocks.
bool Module_Guide::SkipGuide() const {
    if (m_currentGuideItem && m_currentGuideItem->canBeBreaked()) return false;
    return m_currentGuide != nullptr;
}

void Module_Guide::_CheckTriggerGuide() {
    if (SkipGuide()) return;
    Key chosen;
    for (const auto& [key, g] : m_allGuideDic) {
        const bool all =
            std::all_of(key->begin(), key->end(), [&](const auto& c) { return HasSameConditionInCache(*c); });
        if (all && CheckMutexGuideLevel(*g)) {
            // A copy of the shared pointer, so the key outlives its table entry, which
            // TriggerGuide erases.
            chosen = key;
            break;
        }
    }
    // Also called with a null key when nothing matched. TriggerGuide then only sends the event
    // that tells listeners no announced story is coming.
    TriggerGuide(chosen);
}

// Limits a repeating guide to players below the level at which its mutex guide would start. If
// that guide asks for level 10, level 9 passes and level 10 does not. The first PlayerLevel
// condition decides; a level of 0 or no such condition means no limit.
bool Module_Guide::CheckMutexGuideLevel(const GuideInfo& guide) const {
    if (!guide.repeatGuide() || guide.mutexId <= 0) return true;
    auto mutex = boot::ConfigManager::Get<GuideInfo>(guide.mutexId);
    if (!mutex || !mutex->conditions) return true;
    for (const auto& c : *mutex->conditions) {
        if (!c || c->type != CT::PlayerLevel) continue;
        const int32_t level = c->intParames && !c->intParames->empty() ? c->intParames->front() : 0;
        return level == 0 || PlayerLevel() < level;
    }
    return true;
}

void Module_Guide::RemoveMutexGuide(int32_t id) {
    // Repeating guides without a mutex guide may hold 0 here, and a search for 0 would remove one
    // of them.
    if (id == 0) return;
    auto it = std::find_if(m_allGuideDic.begin(), m_allGuideDic.end(),
                           [id](const auto& e) { return e.second->repeatGuide() && e.second->mutexId == id; });
    if (it != m_allGuideDic.end()) m_allGuideDic.erase(it);
}

void Module_Guide::TriggerGuide(const Key& key) {
    if (!key || key->empty()) return DispatchModuleEvent(EventTriggerDifferentGuideStory);
    auto it = std::find_if(m_allGuideDic.begin(), m_allGuideDic.end(), [&](const auto& e) { return e.first == key; });
    if (it == m_allGuideDic.end() || !it->second) {
        core::Logger::LogError("key is valid but the guideinfo is null,key is : {0}", KeyText(*key));
        return DispatchModuleEvent(EventTriggerDifferentGuideStory);
    }
    // Holds the guide by its own pointer, because the erase below drops the table's entry and
    // makes the iterator unusable.
    auto guide = it->second;
    RemoveConditions(*key);
    // A repeating guide stays in the table for its next run. Any other leaves it and takes along
    // the repeating guide that stood in for it.
    if (!guide->repeatGuide()) {
        m_allGuideDic.erase(it);
        RemoveMutexGuide(guide->ID);
    }
    // CheckWillTriggerStory may have announced a story for one guide while a different one starts
    // now. Listeners that prepared for the announced story learn of it here.
    if (m_willLoadGuideID >= 1 && m_willLoadGuideID != guide->ID) DispatchModuleEvent(EventTriggerDifferentGuideStory);
    m_willLoadGuideID = -1;
    PrepareRuneTutorial(*guide);
    ShowGuide(guide);
}

// Runs before ShowGuide so that the rune lists are arranged before a step looks for its target in
// them. For the first configured guide each CheckID target is excluded from sorting; for the
// second, one particular rune is handed over.
void Module_Guide::PrepareRuneTutorial(const GuideInfo& guide) {
    if (!guide.guideItems) return;
    if (guide.ID == boot::GeneralConfigInfo::sguideRuneEvolveId()) {
        for (const auto& step : *guide.guideItems)
            if (step && step->hotAreaData && step->hotAreaData->restrainType == EnumGuideRestrain::CheckID)
                Services::excludeRuneSort(static_cast<uint16_t>(step->hotAreaData->restrainId()));
    } else if (guide.ID == boot::GeneralConfigInfo::sguideForceEquipRuneId()) {
        for (const auto& step : *guide.guideItems) {
            const auto& area = step ? step->hotAreaData : nullptr;
            // validRuneCondition has to pass before the three parameters are indexed: type id,
            // level and star, narrowed to 16, 8 and 8 bits.
            if (!area || area->restrainType != EnumGuideRestrain::Rune || !area->validRuneCondition()) continue;
            auto rune = net::PacketObject::Create<net::PItem2>();
            rune->itemTypeId = static_cast<uint16_t>((*area->restrainParames)[0]);
            rune->level = static_cast<uint8_t>((*area->restrainParames)[1]);
            rune->star = static_cast<uint8_t>((*area->restrainParames)[2]);
            Services::forceRune(rune);
            // Only the first step with a complete rune description counts.
            return;
        }
    }
}

// Starts a guide without looking at its conditions, which is how the stage script uses it; a
// running guide is replaced. The labyrinth check follows _ShowGuide because it looks at
// m_currentGuide.
void Module_Guide::ShowGuide(const std::shared_ptr<GuideInfo>& info) {
    auto m = instance();
    if (!m || !info) return;
    if (auto td = login::Module_TalkingData::instance()) td->OnBegin(info->ID);
    core::Logger::LogInfo("------load guide info id = {0}", info->ID);
    m->_ShowGuide(info);
    m->UnlockLabyrinth();
}

void Module_Guide::UnlockLabyrinth() {
    const int32_t id = boot::GeneralConfigInfo::sguideLabyrinthId();
    // The guide counts as seen from its start, not only from its end, so the request can go out
    // while its steps still run.
    const bool seen = std::find(m_overGuideIds.begin(), m_overGuideIds.end(), id) != m_overGuideIds.end() ||
                      (m_currentGuide && m_currentGuide->ID == id);
    if (seen && PlayerLevel() >= boot::GeneralConfigInfo::sunlockLabyrinthLevel()) Services::sendUnlockLabyrinth();
}

// Stores and sends an id once. A guide with a step marked as the end comes through here when that
// step appears and again when the guide closes, and the second call changes nothing.
void Module_Guide::AddFinishGuide(int32_t guideId) {
    if (HasFinishGuide(guideId)) return;
    m_overGuideIds.push_back(guideId);
    SendFinishGuide(guideId);
}

void Module_Guide::SendFinishGuide(int32_t finishGuide) {
    auto s = net::Session::instance();
    if (!s) return;
    auto msg = net::PacketObject::Create<net::CsGuideFinish>();
    msg->finishGuide = finishGuide;
    s->Send(msg);
}

bool Module_Guide::HasFinishGuide(int32_t guideId) const {
    return std::find(m_overGuideIds.begin(), m_overGuideIds.end(), guideId) != m_overGuideIds.end();
}

void Module_Guide::RequestGuideInfo() {
    if (auto s = net::Session::instance()) s->Send(net::PacketObject::Create<net::CsGuideInfo>());
}

// Reports every guide to the server, in debug builds only. The local finished list and table are
// not touched, so the running session goes on as before.
void Module_Guide::GMFinishAllGuide() {
#ifndef NDEBUG
    for (const auto& g : boot::ConfigManager::GetAll<GuideInfo>())
        if (g) SendFinishGuide(g->ID);
#endif
}

bool Module_Guide::IsGuideTask() const {
    auto pve = stage::Module_PVE::instance();
    if (!pve || pve->reopenPanelType() != stage::PVEReOpenPanel::ChasePanel) return false;
    const int32_t id = Services::lastChaseTaskId.Or(0);
    return id > 0 && boot::GeneralConfigInfo::NeedForbideRuneAndForgeWhenSettlement(id);
}

// ---------------------------------------------------------------------------------------------------------------
// The resume after a reconnect

bool Module_Guide::WillSuccessTriggerGuide(const Key& key) const {
    if (!key) return false;
    return std::all_of(key->begin(), key->end(), [&](const auto& c) {
        // An open window and a finished tween are taken as met, because CheckReconnection can
        // bring both about itself. Everything else must already be in the cache.
        return c->type == CT::OpenWindow || c->type == CT::SpecialTweenEnd || HasSameConditionInCache(*c);
    });
}

// Lists the guides that could be resumed now, lowest ID first; the caller takes the front one.
std::vector<std::shared_ptr<GuideInfo>> Module_Guide::GetAllValidGuide() const {
    std::vector<std::shared_ptr<GuideInfo>> out;
    for (const auto& [key, g] : m_allGuideDic)
        if (g && g->conditionCount() > 0 && !g->skipReconnect() && IsValidGuide(g.get()) && CheckMutexGuideLevel(*g) &&
            WillSuccessTriggerGuide(key))
            out.push_back(g);
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a->ID < b->ID; });
    return out;
}

// Resumes at most one guide per game entry, and only after all server sources are in. It picks the
// first guide that lacks nothing but its window, then opens that window so that the normal trigger
// path starts the guide.
void Module_Guide::CheckReconnection() {
    if (!CheckAllGuideConditionFromServer()) return;
    // A stage is no place to resume (a new role's last source may come in its tutorial, after its first guide):
    // the home's window runs the check again once it is up.
    if (const auto& lvl = level::Level::current; level::Level::loading || (lvl && (lvl->isPvE() || lvl->isPvP())))
        return;
    // A running guide or an unfinished tutorial uses up the attempt as well: the flag is set here
    // too, and InitGuideCollection is what clears it.
    if (SkipGuide() || m_checkReconnetction || !HasFinishDefaultOperateGuides(m_overGuideIds)) {
        m_checkReconnetction = true;
        return;
    }
    m_checkReconnetction = true;
    const auto valid = GetAllValidGuide();
    if (valid.empty()) return;
    const auto g = valid.front();
    core::Logger::LogInfo("success reconnection guide with id {0}", g->ID);
    auto it =
        std::find_if(m_allGuideDic.begin(), m_allGuideDic.end(), [&](const auto& e) { return e.second->ID == g->ID; });
    if (it == m_allGuideDic.end()) return;
    std::string window;
    // The key is copied because adding the tween condition in the loop can start a guide and erase
    // its table entry while the loop is still reading the key.
    const auto key = it->first;
    for (const auto& c : *key) {
        if (c->type == CT::OpenWindow) window = c->strParames;
        else if (c->type == CT::SpecialTweenEnd) _AddContidion(std::make_shared<SpecialTweenEndCondition>(), true);
    }
    auto homeModule = home::Module_Home::instance();
    if (window == "window_pvp") {
        if (auto pvp = level::battle::Module_PVP::instance()) pvp->opType = level::battle::OpenWhichPvP::FreePvP;
    } else if (IsOpenWindowHome(window)) {
        // A home condition names a panel inside the home window, not a window. So the home is
        // opened first and switched to the panel when it is there.
        const int32_t sub = GetSubwindowTypeForWindowHome(window);
        ui::Window::ShowAsync(home::Window_Home::kName, {}, [sub](const std::shared_ptr<ui::Window>& w) {
            if (auto h = std::dynamic_pointer_cast<home::Window_Home>(w)) h->SwitchTo(sub, false);
        });
        if (homeModule) homeModule->nextAction = home::HomeIcons::Unused;
    } else if (IsOpenWindowChase(window)) {
        // The chase entries are panels too: the type is passed on ahead, and the name is replaced
        // by the real window, which the code below then opens.
        Services::setChaseSkipType(GetSubwindowTypeForWindowChase(window));
        window = kChaseWindow;
    }
    if (window.empty() || IsOpenWindowHome(window)) return;
    // These two windows are entered through their features' own hooks; the others can simply be
    // shown.
    if (window == kBordlandsWindow) Services::enterBordlands();
    else if (window == kLabyrinthWindow) Services::sendLabyrinthEnter();
    else ui::Window::ShowAsync(window);
    if (homeModule) homeModule->nextAction = home::HomeIcons::Unused;
}

// ---------------------------------------------------------------------------------------------------------------
// Steps

void Module_Guide::InitGuideData() {
    m_currentGuide.reset();
    m_showAfterLoad.reset();
    m_currentGuideItem.reset();
    m_guideIndex = 0;
    // OnAssetsReady switches this on again when the first step is about to appear.
    enableUpdate = false;
    ResetCondition();
}

// Clears what the current step waits for: forced key, key time, pause and target position. It runs
// before each new step, so a condition left over from the last one cannot complete the next.
void Module_Guide::ResetCondition() {
    m_keyDuraction = 0.0f;
    settings::InputManager::forceKeyId(0);
    m_scaleTime = 0.0f;
    m_pauseStartTime = 0.0f;
    m_pauseCountDown = 0.0f;
    m_targetPos = {0.0f, 0.0f};
    // Static copies of the members above, kept in step so that inCheckConditionTime can answer
    // without an instance.
    s_scaleTime = s_pauseStart = s_pauseCountDown = 0.0f;
}

std::vector<std::string> Module_Guide::GetPreLoadAssets(const GuideInfo& info) const {
    // The panel template is needed by each guide, as GetNewGuidePanel takes it from the preloaded
    // objects instead of loading it.
    std::vector<std::string> assets{GUIDE_PANEL_ASSET};
    for (int32_t i = 0; i < info.itemCount(); ++i) {
        auto item = info.GetGuideItem(i);
        if (!item) continue;
        if (item->hotAreaData && item->hotAreaData->hasEffect()) assets.push_back(*item->hotAreaData->effect);
        if (item->playUnlockAudio()) assets.push_back(*item->unlockAudio);
        if (item->audio && !item->audio->empty()) assets.push_back(*item->audio);
        if (item->type == EnumGuideType::Dialog)
            for (auto& a : Services::storyPreAssets(item->dialogId)) assets.push_back(a);
    }
    return assets;
}

void Module_Guide::_ShowGuide(const std::shared_ptr<GuideInfo>& info) {
    // Has to come before m_currentGuide is set, because it clears that member.
    InitGuideData();
    m_currentGuide = info;
    if (!info) return;
    m_loadingGuide = true;
    global::Module_Global::LockUI("", 0.0f, 0.0f, 1, 7);
    // During a level load the guide is only parked. m_currentGuide is already set, so no other
    // guide starts in between, and OnSceneLoadComlete carries on with the assets.
    if (level::Level::loading) {
        m_showAfterLoad = info;
        return;
    }
    PrepareGuideAssets(info);
}

namespace {

// A game that quits with a guide's load under way tears the load down: that says nothing about its assets.
bool QuitCutTheLoad() { return engine::Engine::Current().quitRequested(); }

}  // namespace

void Module_Guide::PrepareGuideAssets(const std::shared_ptr<GuideInfo>& info) {
    // Each load takes a new number. If load 4 answers after load 5 has begun, the numbers differ
    // and the answer is ignored, so an old load cannot start or cancel the newer guide.
    const int32_t serial = ++m_loadSerial;
    auto assets = std::make_shared<std::vector<std::string>>(GetPreLoadAssets(*info));
    // A level destroyed mid-preparation drops its routine unanswered: the last copy of the answer going away then
    // reports the failure, so the lock never outlives the guide's load.
    struct Answer {
        std::weak_ptr<Module_Guide> module;
        std::shared_ptr<GuideInfo> info;
        int32_t serial = 0;
        bool answered = false;
        void operator()(bool ok) {
            if (answered) return;
            // Set before the module is called, so the destructor later finds the question settled
            // and does not report a failure on top of the real answer.
            answered = true;
            auto m = module.lock();
            if (m && m->m_loadSerial == serial) m->OnAssetsReady(info, ok);
        }
        ~Answer() {
            if (answered) return;
            if (!QuitCutTheLoad())
                core::Logger::LogWarning("guide {0}: its assets' load ended without an answer", info ? info->ID : 0);
            (*this)(false);
        }
    };
    // Shared, so copies of the callback refer to one Answer. Its destructor then runs once, when
    // the last copy is gone, and not for each temporary copy.
    auto answer = std::make_shared<Answer>();
    answer->module = instance();
    answer->info = info;
    answer->serial = serial;
    // With no level there is nothing to load through; answering false at once releases the lock.
    if (!level::Level::current) {
        core::Logger::LogWarning("guide {0}: no level to load its assets", info->ID);
        return (*answer)(false);
    }
    level::Level::PrepareAssetsStatic(*assets, [answer, assets](bool ok) { (*answer)(ok); });
}

void Module_Guide::OnAssetsReady(const std::shared_ptr<GuideInfo>& info, bool ok) {
    m_loadingGuide = false;
    if (!ok) {
        // Release the lock at the priority it was taken with, and give the guide up so later guides can start.
        if (!QuitCutTheLoad()) core::Logger::LogError("guide {0}: its assets could not be loaded", info->ID);
        global::Module_Global::UnLockUI(1);
        InitGuideData();
        return;
    }
    // Guides can follow each other without a break, so the flag prevents a second subscription,
    // which would handle each key change twice.
    if (!m_inputSubscribed) {
        settings::InputManager::onInputChanged.Add(this, &Module_Guide::OnInputChanged);
        m_inputSubscribed = true;
    }
    enableUpdate = true;
    const int32_t mask = info->GetAllGuideItem();
    // Panels stay alive from one guide to the next, so only a kind that this guide needs and that
    // is missing is created.
    for (auto type : {EnumGuideType::NormalGuide, EnumGuideType::TipGuide})
        if (IsNeedCreate(type, mask)) CreateGuide(type);
    for (auto& [type, panel] : m_guideComponentDic)
        if (core::IsLive(panel)) panel->InitGuideWindow();
    auto first = info->GetGuideItem(m_guideIndex);
    // When the guide opens with a dialog the lock is kept at this point; otherwise the panel is
    // about to take over and the player may act.
    if (!first || first->type != EnumGuideType::Dialog) global::Module_Global::UnLockUI(1);
    RefreshGuideItem(first);
}

// Bit 1 of the mask stands for ordinary steps and bit 2 for tip steps, so a mask of 3 needs both
// panels. A panel that was destroyed counts as missing, and dialogs have none.
bool Module_Guide::IsNeedCreate(EnumGuideType type, int32_t mask) const {
    if (type == EnumGuideType::Dialog) return false;
    const int32_t bit = type == EnumGuideType::TipGuide ? 2 : 1;
    if (!(mask & bit)) return false;
    auto it = m_guideComponentDic.find(type);
    return it == m_guideComponentDic.end() || !core::IsLive(it->second);
}

void Module_Guide::CreateGuide(EnumGuideType type) {
    if (auto panel = GetNewGuidePanel(type)) m_guideComponentDic[type] = panel;
}

// Returns null when the template is not preloaded or the overlay window is not open. The guide
// then runs without that panel, since the users of the map check for a live one.
std::shared_ptr<GuideBase> Module_Guide::GetNewGuidePanel(EnumGuideType type) {
    auto tpl = level::Level::GetPreloadObjectStatic(GUIDE_PANEL_ASSET, false);
    if (!tpl) return nullptr;
    auto global = ui::Window::GetOpenedWindow(global::Module_Global::kOverlayWindow);
    if (!global || !global->gameObject()) {
        core::Logger::LogError("cannot finded Window_Global,please check out");
        return nullptr;
    }
    return GuideBase::Make(type, tpl, global->gameObject());
}

// Makes a step current and hands it to whoever shows it. A dialog moves on when its story ends, an
// interlude when it closes, the others through the panels or the conditions. m_currentGuideItem is
// set first because the calls below read it.
void Module_Guide::RefreshGuideItem(const std::shared_ptr<GuideInfo::GuideItem>& item) {
    m_currentGuideItem = item;
    if (item && item->type == EnumGuideType::Dialog) {
        Services::showStory(item->dialogId);
        RefreshGuideWindow();
    } else if (item && item->type == EnumGuideType::Interlude) {
        RefreshGuideWindow();
        // Weak, because the interlude may close after the module is gone.
        Services::openInterlude(item, [w = std::weak_ptr<Module_Guide>(instance())] {
            if (auto m = w.lock()) m->UpdateStep();
        });
    } else {
        RefreshGuideWindow();
    }
    // A null step means that the guide has run out of steps, so this is where every guide
    // finishes.
    if (item) HandleGuideInfoSuceess(*item);
    else HandleGuideInfoEnd();
}

void Module_Guide::RefreshGuideWindow() {
    // Two passes: each live panel has dropped the last step before any of them sets up the new
    // one.
    for (auto& [type, panel] : m_guideComponentDic)
        if (core::IsLive(panel)) panel->ResetGuideData();
    for (auto& [type, panel] : m_guideComponentDic)
        if (core::IsLive(panel)) panel->RefreshGuideWindow(m_currentGuideItem);
}

void Module_Guide::HandleGuideInfoSuceess(const GuideInfo::GuideItem& item) {
    UpdateCondition(item);
    DispatchModuleEvent(EventUpdateGuideStep, m_currentGuideItem);
    // A step marked as the end finishes the guide as soon as it appears. A player who leaves
    // during the remaining steps will not get this guide again.
    if (item.isEnd() && m_currentGuide) AddFinishGuide(m_currentGuide->ID);
}

// Moves to the next step. The old conditions are cleared before the index changes; those of the
// new step are set at the end of RefreshGuideItem.
void Module_Guide::UpdateStep() {
    if (!m_currentGuide) return;
    ResetCondition();
    ++m_guideIndex;
    RefreshGuideItem(m_currentGuide->GetGuideItem(m_guideIndex));
}

// Ends a dialog step: the window hidden for the story returns and the guide moves on. A story that
// ends outside a guide step does nothing here.
void Module_Guide::OnGuideDialogEnd() {
    if (!m_currentGuide || !m_currentGuideItem) return;
    auto hidden = m_lastHideWindow.lock();
    if (hidden && hidden->name == kForgingWindow && m_currentGuide->ID == FORGING_GUIDE_ID)
        Services::setForgingEnhanceId(DEFAULT_WEAPON_ID_IN_FORGING);
    if (core::IsLive(hidden)) hidden->Show(true);
    // Emptied before the next step, because OnWindowDisplay remembers a window to hide only while
    // no live one is stored.
    m_lastHideWindow.reset();
    UpdateStep();
}

void Module_Guide::UpdateCondition(const GuideInfo::GuideItem& item) {
    UpdatePositionCondition(item);
    UpdateInputCondition(item);
    UpdatePauseCountDown(item);
    ResetTimeScale(item);
}

// Sets the range of x that the player has to reach, lower bound first. The pair 0 and 0 stands for
// no target, and fewer than two numbers leave it that way.
void Module_Guide::UpdatePositionCondition(const GuideInfo::GuideItem& item) {
    m_targetPos = {0.0f, 0.0f};
    const auto& c = item.successCondition;
    if (!c || c->type != EnumGuideCondition::Position) return;
    if (!c->floatParams || c->floatParams->empty()) {
        core::Logger::LogError("guide id = {0} ,index = {1} has a wrong position condition",
                               m_currentGuide ? std::to_string(m_currentGuide->ID) : std::string("null"), m_guideIndex);
        return;
    }
    if (c->floatParams->size() < 2) return;
    m_targetPos = {(*c->floatParams)[0], (*c->floatParams)[1]};
    settings::InputManager::forceKeyId(12);
}

// The first parameter is the key to force, the second how long its action may play, in
// milliseconds: 1500 becomes 1.5 seconds.
void Module_Guide::UpdateInputCondition(const GuideInfo::GuideItem& item) {
    const auto& c = item.successCondition;
    if (!c || c->type != EnumGuideCondition::InputKey || !c->intParams || c->intParams->size() < 2) return;
    m_keyDuraction = static_cast<float>((*c->intParams)[1]) * 0.001f;
    settings::InputManager::forceKeyId((*c->intParams)[0]);
}

// Lets the game run for a while before CheckPauseCountDown freezes it; 2000 becomes 2 seconds from
// now. A value of 0 also sets the start to 0, which the other methods read as no pause.
void Module_Guide::UpdatePauseCountDown(const GuideInfo::GuideItem& item) {
    m_pauseCountDown = static_cast<float>(item.pauseCountDown) * 0.001f;
    m_pauseStartTime = m_pauseCountDown > 0 ? RealTime() : 0.0f;
    s_pauseCountDown = m_pauseCountDown;
    s_pauseStart = m_pauseStartTime;
}

// Each step normally starts with the game running. An input step without a countdown keeps the
// present scale, so it stays frozen if CheckInputKey has just stopped the game, until the player
// presses the key. The test level's scale is left alone.
void Module_Guide::ResetTimeScale(const GuideInfo::GuideItem& item) {
    if (std::dynamic_pointer_cast<combat::Level_Test>(level::Level::current)) return;
    if (item.successCondition && item.successCondition->type == EnumGuideCondition::InputKey && item.pauseCountDown < 1)
        return;
    SetTimeScale(1.0);
}

// True while the action of a pressed key plays out or the countdown to a freeze is running. A
// countdown of 2 seconds begun at 10.0 gives true until just before 12.0.
bool Module_Guide::inCheckConditionTime() {
    if (s_scaleTime > 0) return true;
    return s_pauseCountDown > 0 && s_pauseStart > 0 && RealTime() - s_pauseStart < s_pauseCountDown;
}

bool Module_Guide::afterPause() const {
    return m_pauseCountDown <= 0 || m_pauseStartTime <= 0 || RealTime() - m_pauseStartTime >= m_pauseCountDown;
}

// Starts the key time of a step. It needs a forced key, no key time already running and a finished
// pause, so keys pressed during the countdown do not count.
void Module_Guide::OnInputChanged(const settings::InputManager::KeyArray& changedKeys, int32_t count) {
    if (settings::InputManager::forceKeyId() < 1 || m_scaleTime > 0 || !afterPause()) return;
    bool found = false;
    // Only the first count entries belong to this change; the array may be longer.
    for (int32_t i = 0; i < count && i < static_cast<int32_t>(changedKeys.size()); ++i) {
        const auto& k = changedKeys[static_cast<std::size_t>(i)];
        if (k && std::find(CHECK_KEYS().begin(), CHECK_KEYS().end(), k->value) != CHECK_KEYS().end()) found = true;
    }
    if (!found) return;
    DispatchModuleEvent(EventGuideInputLock, true);
    // The freeze is lifted so that the pressed key's action can be seen. The small threshold
    // avoids comparing a floating-point scale with exactly 0.
    if (core::ObjectManager::timeScale() <= 0.001) SetTimeScale(1.0);
    m_scaleTime = RealTime();
    s_scaleTime = m_scaleTime;
    // Position steps force a key as well and reach this point, but their panels stay until the
    // player arrives. For an input step the hint has done its work.
    if (m_currentGuideItem && m_currentGuideItem->successCondition &&
        m_currentGuideItem->successCondition->type == EnumGuideCondition::InputKey)
        for (auto& [type, panel] : m_guideComponentDic)
            if (core::IsLive(panel)) panel->ResetGuideData();
}

void Module_Guide::OnUpdate(int32_t diff) {
    Module::OnUpdate(diff);
    CheckInputKey();
    CheckPostion();
    CheckPauseCountDown();
}

// Ends an input step once its time is over. With 1.5 seconds and a key pressed at 20.0, the step
// ends at the first update from 21.5 on.
void Module_Guide::CheckInputKey() {
    if (m_scaleTime <= 0 || m_keyDuraction <= 0 || RealTime() - m_scaleTime < m_keyDuraction) return;
    if (auto im = settings::InputManager::instance()) im->ResetInputKeys();
    m_scaleTime = 0.0f;
    s_scaleTime = 0.0f;
    // Freeze before moving on: the next step, or the end of the guide, decides whether the game
    // runs again. In the other order the freeze would overrule that decision.
    SetTimeScale(0.0);
    UpdateStep();
    DispatchModuleEvent(EventGuideInputLock, false);
}

// Both bounds belong to the range: with 3 and 5, an x of 3, 4 or 5 has arrived. Without a target
// the answer is false wherever the player stands.
bool Module_Guide::PositionReached(double x) const {
    if (m_targetPos.first == 0.0f && m_targetPos.second == 0.0f) return false;
    return m_targetPos.first <= x && x <= m_targetPos.second;
}

void Module_Guide::CheckPostion() {
    if (m_targetPos.first == 0.0f && m_targetPos.second == 0.0f) return;
    auto obj = core::ObjectManager::FindObject([](const std::shared_ptr<core::LogicObject>& o) {
        auto c = std::dynamic_pointer_cast<combat::Creature>(o);
        return c && c->isPlayer();
    });
    auto player = std::dynamic_pointer_cast<combat::Creature>(obj);
    // The player's creature may not be there yet; the target stays set and the next update looks
    // again.
    if (!core::IsLive(player)) return;
    if (!PositionReached(player->position_.x())) return;
    // Cleared before the event, so a listener that leads back here cannot report the same arrival
    // twice.
    m_targetPos = {0.0f, 0.0f};
    DispatchModuleEvent(EventGuidePositionSuccess);
    UpdateStep();
}

// Freezes the game when the countdown is over. Setting the countdown to 0 makes this happen once
// and lets afterPause accept the player's key from then on.
void Module_Guide::CheckPauseCountDown() {
    if (m_pauseCountDown <= 0 || m_pauseStartTime <= 0 || RealTime() - m_pauseStartTime < m_pauseCountDown) return;
    SetTimeScale(0.0);
    m_pauseCountDown = 0.0f;
    s_pauseCountDown = 0.0f;
}

void Module_Guide::HandleGuideInfoEnd() {
    // Read first, because InitGuideData clears m_currentGuide.
    const int32_t id = m_currentGuide ? m_currentGuide->ID : 0;
    if (m_inputSubscribed) {
        settings::InputManager::onInputChanged.RemoveAll(this);
        m_inputSubscribed = false;
    }
    DispatchModuleEvent(EventGuideOver);
    // Must come before the conditions below: as long as the guide is set, SkipGuide would hold
    // back a guide that waits for this one's end.
    InitGuideData();
    // The last step may have left the game frozen.
    SetTimeScale(1.0);
    if (id == 0) return;
    GuideEndContition end(id);
    if (HasSameConditionInCache(end)) _CheckTriggerGuide();
    else _AddContidion(std::make_shared<GuideEndContition>(id), true);
    // The tutorial stage may end its guide before the finished list came.
    InitDefaultOperateGuides();
    if (std::find(s_defaultOperateGuides.begin(), s_defaultOperateGuides.end(), id) != s_defaultOperateGuides.end())
        _AddContidion(std::make_shared<DefalutOperateGuideEndCondition>(), true);
    // The checks above may already have started another guide, so the local id and not
    // m_currentGuide names the one that ended.
    AddFinishGuide(id);
    AddPveCondition(id);
    if (auto td = login::Module_TalkingData::instance()) td->OnComplate(id);
}

void Module_Guide::AddPveCondition(int32_t id) {
    if (!stage::Module_PVEEvent::isPveLevel.Or(false)) return;
    if (auto e = stage::Module_PVEEvent::instance())
        e->AddCondition(std::make_shared<stage::SGuideEndConditon>(id), true);
}

void Module_Guide::HandleGuideStoryGiveData() {
    if (!m_currentGuide || m_currentGuide->itemCount() < 1) return;
    // A copy, because a condition added in the loop can trigger another guide and replace
    // m_currentGuide while its steps are still being counted.
    const auto guide = m_currentGuide;
    for (int32_t i = 0; i < guide->itemCount(); ++i) {
        auto item = guide->GetGuideItem(i);
        if (!item || item->type != EnumGuideType::Dialog) continue;
        // The story's registration asks for the props only of a story whose steps give any.
        Services::requestStoryProps(item->dialogId, guide->ID);
        _AddContidion(std::make_shared<StoryEndContition>(item->dialogId), true);
    }
}

void Module_Guide::DispatchCheckGuideEnable(BaseRestrain* c) {
    DispatchEvent(EventCheckGuideEnable, core::Event_::PopWith(c), true);
}

// Reacts to a window becoming visible: binds its unlock buttons, adds the window as a condition,
// hides it during a dialog and brings the panel in line with it. Adding the condition may start a
// guide, so the current step is read only afterwards.
void Module_Guide::OnWindowDisplay(core::Event_& e) {
    auto* sender = dynamic_cast<ui::Window*>(e.sender);
    if (!sender) return;
    auto window = std::static_pointer_cast<ui::Window>(sender->shared_from_this());
    const std::string& name = window->name;
    if (name == "window_defaultloading" || name == kGmWindow) return;
    RefreshUnlockBtns(window);
    RefreshBtnUnlockState();
    if (name == kNpcGiftWindow && m_currentGuide &&
        m_currentGuide->ID == boot::GeneralConfigInfo::sguideGoodFeelingId())
        if (auto canvas = Services::giftCanvas.Or(nullptr, window)) canvas->sortingOrder = 2;
    // The home and chase windows are not cached under their own names. Their conditions name the
    // panel inside and come from AddWindowHomeEvent and AddWindowChaseEvent.
    if (name == home::Window_Home::kName || name == kChaseWindow) Services::sendLabyrinthOpenTime();
    else _AddContidion(std::make_shared<OpenWindowCondition>(name), true);
    // A window that opens during a dialog is hidden until the story ends. One window is remembered
    // at a time, so a second one stays as it is.
    if (m_currentGuideItem && m_currentGuideItem->type == EnumGuideType::Dialog &&
        !core::IsLive(m_lastHideWindow.lock())) {
        m_lastHideWindow = window;
        window->Hide(true, false, 1.0f);
    }
    if (!m_currentGuide || !m_currentGuideItem) return;
    auto it = m_guideComponentDic.find(m_currentGuideItem->type);
    if (it == m_guideComponentDic.end() || !core::IsLive(it->second)) return;
    auto panel = it->second;
    panel->SetActive(true);
    const std::string hot = m_currentGuideItem->hotWindow();
    if (!hot.empty()) {
        // The target can be looked up now that its window is there, so the step is set up again.
        // Another full-screen window would cover the target, so the panel is hidden; a smaller
        // window changes nothing.
        if (name == hot) panel->RefreshGuideWindow(m_currentGuideItem);
        else if (window->isFullScreen) panel->SetActive(false);
    }
    core::Logger::LogInfo("in guide[id\xEF\xBC\x9A{0}] window:{1} is Display,,guidePanel:{2} set visible {3}",
                          m_currentGuide->ID, name, panel->name(), panel->active() ? "True" : "False");
}

// ---------------------------------------------------------------------------------------------------------------
// Function unlocking

const std::vector<std::shared_ptr<UnlockFunctionInfo>>& Module_Guide::infos() {
    // The rows are kept once there are some. A call made before the table is loaded finds none and
    // leaves the flag down, so the next call reads again.
    if (!m_infosLoaded) {
        m_infos = boot::ConfigManager::GetAll<UnlockFunctionInfo>();
        m_infosLoaded = !m_infos.empty();
    }
    return m_infos;
}

// A function without a row in the unlock table is not subject to locking and is always open.
bool Module_Guide::IsActiveFunction(int32_t funcId) {
    const auto& rows = infos();
    if (std::none_of(rows.begin(), rows.end(), [funcId](const auto& r) { return r && r->ID == funcId; })) return true;
    return std::find(m_hasUnlockFuncs.begin(), m_hasUnlockFuncs.end(), funcId) != m_hasUnlockFuncs.end();
}

// The open functions are worked out afresh: the configured defaults plus what the steps of each
// finished guide unlock. Finished ids without a guide in the table are passed over.
void Module_Guide::InitHomeFunctions() {
    std::vector<int32_t> list;
    if (auto def = boot::GeneralConfigInfo::defaultConfig(); def && def->defaultHomeFunc) list = *def->defaultHomeFunc;
    for (int32_t id : m_overGuideIds) {
        auto g = boot::ConfigManager::Get<GuideInfo>(id);
        if (!g) continue;
        for (int32_t i = 0; i < g->itemCount(); ++i)
            if (auto item = g->GetGuideItem(i); item && item->unlockFunctionId)
                list.insert(list.end(), item->unlockFunctionId->begin(), item->unlockFunctionId->end());
    }
    InitUnlockFunctions(list);
}

void Module_Guide::InitUnlockFunctions(const std::vector<int32_t>& list) {
    m_hasUnlockFuncs.clear();
    for (int32_t id : list) ActiveFunction(id);
    std::sort(m_hasUnlockFuncs.begin(), m_hasUnlockFuncs.end());
    std::string text = "unlock func has :";
    for (int32_t id : m_hasUnlockFuncs) text += std::to_string(id) + " ";
    core::Logger::LogInfo(text);
    DispatchModuleEvent(EventInitUnlockFunction);
}

void Module_Guide::ActiveFunctions(const std::vector<int32_t>& functions) {
    for (int32_t id : functions) ActiveFunction(id);
}

// Opens a function and the group it belongs to, each stored once.
void Module_Guide::ActiveFunction(int32_t function) {
    const auto add = [this](int32_t id) {
        if (std::find(m_hasUnlockFuncs.begin(), m_hasUnlockFuncs.end(), id) == m_hasUnlockFuncs.end())
            m_hasUnlockFuncs.push_back(id);
    };
    add(function);
    const int32_t group = GetCombineFunctionIndex(function);
    if (group > 0) add(group);
}

// Finds the group of a member: 23 gives 12 and 20 gives 13. The last number in a row is the group
// itself and is left out of the search, so 12 gives -1.
int32_t Module_Guide::GetCombineFunctionIndex(int32_t function) const {
    for (const auto& g : CombineFunctions())
        if (std::find(g.begin(), g.end() - 1, function) != g.end() - 1) return g.back();
    return -1;
}

// A button is destroyed with its window while its entry stays in the map, so an entry alone does
// not prove that there is a button.
bool Module_Guide::ValidUnlockBtn(int32_t btnId) const {
    auto it = m_unlockBtns.find(btnId);
    return it != m_unlockBtns.end() && it->second && it->second->alive();
}

// Binds the table's rows for this window to its buttons. A row whose prefix object or button is
// not found is skipped and tried again when the window is next displayed.
void Module_Guide::RefreshUnlockBtns(const std::shared_ptr<ui::Window>& openWindow) {
    if (!core::IsLive(openWindow) || !openWindow->gameObject()) return;
    const auto& rows = infos();
    for (const auto& row : rows) {
        if (!row || row->windowName.value_or("") != openWindow->name) continue;
        // A living button keeps its wrapper; a dead one gets a new one.
        if (ValidUnlockBtn(row->ID) || row->buttonName.value_or("").empty()) continue;
        auto root = openWindow->gameObject();
        // The prefix narrows the search to one part of the window, so a button name that occurs
        // elsewhere in it is not picked up.
        if (row->prefixName && !row->prefixName->empty()) root = root->FindInDescendants(*row->prefixName);
        if (!root) continue;
        auto button = root->FindInDescendants(*row->buttonName);
        if (!button) continue;
        m_unlockBtns[row->ID] = UnlockFunctionBtn::Make(button, row->unlockTweenType, row->ID);
    }
}

void Module_Guide::RefreshBtnUnlockState() {
    for (auto& [id, btn] : m_unlockBtns)
        if (btn && btn->alive()) btn->InitLockState(IsActiveFunction(id));
}

void Module_Guide::ResetAllUnlockBtn() {
    for (auto& [id, btn] : m_unlockBtns)
        if (btn && btn->alive()) btn->ResetUnlockBtn();
}

// Unlocks the buttons that can be found, passing true for the first of them only. If one was
// found, this method does not report completion itself.
void Module_Guide::PlayUnlockNewFuncAnimation(const std::vector<int32_t>& unlockFuncs) {
    DispatchModuleEvent(EventUnlockFunctionStart, unlockFuncs);
    if (unlockFuncs.empty()) return UnlockFunctionComplete();
    bool first = true;
    for (int32_t id : unlockFuncs) {
        if (!ValidUnlockBtn(id)) continue;
        m_unlockBtns[id]->Unlock(first);
        first = false;
    }
    // Nothing is going to play, so completion is reported at once; whoever waits for it would wait
    // for ever otherwise.
    if (!first) return;
    core::Logger::LogWarning(
        "unlock function id array = {0} connot finded,method :1. check config [guideinfo.xml] and [unlockinfo.xml] "
        "2.window havn't loaded",
        IdsText(unlockFuncs));
    UnlockFunctionComplete();
}

void Module_Guide::UnlockFunctionComplete() {
    DispatchEvent(EventUnlockFunctionComplete, core::Event_::PopWith(), true);
}

// ---------------------------------------------------------------------------------------------------------------
// Condition sources

void Module_Guide::AddRecvServerGuideState(EnumServerGuideCondition condition) {
    // Comparing before and after singles out the one packet that completes the set. Later packets
    // of the same kind, such as each level-up, set a bit that is already there and do not start
    // the resume again.
    const bool before = CheckAllGuideConditionFromServer();
    m_recvServerCondition |= condition;
    const bool all = CheckAllGuideConditionFromServer();
    if (all && !before) {
        ReleaseLoadLock();
        // The guide answer runs the check itself once its guides are loaded.
        if (condition != GuideCondition) CheckReconnection();
    }
    core::Logger::LogInfo("recv server data [type : {0}] which be used for guide condion ,all msg recv state is {1}",
                          static_cast<int32_t>(condition), all ? "True" : "False");
}

void Module_Guide::ReleaseLoadLock() {
    global::Module_Global::UnLockUI(0);
    // A timer left running would release a later lock of the same priority.
    core::DelayEvents::Remove(delayUnlockEventId);
    delayUnlockEventId = 0;
}

void Module_Guide::_Packet_999(net::ScGuideInfo& p) {
    std::string ids;
    for (int32_t id : p.finishGuides) ids += std::to_string(id) + "\t";
    core::Logger::LogDetail("finish guides has {0}", ids);
    // The bit is set before LoadGuide, which reads it: if this was the last missing source,
    // LoadGuide returns without taking the waiting lock.
    AddRecvServerGuideState(GuideCondition);
    LoadGuide(p.finishGuides);
    // When this answer completes the six sources, the resume looks at the guides just loaded.
    if (CheckAllGuideConditionFromServer()) CheckReconnection();
}

void Module_Guide::_Packet(net::ScRoleInfo& p) {
    AddRecvServerGuideState(PlayerCondition);
    CreatePlayerLevelCondition();
    // A missing role counts as not having fought.
    CreatePVPChanllengeCondition(p.role && p.role->pvpTimes != 0);
}

void Module_Guide::_Packet(net::ScRoleLevelUp&) {
    AddRecvServerGuideState(PlayerCondition);
    CreatePlayerLevelCondition();
}

void Module_Guide::_Packet(net::ScMazeOpenTime& p) {
    AddRecvServerGuideState(OpenLabyrinthCondition);
    // Any step counts as an answer from the server, but only 3 and 4 add the condition.
    if (p.mazeStep == 3 || p.mazeStep == 4) _AddContidion(std::make_shared<OpenLabyrinthContition>(), true);
}

void Module_Guide::_Packet(net::ScNmlOpenTime&) {
    AddRecvServerGuideState(OpenBorderLandCondition);
    if (Services::isValidBordlandTime.Or(false)) _AddContidion(std::make_shared<OpenBordlandContition>(), true);
}

// This is the whole task list, so the old task conditions go first; otherwise a task would be
// cached twice, perhaps with two different results. The unlock message below brings additional
// tasks and removes nothing.
void Module_Guide::_Packet(net::ScChaseInfo& p) {
    AddRecvServerGuideState(TaskCondition);
    RemoveTargetTypeConditon(CT::TaskFinish);
    RemoveTargetTypeConditon(CT::TaskChanllenge);
    AddTaskCondition(p.chaseList);
}

void Module_Guide::_Packet(net::ScChaseTaskUnlock& p) {
    AddRecvServerGuideState(TaskCondition);
    AddTaskCondition(p.chaseList);
}

void Module_Guide::_Packet(net::ScChaseStateChange& p) {
    AddRecvServerGuideState(TaskCondition);
    for (const auto& c : m_cacheConditions) {
        if (c->type != CT::TaskFinish || c->GetIntParames(0) != p.taskId) continue;
        // The cast relies on each cached condition of this type being a TaskFinishCondition. A
        // plain BaseGuideCondition of the same type must not be put into the cache.
        std::static_pointer_cast<TaskFinishCondition>(c)->flag(p.state == 2);
        // Leaves the loop at once, because the check can start a guide and erase conditions from
        // the vector being walked.
        return _CheckTriggerGuide();
    }
    m_cacheConditions.push_back(std::make_shared<TaskFinishCondition>(p.taskId, p.state == 2));
    _CheckTriggerGuide();
}

void Module_Guide::_Packet(net::ScDailyTaskInfo& p) {
    AddRecvServerGuideState(DailyFinishCondition);
    CheckDailyTasks(p.infoList);
}

void Module_Guide::_Packet(net::ScDailyStateChange& p) {
    AddRecvServerGuideState(DailyFinishCondition);
    if (p.newState == 1) AddDailyFinishCondition();
}

void Module_Guide::_Packet(net::ScDailyTaskOpen& p) {
    AddRecvServerGuideState(DailyFinishCondition);
    CheckDailyTasks(p.tasks);
}

// Keeps a single level condition and changes its number in place. It also stands for every moment
// at which the level may have changed, so the labyrinth request and the trigger check follow even
// when there is no role yet.
void Module_Guide::CreatePlayerLevelCondition() {
    auto p = player::Module_Player::instance();
    if (p && p->roleInfo()) {
        const int32_t level = p->level();
        auto it = std::find_if(m_cacheConditions.begin(), m_cacheConditions.end(),
                               [](const auto& c) { return c->type == CT::PlayerLevel; });
        if (it != m_cacheConditions.end()) (*it)->SetIntParames(0, level);
        else m_cacheConditions.push_back(std::make_shared<PlayerLevelContition>(level));
    }
    UnlockLabyrinth();
    _CheckTriggerGuide();
}

void Module_Guide::CreatePVPChanllengeCondition(bool chanllenge) {
    auto m = instance();
    if (!m) return;
    // The old answer is removed in any case, so fought and not fought cannot both be in the cache.
    m->RemoveTargetTypeConditon(CT::PVPChanllenge);
    AddCondition(std::make_shared<PVPChanllengeCondition>(chanllenge), true);
}

// Adds an end condition for each finished guide that has none, including those that a started
// guide used up. It does not run the trigger check; the callers follow it with
// CreatePlayerLevelCondition, which does.
void Module_Guide::CreateGuideEndCondition() {
    for (int32_t id : m_overGuideIds) {
        const bool cached = std::any_of(m_cacheConditions.begin(), m_cacheConditions.end(), [id](const auto& c) {
            return c->type == CT::GuideEnd && c->GetIntParames(0) == id;
        });
        if (!cached) m_cacheConditions.push_back(std::make_shared<GuideEndContition>(id));
    }
    const bool hasDefault = std::any_of(m_cacheConditions.begin(), m_cacheConditions.end(),
                                        [](const auto& c) { return c->type == CT::DefalutOperateGuideEnd; });
    if (HasFinishDefaultOperateGuides(m_overGuideIds) && !hasDefault)
        m_cacheConditions.push_back(std::make_shared<DefalutOperateGuideEndCondition>());
}

void Module_Guide::CreateTempCondition() {
    CreateGuideEndCondition();
    CreatePlayerLevelCondition();
}

// All tasks are cached before the single check, so a guide that needs two of them is judged on the
// complete list. State 2 means finished, and any number of tries means challenged.
void Module_Guide::AddTaskCondition(const std::vector<std::shared_ptr<net::PChaseTask>>& tasks) {
    if (tasks.empty()) return;
    for (const auto& t : tasks) {
        if (!t) continue;
        m_cacheConditions.push_back(std::make_shared<TaskFinishCondition>(t->taskId, t->state == 2));
        m_cacheConditions.push_back(std::make_shared<TaskChanllengeCondition>(t->taskId, t->times != 0));
    }
    _CheckTriggerGuide();
}

void Module_Guide::UpdateTaskChanllengeCondition(int32_t taskId, uint32_t times) {
    auto it = std::find_if(m_cacheConditions.begin(), m_cacheConditions.end(), [taskId](const auto& c) {
        return c->type == CT::TaskChanllenge && c->GetIntParames(0) == taskId;
    });
    if (it != m_cacheConditions.end()) std::static_pointer_cast<TaskChanllengeCondition>(*it)->flag(times != 0);
    else m_cacheConditions.push_back(std::make_shared<TaskChanllengeCondition>(taskId, times != 0));
    _CheckTriggerGuide();
}

void Module_Guide::RecreateAllTaskCondition() {
    auto tasks = Services::chaseTasks();
    // No answer leaves the cache as it is, while an empty list does clear the task conditions.
    if (!tasks) return;
    RemoveTargetTypeConditon(CT::TaskFinish);
    RemoveTargetTypeConditon(CT::TaskChanllenge);
    for (const auto& t : *tasks) {
        if (!t) continue;
        m_cacheConditions.push_back(std::make_shared<TaskFinishCondition>(t->taskId, t->state == 2));
        m_cacheConditions.push_back(std::make_shared<TaskChanllengeCondition>(t->taskId, t->times != 0));
    }
    _CheckTriggerGuide();
}

// One daily task in state 1 is enough, and it does not matter which; the condition carries no task
// id.
void Module_Guide::CheckDailyTasks(const std::vector<std::shared_ptr<net::PDailyInfo>>& dailys) {
    if (std::any_of(dailys.begin(), dailys.end(), [](const auto& d) { return d && d->state == 1; }))
        AddDailyFinishCondition();
}

void Module_Guide::AddDailyFinishCondition() {
    RemoveTargetTypeConditon(CT::DailyFinish);
    _AddContidion(std::make_shared<guide::DailyFinishCondition>(), true);
}

// Runs before the window is visible, so listeners hear of a coming story in time. A parameter that
// is not a string is ignored.
void Module_Guide::OnWindowWillOpen(core::Event_& e) {
    const auto* name = std::any_cast<std::string>(&e.param1);
    if (!name) return;
    if (*name == home::Window_Home::kName) {
        // Earlier guides may have used these conditions up, so they are put back before the home
        // opens and a guide is looked for.
        CreateGuideEndCondition();
        CreatePlayerLevelCondition();
    }
    if (CheckWillTriggerStory(*name)) DispatchModuleEvent(EventWillTriggerGuideStory);
}

bool Module_Guide::CheckValidTriggerStoryWindow(const std::string& windowName) const {
    if (Services::interludeActive.Or(false)) return false;
    const auto& invalid = InvalidTriggerStoryWindows();
    return std::find(invalid.begin(), invalid.end(), windowName) == invalid.end();
}

bool Module_Guide::CanWeStartStory(const GuideInfo* info, int32_t beginIndex) {
    if (!info) return false;
    auto item = info->GetGuideItem(beginIndex);
    return item && item->type == EnumGuideType::Dialog;
}

// Predicts whether opening this window will lead straight into a dialog, without changing the
// cache or starting anything. Which guide is examined depends on whether one is running and how
// far it has come.
bool Module_Guide::CheckWillTriggerStory(const std::string& windowName) {
    if (windowName.empty() || !HasFinishDefaultOperateGuides(m_overGuideIds) ||
        !CheckValidTriggerStoryWindow(windowName))
        return false;
    std::shared_ptr<GuideInfo> g;
    bool result = false;
    std::string reason;
    if (m_currentGuide) {
        if (m_currentGuide->repeatGuide()) return false;
        const bool last = m_guideIndex == m_currentGuide->itemCount() - 1;
        if (last) {
            auto step = m_currentGuide->GetGuideItem(m_guideIndex);
            const std::string hot = step ? step->hotWindow() : std::string();
            // On the last step a new guide can follow only if this one is about to end, which is
            // assumed just for a non-tip step whose target lies in the overlay or the home window.
            if (!step || step->type == EnumGuideType::TipGuide ||
                (hot != global::Module_Global::kOverlayWindow && hot != home::Window_Home::kName))
                return false;
            g = GetWillTriggerGuideInfo(windowName, m_currentGuide->ID);
            result = CanWeStartStory(g.get(), 0);
            reason = "will guide end";
        } else if (m_guideIndex > 0 || m_currentGuideItem) {
            // In the middle of a guide the step after the present one decides: at index 1, step 2
            // has to be a dialog.
            g = m_currentGuide;
            result = CanWeStartStory(g.get(), m_guideIndex + 1);
            reason = util::FormatFunctions::Format("current guide check ,index is {0}", m_guideIndex + 1);
        } else {
            // The guide is set but its first step has not been shown yet, so that first step is
            // examined.
            g = m_currentGuide;
            result = CanWeStartStory(g.get(), 0);
            reason = "current guide check index is 0";
        }
    } else {
        g = GetWillTriggerGuideInfo(windowName, -1);
        result = CanWeStartStory(g.get(), 0);
        reason = "new guide check";
    }
    // Stored even when no story comes, because TriggerGuide compares it with the guide that really
    // starts. No guide gives -1.
    m_willLoadGuideID = g ? g->ID : -1;
    core::Logger::LogDetail(" check for window [{3}], reason is {2} guide info.id = {0}  result is {1}", g ? g->ID : -1,
                            result ? "open story" : "nothing", reason, windowName);
    return result;
}

// The same search as in _CheckTriggerGuide, but it treats the window as already open and, for a
// willEndGuide of 1 or more, that guide as already ended. In that case an end condition for
// another guide does not match, even if it is cached.
std::shared_ptr<GuideInfo> Module_Guide::GetWillTriggerGuideInfo(const std::string& windowName,
                                                                 int32_t willEndGuide) const {
    for (const auto& [key, g] : m_allGuideDic) {
        const bool all = std::all_of(key->begin(), key->end(), [&](const GuideConditionPtr& c) {
            if (c->type == CT::OpenWindow)
                return IsOpenWindowHome(c->strParames) ? JudgeWindowHomeCondition(c->strParames)
                                                       : c->strParames == windowName;
            if (c->type == CT::GuideEnd && willEndGuide >= 1) return c->GetIntParames(0) == willEndGuide;
            return HasSameConditionInCache(*c);
        });
        if (all) return g;
    }
    return nullptr;
}

// The home's panel is not known from the window's name, so it is taken from the action the home
// will carry out next. This counts only in a normal level outside battle.
bool Module_Guide::JudgeWindowHomeCondition(const std::string& subWindow) const {
    auto h = home::Module_Home::instance();
    if (!h) return false;
    const std::string name = GetNextActionSubWindowName(static_cast<int32_t>(h->nextAction));
    return !name.empty() && name == subWindow && level::Level::current && level::Level::current->isNormal() &&
           !level::Level::current->isBattle();
}

void Module_Guide::OnSceneLoadComlete(core::Event_& e) {
    // The parked guide is taken out before it is used, so a later scene cannot load it again. If
    // another guide has become current meanwhile, the parked one is dropped.
    if (auto pending = std::exchange(m_showAfterLoad, nullptr); pending && pending == m_currentGuide)
        PrepareGuideAssets(pending);
    if (m_allGuideDic.empty()) return;
    auto* lvl = dynamic_cast<level::Level*>(e.sender);
    if (!lvl || !lvl->isPvE()) return;
    // The test level has passed the PvE check above, so it must be sorted out first or it would be
    // treated as a stage.
    if (dynamic_cast<combat::Level_Test*>(lvl)) return _AddContidion(std::make_shared<EnterTrainCondition>(), true);
    auto pve = stage::Module_PVE::instance();
    if (pve && pve->stageEventId() >= 1)
        _AddContidion(std::make_shared<EnterStageContition>(pve->stageEventId()), true);
}

namespace {
// The same four actions for which GetNextActionSubWindowName has a name; both lists have to change
// together.
bool NeedsHomeEvent(int32_t action) { return action == 0 || action == 12 || action == 13 || action == 14; }
}  // namespace

void Module_Guide::AddWindowHomeEvent(int32_t subWindowType) {
    auto h = home::Module_Home::instance();
    if (!h || !NeedsHomeEvent(static_cast<int32_t>(h->nextAction))) return;
    // The order follows the panel numbers 0 to 3, which GetSubwindowTypeForWindowHome turns back:
    // 2 is the dungeon panel in both.
    static const char* names[] = {WindowHomeMain, WindowHomeFight, WindowHomeDungeon, WindowHomeShop};
    if (subWindowType < 0 || subWindowType > 3) return;
    _AddContidion(std::make_shared<OpenWindowCondition>(names[subWindowType]), true);
}

void Module_Guide::AddWindowHomeAction(int32_t nextAction) {
    if (!NeedsHomeEvent(nextAction)) return;
    _AddContidion(std::make_shared<OpenWindowCondition>(GetNextActionSubWindowName(nextAction)), true);
}

// Turns a home action into a panel number: 14 gives 1, 13 gives 2, 12 gives 3 and 0 gives 0. The 4
// lies outside the panels and means that the action has none.
int32_t Module_Guide::GetNextActionSubWindow(int32_t action) {
    switch (action) {
        case 12: return 3;
        case 13: return 2;
        case 14: return 1;
        case 0: return 0;
        default: return 4;
    }
}

std::string Module_Guide::GetNextActionSubWindowName(int32_t action) {
    switch (action) {
        case 0: return WindowHomeMain;
        case 12: return WindowHomeShop;
        case 13: return WindowHomeDungeon;
        case 14: return WindowHomeFight;
        default: return {};
    }
}

// The main panel and an unknown name both give 0, so check the name with IsOpenWindowHome first.
int32_t Module_Guide::GetSubwindowTypeForWindowHome(const std::string& name) {
    if (name == WindowHomeFight) return 1;
    if (name == WindowHomeDungeon) return 2;
    if (name == WindowHomeShop) return 3;
    return 0;
}

bool Module_Guide::IsOpenWindowHome(const std::string& name) {
    return name == WindowHomeMain || name == WindowHomeFight || name == WindowHomeDungeon || name == WindowHomeShop;
}

// A task type without a chase panel adds no condition.
void Module_Guide::AddWindowChaseEvent(int32_t taskType) {
    const std::string name = GetChaseSubwindowName(taskType);
    if (!name.empty()) _AddContidion(std::make_shared<OpenWindowCondition>(name), true);
}

std::string Module_Guide::GetChaseSubwindowName(int32_t taskType) {
    for (const auto& [type, name] : CHASE_SUBWINDOW_DIC())
        if (type == taskType) return name;
    return {};
}

// An unknown name gives ChaseTypeCount; -1 would not do, as it is the type of the main panel.
int32_t Module_Guide::GetSubwindowTypeForWindowChase(const std::string& name) {
    for (const auto& [type, n] : CHASE_SUBWINDOW_DIC())
        if (n == name) return type;
    return ChaseTypeCount;
}

// Depends on ChaseTypeCount lying outside -1 to 5, since that is what an unknown name returns.
bool Module_Guide::IsOpenWindowChase(const std::string& name) {
    const int32_t t = GetSubwindowTypeForWindowChase(name);
    return t >= -1 && t <= 5;
}

}  // namespace guide
