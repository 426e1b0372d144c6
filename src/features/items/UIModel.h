#pragma once
// The 3D model of one equipment item shown in a window of the home scene: a clone of the main camera high above
// the scene (10 units per preview) sees the item's models, placed under the level's start position with the
// show-creature placements and spinning; the character preview on the same object shows that camera.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/RenderTexture.h"
#include "features/records/PropItemInfo.h"
#include "ui/ShowCreatureInfo.h"
#include "ui/preview/UICharacter.h"

namespace items {

class UIModel : public engine::Component {
    ENGINE_COMPONENT(UIModel)
public:
    using Placements = std::vector<std::shared_ptr<ui::ShowCreatureInfo::SizeAndPos>>;

    UIModel() = default;
    UIModel(const UIModel& o) : engine::Component(o) {}

    // Previews started in this run, never reset: each works in its own place above the scene.
    static inline int32_t id = 0;

    std::shared_ptr<ui::UICharacter> CharacterAssert();
    engine::Vector3 RootPosition() const { return engine::Vector3{0, 10.0f * static_cast<float>(ID), 0}; }

    // The item is known by its type ID (0: no item), as the protocol's item records carry it.
    void LoadItemModel(int32_t itemTypeId, int layer);
    template <class PItem>
    void LoadItemModel(const std::shared_ptr<PItem>& item, int layer) {
        LoadItemModel(item ? static_cast<int32_t>(item->itemTypeId) : 0, layer);
    }
    static std::vector<std::string> GetItemModels(int32_t itemTypeId);
    static std::shared_ptr<Placements> GetShowInfoData(int32_t itemTypeId);
    void SetWeaponInfo(const std::shared_ptr<engine::GameObject>& model,
                       const std::shared_ptr<ui::ShowCreatureInfo::SizeAndPos>& data, int layer, EquipType type);
    void HideOtherModels();
    void InitCamera();

    const std::set<std::shared_ptr<engine::GameObject>>& objectModels() const { return m_objectModels; }
    const std::shared_ptr<engine::Camera>& itemRenderCamera() const { return m_itemRenderCamera; }
    const std::shared_ptr<engine::RenderTexture>& renderTex() const { return m_renderTex; }
    int32_t cullingMask() const { return m_cullingMask; }
    int32_t previewId() const { return ID; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void PlaceLoaded(int32_t itemTypeId, int layer);
    void ReleaseLock();

    std::set<std::shared_ptr<engine::GameObject>> m_objectModels;
    std::shared_ptr<ui::UICharacter> m_character;
    std::shared_ptr<engine::Camera> m_itemRenderCamera;
    std::shared_ptr<engine::Camera> m_mainCamera;
    std::shared_ptr<engine::RenderTexture> m_renderTex;
    int32_t m_cullingMask = 0;
    int32_t ID = 0;
    // Bumped by every load, so an answer for an older load (or a destroyed preview) places nothing.
    std::shared_ptr<int> m_loadToken = std::make_shared<int>(0);
    std::shared_ptr<bool> m_locked;  // the UI lock of the load under way, until released
};

}  // namespace items
