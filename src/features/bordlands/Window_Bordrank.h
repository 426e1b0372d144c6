#pragma once
// The bordlands rank window over the bordlands window: the personal rank of the bordlands and the union integral
// rank, chosen by two toggles, each a scrolling list above a fixed row with the player's own entry.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ModuleEvent.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/bordlands/BorderRankData.h"
#include "features/bordlands/Module_Bordlands.h"
#include "net/messages/Records.h"
#include "ui/DataSource.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/Window.h"

namespace bordlands {

// One rank row: name, integral, bounty, and the rank as a top-three icon, a number or the unranked note.
class RefreshIntergl {
public:
    static constexpr const char* kRankSprites[] = {"ui_bordland_ranklevel_01", "ui_bordland_ranklevel_02",
                                                   "ui_bordland_ranklevel_03"};
    std::shared_ptr<engine::Text> m_name, m_intergl, m_icon, m_dataNormal, m_dataNo;
    std::shared_ptr<engine::Image> m_dataBefor;

    explicit RefreshIntergl(const std::shared_ptr<engine::GameObject>& row) { Get(row); }
    void Get(const std::shared_ptr<engine::GameObject>& row);
    void SetPersonInfo(const std::shared_ptr<BorderRankData>& info);
    void SetUnionInfo(const std::shared_ptr<net::PUnionIntegralInfo>& info,
                      const std::vector<std::shared_ptr<net::PUnionIntegralInfo>>& list);
    // A union boss damage row, ranked by the last place of its role in the damage list (the one whose damage the own
    // row shows); the coin text keeps what it had.
    void SetUnionHurt(const std::shared_ptr<net::PPlayerHurt>& info,
                      const std::vector<std::shared_ptr<net::PPlayerHurt>>& list);
    void ShowRank(int32_t index);
};

class Window_Bordrank : public ui::Window {
public:
    static constexpr const char* kName = "window_bordrank";
    using PersonList = std::shared_ptr<std::vector<std::shared_ptr<BorderRankData>>>;
    using UnionList = std::shared_ptr<std::vector<std::shared_ptr<net::PUnionIntegralInfo>>>;

    std::shared_ptr<engine::Button> m_closeBtn;
    std::shared_ptr<engine::Toggle> m_personBtn, m_unionBtn;
    std::shared_ptr<engine::Text> m_nameTxt;
    std::shared_ptr<engine::GameObject> m_selfdataObj, m_selfdataNull, m_unionPlane, m_personPlane;
    std::shared_ptr<ui::ScrollView> m_unionScroll, m_personScroll;
    PersonList m_personItems = std::make_shared<std::vector<std::shared_ptr<BorderRankData>>>();
    UnionList m_unionItems = std::make_shared<std::vector<std::shared_ptr<net::PUnionIntegralInfo>>>();
    std::unique_ptr<ui::DataSource<std::shared_ptr<BorderRankData>>> m_personData;
    std::unique_ptr<ui::DataSource<std::shared_ptr<net::PUnionIntegralInfo>>> m_unionData;

    void Widgets(ui::WidgetBinder& b) override;
    void _ME(core::ModuleEventOf<Module_Bordlands>& e);
    // The union module's integral answers: the list (`all`) or the own union's record.
    void OnUnionIntegrals(bool all);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();

    void SetNormal();
    void SetPersonNormal();
    void SetUnionNormal();
    void RefreshPersonList();
    void InitializeText();
    void PoolReset() override;

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
};

}  // namespace bordlands
