#pragma once
// A plug point: a service that a lower layer calls and a higher layer provides (the layer's registration at
// start-up), or a test where it stands in for the outside world. The one way a plug point is written:
//
//     static core::Hook<float()> waitToQuit;                                // declared in the caller's header
//     core::Hook<float()> Root::waitToQuit{"Root::waitToQuit"};            // defined, named, in its .cpp
//     waitToQuit.Set([] { return GeneralConfigInfo::swaitToQuit(); });     // bound by the provider's registration
//     const float delay = waitToQuit.Or(0.0f);                             // called with the default for "unbound"
//
// Every hook carries its name (declaring class and member) and joins one registry while it lives, so that one
// call resets them all and one call lists those still unbound: the composition's waiting table is checked
// against that list. A hook may be declared with a built-in provider (the engine layer's clock, say); Reset()
// goes back to it, or to unbound. Defined in a .cpp, a hook is compiled once, not in every unit that includes
// its header.
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace core {

// What the registry knows of a hook, whatever its signature.
class HookBase {
public:
    const std::string& name() const { return m_name; }
    virtual bool bound() const = 0;
    virtual bool hasBuiltIn() const = 0;
    virtual void Reset() = 0;

    // Every live hook back to its built-in provider, or unbound.
    static void ResetAll();
    // The names of the live hooks, sorted; `unboundOnly` keeps those with no provider.
    static std::vector<std::string> Names(bool unboundOnly);
    // The live hook of that name, or null.
    static HookBase* Find(const std::string& name);

protected:
    explicit HookBase(std::string name);
    HookBase(const HookBase& other);
    HookBase& operator=(const HookBase&) = default;
    virtual ~HookBase();

private:
    std::string m_name;
};

template <class Signature>
class Hook;

template <class R, class... Args>
class Hook<R(Args...)> final : public HookBase {
public:
    using Function = std::function<R(Args...)>;

    explicit Hook(std::string name) : HookBase(std::move(name)) {}
    Hook(std::string name, Function builtIn)
        : HookBase(std::move(name)), m_builtIn(builtIn), m_fn(std::move(builtIn)) {}

    // Binds the provider; an empty function unbinds.
    void Set(Function fn) { m_fn = std::move(fn); }
    // Back to the built-in provider, or unbound.
    void Reset() override { m_fn = m_builtIn; }

    bool bound() const override { return static_cast<bool>(m_fn); }
    bool hasBuiltIn() const override { return static_cast<bool>(m_builtIn); }
    explicit operator bool() const { return bound(); }
    // The bound provider itself, for a thread that must not read the hook while the main thread rebinds it.
    Function provider() const { return m_fn; }

    // The provider's answer; unbound: nothing happens and a non-void result is value-initialised.
    R operator()(Args... args) const {
        if (m_fn) return m_fn(std::forward<Args>(args)...);
        if constexpr (!std::is_void_v<R>) return R{};
    }
    // The provider's answer, or `fallback` when unbound.
    template <class D>
        requires(!std::is_void_v<R>)
    R Or(D&& fallback, Args... args)
    const {
        if (m_fn) return m_fn(std::forward<Args>(args)...);
        return static_cast<R>(std::forward<D>(fallback));
    }

private:
    Function m_builtIn;
    Function m_fn;
};

}  // namespace core
