// The account platform client's wire form and strict reading, the channel texts, and the checks of the login and
// role-creation windows that need no window.
#include <set>

#include "FreshProcess.h"
#include "engine/storage/Files.h"
#include "engine/storage/TempDir.h"
#include "game/Composition.h"
#include "features/login/ParametersTools.h"
#include "features/login/PlatformRecords.h"
#include "features/login/RoleCreationInfo.h"
#include "features/login/SdkManager.h"
#include "features/login/ThirdpartyPlatform.h"
#include "features/login/Window_Login.h"
#include "util/Maths.h"

namespace {

using namespace login;

// Checks the parts of login that work on plain values: body escaping, address checks, reply
// reading, guest names, account records, channel texts and window checks. Most tests call a
// function and compare its result with no client running. Those that touch stored guest names
// first point the storage folder at a temporary one, and the refused request registers the game
// around its check.
TEST(PlatformClient, EscapesTheBodyByteForByte) {
    EXPECT_EQ(ThirdpartyPlatform::EscapeBody(R"({"name":"abc"})"), "%7b%22name%22%3a%22abc%22%7d");
    // A space becomes %20 and not a plus sign, while the punctuation after it passes through
    // unchanged.
    EXPECT_EQ(ThirdpartyPlatform::EscapeBody("a b-_.~*()"), "a%20b-_.~*()");
    // Escaping works on bytes: the two UTF-8 bytes of one accented letter give two escapes, and
    // the hex digits are lower case.
    EXPECT_EQ(ThirdpartyPlatform::EscapeBody("\xc3\xa9\n"), "%c3%a9%0a");
}

TEST(PlatformClient, AsksThePlatformOnlyOverHttpsOrOnThisMachine) {
    // The scheme is compared without regard to case, and plain http passes only when the host is
    // exactly a loopback name or address. A host that merely starts with one fails, as does
    // localhost before an @, where the real host comes after it.
    const struct {
        const char* url;
        bool secure;
    } cases[] = {
        {"https://platform.example.com/user/auth", true},
        {"HTTPS://platform.example.com/", true},
        {"http://127.0.0.1:8080/user/auth", true},
        {"http://localhost/user", true},
        {"http://[::1]:9000/user", true},
        {"http://platform.example.com/user/auth", false},
        {"http://127.0.0.1.example.com/user", false},
        {"http://localhost@platform.example.com/user", false},
        {"http://localhost.example.com:80/", false},
        {"ftp://127.0.0.1/", false},
        {"127.0.0.1/user", false},
        {"https://", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ThirdpartyPlatform::IsSecureAddress(c.url), c.secure) << c.url;

    // A refused address fails the request at once, as a failed transfer does, and sends nothing.
    game::RegisterAll();
    // Starts at 0 so that the -1 checked below can only come from the callback, which has to run
    // before Request returns because nothing is stepped in between.
    int32_t code = 0;
    auto handle = ThirdpartyPlatform::Request("http://platform.example.com/user", Json::object(),
                                              [&](const PlatformReply& r) { code = r.code; });
    EXPECT_TRUE(handle->isDone());
    EXPECT_EQ(code, -1);
    game::ResetAll();
}

TEST(PlatformClient, ReadsRepliesStrictly) {
    struct Case {
        const char* body;
        bool read;
        int32_t code;
    };
    // Types are not converted: a code in quotes fails, and 4294967296 fails because it does not
    // fit in 32 bits. Bodies that are not an object fail as well.
    const Case untyped[] = {
        {R"({"code":0})", true, 0},
        {R"({"code":1101})", true, 1101},
        {R"({"code":0,"data":{}})", false, 0},  // a bare envelope carries nothing else
        {R"({"code":"0"})", false, 0},
        {R"({"code":4294967296})", false, 0},
        {"null", false, 0},
        {"[1]", false, 0},
        {"{", false, 0},
    };
    for (const auto& c : untyped) {
        // A fresh error for each row, so a message left by an earlier row cannot satisfy the
        // check. The null body is the one failure that need not give a message.
        std::string error;
        auto r = ReadReply(c.body, error);
        EXPECT_EQ(r.has_value(), c.read) << c.body;
        if (r) {
            EXPECT_EQ(r->code, c.code) << c.body;
        } else if (std::string(c.body) != "null") {
            EXPECT_FALSE(error.empty()) << c.body;
        }
    }
    std::string error;
    // Every known member is filled in. The extra object may hold free content, unlike the server
    // object, where an unknown member is refused below.
    auto ok = ReadAccountReply(
        R"({"code":0,"data":{"valid_time":5,"tick":"t","acc_id":7,"acc_name":"n","server":{"host":"h","port":9},"extra":{"id":3}}})",
        error);
    ASSERT_TRUE(ok) << error;
    ASSERT_TRUE(ok->data);
    EXPECT_EQ(ok->data->acc_id, 7u);
    EXPECT_EQ(ok->data->server.port, 9);
    EXPECT_EQ(ok->data->extra["id"], 3);
    // The account id is unsigned, so -1 fails the whole reply instead of wrapping to a large
    // number.
    EXPECT_FALSE(ReadAccountReply(R"({"code":0,"data":{"acc_id":-1}})", error));
    EXPECT_FALSE(ReadAccountReply(R"({"code":0,"data":{"server":{"host":"h","lag":1}}})", error));
    // A refusal without data is still a reply that was read: the caller gets the code and must
    // check data before using it.
    auto refused = ReadAccountReply(R"({"code":1101})", error);
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->data);
}

TEST(PlatformClient, GuestNamesAreFreshGuidsUntilOneIsStored) {
    // A store of this test's own: the default folder is shared by every test process started in one folder.
    enginetest::TempDir device;
    engine::Folders::SetBase(device.path());
    std::set<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        // Asking does not store anything, so each call makes a new name. The form is 32 lower-case
        // hex digits without dashes.
        const std::string g = ThirdpartyPlatform::guestName();
        EXPECT_EQ(g.size(), 32u);
        EXPECT_EQ(g.find_first_not_of("0123456789abcdef"), std::string::npos);
        seen.insert(g);
    }
    EXPECT_EQ(seen.size(), 4u);
    ThirdpartyPlatform::StoreGuestName("first");
    ThirdpartyPlatform::StoreGuestName("second");  // a stored name stays
    EXPECT_EQ(ThirdpartyPlatform::guestName(), "first");
}

TEST(PlatformClient, TheBindBodyCarriesAccountNewNameAndPasswordInOrderThenTheGuestsOwnName) {
    enginetest::TempDir device;
    engine::Folders::SetBase(device.path());
    // Lists the keys in the order the body holds them. Sorted keys would put "name" before
    // "new_name", so the second list below also shows that insertion order is kept.
    const auto keys = [] {
        std::vector<std::string> out;
        const auto body = ThirdpartyPlatform::BindBody(7, "chosen", "secret");
        for (auto it = body.begin(); it != body.end(); ++it) out.push_back(it.key());
        return out;
    };
    // No guest name stored: the platform's three keys alone, no empty credential.
    EXPECT_EQ(keys(), (std::vector<std::string>{"account", "new_name", "password"}));
    ThirdpartyPlatform::StoreGuestName("0123456789abcdef0123456789abcdef");
    EXPECT_EQ(keys(), (std::vector<std::string>{"account", "new_name", "password", "name"}));
    const auto body = ThirdpartyPlatform::BindBody(7, "chosen", "secret");
    EXPECT_EQ(body["account"], 7);
    EXPECT_EQ(body["new_name"], "chosen");
    // The password is sent as its MD5 text, never as typed, while the guest name goes out
    // unchanged.
    EXPECT_EQ(body["password"], util::MathMethods::GetMD5("secret"));
    EXPECT_EQ(body["name"], "0123456789abcdef0123456789abcdef");
}

TEST(PlatformClient, AccountRecordsWriteEveryFieldOfTheirTypeInOrder) {
    auto info = SdkManager::GetCurrentAccountInfo("tok", "123", 3);
    // Set after creation so that the written record must take the value from the field.
    info->type = 17;
    const auto j = info->ToJson();
    std::vector<std::string> keys;
    for (const auto& [k, v] : j.items()) keys.push_back(k);
    // The count, the first key and the last two together catch a field that is dropped, added or
    // moved at either end.
    ASSERT_EQ(keys.size(), 18u);
    EXPECT_EQ(keys.front(), "type");
    EXPECT_EQ(keys[16], "access_token");
    EXPECT_EQ(keys[17], "uid");
    EXPECT_EQ(j["uid"], "123");
    EXPECT_EQ(j["type"], 17);
    // Channels 4 and 13 share the common record type, while 14 below has its own, in which the
    // first argument becomes the openkey.
    EXPECT_NE(std::dynamic_pointer_cast<SdkCommonAccountInfo>(SdkManager::GetCurrentAccountInfo("t", "u", 4)), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<SdkCommonAccountInfo>(SdkManager::GetCurrentAccountInfo("t", "u", 13)),
              nullptr);
    auto tencent =
        std::dynamic_pointer_cast<SdkTencentAccountInfo>(SdkManager::GetCurrentAccountInfo("key", "open", 14));
    ASSERT_TRUE(tencent);
    EXPECT_EQ(tencent->openkey, "key");
}

TEST(ChannelTexts, FlatJsonInInsertionOrder) {
    OrderedMap m;
    EXPECT_EQ(ParametersTools::GetJsonObjectString(m), "{}");
    // An empty list gives an empty text and not "[]", unlike an empty map, which gives "{}".
    EXPECT_EQ(ParametersTools::GetJsonArrayString({}), "");
    m.Set("b", "1");
    m.Set("a", "say \"hi\" \\");
    // Setting an existing key replaces its value but keeps its place, so b stays ahead of a.
    m.Set("b", "2");
    EXPECT_EQ(ParametersTools::GetJsonObjectString(m), R"({"b":"2","a":"say \"hi\" \\"})");
    EXPECT_EQ(ParametersTools::GetJsonArrayString({m, OrderedMap()}), R"([{"b":"2","a":"say \"hi\" \\"},{}])");
    // With false as the last argument the member ends in a comma, ready for another one to follow.
    EXPECT_EQ(ParametersTools::Format("k", "v", false), R"("k":"v",)");
}

TEST(ChannelBridge, RefusesEveryCallWithoutAnSdk) {
    SdkManager::buildChannel = SdkTypeEnum::NoSDK;
    auto& sdk = SdkManager::Get();
    sdk.Start();
    EXPECT_FALSE(sdk.SDK_QuitGame());
    sdk.SDK_Login();  // logged and dropped
    // The mark is set even though no SDK took the call, and it stays until an answer arrives.
    EXPECT_EQ(sdk.lockType(), SdkManager::LockType::Login);
    sdk.CallbackLogin("");  // an answer ends the login mark even when it fails
    EXPECT_EQ(sdk.lockType(), SdkManager::LockType::None);
}

TEST(LoginWindowChecks, ForbiddenCharactersIncludeFullWidthPunctuation) {
    EXPECT_TRUE(Window_Login::HasInvalidCustomChar("abc def"));
    EXPECT_TRUE(Window_Login::HasInvalidCustomChar("abc\xe3\x80\x82"));  // U+3002
    EXPECT_TRUE(Window_Login::HasInvalidCustomChar("a\xc2\xb7"));        // U+00B7
    // A Chinese character of three bytes passes, while the full stop above, also three bytes, does
    // not: the check looks at the character and not at whether it is ASCII.
    EXPECT_FALSE(Window_Login::HasInvalidCustomChar("abc123\xe4\xb8\x80"));
}

TEST(RoleCreation, DescriptionPartsAndProfessionIds) {
    ProfessionInfo p;
    // The parts may be split by a semicolon or a comma. A missing part reads as 0, and so does one
    // that is not a number, without moving the parts after it: in "7,x,9" the 9 is still the
    // third.
    p.descId = "12;34";
    EXPECT_EQ(p.identity(), 12);
    EXPECT_EQ(p.dub(), 34);
    EXPECT_EQ(p.desc(), 0);
    p.descId = "7,x,9";
    EXPECT_EQ(p.identity(), 7);
    EXPECT_EQ(p.dub(), 0);
    EXPECT_EQ(p.desc(), 9);
    EXPECT_EQ(NameConfigInfo::GetRandomName(1), "") << "no record 0: an empty name";
}

}  // namespace
