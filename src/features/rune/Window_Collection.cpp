/*
 * Shows two pages, each a scroll list whose chosen row also fills the details beside it. A page's
 * Initialize refills a shared vector and refreshes the data source built on it; the source then
 * hands rows to the page's row callback, and the row whose index equals m_CurClickIndex writes the
 * details. A click therefore just changes that index and refreshes the list. The window creates
 * both pages when it opens, swaps them by its two buttons and passes the return to them first.
 * PoolReset replaces the vectors and drops the sources together, since a source keeps working on
 * the vector it was given.
 */
#include "features/rune/Window_Collection.h"

#include <algorithm>

#include "core/Logger.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ToggleGroup.h"
#include "features/global/Module_Global.h"
#include "features/npc/Module_Task.h"
#include "features/npc/NpcInfo.h"
#include "features/rune/RuneAttributeTip.h"
#include "features/rune/RuneImages.h"
#include "net/messages/Records.h"
#include "ui/AtlasHelper.h"
#include "ui/UIDynamicImage.h"
#include "util/TextLookup.h"
#include "util/UiText.h"
#include "features/rune/RuneParts.h"
#include "ui/toolkit/Controls.h"

namespace rune {

namespace {

using util::UiTextFunctions;

struct RowMarks {
    std::shared_ptr<engine::GameObject> none, have, select;
    // The row callbacks leave a row untouched unless all three marks were found, so they can use
    // them without further checks.
    bool complete() const { return none && have && select; }
};
// A missing node gives empty marks, which complete() then refuses.
RowMarks MarksOf(const std::shared_ptr<engine::RectTransform>& node) {
    auto cell = node ? node->gameObject() : nullptr;
    if (!cell) return {};
    return {cell->FindChild("noImage"), cell->FindChild("haveImage"), cell->FindChild("selectBox")};
}

}  // namespace

// ---- the NPC page ----

void Collection_Window_Npc::Widgets(ui::WidgetBinder& b) {
    b(m_NpcScroll, "npc_Panel/scrollView");
    b(m_NpcIcon, "npc_Panel/bg/Image");
    b(m_NpcFullImage, "npc_Panel/npcFullImage");
    b(m_NpcName, "npc_Panel/npcInfo/name");
    b(m_NpcNation, "npc_Panel/npcInfo/nation");
    b(m_NpcFaith, "npc_Panel/npcInfo/faith");
    b(m_NpcFetterValue, "npc_Panel/npcInfo/npcGoodFeelingValue");
    b(m_NpcFetterLevel, "npc_Panel/npcInfo/npcGoodFeelingLevel");
    b(m_NpcFetterState, "npc_Panel/npcInfo/npcGoodFeelingState");
    b(m_NpcFetterStage_0, "npc_Panel/npcInfo/npcGoodFeelingState_0");
    b(m_NpcFetterStage_1, "npc_Panel/npcInfo/npcGoodFeelingState_1");
    b(m_NpcFetterStage_2, "npc_Panel/npcInfo/npcGoodFeelingState_2");
    b(m_NpcFetterStage_0_Flag, "npc_Panel/npcInfo/npcGoodFeelingState_0/onState");
    b(m_NpcFetterStage_1_Flag, "npc_Panel/npcInfo/npcGoodFeelingState_1/onState");
    b(m_NpcFetterStage_2_Flag, "npc_Panel/npcInfo/npcGoodFeelingState_2/onState");
    b(m_NpcDescScroll, "npc_Panel/bg/descreptionList");
    // Bound as a plain toggle group; Initialize casts it to the page navigator, and a layout with
    // another kind of group simply gets no page dots.
    b(m_pageNavigator, "npc_Panel/bg/descreptionList/pageNavigator");
}

int32_t Collection_Window_Npc::IndexOf(const NpcPtr& npc) {
    auto npcs = npc::Module_Npc::instance();
    if (!npcs || !npc) return -1;
    const auto& all = npcs->allNpcs();
    // Matched by npcId and not by pointer, and against the module's present list, so an NPC is
    // still found when its message object has been replaced.
    const auto it =
        std::find_if(all.begin(), all.end(), [&](const NpcPtr& n) { return n && n->npcId() == npc->npcId(); });
    return it == all.end() ? -1 : static_cast<int32_t>(it - all.begin());
}

bool Collection_Window_Npc::Initialize(const ui::WindowArgs& p) {
    auto npcs = npc::Module_Npc::instance();
    *m_npcs = npcs ? npcs->allNpcs() : std::vector<NpcPtr>{};
    // Built once and kept while the page is closed and reopened: later calls change the contents
    // of the shared vector and refresh this same source.
    if (!m_Npclist)
        m_Npclist = std::make_unique<ui::DataSource<NpcPtr>>(
            m_npcs, m_NpcScroll, [this](const auto& rt, const NpcPtr& n) { OnSetData(rt, n); },
            [this](const auto& rt, const NpcPtr& n) { OnClick(rt, n); });
    if (!m_NpcDescList) {
        m_NpcDescList = std::make_unique<ui::DataSource<std::string>>(m_pages, m_NpcDescScroll,
                                                                      [this](const auto& rt, const std::string& t) {
                                                                          OnSetNpcDescData(rt, t);
                                                                      });
        // A dot a page of the biography, copied from the navigator's hidden dot.
        if (const auto nav = std::dynamic_pointer_cast<ui::PageNavigator>(m_pageNavigator)) {
            if (const auto dot = nav->gameObject()->FindChild("dot"))
                nav->templateRect(dot->GetComponent<engine::RectTransform>());
            nav->SetView(m_NpcDescScroll);
        }
    }
    // An empty town list leaves the details as they are.
    if (m_CurClickIndex == -1 && !m_npcs->empty()) m_curNpc = m_npcs->front();
    // Refreshing the rows is also what fills the details, through the chosen row in OnSetData; the
    // biography has a list of its own and is set separately.
    m_Npclist->UpdateItems();
    SetNpcBiography();
    return SubWindowOf<Window_Collection>::Initialize(p);
}

void Collection_Window_Npc::OnSetData(const std::shared_ptr<engine::RectTransform>& node, const NpcPtr& npc) {
    const auto marks = MarksOf(node);
    if (!marks.complete() || !npc) return;
    SetOn(marks.none, false);
    SetOn(marks.have, true);
    const int32_t index = IndexOf(npc);
    // Until something is chosen, the first row bound takes the choice, which makes its details
    // appear without a click.
    if (m_CurClickIndex == -1) m_CurClickIndex = index;
    const bool chosen = index == m_CurClickIndex;
    SetOn(marks.select, chosen);
    if (!chosen) return;
    if (m_NpcIcon) ui::AtlasHelper::SetShared(m_NpcIcon, npc->icon());
    if (const auto& info = npc->npcInfo()) {
        UiTextFunctions::SetText(m_NpcName, info->name);
        UiTextFunctions::SetText(m_NpcNation, info->nation);
        UiTextFunctions::SetText(m_NpcFaith, info->belief);
    }
    UiTextFunctions::SetText(m_NpcFetterValue, std::to_string(npc->nowFetterValue()));
    UiTextFunctions::SetText(m_NpcFetterLevel, std::to_string(npc->fetterLv()));
    UiTextFunctions::SetText(m_NpcFetterState, npc->curLvName());
    // The double remainder keeps the result in 0 to 2 even for a negative level. The stages repeat
    // every three levels: level 4 gives 1 and lights the first flag, level 5 gives 2 and lights
    // the second, level 6 gives 0 and lights the third.
    const int32_t r = ((npc->fetterLv() % 3) + 3) % 3;
    SetOn(m_NpcFetterStage_0_Flag, r == 1);
    SetOn(m_NpcFetterStage_1_Flag, r == 2);
    SetOn(m_NpcFetterStage_2_Flag, r == 0);
    const auto names = npc->belongStageName();
    // All three captions are set together or not at all; a shorter list of names leaves the
    // earlier ones standing.
    if (names.size() > 2) {
        UiTextFunctions::SetText(m_NpcFetterStage_0, names[0]);
        UiTextFunctions::SetText(m_NpcFetterStage_1, names[1]);
        UiTextFunctions::SetText(m_NpcFetterStage_2, names[2]);
    }
}

void Collection_Window_Npc::OnClick(const std::shared_ptr<engine::RectTransform>&, const NpcPtr& npc) {
    if (!npc) return;
    // The index must be set before the refresh, because each row compares itself with it to decide
    // on the selection box and the details.
    m_CurClickIndex = IndexOf(npc);
    if (m_Npclist) m_Npclist->UpdateItems();
    m_curNpc = npc;
    SetNpcBiography();
}

void Collection_Window_Npc::SetNpcBiography() {
    // Cleared first, so an NPC without a record or a text shows no pages instead of the previous
    // NPC's.
    m_pages->clear();
    if (m_curNpc && m_curNpc->npcInfo()) {
        const int32_t id = m_curNpc->npcInfo()->biography;
        // The text is copied into the vector the list already reads; pointing m_pages at another
        // vector would leave the list on the old one.
        if (const auto* texts = util::TextSource::Find(id)) *m_pages = *texts;
        else
            core::Logger::LogWarning("Collection_Window_Npc: no biography text {0} for NPC {1}", id, m_curNpc->npcId());
    }
    if (m_NpcDescList) m_NpcDescList->UpdateItems();
    const auto nav = m_pageNavigator ? m_pageNavigator->gameObject() : nullptr;
    const auto first = nav ? nav->FindChild("0") : nullptr;
    // A new biography starts at its first page, whose dot is the navigator's child named "0";
    // without this the page of the previous NPC would stay marked.
    if (const auto toggle = first ? first->GetComponent<engine::Toggle>() : nullptr) toggle->SetIsOn(true);
}

void Collection_Window_Npc::OnSetNpcDescData(const std::shared_ptr<engine::RectTransform>& node,
                                             const std::string& text) {
    auto row = node ? node->gameObject() : nullptr;
    if (auto label = row ? row->GetComponent<engine::Text>() : nullptr) label->SetText(text);
}

void Collection_Window_Npc::PoolReset() {
    // The sources go together with the vectors they read, and Initialize builds new ones on the
    // new vectors. The choice returns to -1, so the next use starts at the first NPC again.
    m_Npclist.reset();
    m_NpcDescList.reset();
    m_npcs = std::make_shared<std::vector<NpcPtr>>();
    m_pages = std::make_shared<std::vector<std::string>>();
    m_curNpc.reset();
    m_CurClickIndex = -1;
    SubWindowOf<Window_Collection>::PoolReset();
}

// ---- the rune codex page ----

void Collection_Window_Rune::Widgets(ui::WidgetBinder& b) {
    b(m_RuneScroll, "rune_Panel/scrollView");
    b(m_RuneFullImage, "rune_Panel/bigImage");
    b(m_RuneIconImage, "rune_Panel/descreption1/Image");
    b(m_RuneName, "rune_Panel/descreption1/name");
    b(m_RuneDescriptionText, "rune_Panel/descreption1/descreption");
    b(m_TwoSuitDescriptionText, "rune_Panel/descreption2/attributeSuit2_text");
    b(m_FourSuitDescriptionText, "rune_Panel/descreption2/attributeSuit4_text");
}

int32_t Collection_Window_Rune::IndexOf(const Entry& data) const {
    if (!data) return -1;
    // Entries are matched by item type, which is enough because the codex holds one entry per
    // suit, not one per owned rune.
    const auto it = std::find_if(m_entries->begin(), m_entries->end(),
                                 [&](const Entry& e) { return e && e->itemtypeId == data->itemtypeId; });
    return it == m_entries->end() ? -1 : static_cast<int32_t>(it - m_entries->begin());
}

bool Collection_Window_Rune::Initialize(const ui::WindowArgs& p) {
    auto codex = Module_Collection::instance();
    *m_entries = codex ? codex->GetUIRuneData() : std::vector<Entry>{};
    if (!m_RuneDataSource)
        m_RuneDataSource = std::make_unique<ui::DataSource<Entry>>(
            m_entries, m_RuneScroll, [this](const auto& rt, const Entry& d) { OnSetRuneItem(rt, d); },
            [this](const auto& rt, const Entry& d) { OnClickBigRune(rt, d); });
    // The entries were read from the codex again just above, so a rune gained since the last
    // opening shows as owned now.
    m_RuneDataSource->UpdateItems();
    return SubWindowOf<Window_Collection>::Initialize(p);
}

void Collection_Window_Rune::OnSetRuneItem(const std::shared_ptr<engine::RectTransform>& node, const Entry& data) {
    const auto marks = MarksOf(node);
    if (!marks.complete() || !data) return;
    SetOn(marks.none, !data->isOwnItem());
    SetOn(marks.have, data->isOwnItem());
    const int32_t index = IndexOf(data);
    // The first owned entry bound is chosen; an unowned one only by a click.
    if (m_CurClickIndex == -1 && data->isOwnItem()) m_CurClickIndex = index;
    const bool chosen = index == m_CurClickIndex;
    SetOn(marks.select, chosen);
    if (!chosen) return;
    // A name that is not plain is not loaded, and the picture shown before stays.
    if (m_RuneFullImage && IsPlainImageName(data->fullImage()))
        ui::UIDynamicImage::LoadImage(m_RuneFullImage, data->fullImage(), nullptr, true);
    UiTextFunctions::SetText(m_RuneName, data->itemName);
    if (m_RuneIconImage) ui::AtlasHelper::SetRune(m_RuneIconImage, data->iconId());
    if (const auto text = util::TextLookupFunctions::TryGetEntry(data->descId, 0))
        UiTextFunctions::SetText(m_RuneDescriptionText, WithLineBreaks(*text));
    // Both lit flags are false: the codex describes the suit, whatever the player wears.
    ShowSuiteWords(data->suite(), m_TwoSuitDescriptionText, m_FourSuitDescriptionText, false, false, true);
}

void Collection_Window_Rune::OnClickBigRune(const std::shared_ptr<engine::RectTransform>&, const Entry& data) {
    if (!data) return;
    // A click may also choose an entry that is not owned, which the automatic choice in
    // OnSetRuneItem passes over.
    m_CurClickIndex = IndexOf(data);
    if (m_RuneDataSource) m_RuneDataSource->UpdateItems();
}

void Collection_Window_Rune::ShowSuiteWords(uint16_t suite, const std::shared_ptr<engine::Text>& twoText,
                                            const std::shared_ptr<engine::Text>& fourText, bool isTwo, bool isFour,
                                            bool isInBigShowPanel) {
    RuneAttributeTip::ShowSuiteWords(suite, twoText, fourText, isTwo, isFour, isInBigShowPanel);
}

void Collection_Window_Rune::PoolReset() {
    m_RuneDataSource.reset();
    m_entries = std::make_shared<std::vector<Entry>>();
    m_CurClickIndex = -1;
    SubWindowOf<Window_Collection>::PoolReset();
}

// ---- the window ----

void Window_Collection::Widgets(ui::WidgetBinder& b) {
    b(m_npcPanel, "npc_Panel");
    b(m_runePanel, "rune_Panel");
    b(m_npcBtn, "0");
    b(m_runeBtn, "1");
}

void Window_Collection::OnOpen() {
    const auto me = std::static_pointer_cast<Window_Collection>(shared_from_this());
    if (m_npcPanel)
        m_collection_NpcPanel =
            ui::SubWindowBase::CreateSubWindow<Collection_Window_Npc, Window_Collection>(me, m_npcPanel);
    if (m_runePanel)
        m_collection_RunePanel =
            ui::SubWindowBase::CreateSubWindow<Collection_Window_Rune, Window_Collection>(me, m_runePanel);
    const auto hook = [this](const std::shared_ptr<engine::Button>& b, void (Window_Collection::*f)(),
                             const char* name) {
        if (!b) return;
        // A window can be opened more than once, and listeners left from the last opening would
        // run the same handler twice per click.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([this, f] { (this->*f)(); }, this, name);
    };
    hook(m_npcBtn, &Window_Collection::OnClickNpcBtn, "OnClickNpcBtn");
    hook(m_runeBtn, &Window_Collection::OnClickRuneBtn, "OnClickRuneBtn");
}

void Window_Collection::OnBecameVisible(bool, bool, const ui::WindowArgs&) {
    if (auto codex = Module_Collection::instance()) {
        codex->InitRuneData();
        codex->SendHistoryRune();
    }
    global::Module_Global::ShowGlobalLayerDefault(1, false);
}

void Window_Collection::OnClickNpcBtn() {
    if (m_collection_NpcPanel) m_collection_NpcPanel->Initialize();
    if (m_collection_RunePanel) m_collection_RunePanel->UnInitialize(true);
}

void Window_Collection::OnClickRuneBtn() {
    if (m_collection_RunePanel) m_collection_RunePanel->Initialize();
    if (m_collection_NpcPanel) m_collection_NpcPanel->UnInitialize(true);
    // The mission is reported once while it runs; the server decides whether it is done.
    auto tasks = npc::Module_Task::instance();
    // Without a task module the task is null as well, so the test below also protects the later
    // use of tasks.
    const auto task = tasks ? tasks->GetTask(kRunePageMission) : nullptr;
    // Compared by object: a mission object already reported is skipped, while a new object for the
    // same mission is reported again. An expired weak pointer locks to null and so cannot equal
    // the task, which is not null here.
    if (!task || task->taskState() == npc::EnumTaskState::Stop || m_reportedTask.lock() == task) return;
    m_reportedTask = task;
    tasks->SendTaskFinish(kRunePageMission);
}

void Window_Collection::OnReturn() {
    // A page that handles the return itself answers true, and the window then stays open; the
    // window closes by its own return when both pages decline.
    if (m_collection_NpcPanel && m_collection_NpcPanel->OnReturn()) return;
    if (m_collection_RunePanel && m_collection_RunePanel->OnReturn()) return;
    ui::Window::OnReturn();
}

void Window_Collection::OnClose() {
    // Destroyed before the pointers are dropped, so that each page can end its own work while the
    // window still holds it.
    if (m_collection_NpcPanel) m_collection_NpcPanel->Destroy();
    if (m_collection_RunePanel) m_collection_RunePanel->Destroy();
    m_collection_NpcPanel.reset();
    m_collection_RunePanel.reset();
}

void Window_Collection::PoolReset() {
    m_collection_NpcPanel.reset();
    m_collection_RunePanel.reset();
    m_reportedTask.reset();
    ui::Window::PoolReset();
}

}  // namespace rune
