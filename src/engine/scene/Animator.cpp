/*
 * Plays a controller's states on time alone, one state per layer, and tells listeners what happens
 * on the way. Update moves the layers' clocks through Advance, which fires the animation events
 * passed, then notifies the state behaviours, then takes at most one transition. Play, CrossFade
 * and transitions go through Enter, which restarts a layer in the chosen state. Layers hold plain
 * pointers into the controller's states, so those must stay in place while the controller is set.
 * Callbacks may change the state midway, and Advance then stops early.
 */
#include "engine/scene/Animator.h"

#include <cmath>

#include "engine/log/Console.h"
#include "engine/scene/GameObject.h"

namespace engine {

// FNV-1a over the bytes, with the 32-bit pattern returned as signed. Taking each char as unsigned
// keeps bytes above 127 from being sign-extended, which would change the hash.
int32_t Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int32_t>(h);
}

// A negative layer searches every layer; the first listed match wins.
const AnimatorStateSpec* AnimatorController::FindState(int layer, int32_t hash) const {
    for (const auto& s : states) {
        if ((layer < 0 || s.layer == layer) && Animator::StringToHash(s.name) == hash) return &s;
    }
    return nullptr;
}

const AnimatorStateSpec* AnimatorController::DefaultState(int layer) const {
    for (const auto& s : states) {
        if (s.layer == layer) return &s;
    }
    return nullptr;
}

// Highest layer plus one: states on layers 0 and 2 give 3, and layer 1 then exists without a
// state.
int AnimatorController::layerCount() const {
    int n = 0;
    for (const auto& s : states) n = std::max(n, s.layer + 1);
    return n;
}

namespace {

std::map<std::string, StateMachineBehaviour::Factory, std::less<>>& BehaviourFactories() {
    static auto* factories = new std::map<std::string, StateMachineBehaviour::Factory, std::less<>>();
    return *factories;
}

}  // namespace

void StateMachineBehaviour::Register(const std::string& name, Factory factory) {
    // emplace keeps the first factory registered under a name and ignores later ones.
    if (factory) BehaviourFactories().emplace(name, std::move(factory));
}

StateMachineBehaviour::Factory StateMachineBehaviour::Find(std::string_view name) {
    auto it = BehaviourFactories().find(name);
    return it == BehaviourFactories().end() ? Factory() : it->second;
}

Animator::~Animator() { DropBehaviours(); }

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    DropBehaviours();
    controller_ = std::move(controller);
    ResetStates();
}

void Animator::OnDestroy() { DropBehaviours(); }

void Animator::EnsureBehaviours() {
    // The stored pointer tells which controller the behaviours were built for, so they are made
    // once, at the first evaluation, and again only after a drop.
    if (behavioursFor_ == controller_.get()) return;
    DropBehaviours();
    behavioursFor_ = controller_.get();
    if (!controller_) return;
    for (const auto& make : controller_->behaviours) {
        if (auto b = make ? make() : nullptr) behaviours_.push_back(std::move(b));
    }
}

void Animator::DropBehaviours() {
    // Moved out before the calls, so an OnDestroyed that comes back here finds an empty list.
    // OnDestroy and the destructor can both drop without telling a behaviour twice.
    auto dropped = std::move(behaviours_);
    behaviours_.clear();
    behavioursFor_ = nullptr;
    for (const auto& b : dropped) b->OnDestroyed();
}

AnimatorStateInfo Animator::InfoOf(const LayerState& ls) const {
    AnimatorStateInfo info;
    if (!ls.state) return info;
    info.shortNameHash = StringToHash(ls.state->name);
    info.name = ls.state->name;
    info.normalizedTime = ls.normalizedTime;
    info.length = ls.state->length;
    info.loop = ls.state->loop;
    return info;
}

void Animator::ResetStates() {
    layers_.clear();
    params_.clear();
    if (!controller_) return;
    for (const auto& p : controller_->parameters) params_[p.name] = p.defaultValue;
    layers_.resize(static_cast<size_t>(controller_->layerCount()));
    for (int i = 0; i < static_cast<int>(layers_.size()); ++i) {
        layers_[static_cast<size_t>(i)].state = controller_->DefaultState(i);
    }
}

void Animator::OnEnable() {
    if (controller_ && layers_.empty()) ResetStates();
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    Play(StringToHash(stateName), layer, normalizedTime);
}

void Animator::Play(int32_t hash, int layer, float normalizedTime) {
    if (!controller_) {
        Console::Warning("Animator on '" + name() + "': Play without a controller");
        return;
    }
    if (hash == 0) {
        // Hash 0 stands for the layer's current state, restarted at the given time; a negative
        // layer means layer 0 here.
        const int l = layer < 0 ? 0 : layer;
        if (l < static_cast<int>(layers_.size()) && layers_[static_cast<size_t>(l)].state) {
            Enter(l, layers_[static_cast<size_t>(l)].state, normalizedTime, "Play");
        }
        return;
    }
    const AnimatorStateSpec* s = controller_->FindState(layer, hash);
    if (!s) {
        Console::Warning("Animator on '" + name() + "': no state with hash " + std::to_string(hash));
        return;
    }
    Enter(s->layer, s, normalizedTime, "Play");
}

// No blending is done: the duration is ignored and the target starts at once from 0.
void Animator::CrossFade(int32_t hash, float /*duration*/, int layer) {
    if (!controller_) return;
    const AnimatorStateSpec* s = controller_->FindState(layer, hash);
    if (!s) {
        Console::Warning("Animator on '" + name() + "': no state with hash " + std::to_string(hash));
        return;
    }
    Enter(s->layer, s, 0.0f, "CrossFade");
}

void Animator::Enter(int layer, const AnimatorStateSpec* state, float normalizedTime, const char* how) {
    if (layer < 0) return;
    if (layer >= static_cast<int>(layers_.size())) layers_.resize(static_cast<size_t>(layer) + 1);
    LayerState& ls = layers_[static_cast<size_t>(layer)];
    ls.state = state;
    ls.normalizedTime = normalizedTime < 0.0f ? 0.0f : normalizedTime;
    // Cleared so that the next Advance treats the state as new: events at the exact start time
    // fire and behaviours get OnStateEnter, even when the same state is entered again.
    ls.evaluated = false;
    ls.entered = false;
    playLog_.push_back(std::string(how) + " " + state->name);
}

bool Animator::HasState(int layer, int32_t hash) const {
    return controller_ && controller_->FindState(layer, hash) != nullptr;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return info;
    return InfoOf(layers_[static_cast<size_t>(layer)]);
}

void Animator::SetParam(std::string_view name, float v) {
    auto it = params_.find(name);
    if (it == params_.end()) {
        // The platform warns and ignores unknown parameters.
        if (controller_) Console::Warning("Animator on '" + this->name() + "': no parameter " + std::string(name));
        return;
    }
    it->second = v;
}

float Animator::GetParam(std::string_view name) const {
    auto it = params_.find(name);
    return it == params_.end() ? 0.0f : it->second;
}

bool Animator::TriggerParam(std::string_view name) const {
    if (!controller_) return false;
    for (const auto& p : controller_->parameters) {
        if (p.name == name) return p.type == AnimatorParameterSpec::Type::Trigger;
    }
    return false;
}

void Animator::Update(float deltaTime) {
    if (!controller_) return;
    // A negative or non-finite delta counts as 0, so the layers are still evaluated and
    // transitions can still be taken.
    if (!std::isfinite(deltaTime) || deltaTime < 0.0f) deltaTime = 0.0f;
    for (int i = 0; i < static_cast<int>(layers_.size()); ++i) Advance(i, deltaTime * speed);
}

void Animator::FrameStep(float scaledDelta, float unscaledDelta) {
    Update(updateMode == UpdateMode::UnscaledTime ? unscaledDelta : scaledDelta);
}

// Enter on the first evaluation of a state, update on the later ones; false when a behaviour changed the state.
bool Animator::NotifyBehaviours(int layer, const AnimatorStateSpec& s) {
    EnsureBehaviours();
    if (behaviours_.empty()) return true;
    const bool enter = !layers_[static_cast<size_t>(layer)].entered;
    layers_[static_cast<size_t>(layer)].entered = true;
    const auto list = behaviours_;  // a behaviour may change the controller
    for (const auto& b : list) {
        // An earlier behaviour may have left the state or removed the layer; the rest of the list
        // is then not told.
        if (layer >= static_cast<int>(layers_.size()) || layers_[static_cast<size_t>(layer)].state != &s) return false;
        const AnimatorStateInfo info = InfoOf(layers_[static_cast<size_t>(layer)]);
        if (enter) b->OnStateEnter(*this, info, layer);
        else b->OnStateUpdate(*this, info, layer);
    }
    return layer < static_cast<int>(layers_.size()) && layers_[static_cast<size_t>(layer)].state == &s;
}

void Animator::Advance(int layer, float dt) {
    LayerState& ls = layers_[static_cast<size_t>(layer)];
    if (!ls.state) return;
    const AnimatorStateSpec& s = *ls.state;
    const float length = s.length > 0.0f ? s.length : 1.0f;
    const float before = ls.normalizedTime;
    const bool first = !ls.evaluated;
    ls.evaluated = true;
    // The time is not wrapped, so its whole part counts finished passes: 2.25 is a quarter into
    // the third.
    ls.normalizedTime = before + dt / length;

    // Events between the clip times passed this step (whole loops included).
    const float fromClip = before * length, toClip = ls.normalizedTime * length;
    if (s.loop) {
        float a = fromClip;
        bool inclusive = first;
        // One window per cycle. With length 2, going from 1.5 to 2.5 fires events after 1.5 up to
        // 2, then from 0 to 0.5 with both ends included. At most 64 cycles fire events in one
        // step, though the clock moves the full way.
        for (int guard = 0; guard < 64 && a <= toClip; ++guard) {
            const float cycleStart = std::floor(a / length) * length;
            const float cycleEnd = cycleStart + length;
            const float b = std::min(toClip, cycleEnd);
            FireEvents(s, a - cycleStart, b - cycleStart, inclusive);
            if (b >= toClip) break;
            a = cycleEnd;
            inclusive = true;
        }
    } else if (fromClip <= length) {
        // A non-looping state fires nothing past its end, but its clock runs on, so an exit time
        // above 1 can still be reached.
        FireEvents(s, fromClip, std::min(toClip, length), first);
    }
    if (layers_[static_cast<size_t>(layer)].state != &s) return;  // an event changed state
    if (!NotifyBehaviours(layer, s)) return;

    // Tried in list order; the first that holds wins.
    for (const auto& t : controller_->transitions) {
        if (!t.from.empty() && t.from != s.name) continue;
        // An empty from matches any state, except that it does not re-enter its own target.
        if (!t.from.empty() || t.to != s.name) {
            bool ok = true;
            // Compared as on or off: a parameter of 3 meets a value of 1.
            if (!t.parameter.empty()) ok = (GetParam(t.parameter) != 0.0f) == (t.value != 0.0f);
            if (ok && t.exitTime >= 0.0f) ok = ls.normalizedTime >= t.exitTime;
            // With neither a parameter nor an exit time a transition never fires.
            if (!ok || (t.parameter.empty() && t.exitTime < 0.0f)) continue;
            const AnimatorStateSpec* to = controller_->FindState(layer, StringToHash(t.to));
            if (!to) continue;
            // A trigger is used up only once the target is found, and layers advanced later in
            // this Update already see it as 0.
            if (!t.parameter.empty() && TriggerParam(t.parameter)) SetParam(t.parameter, 0.0f);
            Enter(layer, to, 0.0f, "Enter");
            break;
        }
    }
}

void Animator::FireEvents(const AnimatorStateSpec& s, float fromClip, float toClip, bool inclusiveFrom) {
    if (!controller_) return;
    const auto events = controller_->events;  // a receiver may change the controller
    for (const auto& e : events) {
        if (e.state != s.name) continue;
        const bool after = inclusiveFrom ? e.time >= fromClip : e.time > fromClip;
        if (after && e.time <= toClip) Fire(e);
    }
}

void Animator::Fire(const AnimationEvent& e) {
    if (onEvent) onEvent(e);
    auto go = gameObject();
    if (!go) return;
    // A copy, so receivers may add or remove components while the loop runs. Enabled is checked at
    // each one's turn.
    const auto components = go->components();
    for (const auto& c : components) {
        if (!c->enabled()) continue;
        if (auto* r = dynamic_cast<AnimationEventReceiver*>(c.get())) r->OnAnimationEvent(e);
    }
}

}  // namespace engine
