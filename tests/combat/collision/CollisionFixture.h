#pragma once
// A fresh engine with a collision world for each test, a captured game log, and colliders that
// write every callback into one journal: "T+R" T began touching R, "T-R" ended, "T~R" touch.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "FreshProcess.h"
#include "LoggedLines.h"
#include "combat/collision/PhysicsManager.h"
#include "combat/collision/ShapeColliders.h"
#include "core/Logger.h"
#include "core/Platform.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace collisiontest {

using core::Vector2_;
using core::Vector3_;

constexpr int32_t kHitLayer = 3;
constexpr int32_t kHitMask = 1 << kHitLayer;

template <class Shape>
class Recorder : public Shape {
    ENGINE_COMPONENT(Recorder)
public:
    Recorder() = default;
    Recorder(const Recorder&) = default;

    std::vector<std::string>* journal = nullptr;
    std::function<void(combat::Collider_& other)> onBegin;
    std::function<void(combat::Collider_& other)> onTouch;
    // Recorded states for snapshot scans: the collider moves to each in turn.
    std::vector<Vector3_> states;
    std::vector<int32_t> snapshotCalls;
    int quitFrames = 0;

    bool UpdateSnapshot(int32_t idx) override {
        snapshotCalls.push_back(idx);
        if (idx >= static_cast<int32_t>(states.size())) return false;
        this->position(states[static_cast<std::size_t>(idx)]);
        return true;
    }
    void OnQuitFrame() override { ++quitFrames; }

protected:
    void OnCollisionBegin(combat::Collider_& other) override {
        Note("+", other);
        if (onBegin) onBegin(other);
    }
    void OnCollisionEnd(combat::Collider_& other) override { Note("-", other); }
    void OnCollisionTouch(combat::Collider_& other) override {
        Note("~", other);
        if (onTouch) onTouch(other);
    }

private:
    void Note(const char* what, combat::Collider_& other) {
        if (journal) journal->push_back(this->name() + what + other.name());
    }
};

using BoxProbe = Recorder<combat::Box2DCollider>;
using CircleProbe = Recorder<combat::Sphere2DCollider>;
using BoxCircleProbe = Recorder<combat::BoxSphereCollider>;

class CollisionTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::Platform::log.Set([this](core::LogSeverity, const std::string& line) { log.push_back(line); });
        world = combat::PhysicsManager::CreateInScene();
    }
    // While the fixture is still there: what its tests made may call back into it as it goes.
    void TearDown() override { game::ResetAll(); }

    // A box collider on a new object (under parent, or a root); a trigger targets the hit layer.
    template <class T = BoxProbe>
    std::shared_ptr<T> Box(const std::string& name, double x, double y, double w, double h, bool trigger,
                           const std::shared_ptr<engine::GameObject>& parent = nullptr) {
        auto c = Make<T>(name, parent);
        c->size(Vector2_(w, h));
        Setup(*c, x, y, trigger);
        return c;
    }
    std::shared_ptr<CircleProbe> Circle(const std::string& name, double x, double y, double r, bool trigger,
                                        const std::shared_ptr<engine::GameObject>& parent = nullptr) {
        auto c = Make<CircleProbe>(name, parent);
        c->radius(r);
        Setup(*c, x, y, trigger);
        return c;
    }
    template <class T>
    std::shared_ptr<T> Make(const std::string& name, const std::shared_ptr<engine::GameObject>& parent = nullptr) {
        auto go = parent ? engine::GameObject::CreateChild(parent, name) : engine::GameObject::Create(name);
        // Settings first, as a scene template gives them: the object wakes when the collider is added.
        auto c = go->AddComponent<T>();
        c->journal = &journal;
        return c;
    }
    template <class T>
    void Setup(T& c, double x, double y, bool trigger) {
        c.position(Vector3_(x, y, 0));
        if (trigger) {
            c.isTrigger(true);
            c.AddLayerToTarget(kHitLayer);
            c.ignoreSameGroup = false;
        } else {
            c.layer(kHitLayer);
        }
    }
    void Pass() { combat::PhysicsManager::Update(33); }
    // The journal since the last call.
    std::vector<std::string> Take() {
        auto out = journal;
        journal.clear();
        return out;
    }
    ::testing::AssertionResult Logged(const std::string& part) const { return LoggedIn(log, part); }

    engine::Engine engine;
    std::shared_ptr<combat::PhysicsManager> world;
    std::vector<std::string> journal;
    std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

}  // namespace collisiontest
