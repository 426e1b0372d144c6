/*
 * Runs story dialogues from request to end. A request collects the assets of all the story's
 * steps, has the level load them, then reuses or builds one player object per story kind and hands
 * it the plot; the player then reports start and end back through the Dispatch methods. Start and
 * end switch camera layers, inform a PVE level and raise module events, so what a start saves is
 * put back by its end. Alongside this, the code fills placeholders in dialogue text, builds review
 * lines of past dialogue, and keeps battle speech panels over their monsters' health bars on each
 * update.
 */
#include "features/story/Module_Story.h"

#include <algorithm>
#include <cmath>

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "combat/view/camera/Camera_Combat.h"
#include "core/EventManager.h"
#include "core/Logger.h"
#include "core/Root.h"
#include "core/text/Format.h"
#include "engine/scene/Camera.h"
#include "engine/scene/CameraShake.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Platform.h"
#include "features/global/Module_Global.h"
#include "features/global/Module_Loading.h"
#include "features/login/Module_Login.h"
#include "features/player/Module_Player.h"
#include "features/story/BaseStory.h"
#include "features/story/BattleStory.h"
#include "features/story/TheatreStory.h"
#include "level/Level.h"
#include "net/Session.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group21_Guide.h"
#include "net/messages/Group29_Npc.h"
#include "stage/Module_PVE.h"
#include "stage/Module_PVEEvent.h"
#include "stage/SceneConditions.h"
#include "stage/SceneEventInfo.h"
#include "ui/UIManager.h"
#include "ui/window/Window.h"
#include "util/SceneTree.h"
#include "util/TextLookup.h"
#include "features/story/StoryParts.h"

namespace story {

// These hooks are filled from outside. skipGuide and currentGuideId are read through Or, with the
// fallbacks "guide skipped" and guide id 0.
core::Hook<std::shared_ptr<const StoryNpc>(int32_t npcId)> StoryNpc::find{"StoryNpc::find"};
core::Hook<void(int32_t storyId)> Module_Story::guideStoryEnd{"Module_Story::guideStoryEnd"};
core::Hook<bool()> Module_Story::skipGuide{"Module_Story::skipGuide"};
core::Hook<int32_t()> Module_Story::currentGuideId{"Module_Story::currentGuideId"};
core::Hook<void(int32_t answerId)> Module_Story::openAnswer{"Module_Story::openAnswer"};

namespace {

// Loading a story locks the UI with priority 1 and a prop request with priority 0, so each unlock
// call names the lock it is meant to release.
constexpr int32_t kLockPriorityStory = 1, kLockPriorityProp = 0, kLockMask = 7;
// Text table ids. Rows 2 and 3 of the first hold the review line formats; the second is indexed by
// the divination type.
constexpr int32_t kStoryUIText = 245, kDivinationText = 294;

bool IsTheatre(EnumStoryType t) { return t == EnumStoryType::TheatreStory || t == EnumStoryType::NpcTheatreStory; }

// Ignores missing and empty names, so callers can pass optional config fields unchecked. The
// search is linear and keeps the order of first insertion.
void AddOnce(std::vector<std::string>& list, const std::optional<std::string>& name) {
    if (!name || name->empty()) return;
    if (std::find(list.begin(), list.end(), *name) == list.end()) list.push_back(*name);
}
// The explicit optional selects the overload above; passing the plain string on would call this
// function again without end.
void AddOnce(std::vector<std::string>& list, const std::string& name) { AddOnce(list, std::optional(name)); }

// Replaces every occurrence from left to right. The search resumes behind the inserted text, so a
// replacement that contains the placeholder cannot loop: "a" to "aa" in "aba" gives "aabaa" and
// stops. An empty pattern would match everywhere, hence the early return.
void Replace(std::string& s, std::string_view what, std::string_view with) {
    if (what.empty()) return;
    std::size_t at = 0;
    while ((at = s.find(what, at)) != std::string::npos) {
        s.replace(at, what.size(), with);
        at += with.size();
    }
}

std::string PlayerName() {
    auto player = player::Module_Player::instance();
    return player ? player->name_() : std::string();
}

// Null both when there is no level and when the current one is not a PVE level, so one test covers
// both cases.
stage::Level_PVE* CurrentPve() { return dynamic_cast<stage::Level_PVE*>(level::Level::current.get()); }

}  // namespace

// ---------------- review records ----------------

std::string DialogReviewData::content() const { return util::FormatFunctions::Format(m_format, nickName, mainBody); }

// The sources are stored before the rebuild, because the overload without parameters reads only
// the members.
void DialogReviewData::RefreshDialogReviewData(const std::shared_ptr<StoryInfo::StoryItem>& item,
                                               const std::shared_ptr<net::PDatingSceneRestOrder>& order,
                                               const std::shared_ptr<net::PDatingS_divinationResultData>& divination) {
    storyItem = item;
    orderData = order;
    divinationData = divination;
    RefreshDialogReviewData();
}

// Rebuilds the texts from the stored step. A name that is exactly the player placeholder marks a
// line of the player, which has no npc and its own format; other lines take the name of the first
// talking role. Without a step the line is reset instead.
void DialogReviewData::RefreshDialogReviewData() {
    if (!storyItem) return ResetAllData();
    if (storyItem->replaceName && *storyItem->replaceName == StoryConst::PLAYER_NAME_PARAM) {
        npcData.reset();
        nickName = Module_Story::GetReplaceName(storyItem.get());
        m_format = util::TextLookupFunctions::GetString(kStoryUIText, 3);
    } else {
        m_format = util::TextLookupFunctions::GetString(kStoryUIText, 2);
        if (storyItem->talkingRoles && !storyItem->talkingRoles->empty() && storyItem->talkingRoles->front()) {
            npcData = StoryNpc::find(storyItem->talkingRoles->front()->roleId);
            nickName = npcData ? util::TextLookupFunctions::GetString(npcData->name) : std::string();
        }
        // Comes after the role lookup so that the step's own replacement name wins over the npc's
        // configured name.
        if (storyItem->needReplaceName()) nickName = *storyItem->replaceName;
    }
    // Without a configured format the line still shows both parts, for example "Name/Text".
    if (m_format.empty()) m_format = "{0}/{1}";
    mainBody = Module_Story::GetReplaceContent(storyItem.get(), orderData.get(), divinationData.get());
}

void DialogReviewData::ResetAllData() {
    orderData.reset();
    npcData.reset();
    m_format.clear();
    nickName.clear();
    mainBody.clear();
}

std::shared_ptr<ReviewSourceData> ReviewSourceData::Create(int32_t storyId,
                                                           std::shared_ptr<net::PDatingSceneRestOrder> order,
                                                           std::shared_ptr<net::PDatingS_divinationResultData> div) {
    auto data = core::PoolObject<ReviewSourceData>::Create();
    data->storyId = storyId;
    data->orderData = std::move(order);
    data->diviData = std::move(div);
    return data;
}

// ---------------- module ----------------

std::vector<core::PacketHandlerInfo> Module_Story::PacketHandlers() {
    using T = core::PacketHandlerTable;
    // The cast fixes which _Packet overload is registered, since the bare name could stand for
    // several.
    return {T::Handle("_Packet", static_cast<void (Module_Story::*)(net::ScGuideItem&)>(&Module_Story::_Packet))};
}

// Null for a type without a player class; LoadStoryItem then fails and the request ends as not
// shown.
const engine::ComponentType* Module_Story::PlayerClassOf(EnumStoryType type) {
    switch (type) {
        case EnumStoryType::TheatreStory: return &engine::ComponentType::Of<TheatreStory>();
        case EnumStoryType::FreeBattleStory: return &engine::ComponentType::Of<FreeBattleStory>();
        case EnumStoryType::PauseBattleStory: return &engine::ComponentType::Of<PauseBattleStory>();
        case EnumStoryType::NpcTheatreStory: return &engine::ComponentType::Of<DataTheatry>();
        default: return nullptr;
    }
}

// Kinds of the same family share one template. What tells them apart is the component that
// LoadStoryItem gets or adds on the instance.
const char* Module_Story::TemplateOf(EnumStoryType type) {
    if (IsTheatre(type)) return StoryConst::THEATRE_STORY_ASSET_NAME;
    if (type == EnumStoryType::FreeBattleStory || type == EnumStoryType::PauseBattleStory)
        return StoryConst::BATTLE_STORY_ASSET_NAME;
    return "";
}

void Module_Story::OnModuleCreated() {
    Module::OnModuleCreated();
    core::EventManager::AddEventListener("OnSceneLoadStart",
                                         core::Handler(this, &Module_Story::OnSceneLoadStart, "OnSceneLoadStart"));
    core::EventManager::AddEventListener("OnSceneLoadComplete", core::Handler(this, &Module_Story::OnSceneLoadComplete,
                                                                              "OnSceneLoadComplete"));
    ClearLoadedStory();
}

// The npc camera hangs under the global window rather than under a story player, so clearing the
// players does not remove it and it is destroyed separately.
void Module_Story::OnDestroy() {
    ClearLoadedStory();
    if (npcCameraTrans) engine::Destroy(npcCameraTrans);
    npcCameraTrans.reset();
    Module::OnDestroy();
}

void Module_Story::OnEnterGame() {
    Module::OnEnterGame();
    // Entering the game can happen more than once, but the listener must be added only once. The
    // flag is set only after a root was found, so a later entry tries again if there was none.
    if (m_listeningCamera) return;
    if (auto* root = core::Root::instance()) {
        root->AddEventListener("OnCombatCameraMoveChange", core::Handler(this, &Module_Story::OnCombatCameraMoveChange,
                                                                         "OnCombatCameraMoveChange"));
        m_listeningCamera = true;
    }
}

void Module_Story::OnCombatCameraMoveChange(core::Event_& e) {
    if (!CurrentPve()) return;
    // An event whose parameter is not a bool leaves the flag as it was. While the flag is set,
    // UpdateBattleItemPos leaves the panels where they are.
    if (const auto* moving = std::any_cast<bool>(&e.param1)) combatCameraMoving = *moving;
}

// Brings the UI back to a state without a story. Players are only deactivated, not destroyed, so
// LoadStoryItem can reuse them for the next story.
void Module_Story::OnGameDataReset() {
    Module::OnGameDataReset();
    m_inStoryMode = false;
    for (auto& [type, list] : m_loadedStory)
        for (auto& s : list)
            if (s && engine::Live(s->gameObject())) s->gameObject()->SetActive(false);
    global::Module_Global::UnLockUI(kLockPriorityStory);
    // Sent with id 0 and type None because no particular story ends here; listeners must accept
    // that pair.
    DispatchModuleEvent(EventStoryMaskEnd, int32_t{0}, EnumStoryType::None);
    ui::UIManager::SetCameraLayer({kBattleLayer});
    for (const char* name : {"window_name", "window_profession", "window_alert"})
        if (ui::Window::GetOpenedWindow(name)) ui::Window::Hide(name, true);
}

// --- showing ---

void Module_Story::ShowStory(int32_t plotID, EnumStoryType type, bool unlock) {
    auto m = instance();
    if (!m) return core::Logger::LogError("Module_Story::ShowStory: the story module does not exist.");
    // The flag, despite its name, decides whether the UI is locked while the assets load. The load
    // callback in _ShowStory releases this lock.
    if (unlock) global::Module_Global::LockUI(std::string(), 0.0f, 0.0f, kLockPriorityStory, kLockMask);
    m->_ShowStory(plotID, type);
}

// Loading may finish much later, so everything that follows it sits in the callback, which gets
// the outcome as a bool. The story is shown only if the assets are ready and the login still
// stands at that moment, not at the time of the request.
void Module_Story::_ShowStory(int32_t plotID, EnumStoryType type) {
    m_loading = true;
    auto assets = std::make_shared<std::vector<std::string>>(GetPerStoryPreAssets(plotID, type));
    // A weak pointer, so a pending load does not keep the module alive; if the module is gone, the
    // callback does nothing.
    std::weak_ptr<Module_Story> self = std::static_pointer_cast<Module_Story>(shared_from_this());
    auto done = [self, assets, plotID, type](bool ok) {
        auto m = self.lock();
        if (!m) return;
        m->m_loading = false;
        auto login = login::Module_Login::instance();
        // A debug build may show stories without a login.
        const bool loggedIn = (login && login->loggedIn) || m->debugStory();
        bool shown = false;
        if (ok && loggedIn) {
            shown = m->ShowStoryOnLoadOver(plotID, type);
        } else if (ok) {
            core::Logger::LogError(
                "Module_Story::_ShowStory: Lost connection to server before assets loading complete.");
        } else {
            core::Logger::LogError("prepare story assets failed...");
        }
        // A stage that stood still for the dialogue at its request goes on without it.
        if (auto pve = CurrentPve(); pve && !shown) pve->OnStoryNotShown(type);
        // Released whether or not the story could be shown, so a failed load does not leave the
        // screen blocked.
        global::Module_Global::UnLockUI(kLockPriorityStory);
    };
    // Without a level nothing can load the assets. Calling the callback directly takes the same
    // failure path, including the unlock, before this method returns.
    if (!level::Level::current) return done(false);
    level::Level::PrepareAssetsStatic(*assets, done);
}

// Lists the player template first, then what the steps need. Npc models, backgrounds and icons
// count only for theatre kinds; effects, music, voices and sounds count for every kind. The latter
// are appended without a duplicate check, so a name can appear more than once.
std::vector<std::string> Module_Story::GetPerStoryPreAssets(int32_t plotId, EnumStoryType type) {
    std::vector<std::string> list;
    if (IsTheatre(type)) {
        list.emplace_back(StoryConst::THEATRE_STORY_ASSET_NAME);
        list.emplace_back(StoryConst::THEATRE_MASK_ASSET_NAME);
    } else if (type == EnumStoryType::FreeBattleStory || type == EnumStoryType::PauseBattleStory) {
        list.emplace_back(StoryConst::BATTLE_STORY_ASSET_NAME);
    }
    auto info = boot::ConfigManager::Get<StoryInfo>(plotId);
    // An unknown plot still yields the template names; the missing config is reported later by
    // ShowStoryOnLoadOver.
    if (!info || !info->storyItems) return list;
    for (const auto& step : *info->storyItems) {
        if (!step) continue;
        if (IsTheatre(type)) {
            if (step->talkingRoles)
                for (const auto& role : *step->talkingRoles) {
                    // Roles without an npc entry are skipped, as there is nothing to preload for
                    // them.
                    if (!role || !StoryNpc::find(role->roleId)) continue;
                    std::vector<std::string> npcAssets;
                    level::LevelHooks::npcSimplePreloadAssets(role->roleId, npcAssets);
                    for (const auto& a : npcAssets) AddOnce(list, a);
                }
            AddOnce(list, step->background);
            AddOnce(list, step->contentBg);
            AddOnce(list, step->playerIconDetail());
            if (step->models)
                for (const auto& model : *step->models)
                    if (model) AddOnce(list, model->model);
        }
        if (step->canPlayEffect()) {
            list.push_back(*step->effect);
            // This effect also needs a material that the step itself does not name.
            if (*step->effect == StoryConst::EYE_CLIP_EFFECT) list.emplace_back(StoryConst::EYE_GAUSS_MATERIAL_ASSET);
        }
        if (step->musicData && step->musicData->validMusic()) {
            const std::string& name = *step->musicData->musicName;
            // These values of the music name are commands to stop or reset music, not asset names,
            // so they must not reach the loader.
            if (name != StoryConst::STOP_CURRENT_MUSIC_FLAG && name != StoryConst::RESET_CURRENT_MUSIC_FLAG &&
                name != StoryConst::RESET_LAST_MUSIC_FLAG)
                list.push_back(name);
        }
        if (step->voiceName && !step->voiceName->empty()) list.push_back(*step->voiceName);
        if (step->soundEffect)
            for (const auto& sound : *step->soundEffect)
                if (sound && sound->soundName && !sound->soundName->empty()) list.push_back(*sound->soundName);
    }
    return list;
}

// Collects the assets of every dialogue a stage event may start, so they can be loaded before the
// event fires. Duplicates between dialogues are kept.
std::vector<std::string> Module_Story::GetPreLoadAsset(const stage::SceneEventInfo& info) {
    std::vector<std::string> list;
    for (const auto& e : info.sceneEvents) {
        if (!e.behaviours) continue;
        for (const auto& b : *e.behaviours) {
            if (b.sceneBehaviorType != stage::SceneEventInfo::SceneBehaviouType::StartStoryDialogue) continue;
            const auto param = [&](std::size_t i) {
                // Behaviour parameter 0 is the plot id and parameter 1 the story type. A missing
                // parameter reads as 0 instead of running past the end of a short list.
                return b.parameters && b.parameters->size() > i ? (*b.parameters)[i] : 0;
            };
            auto assets = GetPerStoryPreAssets(param(0), static_cast<EnumStoryType>(param(1)));
            list.insert(list.end(), assets.begin(), assets.end());
        }
    }
    return list;
}

std::vector<std::string> Module_Story::GetPreLoadAsset(int32_t stageEventId) const {
    auto info = boot::ConfigManager::Get<stage::SceneEventInfo>(stageEventId);
    return info ? GetPreLoadAsset(*info) : std::vector<std::string>{};
}

// Runs after the assets are loaded, since the template is taken from the level's preloaded
// objects. Returning false makes the callback tell a PVE level that the story will not come.
bool Module_Story::ShowStoryOnLoadOver(int32_t plotID, EnumStoryType type) {
    auto info = boot::ConfigManager::Get<StoryInfo>(plotID);
    if (!info) {
        core::Logger::LogError("story id = {0} connot be loaded please check story_config....", plotID);
        return false;
    }
    // The state is read before the next line changes it; DispatchStoryEnd puts it back.
    m_globalBarState = global::Module_Global::GetGlobalLayerShowState();
    global::Module_Global::ShowGlobalLayerDefault(2, false);
    auto player = LoadStoryItem(type);
    if (!player) {
        core::Logger::LogError("plotID = {0},type = {1} asset_name = {2} cannot be loaded", plotID,
                               core::EnumToString(type), std::string(TemplateOf(type)));
        return false;
    }
    util::SceneTreeFunctions::SetLayer(player->gameObject(), IsTheatre(type) ? kTheatreLayer : kBattleLayer);
    currentStoryType = type;
    currentStoryIndex = 0;
    // The pointer still refers to the object the config manager returned, with only const removed,
    // so a write through currentStory would change that object.
    currentStory = std::const_pointer_cast<StoryInfo>(info);
    // Comes last, so that currentStoryItem already answers with the first step of this plot when
    // the player begins.
    player->ShowDialog(plotID, type);
    return true;
}

// Returns the first player of this kind while it is alive, even if it is still active, in which
// case the new story replaces the one it shows. Otherwise a new one is built from the preloaded
// template. Null means no class for the type, no template, or a component of the wrong kind.
std::shared_ptr<BaseStory> Module_Story::LoadStoryItem(EnumStoryType type) {
    const engine::ComponentType* cls = PlayerClassOf(type);
    if (!cls) return nullptr;
    auto& list = m_loadedStory[type];
    if (!list.empty()) {
        auto first = list.front();
        if (first && engine::Live(first->gameObject())) {
            if (first->gameObject()->activeInHierarchy())
                core::Logger::LogWarning("a new story takes over the active story object of kind {0}",
                                         core::EnumToString(type));
            return first;
        }
    }
    auto tpl = level::Level::GetPreloadObjectStatic(TemplateOf(type), false);
    if (!tpl) return nullptr;
    auto parent = core::Root::uiRoot();
    auto obj = engine::GameObject::Instantiate(tpl, parent, false);
    if (!obj) return nullptr;
    obj->transform()->ResetLocal();
    if (auto rect = obj->GetComponent<engine::RectTransform>()) {
        // Anchors at opposite corners with zero offsets stretch the panel over its whole parent,
        // whatever the parent's size.
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
    }
    auto component = std::dynamic_pointer_cast<BaseStory>(obj->GetOrAddComponent(*cls));
    if (!component) {
        // The instance is removed again, so a failed attempt leaves no stray object under the UI
        // root.
        engine::Destroy(obj);
        return nullptr;
    }
    list.push_back(component);
    // Named after the push, so numbering starts at one: the first player of a kind has list size 1
    // and gets the suffix "_01".
    obj->SetName(
        util::FormatFunctions::Format("{0}_{1:D2}", core::EnumToString(type), static_cast<int32_t>(list.size())));
    return component;
}

// Parks the npc camera, inactive, under the global window, so that unloading a scene does not take
// it along. Does nothing while that window is not open or the camera is gone.
void Module_Story::SetCameraTransToGlobal() {
    auto global = ui::Window::GetOpenedWindow("window_global");
    if (!global || !npcCameraTrans || !engine::Live(npcCameraTrans)) return;
    if (auto root = global->gameObject()) npcCameraTrans->transform()->SetParent(root->transform(), false);
    npcCameraTrans->SetActive(false);
}

// An active object is what counts as a running story here. Players hidden by OnGameDataReset are
// therefore not returned.
std::shared_ptr<BaseStory> Module_Story::GetCurrentValidStory() const {
    for (const auto& [type, list] : m_loadedStory)
        for (const auto& s : list)
            if (s && engine::Live(s->gameObject()) && s->gameObject()->activeInHierarchy()) return s;
    return nullptr;
}

void Module_Story::ClearLoadedStory() {
    for (auto& [type, list] : m_loadedStory)
        for (auto& s : list)
            if (s && engine::Live(s->gameObject())) engine::DestroyImmediate(s->gameObject());
    m_loadedStory.clear();
}

// The full teardown. The battle cache is cleared along with the players, because its entries refer
// to panels, and the camera layer is set back in case a theatre story had changed it.
void Module_Story::DestoryStory() {
    auto m = instance();
    if (!m) return;
    m->SetCameraTransToGlobal();
    m->ClearLoadedStory();
    m->ClearBattleCache();
    ui::UIManager::SetCameraLayer({kBattleLayer});
}

void Module_Story::OnSceneLoadStart(core::Event_&) {
    ClearLoadedStory();
    SetCameraTransToGlobal();
}

void Module_Story::OnSceneLoadComplete(core::Event_& e) {
    // The npc camera is copied only from the login level's main camera, and only while no live
    // copy exists, so returning to login does not create a second one.
    if (!dynamic_cast<level::Level_Login*>(e.sender)) return;
    if (npcCameraTrans && engine::Live(npcCameraTrans)) return;
    auto cam = level::Level::currentMainCamera();
    auto root = level::Level::currentRoot();
    if (!cam || !root) return;
    auto copy = engine::GameObject::Instantiate(cam->gameObject(), root, false);
    if (!copy) return;
    copy->transform()->ResetLocal();
    copy->SetActive(false);
    // A copied listener would be a second one next to the main camera's, while a scene should have
    // just one.
    if (auto listener = copy->GetComponent<engine::AudioListenerComponent>()) engine::DestroyImmediate(listener);
    // Drops the copied tag, so that a lookup of the main camera by tag cannot find this copy.
    copy->SetTag("Untagged");
    npcCameraTrans = copy;
    SetCameraTransToGlobal();
}

// --- the players' calls ---

std::shared_ptr<StoryInfo::StoryItem> Module_Story::currentStoryItem() const {
    if (!currentStory) return nullptr;
    auto item = currentStory->ItemAt(currentStoryIndex);
    // An index equal to the step count is the normal state after the last step and gives null
    // silently. With 3 steps, 0 to 2 are steps, 3 is the quiet end, and 4 logs a warning.
    if (!item && currentStoryIndex != currentStory->itemCount())
        core::Logger::LogWarning("story {0}: step index {1} is outside its {2} steps", currentStory->ID,
                                 currentStoryIndex, currentStory->itemCount());
    return item;
}

// Must be paired with DispatchStoryEnd for the same type, since the end undoes what is switched
// here. The stage hears of the start before the module's listeners do.
void Module_Story::DispatchStoryStart(int32_t storyId, EnumStoryType type) {
    m_inStoryMode = true;
    if (IsTheatre(type)) ui::UIManager::SetCameraLayer({kTheatreLayer});
    if (type == EnumStoryType::PauseBattleStory) {
        // The setting is saved before it is turned off. A second pause start before the matching
        // end would save the already disabled value.
        m_lastCameraCombatShotState = view::Camera_Combat::enableShotSystem();
        view::Camera_Combat::enableShotSystem(false);
    }
    if (auto pve = CurrentPve()) pve->OnStoryStart(type);
    DispatchModuleEvent(EventStoryStart, storyId, type);
}

void Module_Story::DispatchStoryMaskEnd(int32_t storyId, EnumStoryType type) {
    DispatchModuleEvent(EventStoryMaskEnd, storyId, type);
}

// Undoes the start in a fixed order: cameras and stage first, then listeners, the global bar, the
// story data, the guide hook and the stage condition. Listeners of EventStoryEnd can still read
// the finished story from currentStory; the hook can't.
void Module_Story::DispatchStoryEnd(int32_t storyId, EnumStoryType type) {
    ui::UIManager::SetCameraLayer({kBattleLayer});
    m_inStoryMode = false;
    if (type == EnumStoryType::PauseBattleStory) view::Camera_Combat::enableShotSystem(m_lastCameraCombatShotState);
    if (auto pve = CurrentPve()) pve->OnStoryEnd(type);
    DispatchModuleEvent(EventStoryEnd, storyId, type);
    // A value of -1 means nothing is saved, so the state is restored once per save and a further
    // end leaves the bar alone.
    if (m_globalBarState >= 0) {
        global::Module_Global::RestoreGlobalLayerState(m_globalBarState);
        m_globalBarState = -1;
        // In a battle the restored state is at once overridden by the same call that was made when
        // the story was shown.
        if (level::Level::current && level::Level::current->isBattle())
            global::Module_Global::ShowGlobalLayerDefault(2, false);
    }
    // Must come before guideStoryEnd: if the hook starts another story, a later reset would wipe
    // that story's data.
    ResetStoryData();
    guideStoryEnd(storyId);
    // The level is looked up again, because the listeners and the hook above may have changed it.
    // The condition lets stage events react to the end of this story.
    if (CurrentPve()) {
        core::Logger::LogInfo("StoryDialogueEnd contition ,story id = {0}", storyId);
        if (auto events = stage::Module_PVEEvent::instance())
            events->AddCondition(std::make_shared<stage::SStoryDialogueEndConditon>(storyId), true);
    }
    // Only the default story goes on to send the player home; other stories end here.
    if (storyId != DEFAULT_STORY_ID) return;
    if (debugStory()) return;
    auto login = login::Module_Login::instance();
    // Without a hook the guide counts as skipped, which leads to GoHome(false) and no loading
    // screen.
    if (!skipGuide.Or(true)) {
        if (auto loading = global::Module_Loading::instance()) loading->FakeShow();
        if (login) login->GoHome(true);
    } else if (login) {
        login->GoHome(false);
    }
}

// Fixed at build time. In a debug build stories run without a login, RequestProp sends nothing,
// and the default story does not lead home.
bool Module_Story::debugStory() const {
#ifdef GAME_STORY_DEBUG
    return true;
#else
    return false;
#endif
}

void Module_Story::RequestProp(int32_t storyId,
                               const std::optional<std::vector<std::shared_ptr<StoryInfo::GivePropData>>>& props) {
    // Nothing is sent and, just as important, nothing is locked in these cases, as no answer would
    // come to release the lock.
    if (!props || props->empty() || debugStory()) return;
    auto msg = net::PacketObject::Create<net::CsGuideItem>();
    msg->guideId = currentGuideId.Or(0);
    msg->storyId = storyId;
    msg->items.clear();
    for (const auto& p : *props)
        if (p) msg->items.push_back(p->GetPItem2());
    if (auto session = net::Session::instance()) session->Send(msg);
    // A lost answer must not keep the screen locked: the lock releases itself after the time-out.
    global::Module_Global::LockUI(std::string(), 0.5f, kPropLockTimeout, kLockPriorityProp, kLockMask);
}

// The answer to RequestProp; its arrival alone ends the wait, whatever it contains.
void Module_Story::_Packet(net::ScGuideItem&) { global::Module_Global::UnLockUI(kLockPriorityProp); }

void Module_Story::OnRecvRoleInfo() {
    auto login = login::Module_Login::instance();
    if (!login || login->createName.empty() || skipGuide.Or(true)) return;
    // Cleared before the stage starts, so that a further role info message stops at the check
    // above instead of starting the default stage again.
    login->createName.clear();
    if (auto pve = stage::Module_PVE::instance()) pve->OnPVEStart(DEFAULT_STAGE_ID, stage::PVEReOpenPanel::None, false);
    global::Module_Global::UnLockUI(kLockPriorityProp);
}

// Used at the end of a story. With no current story, currentStoryItem returns null and the review
// methods treat no story as running.
void Module_Story::ResetStoryData() {
    currentStoryIndex = 0;
    currentStory.reset();
    currentStoryType = EnumStoryType::None;
}

// ---------------- placeholders ----------------

std::string Module_Story::GetReplaceName(const StoryInfo::StoryItem* item) {
    if (!item) return {};
    std::string name = item->replaceName.value_or("");
    // The placeholder may be only part of the name, and the rest is kept.
    Replace(name, StoryConst::PLAYER_NAME_PARAM, PlayerName());
    return name;
}

std::string Module_Story::genderDialogContent() {
    auto player = player::Module_Player::instance();
    const int32_t gender = player ? player->gender() : 0;
    // The gender serves as the row in the text table. Values other than 0 and 1, and a missing
    // player, use row 0.
    const int32_t row = gender == 0 || gender == 1 ? gender : 0;
    auto data =
        boot::GeneralConfigInfo::defaultConfig() ? boot::GeneralConfigInfo::defaultConfig()->storyData : nullptr;
    return util::TextLookupFunctions::GetString(data ? data->genderTextId : 0, row);
}

std::string Module_Story::GetDivinationName(int32_t type) {
    return util::TextLookupFunctions::GetString(kDivinationText, type);
}

// Fills the placeholders of a step's text on a local copy, so the config text stays unchanged and
// the step can be shown again with other data. Both divination and order are optional.
std::string Module_Story::GetReplaceContent(const StoryInfo::StoryItem* item, const net::PDatingSceneRestOrder* order,
                                            const net::PDatingS_divinationResultData* divination) {
    if (!item) return {};
    std::string s = item->content.value_or("");
    Replace(s, StoryConst::PLAYER_NAME_PARAM, PlayerName());
    Replace(s, StoryConst::PLAYER_GENDER_PARAM, genderDialogContent());
    if (divination) {
        Replace(s, StoryConst::DEVINE_TYPE_PARAM, GetDivinationName(divination->type));
        const std::string result = util::TextLookupFunctions::GetString(divination->contentId);
        // Type 0 puts the result text into the crystal placeholder and type 1 into the lot
        // placeholder. For any other type both are emptied.
        if (divination->type == 0) {
            Replace(s, StoryConst::CRYSTAL_DEVINE_RESULT_PARAM, result);
        } else if (divination->type == 1) {
            Replace(s, StoryConst::LOT_DEVINE_RESULT_PARAM, result);
        } else {
            Replace(s, StoryConst::CRYSTAL_DEVINE_RESULT_PARAM, "");
            Replace(s, StoryConst::LOT_DEVINE_RESULT_PARAM, "");
        }
        Replace(s, StoryConst::DEVINE_INT_PARAM, std::to_string(divination->addMood));
        Replace(s, StoryConst::DEVINE_PERCENT_PARAM,
                util::FormatFunctions::Format("{0:P2}", static_cast<double>(divination->addMood)));
    } else {
        // Without a divination the text placeholders vanish and the numeric ones become "0" and
        // "0%", so the sentence stays readable.
        Replace(s, StoryConst::DEVINE_TYPE_PARAM, "");
        Replace(s, StoryConst::CRYSTAL_DEVINE_RESULT_PARAM, "");
        Replace(s, StoryConst::LOT_DEVINE_RESULT_PARAM, "");
        Replace(s, StoryConst::DEVINE_INT_PARAM, "0");
        Replace(s, StoryConst::DEVINE_PERCENT_PARAM, "0%");
    }
    if (order) {
        Replace(s, StoryConst::SHOPITEM_NAME_PARAM, order->name);
        Replace(s, StoryConst::SHOPITEM_PRICE_PARAM, std::to_string(order->price));
    } else {
        Replace(s, StoryConst::SHOPITEM_NAME_PARAM, "");
        Replace(s, StoryConst::SHOPITEM_PRICE_PARAM, "");
    }
    return s;
}

// Returns nullopt if the story is unknown or has no steps, but an empty list if it has steps and
// none of them can be listed. Steps without text are left out.
std::optional<std::vector<std::shared_ptr<DialogReviewData>>> Module_Story::GetDialogReviewDatas(
    int32_t storyId, const std::shared_ptr<net::PDatingSceneRestOrder>& order,
    const std::shared_ptr<net::PDatingS_divinationResultData>& divination) const {
    auto info = boot::ConfigManager::Get<StoryInfo>(storyId);
    if (!info || !info->storyItems || info->storyItems->empty()) return std::nullopt;
    const bool running = currentStory && currentStory->ID == storyId;
    std::vector<std::shared_ptr<DialogReviewData>> out;
    for (std::size_t i = 0; i < info->storyItems->size(); ++i) {
        const auto& step = (*info->storyItems)[i];
        if (!step || !step->content || step->content->empty()) continue;
        // For the running story only steps already reached are listed: at index 2 of 5 steps these
        // are 0, 1 and 2. Other stories are listed whole.
        if (running && static_cast<int32_t>(i) > currentStoryIndex) continue;
        auto line = core::PoolObject<DialogReviewData>::Create();
        line->RefreshDialogReviewData(step, order, divination);
        out.push_back(std::move(line));
    }
    return out;
}

// Joins the lines in the order of the given sources; a null source or a story without steps adds
// nothing.
std::vector<std::shared_ptr<DialogReviewData>> Module_Story::GetDialogReviewDatas(
    const std::vector<std::shared_ptr<ReviewSourceData>>& reviews) const {
    std::vector<std::shared_ptr<DialogReviewData>> out;
    for (const auto& r : reviews) {
        if (!r) continue;
        if (auto lines = GetDialogReviewDatas(r->storyId, r->orderData, r->diviData))
            out.insert(out.end(), lines->begin(), lines->end());
    }
    return out;
}

// ---------------- battle bubbles ----------------

void Module_Story::SetSwitchPointCamera(const std::shared_ptr<engine::Camera>& main,
                                        const std::shared_ptr<engine::Camera>& ui) {
    // Held weakly and locked on each position update, so the module does not keep cameras of an
    // ended scene alive.
    m_monsterCamera = main;
    m_uiCamera = ui;
}

// Keeps one panel per monster: a second call for the same monster swaps the panel instead of
// adding an entry. The panel is placed at once, without waiting for the next update.
void Module_Story::UpdateBattleCache(const std::shared_ptr<combat::MonsterCreature>& monster,
                                     const std::shared_ptr<BaseBattleItem>& item) {
    if (!monster) return core::Logger::LogError("battle item update error,talking monster is null");
    auto it = std::find_if(m_battleStoryDic.begin(), m_battleStoryDic.end(),
                           [&](const auto& e) { return e.first == monster; });
    if (it == m_battleStoryDic.end()) m_battleStoryDic.emplace_back(monster, item);
    else it->second = item;
    // Zero means not yet computed, so the size is worked out once, on the first call with a panel
    // and a valid screen size.
    if (item && m_scalerFactor == 0) {
        auto scaler = ui::UIManager::canvasScaler();
        const auto& screen = engine::Platform::screen();
        const float sw = static_cast<float>(screen.width), sh = static_cast<float>(screen.height);
        if (scaler && sw > 0 && sh > 0) {
            // Converts screen pixels to canvas units. For a 1600 by 1200 screen, a 1280 by 720
            // reference and matching by height, the factor is 720 / 1200 = 0.6, the canvas
            // measures 960 by 720, and the area is (-480, -360, 960, 720), centred on the origin.
            // Any match value other than exactly 1 uses the width.
            m_scalerFactor = scaler->matchWidthOrHeight == 1.0f ? scaler->referenceResolution.y / sh
                                                                : scaler->referenceResolution.x / sw;
            const float w = sw * m_scalerFactor, h = sh * m_scalerFactor;
            m_screenRect = engine::Rect(-w / 2, -h / 2, w, h);
        }
    }
    m_battleUpdate = !m_battleStoryDic.empty();
    UpdateBattleItemPos();
}

// Removing the last entry also switches off the work in OnUpdate; removing an unknown monster
// changes nothing.
void Module_Story::RemoveBattleCache(const std::shared_ptr<combat::MonsterCreature>& creature) {
    std::erase_if(m_battleStoryDic, [&](const auto& e) { return e.first == creature; });
    m_battleUpdate = !m_battleStoryDic.empty();
}

void Module_Story::ClearBattleCache() {
    m_battleStoryDic.clear();
    m_battleUpdate = false;
}

void Module_Story::OnUpdate(int32_t diff) {
    Module::OnUpdate(diff);
    // The flag follows whether the cache has entries, so updates without a battle dialogue cost
    // only this test.
    if (m_battleUpdate) UpdateBattleItemPos();
}

void Module_Story::UpdateBattleItemPos() {
    // While the combat camera moves the panels keep their last place, and they are placed afresh
    // once it stops.
    if (m_battleStoryDic.empty() || combatCameraMoving) return;
    for (const auto& cam : engine::Camera::allCameras()) {
        auto shake = cam && cam->gameObject() ? cam->gameObject()->GetComponent<engine::CameraShake>() : nullptr;
        // One shaking camera, whichever it is, holds back all panels; following the shaken view
        // would make the text tremble.
        if (shake && shake->remaining() > 0) return;
    }
    auto world = m_monsterCamera.lock();
    // Unlike the world camera, a missing UI camera does not end the work: null is passed on to the
    // conversion below.
    auto uiCam = m_uiCamera.lock();
    auto canvas = ui::UIManager::canvas();
    auto canvasRect =
        canvas && canvas->gameObject() ? canvas->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    for (const auto& [monster, item] : m_battleStoryDic) {
        // An entry can outlive its panel: OnSceneLoadStart destroys the players but leaves this
        // cache as it is.
        if (!item || !item->gameObject() || !engine::Live(item->gameObject())) continue;
        if (!monster || !monster->monsterHealthSlider || !world) continue;
        auto bar = monster->monsterHealthSlider->gameObject();
        if (!bar) continue;
        auto rect = item->rectTransform();
        if (!rect || !canvasRect) continue;
        // The position goes from the world to screen pixels, then to a point on the canvas, and
        // back to the world for the panel. If the point can't be mapped to the canvas, the panel
        // stays where it was.
        const engine::Vector3 screen = world->WorldToScreenPoint(bar->transform()->position());
        engine::Vector2 local;
        if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*canvasRect, {screen.x, screen.y},
                                                                              uiCam.get(), local))
            continue;
        engine::Vector3 at = canvasRect->TransformPoint({local.x, local.y, 0});
        // Only x and y follow the health bar; the panel keeps its own depth.
        at.z = rect->position().z;
        rect->SetPosition(at);
        // Has to follow SetPosition, because it measures the panel's box at the new place.
        SetUIArea(*rect, m_screenRect, *canvasRect);
    }
}

void Module_Story::SetUIArea(engine::RectTransform& target, const engine::Rect& area,
                             engine::RectTransform& canvas) const {
    // The target's box in the canvas's space.
    const engine::Bounds b = engine::RectTransformUtility::CalculateRelativeBounds(canvas, target);
    const float cx = b.center.x, cy = b.center.y, ex = b.extents().x, ey = b.extents().y;
    // The padding moves the box first; the box is then held inside the area, so no edge stays outside.
    const float px = cx + m_padding.x, py = cy + m_padding.y;
    // The offset starts as the padding and is then corrected. With the area from -480 to 480, a
    // box centre at 470, a half width of 50 and a padding of 10, the right edge would be at 530;
    // the offset becomes 10 - 50 = -40 and the edge ends at 480.
    engine::Vector2 offset = m_padding;
    // At most one edge per axis is corrected, so a box larger than the area is aligned to one side
    // only.
    if (px - ex < area.x) offset.x += area.x - (px - ex);
    else if (px + ex > area.x + area.width) offset.x -= px + ex - (area.x + area.width);
    if (py - ey < area.y) offset.y += area.y - (py - ey);
    else if (py + ey > area.y + area.height) offset.y -= py + ey - (area.y + area.height);
    // The offset is in canvas units, so adding it here relies on the panel's parent having the
    // canvas's scale and orientation.
    target.SetAnchoredPosition(target.anchoredPosition() + offset);
}

}  // namespace story
