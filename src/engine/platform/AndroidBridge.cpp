/*
 * Routes calls by class and method name to installed handlers, and carries callbacks the other way
 * through a queue. Both call paths end in Invoke, which looks the handler up, turns a miss into a
 * failed result and logs the call. Posted callbacks wait until DeliverCallbacks hands them to the
 * receiver registered under their object name. Everything shares one process-wide state, of which
 * only the queue has a lock, so handlers, receivers and the call log belong to a single thread.
 */
#include "engine/platform/AndroidBridge.h"

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>

#include "engine/log/Console.h"

namespace engine {
namespace {

struct Callback {
    std::string objectName, method, argument;
};

struct BridgeState {
    // (class, method, static?) -> handler
    std::map<std::tuple<std::string, std::string, bool>, BridgeHandler> handlers;
    std::vector<AndroidBridge::CallRecord> calls;
    std::map<std::string, AndroidBridge::CallbackReceiver> receivers;
    std::mutex queueMutex;
    std::deque<Callback> queue;
};

BridgeState& State() {
    static BridgeState state;
    return state;
}

// Scans the handler keys, static and instance alike, so one handler of either kind makes the class
// known and lets NewObject succeed.
bool ClassKnown(const std::string& className) {
    const auto& handlers = State().handlers;
    return std::any_of(handlers.begin(), handlers.end(),
                       [&](const auto& entry) { return std::get<0>(entry.first) == className; });
}

BridgeResult Invoke(const std::string& className, const std::string& method, bool isStatic, const BridgeArgs& args) {
    auto& state = State();
    BridgeResult result;
    auto it = state.handlers.find({className, method, isStatic});
    if (it != state.handlers.end()) {
        result = it->second(args);
    } else if (!ClassKnown(className)) {
        result = BridgeResult::Fail("AndroidBridge: class " + className + " not found");
    } else {
        result = BridgeResult::Fail("AndroidBridge: no " + std::string(isStatic ? "static " : "") + "method " + method +
                                    " in " + className);
    }
    // Logged after the handler returns, misses included, so a call made from inside a handler
    // stands before the call that caused it.
    state.calls.push_back({className, method, isStatic, args, result.ok});
    return result;
}

}  // namespace

// Yields a value only for a successful result holding exactly this type; nothing is converted, so
// an int 1 read with AsBool gives none.
std::optional<std::string> BridgeResult::AsString() const {
    if (const auto* s = std::get_if<std::string>(&value); ok && s) return *s;
    return std::nullopt;
}

std::optional<int32_t> BridgeResult::AsInt() const {
    if (const auto* i = std::get_if<int32_t>(&value); ok && i) return *i;
    return std::nullopt;
}

std::optional<bool> BridgeResult::AsBool() const {
    if (const auto* b = std::get_if<bool>(&value); ok && b) return *b;
    return std::nullopt;
}

BridgeResult AndroidObject::CallStatic(const std::string& method, const BridgeArgs& args) const {
    return AndroidBridge::CallStatic(className_, method, args);
}

BridgeResult AndroidObject::Call(const std::string& method, const BridgeArgs& args) const {
    return AndroidBridge::CallInstance(className_, method, args);
}

void AndroidBridge::SetStaticHandler(const std::string& className, const std::string& method, BridgeHandler handler) {
    State().handlers[{className, method, true}] = std::move(handler);
}

bool AndroidBridge::HasStaticHandler(const std::string& className, const std::string& method) {
    return State().handlers.count({className, method, true}) > 0;
}

void AndroidBridge::SetInstanceHandler(const std::string& className, const std::string& method, BridgeHandler handler) {
    State().handlers[{className, method, false}] = std::move(handler);
}

std::shared_ptr<AndroidObject> AndroidBridge::NewObject(const std::string& className) {
    if (!ClassKnown(className)) return nullptr;
    return std::make_shared<AndroidObject>(className);
}

BridgeResult AndroidBridge::CallStatic(const std::string& className, const std::string& method,
                                       const BridgeArgs& args) {
    return Invoke(className, method, true, args);
}

BridgeResult AndroidBridge::CallInstance(const std::string& className, const std::string& method,
                                         const BridgeArgs& args) {
    return Invoke(className, method, false, args);
}

const std::vector<AndroidBridge::CallRecord>& AndroidBridge::calls() { return State().calls; }

// Counts static and instance calls of that name together, failed ones too.
int AndroidBridge::CallCount(const std::string& className, const std::string& method) {
    const auto& calls = State().calls;
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const CallRecord& call) {
        return call.className == className && call.method == method;
    }));
}

void AndroidBridge::PostCallback(std::string objectName, std::string method, std::string argument) {
    auto& state = State();
    std::lock_guard lock(state.queueMutex);
    state.queue.push_back({std::move(objectName), std::move(method), std::move(argument)});
}

// An empty receiver unregisters the name; later callbacks for it are then dropped with a warning.
void AndroidBridge::SetCallbackReceiver(const std::string& objectName, CallbackReceiver receiver) {
    if (receiver) State().receivers[objectName] = std::move(receiver);
    else State().receivers.erase(objectName);
}

size_t AndroidBridge::DeliverCallbacks() {
    auto& state = State();
    // The queue is taken whole under the lock and the receivers run after it is released. A
    // receiver can therefore post again without deadlocking on the mutex, and its new callback
    // waits for the next delivery.
    std::deque<Callback> pending;
    {
        std::lock_guard lock(state.queueMutex);
        pending.swap(state.queue);
    }
    size_t delivered = 0;
    for (const auto& callback : pending) {
        auto it = state.receivers.find(callback.objectName);
        if (it == state.receivers.end()) {
            // The callback is already off the queue, so it is not retried, and it is not counted
            // as delivered.
            Console::Warning("AndroidBridge: no receiver " + callback.objectName + " for " + callback.method);
            continue;
        }
        auto receiver = it->second;  // a receiver may replace itself while it runs
        receiver(callback.method, callback.argument);
        ++delivered;
    }
    return delivered;
}

void AndroidBridge::Reset() {
    auto& state = State();
    state.handlers.clear();
    state.calls.clear();
    state.receivers.clear();
    // Other threads may still be posting, so the queue is cleared under its lock.
    std::lock_guard lock(state.queueMutex);
    state.queue.clear();
}

}  // namespace engine
