#pragma once
// The developers' GM panel ("window_gm"): a panel of buttons that send GM commands, small input panels for the
// commands that take numbers, a one-input panel for forced scene events, test dialogs, guides and campaign stars,
// and a panel that starts a stage on the client alone. Only in a developer build; no menu of the game opens it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "core/ModuleEvent.h"
#include "features/gm/ItemBrowser.h"
#include "features/items/Module_Cangku.h"
#include "ui/DataSource.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/SubWindow.h"
#include "ui/window/Window.h"

namespace combat {
class MonsterCreature;
}

namespace gm {

class Window_Gm : public ui::Window {
public:
    static constexpr const char* kName = "window_gm";
    using ItemPtr = std::shared_ptr<items::PropItemInfo>;

    enum class EnumAddType { CreatureExp = 0, CreatureLv = 1, CreatureHp = 2, ShopId = 3 };
    enum class EnumOnInputPanelType { StagePanel = 0, DialogPanel = 1, GuidePanel = 2, ChasePanel = 3 };

    class OneInputParamPanel : public ui::CustomSecondPanel {
    public:
        std::shared_ptr<engine::Text> m_tipText;
        std::shared_ptr<engine::InputField> m_input;
        std::shared_ptr<engine::Button> confirmBtn, cancelBtn;
        EnumOnInputPanelType panelType = EnumOnInputPanelType::StagePanel;
        std::function<void()> cancelCallback;

        void Widgets(ui::WidgetBinder& b) override;
        void AddEvent() override;
        void SetPanelVisible(bool visible) override;
        void OnConfirmClick();
        void OnCancelClick();

        static bool GMStage(int32_t id);
        static bool GMDialog(int32_t id, int32_t type);
        static bool GMGuide(int32_t id);
        static bool GMChase(int32_t id);
    };

    class StandalonePVE : public ui::CustomSecondPanel {
    public:
        std::shared_ptr<engine::InputField> m_weapon, m_stage, m_sceneEvent;
        std::shared_ptr<engine::Button> confirm, cancel;
        int32_t weapon = 1101;
        int32_t stageId = 101;
        int32_t sceneEventId = 2;
        int32_t proto = 0;
        int32_t gender = 0;
        int32_t weaponSubType = 0;

        void Widgets(ui::WidgetBinder& b) override;
        void InitComponent() override;
        void AddEvent() override;
        // True when the three records exist and the stage was started.
        bool OnConfirmClick();
        void OnCancelClick() { SetPanelVisible(false); }
        void CreateRole();
        void CreateEquips();
        void CreateStage();
    };

    EnumAddType addType = EnumAddType::CreatureExp;
    std::shared_ptr<OneInputParamPanel> oneInputPanel;
    std::shared_ptr<StandalonePVE> standalonePanel;
    ItemBrowser browser;
    bool m_lockFilterEvent = false;
    std::shared_ptr<std::vector<ItemPtr>> m_listItems = std::make_shared<std::vector<ItemPtr>>();
    std::unique_ptr<ui::DataSource<ItemPtr>> m_dataItems;
    std::weak_ptr<engine::RectTransform> m_selectedItemNode;

    // The search panel: the search text's end of editing and its button search the items; the filter controls
    // feed the browser, and its result fills the list, whose rows grant their item.
    void InitializeSearchPanel();
    void InitializeFilters();
    void OnSearch();
    void FilterItems();
    void OnFilterItemType(bool refresh);
    void OnResetItemFilters();
    void SearchItems(const std::string& s);
    void OnSetItem(const std::shared_ptr<engine::RectTransform>& node, const ItemPtr& data);
    void OnSelectItem(const std::shared_ptr<engine::RectTransform>& node, const ItemPtr& data);
    void OnRequestItem(const std::shared_ptr<engine::GameObject>& button);
    // The remembered selected row's highlight back at its start, before the rows are filled again.
    void ClearHighlight();
    void _ME(core::ModuleEventOf<items::Module_Cangku>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();

    // The panel's input of `path` below the window's root; none when the layout lacks it.
    std::shared_ptr<engine::InputField> Input(const std::string& path) const;
    std::string InputText(const std::string& path) const;
    void SetInputText(const std::string& path, const std::string& text) const;

    void OnAddMoney();
    void OnAddExpOrLv();
    void OnAddProp();
    void OnAddRune();
    void OnLayAddMail();
    void OnAddScore();
    void AddSentiment();
    void OnAddWeaponDebris();
    void OnAddNpcGifts();
    void OnAddRandomRune();
    void LockClass();
    // The spawn panel: the monster's assets into the running level, then the monster (with AI when asked and the
    // level is a PVE stage other than training).
    void SpawnCreature();
    static std::shared_ptr<combat::MonsterCreature> SpawnPrepared(int32_t id, int32_t group, int32_t level,
                                                                  float offset, bool ai, bool invert);
    // The assist button: a PVE level's assist member (who adds nobody); nothing in any other level.
    static void CreateAssist();
    void ShowOneLine(EnumAddType type, const char* title);
    void ShowOneInput(EnumOnInputPanelType type);
    void ShowSub(const std::string& name);
    void BackToMain(const std::string& from);

    // The window's own event when the lock panel's class and weapon pass their checks (class ID, weapon item ID).
    static constexpr const char* OnGmLockClass = "OnGmLockClass";

    void PoolReset() override;

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;

private:
    void Bind(const std::string& path, std::function<void()> click, bool optional = false);
    static void RequestBag(bool dressedToo);
    static void Toast(const std::string& text);
    // The pet window's selected pet gets its materials; nothing over any other window.
    static void PetAid(bool levelMaterials);
};

}  // namespace gm
