/*
 * Puts one town NPC's live model on show and turns touches, bond experience and gifts into
 * animations, a rising number and a level bar. Start, enable or window show links the UI nodes
 * once; Create_Npc then reuses the model the home scene holds or loads one, and Finish hands it to
 * the host before any greeting. Disabling keeps the creature, idle and hidden, for the next
 * enable. Records come from the module's curNpc when it is set, so SetCurrentNpc has to run before
 * the steps that read one.
 */
#include "features/npc/NpcMono.h"

#include <chrono>

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "combat/action/StateMachine.h"
#include "combat/action/StateMachineKinds.h"
#include "combat/action/StateMachineState.h"
#include "combat/creature/Creature.h"
#include "core/DelayEvents.h"
#include "core/EventManager.h"
#include "core/Game.h"
#include "core/Logger.h"
#include "engine/scene/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/time/WallClock.h"
#include "features/global/Module_Global.h"
#include "features/home/Module_Home.h"
#include "features/npc/Dating.h"
#include "features/npc/Module_Gift.h"
#include "features/npc/Module_Npc.h"
#include "features/npc/Window_Gift.h"
#include "level/Level.h"
#include "settings/AudioManager.h"
#include "ui/Shown.h"
#include "ui/UIEffects.h"
#include "ui/tween/TweenKinds.h"
#include "engine/ui/Tween.h"
#include "ui/window/Window.h"
#include "util/Util.h"

namespace npc {

namespace {

using ui::SetShown;

// Only the addresses of these count, as handler keys: four separate objects give four distinct
// keys under the same owner, and their value is never read.
const char kExpKey = 0, kLvKey = 0, kGiftKey = 0, kGiftDelayKey = 0;

// Gives an empty name when there is no creature, state machine or current state, so callers can
// compare without checking first.
std::string StateName(const std::shared_ptr<combat::Creature>& c) {
    const auto sm = c ? c->stateMachine() : nullptr;
    return sm && sm->currentState ? sm->currentState->name : std::string();
}
float StateLength(const std::shared_ptr<combat::Creature>& c) {
    const auto sm = c ? c->stateMachine() : nullptr;
    return sm && sm->currentState ? sm->currentState->floatLength() : 0.0f;
}
// Does nothing without a creature or state machine, which lets OnDisable, the greeting and the
// delayed gift call it unguarded.
void Translate(const std::shared_ptr<combat::Creature>& c, const std::string& state) {
    if (const auto sm = c ? c->stateMachine() : nullptr) sm->TranslateTo(state, false);
}

}  // namespace

// Built from the enum's number, not its name: an NPC of value 3 uses "NpcGreetingDay_3". Changing
// the number would lose the day already stored.
std::string NpcMono::GreetingKey(NpcTypeID npc) { return "NpcGreetingDay_" + std::to_string(static_cast<int>(npc)); }

int64_t NpcMono::Today() {
    if (today) return today();
    // The player's day, not the UTC one: a greeting a day of the device's calendar.
    constexpr int64_t kDayMs = 86400000;
    // Rounds down on both sides of zero. 90000000 ms gives day 1, and -1 ms gives (-1 - 86400000 +
    // 1) / 86400000 = -1, where plain division would give 0 and merge two days into one.
    const int64_t local = engine::WallClock::LocalNowMs();
    return local >= 0 ? local / kDayMs : (local - kDayMs + 1) / kDayMs;
}

// Tests for a different day, not a later one, so a device clock set back also makes the greeting
// due again.
bool NpcMono::GreetingDue(NpcTypeID npc, int64_t epochDay) {
    const auto& store = engine::KeyValueStore::Shared();
    return store.GetString(GreetingKey(npc)) != std::to_string(epochDay);
}

void NpcMono::MarkGreeted(NpcTypeID npc, int64_t epochDay) {
    engine::KeyValueStore::Shared().SetString(GreetingKey(npc), std::to_string(epochDay));
}

// The name under which the home scene holds this NPC's model. It contains the model as well as the
// type, so after a change of outfit model the lookup in Create_Npc misses the old object and a new
// one is loaded.
std::string NpcMono::uiName() const {
    const auto m = Module_Npc::instance();
    const std::string mode = m ? m->GetTargetNpc(npc_Type)->mode() : std::string(Module_Npc::kDefaultModel);
    return core::EnumToString(npc_Type) + "_" + mode;
}

// Sets the host's callback for a created NPC. sitDown is read here and not when the callback runs,
// so it has to be set before this call.
void NpcMono::InitAction(std::function<void(const std::shared_ptr<combat::Creature>&)> onCreated) {
    if (!sitDown) {
        m_OnCreatedNpc = std::move(onCreated);
    } else {
        // The seated variant sits its NPC down before the host sees it.
        m_OnCreatedNpc = [host = std::move(onCreated)](const std::shared_ptr<combat::Creature>& npc) {
            Translate(npc, "StateNpcSit");
            if (host) host(npc);
        };
    }
    // The creature may already be there when the host registers; Finish has then run, so the
    // callback is made at once.
    if (m_creature && m_OnCreatedNpc) m_OnCreatedNpc(m_creature);
}

// Runs its body once, whichever of Start, OnEnable and OnWindowShow comes first. A missing node
// leaves its member null, and the users of these members check for that.
void NpcMono::IniteCompent() {
    if (m_setUp) return;
    m_setUp = true;
    const auto go = gameObject();
    if (!go) return;
    fullLvImage = go->Find(Path("fullLevelImage"));
    slider = go->Find(Path("slider"));
    const auto find = [&](const std::string& p) { return go->Find(p); };
    if (const auto o = find(Path("slider/topSlider"))) topSlider = o->GetComponent<engine::Image>();
    if (const auto o = find(Path("slider/bottomSlider"))) bottomSlider = o->GetComponent<engine::Image>();
    if (const auto o = find(Path("slider/expNumber"))) expNumber = o->GetComponent<engine::Text>();
    tweenNumberParent = find(Path("slider/tweenNumber"));
    tweenNumber = find(Path("slider/tweenNumber/Text"));
    if (const auto o = find(Path("slider/levelDec/Text"))) lvDec = o->GetComponent<engine::Text>();
    if (const auto o = find(Path("slider/level/Text"))) lv = o->GetComponent<engine::Text>();
    giftBtnObject = find(Path("giftBox"));
    giftBtn = giftBtnObject ? giftBtnObject->GetComponent<engine::Button>() : nullptr;
    // Touch zones: button k is zone k + 1, an "arm" button zone 7 wherever it stands.
    m_zones.clear();
    // There are two layouts: with an empty rootNodeName the zones sit under npcRawImage, otherwise
    // under the named root. The talk and bond message nodes further down are looked up only in the
    // first.
    const auto click = find(rootNodeName.empty() ? "npcRawImage/click" : Path("click"));
    if (click) {
        int k = 0;
        for (const auto& b : click->GetComponentsInChildren<engine::Button>(true)) {
            if (!b) continue;
            const auto bgo = b->gameObject();
            // An arm button still uses up its place in the count: with five buttons of which the
            // third is the arm, the zones are 1, 2, 7, 4, 5. Reordering the buttons in the panel
            // therefore changes which reactions they trigger.
            const bool arm = bgo && bgo->name().find("arm") != std::string::npos;
            const NpcPosType zone = arm ? NpcPosType::Arm : static_cast<NpcPosType>(k + 1);
            ++k;
            m_zones.emplace_back(b, zone);
            b->onClick.RemoveAllListeners();
            // The button stores this listener, so a strong pointer here would make the button own
            // itself and never be freed.
            const std::weak_ptr<engine::Button> weakButton = b;
            b->onClick.AddListener(
                [this, weakButton] {
                    if (const auto button = weakButton.lock()) OnButtonClick(button);
                },
                this, "OnButtonClick");
        }
    }
    // Remembers where the template number rests; PlayTween starts each copy from this place.
    if (const auto rt = tweenNumber ? tweenNumber->GetComponent<engine::RectTransform>() : nullptr)
        pos = rt->anchoredPosition();
    SetShown(tweenNumber, false);
    SetShown(slider, false);
    SetShown(giftBtnObject, false);
    if (giftBtn) {
        giftBtn->onClick.RemoveListeners(this);
        giftBtn->onClick.AddListener([this] { OnGiftButton(); }, this, "OnGiftButton");
    }
    m_tweenTarget = tweenTarget.empty() ? nullptr : find(tweenTarget);
    if (rootNodeName.empty()) {
        talkBg = find("talkBg");
        fetterMsg = find("fetterMsg");
        SetShown(talkBg, false);
        SetShown(fetterMsg, false);
    }
}

void NpcMono::Start() {
    m_started = true;
    IniteCompent();
}

// Brings back a kept creature, or creates one if the window link is already made; if it is not,
// creation is left to OnWindowShow. The current NPC is set before the greeting step because that
// step reads the module's record.
void NpcMono::OnEnable() {
    if (!core::Game::started) return;
    // A window opened inactive links its panels only now, after its show was told.
    Initialize(nullptr);
    IniteCompent();
    AddListeners();
    if (m_creature) {
        SetCurrentNpc();
        HideVoicesAndEnterAction();
    } else if (initialized()) {
        Create_Npc();
    }
}

// The creature is kept, so it is returned to idle before it is hidden: OnButtonClick accepts
// touches only in that state, and a half-played reaction should not be waiting at the next enable.
void NpcMono::OnDisable() {
    if (!core::Game::started) return;
    PauseSounds();
    SetShown(slider, false);
    DestroyFloating();
    RemoveListeners();
    if (m_creature) {
        Translate(m_creature, NPC_IDLE_STATE);
        if (const auto go = m_creature->gameObject()) go->SetActive(false);
    }
}

void NpcMono::OnDestroy() {
    RemoveListeners();
    // The delayed gift animation captures a bare this, so a pending one has to be cancelled before
    // the object goes. Index 0 means none is pending.
    if (m_delayIndex != 0) core::DelayEvents::Remove(m_delayIndex);
    m_delayIndex = 0;
    ui::LinkedWindowBehaviour::OnDestroy();
}

// May follow an OnEnable that has already started a load; isCreated then stops a second one.
void NpcMono::OnWindowShow() {
    IniteCompent();
    if (enabled()) Create_Npc();
}

// The flag keeps repeated enables from attaching the handlers twice, and RemoveListeners clears it
// again.
void NpcMono::AddListeners() {
    if (isAddListener) return;
    isAddListener = true;
    core::EventManager::AddEventListener(
        Module_Npc::NpcAddExpSuccessEvent,
        core::Handler::BindEvent<core::Event_>(this, &kExpKey, [this](core::Event_& e) {
            if (!isActiveAndEnabled()) return;
            // The pointer form of any_cast gives null for another type, so an amount sent as
            // anything but uint32_t is ignored without an exception.
            const auto* add = std::any_cast<uint32_t>(&e.param1);
            if (!add || *add == 0) return;
            SetShown(slider, true);
            PlayTween(*add);
            // Comes last on purpose: at the top bond level SetSlider hides the slider that was
            // shown two steps earlier.
            SetSlider();
        }));
    core::EventManager::AddEventListener(Module_Npc::NpcLvUpEvent,
                                         core::Handler::BindEvent<core::Event_>(this, &kLvKey, [this](core::Event_&) {
                                             if (isActiveAndEnabled()) SetSlider();
                                         }));
    core::EventManager::AddEventListener(Module_Gift::NpcPlayGiveGiftEvent,
                                         core::Handler::BindEvent<core::Event_>(this, &kGiftKey, [this](core::Event_&) {
                                             OnGiveGiftAnimation();
                                         }));
}

void NpcMono::RemoveListeners() {
    if (!isAddListener) return;
    // The handlers passed below have empty bodies; owner and key are what identify them, so both
    // have to equal those used in AddListeners.
    isAddListener = false;
    // Only these three: the window link keeps its own listeners.
    const auto none = [](core::Event_&) {};
    core::EventManager::RemoveEventListener(Module_Npc::NpcAddExpSuccessEvent,
                                            core::Handler::BindEvent<core::Event_>(this, &kExpKey, none));
    core::EventManager::RemoveEventListener(Module_Npc::NpcLvUpEvent,
                                            core::Handler::BindEvent<core::Event_>(this, &kLvKey, none));
    core::EventManager::RemoveEventListener(Module_Gift::NpcPlayGiveGiftEvent,
                                            core::Handler::BindEvent<core::Event_>(this, &kGiftKey, none));
}

// Replaces the shown NPC, unless the requested one is already current and has its creature.
// npc_Type changes before Create_Npc, which derives the model's name from it, and isCreated is
// cleared because Create_Npc would otherwise return before loading.
void NpcMono::SwitchNpc(NpcTypeID rNpcId) {
    const auto m = Module_Npc::instance();
    if (m && m->curNpc && m->curNpc->npcType() == rNpcId && m_creature) return;
    npc_Type = rNpcId;
    if (m_creature) engine::Destroy(m_creature->gameObject());
    m_creature.reset();
    isCreated = false;
    Create_Npc();
}

void NpcMono::OnClickUpWindow(const std::shared_ptr<const INpcMessage>& msg) {
    if (!msg || !msg->npcInfo()) return;
    if (const auto dating = Module_DatingEventItemConfig::instance()) dating->DoLogic(msg->npcInfo()->unlockStoryID);
}

void NpcMono::SetCurrentNpc() {
    const auto m = Module_Npc::instance();
    if (!m) return;
    m->SetCurNpc(npc_Type);
}

void NpcMono::Create_Npc() {
    const auto home = home::Module_Home::instance();
    if (!home) return;
    const std::string name = uiName();
    // Runs ahead of the isCreated test, so a repeated call still hides the other NPCs even when
    // there is nothing to create.
    home->HideOthers(name);
    if (isCreated) return;
    // A model of the same name in the home scene is adopted without loading. An object of that
    // name without a Creature is destroyed, so that the loaded one does not stand beside it.
    if (const auto existing = home->FindChild(name)) {
        if (const auto creature = existing->GetComponent<combat::Creature>()) {
            m_creature = creature;
            existing->SetActive(false);
            SetCurrentNpc();
            Finish();
            return;
        }
        engine::Destroy(existing);
    }
    isCreated = true;
    global::Module_Global::LockUI(std::string(), 0.2f, 0.0f, 0, 7);
    SetCurrentNpc();
    auto assets = std::make_shared<std::vector<std::string>>();
    if (const auto m = Module_Npc::instance()) *assets = m->PrepareAssets(npc_Type, "");
    // The load can outlast this object, so the callback holds it weakly. The asset list is shared
    // instead, which keeps it alive until the callback is done.
    const std::weak_ptr<NpcMono> weak = std::static_pointer_cast<NpcMono>(shared_from_this());
    // Tells an outdated load from the current one. If SwitchNpc is called during load 1, load 2
    // raises the counter; when load 1 ends it finds 2 instead of 1 and creates nothing.
    const uint64_t version = ++m_loadVersion;
    const auto type = npc_Type;
    const auto handle = level::Level::PrepareAssetsStatic(*assets, [weak, assets, version, type, name](bool ok) {
        // Comes before every early return, so a failed or outdated load, or one whose owner is
        // gone, still releases the UI.
        global::Module_Global::UnLockUI();
        const auto self = weak.lock();
        if (!self || self->m_loadVersion != version || !ok) return;
        const auto h = home::Module_Home::instance();
        const auto creature = h ? h->CreatNpc(static_cast<int32_t>(type), {0, 0, 0}, {0, 180, 0}, name) : nullptr;
        if (!creature) return;
        if (const auto animator = creature->animator()) animator->SetEnabled(false);
        if (const auto go = creature->gameObject()) go->SetActive(false);
        self->m_creature = creature;
        self->Finish();
    });
    // Without a level nothing loads: the UI must not stay locked.
    if (!handle.valid()) global::Module_Global::UnLockUI();
}

// The host's callback, with the sitting pose of the seated variant, comes first; a greeting that
// is due is requested afterwards and so follows the pose.
void NpcMono::Finish() {
    if (m_OnCreatedNpc) m_OnCreatedNpc(m_creature);
    HideVoicesAndEnterAction();
}

// Refreshes the NPC's sound list, the full-level and gift nodes, and plays the day's greeting if
// one is due. While the component is inactive it does nothing, and OnEnable calls it again later.
void NpcMono::HideVoicesAndEnterAction() {
    if (!isActiveAndEnabled()) return;
    if (const auto home = home::Module_Home::instance()) home->HideOthers(uiName());
    const auto m = Module_Npc::instance();
    const auto record = m ? (m->curNpc ? m->curNpc : m->GetTargetNpc(npc_Type)) : nullptr;
    if (record && record->npcInfo()) {
        const auto& sounds = action::StateMachineInfoSimple::soundsDic();
        const auto it = sounds.find(record->npcInfo()->stateMachine);
        // A move set without sounds empties the list, so PauseSounds no longer looks for those of
        // the NPC shown before.
        states = it != sounds.end() ? it->second : std::vector<std::string>{};
    }
    if (!record || !record->actionInfo()) return;
    const bool full = record->fetterLv() >= record->maxFetterLv();
    SetShown(fullLvImage, full);
    SetShown(giftBtnObject, !full);
    const int64_t day = Today();
    if (!GreetingDue(npc_Type, day)) return;
    const auto& enter = record->actionInfo()->enterPanel;
    if (!enter) return;
    for (const auto& a : *enter) {
        // The bond stage is compared with the enum's number: stage 2 takes the first Trust entry
        // that names a state.
        if (static_cast<int32_t>(a.npcLvType) != record->stateStage() || !a.state) continue;
        Translate(m_creature, *a.state);
        currentStateLength = StateLength(m_creature);
        core::Logger::LogInfo("playing Animation is {0}", *a.state);
        // The day is stored only once a greeting has been requested. If no entry fits the stage,
        // the greeting stays due and can still play later that day, for example after the stage
        // rises.
        MarkGreeted(npc_Type, day);
        return;
    }
}

// Stops at the first sound found playing, so one call pauses at most one.
void NpcMono::PauseSounds() {
    for (const auto& s : states)
        if (settings::AudioManager::IsPlaying(s)) {
            settings::AudioManager::Pause(s);
            return;
        }
}

// Asking for the state already running changes nothing and leaves its voice playing; otherwise the
// old voice is paused before the new state begins.
void NpcMono::_PlayAnimation(const std::string& state) {
    if (state.empty() || !m_creature || !m_creature->stateMachine() || StateName(m_creature) == state) return;
    PauseSounds();
    Translate(m_creature, state);
}

void NpcMono::OnButtonClick(const std::shared_ptr<engine::Button>& button) {
    const auto config = boot::GeneralConfigInfo::defaultConfig();
    // Touches count only while the NPC idles, so a reaction in progress is not restarted and sends
    // no further experience request. A config value of 0 switches touching off.
    if (!config || config->isTouchNpc == 0 || !m_creature || StateName(m_creature) != NPC_IDLE_STATE) return;
    NpcPosType zone = NpcPosType::None;
    for (const auto& [b, z] : m_zones)
        if (b == button) zone = z;
    const auto m = Module_Npc::instance();
    if (!m) return;
    // Sent before the reaction is looked up: a zone without any configured animation still asks
    // for experience.
    m->SendAddExp(static_cast<uint16_t>(npc_Type), static_cast<int8_t>(zone));
    const auto record = m->curNpc ? m->curNpc : m->GetTargetNpc(npc_Type);
    if (record && record->actionInfo())
        for (const auto& p : record->actionInfo()->positions) {
            // Takes the first entry of this zone that has a touch list. Once one is found the
            // outer search ends, even if none of its animations fits the bond stage.
            if (p.posType != zone || !p.normalTouch) continue;
            for (const auto& a : *p.normalTouch) {
                if (static_cast<int32_t>(a.npcLvType) != record->stateStage() || !a.state) continue;
                currentStateLength = StateLength(m_creature);
                core::Logger::LogInfo("_stateName={0}", *a.state);
                _PlayAnimation(*a.state);
                break;
            }
            break;
        }
    if (button) ui::UIEffectManager::PlayEffectAsync(button->gameObject(), kTouchEffect, kTouchEffect, 0, {});
}

// Counts the rising copies: the template is a child of the same parent and is taken off, so three
// children mean two copies.
int32_t NpcMono::floatingCount() const {
    return tweenNumberParent ? tweenNumberParent->transform()->childCount() - 1 : 0;
}

// Floats "+N" upward on a copy of the hidden template, so several gains can rise at the same time.
void NpcMono::PlayTween(uint32_t addExp) {
    if (!tweenNumber || !tweenNumberParent) return;
    const auto copy = engine::GameObject::Instantiate(tweenNumber, tweenNumberParent);
    if (!copy) return;
    if (const auto text = copy->GetComponent<engine::Text>()) text->SetText("+" + std::to_string(addExp));
    const auto rt = copy->GetComponent<engine::RectTransform>();
    if (rt) rt->SetAnchoredPosition(pos);
    copy->SetActive(true);
    // The number rises for as long as the last recorded state length, or for kDefaultRise when
    // none above zero is known.
    const float rise = currentStateLength > 0 ? currentStateLength : kDefaultRise;
    const std::weak_ptr<NpcMono> weak = std::static_pointer_cast<NpcMono>(shared_from_this());
    const std::weak_ptr<engine::GameObject> weakCopy = copy;
    const std::weak_ptr<engine::RectTransform> weakRect = rt;
    const float from = pos.y, to = pos.y + kRiseHeight;
    // The copy owns its run: a copy destroyed early (the gift box, a disable) stops its number with it.
    engine::Tween::To(
        rise,
        [weakRect, from, to](float p) {
            if (const auto r = weakRect.lock()) {
                auto at = r->anchoredPosition();
                at.y = from + (to - from) * p;
                r->SetAnchoredPosition(at);
            }
        },
        copy)
        ->OnComplete([weak, weakCopy] {
            // The copy has to be gone before the count below, or the last one would still count
            // itself and the slider would stay visible.
            if (const auto c = weakCopy.lock()) engine::DestroyImmediate(c);
            const auto self = weak.lock();
            if (self && self->floatingCount() <= 0) SetShown(self->slider, false);
        });
}

void NpcMono::DestroyFloating() {
    if (!tweenNumberParent) return;
    const auto t = tweenNumberParent->transform();
    // Goes from the end because each immediate destruction shifts the later children down. The
    // template is spared, since PlayTween needs it for further copies.
    for (int i = t->childCount() - 1; i >= 0; --i) {
        const auto child = t->GetChild(i);
        const auto go = child ? child->gameObject() : nullptr;
        if (go && go != tweenNumber) engine::DestroyImmediate(go);
    }
}

// Redraws the bar from the current record. At the top level the bar and gift box give way to the
// full-level picture, and the texts are left alone.
void NpcMono::SetSlider() {
    if (!isActiveAndEnabled()) return;
    const auto m = Module_Npc::instance();
    const auto record = m ? (m->curNpc ? m->curNpc : m->GetTargetNpc(npc_Type)) : nullptr;
    if (!record) return;
    if (record->fetterLv() >= record->maxFetterLv()) {
        SetShown(fullLvImage, true);
        SetShown(slider, false);
        SetShown(giftBtnObject, false);
        return;
    }
    if (bottomSlider) bottomSlider->SetFillAmount(1.0f);
    const uint32_t to = record->toFetterValue();
    // With 30 of 120 the fill is 0.25 and the text reads "30/120". A target of 0 gives an empty
    // bar instead of a division by zero.
    if (topSlider)
        topSlider->SetFillAmount(to == 0 ? 0.0f
                                         : static_cast<float>(record->nowFetterValue()) / static_cast<float>(to));
    util::UiTextFunctions::SetText(expNumber, util::Util::Format("{0}/{1}", record->nowFetterValue(), to));
    util::UiTextFunctions::SetText(lv, std::to_string(record->fetterLv()));
    util::UiTextFunctions::SetText(lvDec, record->curLvName());
}

void NpcMono::OnGiftButton() {
    DestroyFloating();
    ui::Window::ShowAsync<Window_Gift>();
    // Destroying the copies also ends their tweens, whose completion would have hidden the slider,
    // so it is hidden here.
    SetShown(slider, false);
}

void NpcMono::OnGiveGiftAnimation() {
    if (!isActiveAndEnabled()) return;
    const auto m = Module_Npc::instance();
    const auto record = m ? (m->curNpc ? m->curNpc : m->GetTargetNpc(npc_Type)) : nullptr;
    if (!record) return;
    // The wish NPC first goes back along its position tween.
    const auto tween =
        npc_Type == NpcTypeID::WishNpc && m_tweenTarget ? m_tweenTarget->GetComponent<ui::TweenPosition>() : nullptr;
    // Happens for each gift event, even when no gift is flagged; only the animation below depends
    // on isGiveGift.
    if (tween) tween->PlayReverse();
    const auto gift = Module_Gift::instance();
    if (!gift || !gift->isGiveGift) return;
    const std::string state = record->actionInfo() ? record->actionInfo()->sendGiftState : std::string();
    if (!tween) {
        Translate(m_creature, state);
    } else {
        // A second gift during the move back replaces the waiting animation, so only the latest
        // one plays. The delay equals the tween's duration, which lets the NPC arrive before the
        // gift state begins.
        if (m_delayIndex != 0) core::DelayEvents::Remove(m_delayIndex);
        m_delayIndex = core::DelayEvents::Add(core::Handler::Bind(
                                                  this, &kGiftDelayKey,
                                                  [this, state] {
                                                      m_delayIndex = 0;
                                                      Translate(m_creature, state);
                                                  },
                                                  "GiveGiftAnimation"),
                                              tween->duration());
    }
    core::Logger::LogInfo("播送礼动画={0}", state);
    // Uses up the flag, so another event without a new gift does not play the animation again.
    gift->isGiveGift = false;
}

}  // namespace npc
