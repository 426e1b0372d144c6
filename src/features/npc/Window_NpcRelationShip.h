#pragma once
// The bond chart: one icon per town NPC around the player's avatar, each with its bond stage name, grey and
// closed below stage 1; the fate NPC carries a highlight. An icon opens the detail panel: the NPC's model (an NPC
// panel), its bond attributes, the activate button and the way to the NPC's destiny window.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/scene/ComponentFields.h"
#include "engine/scene/LineRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/npc/Module_Npc.h"
#include "features/player/AttributeDisplay.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/SubWindow.h"
#include "ui/window/Window.h"

namespace growth {
class Module_Awake;
}

namespace npc {

class NpcMono;

// One NPC icon of the chart; its NPC is set in the layout.
class NpcGroup : public engine::Component {
    ENGINE_COMPONENT(NpcGroup)
public:
    NpcGroup() = default;
    NpcGroup(const NpcGroup& o) : engine::Component(o) { engine::CopyOwnFields(*this, o); }
    template <class V>
    static void Fields(V& v) {
        v("npcId", &NpcGroup::npcId, engine::FieldRange{0, 7});
    }

    NpcTypeID npcId = NpcTypeID::None;
    std::shared_ptr<engine::GameObject> _effect, _lineEffect;
    std::shared_ptr<engine::Image> _icon;
    std::shared_ptr<engine::Text> _name, _relationships;
    std::shared_ptr<engine::Button> _button;
    std::shared_ptr<engine::LineRenderer> _lineRenderer;
    std::function<void(NpcGroup&)> onIconClick;
    // The line style drawn last (an entry of the general config's line parameters), -1 for none.
    int32_t lineIndex = -1;

    void Init();
    void SetNpcInfo(const std::shared_ptr<INpcMessage>& rInfo, const std::shared_ptr<engine::GameObject>& targetPos);
    void SetRelationShip(int32_t rRelationShip);
    void SetIsFate(bool rFate);

private:
    void DrawLine(const INpcMessage& rInfo, const std::shared_ptr<engine::GameObject>& targetPos);
    bool m_init = false;
};

class NpcAwake_Detail : public ui::SubWindowBase {
public:
    static constexpr int32_t kAwakeUIText = 261, kStageText = 169;

    // An attribute row (or the constellation bonus): the attribute's name and value, the bond stage that unlocks
    // it, all coloured by whether the stage is reached.
    class RelationShipAttribute : public player::AttributeBinder {
    public:
        std::shared_ptr<engine::Text> relationShip;
        std::shared_ptr<engine::GameObject> isLock;
        void Bind(int32_t relation, bool locked, const std::shared_ptr<items::ItemAttachAttr>& attribute);
        void Bind(int32_t relation, bool locked, const std::string& desc);

    private:
        void Paint(int32_t relation, bool locked);
    };

    std::shared_ptr<engine::Button> _perfusionButton, _excuteButton;
    std::shared_ptr<NpcMono> _npcModel;
    std::shared_ptr<engine::GameObject> _attributeRoot, _templete;
    std::shared_ptr<engine::Text> _desc;
    NpcTypeID _npcId = NpcTypeID::None;

    void Widgets(ui::WidgetBinder& b) override;
    bool Initialize(const ui::WindowArgs& p = {}) override;
    bool UnInitialize(bool hide = true) override;
    void _ME(core::ModuleEventOf<growth::Module_Awake>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();
    void RefreshAttribute();
    void RefreshExcuteButton();
    void PoolReset() override;

protected:
    void InitComponent() override;
};

class Window_NpcRelationShip : public ui::Window {
public:
    static constexpr const char* kName = "window_npcRelationShip";

    std::array<std::shared_ptr<NpcGroup>, 8> _npcGroups{};
    std::shared_ptr<NpcAwake_Detail> _detailWindow;
    std::shared_ptr<engine::GameObject> _masterIcon;

    void Widgets(ui::WidgetBinder& b) override { b(_masterIcon, "avatar_back"); }
    void RefreshIcons();
    void PoolReset() override;

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
    void OnReturn() override;
    void OnClose() override;
};

}  // namespace npc
