/*
 * Draws the bond chart and its detail panel from the NPC module's records. Opening the window
 * files the layout's active icons into slots indexed by NPC id and hooks their clicks; becoming
 * visible repaints the icons in those slots. A click initialises the single detail sub-window
 * again with that icon's NPC, and the sub-window then rebuilds its attribute rows and button label
 * from the record and the config. The fate highlight and the button label both follow the module's
 * active awake NPC.
 */
#include "features/npc/Window_NpcRelationShip.h"

#include <algorithm>

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "combat/buff/BuffInfo.h"
#include "core/Logger.h"
#include "features/global/Module_Global.h"
#include "features/npc/NpcMono.h"
#include "ui/AtlasHelper.h"
#include "ui/ColorGroup.h"
#include "ui/Shown.h"
#include "util/Util.h"

namespace npc {

namespace {

using ui::SetShown;
using util::UiTextFunctions;

// A null root, an absent path or a node without a text gives null, so callers can look up optional
// labels without checks of their own.
std::shared_ptr<engine::Text> TextAt(const std::shared_ptr<engine::GameObject>& root, const char* path) {
    const auto go = root ? root->Find(path) : nullptr;
    return go ? go->GetComponent<engine::Text>() : nullptr;
}

}  // namespace

// ---- an icon ----

void NpcGroup::Init() {
    // SetNpcInfo and SetIsFate both call this, so whichever comes first does the lookups and later
    // calls stop here. The flag is raised before the object check: a first call without a game
    // object is not tried again.
    if (m_init) return;
    m_init = true;
    const auto go = gameObject();
    if (!go) return;
    if (const auto o = go->Find("mask/head_icon")) _icon = o->GetComponent<engine::Image>();
    _button = go->GetComponent<engine::Button>();
    _relationships = TextAt(go, "npcState");
    _name = TextAt(go, "name");
    _lineEffect = go->Find("line");
    _effect = go->Find("effect");
    if (_lineEffect) {
        const auto lines = _lineEffect->GetComponentsInChildren<engine::LineRenderer>(true);
        // Templates carry no line renderer of their own: the line node gets one.
        _lineRenderer = lines.empty() ? _lineEffect->AddComponent<engine::LineRenderer>() : lines.front();
    }
    if (_button) {
        _button->onClick.RemoveListeners(this);
        _button->onClick.AddListener(
            [this] {
                // Read at the click, not at binding, so the window may assign onIconClick before
                // or after Init. An icon without a handler ignores the click.
                if (onIconClick) onIconClick(*this);
            },
            this, "OnIconClick");
    }
}

void NpcGroup::SetNpcInfo(const std::shared_ptr<INpcMessage>& rInfo,
                          const std::shared_ptr<engine::GameObject>& targetPos) {
    // An NPC without a record leaves the icon as it was painted last.
    if (!rInfo) return;
    Init();
    UiTextFunctions::SetText(_name, rInfo->name());
    ui::AtlasHelper::SetShared(_icon, rInfo->icon());
    // This has to come before DrawLine: it shows or hides the line node, and DrawLine draws
    // nothing while that node is inactive.
    SetRelationShip(rInfo->fetterStage());
    DrawLine(*rInfo, targetPos);
}

// Stage 0 gives saturation 0, a button that takes no clicks and a hidden line; from stage 1 on the
// icon is coloured, clickable and linked. The stage is also the index of its name in the stage
// text table.
void NpcGroup::SetRelationShip(int32_t rRelationShip) {
    const bool open = rRelationShip >= 1;
    if (_icon) _icon->SetSaturation(open ? 1.0f : 0.0f);
    if (_button) _button->SetInteractable(open);
    SetShown(_lineEffect, open);
    UiTextFunctions::SetText(_relationships,
                             boot::ConfigText::GetDefalutString(NpcAwake_Detail::kStageText, rRelationShip));
}

void NpcGroup::SetIsFate(bool rFate) {
    Init();
    SetShown(_effect, rFate);
}

void NpcGroup::DrawLine(const INpcMessage& rInfo, const std::shared_ptr<engine::GameObject>& targetPos) {
    // Reset first, so that each early return below leaves "no line drawn" behind instead of the
    // style of an earlier call.
    lineIndex = -1;
    if (!targetPos || !_lineRenderer || !_lineEffect || !_lineEffect->activeInHierarchy()) return;
    const auto config = boot::GeneralConfigInfo::defaultConfig();
    if (!config || !config->lineParams || config->lineParams->empty()) {
        core::Logger::LogError("NpcGroup::DrawLine: GeneralConfigInfo.lineParams is null.");
        return;
    }
    const int32_t last = static_cast<int32_t>(config->lineParams->size()) - 1;
    // The stage picks the style and is held inside the list: with four styles, stage 2 takes entry
    // 2 and stage 5 takes entry 3. The empty list was turned away above, so the upper bound is at
    // least 0.
    lineIndex = std::clamp(rInfo.fetterStage(), 0, last);
    const auto& style = (*config->lineParams)[static_cast<std::size_t>(lineIndex)];
    _lineRenderer->startWidth = style.startWidth;
    _lineRenderer->endWidth = style.endWidth;
    _lineRenderer->startColor = style.startColor;
    _lineRenderer->endColor = style.endColor;
    _lineRenderer->useWorldSpace = true;
    // Both ends are world positions read at this moment, from the player's avatar to this icon's
    // line node. If either moves later, the line stays put until the next SetNpcInfo.
    _lineRenderer->SetPositions({targetPos->transform()->position(), _lineEffect->transform()->position()});
}

// ---- the detail panel ----

void NpcAwake_Detail::Widgets(ui::WidgetBinder& b) {
    b(_perfusionButton, "npcInfo_Panel/bottom/inject_Btn");
    b(_excuteButton, "npcInfo_Panel/active_Btn");
    b(_attributeRoot, "npcInfo_Panel/top");
    b(_templete, "npcInfo_Panel/top/attribute");
    b(_desc, "npcInfo_Panel/bottom/content");
}

std::vector<ui::ModuleHandlerInfo> NpcAwake_Detail::ModuleHandlers() {
    return {UI_ME(NpcAwake_Detail, growth::Module_Awake)};
}

void NpcAwake_Detail::InitComponent() {
    const auto w = WindowCache();
    const auto model = w && w->gameObject() ? w->gameObject()->Find("npcInfo_Panel/npcRawImage") : nullptr;
    _npcModel = model ? model->GetComponent<NpcMono>() : nullptr;
    // The template stays hidden in the tree; RefreshAttribute clones it and activates the clones.
    SetShown(_templete, false);
}

bool NpcAwake_Detail::Initialize(const ui::WindowArgs& p) {
    if (!SubWindowBase::Initialize(p)) return false;
    // Without an argument, or with one of another type, the panel keeps the NPC it had.
    if (!p.empty())
        if (const auto* id = std::any_cast<NpcTypeID>(&p[0])) _npcId = *id;
    if (_npcModel) {
        _npcModel->SetEnabled(true);
        _npcModel->SwitchNpc(_npcId);
    }
    RefreshAttribute();
    RefreshExcuteButton();
    if (_perfusionButton) {
        // Initialize runs again on every icon click, so the old handlers go first; otherwise one
        // press would open the destiny window several times.
        _perfusionButton->onClick.RemoveAllListeners();
        _perfusionButton->onClick.AddListener(
            [this] {
                // The window name ends in the NPC's number: id 3 opens "window_npcdestiny3". The
                // id also travels as the window's argument.
                ui::Window::ShowAsync("window_npcdestiny" + std::to_string(static_cast<int>(_npcId)), {}, {}, false,
                                      {_npcId});
            },
            this, "OnPerfusion");
    }
    if (_excuteButton) {
        _excuteButton->onClick.RemoveAllListeners();
        _excuteButton->onClick.AddListener(
            [this] {
                // The active NPC is read at the click. While none is known no request goes out;
                // otherwise the flag is true for activating this NPC and false when it is the
                // active one already.
                if (const auto active = Module_Npc::activeAwakeNpc())
                    Module_Npc::requestNpcActive(_npcId, _npcId != *active);
            },
            this, "OnActive");
    }
    return true;
}

bool NpcAwake_Detail::UnInitialize(bool hide) {
    if (!SubWindowBase::UnInitialize(hide)) return false;
    if (_npcModel) _npcModel->SetEnabled(false);
    if (_perfusionButton) _perfusionButton->onClick.RemoveAllListeners();
    if (_excuteButton) _excuteButton->onClick.RemoveAllListeners();
    return true;
}

// The stage number is used as text index, while the colour and the lock mark follow the locked
// flag. Labels a row does not have are skipped, which lets the bonus use the same painting with
// its value label alone.
void NpcAwake_Detail::RelationShipAttribute::Paint(int32_t relation, bool locked) {
    UiTextFunctions::SetText(relationShip, boot::ConfigText::GetDefalutString(kStageText, relation));
    const auto colour = ui::ColorGroup::GetColor(ui::ColorManagerType::NpcAttributeActive, !locked);
    for (const auto& label : {name, value, relationShip})
        if (label) label->SetColor(colour);
    SetShown(isLock, locked);
}

void NpcAwake_Detail::RelationShipAttribute::Bind(int32_t relation, bool locked,
                                                  const std::shared_ptr<items::ItemAttachAttr>& attribute) {
    AttributeBinder::Bind(attribute);
    Paint(relation, locked);
}

void NpcAwake_Detail::RelationShipAttribute::Bind(int32_t relation, bool locked, const std::string& desc) {
    UiTextFunctions::SetText(value, desc);
    Paint(relation, locked);
}

void NpcAwake_Detail::RefreshAttribute() {
    const auto m = Module_Npc::instance();
    const auto record = m ? m->GetTargetNpc(_npcId) : nullptr;
    const auto config = boot::ConfigManager::Get<NpcInfo>(static_cast<int32_t>(_npcId));
    if (_attributeRoot) {
        const auto t = _attributeRoot->transform();
        // The rows are collected before they are destroyed, because destroying at once changes the
        // child list being walked. The template is left out, since the new rows are cloned from
        // it.
        std::vector<std::shared_ptr<engine::GameObject>> shown;
        for (int i = 0; i < t->childCount(); ++i)
            if (const auto c = t->GetChild(i); c && c->gameObject() != _templete) shown.push_back(c->gameObject());
        for (const auto& go : shown) engine::DestroyImmediate(go);
    }
    // The old rows are gone by now, so an NPC without record or config shows no rows rather than
    // those of the NPC before.
    if (!record || !config) return;
    const int32_t stage = record->fetterStage();
    int32_t n = 0;
    if (config->attributes && _templete && _attributeRoot)
        for (const auto& attribute : *config->attributes) {
            // Counted before the clone is made, so a row that fails to appear does not shift the
            // stages of the rows after it.
            const int32_t i = n++;
            const auto row = engine::GameObject::Instantiate(_templete, _attributeRoot);
            if (!row) continue;
            row->SetActive(true);
            RelationShipAttribute binder;
            binder.name = row->GetComponent<engine::Text>();
            binder.relationShip = TextAt(row, "relaiton");
            binder.value = TextAt(row, "left_txt");
            // Row 0 is open at any stage, and row i opens at stage i. At stage 2, rows 0, 1 and 2
            // are open and row 3 is locked.
            binder.Bind(i, i != 0 && stage < i, std::make_shared<items::ItemAttachAttr>(attribute));
        }
    // The bonus opens one stage after the last attribute's.
    const auto buff = boot::ConfigManager::Get<combat::BuffInfo>(config->constellationBuff);
    // Only the value label is set, so painting touches the description text alone. A missing buff
    // record gives an empty description.
    RelationShipAttribute bonus;
    bonus.value = _desc;
    bonus.Bind(n + 1, stage < n + 1, buff ? buff->BuffDesc(record->starLv()) : std::string());
}

void NpcAwake_Detail::RefreshExcuteButton() {
    const auto awake = Module_Npc::activeAwakeNpc();
    const bool active = awake && *awake == _npcId;
    const auto go = _excuteButton ? _excuteButton->gameObject() : nullptr;
    const auto labels =
        go ? go->GetComponentsInChildren<engine::Text>(true) : std::vector<std::shared_ptr<engine::Text>>{};
    if (!labels.empty()) UiTextFunctions::SetText(labels.front(), kAwakeUIText, active ? 1 : 0);
}

void NpcAwake_Detail::_ME(core::ModuleEventOf<growth::Module_Awake>& e) {
    if (e.moduleEvent == "ResponseNpcPerfusion") RefreshExcuteButton();
}

void NpcAwake_Detail::PoolReset() {
    _npcModel.reset();
    _npcId = NpcTypeID::None;
    SubWindowBase::PoolReset();
}

// ---- the window ----

void Window_NpcRelationShip::OnOpen() {
    _npcGroups.fill(nullptr);
    const auto root = gameObject();
    if (!root) return;
    // The icons belong to this window's own tree, so their handlers hold it weakly; a strong
    // pointer would keep the window alive through its own icons.
    const std::weak_ptr<Window_NpcRelationShip> weak =
        std::static_pointer_cast<Window_NpcRelationShip>(shared_from_this());
    // The window may open before it is shown: the layout's active icons, whether the root is shown yet or not.
    for (const auto& g : root->GetComponentsInChildren<NpcGroup>(true)) {
        if (!g->gameObject() || !g->gameObject()->activeSelf()) continue;
        const int32_t id = static_cast<int32_t>(g->npcId);
        // The slots cover ids 0 to 7, and an icon with an id outside them gets neither slot nor
        // click. When two active icons share an id, the later one takes the slot.
        if (id < 0 || id >= static_cast<int32_t>(_npcGroups.size())) continue;
        _npcGroups[static_cast<std::size_t>(id)] = g;
        g->onIconClick = [weak](NpcGroup& group) {
            if (const auto w = weak.lock(); w && w->_detailWindow) w->_detailWindow->Initialize({group.npcId});
        };
    }
    // Created after the icons are wired, which is fine because the click handler looks for the
    // detail window only when it runs.
    if (const auto panel = root->Find("npcInfo_Panel"))
        _detailWindow = ui::SubWindowBase::CreateSubWindow<NpcAwake_Detail>(std::static_pointer_cast<ui::Window>(
                                                                                shared_from_this()),
                                                                            panel);
}

void Window_NpcRelationShip::OnBecameVisible(bool, bool, const ui::WindowArgs&) {
    global::Module_Global::ShowGlobalLayerDefault(1, true);
    RefreshIcons();
}

void Window_NpcRelationShip::RefreshIcons() {
    const auto m = Module_Npc::instance();
    const auto awake = Module_Npc::activeAwakeNpc();
    if (!m) return;
    for (const auto& g : _npcGroups) {
        if (!g) continue;
        // A missing record makes SetNpcInfo return early, but the highlight below is still set, so
        // the old fate icon loses it in any case.
        g->SetNpcInfo(m->GetTargetNpc(g->npcId), _masterIcon);
        g->SetIsFate(awake && g->npcId == *awake);
    }
}

void Window_NpcRelationShip::OnReturn() {
    // The open detail panel gets the first chance to use up the return; only when it declines does
    // the window itself go back.
    if (_detailWindow && _detailWindow->OnReturn()) return;
    Window::OnReturn();
}

void Window_NpcRelationShip::OnClose() {
    Window::OnClose();
    if (_detailWindow) _detailWindow->Destroy();
    _detailWindow.reset();
}

void Window_NpcRelationShip::PoolReset() {
    _npcGroups.fill(nullptr);
    _detailWindow.reset();
    Window::PoolReset();
}

}  // namespace npc
