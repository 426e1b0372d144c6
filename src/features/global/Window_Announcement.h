#pragma once
// The announcement window ("window_announcement"): the activities and the notices on two tabs, each a list of
// bulletins with their unread marks, and the selected bulletin's picture, title, texts, an optional picture that
// opens an item tip, and a "Go" button to the feature it names through the window router. Selecting a bulletin
// marks it read.
#include <memory>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/global/Module_Announcement.h"
#include "ui/DataSource.h"
#include "ui/window/Window.h"

namespace global {

class Window_Announcement : public ui::Window {
public:
    static constexpr const char* kName = "window_announcement";
    static constexpr int32_t kTexts = 233;

    std::shared_ptr<engine::Text> m_title, m_activeLabel, m_noticeLabel;
    std::shared_ptr<engine::Toggle> m_activeTab, m_noticeTab;
    std::shared_ptr<engine::GameObject> m_activeHint, m_noticeHint;
    std::shared_ptr<ui::ScrollView> m_activeView, m_noticeView;
    std::shared_ptr<engine::GameObject> m_detail, m_content, m_titleImg, m_bodyImg;
    std::shared_ptr<engine::Text> m_caption, m_titleText, m_body1, m_body2, m_goText;
    std::shared_ptr<engine::Button> m_bodyImgBtn, m_goBtn;

    void Widgets(ui::WidgetBinder& b) override;
    void _ME(core::ModuleEventOf<Module_Announcement>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers() {
        return {UI_ME(Window_Announcement, Module_Announcement)};
    }

    void ActiveBtnClick() { TabShown(true); }
    void NoticeBtnClick() { TabShown(false); }
    void HintShow();
    void ChangeList(const Nooo* bulletin);
    void SetInfo(const Nooo& bulletin);
    // The current "Go" target: feature and tab; feature 0 while the button is hidden.
    std::pair<int32_t, int32_t> goTarget() const { return m_go; }
    // The item whose tip the body picture opens; 0 for none.
    uint16_t pictureItem() const { return m_pictureItem; }

    void PoolReset() override;

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
    void OnReturn() override;

private:
    void TabShown(bool activities);
    void SetAllInfo(const ui::DataSource<Nooo>::Node& row, const Nooo& bulletin);
    void Onclick(const ui::DataSource<Nooo>::Node& row, const Nooo& bulletin);
    void ScrollDetailToTop();
    void RefreshRow(bool activities, int32_t id);

    std::unique_ptr<ui::DataSource<Nooo>> m_activeSource, m_noticeSource;
    std::pair<int32_t, int32_t> m_go{0, -1};
    uint16_t m_pictureItem = 0;
};

}  // namespace global
