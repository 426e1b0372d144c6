#pragma once
// The bridge to Android classes, by class and method name, and the callbacks from the Android side.
//
// Off Android there is no Java side: a class is known only when a handler for one of its methods is installed, so
// every call fails (with a result the caller can see) and the game's fallbacks apply. Tests install answers per
// method and read the call log. The channel SDK's calls are static methods of the running activity's class.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using BridgeArg = std::variant<std::string, int32_t>;
using BridgeArgs = std::vector<BridgeArg>;
using BridgeValue = std::variant<std::monostate, std::string, int32_t, bool>;

struct BridgeResult {
    bool ok = false;
    BridgeValue value;  // none for methods without a result
    std::string error;  // why the call failed

    static BridgeResult Of(BridgeValue value) { return {true, std::move(value), {}}; }
    static BridgeResult Fail(std::string error) { return {false, {}, std::move(error)}; }
    std::optional<std::string> AsString() const;
    std::optional<int32_t> AsInt() const;
    std::optional<bool> AsBool() const;
};

using BridgeHandler = std::function<BridgeResult(const BridgeArgs&)>;

// An object of an Android class, made with its no-argument constructor.
class AndroidObject {
public:
    explicit AndroidObject(std::string className) : className_(std::move(className)) {}
    const std::string& className() const { return className_; }
    BridgeResult CallStatic(const std::string& method, const BridgeArgs& args = {}) const;
    BridgeResult Call(const std::string& method, const BridgeArgs& args = {}) const;

private:
    std::string className_;
};

class AndroidBridge {
public:
    // The class of the running activity, whose static methods are the channel SDK's calls.
    static constexpr const char* kCurrentActivity = "current_activity";

    static void SetStaticHandler(const std::string& className, const std::string& method, BridgeHandler handler);
    static void SetInstanceHandler(const std::string& className, const std::string& method, BridgeHandler handler);
    static bool HasStaticHandler(const std::string& className, const std::string& method);

    // None when the class is not known (always so off Android).
    static std::shared_ptr<AndroidObject> NewObject(const std::string& className);
    static BridgeResult CallStatic(const std::string& className, const std::string& method,
                                   const BridgeArgs& args = {});
    static BridgeResult CallInstance(const std::string& className, const std::string& method,
                                     const BridgeArgs& args = {});

    struct CallRecord {
        std::string className;
        std::string method;
        bool isStatic = true;
        BridgeArgs args;
        bool ok = false;
    };
    static const std::vector<CallRecord>& calls();
    static int CallCount(const std::string& className, const std::string& method);

    // Callbacks from the Android side: (scene object name, method, one string). Posting is safe from any thread;
    // delivery happens on the main thread, once a frame, to the receiver registered under the object's name.
    using CallbackReceiver = std::function<void(const std::string& method, const std::string& argument)>;
    static void PostCallback(std::string objectName, std::string method, std::string argument);
    static void SetCallbackReceiver(const std::string& objectName, CallbackReceiver receiver);
    static size_t DeliverCallbacks();  // returns how many were delivered

    // Removes every handler, receiver, queued callback and the call log.
    static void Reset();
};

}  // namespace engine
