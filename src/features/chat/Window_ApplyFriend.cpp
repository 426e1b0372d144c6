/*
 * Shows one player's card and lets the user send that player a friend request. The card's data is
 * not kept in the window: Shown reads it from the chase module whenever it is needed,
 * OnBecameVisible copies it into the widgets, and OnHide drops the record. Replies come back
 * through _ME, which closes the window and shows a short message.
 */
#include "features/chat/Window_ApplyFriend.h"

#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "core/text/Format.h"
#include "features/chase/Module_Chase.h"
#include "features/chat/HeadBoxFriend.h"
#include "features/chat/Module_Avatar.h"
#include "features/global/Module_Global.h"
#include "features/player/Module_Set.h"
#include "net/messages/Group09_Friend.h"
#include "ui/AtlasHelper.h"
#include "util/UiText.h"
#include "features/chat/ChatParts.h"

namespace chat {

namespace {}  // namespace

// Yields null when the module, its record or the record's playerInfo is missing, so callers test
// the one result.
std::shared_ptr<net::PPlayerInfo> Window_ApplyFriend::Shown() {
    const auto c = chase::Module_Chase::instance();
    return c && c->LastComrade ? c->LastComrade->playerInfo : nullptr;
}

void Window_ApplyFriend::Widgets(ui::WidgetBinder& b) {
    b(addButton, "person_frame/invite_btn");
    b(closeButton, "person_frame/titled_bg/close_btn");
    b(name, "person_frame/content/infoList/name_Txt");
    b(level, "person_frame/content/infoList/level_Txt");
    b(introduce, "person_frame/content/individual/Text");
    b(protoHint, "person_frame/content/frameInside/framePro");
    b(Head_img, "person_frame/content/bg/mask");
}

void Window_ApplyFriend::OnOpen() {
    isFullScreen = false;
    if (const auto texts = boot::ConfigManager::Get<boot::ConfigText>(kTexts)) {
        const auto at = [&](const char* path) {
            const auto go = gameObject()->Find(path);
            return go ? go->GetComponent<engine::Text>() : nullptr;
        };
        SetText(at("person_frame/titled_bg/title_Txt"), (*texts)[0]);
        SetText(at("person_frame/invite_btn/Image"), (*texts)[1]);
    }
    if (addButton) {
        // Removing this window's own listeners first keeps a second OnOpen on the same object from
        // sending the request twice per tap.
        addButton->onClick.RemoveListeners(this);
        addButton->onClick.AddListener(
            [] {
                // Looked up at the tap, not captured at open, so the request goes to the player on
                // record at that moment.
                const auto p = Shown();
                if (const auto f = Module_Friend::instance(); f && p) f->SendAddMes(p->roleId);
            },
            this, "Add");
    }
    if (closeButton) {
        closeButton->onClick.RemoveListeners(this);
        closeButton->onClick.AddListener([this] { Hide(false, false, 1.0f); }, this, "Close");
    }
}

void Window_ApplyFriend::OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) {
    ui::Window::OnBecameVisible(oldState, forward, args);
    const auto p = Shown();
    // Without a record the widgets keep whatever they showed before.
    if (!p) return;
    SetText(name, p->name);
    SetText(level, util::FormatFunctions::Format("LV.{0}", p->level));
    SetText(introduce, player::Module_Set::SetSignTxt(p->intro));
    if (protoHint) ui::AtlasHelper::SetShared(protoHint, "ui_invitefriend_" + std::to_string(p->proto));
    if (Head_img) {
        Module_Avatar::SetClassAvatar(Head_img, p->proto, false, p->gender);
        // The head box belongs on the parent of the mask, not on the masked picture.
        // GetOrAddComponent reuses the one from an earlier showing.
        const auto parent = Head_img->transform() ? Head_img->transform()->parent() : nullptr;
        if (const auto frame = parent ? parent->gameObject() : nullptr)
            frame->GetOrAddComponent<headBoxFriend>()->HeadBox(p->headBox);
    }
}

void Window_ApplyFriend::OnHide(bool forward) {
    ui::Window::OnHide(forward);
    if (const auto c = chase::Module_Chase::instance()) c->LastComrade = nullptr;
}

void Window_ApplyFriend::_ME(core::ModuleEventOf<Module_Friend>& e) {
    // The prompt lives on once closed: only a shown prompt speaks of the helper.
    if (!actived()) return;
    if (e.moduleEvent == Module_Friend::EventFriendAddApply) {
        const auto reply = std::dynamic_pointer_cast<net::ScFriendAddApply>(e.msg);
        // A refused request leaves the prompt open, so the user can tap again.
        if (!reply || reply->result != 0) return;
        Hide(false, false, 1.0f);
        global::Module_Global::ShowMessage(kTexts, 2);
    } else if (e.moduleEvent == Module_Friend::EventFriendAgree) {
        // Needs no look at the message: this event closes the prompt whatever it carries.
        Hide(false, false, 1.0f);
        global::Module_Global::ShowMessage(kTexts, 3);
    }
}

}  // namespace chat
