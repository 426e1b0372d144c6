#pragma once
// The account platform's JSON records: what the client posts (AccountInfo and the channel subtypes) and what it
// reads back (the reply envelope, AccountData, ServerInfo). Requests are written with every field of the actual
// type, in declaration order; replies are read strictly: a key the record does not have, or a value that does not
// fit its field, fails the whole reply.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace login {

using Json = nlohmann::ordered_json;

// Posted to "user" (register) and, as a channel subtype, to "sdk/auth".
class AccountInfo {
public:
    virtual ~AccountInfo() = default;
    int32_t type = 0;
    std::string name;
    std::string password;  // the MD5 digest, never the password itself
    std::string phone_number;
    std::string devid;
    std::string version;
    std::string brand;
    std::string device;
    std::string device_model;
    std::string imei;
    std::string resolution;
    std::string net;
    std::string net_status;
    int32_t ram = 0;
    std::string os;
    std::string mac;

    template <class V>
    void Fields(V& v) {
        v("type", type), v("name", name), v("password", password), v("phone_number", phone_number), v("devid", devid);
        v("version", version), v("brand", brand), v("device", device), v("device_model", device_model), v("imei", imei);
        v("resolution", resolution), v("net", net), v("net_status", net_status), v("ram", ram), v("os", os),
            v("mac", mac);
    }
    // Every field of the actual type, the base's first.
    virtual Json ToJson();
    // The device fields filled from the running device, as a new record has them.
    static void FillDevice(AccountInfo& info);
    static std::shared_ptr<AccountInfo> Make();

protected:
    template <class T>
    Json Write(T& self) {
        Json j = AccountInfo::ToJson();
        auto put = [&j](const char* key, auto& value) { j[key] = value; };
        self.OwnFields(put);
        return j;
    }
};

// The channel records: each adds its own text fields after the base's.
#define LOGIN_ACCOUNT_SUBTYPE(Name, ...)                \
    class Name : public AccountInfo {                   \
    public:                                             \
        std::string __VA_ARGS__;                        \
        template <class V>                              \
        void OwnFields(V& v);                           \
        Json ToJson() override { return Write(*this); } \
    };
LOGIN_ACCOUNT_SUBTYPE(SdkCommonAccountInfo, access_token)
LOGIN_ACCOUNT_SUBTYPE(SdkNeedUidAccountInfo, access_token, uid)
LOGIN_ACCOUNT_SUBTYPE(SdkZavroAccountInfo, access_token, uid, subid)
LOGIN_ACCOUNT_SUBTYPE(SdkOppoAccountInfo, access_token, ssoid)
LOGIN_ACCOUNT_SUBTYPE(SdkHwAccountInfo, playerId, ts, playerLevel, playerSSign)
LOGIN_ACCOUNT_SUBTYPE(SdkTencentAccountInfo, openid, openkey)
#undef LOGIN_ACCOUNT_SUBTYPE

template <class V>
void SdkCommonAccountInfo::OwnFields(V& v) {
    v("access_token", access_token);
}
template <class V>
void SdkNeedUidAccountInfo::OwnFields(V& v) {
    v("access_token", access_token), v("uid", uid);
}
template <class V>
void SdkZavroAccountInfo::OwnFields(V& v) {
    v("access_token", access_token), v("uid", uid), v("subid", subid);
}
template <class V>
void SdkOppoAccountInfo::OwnFields(V& v) {
    v("access_token", access_token), v("ssoid", ssoid);
}
template <class V>
void SdkHwAccountInfo::OwnFields(V& v) {
    v("playerId", playerId), v("ts", ts), v("playerLevel", playerLevel), v("playerSSign", playerSSign);
}
template <class V>
void SdkTencentAccountInfo::OwnFields(V& v) {
    v("openid", openid), v("openkey", openkey);
}

struct ServerInfo {
    std::string host;
    int32_t port = 0;
};

// The data of "user/guest", "user/auth" and "sdk/auth".
struct AccountData {
    int64_t valid_time = 0;
    std::string tick;  // the login ticket: a secret, never logged
    uint32_t acc_id = 0;
    std::string acc_name;
    ServerInfo server;
    Json extra;  // free; null when absent
};

// The envelope: 0 success, -1 every failure of the client's own, else the platform's code.
struct PlatformReply {
    int32_t code = -1;
};
template <class T>
struct PlatformReplyOf : PlatformReply {
    std::optional<T> data;
};

// Strict readers: none (with the reason in `error`) when the body is not this reply; none without an error for the
// JSON literal null.
std::optional<PlatformReply> ReadReply(const std::string& body, std::string& error);
std::optional<PlatformReplyOf<AccountData>> ReadAccountReply(const std::string& body, std::string& error);
std::optional<PlatformReplyOf<bool>> ReadBoolReply(const std::string& body, std::string& error);
// The data part of a typed reply: the envelope with `data` read by `readData` (data null leaves it empty).
template <class T, class F>
std::optional<PlatformReplyOf<T>> ReadTypedReply(const std::string& body, std::string& error, F readData);
// Pieces the typed readers share.
int32_t ReadInt32(const Json& v, const char* what);
std::optional<Json> ParseBody(const std::string& body, std::string& error);

template <class T, class F>
std::optional<PlatformReplyOf<T>> ReadTypedReply(const std::string& body, std::string& error, F readData) {
    try {
        auto j = ParseBody(body, error);
        if (!j) return std::nullopt;
        PlatformReplyOf<T> reply;
        for (const auto& [key, value] : j->items()) {
            if (key == "code") reply.code = ReadInt32(value, "code");
            else if (key == "data") {
                if (!value.is_null()) reply.data = readData(value);
            } else throw std::runtime_error("unknown member '" + key + "' in the reply");
        }
        return reply;
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

}  // namespace login
