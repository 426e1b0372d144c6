#pragma once
// The mailbox ("window_mailbox"): the mail list with its "n/100" counter on the left, the shown mail's title, date,
// sender, body and attachment cells in the centre, collecting the shown mail, collecting everything through a
// panel that lists what waits, and deleting the finished mails after a confirmation. All state is the mail
// module's; the window keeps only the selected row.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/ModuleEvent.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/mail/Module_Mailbox.h"
#include "net/messages/Records.h"
#include "ui/DataSource.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/Window.h"

namespace mail {

class Window_Mailbox : public ui::Window {
public:
    static constexpr const char* kName = "window_mailbox";
    static constexpr int32_t kPublicTexts = 200, kLabyrinthTexts = 201, kMailTexts = 206;

    // One list row's children, found by name each time the row is bound.
    struct MailItem {
        std::shared_ptr<engine::GameObject> alreadyGet, noGet, readTran, noReadTran, selectImage;
        std::shared_ptr<engine::Text> title, attachment, remainingTime;
        explicit MailItem(const std::shared_ptr<engine::GameObject>& row);
    };

    std::shared_ptr<engine::GameObject> nothing, awardGoods, itemObj, deleteTip, noticeTip;
    std::shared_ptr<ui::ScrollView> view, itemList;
    std::shared_ptr<engine::Text> mailTitle, mailTitleTime, mailSender, mailContent, mailNumber, getAllNum;
    std::shared_ptr<engine::Button> getBtn, sureBtn, unsureBtn, getAll, deleteRead, getSureBtn, noGetBtn, closeBtn;

    int32_t selectIndex = 0;

    void Widgets(ui::WidgetBinder& b) override;
    void _ME(core::ModuleEventOf<Module_Mailbox>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers() { return {UI_ME(Window_Mailbox, Module_Mailbox)}; }

    void OnMailClick(const std::shared_ptr<net::PMail>& mail);
    void OnClick(const std::shared_ptr<net::PMail>& mail);
    void OnClickGetAllBtn();
    void OnDeleteAllRead();
    void SetButtonEnable();

    // The row's remaining-time figures: whole days and hours left of `limitDays` after the send time, never
    // below 0.
    static std::pair<int64_t, int64_t> RemainingDaysHours(int64_t sendLocal, int64_t nowLocal, int32_t limitDays);
    // The labyrinth mail's body from "id-A-result-B"; none when the labyrinth is unknown (logged).
    static std::optional<std::string> LabyrinthBody(const std::string& content);

    void PoolReset() override;

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
    void OnReturn() override;

private:
    using MailList = std::shared_ptr<std::vector<std::shared_ptr<net::PMail>>>;
    using ItemList = std::shared_ptr<std::vector<std::shared_ptr<net::PItem2>>>;

    void IniteText();
    void OnSetItemInfo(const std::shared_ptr<engine::GameObject>& row, const std::shared_ptr<net::PMail>& mail);
    void OnSetItems(const std::shared_ptr<engine::GameObject>& cell, const std::shared_ptr<net::PItem2>& item);
    void OnGetGoods(const std::shared_ptr<net::PMail>& mail);
    void OnCollected(uint64_t mailId);
    void Refill();

    MailList m_mails = std::make_shared<std::vector<std::shared_ptr<net::PMail>>>();
    ItemList m_items = std::make_shared<std::vector<std::shared_ptr<net::PItem2>>>();
    std::unique_ptr<ui::DataSource<std::shared_ptr<net::PMail>>> dataSource;
    std::unique_ptr<ui::DataSource<std::shared_ptr<net::PItem2>>> data;
};

}  // namespace mail
