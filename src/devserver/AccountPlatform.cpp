/*
 * Serves the account and order routes of the development platform. Each handler unescapes and
 * parses the body, checks the fields it needs, asks the store or the signer, and answers with a
 * JSON code, adding data where there is some. Paid orders are signed and put in a process-wide
 * queue, which Confirm fills and Take empties under one mutex. Signing shares one key for the
 * whole run, so a configured key has to be in place before the first signature is made.
 */
#include "devserver/AccountPlatform.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <mutex>

#include <nlohmann/json.hpp>

#include "devserver/DevStore.h"
#include "engine/http/LocalHttpServer.h"

namespace devserver {

using nlohmann::json;
using Reply = engine::LocalHttpServer::Reply;

namespace {

// kBadRequest is also the answer when a ticket or a payment signature comes back empty, and for
// store results that have no code of their own.
constexpr int kWrongPassword = 1101, kNoAccount = 1102, kTaken = 1103, kBadInput = 1104, kBadRequest = 1201;
constexpr size_t kMaxPlatformBody = 16 * 1024;

// Sets only the body and its type, so a refusal differs from a success by the code inside the
// JSON.
Reply Answer(const json& j) {
    Reply r;
    r.body = j.dump();
    r.contentType = "application/json";
    return r;
}
Reply Code(int code) { return Answer(json{{"code", code}}); }

// The JSON object of the body, or none.
std::optional<json> Body(const engine::LocalHttpServer::Request& req) {
    // The escapes must go before parsing, since an escaped brace is no JSON. The last argument
    // turns exceptions off: malformed text gives a discarded value, which the next line turns into
    // none.
    json j = json::parse(UnescapeBody(req.body), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

// A missing key and a value of another type both read as empty text, so the callers' checks for
// empty fields cover both: a name sent as the number 5 is refused like no name.
std::string Text(const json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The limit counts bytes, so a name in a script of three-byte characters holds at most 21 of them.
bool ValidName(const std::string& name) { return !name.empty() && name.size() <= 64; }
// Upper-case hex is refused, which leaves one spelling for each digest.
bool ValidDigest(const std::string& d) {
    return d.size() == 32 && d.find_first_not_of("0123456789abcdef") == std::string::npos;
}

Reply LoggedIn(DevStore& store, const Account& a, const GameAddress& game) {
    const std::string ticket = store.IssueTicket(a.id);
    if (ticket.empty()) return Code(kBadRequest);
    // In these nested braces the JSON library makes an object of a list whose elements are all
    // pairs starting with a string; an element of another shape would turn the whole list into an
    // array.
    return Answer(json{{"code", 0},
                       {"data",
                        {{"valid_time", 600},
                         {"tick", ticket},
                         {"acc_id", a.id},
                         {"acc_name", a.name},
                         {"server", {{"host", game.host}, {"port", game.port}}}}}});
}

}  // namespace

std::string PlatformSigning::Sign(const std::string& text) {
    // Guards the lazy filling of `key`: two requests arriving first together could otherwise sign
    // with different keys. The copy in k lets the HMAC run outside the lock.
    static std::mutex mutex;
    std::string k;
    {
        std::lock_guard lock(mutex);
        if (key.empty()) key = RandomHex(32);
        k = key;
    }
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // The key's characters are used as they stand, not decoded from hex. An empty result means
    // signing failed, and the payment route refuses on it.
    if (!HMAC(EVP_sha256(), k.data(), static_cast<int>(k.size()), reinterpret_cast<const unsigned char*>(text.data()),
              text.size(), mac, &length))
        return {};
    static const char* digits = "0123456789abcdef";
    std::string out;
    // High half first: the byte 0xAF becomes "af", so the 32 bytes of the MAC give 64 characters.
    for (unsigned int i = 0; i < length; ++i) out += {digits[mac[i] >> 4], digits[mac[i] & 15]};
    return out;
}

namespace {
// Must be held for every use of Orders(). Both live in functions, so they are built at first use
// whatever the order of static initialisation.
std::mutex& OrdersMutex() {
    static std::mutex m;
    return m;
}
std::vector<PlatformOrders::Paid>& Orders() {
    static std::vector<PlatformOrders::Paid> orders;
    return orders;
}
// Decimal digits only, as the client writes its numbers.
bool Digits(const std::string& s, std::size_t most) {
    // `most` bounds the length and not the value; leading zeros pass and stay in the text that is
    // signed.
    return !s.empty() && s.size() <= most && s.find_first_not_of("0123456789") == std::string::npos;
}
}  // namespace

// Keeps at most 1000 waiting payments: the next one pushes out the oldest, and its caller is not
// told.
void PlatformOrders::Confirm(Paid paid) {
    std::lock_guard lock(OrdersMutex());
    // A game server that takes none is not running: the oldest go first.
    if (Orders().size() >= 1000) Orders().erase(Orders().begin());
    Orders().push_back(std::move(paid));
}

std::vector<PlatformOrders::Paid> PlatformOrders::Take() {
    std::lock_guard lock(OrdersMutex());
    std::vector<Paid> out;
    // The swap empties the queue in one step, so a payment is handed out once and the caller works
    // through the list without holding the lock.
    out.swap(Orders());
    return out;
}

std::string UnescapeBody(const std::string& body) {
    std::string out;
    out.reserve(body.size());
    const auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < body.size(); ++i) {
        // An escape needs two hex digits after the sign: "%7B" gives 7 and 11, hence '{'. A cut or
        // malformed one is copied as it stands. Escapes are undone once, so "%2541" becomes "%41",
        // and '+' stays a plus.
        if (body[i] == '%' && i + 2 < body.size()) {
            const int hi = hex(body[i + 1]), lo = hex(body[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi << 4 | lo);
                i += 2;
                continue;
            }
        }
        out += body[i];
    }
    return out;
}

// The handlers keep references to the store and the address, so a port set after this call is
// still seen by later logins.
void ServeAccountPlatform(engine::LocalHttpServer& server, DevStore& store, const GameAddress& game) {
    server.Route("/user", [&store](const engine::LocalHttpServer::Request& req) {
        auto j = Body(req);
        if (!j) return Code(kBadRequest);
        const std::string name = Text(*j, "name"), digest = Text(*j, "password");
        if (!ValidName(name) || !ValidDigest(digest)) return Code(kBadInput);
        const auto r = store.Register(name, digest);
        // Registration hands out no ticket; the client has to log in through /user/auth
        // afterwards.
        return Code(r == DevStore::Result::Ok ? 0 : r == DevStore::Result::Exists ? kTaken : kBadRequest);
    });
    server.Route("/user/auth", [&store, &game](const engine::LocalHttpServer::Request& req) {
        auto j = Body(req);
        if (!j) return Code(kBadRequest);
        const std::string name = Text(*j, "name"), digest = Text(*j, "password");
        if (!ValidName(name) || !ValidDigest(digest)) return Code(kBadInput);
        Account a;
        // The account is used only in the Ok case, where the store has filled it.
        switch (store.Authenticate(name, digest, a)) {
            case DevStore::Result::Ok: return LoggedIn(store, a, game);
            case DevStore::Result::WrongPassword: return Code(kWrongPassword);
            case DevStore::Result::NoAccount: return Code(kNoAccount);
            default: return Code(kBadRequest);
        }
    });
    server.Route("/user/guest", [&store, &game](const engine::LocalHttpServer::Request& req) {
        auto j = Body(req);
        if (!j) return Code(kBadRequest);
        const std::string name = Text(*j, "name");
        if (!ValidName(name)) return Code(kBadInput);
        auto a = store.Guest(name);
        return a ? LoggedIn(store, *a, game) : Code(kTaken);  // the name belongs to a named account
    });
    server.Route("/user/exist", [&store](const engine::LocalHttpServer::Request& req) {
        auto j = Body(req);
        if (!j) return Code(kBadRequest);
        // The code is 0 whether or not the name exists; the finding itself is in "data".
        return Answer(json{{"code", 0}, {"data", store.Exists(Text(*j, "name"))}});
    });
    // Channel orders signed for the payment: the order's fields, the platform's own order number and its signature.
    server.Route("/sdk/order/vivo", [](const engine::LocalHttpServer::Request& req) {
        auto j = Body(req);
        if (!j) return Code(kBadRequest);
        const std::string number = Text(*j, "cpOrderNumber"), amount = Text(*j, "orderAmount");
        if (number.empty() || amount.empty()) return Code(kBadInput);
        // The order of the parts belongs to the signature. A missing extInfo is signed as empty
        // text, so order 17 over 600 signs "17&600&".
        const std::string signature = PlatformSigning::Sign(number + "&" + amount + "&" + Text(*j, "extInfo"));
        return Answer(json{{"code", 0},
                           {"data",
                            {{"respCode", "200"},
                             {"signMethod", "HMAC-SHA256"},
                             {"accessKey", signature.substr(0, 32)},
                             {"orderAmount", amount},
                             {"orderNumber", "V" + number},
                             {"respMsg", "ok"},
                             {"signature", signature}}}});
    });
    server.Route("/sdk/order/jl", [](const engine::LocalHttpServer::Request& req) {
        auto j = Body(req);
        if (!j) return Code(kBadRequest);
        const std::string number = Text(*j, "out_order_no");
        if (number.empty()) return Code(kBadInput);
        // Only the order number is required; a missing fee or user id takes part in the signed
        // text as empty.
        const std::string signature =
            PlatformSigning::Sign(number + "&" + Text(*j, "total_fee") + "&" + Text(*j, "user_id"));
        return Answer(json{{"code", 0},
                           {"data",
                            {{"status", "200010000"},
                             {"description", "ok"},
                             {"order_no", "J" + number},
                             {"api_key", signature},
                             {"user_id", Text(*j, "user_id")},
                             {"out_order_no", number},
                             {"submit_time", Text(*j, "submit_time")}}}});
    });
    // The payment taken in the channel's place: the order signed and handed to the game server, which checks it
    // against its own order before it grants anything.
    server.Route("/sdk/order/pay", [](const engine::LocalHttpServer::Request& req) {
        auto j = Body(req);
        if (!j) return Code(kBadRequest);
        PlatformOrders::Paid paid;
        paid.orderNumber = Text(*j, "orderNumber");
        paid.amount = Text(*j, "amount");
        paid.account = Text(*j, "account");
        paid.productId = Text(*j, "productId");
        // Digits alone also keep '&' out of the fields, so the signed text can be split in one way
        // only: "17&600&5&3" is order, amount, account, product.
        if (!Digits(paid.orderNumber, 20) || !Digits(paid.amount, 10) || !Digits(paid.account, 10) ||
            !Digits(paid.productId, 5))
            return Code(kBadInput);
        // Comes after the four fields are set, because SignedText reads them.
        paid.signature = PlatformSigning::Sign(paid.SignedText());
        if (paid.signature.empty()) return Code(kBadRequest);
        // Copied before the move below, which leaves `paid` without its texts.
        const std::string number = paid.orderNumber;
        PlatformOrders::Confirm(std::move(paid));
        return Answer(json{{"code", 0}, {"data", {{"orderNumber", number}, {"state", "paid"}}}});
    });
    server.Route("/user/bind", [&store](const engine::LocalHttpServer::Request& req) {
        auto j = Body(req);
        if (!j) return Code(kBadRequest);
        auto it = j->find("account");
        const std::string name = Text(*j, "new_name"), digest = Text(*j, "password");
        // Only a non-negative JSON integer passes: -1 and the text "5" are both refused.
        if (it == j->end() || !it->is_number_unsigned() || !ValidName(name) || !ValidDigest(digest))
            return Code(kBadInput);
        // The account id alone is no proof: the guest's own name (its credential) must come with it.
        const auto r = store.Bind(it->get<uint32_t>(), Text(*j, "name"), name, digest);
        return Code(r == DevStore::Result::Ok ? 0 : r == DevStore::Result::Exists ? kTaken : kNoAccount);
    });
    // A platform request is a short form: a longer body is refused before it is read.
    for (const char* path : {"/user", "/user/auth", "/user/guest", "/user/exist", "/sdk/order/vivo", "/sdk/order/jl",
                             "/sdk/order/pay", "/user/bind"})
        server.LimitBody(path, kMaxPlatformBody);
}

}  // namespace devserver
