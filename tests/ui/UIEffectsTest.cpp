/*
 * Checks how UI effects are loaded by name, swapped, pooled and played. UIDynamicEffect keeps one
 * current instance under its object and must drop answers for names it no longer wants, while
 * UIEffectManager plays an effect once after a delay. Tests that need real templates call RunLevel
 * first, because the loads and the pool belong to the running level. Answers arrive some frames
 * after the request, so the tests step frames until a condition holds and then a few more to catch
 * late ones.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "LoggedLines.h"
#include "StepUntil.h"
#include "core/Game.h"
#include "core/Platform.h"
#include "engine/scene/Renderer.h"
#include "ui/UIEffects.h"
#include "ui/window/WindowFixture.h"

namespace uitest {
namespace {

using ui::UIDynamicEffect;
using Object = UIDynamicEffect::Object;

// The effects come from bundles through a running level, which answers frames later and pools what goes back.
class EffectTest : public windowtest::WindowTest {
protected:
    // Each bundle holds a template named like the bundle, with a child "spark" that carries a
    // Renderer. Names that are not in this list have no bundle, which other tests rely on.
    void RunLevel() {
        for (const char* name : {"eff_glow", "eff_star", "burst", "eff_hit"})
            WriteBundle(name, std::string("<asset name=\"") + name + "\" kind=\"template\"><node name=\"" + name +
                                  "\"><node name=\"spark\"><component type=\"Renderer\"/></node></node></asset>");
        ASSERT_TRUE(LoadLevel("a", "map_a"));
    }
    static std::shared_ptr<engine::GameObject> UIObject(const std::string& name) {
        auto go = engine::GameObject::Create(name);
        go->AddComponent<engine::RectTransform>();
        return go;
    }
    // Whether the level's effect pool holds it (its loads fill the pool as well).
    static bool Pooled(const std::shared_ptr<engine::GameObject>& effect) {
        // Reads the current level without a check, so RunLevel must have succeeded before this is
        // called.
        const auto& pool = level::Level::current->effectPool();
        return std::find(pool.begin(), pool.end(), effect) != pool.end();
    }
};

TEST_F(EffectTest, OnlyTheLatestNameShowsItsInstance) {
    RunLevel();
    auto holder = UIObject("Button");
    // The object stays inactive until Configure has set the name and the sorting, so that the
    // start step finds them in place.
    holder->SetActive(false);
    auto effect = holder->AddComponent<UIDynamicEffect>();
    effect->Configure("eff_glow", "UI", 5, false);
    holder->SetActive(true);
    Frames(1);  // the start step asks for the template
    ASSERT_TRUE(Until([&] { return effect->current() != nullptr; }));
    EXPECT_EQ(effect->current()->name(), "eff_glow");
    EXPECT_EQ(effect->current()->parent(), holder);
    // The order given to Configure must reach renderers below the root of the instance, not just
    // the root itself.
    EXPECT_EQ(effect->current()->Find("spark")->GetComponent<engine::Renderer>()->sortingOrder, 5);
    auto glow = effect->current();
    effect->effectName("eff_glow");  // the same name: no load
    Frames(3);
    EXPECT_EQ(effect->current(), glow);
    EXPECT_FALSE(Pooled(glow));
    // Two names are set with no frame between them. The answer for "eff_star" is outdated when it
    // comes and must not replace or join "burst".
    effect->effectName("eff_star");
    effect->effectName("burst");
    ASSERT_TRUE(Until([&] { return effect->current() && effect->current()->name() == "burst"; }));
    Frames(5);  // the stale answer too
    EXPECT_EQ(effect->current()->name(), "burst");
    int shown = 0;
    // Adds 1 for each active child, so hidden children do not count and exactly one instance may
    // be showing.
    for (const auto& c : holder->children()) shown += c->activeSelf();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(Pooled(glow));  // the pooled name went back, hidden
    EXPECT_FALSE(glow->activeSelf());
    auto burst = effect->current();
    effect->effectName("eff_glow");
    ASSERT_TRUE(Until([&] { return effect->current() && effect->current()->name() == "eff_glow"; }));
    EXPECT_FALSE(engine::Live(burst));  // neither prefix: destroyed
}

TEST_F(EffectTest, SortingBeforeTheGameStartsAppliesToTheOwnObject) {
    // With the game not started, the order must go straight to the renderers already under the
    // object. No effect is loaded and no frame is stepped before the check.
    core::Game::started = false;
    auto holder = UIObject("Panel");
    auto renderer = engine::GameObject::CreateChild(holder, "fx")->AddComponent<engine::Renderer>();
    holder->SetActive(false);
    auto effect = holder->AddComponent<UIDynamicEffect>();
    effect->sortingOrder(9);
    EXPECT_EQ(renderer->sortingOrder, 9);
}

TEST_F(EffectTest, LoadersAnswerForStillMatchingTargets) {
    RunLevel();
    auto a = UIObject("A"), b = UIObject("B");
    std::vector<std::string> answers;
    UIDynamicEffect::LoadEffect({a, b}, "eff_hit", "UI", 3,
                                [&](const Object& t) { answers.push_back(t ? t->name() : "none"); });
    // LoadEffect has already put a UIDynamicEffect on both targets, since UIObject adds none.
    // Renaming b before the answer arrives makes it stop matching, so only a is answered.
    b->GetComponent<UIDynamicEffect>()->Configure("other", "UI", 3, false);
    ASSERT_TRUE(Until([&] { return !answers.empty(); }));
    Frames(5);  // "other" has no bundle: its answer is nothing
    EXPECT_EQ(answers, std::vector<std::string>{"eff_hit"});
    EXPECT_TRUE(a->GetComponent<UIDynamicEffect>()->current());
    EXPECT_FALSE(b->GetComponent<UIDynamicEffect>()->current());
    int none = 0;
    // With no target the callback runs within the call and gets neither a component nor an
    // instance.
    UIDynamicEffect::LoadEffect(Object{}, "eff_hit",
                                [&](const std::shared_ptr<UIDynamicEffect>& c, const Object& t) { none += !c && !t; });
    EXPECT_EQ(none, 1);
}

TEST_F(EffectTest, AReadyEffectPlaysAfterItsDelay) {
    auto node = UIObject("Node");
    auto fx = engine::GameObject::Create("click");
    fx->SetActive(false);
    int played = 0;
    ui::UIEffectManager::PlayEffect(node, fx, 0.5f, [&](const Object& e) { played += e == fx; });
    // Four frames of 0.1 s make 0.4 s, short of the 0.5 s delay. Two more make 0.6 s, and the
    // effect is then parented to the node and activated.
    Frames(4, 0.1f);
    EXPECT_EQ(played, 0);
    Frames(2, 0.1f);
    EXPECT_EQ(played, 1);
    EXPECT_EQ(fx->parent(), node);
    EXPECT_TRUE(fx->activeSelf());
    auto gone = engine::GameObject::Create("gone");
    ui::UIEffectManager::PlayEffect(node, gone, 0.2f, [&](const Object&) { ++played; });
    // The effect is destroyed during its 0.2 s wait. The 0.5 s stepped next would have played it,
    // so an unchanged count shows that the pending run was dropped.
    engine::DestroyImmediate(gone);
    Frames(5, 0.1f);
    EXPECT_EQ(played, 1);
}

TEST_F(EffectTest, AnEffectWithoutABundleIsLogged) {
    std::vector<std::string> log;
    core::Platform::log.Set([&](core::LogSeverity, const std::string& line) { log.push_back(line); });
    auto node = UIObject("Node");
    int played = 0;
    ui::UIEffectManager::PlayEffectAsync(node, "effect_none", "star", 0.0f, [&](const Object&) { ++played; });
    const char* expected =
        "UIEffectManager::PlayEffectAsync: Play effect star failed, could not load asset bundle [effect_none]";
    // The callback does not run on failure, so the log line is the one sign that the load has
    // ended.
    EXPECT_TRUE(StepUntil([&] { return CountLoggedIn(log, expected) > 0; }, [&] { Frames(1); }));
    EXPECT_EQ(played, 0);
}

}  // namespace
}  // namespace uitest
