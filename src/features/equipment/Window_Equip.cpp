/*
 * Hosts four sub panels and moves the main camera and the player's character to frame the chosen
 * piece. OnOpen builds the panels; after that, module events arriving in _ME choose the panel,
 * frame a piece or redress the character. A framing request with an item and a matching record
 * plays a character state, a turn and a camera move, otherwise camera and character ease back to
 * their starting pose. The two tweens and two delay ids are shared by these paths, so
 * StopAllEquipAnim runs before a new sequence, on close and on pool reset. The detail panel's
 * buttons are locked during a sequence and unlocked when the turn ends.
 */
#include "features/equipment/Window_Equip.h"

#include <cmath>

#include "boot/config/ConfigManager.h"
#include "combat/action/StateMachine.h"
#include "combat/action/StateMachineState.h"
#include "combat/action/WeaponInfo.h"
#include "combat/creature/Creature.h"
#include "combat/levels/BattleAssets.h"
#include "combat/view/dress/CharacterEquip.h"
#include "core/DelayEvents.h"
#include "core/Handler.h"
#include "core/Live.h"
#include "core/ObjectManager.h"
#include "engine/math/Quaternion.h"
#include "features/equipment/ChangeEquipPanels.h"
#include "features/equipment/EquipMainPanel.h"
#include "features/equipment/EquipWidgets.h"
#include "features/equipment/IntentyEquipDetailPanel.h"
#include "features/global/Module_Global.h"
#include "features/player/Module_Player.h"
#include "level/Level.h"

namespace equipment {

using items::EquipType;
using items::Module_Equip;
using items::PropType;

namespace {

// The framing of one equipment kind in the profession's record, or none.
std::shared_ptr<forging::EquipDisplayAnimInfo::DisplayAnimData> FramingOf(const forging::EquipDisplayAnimInfo& info,
                                                                          EquipType kind) {
    if (!info.animDatas) return nullptr;
    // Null entries are skipped, and the first entry of the kind wins if there are several.
    for (const auto& entry : *info.animDatas)
        if (entry && entry->type == kind) return entry;
    return nullptr;
}

// A curve without keys counts as no curve, so the tween keeps its default ease. The pointer is
// borrowed: it is valid only while the shared pointer passed in, or another owner, keeps the
// curve.
engine::AnimationCurve* CurveWithKeys(const std::shared_ptr<engine::AnimationCurve>& curve) {
    return curve && curve->length() > 0 ? curve.get() : nullptr;
}

std::shared_ptr<engine::Transform> NodeOf(const std::shared_ptr<combat::Creature>& c) {
    return c ? c->transform() : nullptr;
}

}  // namespace

void Window_Equip::Widgets(ui::WidgetBinder& b) {
    b(uiCharacter, "RawImage");
    b(m_middle, "middlecentre");
}

// Animations are stopped first, while the tween pointers and delay ids are still there to cancel.
// Dropping m_displayAnimInfo makes the next use fetch the record for the profession the player has
// then, and m_init makes the next showing start at the main panel.
void Window_Equip::PoolReset() {
    StopAllEquipAnim();
    m_panelDic.clear();
    m_player.reset();
    m_mainCamra = nullptr;
    m_cameraVectors.clear();
    m_displayAnimInfo = nullptr;
    m_displayAnimData = nullptr;
    m_displayStateData = nullptr;
    m_init = true;
    ui::Window::PoolReset();
}

// Walks the list of pairs for the type. The result is null when the list is empty, as before
// OnOpen, or when the panel is of another class, so callers test it.
template <class T>
std::shared_ptr<T> Window_Equip::PanelOf(PanelType type) const {
    for (const auto& [key, panel] : m_panelDic)
        if (key == type) return std::dynamic_pointer_cast<T>(panel);
    return nullptr;
}
std::shared_ptr<EquipMainPanel> Window_Equip::m_equipMainPanel() const {
    return PanelOf<EquipMainPanel>(PanelType::MainPanel);
}
std::shared_ptr<IntentyEquipDetailPanel> Window_Equip::detailPanel() const {
    return PanelOf<IntentyEquipDetailPanel>(PanelType::IntentyDetaiPanel);
}
std::shared_ptr<ChangeIntentyEquipPanel> Window_Equip::changePanel() const {
    return PanelOf<ChangeIntentyEquipPanel>(PanelType::ChangeIntentyEquipPanel);
}
std::shared_ptr<ChangeNonIntentyEquipPanel> Window_Equip::fashionPanel() const {
    return PanelOf<ChangeNonIntentyEquipPanel>(PanelType::ChangeNonIntentyEquipPanel);
}
// Returns the first enabled panel in the order OnOpen added them, or null if none is enabled.
std::shared_ptr<ui::CustomSecondPanel> Window_Equip::ShownPanel() const {
    for (const auto& [key, panel] : m_panelDic)
        if (panel && panel->enable()) return panel;
    return nullptr;
}

// The character is remembered weakly, so this window does not keep it alive. A pointer that still
// locks can belong to an object that is no longer live, hence the second test; then the objects
// are searched again. The result can be null, and in that case the next call searches anew.
std::shared_ptr<combat::Creature> Window_Equip::Player() {
    auto player = m_player.lock();
    if (core::IsLive(player)) return player;
    player = core::ObjectManager::FindObjectOf<combat::Creature>(
        [](const std::shared_ptr<combat::Creature>& c) { return c->isPlayer(); });
    m_player = player;
    return player;
}

void Window_Equip::OnOpen() {
    if (m_middle) m_middle->SetActive(true);
    const auto player = Player();
    m_panelDic.clear();
    const auto node = [this](const char* path) {
        const auto go = ChildOf(gameObject(), path);
        return go ? go->transform() : nullptr;
    };
    // The window owns the panel and the panel holds the callback. A shared pointer in the callback
    // would close a ring of owners and the window would never be freed.
    const std::weak_ptr<Window_Equip> weak = std::static_pointer_cast<Window_Equip>(shared_from_this());
    m_panelDic.emplace_back(PanelType::MainPanel,
                            ui::CustomSecondPanel::Create<EquipMainPanel>(node("equip_Panel"), [weak](EquipType t) {
                                if (const auto w = weak.lock()) w->OpenChangeEquipPanel(t);
                            }));
    m_panelDic.emplace_back(PanelType::IntentyDetaiPanel,
                            ui::CustomSecondPanel::Create<IntentyEquipDetailPanel>(node("middlecentre/preview_panel")));
    m_panelDic.emplace_back(PanelType::ChangeNonIntentyEquipPanel,
                            ui::CustomSecondPanel::Create<ChangeNonIntentyEquipPanel>(
                                node("change_panel_02"), player, uiCharacter ? uiCharacter->camera() : nullptr));
    m_panelDic.emplace_back(PanelType::ChangeIntentyEquipPanel,
                            ui::CustomSecondPanel::Create<ChangeIntentyEquipPanel>(node("middlecentre/change_panel")));
    SetLabels();
    m_mainCamra = level::Level::currentMainCamera();
    // The first vector is the position ResetCameraToInit goes back to. Without a model view the
    // list stays empty, and the camera is then left where it is.
    m_cameraVectors.clear();
    if (uiCharacter) m_cameraVectors.push_back(uiCharacter->cameraPosition());
    // Tells the next OnBecameVisible to open the main panel instead of refreshing the panels in
    // place.
    m_init = true;
}

void Window_Equip::SetLabels() {
    // Pairs a node path with an index into the equipment texts. An index may appear twice where a
    // tab has two labels, as 12 does for the richang tab and its xz child.
    static constexpr std::pair<const char*, int32_t> kLabels[] = {
        {"bg/biaoti/text1", 0},
        {"bg/biaoti/text2", 1},
        {"bg/biaoti/english", 2},
        {"equip_Panel/weapon_btn/type_txt", 4},
        {"equip_Panel/gun_btn/type_txt", 5},
        {"equip_Panel/suit_btn/type_txt", 6},
        {"equip_Panel/decoration_btn/Text", 7},
        {"middlecentre/preview_panel/right/bground/base/equiped_img/equiped", 8},
        {"middlecentre/preview_panel/right/lock/txt", 10},
        {"middlecentre/preview_panel/right/change_btn/get_text", 11},
        {"middlecentre/preview_panel/right/checkBox/richang/Text", 12},
        {"middlecentre/preview_panel/right/checkBox/richang/xz/richang_text", 12},
        {"middlecentre/preview_panel/right/checkBox/qiangxie/Text", 13},
        {"middlecentre/preview_panel/right/checkBox/qiangxie/xz/richang_text", 13},
        {"middlecentre/preview_panel/right/checkBox/suit/Text", 14},
        {"middlecentre/preview_panel/right/checkBox/suit/xz/richang_text", 14},
        {"middlecentre/change_panel/left/top/suit/nothing", 15},
        {"middlecentre/change_panel/left/bottom/title", 16},
        {"middlecentre/change_panel/right/title_txt", 17},
        {"middlecentre/change_panel/right/equip/text", 21},
        {"middlecentre/change_panel/right/info/text", 22},
        {"change_panel_02/right/title_txt", 23},
        {"change_panel_02/right/equip/text", 25},
        {"change_panel_02/right/info/text", 26},
        {"change_panel_02/checkBox/suit/Text", 24},
        {"change_panel_02/checkBox/suit/xz/suit_text", 24},
        {"change_panel_02/checkBox/jewelry/Text", 23},
        {"change_panel_02/checkBox/jewelry/xz/jewelry_text", 23},
        {"change_panel_02/left/chongzhi/chongzhi_text", 27},
    };
    // Without the text record the labels keep the wording they already have.
    if (!boot::ConfigManager::Get<boot::ConfigText>(kEquipText)) return;
    for (const auto& [path, index] : kLabels) SetLabel(ComponentAt<engine::Text>(gameObject(), path), EquipText(index));
}

void Window_Equip::OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) {
    ui::Window::OnBecameVisible(oldState, forward, args);
    // The equipment data is prepared before any panel is opened or refreshed below.
    if (const auto equip = Module_Equip::instance()) equip->PrepareEquipData();
    global::Module_Global::ShowGlobalLayerDefault(1, true);
    // The first showing after OnOpen goes to the main panel. Later ones, such as a return from
    // another window, leave the current panel in place and let the panels refresh themselves.
    if (m_init) {
        Module_Equip::OpenEquipSubWindow(PanelType::MainPanel);
        m_init = false;
    } else {
        for (const auto& [key, panel] : m_panelDic)
            if (panel) panel->OnBecameVisible();
    }
    OnRefreshButtonMark();
}

// The first three kinds have a detail panel, which needs to know the kind. The next three share
// one panel that is opened without a kind, and other kinds do nothing.
void Window_Equip::OpenChangeEquipPanel(EquipType type) {
    switch (type) {
        case EquipType::Weapon:
        case EquipType::Gun:
        case EquipType::Cloth: Module_Equip::OpenEquipSubWindow(PanelType::IntentyDetaiPanel, type); break;
        case EquipType::Hair:
        case EquipType::Accessory:
        case EquipType::Guise: Module_Equip::OpenEquipSubWindow(PanelType::ChangeNonIntentyEquipPanel); break;
        default: break;
    }
}

// The pointer form of any_cast gives null on a type mismatch instead of throwing. An open request
// without a panel type is therefore dropped, while a camera request falls back to a null item and
// None. Those two events count only while the window is active; the dress and item events are
// handled regardless, with their own checks on which panel is enabled.
void Window_Equip::_ME(core::ModuleEventOf<Module_Equip>& e) {
    if (e.moduleEvent == Module_Equip::EventOpenSubPanel) {
        const auto* type = std::any_cast<PanelType>(&e.param1);
        if (actived() && type) OpenSubWindow(*type, e.param2);
    } else if (e.moduleEvent == Module_Equip::EventCameraView) {
        if (!actived()) return;
        const auto* item = std::any_cast<items::PItemPtr>(&e.param1);
        const auto* last = std::any_cast<EquipType>(&e.param2);
        const auto* current = std::any_cast<EquipType>(&e.param3);
        ControlCamera(item ? *item : nullptr, last ? *last : EquipType::None, current ? *current : EquipType::None);
    } else if (e.moduleEvent == Module_Equip::EventRefreshCurrentDress) {
        RefreshCurrentDress();
        // The detail panel is redrawn too, as the worn piece it shows may be the one that changed.
        if (const auto detail = detailPanel(); detail && detail->enable()) detail->RefreshPanel();
    } else if (e.moduleEvent == Module_Equip::EventItemDataChange) {
        if (const auto main = m_equipMainPanel(); main && main->enable()) main->RefreshMainItem();
    }
}

void Window_Equip::OpenSubWindow(PanelType type, const std::any& param2) {
    enableUpdate = false;
    const auto* kind = std::any_cast<EquipType>(&param2);
    // The detail and change panels show one kind: without it, nothing switches.
    if ((type == PanelType::IntentyDetaiPanel || type == PanelType::ChangeIntentyEquipPanel) && !kind) {
        core::Logger::LogError("EventOpenSubPanel for panel " + std::to_string(static_cast<int32_t>(type)) +
                               " without an equipment kind");
        return;
    }
    // Visibility is settled before the chosen panel is filled: the detail panel's SetPanelVisible
    // writes lastEquipType, and the OnSwitchEquipType call below must have the last word on it.
    for (const auto& [key, panel] : m_panelDic)
        if (panel) panel->SetPanelVisible(key == type);
    if (uiCharacter) {
        // The detail panel has its own draggable model view, so dragging on the window's view is
        // turned off while it is shown.
        uiCharacter->enableDrag(type != PanelType::IntentyDetaiPanel);
        uiCharacter->setCamera(type == PanelType::MainPanel);
    }
    if (type == PanelType::IntentyDetaiPanel) {
        // The kind cannot be null here or in the branch below, because the check at the top has
        // returned for both panel types without one.
        if (const auto detail = detailPanel()) detail->OnSwitchEquipType(*kind);
    } else if (type == PanelType::ChangeIntentyEquipPanel) {
        if (const auto change = changePanel()) change->RefreshPanel(*kind);
    }
}

void Window_Equip::ControlCamera(const items::PItemPtr& item, EquipType lastType, EquipType currentType) {
    if (item) ShowCameraView(item, lastType, currentType);
    else ResetCameraToInit();
}

void Window_Equip::ShowCameraView(const items::PItemPtr& item, EquipType lastType, EquipType currentType) {
    // Both are cleared first, so a piece without framing does not inherit that of the piece before
    // it.
    m_displayAnimData = nullptr;
    m_displayStateData = nullptr;
    // The record is fetched once by the player's profession and kept until PoolReset.
    if (!m_displayAnimInfo)
        if (const auto player = player::Module_Player::instance())
            m_displayAnimInfo = boot::ConfigManager::Get<forging::EquipDisplayAnimInfo>(player->proto());
    if (m_displayAnimInfo) m_displayAnimData = FramingOf(*m_displayAnimInfo, Module_Equip::GetEquipTypeByItem(item));
    if (!m_displayAnimData) {
        ResetCameraToInit();
        return;
    }
    // An entry state is chosen only on a change of kind: Gun to Weapon takes enterFromGun, None to
    // Weapon takes normalEnterState, and Weapon to Weapon takes none.
    if (lastType != currentType)
        m_displayStateData =
            lastType == EquipType::Gun ? m_displayAnimData->enterFromGun : m_displayAnimData->normalEnterState;
    if (m_displayStateData) {
        // Old tweens and delays go first, so that a late one cannot move the character or camera
        // during the new sequence. The buttons are locked before the turn starts, because a turn
        // without delay begins inside PlayPlayerRotTween and its end unlocks them.
        StopAllEquipAnim();
        SetDetailPanelInteractable(false);
        ChangePlayerState();
        PlayPlayerRotTween();
        PlayCameraTween();
        return;
    }
    // Without an entry state the camera jumps straight to its end position and the buttons are
    // usable at once.
    if (m_mainCamra) m_mainCamra->transform()->SetLocalPosition(m_displayAnimData->cameraEndPos);
    SetDetailPanelInteractable(true);
}

// Eases the camera to the position saved in OnOpen and the character to a yaw of 90 degrees, both
// from wherever they are now. Each half is skipped if its object is missing.
void Window_Equip::ResetCameraToInit() {
    StopAllEquipAnim();
    if (m_mainCamra && !m_cameraVectors.empty()) {
        // The tween holds the transform weakly, so a camera destroyed in the middle of the move is
        // skipped rather than kept alive.
        const std::weak_ptr<engine::Transform> node = m_mainCamra->transform();
        const engine::Vector3 from = m_mainCamra->transform()->localPosition(), to = m_cameraVectors.front();
        m_cameraAnimTween = engine::Tween::To(kResetSeconds, [node, from, to](float p) {
            if (const auto t = node.lock()) t->SetLocalPosition(engine::Vector3::Lerp(from, to, p));
        });
        m_cameraAnimTween->SetEase(engine::Ease::OutQuad);
    }
    ChangePlayerState(kIdleState);
    if (const auto node = NodeOf(Player())) {
        const std::weak_ptr<engine::Transform> weak = node;
        const engine::Quaternion from = node->localRotation(), to = engine::Quaternion::Euler(0, 90, 0);
        m_playerRotTween = engine::Tween::To(kResetSeconds, [weak, from, to](float p) {
            if (const auto t = weak.lock()) t->SetLocalRotation(engine::Quaternion::Slerp(from, to, p));
        });
        m_playerRotTween->SetEase(engine::Ease::OutQuad);
    }
    // Here the buttons are unlocked at once, without waiting for the two tweens.
    SetDetailPanelInteractable(true);
}

// Cancels running tweens as well as those still waiting for their delay. An id of 0 means that no
// delay is pending, so a call with nothing running changes nothing.
void Window_Equip::StopAllEquipAnim() {
    if (m_playerRotTween) m_playerRotTween->Kill(false);
    if (m_cameraAnimTween) m_cameraAnimTween->Kill(false);
    m_playerRotTween = m_cameraAnimTween = nullptr;
    if (m_delayPlayerRotId) core::DelayEvents::Remove(m_delayPlayerRotId);
    if (m_delayCameraAnimId) core::DelayEvents::Remove(m_delayCameraAnimId);
    m_delayPlayerRotId = m_delayCameraAnimId = 0;
}

void Window_Equip::ChangePlayerState() {
    // A framing entry may come without a state name; the character then keeps its current state
    // while it turns.
    if (m_displayStateData && m_displayStateData->state) ChangePlayerState(*m_displayStateData->state);
}

void Window_Equip::ChangePlayerState(const std::string& state) {
    const auto player = Player();
    if (!player || state.empty()) return;
    const auto* current = player->currentState();
    // A state that is already playing is not started again, so switching between pieces with the
    // same state does not restart its animation.
    if (current && current->name == state) return;
    if (const auto& machine = player->stateMachine()) machine->TranslateTo(state, false);
}

// Starts the turn after the delay in the entry state, or at once when the delay is zero or there
// is no entry state. A delay still pending from an earlier call is removed first, so only one turn
// can be waiting.
void Window_Equip::PlayPlayerRotTween() {
    if (m_delayPlayerRotId) core::DelayEvents::Remove(m_delayPlayerRotId);
    m_delayPlayerRotId = 0;
    const float delay = m_displayStateData ? m_displayStateData->playerRotDelay : 0.0f;
    if (delay <= 0) return _PlayPlayerRotTween();
    const std::weak_ptr<Window_Equip> weak = std::static_pointer_cast<Window_Equip>(shared_from_this());
    m_delayPlayerRotId = core::DelayEvents::Add(core::Handler::Bind(this, &m_delayPlayerRotId,
                                                                    [weak] {
                                                                        if (const auto w = weak.lock()) {
                                                                            // The id is cleared before the turn starts, as the
                                                                            // delay has fired and StopAllEquipAnim must not try
                                                                            // to remove it later.
                                                                            w->m_delayPlayerRotId = 0;
                                                                            w->_PlayPlayerRotTween();
                                                                        }
                                                                    }),
                                                delay);
}

// Works like PlayPlayerRotTween but with its own delay and id, so the camera can set off earlier
// or later than the character.
void Window_Equip::PlayCameraTween() {
    if (m_delayCameraAnimId) core::DelayEvents::Remove(m_delayCameraAnimId);
    m_delayCameraAnimId = 0;
    const float delay = m_displayStateData ? m_displayStateData->cameraDelay : 0.0f;
    if (delay <= 0) return _PlayCameraTween();
    const std::weak_ptr<Window_Equip> weak = std::static_pointer_cast<Window_Equip>(shared_from_this());
    m_delayCameraAnimId = core::DelayEvents::Add(core::Handler::Bind(this, &m_delayCameraAnimId,
                                                                     [weak] {
                                                                         if (const auto w = weak.lock()) {
                                                                             w->m_delayCameraAnimId = 0;
                                                                             w->_PlayCameraTween();
                                                                         }
                                                                     }),
                                                 delay);
}

// Gives the smaller angle between two yaws, from 0 to 180. From 10 to 350 the difference is 340,
// which becomes 20; from 0 to 540 it is 540, which fmod brings down to 180.
float Window_Equip::TurnDegrees(float fromYaw, float toYaw) {
    const float d = std::fmod(std::fabs(toYaw - fromYaw), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

void Window_Equip::_PlayPlayerRotTween() {
    const auto node = NodeOf(Player());
    if (!m_displayAnimData || !node || !m_displayAnimInfo) return;
    // The character turns the short way round, so its time follows the short way too.
    const float degrees = TurnDegrees(node->localEulerAngles().y, m_displayAnimData->playerEndRotate.y);
    // The time grows with the angle: 90 degrees with a unit time of 1 takes 90 * 1 * 0.05 = 4.5
    // seconds.
    const float seconds = degrees * m_displayAnimInfo->playerRotUnitTime * 0.05f;
    // A tween still running would write to the same rotation on each step, so it is ended before
    // the new one starts.
    if (m_playerRotTween) m_playerRotTween->Kill(false);
    const std::weak_ptr<engine::Transform> weak = node;
    const engine::Quaternion from = node->localRotation(),
                             to = engine::Quaternion::Euler(m_displayAnimData->playerEndRotate);
    // The window holds the tween and the tween holds the completion callback, so the callback
    // keeps only a weak pointer to the window.
    const std::weak_ptr<Window_Equip> self = std::static_pointer_cast<Window_Equip>(shared_from_this());
    m_playerRotTween = engine::Tween::To(seconds, [weak, from, to](float p) {
        if (const auto t = weak.lock()) t->SetLocalRotation(engine::Quaternion::Slerp(from, to, p));
    });
    if (const auto* curve = CurveWithKeys(m_displayAnimInfo->__playerRotCurve)) m_playerRotTween->SetEase(*curve);
    // Only the end of the turn unlocks the buttons; the camera tween has no completion step, even
    // if it runs longer.
    m_playerRotTween->OnComplete([self] {
        if (const auto w = self.lock()) w->OnTweenEnd();
    });
}

void Window_Equip::_PlayCameraTween() {
    if (!m_displayAnimData || !m_mainCamra || !m_displayAnimInfo) return;
    const auto node = m_mainCamra->transform();
    // Both ends are local positions, so cameraEndPos is relative to the camera's parent.
    const engine::Vector3 from = node->localPosition(), to = m_displayAnimData->cameraEndPos;
    // A constant pace: a distance of 2 with a unit time of 0.5 takes 1 second.
    const float seconds = engine::Vector3::Distance(from, to) * m_displayAnimInfo->cameraUnitTime;
    if (m_cameraAnimTween) m_cameraAnimTween->Kill(false);
    const std::weak_ptr<engine::Transform> weak = node;
    m_cameraAnimTween = engine::Tween::To(seconds, [weak, from, to](float p) {
        if (const auto t = weak.lock()) t->SetLocalPosition(engine::Vector3::Lerp(from, to, p));
    });
    if (const auto* curve = CurveWithKeys(m_displayAnimInfo->__cameraCurve)) m_cameraAnimTween->SetEase(*curve);
}

void Window_Equip::OnTweenEnd() { SetDetailPanelInteractable(true); }

void Window_Equip::SetDetailPanelInteractable(bool enable) {
    // A detail panel that is not on screen is left alone, so a reset that comes from elsewhere
    // does not touch its buttons.
    if (const auto detail = detailPanel(); detail && detail->activeInHierarchy()) detail->SetButtonInteractable(enable);
}

void Window_Equip::RefreshCurrentDress() {
    const auto player = Player();
    const auto& target = uiCharacter ? uiCharacter->dragTarget() : nullptr;
    const auto equip = Module_Equip::instance();
    const auto role = player::Module_Player::instance();
    // Nothing is redressed unless the model view's drag target is active in the scene.
    if (!player || !equip || !target || !target->gameObject() || !target->gameObject()->activeInHierarchy()) return;
    const auto level = level::Level::current;
    const std::weak_ptr<combat::Creature> weak = player;
    // Loads the assets of one weapon and puts it on the character when they are ready. The flag
    // off chooses how the asset list is built and is passed on to UpdateWeapon. An empty slot or a
    // missing level skips that weapon.
    const auto prepare = [&](const items::PItemPtr& worn, bool off) {
        const auto info = InfoOf(worn);
        if (!info || !level) return;
        auto assets = std::make_shared<std::vector<std::string>>();
        if (off) {
            if (const auto weapon = action::WeaponInfo::GetWeapon(info->subType, info->ID))
                *assets = weapon->GetAllAssets();
        } else {
            combat::BattleAssets::BuildWeaponSimplePreloadAssets(role ? role->proto() : 0, role ? role->gender() : 0,
                                                                 info->subType, info->ID, *assets);
        }
        const int32_t sub = info->subType, id = info->ID;
        // The loader gets a bare pointer to the list, so the callback also holds the shared
        // pointer to keep the list alive as long as the callback exists. The ids are copied
        // because the callback can run after this function has returned.
        level->StartCoroutine(level->PrepareAssets(assets.get(), [assets, weak, sub, id, off](bool ok) {
            const auto c = weak.lock();
            // The character may have gone while the assets loaded, and after a failed load it
            // keeps the weapon it has.
            if (ok && core::IsLive(c)) c->UpdateWeapon(sub, id, off);
        }));
    };
    prepare(equip->GetDressedPropExcept(PropType::Weapon, 100), false);
    prepare(equip->GetDressedProp(PropType::Weapon, 100), true);
    // Clothes change right away, without waiting for the two weapon loads started above.
    view::CharacterEquip::ChangeCloth(*player, equip->currentDressClothes(), false);
}

void Window_Equip::OnRefreshButtonMark() {
    // Hidden panels are refreshed too, so their marks are up to date when they are shown.
    for (const auto& [key, panel] : m_panelDic)
        if (panel) panel->RefreshButtonMark();
}

// Only the panel on screen answers. The main panel closes the window, while another panel decides
// for itself, as the detail panel does by going back to the main one.
void Window_Equip::OnReturn() {
    for (const auto& [key, panel] : m_panelDic) {
        if (!panel || !panel->enable()) continue;
        if (key == PanelType::MainPanel) Hide(true, false, 1.0f);
        else panel->OnReturnClick();
        // Stops after one panel: OnReturnClick can show another panel, which the loop might
        // otherwise treat as part of the same return.
        return;
    }
    // With no panel enabled, return still closes the window.
    Hide(true, false, 1.0f);
}

void Window_Equip::OnClose() {
    // The tweens and delays are ended before the panels release what they hold, such as the detail
    // panel's cloned camera and its texture. The list itself stays filled until the next OnOpen or
    // PoolReset.
    StopAllEquipAnim();
    ui::Window::OnClose();
    for (const auto& [key, panel] : m_panelDic)
        if (panel) panel->Destory();
}

// A panel gets its update only while its own canUpdate allows it.
void Window_Equip::OnUpdate(int32_t diff) {
    ui::Window::OnUpdate(diff);
    for (const auto& [key, panel] : m_panelDic)
        if (panel && panel->canUpdate()) panel->Update();
}

}  // namespace equipment
