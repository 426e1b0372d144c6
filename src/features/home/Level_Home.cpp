/*
 * Runs the home scene: it finds the cameras and object groups, shows the group of the current
 * view, and holds the player's character, the display pet and the fighting pet. Creatures arrive
 * in two steps, a coroutine that prepares assets and a callback that builds the creature, so the
 * callbacks first check that the level still exists. Events of Module_Home drive the camera
 * switches, the character's placement and the egg summon, while news for the pet module leaves
 * through the HomePets hooks. Both pets share one asset list and one load slot, so a new request
 * cancels the running one.
 */
#include "features/home/Level_Home.h"

#include <any>

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "combat/action/StateMachine.h"
#include "combat/creature/Creature.h"
#include "combat/levels/BattleAssets.h"
#include "combat/view/effects/CreatureEffects.h"
#include "combat/view/effects/Effect.h"
#include "core/Event.h"
#include "core/EventManager.h"
#include "core/Live.h"
#include "core/Logger.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "engine/platform/Random.h"
#include "engine/time/Clock.h"
#include "features/global/Module_Global.h"
#include "features/home/Module_Home.h"
#include "features/home/Window_Home.h"
#include "features/login/Module_Login.h"
#include "features/home/HomePets.h"
#include "level/battle/Module_Match.h"
#include "level/battle/Module_PVP.h"
#include "net/Session.h"
#include "level/LevelLoading.h"
#include "settings/AudioManager.h"
#include "settings/SettingsManager.h"
#include "settings/UISoundEffect.h"
#include "stage/levels/Level_PVE.h"
#include "ui/ShowCreatureInfo.h"
#include "ui/window/Window.h"
#include "ui/Shown.h"

namespace home {

namespace {

using combat::Creature;

using ui::SetShown;

core::Vector3_ ToLogic(const engine::Vector3& v) { return core::Vector3_(v.x, v.y, v.z); }

// Destroys only a live creature but clears the pointer either way, so one that is already gone
// leaves no stale reference behind.
void DestroyCreature(std::shared_ptr<Creature>& c) {
    if (core::IsLive(c)) c->Destroy();
    c.reset();
}

bool LoggedIn() {
    auto login = login::Module_Login::instance();
    return login && login->ok;
}

// The first placement of a display record's entry; none (the table named in the log) when it is missing.
std::shared_ptr<ui::ShowCreatureInfo::SizeAndPos> PlaceOf(int32_t id, int32_t index) {
    const auto show = boot::ConfigManager::Get<ui::ShowCreatureInfo>(id);
    if (!show) {
        core::Logger::LogError("config_showCreatureInfo has no record for pet {0}", id);
        return nullptr;
    }
    const auto entry = show->GetDataByIndex(index);
    // A missing or empty entry gives null without a log line, and OnPetAssets then creates no pet.
    if (!entry || !entry->data || entry->data->empty()) return nullptr;
    return entry->data->front();
}

}  // namespace

// Gives the display pet's object, not the fighting pet's, and null once that creature is gone.
std::shared_ptr<engine::GameObject> Level_Home::pet() const {
    return core::IsLive(m_pet) ? m_pet->gameObject() : nullptr;
}

// ---- level hooks ----

void Level_Home::OnInitialized() {
    level::Level::OnInitialized();
    auto home = Module_Home::instance();
    if (!home) return;
    // These four events are heard from initialisation on, while the two position events wait for
    // OnLoadComplete. OnDestroy removes both sets with one call.
    home->AddEventListener(Module_Home::EventSwitchCameraMode, this, &Level_Home::OnSwitchCameraToSummon);
    home->AddEventListener(Module_Home::EventSummonSuccess, this, &Level_Home::OnSummonSuccess);
    home->AddEventListener(Module_Home::EventLoadNpc, this, &Level_Home::OnNpcLoad);
    home->AddEventListener(Module_Home::EventCloseSubWindow, this, &Level_Home::OnCloseSubWindow);
}

std::vector<std::string> Level_Home::BuildPreloadAssets() { return level::Level::BuildPreloadAssets(); }

void Level_Home::CreateEnvironments() {
    level::Level::CreateEnvironments();
    const auto camera = [this](const char* path) -> std::shared_ptr<engine::Camera> {
        auto go = m_root ? m_root->Find(path) : nullptr;
        return go ? go->GetComponent<engine::Camera>() : nullptr;
    };
    // A path that the scene does not have leaves its member null, so code that uses these members
    // has to check them.
    const auto node = [this](const char* path) { return m_root ? m_root->Find(path) : nullptr; };
    petCamera = camera("cameras/petCamera");
    awakeCamera = camera("cameras/awakeCamera");
    pvpCamera = camera("cameras/pvpCamera");
    rankCamera = camera("cameras/rankCamera");
    petObjects = node("objects/pet");
    eggRoot = petObjects ? petObjects->Find("eggs") : nullptr;
    summonEffect = node("effects/effect");
    awakeRoot = node("objects/awake");
    _mainScence = node("objects/screen");
    pvpScence = node("objects/pvp");
    rankScence = node("objects/rank");
    if (petCamera && petCamera->gameObject()) {
        // The pose is recorded before anything animates the camera, because SwitchCameraByType
        // puts it back on each entry to the summon view.
        const auto& t = petCamera->gameObject()->transform();
        petCameraPos = t->position();
        petCameraRotation = t->eulerAngles();
        cameraAnimator = petCamera->gameObject()->GetComponent<engine::Animator>();
    }
    SwitchCameraByType(CameraShowType::Home);
}

bool Level_Home::WaitBeforeLoadComplete() {
    auto session = net::Session::instance();
    // Without a connection there is no player to show, so the method returns true and prepares
    // nothing.
    if (!session || !session->connected()) return true;
    if (!LoggedIn()) return false;
    m_masterAssets.clear();
    combat::BattleAssets::BuildPlayerSimplePreloadAssets(m_masterAssets);
    // The list is passed by address, so it has to be a member that outlives this call. The
    // coroutine is started and not awaited, so the character may appear after this method has
    // returned.
    StartCoroutine(PrepareAssets(&m_masterAssets, [this](bool ok) { OnMasterAssets(ok); }));
    return true;
}

void Level_Home::OnMasterAssets(bool ok) {
    // The level can go while its assets load; the test of *this catches that before any member is
    // used.
    if (!ok || !*this) return;
    auto home = Module_Home::instance();
    if (!home) return;
    DestroyCreature(m_master);
    m_master = home->CreatePlayer(false, false);
    if (!m_master) return;
    // This is the place OnRevertPosition returns the character to, and the point from which
    // OnPetAssets measures the fighting pet's offset.
    m_originMasterPos = m_master->LogicPosition();
    auto pvp = level::battle::Module_PVP::instance();
    // An opType other than None means that a PvP mode was open before this return home. The event
    // goes out after m_master is set, so its listeners find the character present.
    if (pvp && pvp->opType != level::battle::OpenWhichPvP::None)
        if (auto match = level::battle::Module_Match::instance())
            match->DispatchModuleEvent(level::battle::Module_Match::EventComeBackHomeScence);
    if (auto go = m_master->gameObject()) _SetDOFFocusTarget(go->transform(), 0.0f, true);
}

void Level_Home::OnLoadComplete() {
    if (!LoggedIn()) return;
    m_duringTheatryStory = false;
    ui::Window::ShowImmediatelyAsync(Window_Home::kName, {},
                                     [](const std::shared_ptr<ui::Window>&) { Window_Home::Services::resumeGuide(); });
    core::EventManager::AddEventListener(settings::SettingsManager::kVideoSettingsUpdate, this,
                                         &Level_Home::OnVideoSettingsChanged);
    if (auto home = Module_Home::instance()) {
        home->AddEventListener(Module_Home::EventSetMasterPosition, this, &Level_Home::OnSetPosition);
        home->AddEventListener(Module_Home::EventRevertMasterPosition, this, &Level_Home::OnRevertPosition);
    }
    // The listener reports later changes only, so the current settings are applied once here.
    OnVideoSettingsChanged();
}

// Only records whether a theatre story is running. SwitchCameraByType reads the flag and keeps the
// main camera disabled during such a story, even in the Home view.
void Level_Home::_ME(core::ModuleEventOf<story::Module_Story>& e) {
    if (e.moduleEvent == "EventStoryStart") {
        // The pointer form of any_cast gives null for another type, so a story start without a
        // story type counts as not theatre instead of throwing.
        const auto* type = std::any_cast<stage::EnumStoryType>(&e.param2);
        m_duringTheatryStory = type && *type == stage::EnumStoryType::TheatreStory;
    } else if (e.moduleEvent == "EventStoryEnd") {
        m_duringTheatryStory = false;
    }
}

void Level_Home::CollectModuleHandlers(std::vector<ModuleHandler>& out) {
    out.push_back(
        {"_ME", core::Handler(this, static_cast<void (Level_Home::*)(core::ModuleEventOf<story::Module_Story>&)>(
                                        &Level_Home::_ME))});
    level::Level::CollectModuleHandlers(out);
}

// The listeners are removed first, so no event from Module_Home or the EventManager reaches the
// level while the base class takes it down.
void Level_Home::OnDestroy() {
    if (auto home = Module_Home::instance()) home->RemoveEventListener(this);
    core::EventManager::RemoveEventListener(this);
    level::Level::OnDestroy();
    DestroyCreature(m_master);
}

// Puts the fields back to their starting values so that a pooled level can be used again.
// References are only dropped here; no creature or scene object is destroyed.
void Level_Home::PoolReset() {
    cameraAnimator.reset();
    eggAnimator.reset();
    eggRoot.reset();
    petCamera.reset(), awakeCamera.reset(), pvpCamera.reset(), rankCamera.reset();
    summonEffect.reset(), petObjects.reset(), awakeRoot.reset(), _mainScence.reset(), pvpScence.reset(),
        rankScence.reset();
    petCameraPos = petCameraRotation = engine::Vector3{};
    autoSummon = 0;
    m_master.reset(), m_npc.reset(), m_pet.reset(), m_fightingPet.reset();
    m_lockEffect.reset();
    m_originMasterPos = m_originPetPos = m_recordMasterPos = core::Vector3_();
    m_duringTheatryStory = false;
    m_showType = CameraShowType::Home;
    m_masterAssets.clear();
    m_petAssets.clear();
    m_loadCoroutine = {};
    m_petLoading = false;
    // Raised and not set to zero, so that a callback left from the previous use, which carries an
    // older number, still finds a mismatch.
    ++m_petLoadGeneration;
    level::Level::PoolReset();
}

// ---- events ----

void Level_Home::OnVideoSettingsChanged() {
    if (petCamera) settings::SettingsManager::ApplyVideoSettings(petCamera);
}

void Level_Home::OnSwitchCameraToSummon(core::Event_& e) {
    CameraShowType type = CameraShowType::Home;
    // The sender may pass the enum or its number, such as 4 for Rank. Any other type is ignored
    // and the current view stays.
    if (const auto* t = std::any_cast<CameraShowType>(&e.param1)) type = *t;
    else if (const auto* i = std::any_cast<int32_t>(&e.param1)) type = static_cast<CameraShowType>(*i);
    else return;
    // A scene without a rank camera shows the PvP view instead, so the switch does not end with no
    // camera at all.
    if (type == CameraShowType::Rank && !rankCamera) type = CameraShowType::Pvp;
    SwitchCameraByType(type);
}

void Level_Home::OnNpcLoad(core::Event_& e) {
    if (const auto* c = std::any_cast<std::shared_ptr<Creature>>(&e.param1)) m_npc = *c;
}

void Level_Home::OnCloseSubWindow() {
    if (cameraAnimator) cameraAnimator->SetBool(AnimatorParam_Camera_Summon, false);
}

void Level_Home::OnSetPosition(core::Event_& e) {
    std::shared_ptr<ui::ShowCreatureInfo::SizeAndPos> place;
    if (const auto* p = std::any_cast<std::shared_ptr<ui::ShowCreatureInfo::SizeAndPos>>(&e.param1)) place = *p;
    else if (const auto* v = std::any_cast<ui::ShowCreatureInfo::SizeAndPos>(&e.param1))
        place = std::make_shared<ui::ShowCreatureInfo::SizeAndPos>(*v);
    // The place may come as a shared pointer or as a value; a null pointer or another type ends
    // here and moves nothing.
    if (!place) return;
    if (core::IsLive(m_master) && m_master->gameObject()) {
        const auto& t = m_master->gameObject()->transform();
        // The pet's offset is measured before the character moves and added back afterwards, so
        // the pair keeps its spacing. With the character at x 1 and the pet at x 3 the offset is
        // 2, and a move to x 10 puts the pet at 12.
        engine::Vector3 offset{};
        if (core::IsLive(m_fightingPet) && m_fightingPet->gameObject())
            offset = m_fightingPet->gameObject()->transform()->position() - t->position();
        m_master->LogicPosition(ToLogic(place->pos));
        t->SetPosition(place->pos);
        t->SetEulerAngles(place->rotation);
        // The size replaces the scale here, while OnPetAssets multiplies it into the scale the pet
        // already has. A size of 2 gives the character 2, but a pet that came with 0.5 gets 1.
        t->SetLocalScale(engine::Vector3{1, 1, 1} * place->size);
        if (core::IsLive(m_fightingPet)) m_fightingPet->LogicPosition(m_master->LogicPosition() + ToLogic(offset));
    } else {
        // There is no character to move yet, so the place is kept for OnPetAssets, which shifts
        // the fighting pet by it.
        m_recordMasterPos = ToLogic(place->pos);
    }
    // The character layers are added to whatever the two cameras already draw, even when the
    // character has not been created yet.
    if (pvpCamera) pvpCamera->cullingMask |= kCharacterLayers;
    if (rankCamera) rankCamera->cullingMask |= kCharacterLayers;
}

void Level_Home::OnRevertPosition() {
    if (core::IsLive(m_master)) m_master->LogicPosition(m_originMasterPos);
    if (core::IsLive(m_fightingPet)) m_fightingPet->LogicPosition(m_originPetPos);
    // The zero vector stands for no kept place, and OnPetAssets tests for it.
    m_recordMasterPos = core::Vector3_();
}

// ---- the egg presentation ----

namespace {

// The UI lock of the presentation, released however the presentation ends.
struct SummonLock {
    SummonLock() { global::Module_Global::LockUI("anim", 1000.0f, 0.0f, 0, 7); }
    ~SummonLock() { global::Module_Global::UnLockUI(); }
    SummonLock(const SummonLock&) = delete;
    SummonLock& operator=(const SummonLock&) = delete;
};

// Waits one frame at a time until `done`; false when the level or an animator went, or the time ran out.
template <class F>
engine::Routine WaitUntil(F done, const core::Ref<level::Level>& level, float& left, bool& ok) {
    // The condition is tested before the first frame passes, so a wait that is already met ends at
    // once. The time and the flag belong to the caller and are shared by its waits: with 10
    // seconds left, a first wait of 4 leaves 6 for the next, and once ok is false the later waits
    // return immediately.
    while (ok && !done()) {
        co_await engine::NextFrame();
        // Unscaled time keeps the limit in real seconds, even when the game clock is slowed or
        // stopped.
        left -= engine::Time::unscaledDeltaTime();
        if (!level || left <= 0.0f) ok = false;
    }
}

// Runs the presentation in order: the egg enters its Summon state, the camera finishes its move,
// the effect starts, and the egg finishes its animation. The arguments are taken by value because
// the coroutine outlives the call that started it.
engine::Routine WaitForEggAnimator(core::Ref<level::Level> level, std::shared_ptr<engine::Animator> egg,
                                   std::shared_ptr<engine::Animator> camera,
                                   std::shared_ptr<engine::GameObject> effect) {
    SummonLock lock;
    float left = Level_Home::kSummonTimeout;
    bool ok = true;
    // A missing or vanished animator satisfies its wait, so the sequence moves on. Only the loss
    // of the level or the time limit sets ok to false.
    const auto live = [](const std::shared_ptr<engine::Animator>& a) {
        return engine::Live(a) && engine::Live(a->gameObject());
    };
    // Setting the parameter does not change the animator's state at once. Without this wait, the
    // finished time of the previous state could be taken for the end of the egg's animation.
    co_await WaitUntil([&] { return !live(egg) || egg->GetCurrentAnimatorStateInfo(0).IsName("Summon"); }, level, left,
                       ok);
    co_await WaitUntil([&] { return !live(camera) || camera->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1.0f; },
                       level, left, ok);
    if (ok && level && live(egg)) {
        if (auto home = std::dynamic_pointer_cast<Level_Home>(level.get())) home->PlayEffect(effect);
    }
    co_await WaitUntil([&] { return !live(egg) || egg->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1.0f; }, level,
                       left, ok);
    // From here on the steps run after a timeout as well, so the egg does not keep its Summon
    // parameter.
    if (live(egg)) egg->SetBool(Level_Home::AnimatorParam_Summon, false);
    if (!ok)
        core::Logger::LogWarning(
            "Level_Home: the summon presentation ended early (the scene or its animators went, or it took too long)");
    // Raised however the waits ended, so a listener that waits for it is not left hanging. The UI
    // lock is still held during this call and is released when the coroutine ends.
    HomePets::event("EventEggAnimEnd", {});
}

}  // namespace

void Level_Home::OnSummonSuccess() {
    const int32_t eggs = eggRoot ? eggRoot->childCount() : 0;
    // No egg to open: nothing is held.
    auto egg = eggs > 0 ? eggRoot->GetChild(engine::Random::Range(0, eggs)) : nullptr;
    eggAnimator = egg ? egg->GetComponent<engine::Animator>() : nullptr;
    // Without an animator the routine does not start, so there is neither a UI lock nor an
    // EventEggAnimEnd.
    if (!eggAnimator) return;
    eggAnimator->SetBool(AnimatorParam_Summon, true);
    eggAnimator->SetEnabled(true);
    settings::AudioManager::PlaySound(settings::AudioInLogicInfo::audioConst()->petSummon, false, 0);
    // The routine runs on a host outside the level, so it can outlast the level, notice the loss
    // through the Ref, and still raise the end event and release the UI lock.
    if (auto host = level::LevelLoading::RootBehaviour())
        host->StartRoutine(WaitForEggAnimator(core::Ref<level::Level>(
                                                  std::static_pointer_cast<level::Level>(shared_from_this())),
                                              eggAnimator, cameraAnimator, summonEffect),
                           "WaitForEggAnimator");
}

// ---- taps on the eggs and the floor ----

void Level_Home::OnEggClick(const std::shared_ptr<engine::GameObject>& egg, int32_t rTimes) {
    static_cast<void>(egg);
    HomePets::event("EggClick", rTimes);
    // Clears the count that AutoSummon reads when its wait ends.
    autoSummon = 0;
}

void Level_Home::OnPlaneClick(const std::shared_ptr<engine::GameObject>& plane) {
    static_cast<void>(plane);
    if (!cameraAnimator) return;
    if (cameraAnimator->GetBool(AnimatorParam_CloseToEgg)) cameraAnimator->SetBool(AnimatorParam_CloseToEgg, false);
    // A tap on the floor leaves the egg close-up in any case; the steps below apply only when the
    // camera was close to the NPC.
    if (!cameraAnimator->GetBool(AnimatorParam_CloseToNpc)) return;
    cameraAnimator->SetBool(AnimatorParam_CloseToNpc, false);
    HomePets::event("OnFarAwayNpc", true);
    if (core::IsLive(m_npc) && m_npc->stateMachine()) m_npc->stateMachine()->TranslateTo("StateNpcSitDown", false);
}

namespace {

engine::Routine AutoSummon(core::Ref<level::Level> level) {
    // Gives the animator a moment to leave its previous state, whose finished time could otherwise
    // end the loop on its first pass.
    co_await engine::WaitForSeconds(0.1f);
    // The level is looked up again after each wait, because it may go while the camera is still
    // moving.
    const auto home = [&level] { return std::dynamic_pointer_cast<Level_Home>(level.get()); };
    while (const auto lv = home()) {
        const auto& camera = lv->cameraAnimator;
        // The wait ends when the animator is missing, the close-up is left or the move is
        // finished, and EggClick is sent in all three cases.
        if (!camera || !camera->GetBool(Level_Home::AnimatorParam_CloseToEgg) ||
            camera->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1.0f)
            break;
        co_await engine::NextFrame();
    }
    const auto lv = home();
    if (!lv) co_return;
    // The count is read here and not at the start, so a value changed during the wait is the one
    // that is sent.
    HomePets::event("EggClick", lv->autoSummon);
    lv->autoSummon = 0;
}

}  // namespace

engine::RoutineHandle Level_Home::WaitToAutoSummon() {
    return StartCoroutine(
        AutoSummon(core::Ref<level::Level>(std::static_pointer_cast<level::Level>(shared_from_this()))));
}

// ---- cameras ----

void Level_Home::SwitchCameraByType(CameraShowType showType) {
    m_showType = showType;
    if (showType == CameraShowType::PetSummon && petCamera && petCamera->gameObject()) {
        const auto& t = petCamera->gameObject()->transform();
        // The camera's animation may have moved it during an earlier visit, so the recorded pose
        // is restored first.
        t->SetPosition(petCameraPos);
        t->SetEulerAngles(petCameraRotation);
        HomePets::event("OnFarAwayNpc", false);
        if (core::IsLive(m_npc) && m_npc->stateMachine()) m_npc->stateMachine()->TranslateTo("StateNpcSit", false);
    }
    const bool home = showType == CameraShowType::Home, summon = showType == CameraShowType::PetSummon;
    const bool awake = showType == CameraShowType::Awake, pvp = showType == CameraShowType::Pvp,
               rank = showType == CameraShowType::Rank;
    SetShown(petObjects, summon);
    SetShown(petCamera, summon);
    if (m_mainCamera && m_mainCamera->gameObject()) {
        // The main camera's object stays active in every view but Awake, while the camera itself
        // is enabled only for Home outside a theatre story. In the Pvp view, for example, the
        // object is active but its camera is off.
        m_mainCamera->gameObject()->SetActive(!awake);
        m_mainCamera->SetEnabled(home && !m_duringTheatryStory);
    }
    SetShown(awakeCamera, awake);
    SetShown(awakeRoot, awake);
    SetShown(_mainScence, home);
    SetShown(pvpCamera, pvp);
    SetShown(pvpScence, pvp);
    SetShown(rankCamera, rank);
    SetShown(rankScence, rank);
    // Each switch hides the effect; PlayEffect shows it again when an egg opens.
    SetShown(summonEffect, false);
}

bool Level_Home::HasOtherCameraShow() const {
    for (const auto& camera : m_cameras) {
        if (!camera || camera == m_mainCamera) continue;
        const auto go = camera->gameObject();
        // A camera counts only if its object is active in the hierarchy and the camera itself is
        // enabled, since either switch alone can turn it off.
        if (go && go->activeInHierarchy() && camera->enabled()) return true;
    }
    return false;
}

// ---- pets ----

void Level_Home::StopLoadPet() {
    if (!m_petLoading) return;
    m_petLoading = false;
    // Besides stopping the coroutine, the new number makes a callback that still arrives drop its
    // pet.
    ++m_petLoadGeneration;
    StopCoroutine(m_loadCoroutine);
    m_loadCoroutine = {};
}

void Level_Home::StartPetLoad(const std::shared_ptr<pet::PetInfo>& rPet, int32_t way, bool fighting,
                              bool playUnlockEffect) {
    m_petAssets.clear();
    if (rPet) HomePets::preloadAssets(*rPet, m_petAssets, way);
    m_petLoading = true;
    // The callback keeps the number of its own load. If one load takes 5 and a later one 6, the
    // first compares 5 with 6 and returns without making a pet.
    const int32_t generation = ++m_petLoadGeneration;
    auto handle =
        StartCoroutine(PrepareAssets(&m_petAssets, [this, rPet, fighting, playUnlockEffect, generation](bool) {
            // A stopped or replaced load does not make its pet.
            if (generation != m_petLoadGeneration || !*this) return;
            m_petLoading = false;
            m_loadCoroutine = {};
            OnPetAssets(rPet, fighting, playUnlockEffect);
        }));
    // The callback may already have run inside StartCoroutine. It has then cleared m_petLoading,
    // and storing the handle would present a finished coroutine as the running one; the number
    // check covers a callback that started another load.
    if (m_petLoading && generation == m_petLoadGeneration) m_loadCoroutine = handle;
}

void Level_Home::CreatePet(const std::shared_ptr<pet::PetInfo>& rPet, bool playUnlockEffect) {
    if (!rPet) return;
    StopLoadPet();
    DestroyCreature(m_pet);
    if (core::IsLive(m_lockEffect)) m_lockEffect->Destroy();
    m_lockEffect.reset();
    // The old pet and its lock effect are already gone at this point, so a pet without a grade
    // entry leaves the display empty.
    if (!HomePets::grade(*rPet)) return;
    StartPetLoad(rPet, 0, false, playUnlockEffect);
}

// A pet that is not owned gets the lock effect, whatever playUnlockEffect says. An owned one gets
// the unlock effect when asked and otherwise none.
void Level_Home::PlayPetEffect(const std::shared_ptr<pet::PetInfo>& rPet, bool playUnlockEffect) {
    const bool owned = HomePets::owns.Or(false, HomePets::id.Or(0, *rPet));
    if (owned && !playUnlockEffect) return;
    const auto& config = boot::GeneralConfigInfo::defaultConfig();
    const auto effect = config ? (owned ? config->unlockEffect : config->lockEffect) : nullptr;
    if (!effect || effect->effect.empty()) return;
    // The effect is tied to the pet shown now, so if that pet is replaced while the effect loads,
    // its successor does not receive it.
    const core::Ref<combat::Creature> shown(m_pet);
    StartCoroutine(PrepareAsset(effect->effect, [this, shown, effect, owned](const level::PreloadObject*) {
        auto c = shown.get();
        if (!c || !*this) return;
        auto played =
            view::CreatureEffects::Of(*c) ? view::CreatureEffects::Of(*c)->PlayEffect(*effect, nullptr) : nullptr;
        // Only the lock effect is remembered, because CreatePet has to remove it together with the
        // pet.
        if (!owned) m_lockEffect = played;
    }));
}

void Level_Home::CreateFightingPet(const std::shared_ptr<pet::PetInfo>& rPet) {
    if (!rPet) return;
    StopLoadPet();
    const auto grade = HomePets::grade(*rPet);
    // Unlike in CreatePet, the grade is checked before anything is destroyed, so a missing entry
    // leaves the current fighting pet in place.
    if (!grade) return;
    if (core::IsLive(m_fightingPet)) {
        if (m_fightingPet->weaponID() == grade->UIstateMachine) return;  // the same pet is shown already
        DestroyCreature(m_fightingPet);
    }
    StartPetLoad(rPet, 2, true, false);
}

void Level_Home::OnPetAssets(const std::shared_ptr<pet::PetInfo>& rPet, bool fighting, bool playUnlockEffect) {
    auto home = Module_Home::instance();
    const auto grade = rPet ? HomePets::grade(*rPet) : nullptr;
    // The display record holds both placements: entry 0 for the fighting pet and entry 1 for the
    // display pet.
    const auto place = rPet ? PlaceOf(HomePets::id.Or(0, *rPet), fighting ? 0 : 1) : nullptr;
    if (!home || !grade || !place) return;
    auto c = home->CreatePet(grade, place->pos, place->rotation, m_startPos, fighting,
                             fighting ? Module_Home::FIGHTING_PET_OBJECT_NAME : Module_Home::PET_OBJECT_NAME);
    if (!c || !c->gameObject()) return;
    const auto& t = c->gameObject()->transform();
    t->SetEulerAngles(place->rotation);
    t->SetLocalPosition(place->pos);
    t->SetLocalScale(t->localScale() * place->size);
    if (!fighting) {
        m_pet = c;
        PlayPetEffect(rPet, playUnlockEffect);
        return;
    }
    m_fightingPet = c;
    c->LogicPosition(ToLogic(place->pos));
    // Taken before the shift below, so a revert restores the pet's own place. With the character's
    // origin at x 0, the pet at x 2 and a kept place at x 10, the shift gives 10 + (2 - 0) = 12,
    // and OnRevertPosition returns the pet to 2.
    m_originPetPos = c->LogicPosition();
    // Lined up before the character was there: the same offset from the character, around the requested place.
    if (m_recordMasterPos != core::Vector3_())
        c->LogicPosition(m_recordMasterPos + (c->LogicPosition() - m_originMasterPos));
    if (c->stateMachine()) c->stateMachine()->TranslateTo("StateIdle", false);
}

void Level_Home::PetTranslateTo(const std::string& fightAction) {
    if (core::IsLive(m_pet) && m_pet->stateMachine()) m_pet->stateMachine()->TranslateTo(fightAction, false);
}

void Level_Home::DestroyFightPet() { DestroyCreature(m_fightingPet); }

void Level_Home::ToggleFightPet(bool show) {
    // An existing fighting pet is only shown or hidden and is not loaded again. Without one,
    // hiding has nothing to do and showing starts a load, so the pet appears once its assets are
    // ready.
    if (core::IsLive(m_fightingPet)) {
        if (auto go = m_fightingPet->gameObject()) go->SetActive(show);
        return;
    }
    if (!show) return;
    if (auto fighting = HomePets::fightingPet()) CreateFightingPet(fighting);
}

void Level_Home::PlayEffect(const std::shared_ptr<engine::GameObject>& t) {
    if (!t) return;
    // Activation comes first, because particle systems and animators under an inactive object
    // would not run.
    t->SetActive(true);
    for (const auto& p : t->GetComponentsInChildren<engine::ParticleSystem>(true)) p->Play();
    for (const auto& a : t->GetComponentsInChildren<engine::Animator>(true)) a->Play(0, 0);
}

}  // namespace home
