/*
 * Fills and writes the account records and reads the platform's replies back. The small readers
 * throw on a wrong type or range; the public reply readers catch that and return no value, with
 * the reason in `error`. ReadReply accepts only a code, while the account and boolean readers hand
 * their own data reader to ReadTypedReply.
 */
#include "features/login/PlatformRecords.h"

#include <stdexcept>

#include "boot/launch/Updater.h"
#include "engine/platform/Platform.h"

namespace login {

// Subtypes reach this through Write, which names AccountInfo::ToJson explicitly; a virtual call
// there would recurse without end.
Json AccountInfo::ToJson() {
    Json j = Json::object();
    auto put = [&j](const char* key, auto& value) { j[key] = value; };
    Fields(put);
    return j;
}

void AccountInfo::FillDevice(AccountInfo& info) {
    const auto& device = engine::Platform::device();
    const auto& screen = engine::Platform::screen();
    info.devid = device.uniqueIdentifier;
    info.version = boot::Updater::currentVersion;
    info.brand = device.type;
    info.device = device.name;
    info.device_model = device.model;
    info.resolution = std::to_string(screen.width) + "x" + std::to_string(screen.height);
    info.ram = device.systemMemorySize;
    info.os = device.operatingSystem;
}

std::shared_ptr<AccountInfo> AccountInfo::Make() {
    auto info = std::make_shared<AccountInfo>();
    FillDevice(*info);
    return info;
}

// The parser stores non-negative integers as unsigned and negative ones as signed, and
// is_number_integer holds for both, hence the two branches. 2147483648 fits neither and throws
// instead of wrapping; 1.0 is a float and throws too.
int32_t ReadInt32(const Json& v, const char* what) {
    if (v.is_number_unsigned() && v.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX))
        return static_cast<int32_t>(v.get<uint64_t>());
    if (v.is_number_integer() && !v.is_number_unsigned()) {
        const int64_t i = v.get<int64_t>();
        if (i >= INT32_MIN && i <= INT32_MAX) return static_cast<int32_t>(i);
    }
    throw std::runtime_error(std::string(what) + " is not a 32-bit integer");
}

namespace {

int64_t ReadInt64(const Json& v, const char* what) {
    if (v.is_number_unsigned() && v.get<uint64_t>() <= static_cast<uint64_t>(INT64_MAX))
        return static_cast<int64_t>(v.get<uint64_t>());
    if (v.is_number_integer() && !v.is_number_unsigned()) return v.get<int64_t>();
    throw std::runtime_error(std::string(what) + " is not a 64-bit integer");
}

uint32_t ReadUInt32(const Json& v, const char* what) {
    if (v.is_number_unsigned() && v.get<uint64_t>() <= UINT32_MAX) return static_cast<uint32_t>(v.get<uint64_t>());
    // Parsed text brings only negatives here, so -1 throws; a signed value set in code still
    // passes if it is in range.
    if (v.is_number_integer() && !v.is_number_unsigned() && v.get<int64_t>() >= 0 && v.get<int64_t>() <= UINT32_MAX)
        return static_cast<uint32_t>(v.get<int64_t>());
    throw std::runtime_error(std::string(what) + " is not an unsigned 32-bit integer");
}

std::string ReadText(const Json& v, const char* what) {
    // null counts as an empty text, but a number is refused, not converted.
    if (v.is_null()) return {};
    if (!v.is_string()) throw std::runtime_error(std::string(what) + " is not a text");
    return v.get<std::string>();
}

void RequireObject(const Json& v, const char* what) {
    if (!v.is_object()) throw std::runtime_error(std::string(what) + " is not an object");
}

ServerInfo ReadServer(const Json& v) {
    ServerInfo s;
    if (v.is_null()) return s;
    RequireObject(v, "server");
    for (const auto& [k, x] : v.items()) {
        if (k == "host") s.host = ReadText(x, "host");
        else if (k == "port") s.port = ReadInt32(x, "port");
        else throw std::runtime_error("unknown member '" + k + "' in server");
    }
    return s;
}

// Members may come in any order and absent ones keep their defaults: {"acc_id":7} gives acc_id 7
// and an empty tick.
AccountData ReadAccount(const Json& v) {
    RequireObject(v, "data");
    AccountData a;
    for (const auto& [k, x] : v.items()) {
        if (k == "valid_time") a.valid_time = ReadInt64(x, "valid_time");
        else if (k == "tick") a.tick = ReadText(x, "tick");
        else if (k == "acc_id") a.acc_id = ReadUInt32(x, "acc_id");
        else if (k == "acc_name") a.acc_name = ReadText(x, "acc_name");
        else if (k == "server") a.server = ReadServer(x);
        else if (k == "extra") a.extra = x;
        else throw std::runtime_error("unknown member '" + k + "' in data");
    }
    return a;
}

}  // namespace

// Callers must run this inside a try. A body of null clears `error`, which is how they tell it
// from a failure; a successful parse leaves `error` untouched, so the returned value has to be
// checked first.
std::optional<Json> ParseBody(const std::string& body, std::string& error) {
    Json j = Json::parse(body);  // throws with the reader's own error text
    if (j.is_null()) {
        error.clear();
        return std::nullopt;
    }
    RequireObject(j, "the reply");
    return j;
}

// {"code":0} gives 0, {} keeps the default -1, and a reply that also carries data is refused.
std::optional<PlatformReply> ReadReply(const std::string& body, std::string& error) {
    try {
        auto j = ParseBody(body, error);
        if (!j) return std::nullopt;
        PlatformReply reply;
        for (const auto& [key, value] : j->items()) {
            if (key != "code") throw std::runtime_error("unknown member '" + key + "' in the reply");
            reply.code = ReadInt32(value, "code");
        }
        return reply;
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

std::optional<PlatformReplyOf<AccountData>> ReadAccountReply(const std::string& body, std::string& error) {
    return ReadTypedReply<AccountData>(body, error, [](const Json& v) { return ReadAccount(v); });
}

// With data null the result holds an empty optional, which is not the same as false; 0 or 1 is
// refused.
std::optional<PlatformReplyOf<bool>> ReadBoolReply(const std::string& body, std::string& error) {
    return ReadTypedReply<bool>(body, error, [](const Json& v) {
        if (!v.is_boolean()) throw std::runtime_error("data is not a boolean");
        return v.get<bool>();
    });
}

}  // namespace login
