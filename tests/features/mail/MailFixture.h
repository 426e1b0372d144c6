/*
 * Drives a real mail module through delivered server messages and checks what it does in return. A
 * test delivers a list, a new mail or a reply, then compares the module's list and attachment
 * summary, the recorded events and log lines, and the requests that reach the server. Requests are
 * read one after another from the same stream, so each check takes the next one, and Drain has to
 * drop those a test does not care about. Recorded events and log lines pile up from SetUp to the
 * end of the test.
 */
#pragma once
// The composed client with its mail module behind the bag fixture's scripted game server: the mail texts, the
// mail module's events recorded, and mails made to order. The own role is of class 3, so that of the bag
// fixture's items 3003 and 4001 are its own and 3002 (class 1) is not.
#include <any>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../items/BagFixture.h"
#include "LoggedLines.h"
#include "core/Platform.h"
#include "features/mail/Module_Mailbox.h"
#include "net/messages/Group05_System.h"

namespace mailtest {

using mail::Module_Mailbox;

class MailTest : public itemtest::BagTest {
protected:
    void SetUp() override {
        BagTest::SetUp();
        // The sink is replaced after the base set-up, so the lines Logged searches are those
        // written from here on.
        core::Platform::log.Set([this](core::LogSeverity, const std::string& line) { log.push_back(line); });
        boot::ConfigTexts texts;
        texts.name = "config_configtexts";
        for (int32_t table : {200, 201, 206, 216, 400, 10100, 10101}) texts.items.push_back(TextTable(table));
        LoadTables({std::make_shared<engine::ConfigTableAsset>(texts.name, "ConfigText",
                                                               configxml::ConfigExtendedMethods::ToXml(texts))});
        Role(1, 1, 3);
        mailbox = Module_Mailbox::instance();
        ASSERT_TRUE(mailbox);
        core::EventManager::AddModuleListener(core::ModuleEvent::GLOBAL,
                                              core::Handler::BindEvent<core::ModuleEventOf<Module_Mailbox>>(
                                                  this, &mailEvents, [this](core::ModuleEventOf<Module_Mailbox>& e) {
                                                      // The list keeps each raise in order, so Count can
                                                      // tell one raise from two, while the map below keeps
                                                      // just the latest parameter of each event.
                                                      mailEvents.push_back(e.moduleEvent);
                                                      mailParams[e.moduleEvent] = e.param1;
                                                  }));
        // Requests sent while setting up are dropped, so that the first Sent of a test sees the
        // test's own request.
        Drain();
    }
    void TearDown() override {
        // The fixture's reference goes before the base tears the client down, so the module is not
        // kept alive by it past that point.
        mailbox.reset();
        BagTest::TearDown();
    }

    // Reads until 200 ms pass without a frame, so each call costs at least that wait. It also
    // empties pending, since a frame left there would otherwise outlive the drain.
    void Drain() {
        uint16_t id = 0;
        nettest::Bytes bytes;
        pending.clear();
        while (server.ReadFrame(id, bytes, std::chrono::milliseconds(200))) {
        }
    }

    using Items = std::vector<std::pair<uint16_t, uint32_t>>;
    // The defaults make an unread, uncollected mail. isGet stays 0 even when no items are given,
    // and the module counts such a mail as waiting to be collected.
    static std::shared_ptr<net::PMail> Mail(uint64_t id, uint32_t time, const Items& items = {}, int8_t isGet = 0,
                                            int8_t isRead = 0, uint8_t type = 0) {
        auto m = net::PacketObject::Create<net::PMail>();
        m->type = type;
        m->mailId = id;
        m->name = "sender" + std::to_string(id);
        m->title = "title" + std::to_string(id);
        m->content = "body" + std::to_string(id);
        m->time = time;
        m->isRead = isRead;
        m->isGet = isGet;
        m->attachment.clear();
        for (const auto& [type, num] : items) {
            auto item = net::PacketObject::Create<net::PItem2>();
            item->itemTypeId = type;
            item->num = num;
            m->attachment.push_back(item);
        }
        return m;
    }
    void MailList(const std::vector<std::shared_ptr<net::PMail>>& mails) {
        Deliver<net::ScSystemMailList>([&](net::ScSystemMailList& m) { m.mailList = mails; });
    }
    void NewMail(const std::shared_ptr<net::PMail>& mail) {
        Deliver<net::ScSystemMailNew>([&](net::ScSystemMailNew& m) { m.mail = mail; });
    }
    // Result 0 is a success; the other values are refusals, and the window picks its toast by
    // them.
    void Collected(uint64_t id, int8_t result = 0) {
        Deliver<net::ScSystemMailReward>([&](net::ScSystemMailReward& m) {
            m.result = result;
            m.mailId = id;
        });
    }
    void Deleted(uint64_t id) {
        Deliver<net::ScSystemMailDel>([&](net::ScSystemMailDel& m) { m.mailId = id; });
    }
    std::vector<uint64_t> Ids() const {
        std::vector<uint64_t> ids;
        for (const auto& m : mailbox->allMails()) ids.push_back(m->mailId);
        return ids;
    }
    // The pairs keep the module's order, so comparing with a literal list checks the order of the
    // entries as well as their amounts.
    Items Summary() const {
        Items s;
        for (const auto& i : mailbox->allNoGetRewards()) s.emplace_back(i->itemTypeId, i->num);
        return s;
    }
    // The next request is M with exactly these mail ids.
    template <class M>
    ::testing::AssertionResult Sent(const std::vector<uint64_t>& ids) {
        nettest::Bytes payload;
        const uint16_t id = NextRequest(&payload);
        if (id != M::kID) return ::testing::AssertionFailure() << "the next request is " << id << ", not " << M::kID;
        // The expected request is built from the ids and compared byte for byte, so the order of
        // the ids counts too: {2, 3} does not match {3, 2}.
        if (payload != Request<M>([&](M& m) { m.mailIds = ids; }))
            return ::testing::AssertionFailure() << "the request names other mails";
        return ::testing::AssertionSuccess();
    }
    int Count(const std::string& e) const {
        return static_cast<int>(std::count(mailEvents.begin(), mailEvents.end(), e));
    }
    ::testing::AssertionResult Logged(const std::string& part) const { return LoggedIn(log, part); }

    std::shared_ptr<Module_Mailbox> mailbox;
    std::vector<std::string> mailEvents;
    std::map<std::string, std::any> mailParams;
    std::vector<std::string> log;
};

}  // namespace mailtest
