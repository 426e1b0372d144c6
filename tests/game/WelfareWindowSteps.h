#pragma once
// The welfare window as a player works it in the composed client against the development server: opened from the
// home's welfare button, a label tapped, a row's state read, the reward tip closed; a stage won on the way. Shared by
// the welfare tests.
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "DevServerClient.h"
#include "StepUntil.h"
#include "boot/config/ConfigText.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/battleui/AutoFight.h"
#include "features/home/Window_Home.h"
#include "features/items/Module_Equip.h"
#include "features/items/Window_ItemTip.h"
#include "features/welfare/Module_Welfare.h"
#include "features/welfare/Window_Welfare.h"
#include "net/messages/Records.h"
#include "ui/toolkit/ScrollView.h"

namespace clienttest {

class WelfareWindowSteps : public DevServerClient {
protected:
    using Module_Welfare = welfare::Module_Welfare;
    using Window_Welfare = welfare::Window_Welfare;

    static std::shared_ptr<Module_Welfare> Welfare() { return Module_Welfare::instance(); }
    static std::string Sign(int32_t index) {
        return boot::ConfigText::GetDefalutString(Module_Welfare::kSignText, index);
    }
    // The welfare window from the home's welfare button, once `entries` entries are listed (the day's first entry
    // may have opened it already).
    std::shared_ptr<Window_Welfare> OpenWelfare(std::size_t entries) {
        const auto w = Welfare();
        if (!RunUntil([&] { return w && w->m_allWeflarInfo->size() >= entries && Menu(); })) return nullptr;
        const auto opened = ui::Window::GetOpenedWindow<Window_Welfare>();
        if ((!opened || !opened->actived()) && !Tap(Menu(), "main/top_left/icons/welfare")) return nullptr;
        return Shown<Window_Welfare>();
    }
    // The entry's label, tapped as the player taps it.
    bool ChooseLabel(const std::shared_ptr<Window_Welfare>& w, int32_t id) {
        return RunUntil([&] {
            const auto at = Welfare()->IndexOf(id);
            if (at >= 0) w->m_lableScroll->ScrollToIndex(at, 0);  // only the rows in view are built
            const auto cell = at >= 0 ? w->m_lableScroll->GetNodeByIndex(at) : nullptr;
            const auto button = cell ? cell->gameObject()->GetComponent<engine::Button>() : nullptr;
            if (button) button->Click();
            return Welfare()->m_chooseInfo && Welfare()->m_chooseInfo->id == id;
        });
    }
    static bool LabelHint(const std::shared_ptr<Window_Welfare>& w, int32_t id) {
        const auto at = Welfare()->IndexOf(id);
        const auto cell = at >= 0 ? w->m_lableScroll->GetNodeByIndex(at) : nullptr;
        const auto hint = cell ? cell->gameObject()->Find("hint") : nullptr;
        return hint && hint->activeSelf();
    }
    // A level-up row's claim button (while shown) and its text.
    static std::shared_ptr<engine::Button> RowButton(const std::shared_ptr<Window_Welfare>& w, int row) {
        const auto cell = w->m_levelUpScroll->GetNodeByIndex(row);
        const auto go = cell ? cell->gameObject()->Find("get_Btn") : nullptr;
        return go && go->activeInHierarchy() ? go->GetComponent<engine::Button>() : nullptr;
    }
    static std::string RowText(const std::shared_ptr<Window_Welfare>& w, int row, const char* path) {
        const auto cell = w->m_levelUpScroll->GetNodeByIndex(row);
        const auto go = cell ? cell->gameObject()->Find(path) : nullptr;
        const auto t = go ? go->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : "<none>";
    }
    static std::string RowButtonText(const std::shared_ptr<Window_Welfare>& w, int row) {
        return RowText(w, row, "get_Btn/get_Txt");
    }
    static int8_t RowState(int32_t id, int32_t index) {
        const auto e = Welfare()->Find(id);
        if (!e) return -1;
        for (const auto& r : e->rewardid)
            if (r->index == index) return r->state;
        return -1;
    }
    static bool Claimable(int32_t id, int32_t index) {
        const auto& keys = Welfare()->m_canGet;
        return std::find(keys.begin(), keys.end(), Module_Welfare::ClaimKey(id, index)) != keys.end();
    }
    // Runes are kept in a list of their own.
    static int32_t Held(uint16_t type) {
        const auto bag = items::Module_Equip::instance();
        return items::Module_Equip::GetPropNumber(&bag->List(items::BagCollectionType::RuneProps), type);
    }
    bool Heard(const std::string& text) const { return ServedLog().find(text) != std::string::npos; }
    // The first campaign stage, played and won through the HUD, back home; the fight's failure when it is not.
    std::string WinFirstStage() {
        battleui::AutoFight fight({});
        const bool home = StepUntil(
            [&] {
                fight.Step();
                return fight.done() && Menu() != nullptr;
            },
            [this] { Frame(); }, std::chrono::seconds(240));
        if (!home) return "not back home: " + fight.failure();
        return fight.won() ? std::string() : "the stage was not won";
    }
    // Taps whatever reward tip shows, so that the next one can be seen to show.
    bool TipShownAndClosed() {
        std::shared_ptr<items::Window_ItemTip> tip;
        if (!RunUntil([&] { return (tip = ui::Window::GetOpenedWindow<items::Window_ItemTip>()) && tip->actived(); }))
            return false;
        tip->Hide(true);
        return RunUntil([&] { return !tip->actived(); });
    }
};

}  // namespace clienttest
