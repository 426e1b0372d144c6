#pragma once
// The account platform's endpoints for development, on the development HTTP server: registration, named and guest
// logins, the name check and binding, each a POST of a form-escaped JSON body answered in the reply shapes the
// client reads strictly ({"code": n} or {"code": n, "data": ...}). A login hands out a fresh ticket for the game
// server named in `game`. Bodies hold password digests: nothing here logs them.
//
// Codes: 0 success; 1101 wrong password; 1102 no such account; 1103 the name is taken; 1104 a bad name or
// password digest; 1201 the request is not the expected JSON.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class LocalHttpServer;
}

namespace devserver {

class DevStore;

struct GameAddress {
    std::string host = "127.0.0.1";
    int32_t port = 0;
};

// The key the platform signs channel orders with: a setting of the deployment (apps/devserver takes it from
// QORB_SIGNING_KEY); empty, a random key for this run. Never logged or answered.
struct PlatformSigning {
    static inline std::string key;
    // HMAC-SHA256 of the text with the key, lower-case hex.
    static std::string Sign(const std::string& text);
};

// The payments the platform took in the channel's place, signed, for the game server to confirm and grant: the
// platform's HTTP threads add them, the game server's thread takes them. No money moves.
struct PlatformOrders {
    struct Paid {
        std::string orderNumber, amount, account, productId;
        std::string signature;  // PlatformSigning::Sign(SignedText()); never logged
        std::string SignedText() const { return orderNumber + "&" + amount + "&" + account + "&" + productId; }
    };
    static void Confirm(Paid paid);
    // Every payment confirmed since the last call, oldest first.
    static std::vector<Paid> Take();
};

// Routes the platform's paths on `server`; the store and the address must outlive it.
void ServeAccountPlatform(engine::LocalHttpServer& server, DevStore& store, const GameAddress& game);

// The body the client posts: "%xx" escapes undone.
std::string UnescapeBody(const std::string& body);

}  // namespace devserver
