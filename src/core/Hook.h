#pragma once
// A plug point: a service that a lower layer calls and a higher layer provides (the composition of the game at
// start-up), or a test where it stands in for the outside world. The one way a plug point is written:
//
//     static inline core::Hook<float()> waitToQuit;              // declared by the caller's layer
//     waitToQuit.Set([] { return GeneralConfigInfo::swaitToQuit(); });   // bound by the provider's registration
//     const float delay = waitToQuit.Or(0.0f);                   // called with the default for "unbound"
//
// A hook may be declared with a built-in provider (the engine layer's clock, say); Reset() goes back to it, or to
// unbound. Each subsystem's reset resets the hooks it declares.
#include <functional>
#include <type_traits>
#include <utility>

namespace core {

template <class Signature>
class Hook;

template <class R, class... Args>
class Hook<R(Args...)> {
public:
    using Function = std::function<R(Args...)>;

    Hook() = default;
    explicit Hook(Function builtIn) : m_builtIn(builtIn), m_fn(std::move(builtIn)) {}

    // Binds the provider; an empty function unbinds.
    void Set(Function fn) { m_fn = std::move(fn); }
    // Back to the built-in provider, or unbound.
    void Reset() { m_fn = m_builtIn; }

    bool bound() const { return static_cast<bool>(m_fn); }
    explicit operator bool() const { return bound(); }

    // The provider's answer; unbound: nothing happens and a non-void result is value-initialised.
    R operator()(Args... args) const {
        if (m_fn) return m_fn(std::forward<Args>(args)...);
        if constexpr (!std::is_void_v<R>) return R{};
    }
    // The provider's answer, or `fallback` when unbound.
    template <class D>
        requires(!std::is_void_v<R>)
    R Or(D&& fallback, Args... args) const {
        if (m_fn) return m_fn(std::forward<Args>(args)...);
        return static_cast<R>(std::forward<D>(fallback));
    }

private:
    Function m_builtIn;
    Function m_fn;
};

}  // namespace core
