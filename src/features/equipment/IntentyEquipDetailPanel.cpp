/*
 * Keeps the widgets and a second camera in step with the worn piece of the chosen kind. A switch
 * of kind stores the old and the new kind, redraws from the dressed item and then passes both
 * kinds to Module_Equip::SetCameraView. The second camera is made on the first refresh that has an
 * item, goes on and off with the panel, and is released in Destory. lastEquipType is shared by all
 * these paths: what it holds at a refresh decides whether the window sees a change of kind or the
 * same kind again.
 */
#include "features/equipment/IntentyEquipDetailPanel.h"

#include "boot/config/ConfigManager.h"
#include "core/Logger.h"
#include "features/equipment/EquipWidgets.h"
#include "features/forging/ForgePreviewPanel.h"
#include "features/global/Module_Global.h"
#include "features/home/Module_Home.h"
#include "features/items/ItemCells.h"
#include "features/items/Module_Cangku.h"
#include "features/items/Module_Equip.h"
#include "features/items/RecordShortcuts.h"
#include "ui/ShowCreatureInfo.h"
#include "ui/Shown.h"
#include "ui/window/Window.h"
#include "util/Util.h"

namespace equipment {

using items::EnumSubEquipWindowType;
using items::EquipType;
using items::Module_Cangku;
using items::Module_Equip;

IntentyEquipDetailPanel::IntentyEquipDetailPanel() = default;
IntentyEquipDetailPanel::~IntentyEquipDetailPanel() = default;

void IntentyEquipDetailPanel::Widgets(ui::WidgetBinder& b) {
    b(m_nameText, "right/bground/base/name");
    b(m_levelText, "right/bground/base/name/level_txt");
    // The model view and the raw image are two components of the same node, so one lookup path
    // serves both.
    b(m_uiCharacter, "right/RawImage");
    b(m_weaponRawImage, "right/RawImage");
}

// Each list is cleared before it is filled, so a second call does not double the entries.
void IntentyEquipDetailPanel::InitComponent() {
    m_icons.clear();
    // One entry is pushed for each name, found or not, so an index in m_icons keeps matching its
    // place in m_iconNames.
    for (const auto& name : m_iconNames)
        m_icons.push_back(ComponentAt<engine::Image>(gameObject, "right/bground/base/icon/" + name));
    m_stars.clear();
    if (const auto grid = ChildOf(gameObject, "right/bground/base/qualityGrid"))
        // Every image under the grid, however deep and whether shown or not; the grid's own is no star.
        for (const auto& image : grid->GetComponentsInChildren<engine::Image>(true))
            if (image && image->gameObject() != grid) m_stars.push_back(image);
    // A missing node gives a null button, which is why the later uses test each mark button first.
    const auto mark = [this](const std::string& path) -> std::shared_ptr<ui::MarkButton> {
        const auto go = ChildOf(gameObject, path);
        return go ? ui::CustomSecondPanel::Create<ui::MarkButton>(go->transform()) : nullptr;
    };
    m_replaceBtn = mark("right/change_btn");
    m_detailBtn = mark("right/info_btn");
    m_weaponBtn = mark("right/checkBox/richang");
    m_gunBtn = mark("right/checkBox/qiangxie");
    m_suitBtn = mark("right/checkBox/suit");
    m_toggles.clear();
    // The order of the names carries meaning: OnToggleValueClick reads index 0 as Weapon, 1 as Gun
    // and the rest as Cloth, and the highlight compares the kind's number with index + 1. A toggle
    // that is not found still takes its slot, so the others do not shift.
    for (const auto& name : m_toggleNames)
        m_toggles.push_back(ComponentAt<engine::Toggle>(gameObject, "right/checkBox/" + name));
    if (m_weaponRawImage) m_weaponRawImage->raycastTarget = true;
    if (m_uiCharacter) m_uiCharacter->enableDrag(true);
    if (const auto right = ChildOf(gameObject, "right"))
        m_previewPanel = std::make_unique<forging::ForgePreviewPanel>(right);
}

void IntentyEquipDetailPanel::AddEvent() {
    if (m_replaceBtn && m_replaceBtn->button)
        m_replaceBtn->button->onClick.AddListener([this] { OnReplaceClick(); }, this);
    if (m_detailBtn && m_detailBtn->button)
        m_detailBtn->button->onClick.AddListener([this] { OnDetailBtnClick(); }, this);
    if (m_weaponRawImage)
        if (const auto click = m_weaponRawImage->gameObject()->GetComponent<engine::Button>())
            click->onClick.AddListener([this] { OnDetailBtnClick(); }, this);
    for (size_t i = 0; i < m_toggles.size(); ++i)
        if (m_toggles[i])
            m_toggles[i]->onValueChanged.AddListener(
                [this, i](bool on) {
                    // OnSwitchEquipType sets the toggles without notifying, so its own updates do
                    // not come back through this handler.
                    if (on) return OnToggleValueClick(i);
                    // A tap on the tab that is on keeps it on.
                    if (static_cast<int32_t>(equipType) == static_cast<int32_t>(i) + 1)
                        m_toggles[i]->SetIsOnWithoutNotify(true);
                },
                this);
}

// The old kind must be saved before it is overwritten, as RefreshPanel sends both. Going from Gun
// to Weapon sends Gun as the last kind, and the window then chooses its enterFromGun entry.
void IntentyEquipDetailPanel::OnSwitchEquipType(EquipType type) {
    lastEquipType = equipType;
    equipType = type;
    // Lights the one toggle whose index + 1 equals the kind's number: number 2 lights index 1 and
    // turns 0 and 2 off.
    for (size_t i = 0; i < m_toggles.size(); ++i)
        if (m_toggles[i])
            m_toggles[i]->SetIsOnWithoutNotify(static_cast<int32_t>(equipType) == static_cast<int32_t>(i) + 1);
    RefreshPanel();
}

// The overload sets pitemData, so SetCameraView has to come after it. lastEquipType is left as it
// is, so a second refresh sends the same pair of kinds again.
void IntentyEquipDetailPanel::RefreshPanel() {
    const auto equip = Module_Equip::instance();
    RefreshPanel(equip ? equip->GetDressedProp(equipType) : nullptr);
    RefreshButtonMark();
    Module_Equip::SetCameraView(pitemData, lastEquipType, equipType);
}

// The info and replace marks each show one test for the current kind, while the three tab marks
// join both tests for their own kind.
void IntentyEquipDetailPanel::RefreshButtonMark() {
    const auto equip = Module_Equip::instance();
    const auto ware = Module_Cangku::instance();
    const auto worn = equip ? equip->GetDressedProp(equipType) : nullptr;
    if (m_detailBtn) m_detailBtn->SetMarkVisible(Module_Equip::HasAnyEquipOperation(worn));
    if (m_replaceBtn) m_replaceBtn->SetMarkVisible(ware && ware->TypeHint(equipType));
    if (m_weaponBtn) m_weaponBtn->SetMarkVisible(GetBtnMarkState(EquipType::Weapon));
    if (m_gunBtn) m_gunBtn->SetMarkVisible(GetBtnMarkState(EquipType::Gun));
    if (m_suitBtn) m_suitBtn->SetMarkVisible(GetBtnMarkState(EquipType::Cloth));
}

// The item is stored even when it is null, so a later click sees that nothing is worn. The widgets
// then keep what they last showed, because the drawing steps are skipped.
void IntentyEquipDetailPanel::RefreshPanel(const std::shared_ptr<net::PItem>& item) {
    pitemData = item;
    info = InfoOf(item);
    if (!item || !info) return;
    RefreshBaseDetail();
    util::ItemCellFunctions::SetEquipTypeIcon(m_icons, info->itemType, info->subType);
    // The camera is prepared before the model is loaded. The model goes to layer 14 and the
    // camera's mask is 1 << 14 = 16384, so the two must change together.
    InitCamera();
    Module_Equip::LoadModel(item, kModelLayer, false, 0);
    if (m_previewPanel) m_previewPanel->ForingItem(item, false);
}

// Either module may be absent: without the warehouse its hint counts as false, and without the
// equipment module the operation test gets a null item.
bool IntentyEquipDetailPanel::GetBtnMarkState(EquipType type) const {
    const auto equip = Module_Equip::instance();
    const auto ware = Module_Cangku::instance();
    return Module_Equip::HasAnyEquipOperation(equip ? equip->GetDressedProp(type) : nullptr) ||
           (ware && ware->TypeHint(type));
}

void IntentyEquipDetailPanel::RefreshBaseDetail() {
    if (!info) return;
    SetLabel(m_nameText, info->itemName);
    const int32_t level = util::RecordMethods::GetIntentyLevel(pitemData);
    SetLabel(m_levelText, util::Util::Format(EquipText(9), level));
    // Level 0 hides the label instead of showing a zero.
    if (m_levelText) ui::SetShown(m_levelText->gameObject(), level > 0);
    // Quality 3 shows stars 0, 1 and 2 and hides the rest; a quality above the number of stars
    // shows them all.
    for (size_t i = 0; i < m_stars.size(); ++i) ui::SetShown(m_stars[i], static_cast<int32_t>(i) < info->quality);
}

// Makes the camera once. If there is no main camera yet, nothing is stored as the clone, so the
// next refresh tries again.
void IntentyEquipDetailPanel::InitCamera() {
    if (m_cloneCamera) return;
    m_mainCamera = engine::Camera::main();
    if (!m_mainCamera) return;
    const auto source = m_mainCamera->transform();
    const auto parent = source->parent();
    // A bare camera in the main camera's place: nothing of the main camera's other parts comes along.
    const auto clone = engine::GameObject::CreateChild(parent ? parent->gameObject() : nullptr, "weapon_camera");
    const auto node = clone->transform();
    node->SetPosition(source->position());
    node->SetRotation(source->rotation());
    node->SetLocalScale(source->localScale());
    clone->SetTag("Untagged");
    m_cloneCamera = clone->AddComponent<engine::Camera>();
    m_cloneCamera->cullingMask = kCloneMask;
    const auto& target = m_mainCamera->targetTexture;
    // The clone runs only when the main camera draws into a texture, the same condition that
    // ResetCamera applies later.
    clone->SetActive(target != nullptr);
    if (target) {
        // The panel owns this temporary texture, sized and formatted like the main camera's, until
        // Destory gives it back.
        m_cloneCamera->targetTexture =
            engine::RenderTexture::GetTemporary(target->width(), target->height(), target->depth, target->format());
        if (m_uiCharacter) {
            m_uiCharacter->Initialize(nullptr);
            m_uiCharacter->cameraName("weapon_camera");
        }
    }
    // The first data entry of this record overrides the pose copied above. If any link on the way
    // to it is missing, the clone stays where the main camera is. The single size value is used
    // for all three axes.
    const auto placement = boot::ConfigManager::Get<ui::ShowCreatureInfo>(kCameraPlacement);
    const auto entry = placement && !placement->forData.empty() ? placement->forData.front() : nullptr;
    const auto place = entry && entry->data && !entry->data->empty() ? entry->data->front() : nullptr;
    if (!place) return;
    node->SetPosition(place->pos);
    node->SetLocalEulerAngles(place->rotation);
    node->SetLocalScale({place->size, place->size, place->size});
}

void IntentyEquipDetailPanel::SetPanelVisible(bool visible) {
    CustomSecondPanel::SetPanelVisible(visible);
    ResetCamera(visible);
    if (!visible) return;
    global::Module_Global::ShowGlobalLayerDefault(1, true);
    lastEquipType = EquipType::None;
}

void IntentyEquipDetailPanel::_OnBecameVisible() {
    ResetCamera(true);
    RefreshPanel();
}

// Hiding also tells the home module to hide the others, with "player" as the name. The clone may
// not exist yet, since the panel can be hidden before its first refresh.
void IntentyEquipDetailPanel::ResetCamera(bool visible) {
    if (!visible)
        if (const auto home = home::Module_Home::instance()) home->HideOthers(std::string("player"));
    if (m_cloneCamera && m_cloneCamera->gameObject())
        m_cloneCamera->gameObject()->SetActive(visible && m_mainCamera && m_mainCamera->targetTexture);
}

// The kind already shown is skipped, as switching to it would overwrite lastEquipType and redraw
// the same piece.
void IntentyEquipDetailPanel::OnToggleValueClick(size_t index) {
    const EquipType kind = index == 0 ? EquipType::Weapon : index == 1 ? EquipType::Gun : EquipType::Cloth;
    if (kind != equipType) OnSwitchEquipType(kind);
}

void IntentyEquipDetailPanel::OnReplaceClick() {
    // With both kinds equal, a refresh makes the window place the camera directly, without playing
    // an entry state.
    lastEquipType = equipType;
    Module_Equip::OpenEquipSubWindow(EnumSubEquipWindowType::ChangeIntentyEquipPanel, equipType);
}

void IntentyEquipDetailPanel::OnDetailBtnClick() {
    if (!pitemData) {
        core::Logger::LogError("current data is  null,please check out....");
        return;
    }
    // None differs from the shown kind, so the next refresh counts as a change and the window
    // plays the entry state again.
    lastEquipType = EquipType::None;
    if (const auto ware = Module_Cangku::instance()) ware->m_detailItem(pitemData);
    ui::Window::ShowAsync("window_equipinfo");
}

void IntentyEquipDetailPanel::OnReturnClick() {
    Module_Equip::OpenEquipSubWindow(EnumSubEquipWindowType::MainPanel);
    // Clearing both kinds makes the next switch start from None, so the window takes
    // normalEnterState even if the gun was the last piece shown.
    equipType = lastEquipType = EquipType::None;
}

void IntentyEquipDetailPanel::SetButtonInteractable(bool enable) {
    // Only whether the graphics take pointer hits changes: the buttons keep their enabled look.
    const auto take = [enable](const std::shared_ptr<engine::Selectable>& s) {
        if (!s) return;
        // The target graphic is held weakly and may be gone or unset; the image on the control's
        // own object then stands in for it.
        std::shared_ptr<engine::Graphic> graphic = s->targetGraphic.lock();
        if (!graphic && s->gameObject()) graphic = s->gameObject()->GetComponent<engine::Image>();
        if (graphic) graphic->raycastTarget = enable;
    };
    take(m_replaceBtn ? m_replaceBtn->button : nullptr);
    take(m_detailBtn ? m_detailBtn->button : nullptr);
    for (const auto& toggle : m_toggles) take(toggle);
}

void IntentyEquipDetailPanel::Destory() {
    // Without a clone there is nothing to release, so a second call does nothing.
    if (!m_cloneCamera) return;
    // The texture is given back while the camera still refers to it, since that reference is the
    // panel's only hold on it.
    if (m_cloneCamera->targetTexture) engine::RenderTexture::ReleaseTemporary(m_cloneCamera->targetTexture);
    m_cloneCamera->targetTexture = nullptr;
    // The clone lives in the home scene, not in the window: it goes with the window.
    if (const auto go = m_cloneCamera->gameObject()) engine::Destroy(go);
    // A null clone lets InitCamera build a new one later.
    m_cloneCamera = nullptr;
}

}  // namespace equipment
