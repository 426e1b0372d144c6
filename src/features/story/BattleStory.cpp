/*
 * Runs the battle dialogs on top of BaseStory's step flow, in a free form that ends its steps by
 * time and a pause form driven by clicks, fast forward or relayed team steps. Each new step resets
 * the panels and the module's battle cache, looks up the talking monster, picks a panel with or
 * without portrait, and fills it. The monster found for the step is shared state that the panel,
 * camera, turning and state code read, so the lookup has to come first. The free form lays its
 * step out at once, while the pause form waits until the combat camera reports that it has
 * stopped.
 */
#include "features/story/BattleStory.h"

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "combat/action/StateMachine.h"
#include "combat/ai/Module_AI.h"
#include "combat/monster/MonsterCreature.h"
#include "combat/view/camera/Camera_Combat.h"
#include "core/Logger.h"
#include "core/ObjectManager.h"
#include "core/Root.h"
#include "core/text/Utf16.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "level/Level.h"
#include "stage/Module_PVE.h"
#include "stage/StageInfo.h"
#include "stage/levels/Level_PVE.h"
#include "ui/AtlasHelper.h"
#include "ui/UIManager.h"
#include "features/story/StoryParts.h"

namespace story {

namespace {

// Finds a monster by config id. With activeOnly set, a monster without a game object or inside an
// inactive hierarchy is passed over; without it, the id alone decides.
std::shared_ptr<combat::MonsterCreature> FindMonster(int32_t monsterId, bool activeOnly) {
    return core::ObjectManager::FindObjectOf<combat::MonsterCreature>(
        [&](const std::shared_ptr<combat::MonsterCreature>& m) {
            if (m->monsterId != monsterId) return false;
            if (!activeOnly) return true;
            return m->gameObject() && m->gameObject()->activeInHierarchy();
        });
}

}  // namespace

// ---------------- panels ----------------

BaseBattleItem::BaseBattleItem(std::shared_ptr<engine::GameObject> root) : m_root(std::move(root)) {
    nameText = Find<engine::Text>(m_root, "background/panel_name/text_name");
    contentText = Find<engine::Text>(m_root, "background/panel_content/text_content");
    arrowTrans = m_root ? m_root->Find("background/button_next") : nullptr;
    if (m_root) {
        canvasGroup = m_root->GetComponent<engine::CanvasGroup>();
        // The canvas group is added when the object has none, so a panel with a valid root has one
        // to set the alpha on.
        if (!canvasGroup) canvasGroup = m_root->AddComponent<engine::CanvasGroup>();
        canvasGroup->SetAlpha(1.0f);
    }
}

std::shared_ptr<engine::RectTransform> BaseBattleItem::rectTransform() const {
    return m_root ? m_root->GetComponent<engine::RectTransform>() : nullptr;
}

// Measured on the first call and kept, so later changes to the rect are not seen. Without a rect
// transform the zero vector is cached in the same way.
engine::Vector2 BaseBattleItem::size() {
    if (!m_size) {
        auto rect = rectTransform();
        m_size = rect ? engine::Vector2{rect->rect().width, rect->rect().height} : engine::Vector2{};
    }
    return *m_size;
}

void BaseBattleItem::SetPanelVisible(bool visible) {
    // The line is cleared on hiding, so the panel doesn't come back with the text of an earlier
    // step.
    if (!visible && contentText) contentText->SetText({});
    if (m_root) m_root->SetActive(visible);
}

void BaseBattleItem::ResetItem() {
    if (nameText) nameText->SetText({});
    if (contentText) contentText->SetText({});
    if (arrowTrans) arrowTrans->SetActive(false);
}

PortraitBattleItem::PortraitBattleItem(std::shared_ptr<engine::GameObject> root) : BaseBattleItem(std::move(root)) {
    portrait = Find<engine::Image>(m_root, "background/portrait");
}

void PortraitBattleItem::ResetItem() {
    BaseBattleItem::ResetItem();
    if (portrait) portrait->SetSprite(nullptr);
}

// ---------------- the shared battle side ----------------

void BattleStory::InitComponent() {
    auto root = gameObject();
    m_normalItem = std::make_shared<BaseBattleItem>(root->Find("panel_scenario/panel_withoutportrait"));
    m_portraitItem = std::make_shared<PortraitBattleItem>(root->Find("panel_scenario/panel_withportrait"));
    m_maskObj = root->Find("mask");
    m_maskBtn = m_maskObj ? m_maskObj->GetComponent<engine::Button>() : nullptr;
    m_fastForwardBtn = Find<engine::Button>(root, "fast_forward_btn");
    m_normalBtn = Find<engine::Button>(root, "normalplay_btn");
    // Both speed buttons start hidden; the pause story shows the fast forward button again after
    // this method has run.
    for (const auto& b : {m_fastForwardBtn, m_normalBtn})
        if (b && b->gameObject()) b->gameObject()->SetActive(false);
    LabelSpeedButtons();
    ResetAllItems();
    auto m = Module_Story::instance();
    if (!m) return;
    m->ClearBattleCache();
    // The level's camera comes first, with the engine's main camera as the fallback when the level
    // gives none.
    auto main = level::Level::currentMainCamera();
    if (!main) main = engine::Camera::main();
    m->SetSwitchPointCamera(main, ui::UIManager::worldCamera());
}

void BattleStory::ResetAllItems() {
    if (m_normalItem) m_normalItem->SetPanelVisible(false);
    if (m_portraitItem) m_portraitItem->SetPanelVisible(false);
}

// Follows portraitMode, which is set anew in each step, so the result belongs to the current step
// only and may be null.
std::shared_ptr<BaseBattleItem> BattleStory::chosenItem() const {
    if (portraitMode) return m_portraitItem;
    return m_normalItem;
}

// Gives null when the step has no first talking role or its showHead is not above 0. The callers
// take null as the choice of the panel without portrait, so this is a normal result and not an
// error.
std::shared_ptr<const stage::MonsterInfo> BattleStory::GetMonsterInfo() const {
    auto item = storyItem();
    if (!item || !item->talkingRoles || item->talkingRoles->empty() || !item->talkingRoles->front() ||
        item->showHead <= 0)
        return nullptr;
    return boot::ConfigManager::Get<stage::MonsterInfo>(item->talkingRoles->front()->roleId);
}

// Only the first talking role counts, and it must be active in the scene. When it isn't found the
// stored monster becomes null, which UpdateStoryAndMonster later reports.
void BattleStory::FindTalkingMonsters() {
    auto item = storyItem();
    if (!item || !item->talkingRoles || item->talkingRoles->empty() || !item->talkingRoles->front()) return;
    m_tempFindedMonster = FindMonster(item->talkingRoles->front()->roleId, true);
    // The monster is entered without a panel first, because HandleRoleTurn walks this cache and
    // the pause story calls it before any panel is laid out. UpdateStoryAndMonster passes the
    // panel later.
    if (m_tempFindedMonster)
        if (auto m = Module_Story::instance()) m->UpdateBattleCache(m_tempFindedMonster, nullptr);
}

// Needs FindTalkingMonsters to have run for this step. Without a monster it logs an error and
// shows no panel.
void BattleStory::UpdateStoryAndMonster(bool portrait) {
    if (!m_tempFindedMonster) {
        return core::Logger::LogError("{2} : [battle] storyInfo id = {0} index = {1} connot find the taking roles ",
                                      storyId(), curStoryItemIndex(), engine::Engine::Current().clock().time());
    }
    std::shared_ptr<BaseBattleItem> panel =
        portrait ? std::static_pointer_cast<BaseBattleItem>(m_portraitItem) : m_normalItem;
    if (!panel) return;
    panel->SetPanelVisible(true);
    // The reset has to precede the name below, since it blanks the name and the content and hides
    // the arrow.
    panel->ResetItem();
    auto item = storyItem();
    auto m = Module_Story::instance();
    if (panel->nameText) {
        if (item && item->needReplaceName() && m) {
            panel->nameText->SetText(m->GetReplaceName());
        } else {
            auto info = boot::ConfigManager::Get<stage::MonsterInfo>(m_tempFindedMonster->monsterId);
            panel->nameText->SetText(info ? info->name : std::string());
        }
    }
    if (m) m->UpdateBattleCache(m_tempFindedMonster, panel);
}

void BattleStory::HandleMonsterIcon(const std::shared_ptr<const stage::MonsterInfo>& info) {
    if (info && m_portraitItem && m_portraitItem->portrait)
        ui::AtlasHelper::SetShared(m_portraitItem->portrait, info->avatar);
}

// Has three cases: the ended id releases the camera, 0 follows the talking monster, and another id
// follows that monster even if it is inactive. A target that isn't found also clears the follow
// transform.
void BattleStory::HandleCameraMove() {
    auto item = storyItem();
    auto cam = view::Camera_Combat::current();
    if (!item || !cam) return;
    if (item->cameraLockRoleId == StoryConst::CAMERA_LOCK_ENDED_ID) return ResetCameraMove();
    std::shared_ptr<combat::MonsterCreature> target =
        item->cameraLockRoleId == 0 ? m_tempFindedMonster : FindMonster(item->cameraLockRoleId, false);
    cam->SetFollowTransform(target ? target->transform() : nullptr);
}

void BattleStory::ResetCameraMove() {
    if (auto cam = view::Camera_Combat::current()) cam->SetFollowTransform(nullptr);
}

// The sign of turnLockRoleId picks the target: 0 turns nobody, a negative value means the player
// and a positive one is a monster id. In a PVE level the event player is preferred, with a search
// for a player creature as the fallback.
void BattleStory::HandleRoleTurn() {
    auto item = storyItem();
    if (!item || item->turnLockRoleId == 0) return;
    std::shared_ptr<combat::Creature> target;
    if (item->turnLockRoleId < 0) {
        if (auto pve = dynamic_cast<stage::Level_PVE*>(level::Level::current.get())) target = pve->eventPlayer();
        if (!target)
            target = core::ObjectManager::FindObjectOf<combat::Creature>(
                [](const std::shared_ptr<combat::Creature>& c) { return c->isPlayer(); });
    } else {
        target = FindMonster(item->turnLockRoleId, true);
    }
    auto m = Module_Story::instance();
    if (!target || !m) return;
    for (const auto& [monster, panel] : m->battleStoryDic()) {
        if (!monster) continue;
        // A monster turns only on the pairs 1 with FORWARD and -1 with BACK. With direction 1 and
        // a monster at BACK, for example, it stays as it is.
        const int32_t dir = combat::Module_AI::GetDirection(monster.get(), target.get());
        if ((dir == 1 && monster->direction() == core::CreatureDirection::FORWARD) ||
            (dir == -1 && monster->direction() == core::CreatureDirection::BACK))
            monster->TurnBack();
    }
}

// Plays only the first entry of the role states, on the monster found for this step; a missing
// monster, state or machine skips it quietly.
void BattleStory::HandleDelayPlayState() {
    auto item = storyItem();
    if (!m_tempFindedMonster || !item || !item->talkingRoleStates || item->talkingRoleStates->empty()) return;
    const auto& first = item->talkingRoleStates->front();
    auto machine = m_tempFindedMonster->stateMachine();
    if (first && first->state && machine) machine->TranslateTo(*first->state, false);
}

// Only warns and changes nothing. Delay and force time are in milliseconds and the interval per
// character in seconds, hence the factor 1000. With a delay of 500, 20 UTF-16 units and an
// interval of 0.05, the line needs 500 + 1000 = 1500, so a force time of 1200 warns and 1500 does
// not.
void BattleStory::CheckContentTimeValid() const {
    auto item = storyItem();
    if (!item) return;
    const float interval = boot::GeneralConfigInfo::scontextInterval();
    const float shown = static_cast<float>(item->contentDelayTime) +
                        static_cast<float>(util::Utf16Length(item->content.value_or(""))) * interval * 1000.0f;
    if (shown > static_cast<float>(item->forceTime))
        core::Logger::LogWarning("all content duractio is {0},and force content time is {1},please check out", shown,
                                 item->forceTime);
}

// Drops what the previous step left in the panels and the cache, so HandleRoleTurn cannot turn
// monsters of an earlier step.
void BattleStory::ResetBattleStep() {
    ResetAllItems();
    if (auto m = Module_Story::instance()) m->ClearBattleCache();
    ResetLastTranslatedMonster();
    portraitMode = false;
}

// ---------------- the free story ----------------

void FreeBattleStory::InitComponent() {
    BattleStory::InitComponent();
    // The mask is looked up by the base call, so it can be hidden only after it.
    if (m_maskObj) m_maskObj->SetActive(false);
}

void FreeBattleStory::ResetPerStoryItem() {
    BaseStory::ResetPerStoryItem();
    ResetBattleStep();
}

// The order matters: the monster lookup feeds both the panel and the turning, and the timed checks
// start once the step is laid out.
void FreeBattleStory::OnUpdatePerStorySuccess() {
    BaseStory::OnUpdatePerStorySuccess();
    CheckContentTimeValid();
    auto info = GetMonsterInfo();
    portraitMode = info != nullptr;
    FindTalkingMonsters();
    UpdateStoryAndMonster(portraitMode);
    HandleMonsterIcon(info);
    HandleRoleTurn();
    StartCheckWhenItemRefresh();
}

void FreeBattleStory::HandleDelayContext() {
    BaseStory::HandleDelayContext();
    auto panel = chosenItem();
    auto m = Module_Story::instance();
    // The whole line appears at once, with no gradual reveal.
    if (panel && panel->contentText) panel->contentText->SetText(m ? m->GetReplaceContent() : std::string());
}

void FreeBattleStory::CheckCanChangeToNext() {
    BaseStory::CheckCanChangeToNext();
    // The forced display time alone ends a free step; no click is involved. The step is marked End
    // before the flow moves on.
    if (!m_isForceTimeEnd) return;
    m_contextStep = EnumContextStep::End;
    ChangeToNextStoryItem();
}

void FreeBattleStory::OnUpdatePerStoryFail() {
    BaseStory::OnUpdatePerStoryFail();
    ResetCameraMove();
}

// ---------------- the pause story ----------------

void PauseBattleStory::Awake() {
    BaseStory::Awake();
    if (auto* root = core::Root::instance()) {
        // The address of this static serves as a key that stays the same on every call, while the
        // owner pointer tells the instances apart.
        static const int kKey = 0;
        root->AddEventListener("OnCombatCameraMoveChange",
                               core::Handler::BindEvent<core::Event_>(this, &kKey, [this](core::Event_& e) {
                                   OnCombatCameraMove(e);
                               }));
        m_listening = true;
    }
}

void PauseBattleStory::OnDestroy() {
    // The handler captures this object by raw pointer, so it must be removed before the object
    // goes. The root is fetched again because it may already be gone at teardown.
    if (auto* root = core::Root::instance(); root && m_listening) root->RemoveEventListener(this);
    m_listening = false;
}

void PauseBattleStory::InitComponent() {
    BattleStory::InitComponent();
    // Follows the base call, which finds the mask and hides both buttons.
    if (m_maskObj) m_maskObj->SetActive(true);
    if (m_fastForwardBtn && m_fastForwardBtn->gameObject()) m_fastForwardBtn->gameObject()->SetActive(true);
}

void PauseBattleStory::AddEvent() {
    if (m_maskBtn) m_maskBtn->onClick.AddListener([this] { OnMaskClick(); }, this, "OnMaskClick");
    for (const auto& b : {m_fastForwardBtn, m_normalBtn})
        if (b) b->onClick.AddListener([this] { SwitchFastForward(); }, this, "SwitchFastForward");
}

void PauseBattleStory::ResetPerStoryItem() {
    BaseStory::ResetPerStoryItem();
    ResetBattleStep();
    m_currentText.reset();
    // Reopens the latch, so the new step can be laid out once.
    m_handleCameraEvent = false;
}

// Prepares the monster, portrait and camera but shows no panel yet; LayOutAfterCamera does that
// when the camera stops.
void PauseBattleStory::OnUpdatePerStorySuccess() {
    BaseStory::OnUpdatePerStorySuccess();
    CheckContentTimeValid();
    auto info = GetMonsterInfo();
    portraitMode = info != nullptr;
    FindTalkingMonsters();
    HandleMonsterIcon(info);
    HandleCameraMove();
    HandleRoleTurn();
    // No combat camera will ever report a stop: the step is laid out at once rather than waiting for ever.
    if (!view::Camera_Combat::current()) LayOutAfterCamera();
}

// Runs once per step: the first caller sets the latch, and further camera stops in the same step
// would otherwise reset the panel and restart its checks.
void PauseBattleStory::LayOutAfterCamera() {
    if (m_handleCameraEvent) return;
    m_handleCameraEvent = true;
    UpdateStoryAndMonster(portraitMode);
    StartCheckWhenItemRefresh();
}

void PauseBattleStory::OnCombatCameraMove(core::Event_& e) {
    if (!dynamic_cast<stage::Level_PVE*>(level::Level::current.get()) || !storyItem() || m_tweenPlaying) return;
    // The pointer form of any_cast gives null instead of throwing when the parameter is not a
    // bool. A value of true means the camera is still moving, so only false goes on.
    const auto* moving = std::any_cast<bool>(&e.param1);
    if (!moving || *moving) return;
    LayOutAfterCamera();
}

void PauseBattleStory::HandleDelayContext() {
    BaseStory::HandleDelayContext();
    auto panel = chosenItem();
    m_currentText = panel ? panel->contentText : nullptr;
    // With no text to reveal, no animation could report its end, so the end is reported directly
    // to keep the step going.
    if (!m_currentText) return OnContextAnimEnd();
    m_currentText->SetText({});
    auto m = Module_Story::instance();
    DoContentTextAnim(m_currentText, m ? m->GetReplaceContent() : std::string());
}

// Clicks are ignored while the combat camera moves. Outside team mode a click acts at once; in
// team mode it only sends the step, and the effect comes through OnRecvFrameData.
void PauseBattleStory::OnMaskClick() {
    auto m = Module_Story::instance();
    if (m && m->combatCameraMoving) return;
    auto pve = stage::Module_PVE::instance();
    if (!pve || !pve->isTeamMode) return OnChangeToStoryStep();
    ChangeTeamStoryStep();
}

void PauseBattleStory::ChangeTeamStoryStep() {
    // Clicks in the Wait and OnlyShowEnded states send nothing, as they have no effect in
    // OnChangeToStoryStep either.
    if (m_contextStep == EnumContextStep::Show || m_contextStep == EnumContextStep::End)
        SendStoryStepToServer(m_contextStep);
}

void PauseBattleStory::OnRecvFrameData(EnumContextStep changeToStep) {
    // The base call stores the relayed step first, because OnChangeToStoryStep decides by that
    // field.
    BaseStory::OnRecvFrameData(changeToStep);
    if (storyItem()) OnChangeToStoryStep();
}

// A click during Show completes the line, and a later one at End moves to the next step. The other
// two states do nothing.
void PauseBattleStory::OnChangeToStoryStep() {
    if (m_contextStep == EnumContextStep::End) ChangeToNextStoryItem();
    else if (m_contextStep == EnumContextStep::Show) ShowAllContextImme(m_currentText);
}

void PauseBattleStory::CheckCanChangeToNext() {
    BaseStory::CheckCanChangeToNext();
    if (auto panel = chosenItem(); panel && panel->arrowTrans)
        panel->arrowTrans->SetActive(m_contextStep == EnumContextStep::End);
    // Comes last because it may move on to another step, and the arrow above belongs to the
    // current one.
    CheckAutoNextDialog();
}

void PauseBattleStory::CheckAutoNextDialog() {
    if (fastForward && m_contextStep == EnumContextStep::End) ChangeToNextStoryItem();
}

void PauseBattleStory::SwitchFastForward() {
    BaseStory::SwitchFastForward();
    // Checked at once, so switching on fast forward at a finished line moves on without a further
    // click.
    CheckAutoNextDialog();
}

void PauseBattleStory::OnUpdatePerStoryFail() {
    BaseStory::OnUpdatePerStoryFail();
    // The follow target set by HandleCameraMove is not cleared by ResetBattleStep, so the camera
    // is released here.
    ResetCameraMove();
}

}  // namespace story
