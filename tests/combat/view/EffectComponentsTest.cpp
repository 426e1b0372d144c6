// Effect-asset components: particle pause and speed, real-time stepping, alpha fades of particle materials,
// texture scrolling and the effect-level switch.
#include <gtest/gtest.h>

#include "../CombatFixture.h"
#include "StepUntil.h"
#include "boot/assets/AssetManager.h"
#include "combat/view/EffectComponents.h"
#include "engine/assets/AssetBundle.h"
#include "engine/storage/Files.h"
#include "engine/storage/TempDir.h"
#include "level/Level.h"
#include "engine/scene/Animator.h"
#include "engine/platform/EngineHooks.h"
#include "engine/time/Clock.h"
#include "settings/SettingsManager.h"
#include "ui/UIEffects.h"

namespace {

using engine::GameObject;
using engine::ParticleSystem;

// Builds particle objects by hand on top of the combat fixture; each test adds the component it
// examines and steps the frames itself.
class EffectComponentsTest : public CombatTest {
protected:
    // An effect with a particle system at its root and one inactive child system with an animator.
    std::shared_ptr<GameObject> Effect() {
        auto root = GameObject::Create("eff_test");
        root->AddComponent<ParticleSystem>();
        auto child = GameObject::CreateChild(root, "spark");
        child->AddComponent<ParticleSystem>();
        child->AddComponent<engine::Animator>();
        // The inactive child checks that speed changes also reach systems and animators that are
        // not running yet.
        child->SetActive(false);
        return root;
    }
    // The start value 0.5 lies between the fade's ends 0 and 1, so a write of either end shows up
    // at once. The returned pointer is the renderer's shared material, so the checks rely on the
    // fade writing to that material and not to a copy.
    std::shared_ptr<engine::Material> AlphaSystem(const std::shared_ptr<GameObject>& parent, const std::string& name) {
        auto o = GameObject::CreateChild(parent, name);
        o->AddComponent<ParticleSystem>();
        auto m = std::make_shared<engine::Material>("Particles");
        m->SetFloat(view::TweenAlphaParticle::kAlpha, 0.5f);
        o->AddComponent<engine::Renderer>()->SetSharedMaterial(m);
        return m;
    }
};

TEST_F(EffectComponentsTest, PauseKeepsSpeedAndResumeRestoresIt) {
    auto root = Effect();
    auto pr = root->AddComponent<view::PauseResumParticles>();
    // A speed other than 1 proves that resuming brings back the stored speed and not a default.
    pr->UpdateSpeed(2.0f);
    pr->PauseResum(true);
    for (auto& p : root->GetComponentsInChildren<ParticleSystem>(true)) EXPECT_EQ(p->simulationSpeed, 0.0f);
    for (auto& a : root->GetComponentsInChildren<engine::Animator>(true)) EXPECT_EQ(a->speed, 0.0f);
    pr->paused(false);
    for (auto& p : root->GetComponentsInChildren<ParticleSystem>(true)) EXPECT_EQ(p->simulationSpeed, 2.0f);
    for (auto& a : root->GetComponentsInChildren<engine::Animator>(true)) EXPECT_EQ(a->speed, 2.0f);

    // A template copy never created its lists: nothing is applied.
    auto templ = GameObject::CreateTemplate("eff_template");
    auto system = templ->AddComponent<ParticleSystem>();
    // 3 differs from the 1.0 passed to Initialize below, so an applied speed would be noticed.
    system->simulationSpeed = 3.0f;
    auto idle = templ->AddComponent<view::PauseResumParticles>();
    idle->Initialize(false, 1.0f);
    EXPECT_EQ(system->simulationSpeed, 3.0f);
}

TEST_F(EffectComponentsTest, RealtimeParticlesPlayOnWhileTimeStands) {
    auto root = Effect();
    auto rt = root->AddComponent<view::RealtimeParticle>();
    ASSERT_TRUE(rt->realtime());
    auto system = root->GetComponent<ParticleSystem>();
    // The system's own speed is held at zero while the component advances it, otherwise it would
    // be stepped twice whenever the clock runs.
    EXPECT_EQ(system->simulationSpeed, 0.0f);
    engine::Time::SetTimeScale(0.0f);
    const float before = system->time();
    eng->RunFrames(10, 0.1f);
    // Ten frames of 0.1 s add one second of particle time although the scaled clock stands still.
    EXPECT_NEAR(system->time() - before, 1.0f, 1e-4f);
    EXPECT_TRUE(system->isPlaying());

    rt->realtime(false);
    EXPECT_EQ(system->simulationSpeed, 1.0f);
    EXPECT_FALSE(rt->enabled());
    // The time scale is global, so it is put back before the rest of this test and later ones run.
    engine::Time::SetTimeScale(1.0f);

    // Without particle systems the component switches itself off.
    auto bare = GameObject::Create("bare")->AddComponent<view::RealtimeParticle>();
    EXPECT_FALSE(bare->enabled());
}

TEST_F(EffectComponentsTest, AlphaFadeOfThreeMaterialsCompletesOnce) {
    auto root = GameObject::Create("eff_fade");
    std::vector<std::shared_ptr<engine::Material>> mats;
    for (const char* n : {"a", "b", "c"}) mats.push_back(AlphaSystem(root, n));
    auto plain = GameObject::CreateChild(root, "plain");
    plain->AddComponent<ParticleSystem>();
    // This material lacks the alpha property. It must not be counted among the tweens, and the
    // fade must not add the property to it.
    auto noAlpha = std::make_shared<engine::Material>("Particles");
    plain->AddComponent<engine::Renderer>()->SetSharedMaterial(noAlpha);

    auto fade = root->AddComponent<view::TweenAlphaParticle>();
    // Set before the first tick, so the fade begins only with the explicit call and the listener
    // sees no earlier run.
    fade->autoStart = false;
    fade->duration(1.0f);
    engine::InstallPlatformHooks(*eng);
    std::vector<bool> completions;
    fade->onComplete.AddListener([&](bool forward) { completions.push_back(forward); });
    eng->Tick(0.0f);
    fade->PlayForward();
    EXPECT_EQ(fade->tweenCount(), 3);
    // Starting forward writes the first value at once: the materials go from 0.5 to 0 before any
    // frame passes.
    for (auto& m : mats) EXPECT_EQ(m->GetFloat(view::TweenAlphaParticle::kAlpha), 0.0f);
    // Twelve frames of 0.1 s make 1.2 s, which leaves some room past the one-second duration.
    eng->RunFrames(12, 0.1f);
    // Three tweens finish but only one completion is reported, carrying the direction played.
    EXPECT_EQ(completions, std::vector<bool>{true});
    for (auto& m : mats) EXPECT_FLOAT_EQ(m->GetFloat(view::TweenAlphaParticle::kAlpha), 1.0f);
    EXPECT_FALSE(noAlpha->HasProperty(view::TweenAlphaParticle::kAlpha));

    // Backward from the present value, then a reset puts every material back to `from`.
    fade->currentAsFrom = true;
    // The forward run left the materials at 1, so this fade goes from 1 down to 0.
    fade->PlayReverse();
    eng->RunFrames(12, 0.1f);
    EXPECT_EQ(completions, (std::vector<bool>{true, false}));
    for (auto& m : mats) EXPECT_FLOAT_EQ(m->GetFloat(view::TweenAlphaParticle::kAlpha), 0.0f);
}

TEST_F(EffectComponentsTest, AlphaFadeWaitsForItsDynamicEffect) {
    // A running level that did not preload the effect: it answers from the effect's bundle a few frames later.
    enginetest::TempDir downloads;
    game::Install(*eng);  // the asset registry's loads run in the engine's frames
    boot::AssetManager::Initialize();
    boot::AssetManager::downloadAssetPath(downloads.path().string());
    boot::AssetManager::SetManifest(std::make_shared<engine::ManifestAsset>("manifest"));
    const std::string scene =
        "<bundle name=\"map_a\" format=\"1\"><asset name=\"map_a\" kind=\"template\"><node name=\"map_a\"><node name=\"sceneRoot\">"
        "<node name=\"cameras\"><node name=\"cam\" tag=\"MainCamera\"><component type=\"Camera\"/></node></node><node "
        "name=\"startPos\"/></node></node></asset></bundle>";
    const std::string glow =
        "<bundle name=\"eff_glow\" format=\"1\"><asset name=\"eff_glow\" kind=\"template\"><node name=\"eff_glow\"/></asset></bundle>";
    // Both bundles are written under the names the asset manager derives, so they must be in place
    // before the level or the effect is requested.
    for (const auto& [name, xml] : {std::pair{"map_a", scene}, std::pair{"eff_glow", glow}})
        ASSERT_TRUE(engine::WriteFileAtomic(downloads.path() / boot::AssetManager::FileNameOf(name),
                                            std::span(reinterpret_cast<const uint8_t*>(xml.data()), xml.size())));
    level::Level::Load("a", "map_a", &core::LogicClassOf<level::Level>(), "", nullptr);
    // Loading spreads over several frames, so the engine is ticked until the level reports that it
    // is done.
    ASSERT_TRUE(StepUntil([] { return !level::Level::loading; }, [&] { eng->Tick(0.05f); }));
    ASSERT_TRUE(level::Level::current);

    auto root = GameObject::Create("ui_fx");
    std::vector<std::shared_ptr<engine::Material>> mats{AlphaSystem(root, "a"), AlphaSystem(root, "b")};
    auto de = root->AddComponent<ui::UIDynamicEffect>();
    auto fade = root->AddComponent<view::TweenAlphaParticle>();
    fade->autoStart = false;
    de->effectName("eff_glow");

    fade->PlayReverse();
    // The play request is held while the effect is loading: no tween exists yet and the alpha
    // keeps its 0.5.
    EXPECT_EQ(fade->waitAction(), 1);
    EXPECT_EQ(fade->tweenCount(), 0);
    EXPECT_FLOAT_EQ(mats[0]->GetFloat(view::TweenAlphaParticle::kAlpha), 0.5f);

    EXPECT_TRUE(StepUntil([&] { return fade->tweenCount() > 0; },
                          [&] { eng->Tick(0.0f); }));  // no time passes: the fade has not moved yet
    // The loaded effect is a bare node without materials, so the two tweens belong to the systems
    // a and b.
    EXPECT_EQ(fade->tweenCount(), 2);
    EXPECT_FALSE(fade->forward());
    // The held request kept its direction, so the fade starts from the far end, 1, and not from 0.
    for (auto& m : mats) EXPECT_FLOAT_EQ(m->GetFloat(view::TweenAlphaParticle::kAlpha), 1.0f);
}

TEST_F(EffectComponentsTest, UvOffsetWrapsAfterPassingOne) {
    auto o = GameObject::Create("water");
    auto r = o->AddComponent<engine::Renderer>();
    r->SetSharedMaterial(std::make_shared<engine::Material>("Unlit"));
    auto uv = o->AddComponent<view::UVAnimation>();
    uv->uvOffsetSpeed = {0.5f, 0.0f};
    uv->uvDefaultTiling = {2.0f, 1.0f};
    eng->Tick(0.0f);
    ASSERT_TRUE(uv->material());
    EXPECT_EQ(uv->material()->GetTextureScale("_MainTex"), (engine::Vector2{2.0f, 1.0f}));
    EXPECT_EQ(uv->material()->GetColor("_TintColor"), engine::Color::white());
    float last = 0.0f;
    bool wrapped = false;
    for (int i = 0; i < 130; ++i) {
        eng->Tick(1.0f / 60.0f);
        const float x = uv->material()->GetTextureOffset("_MainTex").x;
        if (x < last) {
            wrapped = true;
            // At 0.5 per second and 60 frames per second each tick adds about 0.0083, so 1.0 is
            // reached on the 120th tick, where i is 119. The 130 rounds leave ten more ticks for
            // the wrap to show.
            EXPECT_GE(i, 119);  // passes 1.0 only after 2 seconds
            // The part beyond 1.0 is carried over. A reset to exactly zero would fail here, and
            // more than one frame's step would fail the next check.
            EXPECT_GT(x, 0.0f);
            EXPECT_LT(x, 0.01f);
        }
        last = x;
    }
    EXPECT_TRUE(wrapped);

    auto lone = GameObject::Create("lone")->AddComponent<view::UVAnimation>();
    // With no Renderer on its object the component has nothing to scroll and switches itself off.
    EXPECT_FALSE(lone->enabled());
}

TEST_F(EffectComponentsTest, UvScrollerTilesTheNamedTexture) {
    auto o = GameObject::Create("beam");
    o->AddComponent<engine::Renderer>()->SetSharedMaterial(std::make_shared<engine::Material>("Unlit"));
    auto s = o->AddComponent<view::UVScrollerAndAnimator>();
    // Named before the first frame, so that both offset and tiling go to this texture and not to a
    // default one.
    s->UVName = "_NoiseTex";
    eng->RunFrames(4, 0.5f);
    auto m = o->GetComponent<engine::Renderer>()->material();
    // Four frames of 0.5 s make two seconds, after which the offset stands at 1.0 instead of
    // returning to 0.
    EXPECT_FLOAT_EQ(m->GetTextureOffset("_NoiseTex").y, 1.0f);  // no wrapping
    EXPECT_EQ(m->GetTextureScale("_NoiseTex"), (engine::Vector2{1.0f / 24.0f, 1.0f}));
}

// Children are named by number, and a level shows those from 0 up to its own value: High shows 0
// to 2, Low shows only 0.
TEST_F(EffectComponentsTest, LevelEffectShowsNodesUpToTheLevel) {
    auto root = GameObject::Create("scene_fx");
    std::vector<std::shared_ptr<GameObject>> nodes;
    for (const char* n : {"0", "1", "2", "3"}) nodes.push_back(GameObject::CreateChild(root, n));
    auto le = root->AddComponent<view::LevelEffect>();
    using L = view::LevelEffect::EffectLevel;
    struct Case {
        L level;
        std::vector<bool> shown;
    };
    // The order matters: Count has to switch node 3 back on after High hid it, and Low then has to
    // hide three visible nodes, so both directions are covered.
    for (const Case& c : {Case{L::High, {true, true, true, false}}, Case{L::Count, {true, true, true, true}},
                          Case{L::Low, {true, false, false, false}}}) {
        le->effectLevel(c.level);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(nodes[i]->activeSelf(), c.shown[i]) << static_cast<int>(c.level) << " " << i;
    }
}

}  // namespace
