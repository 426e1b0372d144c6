#include <functional>
#include <string>
#include <vector>

#include "LoggedLines.h"
#include "StepUntil.h"
#include "core/Game.h"
#include "core/LevelServices.h"
#include "core/Platform.h"
#include "engine/scene/Renderer.h"
#include "ui/UIEffects.h"
#include "ui/UIFixture.h"

namespace uitest {
namespace {

using ui::UIDynamicEffect;
using Object = UIDynamicEffect::Object;

class EffectTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // The level answers later, in the order asked.
        UIDynamicEffect::loadEffect.Set([this](const std::string& name, std::function<void(const Object&)> done) {
            asked.push_back(name);
            pending.push_back([name, done] {
                auto tpl = engine::GameObject::CreateTemplate(name);
                engine::GameObject::CreateChild(tpl, "spark")->AddComponent<engine::Renderer>();
                done(tpl);
            });
        });
        level::LevelServices::backEffect.Set([this](const Object& e) {
            pooled.push_back(e->name());
            e->SetActive(false);
            return true;
        });
    }
    void Answer() {
        auto all = std::move(pending);
        pending.clear();
        for (auto& a : all) a();
    }
    std::vector<std::string> asked, pooled;
    std::vector<std::function<void()>> pending;
};

TEST_F(EffectTest, OnlyTheLatestNameShowsItsInstance) {
    auto holder = UIObject("Button");
    holder->SetActive(false);
    auto effect = holder->AddComponent<UIDynamicEffect>();
    effect->Configure("eff_glow", "UI", 5, false);
    holder->SetActive(true);
    Frames(1);  // the start step asks for the template
    Answer();
    ASSERT_TRUE(effect->current());
    EXPECT_EQ(effect->current()->name(), "eff_glow");
    EXPECT_EQ(effect->current()->parent(), holder);
    EXPECT_EQ(effect->current()->Find("spark")->GetComponent<engine::Renderer>()->sortingOrder, 5);
    effect->effectName("eff_glow");  // the same name: no load
    EXPECT_EQ(asked.size(), 1u);
    effect->effectName("eff_star");
    effect->effectName("burst");
    Answer();
    EXPECT_EQ(effect->current()->name(), "burst");
    int shown = 0;
    for (const auto& c : holder->children()) shown += c->activeSelf();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(pooled, std::vector<std::string>{"eff_glow"});  // the pooled name went back, hidden
    auto burst = effect->current();
    effect->effectName("eff_glow");
    Answer();
    EXPECT_FALSE(engine::Live(burst));  // neither prefix: destroyed
}

TEST_F(EffectTest, SortingBeforeTheGameStartsAppliesToTheOwnObject) {
    core::Game::started = false;
    auto holder = UIObject("Panel");
    auto renderer = engine::GameObject::CreateChild(holder, "fx")->AddComponent<engine::Renderer>();
    holder->SetActive(false);
    auto effect = holder->AddComponent<UIDynamicEffect>();
    effect->sortingOrder(9);
    EXPECT_EQ(renderer->sortingOrder, 9);
}

TEST_F(EffectTest, LoadersAnswerForStillMatchingTargets) {
    auto a = UIObject("A"), b = UIObject("B");
    std::vector<std::string> answers;
    UIDynamicEffect::LoadEffect({a, b}, "eff_hit", "UI", 3, [&](const Object& t) { answers.push_back(t ? t->name() : "none"); });
    b->GetComponent<UIDynamicEffect>()->Configure("other", "UI", 3, false);
    Answer();
    EXPECT_EQ(answers, std::vector<std::string>{"eff_hit"});
    EXPECT_TRUE(a->GetComponent<UIDynamicEffect>()->current());
    EXPECT_FALSE(b->GetComponent<UIDynamicEffect>()->current());
    int none = 0;
    UIDynamicEffect::LoadEffect(Object{}, "eff_hit", [&](const std::shared_ptr<UIDynamicEffect>& c, const Object& t) { none += !c && !t; });
    EXPECT_EQ(none, 1);
}

TEST_F(EffectTest, AReadyEffectPlaysAfterItsDelay) {
    auto node = UIObject("Node");
    auto fx = engine::GameObject::Create("click");
    fx->SetActive(false);
    int played = 0;
    ui::UIEffectManager::PlayEffect(node, fx, 0.5f, [&](const Object& e) { played += e == fx; });
    Frames(4, 0.1f);
    EXPECT_EQ(played, 0);
    Frames(2, 0.1f);
    EXPECT_EQ(played, 1);
    EXPECT_EQ(fx->parent(), node);
    EXPECT_TRUE(fx->activeSelf());
    auto gone = engine::GameObject::Create("gone");
    ui::UIEffectManager::PlayEffect(node, gone, 0.2f, [&](const Object&) { ++played; });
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
    const char* expected = "UIEffectManager::PlayEffectAsync: Play effect star failed, could not load asset bundle [effect_none]";
    EXPECT_TRUE(StepUntil([&] { return CountLoggedIn(log, expected) > 0; }, [&] { Frames(1); }));
    EXPECT_EQ(played, 0);
}

}  // namespace
}  // namespace uitest
