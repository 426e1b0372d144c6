/*
 * Renders an item's models through a private clone of the main camera into a temporary texture.
 * The camera is built when the preview starts. A load then asks the level for the item's assets
 * and attaches them from the callback, so two pieces of shared state guard that gap: a load
 * counter that makes late answers harmless, and a flag that lets the UI lock be released once by
 * whichever side comes first. Disabling drops the models but keeps the camera, while destruction
 * gives up the camera and its texture.
 */
#include "features/items/UIModel.h"

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "combat/action/WeaponInfo.h"
#include "core/Logger.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "level/Level.h"
#include "ui/tween/MotionWidgets.h"
#include "ui/window/WindowServices.h"
#include "util/SceneTree.h"

namespace items {

using core::Logger;

std::shared_ptr<ui::UICharacter> UIModel::CharacterAssert() {
    if (!m_character) m_character = gameObject()->GetComponent<ui::UICharacter>();
    return m_character;
}

void UIModel::Start() {
    // The number must be set before InitCamera, because the clone's name and its height are both
    // derived from it.
    ID = ++id;
    InitCamera();
}

void UIModel::InitCamera() {
    // A finished setup is never repeated. When there was no main camera yet, the field is still
    // null and a later call tries again.
    if (m_itemRenderCamera) return;
    m_mainCamera = engine::Camera::main();
    if (!m_mainCamera) return;
    auto source = m_mainCamera->gameObject();
    auto clone = engine::GameObject::Instantiate(source, source->parent());
    if (!clone) return;
    // Only the camera is wanted: post effects, listeners and scripts of the main camera go.
    std::vector<std::shared_ptr<engine::Component>> strip;
    // The components to drop are gathered first and destroyed in a second pass, so nothing is
    // removed while the hierarchy is being walked.
    for (const auto& c : clone->GetComponentsInChildren<engine::Component>(true))
        if (!std::dynamic_pointer_cast<engine::Camera>(c) && !std::dynamic_pointer_cast<engine::Transform>(c))
            strip.push_back(c);
    for (const auto& c : strip) engine::DestroyImmediate(c);
    clone->SetName("item_camera" + std::to_string(ID));
    auto t = clone->transform(), mt = source->transform();
    // Preview 3, for example, films from 30 units above the main camera, with the same rotation
    // and scale.
    t->SetPosition(mt->position() + RootPosition());
    t->SetRotation(mt->rotation());
    t->SetLocalScale(mt->localScale());
    m_itemRenderCamera = clone->GetComponent<engine::Camera>();
    if (!m_itemRenderCamera) return;
    // LoadItemModel may have run before the camera existed, so the mask it stored is applied here.
    // Until a load sets it, the mask is 0 and no layer is drawn.
    m_itemRenderCamera->cullingMask = m_cullingMask;
    const auto& mainTexture = m_mainCamera->targetTexture;
    clone->SetActive(mainTexture != nullptr);
    if (!mainTexture) return;
    // The temporary texture takes size, depth and format from the main camera's target and is
    // given back in OnDestroy.
    m_renderTex = engine::RenderTexture::GetTemporary(mainTexture->width(), mainTexture->height(), mainTexture->depth,
                                                      mainTexture->format());
    m_itemRenderCamera->targetTexture = m_renderTex;
    if (auto character = CharacterAssert()) {
        character->Initialize(nullptr);
        character->cameraName(clone->name());
    }
}

// The order of the names matters: PlaceLoaded pairs name i with placement i. An item of ID 0, an
// unknown item or another kind of equipment gives an empty list.
std::vector<std::string> UIModel::GetItemModels(int32_t itemTypeId) {
    std::vector<std::string> names;
    auto info = PropItemInfo::Find(itemTypeId);
    if (!itemTypeId || !info) return names;
    const auto kind = GetEquipTypeByItem(info.get());
    if (kind == EquipType::Weapon || kind == EquipType::Gun) {
        if (auto weapon = action::WeaponInfo::GetWeapon(info->subType, itemTypeId)) names = weapon->GetAllAssets();
    } else if (kind == EquipType::Cloth) {
        if (!info->previewModel.empty()) names.push_back(info->previewModel);
    }
    return names;
}

std::shared_ptr<UIModel::Placements> UIModel::GetShowInfoData(int32_t itemTypeId) {
    auto info = PropItemInfo::Find(itemTypeId);
    if (!info || info->ID == 0) return nullptr;
    // Cloth shares record 300, while other kinds go by subtype: subtype 4 reads record 104.
    const int32_t recordId = GetEquipTypeByItem(info.get()) == EquipType::Cloth ? 300 : info->subType + 100;
    auto show = boot::ConfigManager::Get<ui::ShowCreatureInfo>(recordId);
    if (!show) {
        Logger::LogError("can not find config showCreatureInfo, please check config [{0}]", recordId);
        return nullptr;
    }
    auto toList =
        [](const std::shared_ptr<ui::ShowCreatureInfo::CreatureOrNpcData>& entry) -> std::shared_ptr<Placements> {
        if (!entry || !entry->data) return nullptr;
        return std::make_shared<Placements>(*entry->data);
    };
    // An item with no entry of its own borrows the first one in the record. If the record is
    // empty, toList receives null and the result is null.
    if (auto entry = show->GetDataByIndex(itemTypeId)) return toList(entry);
    auto first = show->forData.empty() ? nullptr : show->forData.front();
    Logger::LogWarning(
        "cause ShowCreatureInfo.Id = [{0}] with itemTypeId = [{1}] cannot be finded,we use itemTypeId = [{2}] to instead!",
        recordId, itemTypeId, first ? std::to_string(first->index) : std::string("null"));
    return toList(first);
}

void UIModel::LoadItemModel(int32_t itemTypeId, int layer) {
    // Wraps the layer into 0 to 31 so the shift stays in range, negative layers included: 35
    // becomes 3 and gives mask 8, and -1 becomes 31.
    m_cullingMask = static_cast<int32_t>(1u << (((layer % 32) + 32) % 32));
    if (m_itemRenderCamera) m_itemRenderCamera->cullingMask = m_cullingMask;
    HideOtherModels();
    // Bumped before the early returns, so asking for item 0 also cancels a load still under way.
    ++*m_loadToken;
    if (!itemTypeId) return;
    if (!level::Level::IsLevelLive(level::Level::current) ||
        level::Level::currentLevel() != boot::GeneralConfigInfo::shomeLevel())
        return;
    auto assets = std::make_shared<std::vector<std::string>>(GetItemModels(itemTypeId));
    // An earlier load's lock is given back before a new one is taken, so this preview holds at
    // most one.
    ReleaseLock();
    ui::WindowServices::lockUI("", 0.5f, 0.0f, 0, 7);
    auto locked = std::make_shared<bool>(true);
    m_locked = locked;
    std::weak_ptr<int> token = m_loadToken;
    const int mine = *m_loadToken;
    std::weak_ptr<UIModel> weak = std::static_pointer_cast<UIModel>(shared_from_this());
    // The level answers once; a preview gone or reloaded by then places nothing. The lock is released once,
    // by the answer or by the preview going away first (a level destroyed mid-load never answers).
    level::Level::PrepareAssetsStatic(*assets, [assets, weak, token, mine, itemTypeId, layer, locked](bool ok) {
        auto t = token.lock();
        auto preview = weak.lock();
        // If load 1 is answered after load 2 began, its number 1 no longer equals the counter 2
        // and nothing is placed.
        if (ok && t && *t == mine && engine::Live(preview)) preview->PlaceLoaded(itemTypeId, layer);
        if (*locked) {
            *locked = false;
            ui::WindowServices::unlockUI();
        }
    });
}

// Clearing the shared flag tells the pending callback that the lock is already released. Calling
// this twice does no harm.
void UIModel::ReleaseLock() {
    if (m_locked && *m_locked) {
        *m_locked = false;
        ui::WindowServices::unlockUI();
    }
    m_locked.reset();
}

void UIModel::PlaceLoaded(int32_t itemTypeId, int layer) {
    auto start = level::Level::IsLevelLive(level::Level::current) ? level::Level::current->startPos() : nullptr;
    if (!start) return;
    const auto names = GetItemModels(itemTypeId);
    const auto data = GetShowInfoData(itemTypeId);
    const auto kind = GetEquipTypeByItem(PropItemInfo::Find(itemTypeId).get());
    for (size_t i = 0; i < names.size(); ++i) {
        std::shared_ptr<engine::GameObject> model;
        // A model already under the start position is reused. Only one fetched here joins
        // m_objectModels, the set that gets hidden and destroyed.
        if (auto child = start->transform()->FindChild(names[i])) model = child->gameObject();
        if (!model) {
            model = level::Level::GetPreloadObjectStatic(names[i], true);
            if (!model) {
                Logger::LogError("equip with propId {1} and asset name {0} cannot be loaded,please check config",
                                 names[i], itemTypeId);
            } else {
                model->SetParent(start, false);
                model->transform()->SetLocalPosition(RootPosition());
                m_objectModels.insert(model);
            }
        }
        // With two names and one placement, the second model gets null and SetWeaponInfo leaves it
        // untouched.
        SetWeaponInfo(model, data && i < data->size() ? (*data)[i] : nullptr, layer, kind);
    }
}

void UIModel::SetWeaponInfo(const std::shared_ptr<engine::GameObject>& model,
                            const std::shared_ptr<ui::ShowCreatureInfo::SizeAndPos>& data, int layer, EquipType type) {
    if (!model || !data) return;
    if (auto start = level::Level::IsLevelLive(level::Level::current) ? level::Level::current->startPos() : nullptr)
        model->SetParent(start, false);
    // Needed for reused models, which HideOtherModels switched off at the start of the load.
    model->SetActive(true);
    util::SceneTreeFunctions::SetLayer(model->transform(), layer);
    model->transform()->SetLocalPosition(data->pos);
    model->transform()->SetLocalEulerAngles(data->rotation);
    model->GetOrAddComponent<ui::WeaponRotation>()->type = static_cast<int32_t>(type);
}

void UIModel::HideOtherModels() {
    for (const auto& m : m_objectModels)
        if (engine::Live(m)) m->SetActive(false);
}

void UIModel::OnEnable() {
    if (m_itemRenderCamera) m_itemRenderCamera->gameObject()->SetActive(true);
}

void UIModel::OnDisable() {
    ReleaseLock();
    // Makes an answer that arrives after disabling place nothing. Showing the item again takes a
    // new LoadItemModel.
    ++*m_loadToken;
    if (m_itemRenderCamera) m_itemRenderCamera->gameObject()->SetActive(false);
    for (const auto& m : m_objectModels)
        if (engine::Live(m)) engine::Destroy(m);
    m_objectModels.clear();
}

void UIModel::OnDestroy() {
    ReleaseLock();
    if (m_renderTex) engine::RenderTexture::ReleaseTemporary(m_renderTex);
    m_renderTex.reset();
    if (m_itemRenderCamera && engine::Live(m_itemRenderCamera->gameObject()))
        engine::Destroy(m_itemRenderCamera->gameObject());
    m_itemRenderCamera.reset();
}

}  // namespace items
