/*
 * Runs two image effects on a 1280 × 720 source and checks the log of their drawing steps, not
 * pixels. For each image the log lists the temporary textures taken and the blits made, which
 * Sizes and Passes flatten into lists that can be compared whole. FastMobileBloomDOF sits on a
 * camera object and goes through Effect, which ticks the engine once so that its support checks
 * have run before the first image. BloomMediumComponent is a plain object that the test gives a
 * camera and calls itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "../CombatFixture.h"
#include "combat/view/camera/ImageEffects.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Material.h"
#include "engine/scene/Transform.h"

namespace {

using view::BloomMediumComponent;
using view::FastMobileBloomDOF;
using view::RenderTarget;
using Size = std::pair<int, int>;

std::vector<Size> Sizes(const view::RenderLog& log) {
    std::vector<Size> out;
    for (const auto& t : log.taken()) out.emplace_back(t.width, t.height);
    return out;
}

// The order of the pass numbers is the order of drawing; -1 is a plain copy.
std::vector<int> Passes(const view::RenderLog& log) {
    std::vector<int> out;
    for (const auto& b : log.blits()) out.push_back(b.pass);
    return out;
}

class ImageEffectsTest : public CombatTest {
protected:
    // The setup runs while the object is inactive, so the first checks already see the changed
    // settings. It is a plain function pointer, so a lambda passed here can't capture anything.
    // Each call also points camera at the new object.
    std::shared_ptr<FastMobileBloomDOF> Effect(void (*setup)(FastMobileBloomDOF&) = nullptr) {
        auto go = engine::GameObject::Create("main camera");
        go->SetActive(false);
        camera = go->AddComponent<engine::Camera>();
        auto e = go->AddComponent<FastMobileBloomDOF>();
        if (setup) setup(*e);
        go->SetActive(true);
        eng->Tick(0.016f);  // first frame: the support checks
        return e;
    }
    const RenderTarget source{"source", 1280, 720, 7};
    const RenderTarget destination{"destination", 1280, 720, 7};
    std::shared_ptr<engine::Camera> camera;
};

TEST_F(ImageEffectsTest, BloomChainHalvesAndDoublesAtAQuarterSize) {
    auto e = Effect([](FastMobileBloomDOF& f) {
        // Three iterations mean the quarter-size copy and two halvings, then two doublings back
        // up.
        f.BlurIterations = 3;
        f.EnableRadialBlur = false;
    });
    ASSERT_TRUE(e->enabled());
    EXPECT_EQ(e->depthTextureMode, FastMobileBloomDOF::kDepthMode);
    e->OnRenderImage(source, destination);
    const auto& log = e->renderLog();
    EXPECT_EQ(Sizes(log), (std::vector<Size>{{320, 180}, {160, 90}, {80, 45}, {160, 90}, {320, 180}}));
    // Three passes 0 going down to 80 × 45, two passes 1 going up to 320 × 180, then the composite
    // with pass 3, which needs no temporary: six blits for five textures.
    EXPECT_EQ(Passes(log), (std::vector<int>{0, 0, 0, 1, 1, 3}));
    EXPECT_EQ(log.blits().back().to, "destination");
    EXPECT_EQ(e->blurredTexture, log.taken().back().name);
    EXPECT_EQ(log.held(), 0);  // every temporary back within the image
    EXPECT_TRUE(e->_material->IsKeywordEnabled("BLOOM_ON"));
    EXPECT_TRUE(e->_material->IsKeywordEnabled("DOF_ON"));
    EXPECT_FLOAT_EQ(e->_material->GetFloat("_FocalLength"), 3.0f / 1000.0f);

    e->BlurIterations = 1;  // only the quarter-size copy
    // With bloom off the quarter-size copy is still taken, as depth of field remains on.
    e->EnableBloom = false;
    e->OnRenderImage(source, destination);
    // The same log reference now shows the second image only: the log starts afresh with each one.
    EXPECT_EQ(Sizes(log), (std::vector<Size>{{320, 180}}));
    EXPECT_FALSE(e->_material->IsKeywordEnabled("BLOOM_ON"));
}

TEST_F(ImageEffectsTest, RadialBlurAloneAndWithTheComposite) {
    auto e = Effect([](FastMobileBloomDOF& f) {
        f.EnableBloom = false;
        f.EnableDOF = false;
    });
    ASSERT_TRUE(e->enabled());
    e->OnRenderImage(source, destination);
    EXPECT_EQ(Passes(e->renderLog()), (std::vector<int>{2, 4}));
    EXPECT_EQ(Sizes(e->renderLog()), (std::vector<Size>{{640, 360}}));
    // Without a composite the last pass reads the source directly, next to the half-size texture
    // of the blur.
    EXPECT_EQ(e->renderLog().blits()[1].from, "source");
    // Only depth of field asks the camera for depth, so with it off nothing is requested.
    EXPECT_EQ(e->depthTextureMode, 0);

    e->EnableBloom = true;  // the composite goes into a full-size texture the radial blur reads
    e->OnRenderImage(source, destination);
    // The default of two iterations gives 0, 0 down and 1 up; 3 is the composite, and 2 and 4 are
    // the radial blur as before.
    EXPECT_EQ(Passes(e->renderLog()), (std::vector<int>{0, 0, 1, 3, 2, 4}));
    const auto& blits = e->renderLog().blits();
    EXPECT_EQ(blits[3].width, 1280);
    // The final pass must read the composite; reading the source here would lose the bloom.
    EXPECT_EQ(blits[5].from, blits[3].to);
    EXPECT_EQ(e->renderLog().held(), 0);
}

TEST_F(ImageEffectsTest, FocusTransformDrivesTheFocalLength) {
    auto e = Effect();
    auto focus = engine::GameObject::Create("focus");
    camera->transform()->SetPosition({0, 0, -10});
    // Moved sideways as well, to show that only the depth along the view counts: from z = -10 to z
    // = 5 is 15, while the straight distance would be about 15.17.
    focus->transform()->SetPosition({2, 1, 5});
    e->DOFFocalTransform = focus->transform();
    e->DOFFocalFix = 1;
    e->OnRenderImage(source, destination);
    EXPECT_FLOAT_EQ(e->DOFFocalLength, 15.0f);
    // The fix is added only for the material, 15 + 1 = 16. The stored length stays at 15, so the
    // fix can't pile up from image to image.
    EXPECT_FLOAT_EQ(e->_material->GetFloat("_FocalLength"), 16.0f / 1000.0f);
    e->DOFFocalTransform.reset();  // the last value stays
    e->OnRenderImage(source, destination);
    EXPECT_FLOAT_EQ(e->DOFFocalLength, 15.0f);
}

TEST_F(ImageEffectsTest, SwitchedOffWhenNothingToDoOrNotSupported) {
    auto idle = Effect([](FastMobileBloomDOF& f) {
        f.EnableBloom = f.EnableDOF = false;
        // A strength of zero is enough to count the radial blur as off, whatever its switch says.
        f.RadialBlurStrength = 0;
    });
    EXPECT_FALSE(idle->enabled());
    EXPECT_FALSE(idle->_material);  // destroyed when disabled

    // The set is static and would affect effects created later, so it is cleared again before the
    // next one.
    view::PostEffect::unsupportedShaders.insert(FastMobileBloomDOF::SHADER);
    auto unsupported = Effect();
    EXPECT_FALSE(unsupported->enabled());
    EXPECT_FALSE(unsupported->isSupported);
    EXPECT_TRUE(Logged(
        "The shader Hidden/ZUMK/PostEffects/FastMobilePostProcessing on effect FastMobileBloomDOF is not supported"));
    view::PostEffect::unsupportedShaders.clear();

    auto plain = Effect();
    // Changed after the effect has passed its first checks, so the missing support has to be
    // noticed while drawing.
    view::PostEffect::device.supports3DTextures = false;
    plain->OnRenderImage(source, destination);
    ASSERT_EQ(plain->renderLog().blits().size(), 1u);
    EXPECT_EQ(plain->renderLog().blits()[0].pass, -1);  // the image unchanged

    FastMobileBloomDOF copy;
    copy.CopyFrom(plain.get());
    EXPECT_EQ(copy.BlurIterations, 2);
    // Null must be accepted; the test only needs the call to return.
    copy.CopyFrom(nullptr);
}

TEST_F(ImageEffectsTest, MediumBloomPyramid) {
    BloomMediumComponent bloom;
    // The component isn't attached to an object, so it has to be given its camera by hand.
    bloom.camera = engine::GameObject::Create("cam")->AddComponent<engine::Camera>();
    bloom.model.enabled = true;
    ASSERT_TRUE(bloom.active());
    engine::Material uber("Hidden/Post FX/Uber Shader");
    bloom.Prepare(source, uber, nullptr);
    // 320 × 180; log2(180) + 4 − 8 ≈ 3.49: three levels.
    EXPECT_EQ(bloom.levels(), 3);
    // The first texture is the 320 × 180 prefilter, followed by the three levels; 45 / 2 is
    // rounded down to 22. Going up takes only two textures, ending at the size of the first level.
    EXPECT_EQ(Sizes(bloom.renderLog()),
              (std::vector<Size>{{320, 180}, {160, 90}, {80, 45}, {40, 22}, {80, 45}, {160, 90}}));
    // The first step down has a pass of its own, 1; the later ones use 2.
    EXPECT_EQ(Passes(bloom.renderLog()), (std::vector<int>{0, 1, 2, 2, 3, 3}));
    EXPECT_NEAR(uber.GetVector("_Bloom_Settings").x, 0.99f, 0.01f);
    // The result is the last texture taken on the way up, 160 × 90, not one of the prefilter's
    // size.
    EXPECT_EQ(bloom.bloomTexture.width, 160);
    EXPECT_EQ(bloom.renderLog().held(), 1);       // the result stays with the uber material
    EXPECT_TRUE(uber.IsKeywordEnabled("BLOOM"));  // dirt intensity without a texture: no dirt
    EXPECT_FALSE(uber.IsKeywordEnabled("BLOOM_LENS_DIRT"));
    EXPECT_FLOAT_EQ(bloom.material().GetFloat("_Threshold"), 1.0f);

    // This is a copy of the settings, so the change takes effect only once it is written back.
    auto s = bloom.model.settings();
    s.bloom.intensity = 0;
    bloom.model.settings(s);
    // Zero intensity switches the effect off although the model is still enabled.
    EXPECT_FALSE(bloom.active());
    bloom.model.Reset();
    EXPECT_EQ(bloom.model.settings().bloom.intensity, 0.5f);
}

}  // namespace
