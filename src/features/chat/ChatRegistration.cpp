/*
 * Registers the chat, friend and avatar modules with their table, components and windows, then
 * fills the service hooks through which other features reach them. The hooks capture nothing and
 * look the module up with instance() at each call, so they may be set before a module exists and
 * fall back to doing nothing or to an empty answer. RegisterChat does the setup; ResetChat only
 * drops the avatar cache.
 */
#include "features/chat/ChatRegistration.h"

#include <utility>

#include "boot/config/ConfigManager.h"
#include "core/Game.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "features/battleui/AvatarCombat.h"
#include "features/chase/Window_Chase.h"
#include "features/chat/ChatMes.h"
#include "features/chat/Chatclick.h"
#include "features/chat/FriendConfigs.h"
#include "features/chat/FriendRows.h"
#include "features/chat/HeadBoxFriend.h"
#include "features/chat/Module_Avatar.h"
#include "features/chat/Module_Chat.h"
#include "features/chat/Module_Friend.h"
#include "features/chat/Window_ApplyFriend.h"
#include "features/chat/Window_Chat.h"
#include "features/chat/Window_Friend.h"
#include "features/global/Module_Announcement.h"
#include "features/global/Module_Global.h"
#include "features/home/Window_Home.h"
#include "features/login/Module_Login.h"
#include "features/login/SdkManager.h"
#include "features/team/Module_AwakeMatch.h"
#include "level/battle/BattleServices.h"
#include "ui/text/Chathyperlink.h"
#include "ui/window/Window.h"
#include "ui/window/WindowRegistration.h"

namespace chat {

namespace {

// Hooks for the home, global, login, battle HUD and team features. Those features declare the
// slots and call them; the chat side supplies the functions, so the callers need not know the chat
// modules.
void BindChatServices() {
    home::Window_Home::Services::takeAssistFriendPoints.Set([]() -> int32_t {
        const auto f = Module_Friend::instance();
        if (!f) return 0;
        // Hands the points over once: with 5 waiting, the first call returns 5 and leaves 0, so a
        // second call returns 0 until more arrive.
        return std::exchange(f->offlineGetFriendPoint, 0);
    });
    global::Module_Global::Services::sysChatMes.Set([](const std::string& content) {
        if (auto c = Module_Chat::instance()) c->SysChatMes(content);
    });
    // The HUD's portraits are the class portraits.
    battleui::AvatarCombat::classAvatar.Set(
        [](const std::shared_ptr<engine::Image>& image, const std::shared_ptr<combat::Creature>& c) {
            Module_Avatar::SetClassAvatar(image->gameObject(), c, false);
        });
    // The window router sets the friend list and the chat up before their windows open.
    global::Module_Announcement::Services::prepare.Set([](int32_t type, int32_t) {
        if (type == 6) {
            if (auto friends = Module_Friend::instance()) friends->m_friendOpenType = OpenFriendType::Normal;
        } else if (type == 7) {
            if (auto chat = Module_Chat::instance()) chat->opChatType = OpenWhichChat::WorldChat;
        }
    });
    global::Module_Global::Services::friendRow.Set([](const std::shared_ptr<engine::GameObject>& row,
                                                      const std::shared_ptr<net::PPlayerInfo>& player, int32_t relation,
                                                      int32_t addPoint, int32_t type, int32_t index, int32_t sub) {
        if (!row) return;
        SourceFriendInfo source(player);
        // A negative relation, such as -1, means the caller gives none, and the value
        // SourceFriendInfo set from the player stays. Zero and above replace it.
        if (relation >= 0) source.Relation = static_cast<CommonRelation>(relation);
        source.addPoint = addPoint;
        // A row used again keeps its one FriendPrecast and gets new data, instead of collecting a
        // second component.
        row->GetOrAddComponent<FriendPrecast>()->DelayAddData(source, type, index, sub);
    });
    global::Module_Announcement::Services::hideChatWindow.Set([] {
        if (auto c = Module_Chat::instance()) c->HideChatWindow();
    });
    login::Module_Login::disconnectChat.Set([] {
        // Disconnect is called only on a live connection, so a logout without chat passes through
        // quietly.
        if (auto c = Module_Chat::instance(); c && c->connected()) c->Disconnect();
    });
    using Team = team::Module_AwakeMatch::Services;
    Team::sendFriendMessage.Set([](const std::string& content, int32_t type, uint64_t roleId, int32_t tag) {
        if (auto c = Module_Chat::instance()) c->SendFriendMessage(content, type, roleId, tag);
    });
    Team::clearTeamChat.Set([] {
        if (auto c = Module_Chat::instance()) c->ClearTeamChat();
    });
    Team::openTeamChat.Set([] {
        auto c = Module_Chat::instance();
        if (!c) return;
        // The channel is chosen before the window is requested, so the chat window can find it set
        // when it opens.
        c->opChatType = OpenWhichChat::TeamChat;
        ui::Window::ShowAsync("window_chat");
    });
}

// Friend lookups for battle rooms, the login SDK and the chase window. Without the friend module
// they answer with an empty list or false, so callers need no check of their own.
void BindFriendServices() {
    level::battle::RoomServices::friendList.Set([] {
        auto f = Module_Friend::instance();
        return f ? f->FriendList() : std::vector<std::shared_ptr<net::PPlayerInfo>>{};
    });
    login::SdkManager::friendRoleIds.Set([] {
        std::vector<uint64_t> ids;
        if (auto f = Module_Friend::instance())
            for (const auto& p : f->FriendList())
                if (p) ids.push_back(p->roleId);
        return ids;
    });
    chase::Window_Chase::Services::isFriend.Set([](uint64_t roleId) {
        auto f = Module_Friend::instance();
        return f && f->IsFriend(roleId);
    });
}

}  // namespace

// Meant for startup, before a chat window or a chat line is created, since both rely on the types
// registered here.
void RegisterChat() {
    core::Game::RegisterModule<Module_Chat>("module_chat");
    core::Game::RegisterModule<Module_Friend>("module_friend");
    core::Game::RegisterModule<Module_Avatar>("module_avatar");
    boot::ConfigManager::RegisterTable<FriendTops>();
    engine::ComponentRegistry::RegisterOnce<Chatclick>({});
    engine::ComponentRegistry::RegisterOnce<headBoxFriend>({});
    engine::ComponentRegistry::RegisterOnce<ChatMes>({});
    engine::ComponentRegistry::RegisterOnce<FriendPrecast>({});
    engine::ComponentRegistry::RegisterOnce<ApplyFriendInfo>({});
    ui::RegisterWindow<Window_Chat>(Window_Chat::kName);
    ui::RegisterWindow<Window_Friend>(Window_Friend::kName);
    ui::RegisterWindow<Window_ApplyFriend>(Window_ApplyFriend::kName);
    BindChatServices();
    BindFriendServices();
    // The check keeps a text that is set up twice from getting two Chatclick components.
    // ChatMes::caht_show only looks for an existing Chatclick to set its allowed link kinds and
    // sender; it does not add one.
    ui::Chathyperlink::addLinkActions.Set([](const std::shared_ptr<engine::GameObject>& go) {
        if (go && !go->GetComponent<Chatclick>()) go->AddComponent<Chatclick>();
    });
}

// Modules, windows and hooks stay registered, so RegisterChat need not run again afterwards.
void ResetChat() { Module_Avatar::ClearCache(); }

}  // namespace chat
