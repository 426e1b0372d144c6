/*
 * Gives the chat tests a running client and short ways to play the server's part. SetUp builds on
 * the base fixture: it loads the text tables, takes the two module instances and listens to both.
 * The helpers then build one server message each and hand it to Deliver, and whatever the modules
 * raise in answer collects in the event lists, params, msgs and log for the test to read. Requests
 * queue up in the order they were sent, so a test that checks the next one has to Drain what
 * earlier steps caused.
 */
#pragma once
// The composed client with its chat and friend modules, the bag fixture's scripted game server behind the game
// session, the friend texts, and the events of both modules and the toasts recorded. Server messages go through
// the game session's dispatch, as its frame would deliver them.
#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../items/BagFixture.h"
#include "LoggedLines.h"
#include "core/Platform.h"
#include "features/chat/Module_Chat.h"
#include "features/chat/Module_Friend.h"
#include "features/home/Module_Home.h"
#include "net/messages/Group09_Friend.h"
#include "net/messages/Group13_World.h"

namespace chattest {

using chat::Module_Chat;
using chat::Module_Friend;
using chat::OpenWhichChat;

using namespace std::chrono_literals;

constexpr uint64_t kMe = 1;

class ChatTest : public itemtest::BagTest {
protected:
    void SetUp() override {
        BagTest::SetUp();
        core::Platform::log.Set([this](core::LogSeverity, const std::string& line) { log.push_back(line); });
        boot::ConfigTexts texts;
        texts.name = "config_configtexts";
        for (int32_t table : {216, 400, 10100, 10101}) texts.items.push_back(TextTable(table));
        texts.items.push_back(Texts(Module_Friend::kTexts));
        LoadTables({std::make_shared<engine::ConfigTableAsset>(texts.name, "ConfigText",
                                                               configxml::ConfigExtendedMethods::ToXml(texts))});
        chat = Module_Chat::instance();
        friends = Module_Friend::instance();
        ASSERT_TRUE(chat && friends);
        Listen<Module_Chat>(&chatEvents);
        Listen<Module_Friend>(&friendEvents);
        // Last, so that requests sent during the set-up are not taken for the test's first one.
        Drain();
    }
    void TearDown() override {
        // The fixture's own references go first, so they do not keep the modules alive while the
        // base fixture shuts down.
        chat.reset();
        friends.reset();
        BagTest::TearDown();
    }

    template <class M>
    void Listen(std::vector<std::string>* into) {
        // The list keeps each event in order, repeats included. The two maps are keyed by the
        // event name and shared by both modules, so they hold only the values of the latest event
        // of a name.
        core::EventManager::AddModuleListener(
            core::ModuleEvent::GLOBAL,
            core::Handler::BindEvent<core::ModuleEventOf<M>>(this, into, [this, into](core::ModuleEventOf<M>& e) {
                into->push_back(e.moduleEvent);
                params[e.moduleEvent] = {e.param1, e.param2};
                msgs[e.moduleEvent] = e.msg;
            }));
    }
    static std::shared_ptr<boot::ConfigText> Texts(int32_t table) {
        auto t = TextTable(table);
        (*t->text)[58] = "sent {0}";
        (*t->text)[59] = "got {0}";
        return t;
    }
    // Every request the client has sent so far, pings too, read for a short while and forgotten.
    void Drain() {
        uint16_t id = 0;
        nettest::Bytes bytes;
        pending.clear();
        // The loop ends at the first wait of 200 ms that brings no frame.
        while (server.ReadFrame(id, bytes, std::chrono::milliseconds(200))) {
        }
    }
    // The chat rides on the game session: the announcement names the scripted server itself.
    void ShareGameSession(uint64_t roleId = kMe) {
        Deliver<net::ScWorldServerInfo>([&](net::ScWorldServerInfo& m) {
            // With role 0 the chat logs the fact and sends no handshake.
            m.roleId = roleId;
            m.host = server.host();
            m.port = static_cast<uint16_t>(server.port());
        });
    }
    // Code 0 accepts, and the chat then asks for the private history and the recent contacts; 1
    // refuses and starts the retry schedule; another code such as 5 is only logged.
    void Handshake(int8_t code) {
        Deliver<net::ScWorldSession>([&](net::ScWorldSession& m) { m.code = code; });
    }

    static std::shared_ptr<net::PPlayerInfo> Player(uint64_t roleId, int8_t level = 10, int8_t state = 1) {
        auto p = net::PacketObject::Create<net::PPlayerInfo>();
        p->roleId = roleId;
        p->name = "p" + std::to_string(roleId);
        p->level = level;
        p->state = state;
        return p;
    }
    void FriendList(const std::vector<uint64_t>& ids) {
        Deliver<net::ScFriendList>([&](net::ScFriendList& m) {
            for (uint64_t id : ids) m.friends.push_back(Player(id));
        });
    }
    // The tag picks the channel: "0" is a private line, "2" a team line.
    void Private(uint64_t from, const std::string& content, const std::string& tag = "0") {
        Deliver<net::ScChatPrivate>([&](net::ScChatPrivate& m) {
            m.sendId = from;
            m.tag = tag;
            m.content = content;
        });
    }
    // With leave set the line counts as left while the receiver was offline.
    static std::shared_ptr<net::PMessage> Line(uint64_t from, uint64_t to, const std::string& content, bool leave) {
        auto m = net::PacketObject::Create<net::PMessage>();
        m->from = from;
        m->to = to;
        m->content = content;
        m->leave = leave;
        return m;
    }
    // Also false when there is no home module, so only a true result proves anything about the
    // icon.
    bool FriendIcon() const {
        auto home = home::Module_Home::instance();
        return home && home->GetIconState(home::HomeIcons::Friend, 0);
    }
    static int Count(const std::vector<std::string>& events, const std::string& e) {
        return static_cast<int>(std::count(events.begin(), events.end(), e));
    }
    template <class Q>
    static std::vector<std::string> Contents(const Q& queue) {
        std::vector<std::string> out;
        // A null entry keeps its place as "<null>", so the result is as long as the queue.
        for (const auto& l : queue) out.push_back(l ? l->content : "<null>");
        return out;
    }
    ::testing::AssertionResult Logged(const std::string& part) const { return LoggedIn(log, part); }

    std::shared_ptr<Module_Chat> chat;
    std::shared_ptr<Module_Friend> friends;
    std::vector<std::string> chatEvents, friendEvents;
    std::map<std::string, std::vector<std::any>> params;
    std::map<std::string, std::shared_ptr<net::PacketObject>> msgs;
    std::vector<std::string> log;
};

}  // namespace chattest
