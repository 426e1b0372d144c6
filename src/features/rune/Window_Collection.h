#pragma once
// The collection screen ("window_collection"), opened from the home's collection icon. Two pages, neither shown
// at opening, each shown by its button with the other hidden: the town NPCs with the chosen one's portrait data,
// bond state and paged biography, and the rune codex (one entry per suit) with the chosen rune's picture,
// description and suit lines. Both pages reopen on the entry chosen last. The return closes a shown page first.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/npc/Module_Npc.h"
#include "features/rune/Module_Collection.h"
#include "ui/DataSource.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/window/SubWindow.h"
#include "ui/window/Window.h"

namespace npc {
class Task;
}

namespace rune {

class Window_Collection;

class Collection_Window_Npc : public ui::SubWindowOf<Window_Collection> {
public:
    using NpcPtr = std::shared_ptr<npc::Module_Npc::NpcMessage>;

    std::shared_ptr<engine::Image> m_NpcIcon, m_NpcFullImage;
    std::shared_ptr<engine::Text> m_NpcName, m_NpcNation, m_NpcFaith, m_NpcFetterValue, m_NpcFetterLevel,
        m_NpcFetterState, m_NpcFetterStage_0, m_NpcFetterStage_1, m_NpcFetterStage_2;
    std::shared_ptr<engine::GameObject> m_NpcFetterStage_0_Flag, m_NpcFetterStage_1_Flag, m_NpcFetterStage_2_Flag;
    std::shared_ptr<ui::ScrollView> m_NpcScroll, m_NpcDescScroll;
    std::shared_ptr<engine::ToggleGroup> m_pageNavigator;
    NpcPtr m_curNpc;
    int32_t m_CurClickIndex = -1;

    void Widgets(ui::WidgetBinder& b) override;
    bool Initialize(const ui::WindowArgs& p = {}) override;
    void SetNpcBiography();
    void OnSetData(const std::shared_ptr<engine::RectTransform>& node, const NpcPtr& npc);
    void OnClick(const std::shared_ptr<engine::RectTransform>& node, const NpcPtr& npc);
    void OnSetNpcDescData(const std::shared_ptr<engine::RectTransform>& node, const std::string& text);
    void PoolReset() override;

private:
    // The NPC's place in the town's list; -1 when it is not there.
    static int32_t IndexOf(const NpcPtr& npc);
    std::shared_ptr<std::vector<NpcPtr>> m_npcs = std::make_shared<std::vector<NpcPtr>>();
    std::shared_ptr<std::vector<std::string>> m_pages = std::make_shared<std::vector<std::string>>();
    std::unique_ptr<ui::DataSource<NpcPtr>> m_Npclist;
    std::unique_ptr<ui::DataSource<std::string>> m_NpcDescList;
};

class Collection_Window_Rune : public ui::SubWindowOf<Window_Collection> {
public:
    using Entry = std::shared_ptr<RuneData>;

    std::shared_ptr<engine::GameObject> m_RuneFullImage;
    std::shared_ptr<engine::Image> m_RuneIconImage;
    std::shared_ptr<engine::Text> m_RuneName, m_RuneDescriptionText, m_TwoSuitDescriptionText,
        m_FourSuitDescriptionText;
    std::shared_ptr<ui::ScrollView> m_RuneScroll;
    int32_t m_CurClickIndex = -1;

    void Widgets(ui::WidgetBinder& b) override;
    bool Initialize(const ui::WindowArgs& p = {}) override;
    void OnSetRuneItem(const std::shared_ptr<engine::RectTransform>& node, const Entry& data);
    void OnClickBigRune(const std::shared_ptr<engine::RectTransform>& node, const Entry& data);
    static void ShowSuiteWords(uint16_t suite, const std::shared_ptr<engine::Text>& twoText,
                               const std::shared_ptr<engine::Text>& fourText, bool isTwo, bool isFour,
                               bool isInBigShowPanel);
    void PoolReset() override;

private:
    int32_t IndexOf(const Entry& data) const;
    std::shared_ptr<std::vector<Entry>> m_entries = std::make_shared<std::vector<Entry>>();
    std::unique_ptr<ui::DataSource<Entry>> m_RuneDataSource;
};

class Window_Collection : public ui::Window {
public:
    static constexpr const char* kName = "window_collection";
    // The NPC mission the rune page reports, once while it runs.
    static constexpr uint8_t kRunePageMission = 6;

    std::shared_ptr<engine::GameObject> m_npcPanel, m_runePanel;
    std::shared_ptr<engine::Button> m_npcBtn, m_runeBtn;
    std::shared_ptr<Collection_Window_Npc> m_collection_NpcPanel;
    std::shared_ptr<Collection_Window_Rune> m_collection_RunePanel;

    void Widgets(ui::WidgetBinder& b) override;
    void OnClickNpcBtn();
    void OnClickRuneBtn();
    // The mission object last reported: the same one, still running, waits for the server's answer. Kept in
    // memory only: a later login holds new mission objects, and the server alone says whether one is done.
    std::weak_ptr<npc::Task> m_reportedTask;
    void PoolReset() override;

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
    void OnReturn() override;
    void OnClose() override;
};

}  // namespace rune
