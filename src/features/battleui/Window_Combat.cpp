/*
 * Runs the battle HUD by turning events of creatures, the level and the game modules into changes
 * of its widgets. OnOpen fixes the mode (PVP, training or PVE), picks the two fighters and the
 * player, and hangs listeners on them; from then on the handlers do the work, with small timed
 * parts in OnUpdate and OnRenderUpdate. In PVE the same events also feed the stage statistics.
 * Creatures listened to are remembered apart from the fighters shown, so that Unlisten can detach
 * from the right ones. OnClose drops listeners, badges and the pending flash, and PoolReset brings
 * the fields back to their starting values for the next OnOpen.
 */
#include "features/battleui/Window_Combat.h"
#include "ui/window/ModuleEventsByName.h"
#include "features/battleui/BattleUiParts.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "combat/action/CombatConfig.h"
#include "combat/action/StateMachine.h"
#include "combat/action/StateMachineState.h"
#include "combat/ai/Module_AI.h"
#include "combat/creature/Creature.h"
#include "util/UiExtensions.h"
#include "ui/AtlasHelper.h"
#include "ui/tween/TweenBase.h"
#include "features/records/PropItemInfo.h"
#include "combat/buff/BuffInfo.h"
#include "combat/buff/Buff.h"
#include "combat/damage/DamageInfo.h"
#include "combat/levels/DamageNumbers.h"
#include "combat/levels/Level_Battle.h"
#include "combat/levels/Level_Sneak.h"
#include "combat/monster/MonsterCreature.h"
#include "combat/monster/PetCreature.h"
#include "combat/view/ShowText.h"
#include "core/Live.h"
#include "core/DelayEvents.h"
#include "core/Event.h"
#include "core/EventManager.h"
#include "core/Handler.h"
#include "core/Logger.h"
#include "core/ObjectManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/time/Clock.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/battleui/AvatarCombat.h"
#include "features/battleui/ComboNumber.h"
#include "features/battleui/Window_Settlement.h"
#include "features/global/Module_Global.h"
#include "features/guide/Module_Guide.h"
#include "features/npc/Module_Npc.h"
#include "features/player/Module_Player.h"
#include "core/Game.h"
#include "level/Level.h"
#include "level/LevelInfo.h"
#include "level/battle/Module_Battle.h"
#include "level/battle/Module_PVP.h"
#include "level/battle/Module_Team.h"
#include "settings/InputKey.h"
#include "settings/InputManager.h"
#include "settings/SettingsManager.h"
#include "settings/UIPads.h"
#include "settings/Window_Settings.h"
#include "stage/Module_PVE.h"
#include "stage/Module_PVEEvent.h"
#include "stage/PveDataType.h"
#include "stage/SceneBehaviours.h"
#include "stage/SceneConditions.h"
#include "stage/StageInfo.h"
#include "stage/levels/Level_PVE.h"
#include "util/TextLookup.h"
#include "util/TimeDate.h"
#include "util/UiText.h"
#include "ui/Shown.h"
#include "ui/UIEffects.h"
#include "ui/window/WindowBehaviour.h"
#include "boot/config/ConfigText.h"

namespace battleui {

// Gives the seconds left for the union boss. An empty answer leaves the countdown untouched in
// OnBecameVisible and stops its ticking in OnRenderUpdate.
core::Hook<std::optional<int32_t>()> Window_Combat::unionBossTimeLeft{"Window_Combat::unionBossTimeLeft"};

namespace {

using combat::Creature;
using level::battle::PVEOverState;
using settings::InputManager;
using settings::InputStates;
using settings::TouchID;
using stage::EnumPVEDataType;
using stage::Module_PVE;
using stage::Module_PVEEvent;
using stage::PVEReOpenPanel;

// Home icons the pause exit leads back to.
constexpr int32_t kHomeFight = 14, kHomeLabyrinth = 19, kHomeBordlands = 20;
// The key of the statistics listeners, apart from the HUD's own on the same events.
constexpr char kStatisticKey = 0;

// The pointer form of any_cast yields null on a mismatch instead of throwing. The match is on the
// exact type: a payload stored as shared_ptr<MonsterCreature> is not found when asked for as
// shared_ptr<Creature>, so senders must store the type that the handler names.
template <class T>
std::shared_ptr<T> Param(const std::any& p) {
    const auto* v = std::any_cast<std::shared_ptr<T>>(&p);
    return v ? *v : nullptr;
}

// A creature's state events carry the states as plain pointers.
action::StateMachineState* StateParam(const std::any& p) {
    if (const auto* v = std::any_cast<action::StateMachineState*>(&p)) return *v;
    return nullptr;
}

// The sender arrives as a bare pointer. Recovering its shared owner lets callers compare it with
// m_player.get() and keeps the creature alive while the handler runs. A sender that is not a
// creature gives null.
std::shared_ptr<Creature> SenderCreature(const core::Event_& e) {
    auto* c = dynamic_cast<Creature*>(e.sender);
    return c ? std::static_pointer_cast<Creature>(c->shared_from_this()) : nullptr;
}

using ui::SetShown;

// Adds to the running total, for things that are counted, such as hits taken or damage dealt.
void AddStat(EnumPVEDataType type, double value) {
    if (auto pve = Module_PVE::instance()) pve->AddPveGameData(type, value);
}
// Overwrites the stored value, for figures where only the latest matters, such as a health rate or
// the best combo.
void SetStat(EnumPVEDataType type, double value) {
    if (auto pve = Module_PVE::instance()) pve->SetPveGameData(type, value);
}

// A null creature gives false, because dynamic_cast of a null pointer is null.
bool LiveBoss(const std::shared_ptr<Creature>& c) {
    auto* m = dynamic_cast<combat::MonsterCreature*>(c.get());
    return m && m->isBoss && !m->isDead;
}

}  // namespace

// ---------------------------------------------------------------- widgets

void Window_Combat::Widgets(ui::WidgetBinder& b) {
    // The paths are node names below the HUD's root. Some nodes, awake and movementPad among them,
    // feed more than one field, so a renamed node has to be followed in every binding that names
    // it, and in the Find calls of OnOpen and InitializePVEText that look below the same nodes.
    b(m_battleTimer, "jishi_pai/number");
    b(m_timeInfinityObj, "jishi_pai/endless");
    b(m_btnPause, "jishi_pai/pause");
    b(m_info, "info");
    b(m_effectNode, "effectNode");
    b(m_unionBossTime, "Uniontime/number");
    b(m_bossTimeObj, "Uniontime", false);
    b(m_avatarLeft, "left");
    b(m_avatarRight, "right");
    b(m_comboNum, "lianji/number");
    b(m_comboObj, "lianji", false);
    b(m_pveEventTimeText, "eventtime/number");
    b(m_pveEventObj, "eventtime", false);
    b(m_leftTransortTip, "transport_node/left");
    b(m_rightTransportTip, "transport_node/right");
    b(m_transportTip, "transport_node", false);
    b(m_btnShoot, "qiangji");
    b(m_btnBurst, "baoqi");
    b(m_btnAwake, "awake");
    b(m_awakeCR, "awake");
    b(m_awakeBar, "awake/progressbar");
    b(m_awakeBarCR, "awake/progressbar");
    b(m_movementPad, "movementPad");
    b(m_moveCR, "movementPad");
    b(m_btnLeft, "movementPad/left");
    b(m_btnRight, "movementPad/right");
    b(m_touchPad, "touchPad");
    b(m_touchGuard, "touchGuard");
    b(assistHpSlider, "assistpart/healthbar");
    b(assistRoot, "assistpart");
    b(assistIcon, "assistpart/mask/assistavatar");
    b(assistIcon2, "assistnotice/bg/mask");
    b(assistNotice, "assistnotice");
    b(assistName, "assistnotice/playername");
}

std::vector<ui::ModuleHandlerInfo> Window_Combat::ModuleHandlers() {
    // Each module named here has its own _ME overload below; a new module needs both the entry and
    // the overload.
    return {UI_ME(Window_Combat, stage::Module_PVE),          UI_ME(Window_Combat, stage::Module_PVEEvent),
            UI_ME(Window_Combat, level::battle::Module_PVP),  UI_ME(Window_Combat, guide::Module_Guide),
            UI_ME(Window_Combat, level::battle::Module_Team), UI_ME(Window_Combat, level::battle::Module_Battle)};
}

// ---------------------------------------------------------------- opening

void Window_Combat::OnOpen() {
    // The steps build on each other. The mode flags come first because ChooseFighters reads them,
    // and the fighters come before the listeners, badges and avatars, which take m_hero1, m_hero2
    // and m_player as they stand at that moment.
    auto root = gameObject();
    // The HUD's fades (camera shots) never block input to the rest of the interface.
    if (behaviour()) behaviour()->globalLock = false;
    const auto& level = level::Level::current;
    m_isPvP = level && level->isPvP();
    // The three modes exclude one another: PVP is tested first, then the training level by its ID,
    // and only a level that is neither can count as PVE.
    m_isTrain = !m_isPvP && level::Level::currentLevel() == boot::GeneralConfigInfo::sTrainLevel();
    m_isPvE = !m_isPvP && !m_isTrain && level && level->isPvE();
    global::Module_Global::ShowGlobalLayer(false);
    // The guild's module lies above the HUD: its boss closing is heard by name.
    ui::ListenToModuleEventsByName(this, [this](const core::ModuleEvent& e) {
        if (e.baseModule && e.baseModule->name == "module_union" && e.moduleEvent == "EventUnionBossClose")
            OnUnionBossClose();
    });
    combat::BattleDamageNumbers::InitDamageNumber(root);
    ChooseFighters();
    if (auto h1 = m_hero1.get()) {
        h1->AddEventListener("OnCreatureDeadAnimationEnd",
                             core::Handler::BindEvent<core::Event_>(this, "realDead", [this](core::Event_& e) {
                                 OnCreatureRealDead(e);
                             }));
        // The player may be either fighter in PVP, so this handler goes on both heroes and the
        // sender decides: only when the opponent's hit info clears does the player's combo end.
        h1->AddEventListener("OnCreatureHitInfoCleared",
                             core::Handler::BindEvent<core::Event_>(this, "hitCleared", [this](core::Event_& e) {
                                 if (m_isPvP && SenderCreature(e) != m_player.get()) OnComboExit();
                             }));
        m_listened1 = h1;
    }
    // The awake button: usable outside PVP in training and on PVE levels other than the labyrinth's.
    auto pve = Module_PVE::instance();
    // ListenPlayer hooks the energy and morph events only when this flag is set, so it has to be
    // decided before that call.
    m_awakeShown = !m_isPvP && (m_isTrain || (m_isPvE && pve && pve->reopenPanelType() != PVEReOpenPanel::Labyrinth));
    if (auto battle = level::battle::Module_Battle::instance()) battle->SetKeyState("E", m_awakeShown);
    ListenPlayer();
    ListenPet();
    UpdateBurstButtonState();
    UpdateShootButtonState();
    UpdateAwakeButtonState();
    // Its final visibility follows the unlock of its function alone.
    if (m_btnAwake && m_btnAwake->gameObject())
        m_btnAwake->gameObject()->SetActive(
            global::Module_Global::Services::isActiveFunction.Or(true, COMBAT_AWAKE_BTN_ID));
    if (m_btnShoot) m_btnShoot->onClick.AddListener([this] { OnBtnShoot(); }, this, "OnBtnShoot");
    if (m_btnBurst) m_btnBurst->onClick.AddListener([this] { OnBtnBurst(); }, this, "OnBtnBurst");
    if (m_btnAwake) m_btnAwake->onClick.AddListener([this] { OnBtnAwake(); }, this, "OnBtnAwake");
    if (m_btnPause) {
        m_btnPause->SetInteractable(true);
        m_btnPause->onClick.AddListener([this] { OnBtnPause(); }, this, "OnBtnPause");
    }
    // A panel whose node is absent stays null, which is why each later use tests its pointer
    // first.
    if (root) {
        if (auto node = root->Find("revivepanel")) {
            m_pvePlayerRevivePanel = ui::CustomSecondPanel::Create<PlayerRevivePanel>(node->transform());
            m_pvePlayerRevivePanel->onCancelClick = [this] { SendGameOver(); };
            node->SetActive(false);
        }
        if (auto node = root->Find("trap_tip_panel")) {
            m_labyrinthTipPanel = ui::CustomSecondPanel::Create<LabyrinthTipPanel>(node->transform());
            m_labyrinthTipPanel->SetPanelVisible(false);
        }
        if (auto node = root->Find("reward_panel")) {
            m_bossRewardPanel =
                ui::CustomSecondPanel::Create<bordlands::Window_Bordlands::RewardPanel>(node->transform());
            m_bossRewardPanel->OnConfirmClick = [this] { OnBossRewardEnd(); };
            m_bossRewardPanel->SetPanelVisible(false);
        }
    }
    // The starting battle time.
    auto battleLevel = std::dynamic_pointer_cast<combat::Level_Battle>(level);
    // The configured default is divided down to whole seconds, so 60500 becomes 60. The variable
    // is an int32_t because OnBattleTimer unpacks exactly that type and ignores a payload of
    // another.
    const int32_t startTime =
        battleLevel ? battleLevel->battleTimeSec() : action::CombatConfig::sdefaultTimeLimit() / 1000;
    {
        // The first value goes through the same handler as the later timer events, so a negative
        // start shows the endless sign straight away.
        auto e = core::Event_::PopWith(startTime);
        OnBattleTimer(*e);
    }
    if (level) {
        level->AddEventListener("OnLevelBattleTimer",
                                core::Handler::BindEvent<core::Event_>(this, "timer",
                                                                       [this](core::Event_& e) { OnBattleTimer(e); }));
        level->AddEventListener("OnLevelPrepare",
                                core::Handler::BindEvent<core::Event_>(this, "prepare", [this](core::Event_& e) {
                                    OnBattlePrepare(e);
                                }));
    }
    SetShown(m_bossTimeObj, false);
    if (root) {
        m_runeBuffNodes[0] = root->Find("rune_buff/rune_buff_left");
        m_runeBuffNodes[1] = root->Find("rune_buff/rune_buff_right");
    }
    // Slot 0 is the left badge and slot 1 the right one. The right badge may be replaced later,
    // when a boss takes over the right avatar.
    InitRuneBuff(m_hero1.get(), m_runeBuffNodes[0], 0);
    InitRuneBuff(m_hero2.get(), m_runeBuffNodes[1], 1);
    if (m_avatarLeft) m_avatarLeft->creature(m_hero1.get());
    if (m_avatarRight) m_avatarRight->creature(m_hero2.get());
    // The pads.
    if (m_movementPad) {
        m_movementPad->onTouchBegin.AddListener([this](engine::Vector2 d) { OnMovementPadBegin(d); }, this,
                                                "OnMovementPadBegin");
        m_movementPad->onTouchMove.AddListener([this](engine::Vector2 d,
                                                      engine::Vector2 delta) { OnMovementPadMove(d, delta); },
                                               this, "OnMovementPadMove");
        m_movementPad->onTouchEnd.AddListener([this](engine::Vector2 d) { OnMovementPadEnd(d); }, this,
                                              "OnMovementPadEnd");
        if (auto rect = m_movementPad->gameObject()->GetComponent<engine::RectTransform>())
            m_movementPos = rect->anchoredPosition();
    }
    if (m_touchPad) {
        m_touchPad->onTouchBegin.AddListener([this](engine::Vector2 p) { OnTouchPadBegin(p); }, this,
                                             "OnTouchPadBegin");
        m_touchPad->onTouchEnd.AddListener([this](engine::Vector2 p) { OnTouchPadEnd(p); }, this, "OnTouchPadEnd");
        m_touchPad->onTouchMove.AddListener([this](engine::Vector2 d,
                                                   engine::Vector2 delta) { OnTouchPadMove(d, delta); },
                                            this, "OnTouchPadMove");
        m_touchPad->onTouchStay.AddListener([this](float t) { OnTouchPadStay(t); }, this, "OnTouchPadStay");
    }
    if (m_touchGuard) m_guardSize = m_touchGuard->sizeDelta();
    InitTouchAndMoveAlpha();
    UpdateInputSettings();
    core::EventManager::AddEventListener("OnInputSettingsUpdate",
                                         core::Handler::BindEvent<core::Event_>(this, "input", [this](core::Event_&) {
                                             UpdateInputSettings();
                                         }));
    SetShown(m_comboObj, false);
    SetShown(m_pveEventObj, false);
    if (m_pveEventTimeText) m_pveEventTimeText->SetText({});
    if (root) {
        if (auto node = root->Find("bossnotice")) {
            m_bossNotice = ui::CustomSecondPanel::Create<BossNotice>(node->transform());
            m_bossNotice->SetPanelVisible(false);
        }
        if (auto node = root->Find("auto_battle")) {
            node->SetActive(m_isPvE);
            m_autoParent = node;
            if (auto on = node->Find("auto_battle_on")) m_autoBattleOnBtn = on->GetComponent<engine::Button>();
            if (auto off = node->Find("auto_battle_off")) m_autoBattleOffBtn = off->GetComponent<engine::Button>();
        }
        if (auto node = root->Find("position_node")) {
            node->SetActive(m_isPvE);
            if (auto l = node->Find("left"))
                m_leftMonTip = ui::CustomSecondPanel::Create<MonsterTip>(l->transform(), true);
            if (auto r = node->Find("right"))
                m_rightMonTip = ui::CustomSecondPanel::Create<MonsterTip>(r->transform(), false);
            for (const auto& tip : {m_leftMonTip, m_rightMonTip})
                if (tip) tip->SetMonsterTipVisible(0);
        }
        m_bossWhiteObj = root->Find("shanping_eff");
    }
    InitAutoBattleBtn();
    SetShown(m_transportTip, false);
    InitHero2();
    AddPVEListner();
    if (m_isPvE) {
        // A trap item, if the module reports one, is announced for 5 seconds with its name filled
        // into the text. An item without a record is announced with an empty name.
        if (auto trap = pve ? pve->GetTrapPropId() : std::nullopt; trap && m_labyrinthTipPanel) {
            const auto prop = boot::ConfigManager::Get<items::PropItemInfo>(*trap);
            m_labyrinthTipPanel->RefreshTip(util::TextLookupFunctions::GetString(215, 21,
                                                                                 prop ? prop->itemName : std::string()),
                                            5.0);
        }
        m_logicUpdates = true;
    }
    // PVE ticks from the opening on. PVP turns the ticks on only when EventLoadingComplete
    // arrives, and DefaultEndState turns them off again.
    enableUpdate = m_logicUpdates;
    // 0 means that no camera shot governs the HUD, 1 that a shot has hidden it and 2 that a shot
    // has brought it back. OnAnimationComplete uses this to tell a shot's fade from an ordinary
    // show or hide.
    m_shotShowHide = 0;
    core::EventManager::AddEventListener("OnCameraShotState",
                                         core::Handler::BindEvent<core::Event_>(this, "shot", [this](core::Event_& e) {
                                             OnCameraShotState(e);
                                         }));
    core::EventManager::AddEventListener(
        "OnCameraShotUIState",
        core::Handler::BindEvent<core::Event_>(this, "shotUI", [this](core::Event_& e) { OnCameraShotUIState(e); }));
    SetShown(assistRoot, false);
    isAssistComeOn = false;
    m_assistMember.reset();
    InitializePVEText();
    // Set last: OnEnable and OnDisable do nothing until the assist widgets and state above have
    // been prepared.
    m_opened = true;
}

void Window_Combat::InitializePVEText() {
    auto root = gameObject();
    if (!root) return;
    // A missing node or text component is skipped, so a layout without one of these panels still
    // gets its other texts.
    const auto set = [&root](const char* path, const std::string& text) {
        if (auto go = root->Find(path))
            if (auto t = go->GetComponent<engine::Text>()) t->SetText(text);
    };
    static constexpr const char* kReward[] = {"reward_panel/reward_tip/tip2", "reward_panel/reward_show/signsucced/up",
                                              "reward_panel/reward_show/reward/item/level_bg/level",
                                              "reward_panel/reward_show/reward/item/name",
                                              "reward_panel/reward_show/notice"};
    // The paths stand in the order of the text entries: the first takes index 19 and the last,
    // with i at 4, takes 23. Reordering the array would mix up the captions.
    for (int32_t i = 0; i < 5; ++i) set(kReward[i], util::TextLookupFunctions::GetString(213, 19 + i));
    if (boot::ConfigManager::Get<boot::ConfigText>(231)) {
        const auto line = [](int32_t i) { return boot::ConfigText::GetDefalutString(231, i); };
        set("eventtime/text", line(0));
        set("revivepanel/kuang/equipinfo", line(1));
        set("revivepanel/kuang/english", line(2));
        set("revivepanel/kuang/cost", line(5));
        set("revivepanel/kuang/fangqi/Image", line(7));
        set("revivepanel/kuang/fuhuo/Image", line(1));
    }
    set("Uniontime/text", util::TextLookupFunctions::GetString(242, 162));
}

// ---------------------------------------------------------------- assist partner

void Window_Combat::OnEnable() {
    // Covers a partner who joined while the HUD was inactive. The module event is ignored in that
    // state, so the level is asked for its assist creature here instead. Once isAssistComeOn is
    // set, enabling the HUD again only hides the notice and does not announce the partner twice.
    if (!m_opened) return;
    SetShown(assistNotice, false);
    if (isAssistComeOn) return;
    if (auto battle = std::dynamic_pointer_cast<combat::Level_Battle>(level::Level::current))
        if (auto partner = battle->assistCreature(); core::IsLive(partner)) AssistMemberCommonOn(partner);
}

void Window_Combat::OnDisable() {
    if (m_opened) SetShown(assistNotice, false);
}

void Window_Combat::AssistMemberCommonOn(const std::shared_ptr<Creature>& creature) {
    if (!core::IsLive(creature)) return;
    // m_assistMember is the handle through which Unlisten finds the partner, so a former partner
    // has to be released before the field is overwritten. The call removes whatever the HUD
    // listens to on that creature.
    if (auto old = m_assistMember.lock(); old && old != creature) old->RemoveEventListener(this);
    m_assistMember = creature;
    isAssistComeOn = true;
    AvatarCombat::ShowClassAvatar(assistIcon, creature);
    AvatarCombat::ShowClassAvatar(assistIcon2, creature);
    if (assistHpSlider) assistHpSlider->SetFillAmount(creature->healthRate());
    if (assistName) assistName->SetText(util::TextLookupFunctions::GetString(198, 0, GetAssistName()));
    // Undoes the grey that OnAssistHealthChange leaves on the icon when a partner dies.
    if (assistRoot) util::UiExtensionMethods::SetSaturation(assistRoot, 1.0f, true);
    SetShown(assistRoot, true);
    SetShown(assistNotice, true);
    if (assistNotice)
        if (auto tween = assistNotice->GetComponent<ui::TweenBase>()) tween->PlayForward();
    creature->AddEventListener("OnCreatureHealthChanged",
                               core::Handler::BindEvent<core::Event_>(this, "assistHealth", [this](core::Event_&) {
                                   OnAssistHealthChange();
                               }));
}

void Window_Combat::OnAssistHealthChange() {
    auto partner = m_assistMember.lock();
    if (!partner) return;
    if (assistHpSlider) assistHpSlider->SetFillAmount(partner->healthRate());
    // A dead partner's icon is drained of colour but stays on screen with the emptied bar.
    if (partner->isDead && assistIcon) util::UiExtensionMethods::SetSaturation(assistIcon->gameObject(), 0.0f, true);
}

std::string Window_Combat::GetAssistName() const {
    // A partner of type 1 is an NPC and takes its name from the NPC module; any other type is a
    // team member and takes the role name. When a link in either chain is missing the name is
    // empty, and the notice is shown all the same.
    auto pve = Module_PVE::instance();
    const auto info = pve ? pve->assistMemberInfo : nullptr;
    if (!info) return {};
    if (info->type == 1) {
        auto npcs = npc::Module_Npc::instance();
        const auto target = npcs ? npcs->GetTargetNpc(static_cast<npc::NpcTypeID>(info->npcId)) : nullptr;
        return target ? target->name() : std::string();
    }
    return info->memberInfo ? info->memberInfo->roleName : std::string();
}

void Window_Combat::_ME(core::ModuleEventOf<level::battle::Module_Battle>& e) {
    // An event that arrives while the HUD is not active is dropped here and made up for by
    // OnEnable.
    if (e.moduleEvent != "AssistMemberCommonOn" || !actived()) return;
    AssistMemberCommonOn(Param<Creature>(e.param1));
}

void Window_Combat::_ME(core::ModuleEventOf<guide::Module_Guide>& e) {
    // The guide has walked the player to its place: the movement pad lets go as at a touch end.
    if (e.moduleEvent == guide::Module_Guide::EventGuidePositionSuccess) OnMovementPadEnd({});
}

void Window_Combat::_ME(core::ModuleEventOf<level::battle::Module_Team>& e) {
    if (e.moduleEvent != level::battle::Module_Team::EventMemberReborn) return;
    const auto member = Param<net::PTeamMemberInfo>(e.param1);
    auto own = player::Module_Player::instance();
    // The event concerns a team member, and only the player's own role ID may count a revive or
    // close the panel. This is the team mode's counterpart of the EventRebornState branch, which
    // leaves team mode out so that one revive is not counted twice.
    if (!member || !own || member->roleId != own->id_()) return;
    if (auto pve = Module_PVE::instance()) ++pve->currentReviveTimes;
    if (m_pvePlayerRevivePanel) m_pvePlayerRevivePanel->SetPanelVisible(false);
}

void Window_Combat::OnBattlePrepare(core::Event_& e) {
    // A stage without an opening effect sends an empty name or none, and nothing is played.
    const auto* effect = std::any_cast<std::string>(&e.param1);
    if (!effect || effect->empty() || !m_effectNode) return;
    ui::UIEffectManager::PlayEffectAsync(m_effectNode, *effect, *effect, 0.5f, nullptr);
}

void Window_Combat::ChooseFighters() {
    using core::ObjectManager;
    // Only live creatures are considered, and the passes below take the first match, so the order
    // in which they are returned decides between equal candidates.
    const auto creatures =
        ObjectManager::FindObjects<Creature>([](const std::shared_ptr<Creature>& c) { return core::IsLive(c); });
    std::shared_ptr<Creature> h1, h2;
    // On the left stands team 0 in PVP and the player elsewhere. The right fighter is then the
    // first other creature that is not a pet.
    for (const auto& c : creatures)
        if (m_isPvP ? c->teamIndex == 0 : c->isPlayer()) {
            h1 = c;
            break;
        }
    for (const auto& c : creatures)
        if (c != h1 && !c->isPet()) {
            h2 = c;
            break;
        }
    // A breakable object may have been found first. It gives way to the first real monster of the
    // monster camp, and if there is none yet the right side stays empty until InitPVERightAvatar
    // fills it.
    if (m_isPvE) {
        auto* m = dynamic_cast<combat::MonsterCreature*>(h2.get());
        if (m && m->isDestructible()) {
            h2.reset();
            for (const auto& c : creatures) {
                auto* mc = dynamic_cast<combat::MonsterCreature*>(c.get());
                if (mc && !mc->isDestructible() && c->creatureCamp == combat::CreatureCamp::MonsterCamp) {
                    h2 = c;
                    break;
                }
            }
        }
    }
    // In a sneak level, or in PVP where the opponent found is a robot, the right fighter is the
    // first robot in the list.
    if (std::dynamic_pointer_cast<combat::Level_Sneak>(level::Level::current) || (h2 && h2->isRobot && m_isPvP)) {
        for (const auto& c : creatures)
            if (c->isRobot) {
                h2 = c;
                break;
            }
    }
    m_hero1 = h1;
    m_hero2 = h2;
    // The player is looked for among the two fighters. In PVP a player on team 1 is not m_hero1:
    // the opponent on team 0 stands left, and m_player becomes h2. If neither fighter is the
    // player, m_player is null and ListenPlayer disables the buttons.
    if (h1) m_player = h1->isPlayer() ? h1 : (h2 && h2->isPlayer() ? h2 : nullptr);
}

void Window_Combat::InitHero2() {
    auto h2 = m_hero2.get();
    if (!h2) return;
    // Kept apart from m_hero2, which InitPVERightAvatar moves on to other creatures while these
    // listeners stay where they were added.
    m_listened2 = h2;
    h2->AddEventListener("OnCreatureHitInfoCleared",
                         core::Handler::BindEvent<core::Event_>(this, "hitCleared", [this](core::Event_& e) {
                             if (m_isPvP && SenderCreature(e) != m_player.get()) OnComboExit();
                         }));
    h2->AddEventListener("OnCreatureTakeDamage",
                         core::Handler::BindEvent<core::Event_>(this, "buffDamage", [](core::Event_& e) {
                             combat::BattleDamageNumbers::OnDealCreatureBuff(e);
                         }));
    auto pve = Module_PVE::instance();
    // In ordinary PVE the right fighter's death is not listened to here; the outcome of the stage
    // does not hang on it in this class.
    if (m_isPvP || (m_isPvE && pve && pve->reopenPanelType() == PVEReOpenPanel::Labyrinth))
        h2->AddEventListener("OnCreatureDeadAnimationEnd",
                             core::Handler::BindEvent<core::Event_>(this, "realDead", [this](core::Event_& e) {
                                 OnCreatureRealDead(e);
                             }));
}

void Window_Combat::ListenPlayer() {
    auto p = m_player.get();
    // Without a player there is nothing to act for, so the action buttons are switched off and no
    // listener is added.
    if (!p) {
        for (const auto& b : {m_btnShoot, m_btnBurst, m_btnAwake})
            if (b) b->SetInteractable(false);
        return;
    }
    m_listenedPlayer = p;
    for (const auto& b : {m_btnShoot, m_btnAwake})
        if (b) b->ignoreInteractable = true;
    // The event's own name serves as the handler key, which gives each of these listeners an
    // identity of its own under the same owner.
    const auto on = [this, &p](const char* event, std::function<void(core::Event_&)> fn) {
        p->AddEventListener(event, core::Handler::BindEvent<core::Event_>(this, event, std::move(fn)));
    };
    on("OnCreatureRageChanged", [this](core::Event_&) { UpdateBurstButtonState(); });
    on("OnCreatureBulletCountChanged", [this](core::Event_&) { UpdateShootButtonState(); });
    // Where the awake button is not in use, its gauge is not fed either.
    if (m_awakeShown) {
        on("OnCreatureEnergyChanged", [this](core::Event_&) { UpdateAwakeButtonState(); });
        on("OnCreatureMorphProgress", [this](core::Event_& e) { UpdateAwakeProgress(e); });
    }
    on("OnCreatureAttack", [this](core::Event_& e) { OnCreatureAttack(e); });
    on("OnCreatureComboBreak", [this](core::Event_&) { OnComboExit(); });
    on("OnCreatureDealDamage", [](core::Event_& e) { combat::BattleDamageNumbers::OnDealCreatureDamage(e); });
    on("OnCreatureTakeDamageIndirect", [](core::Event_& e) {
        // The damage is added to the attack statistic; a payload without damage info adds 0.
        const auto info = Param<combat::DamageInfo>(e.param2);
        AddStat(EnumPVEDataType::Attack, info ? static_cast<double>(info->finalDamage) : 0.0);
    });
    on("OnCreatureBattleUIInfo", [this](core::Event_& e) {
        const auto* index = std::any_cast<int32_t>(&e.param1);
        if (!index || !m_info) return;
        const auto text = util::TextLookupFunctions::GetString(9200, *index);
        // An index without a text leaves the previous line and its animation alone.
        if (text.empty()) return;
        m_info->SetText(text);
        if (auto tween = m_info->gameObject()->GetComponent<ui::TweenBase>()) tween->PlayForward();
    });
}

void Window_Combat::ListenPet() {
    auto p = m_player.get();
    std::shared_ptr<Creature> pet = p ? std::static_pointer_cast<Creature>(p->Pet.get()) : nullptr;
    // A player without a live pet at opening gets no pet listeners; a pet is not looked for again
    // later by this method.
    if (!core::IsLive(pet)) return;
    m_listenedPet = pet;
    pet->AddEventListener("OnCreatureEnterState",
                          core::Handler::BindEvent<core::Event_>(this, "petSkillName",
                                                                 [this](core::Event_& e) { OnPetEnterState(e); }));
    // The pet's own blows are the player's damage, as its indirect amounts are: a boss it helps fell is reported
    // whole. Counted before the victim's health drops, so a death's report holds the blow that killed.
    pet->AddEventListener("OnCreatureDealDamage",
                          core::Handler::BindEvent<core::Event_>(this, "petDealDamage", [](core::Event_& e) {
                              const auto info = Param<combat::DamageInfo>(e.param2);
                              AddStat(EnumPVEDataType::Attack, info ? static_cast<double>(info->finalDamage) : 0.0);
                          }));
}

void Window_Combat::OnPetEnterState(core::Event_& e) {
    // States other than skills pass silently, so the floating text appears only as the pet begins
    // a skill.
    auto* const state = StateParam(e.param2);
    auto pet = std::dynamic_pointer_cast<combat::PetCreature>(m_listenedPet.lock());
    if (!state || !state->IsSkill() || !core::IsLive(pet)) return;
    // This is a copy of the shared configuration, so the text ID put in below applies to this one
    // display only.
    auto text = action::CombatConfig::sshowText();
    if (text.showSkillName) {
        // When skill names are asked for, the skill's own name replaces the configured text. A
        // state that belongs to no skill gives 0, and the test further down then shows nothing.
        const auto* skill = pet->GetSkillByState(state->name);
        text.showTextId = skill ? skill->SkillName : 0;
    }
    const auto go = pet->gameObject();
    if (text.showTextId != 0 && go) view::ControllerEffect_ShowText::Create(text, go->transform());
}

void Window_Combat::AddPVEListner() {
    if (!m_isPvE) return;
    // Listens on the global manager and not on one creature, so monsters that appear after the HUD
    // opened are covered too. Each monster redraws its own bar.
    core::EventManager::AddEventListener(
        "OnCreatureHealthChanged", core::Handler::BindEvent<core::Event_>(this, "monsterHealth", [](core::Event_& e) {
            if (auto* m = dynamic_cast<combat::MonsterCreature*>(e.sender)) m->RefreshMonsterHealthBar();
        }));
    core::EventManager::AddEventListener(stage::Level_PVE::EventInitPVERightAvatar,
                                         core::Handler::BindEvent<core::Event_>(this, "rightAvatar",
                                                                                [this](core::Event_& e) {
                                                                                    InitPVERightAvatar(e);
                                                                                }));
    auto p = m_player.get();
    // From here on only the player's figures are gathered, which is why a missing player ends the
    // method after the two global listeners.
    if (!p) return;
    // The stage's statistics, for the result.
    const auto on = [this, &p](const char* event, std::function<void(core::Event_&)> fn) {
        p->AddEventListener(event, core::Handler::BindEvent<core::Event_>(this, &kStatisticKey, std::move(fn)));
    };
    on("OnCreatureAttacked", [](core::Event_&) { AddStat(EnumPVEDataType::BeHitedTimes, 1); });
    // Rage and health are stored as rates and replaced at each change, so the result sees the last
    // value before the stage ended.
    on("OnCreatureRageChanged", [this](core::Event_&) {
        if (auto pl = m_player.get()) SetStat(EnumPVEDataType::Rage, pl->rageRate());
    });
    on("OnCreatureHealthChanged", [this](core::Event_&) {
        if (auto pl = m_player.get()) SetStat(EnumPVEDataType::Health, pl->healthRate());
    });
    on("OnCreatureEnterState", [](core::Event_& e) {
        auto* const state = StateParam(e.param2);
        if (!state) return;
        // A state marked as both counts as an ultimate only, never twice.
        if (state->isUltimate) AddStat(EnumPVEDataType::UltimateTimes, 1);
        else if (state->isExecution) AddStat(EnumPVEDataType::ExecutionTimes, 1);
    });
}

// ---------------------------------------------------------------- creature events

void Window_Combat::OnCreatureAttack(core::Event_& e) {
    auto p = m_player.get();
    if (!p) return;
    // The creature owns the count; the HUD only copies it. m_maxCombo moves upward only: after
    // runs of 5 and then 3 the stored statistic is still 5.
    m_comboCount = p->comboCount;
    if (m_comboCount > m_maxCombo) {
        m_maxCombo = m_comboCount;
        if (m_isPvE) SetStat(EnumPVEDataType::Combo, m_maxCombo);
    }
    // The node is shown before the tween is asked for, because the digits start no tween on an
    // inactive object.
    SetShown(m_comboObj, true);
    if (m_comboNum) m_comboNum->PlayComboTween(m_comboCount);
    // In PVE the right avatar follows the monster last hit. A boss that is still alive holds the
    // place, so hitting one of its helpers does not push its health bar away; once it is dead the
    // next target takes over.
    if (!m_isPvE || !m_avatarRight) return;
    auto hit = Param<Creature>(e.param1);
    if (!hit || hit == m_avatarRight->creature()) return;
    if (LiveBoss(m_avatarRight->creature())) return;
    m_avatarRight->creature(hit);
    if (auto* m = dynamic_cast<combat::MonsterCreature*>(hit.get()); m && m->isBoss)
        InitRuneBuff(hit, m_runeBuffNodes[1], 1);
}

void Window_Combat::OnComboExit() {
    // m_maxCombo is not cleared here, so the best run of the battle survives the end of a combo.
    m_comboCount = 0;
    SetShown(m_comboObj, false);
    if (m_comboNum) m_comboNum->ResetAllParameters();
}

void Window_Combat::InitPVERightAvatar(core::Event_& e) {
    if (!m_isPvE) return;
    auto c = Param<Creature>(e.param1);
    // A creature that has already gone by the time the event is handled changes nothing.
    if (!core::IsLive(c)) return;
    m_hero2 = c;
    auto* m = dynamic_cast<combat::MonsterCreature*>(c.get());
    // The fighter field above follows any live creature, but the avatar is stricter. Breakable
    // objects never take it, an ordinary monster takes it only while it is empty, and a boss takes
    // it from whoever is there.
    if (m && !m->isDestructible() && m_avatarRight && (!m_avatarRight->creature() || m->isBoss)) {
        m_avatarRight->creature(c);
        InitRuneBuff(c, m_runeBuffNodes[1], 1);
    }
}

// ---------------------------------------------------------------- rune buff badges

Window_Combat::RuneBuff::RuneBuff(const std::shared_ptr<engine::GameObject>& root,
                                  const std::shared_ptr<combat::Creature>& creature, int32_t buffId) {
    // A badge without a node stays inert: it adds no listener and ignores later calls, since both
    // icon nodes remain null.
    if (!root) return;
    root->SetActive(true);
    listenerBuff = buffId;
    listener = creature;
    miniIconNode = root->Find("rune_buff_01");
    iconNode = root->Find("rune_buff_03");
    // An unknown buff ID leaves the name empty and both icons hidden.
    const auto info = boot::ConfigManager::Get<combat::BuffInfo>(buffId);
    if (auto t = root->Find("rune_buff_03/rune_txt"))
        if (auto text = t->GetComponent<engine::Text>()) text->SetText(info ? info->name : std::string());
    SetShown(miniIconNode, info != nullptr);
    // The large icon waits for the buff's first trigger, while the small one is visible from the
    // start.
    SetShown(iconNode, false);
    // The first entry of runeIcons is the small icon and the second the large one. Either may be
    // absent or empty, and its image is then left as it is.
    if (info && !info->runeIcons.empty() && !info->runeIcons[0].empty() && miniIconNode)
        ui::AtlasHelper::SetRune(miniIconNode->GetComponent<engine::Image>(), info->runeIcons[0]);
    if (info && info->runeIcons.size() > 1 && !info->runeIcons[1].empty() && iconNode)
        ui::AtlasHelper::SetRune(iconNode->GetComponent<engine::Image>(), info->runeIcons[1]);
    if (!creature) return;
    // The badge itself is the listener, not the HUD, so the window's Unlisten does not reach these
    // two handlers. They go only through Destory.
    creature->AddEventListener("OnBuffTrigger",
                               core::Handler::BindEvent<core::Event_>(this, "OnBuffTrigger",
                                                                      [this](core::Event_& e) { OnBuffTrigger(e); }));
    creature->AddEventListener("OnBuffRemove",
                               core::Handler::BindEvent<core::Event_>(this, "OnBuffRemove",
                                                                      [this](core::Event_& e) { OnBuffRemove(e); }));
}

void Window_Combat::RuneBuff::OnBuffTrigger(core::Event_& e) {
    const auto buff = Param<combat::Buff>(e.param1);
    // The creature reports the triggers of whatever buff it carries; the ID picks out the one that
    // this badge stands for.
    if (buff && buff->ID() == listenerBuff) SetShown(iconNode, true);
}

void Window_Combat::RuneBuff::OnBuffRemove(core::Event_& e) {
    const auto buff = Param<combat::Buff>(e.param1);
    // Losing the buff greys the small icon and keeps it on screen, so the player still sees that
    // the rune was there.
    if (buff && buff->ID() == listenerBuff && miniIconNode)
        util::UiExtensionMethods::SetGray(miniIconNode->transform(), true);
}

// Must run before the last reference to the badge is dropped, because the handlers on the creature
// hold a bare pointer to it. The creature is held weakly, so one that has already gone is simply
// skipped.
void Window_Combat::RuneBuff::Destory() {
    if (auto c = listener.lock()) c->RemoveEventListener(this);
    listener.reset();
    SetShown(miniIconNode, false);
    SetShown(iconNode, false);
}

void Window_Combat::InitRuneBuff(const std::shared_ptr<combat::Creature>& creature,
                                 const std::shared_ptr<engine::GameObject>& node, int32_t slot) {
    auto* monster = dynamic_cast<combat::MonsterCreature*>(creature.get());
    // An ordinary monster leaves the slot untouched, so the badge already shown stays. A null
    // creature passes this test and clears the slot instead.
    if (monster && !monster->isBoss) return;
    // The mask keeps the index at 0 or 1 for the pair of slots.
    auto& badge = m_runeBuffs[slot & 1];
    // The old badge is detached and hidden first, since the new one may use the same node and
    // would otherwise have its icons switched off afterwards.
    if (badge) badge->Destory();
    badge.reset();
    if (!creature) return;
    // The first buff that has rune icons wins, and the rest are not shown. With no such buff the
    // slot stays empty.
    for (const auto& buff : creature->GetBuffList()) {
        const auto& info = buff ? buff->info() : nullptr;
        if (!info || info->runeIcons.empty()) continue;
        badge = std::make_shared<RuneBuff>(node, creature, buff->ID());
        return;
    }
}

void Window_Combat::DestroyRuneBuffs() {
    for (auto& badge : m_runeBuffs) {
        if (badge) badge->Destory();
        badge.reset();
    }
}

void Window_Combat::SendGameOver() {
    if (auto pve = Module_PVE::instance()) pve->SendPVEState(PVEOverState::GameOver);
}

void Window_Combat::OnCreatureRealDead(core::Event_& e) {
    auto c = SenderCreature(e);
    if (!c) return;
    // Outside PVE the death of either fighter under watch ends the fight, so the sender is not
    // compared with the player.
    if (!m_isPvE) {
        DefaultEndState();
        return;
    }
    // In PVE only the player's own death matters here, and in a sneak level not even that is
    // handled by the HUD.
    if (c != m_player.get() || std::dynamic_pointer_cast<combat::Level_Sneak>(level::Level::current)) return;
    // A stage that already reported its end is not reported again: a player falling with the last monster would
    // turn the win the stage clear reported into a death.
    if (auto running = std::dynamic_pointer_cast<stage::Level_PVE>(level::Level::current);
        running && running->isPVEFinish())
        return;
    auto pve = Module_PVE::instance();
    // The labyrinth gets no RoleDead report, but the revive offer below applies to it as well.
    if (pve && pve->reopenPanelType() != PVEReOpenPanel::Labyrinth) pve->SendPVEState(PVEOverState::RoleDead);
    // If there is no revive panel, or it declines to open, the game is over at once. If it opens,
    // the decision passes to the player, and cancelling ends in the same SendGameOver.
    if (!m_pvePlayerRevivePanel || !m_pvePlayerRevivePanel->OpenRevivePanel()) SendGameOver();
}

void Window_Combat::OnBattleTimer(core::Event_& e) {
    const auto* sec = std::any_cast<int32_t>(&e.param1);
    if (!sec) return;
    // A negative time stands for a battle without a limit: -1 shows the endless sign and hides the
    // number, while 0 still shows as a number.
    SetShown(m_timeInfinityObj, *sec < 0);
    if (m_battleTimer) {
        SetShown(m_battleTimer->gameObject(), *sec >= 0);
        if (*sec >= 0) m_battleTimer->SetText(std::to_string(*sec));
    }
}

// ---------------------------------------------------------------- module events

void Window_Combat::_ME(core::ModuleEventOf<Module_PVE>& e) {
    auto pve = e.module();
    const auto& name = e.moduleEvent;
    if (name == Module_PVE::EventRebornState) {
        const auto* ok = std::any_cast<bool>(&e.param1);
        // Team mode is handled by EventMemberReborn. A refused revive leaves the panel open and
        // the count unchanged.
        if (!ok || !*ok || !pve || pve->isTeamMode) return;
        ++pve->currentReviveTimes;
        if (m_pvePlayerRevivePanel) m_pvePlayerRevivePanel->SetPanelVisible(false);
        // In PVE the first fighter is the player, as ChooseFighters picks it by isPlayer.
        if (auto h1 = m_hero1.get()) h1->Revive();
        if (auto events = Module_PVEEvent::instance()) events->pauseEvent(false);
    } else if (name == Module_PVE::EventMonsterTip) {
        const auto* mask = std::any_cast<int32_t>(&e.param1);
        for (const auto& tip : {m_leftMonTip, m_rightMonTip})
            if (tip && mask) tip->SetMonsterTipVisible(*mask);
    } else if (name == Module_PVE::EventTransportSceneToUI) {
        const auto* transporting = std::any_cast<bool>(&e.param1);
        if (!transporting) return;
        // While the scene changes, the revive panel and the tip are closed and the pads and the
        // pause button are off.
        if (*transporting) {
            if (m_pvePlayerRevivePanel && m_pvePlayerRevivePanel->enable())
                m_pvePlayerRevivePanel->SetPanelVisible(false);
            if (m_labyrinthTipPanel && m_labyrinthTipPanel->enable()) m_labyrinthTipPanel->CloseTip();
        } else if (auto p = m_player.get()) {
            // On arrival a player who is still down is offered the revive again, because the panel
            // was closed when the transport began. A player on their feet goes back to the chosen
            // auto-battle setting.
            if (p->health() <= 0) {
                if (m_pvePlayerRevivePanel) m_pvePlayerRevivePanel->OpenRevivePanel();
            } else {
                ApplyAutoBattle();
            }
        }
        if (m_btnPause) m_btnPause->SetInteractable(!*transporting);
        SetPadsEnabled(!*transporting);
    } else if (name == Module_PVE::EventTriggerTransportTip) {
        const auto* mask = std::any_cast<int32_t>(&e.param1);
        // Repeated events with the same mask are skipped. Bit 1 is the left arrow and bit 2 the
        // right: 3 shows both and 0 hides the whole tip.
        if (!mask || *mask == m_lastTransportDir) return;
        m_lastTransportDir = *mask;
        SetShown(m_transportTip, *mask != 0);
        SetShown(m_leftTransortTip, (*mask & 1) != 0);
        SetShown(m_rightTransportTip, (*mask & 2) != 0);
    } else if (name == Module_PVE::EventBossCameraAnimWhiteFadeIn) {
        OnBossCameraAnimWhiteFadeIn();
    } else if (name == Module_PVE::EventDisplayBossReward) {
        const auto* items = std::any_cast<std::vector<std::shared_ptr<net::PItem2>>>(&e.param1);
        if (!items || !m_bossRewardPanel) return;
        m_bossRewardPanel->SetPanelVisible(true);
        m_bossRewardPanel->RefreshReward(*items);
    }
}

void Window_Combat::OnBossRewardEnd() {
    if (auto events = Module_PVEEvent::instance()) events->pauseEvent(false);
}

void Window_Combat::OnBossCameraAnimWhiteFadeIn() {
    if (!m_bossWhiteObj) return;
    // A second flash during the first cancels the old timer, which would otherwise switch the new
    // flash off too early.
    if (m_bossDelayEvent != 0) core::DelayEvents::Remove(m_bossDelayEvent);
    m_bossWhiteObj->SetActive(true);
    m_bossWhiteObj->SetAsLastSibling();
    // Only the address of this constant is used, as a key that no other handler shares.
    static const int kWhiteKey = 0;
    std::weak_ptr<engine::GameObject> flash = m_bossWhiteObj;
    // The flash stays for the fade-in and fade-out times together. The callback clears the stored
    // ID first, so that OnClose does not try to remove an event that has already run. It captures
    // this, which is why closing has to cancel a pending one.
    m_bossDelayEvent = core::DelayEvents::Add(core::Handler::Bind(this, &kWhiteKey,
                                                                  [this, flash] {
                                                                      m_bossDelayEvent = 0;
                                                                      if (auto go = flash.lock()) go->SetActive(false);
                                                                  }),
                                              static_cast<float>(action::CombatConfig::spveBossAnimWhiteFadeIn() +
                                                                 action::CombatConfig::spveBossAnimWhiteFadeOut()));
}

void Window_Combat::_ME(core::ModuleEventOf<Module_PVEEvent>& e) {
    const auto& name = e.moduleEvent;
    if (name == Module_PVEEvent::EventBossComing) {
        auto b = Param<stage::SBossComingBehaviour>(e.param1);
        if (b && m_bossNotice) m_bossNotice->RefreshBossNotice(b->bossId1(), b->bossId2());
    } else if (name == Module_PVEEvent::EventCountDown) {
        const auto* sec = std::any_cast<int32_t>(&e.param1);
        if (!sec) return;
        if (m_pveEventTimeText) m_pveEventTimeText->SetText(std::to_string(*sec));
        // The countdown box disappears at 0 and comes back with the next positive value.
        SetShown(m_pveEventObj, *sec > 0);
    } else if (name == Module_PVEEvent::EventTransportScene) {
        // A countdown belongs to the scene being left, so its box is hidden on a transport.
        SetShown(m_pveEventObj, false);
        InitTouchAndMoveAlpha();
    }
}

void Window_Combat::_ME(core::ModuleEventOf<level::battle::Module_PVP>& e) {
    // A role going offline is treated as the end of the fight, just like a death in PVP.
    if (e.moduleEvent == level::battle::Module_PVP::EventRoleOffLine) DefaultEndState();
    else if (e.moduleEvent == level::battle::Module_PVP::EventLoadingComplete) enableUpdate = m_logicUpdates = true;
}

// ---------------------------------------------------------------- ticks

void Window_Combat::OnUpdate(int32_t diff) {
    // PVP may have ticks enabled too, but the work below belongs to PVE.
    if (!m_isPvE) return;
    auto events = Module_PVEEvent::instance();
    // Scene-event messages queue behind a tip on screen, one a tick at most.
    if (actived() && m_labyrinthTipPanel && !m_labyrinthTipPanel->enable() && events &&
        events->validCheckShowMsgbehaviour()) {
        if (auto msg = events->GetShowMessageBehaviour()) {
            const auto text = util::TextLookupFunctions::TryGetEntry(msg->textId(), 0);
            // The message was already fetched from the queue, so a missing text is logged and the
            // next message can follow at a later tick.
            if (!text)
                core::Logger::LogError("On ShowMessage Event,config Text ID = {0} connot be loaded,please check out!",
                                       msg->textId());
            else m_labyrinthTipPanel->RefreshTip(*text, msg->duraction() * 0.001);
        }
    }
    // The tick comes in milliseconds and the panels count in seconds: 250 becomes 0.25.
    const double deltaTime = diff * 0.001;
    if (m_labyrinthTipPanel && m_labyrinthTipPanel->enable()) m_labyrinthTipPanel->CheckCountDownEnd(deltaTime);
    auto pve = Module_PVE::instance();
    // The revive offer runs out by itself only in team mode; alone, the player may take as long as
    // they like.
    if (m_pvePlayerRevivePanel && m_pvePlayerRevivePanel->canUpdate() && pve && pve->isTeamMode &&
        m_pvePlayerRevivePanel->activeInHierarchy())
        m_pvePlayerRevivePanel->CheckCountDownEnd(deltaTime);
}

void Window_Combat::OnRenderUpdate() {
    // Despite its name, m_bossEnd is true while the countdown runs. OnBecameVisible sets it and
    // OnUnionBossClose clears it.
    if (!m_bossEnd || !unionBossTimeLeft()) return;
    // A second is taken off the gathered time, so the count keeps to real time; it may pass below 0 until the
    // guild closes the boss.
    m_bossTime += engine::Time::unscaledDeltaTime();
    // With 0.98 gathered, a frame of 0.05 makes 1.03, takes one second off and keeps 0.03. At most
    // one second is taken per frame, so after a long stall of 3 seconds the display catches up
    // over the frames that follow.
    if (m_bossTime <= 1.0f) return;
    m_bossTime -= 1.0f;
    --m_bossRemainTime;
    if (m_unionBossTime) m_unionBossTime->SetText(util::TimeFunctions::GetTimeMarkedFromSec(m_bossRemainTime, true));
}

void Window_Combat::OnUnionBossClose() {
    SetShown(m_bossTimeObj, false);
    m_bossEnd = false;
}

void Window_Combat::OnBecameVisible(bool, bool, const ui::WindowArgs&) {
    // The count is seeded anew each time the HUD appears, which corrects any drift from the time
    // it was hidden. The fraction gathered so far is thrown away with it.
    if (const auto left = unionBossTimeLeft()) {
        m_bossEnd = true;
        m_bossTime = 0.0f;
        m_bossRemainTime = *left;
        SetShown(m_bossTimeObj, *left >= 1);
        if (*left >= 1 && m_unionBossTime)
            m_unionBossTime->SetText(util::TimeFunctions::GetTimeMarkedFromSec(*left, true));
    }
    // Tells the stage events that the HUD is now on screen, so those that wait for this condition
    // can proceed.
    if (auto events = Module_PVEEvent::instance())
        events->AddCondition(std::make_shared<stage::SWindowCombatVisibleConditon>(), true);
    UpdateAwakeButtonState();
}

void Window_Combat::_Show(float speed, ui::WindowArgs args) {
    // An ordinary show ends the rule of a camera shot; otherwise OnAnimationComplete would take
    // this show for a shot's fade and skip the base class's handling.
    m_shotShowHide = 0;
    Window::_Show(speed, std::move(args));
}

void Window_Combat::OnAnimationComplete(bool show) {
    if (m_shotShowHide == 0) {
        Window::OnAnimationComplete(show);
        return;
    }
    // A shot's hide never deactivates the HUD.
    m_shotShowHide = show ? 2 : 1;
}

void Window_Combat::OnCameraShotUIState(core::Event_& e) {
    const auto* flag = std::any_cast<bool>(&e.param1);
    // The event's flag is only one reason to hide. A level that wants the HUD away, or a stage
    // that is over, turns even a request to show into a hide.
    const bool hide = (flag && *flag) || stage::Level_PVE::needHideWindowCombat() || stage::Level_PVE::PVEOver();
    const int32_t want = hide ? 1 : 2;
    // Nothing is started when the wanted state is already recorded or when the window is already
    // on its way there, so repeated shot events do not restart the fade.
    if (m_shotShowHide == want || (hide ? hiding() : showing())) return;
    m_shotShowHide = want;
    const auto group = behaviour() ? behaviour()->canvasGroup : nullptr;
    // Without a canvas group the HUD counts as fully opaque, so whether it is active decides
    // alone.
    const float alpha = group ? group->alpha() : 1.0f;
    core::Logger::LogDetail("OnCameraShotUIState     hide = {0} actived = {1} alpha = {2}", hide, actived(),
                            alpha == 1.0f);
    if (hide) {
        if (actived() && alpha > 0.0f) Window::Hide(false, false, 1.0f);
    } else if (!(actived() && alpha == 1.0f) && !Covered()) {
        ShowAnimated(1.0f);
    }
}

void Window_Combat::OnCameraShotState(core::Event_& e) {
    // With no shot in force and the HUD active there is nothing to give back.
    if (m_shotShowHide == 0 && actived()) return;
    m_shotShowHide = 0;
    const auto* on = std::any_cast<bool>(&e.param1);
    // Only an explicit false, the end of the shot, brings the HUD back. A missing or foreign
    // payload clears the shot state and shows nothing.
    if (on && !*on && !Covered()) ShowAnimated(1.0f);
}

bool Window_Combat::Covered() const {
    // A shot only fades the HUD in and out; once the HUD is hidden and another full-screen window (the result)
    // holds the screen, showing the HUD would push it over that window and re-show it when the level hides the HUD.
    const auto top = ui::Window::current();
    return !actived() && top && top.get() != this && top->isFullScreen;
}

// ---------------------------------------------------------------- end and leaving

void Window_Combat::SetPadsEnabled(bool enabled) {
    if (m_movementPad) m_movementPad->SetEnabled(enabled);
    if (m_touchPad) m_touchPad->SetEnabled(enabled);
}

void Window_Combat::DefaultEndState() {
    // Input is cut before the fighters are halted, so that a finger still on the pad cannot set
    // the player moving again. Stopping the ticks keeps the HUD's timed parts from running on
    // after the end.
    SetPadsEnabled(false);
    for (const auto& c : {m_hero1.get(), m_hero2.get()})
        if (c) c->moveState(0);
    enableUpdate = m_logicUpdates = false;
}

void Window_Combat::OnPauseExit() {
    auto pve = Module_PVE::instance();
    // The end of the stage is reported before any level is loaded, while the stage being left is
    // still current.
    if (m_isPvE && pve) pve->SendPVEState(PVEOverState::GameOver);
    // The hook's answer comes first, and the PVE module's stored action is the fallback; 0 leads
    // to the plain way home.
    const int32_t next = Module_PVE::homeAction.Or(pve ? pve->nextHomeAction() : 0);
    if (next == kHomeBordlands || next == kHomeLabyrinth) {
        // Cleared because this exit goes straight into the level and not through a panel reopened
        // at home.
        if (pve) pve->reopenPanelType(PVEReOpenPanel::None);
        core::Game::LoadLevel(next == kHomeBordlands ? kBordlandsLevel : Window_Settlement::labyrinthLevel.Or(9), true);
        return;
    }
    // Training has no stage to return to, so the fight icon is chosen before going home.
    if (m_isTrain) Module_PVE::setHomeAction(kHomeFight);
    level::LevelLoader::goHome();
}

void Window_Combat::OnClose() {
    // The listeners go first, so that no creature event reaches the HUD while its badges and
    // damage numbers are being taken down.
    Unlisten();
    DestroyRuneBuffs();
    if (m_bossDelayEvent != 0) core::DelayEvents::Remove(m_bossDelayEvent);
    m_bossDelayEvent = 0;
    combat::BattleDamageNumbers::ClearDamageNum();
    m_player.reset();
    m_hero1.reset();
}

void Window_Combat::Unlisten() {
    // The handles are weak, so a creature already destroyed is skipped. The player is usually also
    // one of the two fighters and then appears twice in this list. The level and the global
    // manager are separate sources and have to be released on their own.
    for (const auto& w : {m_listened1, m_listened2, m_listenedPlayer, m_listenedPet, m_assistMember})
        if (auto c = w.lock()) c->RemoveEventListener(this);
    if (level::Level::current) level::Level::current->RemoveEventListener(this);
    core::EventManager::RemoveEventListener(this);
}

void Window_Combat::PoolReset() {
    // Must come before the resets below, since it finds the creatures through the m_listened
    // fields that they clear.
    Unlisten();
    DestroyRuneBuffs();
    m_runeBuffNodes[0].reset(), m_runeBuffNodes[1].reset();
    m_isPvP = m_isTrain = m_isPvE = false;
    m_hero1.reset(), m_hero2.reset(), m_player.reset();
    m_listened1.reset(), m_listened2.reset(), m_listenedPlayer.reset(), m_listenedPet.reset();
    if (m_bossDelayEvent != 0) core::DelayEvents::Remove(m_bossDelayEvent);
    m_bossDelayEvent = 0;
    // m_lastTransportDir has to return to 0 along with the rest: a stale mask would make the next
    // battle's first transport tip look like a repeat and be skipped. A stale m_maxCombo would
    // likewise keep a smaller combo from being recorded.
    m_comboCount = m_maxCombo = m_lastTransportDir = m_shotShowHide = m_lastMovement = m_bossRemainTime = 0;
    m_bossEnd = false;
    m_bossTime = 0.0f;
    m_logicUpdates = m_awakeShown = m_touchStarted = m_touchParsed = false;
    m_movementPos = m_guardSize = {};
    m_autoBtnState = EnumPVEAutoBattleState::Disable;
    if (auto partner = m_assistMember.lock()) partner->RemoveEventListener(this);
    m_assistMember.reset();
    // With m_opened false again, enabling the pooled HUD before its next OnOpen does nothing.
    isAssistComeOn = m_opened = false;
    m_pvePlayerRevivePanel.reset(), m_labyrinthTipPanel.reset(), m_leftMonTip.reset(), m_rightMonTip.reset(),
        m_bossNotice.reset(), m_bossRewardPanel.reset();
    m_autoParent.reset(), m_autoBattleOnBtn.reset(), m_autoBattleOffBtn.reset(), m_bossWhiteObj.reset();
    Window::PoolReset();
}

}  // namespace battleui
