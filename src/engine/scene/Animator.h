#pragma once
// Animation controllers as state records: states per layer, parameters, transitions and
// clip events. An animator plays one state per layer; its normalised time advances by
// dt * speed / length, each frame (scaled or unscaled time) or by a manual Update(dt).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentFields.h"
#include "engine/scene/FrameSteps.h"

namespace engine {

struct AnimationEvent {
    std::string state;         // the state whose clip carries it
    float time = 0.0f;         // seconds into the clip
    std::string functionName;  // the method called on the object's receivers
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
};

// Components that take animation events implement this.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

struct AnimatorStateSpec {
    std::string name;
    int layer = 0;
    float length = 1.0f;  // clip seconds
    bool loop = false;
};

struct AnimatorParameterSpec {
    enum class Type { Float, Int, Bool, Trigger };
    std::string name;
    Type type = Type::Bool;
    float defaultValue = 0.0f;
};

// From a state (empty = any state) to another, when the parameter holds the value
// (bool / trigger: value != 0) and, with exitTime >= 0, once normalised time reaches it.
struct AnimatorTransitionSpec {
    std::string from;
    std::string to;
    std::string parameter;  // empty: exit time only
    float value = 1.0f;
    float exitTime = -1.0f;
};

class Animator;
struct AnimatorStateInfo;

// A script the controller runs on its states: told when a state is entered (at the animator's first evaluation
// of it) and at each later update of it. Each animator has its own instances, made from the controller's
// factories when it first evaluates a state.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) {
        static_cast<void>(animator), static_cast<void>(state), static_cast<void>(layer);
    }
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layer) {
        static_cast<void>(animator), static_cast<void>(state), static_cast<void>(layer);
    }
    // Dropped with its animator (destroyed, or given another controller).
    virtual void OnDestroyed() {}

    using Factory = std::function<std::shared_ptr<StateMachineBehaviour>()>;
    // Factories by name, for controllers written in templates; a name registered twice keeps the first.
    static void Register(const std::string& name, Factory factory);
    static Factory Find(std::string_view name);
};

class AnimatorController : public Object {
public:
    std::string name;
    std::vector<AnimatorStateSpec> states;  // the first state of a layer is its default
    std::vector<AnimatorParameterSpec> parameters;
    std::vector<AnimatorTransitionSpec> transitions;
    std::vector<AnimationEvent> events;
    // Behaviours run on every state of every layer.
    std::vector<StateMachineBehaviour::Factory> behaviours;

    const AnimatorStateSpec* FindState(int layer, int32_t hash) const;
    const AnimatorStateSpec* DefaultState(int layer) const;
    int layerCount() const;
};

struct AnimatorStateInfo {
    int32_t shortNameHash = 0;
    std::string name;
    float normalizedTime = 0.0f;
    float length = 0.0f;
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
};

class TemplateFields;
// A controller written in the template: "states" as "name length [layer]", "behaviours" by registered name.
void ReadAnimatorController(Animator& animator, TemplateFields& fields, const std::string& name);

class Animator : public Component, public FrameStepped {
    ENGINE_COMPONENT(Animator)
public:
    enum class UpdateMode { Normal, AnimatePhysics, UnscaledTime };
    enum class CullingMode { AlwaysAnimate, CullUpdateTransforms, CullCompletely };

    Animator() = default;
    // A copy makes its own behaviours.
    Animator(const Animator& o) : Component(o) { CopyOwnFields(*this, o); }
    template <class V>
    static void Fields(V& v) {
        v("speed", &Animator::speed);
        v("updateMode", &Animator::updateMode, FieldRange{0, 2});
        v("cullingMode", &Animator::cullingMode, FieldRange{0, 2});
        v("controller", &Animator::controller_, ReadWith(&ReadAnimatorController));
        v("layers", &Animator::layers_, kNotInTemplate);
        v("params", &Animator::params_, kNotInTemplate);
    }
    ~Animator() override;

    // A stable 32-bit hash of a name (FNV-1a), the key of states and parameters.
    static int32_t StringToHash(std::string_view name);

    std::shared_ptr<AnimatorController> controller() const { return controller_; }
    // Assigning a controller resets the states to the defaults and the parameters.
    void SetController(std::shared_ptr<AnimatorController> controller);
    bool hasController() const { return controller_ != nullptr; }
    bool isInitialized() const { return controller_ != nullptr && isActiveAndEnabled(); }
    float speed = 1.0f;
    UpdateMode updateMode = UpdateMode::Normal;
    CullingMode cullingMode = CullingMode::AlwaysAnimate;
    const std::vector<std::shared_ptr<StateMachineBehaviour>>& behaviours() const { return behaviours_; }
    // Plays a state from a normalised time (negative: from the start). Layer -1 = the layer
    // that has the state. Hash 0 restarts the current state. Unknown states are logged.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = -1.0f);
    void Play(int32_t stateHash, int layer = -1, float normalizedTime = -1.0f);
    // Recorded; the stand-in switches at once.
    void CrossFade(int32_t stateHash, float duration, int layer = -1);
    bool HasState(int layer, int32_t stateHash) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;

    void SetBool(std::string_view name, bool v) { SetParam(name, v ? 1.0f : 0.0f); }
    bool GetBool(std::string_view name) const { return GetParam(name) != 0.0f; }
    void SetInteger(std::string_view name, int v) { SetParam(name, static_cast<float>(v)); }
    int GetInteger(std::string_view name) const { return static_cast<int>(GetParam(name)); }
    void SetFloat(std::string_view name, float v) { SetParam(name, v); }
    float GetFloat(std::string_view name) const { return GetParam(name); }
    void SetTrigger(std::string_view name) { SetParam(name, 1.0f); }
    void ResetTrigger(std::string_view name) { SetParam(name, 0.0f); }

    // Advances by dt seconds now (0 evaluates the current frame: events at time 0 fire).
    void Update(float deltaTime);
    using Component::Update;

    // What was played, in order ("Play <state>", "CrossFade <state>", "Enter <state>").
    const std::vector<std::string>& playLog() const { return playLog_; }
    // Extra observer of events (besides the receivers on the object).
    std::function<void(const AnimationEvent&)> onEvent;

    void FrameStep(float scaledDelta, float unscaledDelta) override;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    struct LayerState {
        const AnimatorStateSpec* state = nullptr;
        float normalizedTime = 0.0f;
        bool evaluated = false;  // events at the start fire on the first evaluation
        bool entered = false;    // the behaviours were told of the state
    };
    void EnsureBehaviours();
    bool NotifyBehaviours(int layer, const AnimatorStateSpec& s);
    void DropBehaviours();
    AnimatorStateInfo InfoOf(const LayerState& ls) const;
    void ResetStates();
    void Enter(int layer, const AnimatorStateSpec* state, float normalizedTime, const char* how);
    void Advance(int layer, float dt);
    void FireEvents(const AnimatorStateSpec& s, float fromClip, float toClip, bool inclusiveFrom);
    void Fire(const AnimationEvent& e);
    void SetParam(std::string_view name, float v);
    float GetParam(std::string_view name) const;
    bool TriggerParam(std::string_view name) const;

    std::shared_ptr<AnimatorController> controller_;
    std::vector<LayerState> layers_;
    std::map<std::string, float, std::less<>> params_;
    std::vector<std::string> playLog_;
    std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours_;
    const AnimatorController* behavioursFor_ = nullptr;
};

}  // namespace engine
