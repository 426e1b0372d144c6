/*
 * Checks which material a renderer shows when its character or effect is mirrored or given a rim
 * light. A character's InvertHelper collects the source materials, and a pool shared by all
 * helpers holds the variants under the source's instance ID and a variant index. Effects instead
 * ask a callback for mirrored copies. The tests change facing or rim and then compare material
 * pointers, which tells a reused variant from a rebuilt one.
 */
#include <gtest/gtest.h>

#include <memory>

#include "../CombatFixture.h"
#include "combat/action/CombatConfig.h"
#include "combat/view/EffectComponents.h"
#include "combat/view/render/InvertHelper.h"
#include "core/Root.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Material.h"
#include "engine/scene/Renderer.h"

namespace {

using engine::Material;
using view::InvertHelper;
using view::RimType;

// The material is set as the shared one, so the pointer passed in can be compared with what the
// renderer shows later.
std::shared_ptr<engine::Renderer> Draw(const std::shared_ptr<engine::GameObject>& parent, const char* name,
                                       std::shared_ptr<Material> m) {
    auto go = engine::GameObject::CreateChild(parent, name);
    auto r = go->AddComponent<engine::Renderer>();
    r->sharedMaterials = {std::move(m)};
    return r;
}

class InvertHelperTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        // Values chosen here so that the variant can be checked for having taken its rim from the
        // config.
        action::CombatConfig::defaultConfig()->colorTough = engine::Color(0, 0, 1, 1);
        action::CombatConfig::defaultConfig()->rimIntensityTough = 1.5f;
    }
    // A model node with a toon body, a shadow and an attached effect of its own.
    std::shared_ptr<InvertHelper> Character(const std::shared_ptr<Material>& skin) {
        auto model = engine::GameObject::Create("model");
        body = Draw(model, "body", skin);
        shadow = Draw(model, "shadow", std::make_shared<Material>("ZUMK/Shadow"));
        auto fx = engine::GameObject::CreateChild(model, "fx");
        // This component is what keeps the subtree out of the character's own collection: the body
        // below it has the normal character shader and would otherwise be taken.
        fx->AddComponent<view::EffectInvertHelper>();
        fxBody = Draw(fx, "fx body", std::make_shared<Material>(InvertHelper::NORMAL_SHADER));
        auto h = model->AddComponent<InvertHelper>();
        eng->Tick(0.0f);  // start: the full refresh
        return h;
    }
    // Each call of Character overwrites these, so a test with two characters has to save the first
    // one's body.
    std::shared_ptr<engine::Renderer> body, shadow, fxBody;
};

TEST_F(InvertHelperTest, VariantsByFacingAndRim) {
    auto skin = std::make_shared<Material>(InvertHelper::NORMAL_SHADER);
    auto h = Character(skin);
    EXPECT_EQ(InvertHelper::poolSize(), 1u);  // the shadow and the effect's own body are not taken
    EXPECT_EQ(body->sharedMaterial(), skin);

    h->invert(true);
    h->rimLight(RimType::Tough);
    // Facing and rim add up: mirrored without a rim is index 4, as the pool test shows, so the
    // tough rim accounts for the other 2.
    EXPECT_EQ(h->variantIndex(), 6);
    auto v = body->sharedMaterial();
    EXPECT_EQ(v, InvertHelper::GetMaterialFromPool(skin->GetInstanceID(), 6));
    EXPECT_EQ(v->shaderName, InvertHelper::INVERT_SHADER);
    EXPECT_TRUE(v->IsKeywordEnabled(InvertHelper::RIM_KEYWORD));
    EXPECT_EQ(v->GetColor("_RimColor"), engine::Color(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(v->GetFloat("_RimIntensity"), 1.5f);
    EXPECT_EQ(shadow->sharedMaterial()->shaderName, "ZUMK/Shadow");
    EXPECT_EQ(fxBody->sharedMaterial()->shaderName, InvertHelper::NORMAL_SHADER);

    // Setting the same value leaves the renderers alone; UpdateRimLight always reapplies.
    auto stray = std::make_shared<Material>(InvertHelper::NORMAL_SHADER);
    // Put in behind the helper's back: if it is still there after a call, the renderers weren't
    // written.
    body->sharedMaterials = {stray};
    h->invert(true);
    EXPECT_EQ(body->sharedMaterial(), stray);
    h->UpdateRimLight(RimType::Tough);
    EXPECT_EQ(body->sharedMaterial(), v);

    h->ResetToDefault();
    EXPECT_EQ(body->sharedMaterial(), skin);  // index 0 is the source itself
    // The rim keyword was set on the variant only; the source material must stay as it was, since
    // other characters may share it.
    EXPECT_FALSE(skin->IsKeywordEnabled(InvertHelper::RIM_KEYWORD));

    // Awakened materials keep to their own pair of shaders.
    auto awake = std::make_shared<Material>(InvertHelper::NORMAL_AWAKE_SHADER);
    // The null entry has to be skipped, as renderers can have empty slots.
    InvertHelper::AddMaterialsToPool({awake, nullptr});
    EXPECT_EQ(InvertHelper::GetMaterialFromPool(awake->GetInstanceID(), 5)->shaderName,
              InvertHelper::INVERT_AWAKE_SHADER);
    // Slot 2 is the stray material, which was not pooled. An unknown source gives null in its own
    // place, so the result still lines up with the list passed in.
    EXPECT_EQ(InvertHelper::GetMaterialsFromPool({awake, nullptr, stray}, 1)[2], nullptr);
}

TEST_F(InvertHelperTest, SharedPoolRescansAndSceneEnd) {
    auto skin = std::make_shared<Material>(InvertHelper::NORMAL_SHADER);
    auto a = Character(skin);
    // The second call of Character replaces body.
    auto firstBody = body;
    auto b = Character(skin);
    EXPECT_EQ(InvertHelper::poolSize(), 1u);  // one entry for both
    a->invert(true);
    b->invert(true);
    EXPECT_EQ(firstBody->sharedMaterial(), body->sharedMaterial());

    // Showing a variant at the next rescan keeps the source; new equipment is pooled afresh.
    b->Refresh(true);
    // The renderer shows a variant at this point. Taking it for a source would pool a variant of a
    // variant, so it must be traced back to the skin.
    EXPECT_EQ(b->orgMaterials(), (view::MaterialList{skin}));
    auto armour = std::make_shared<Material>(InvertHelper::NORMAL_SHADER);
    body->sharedMaterials = {armour};
    b->Refresh(true);
    EXPECT_EQ(InvertHelper::poolSize(), 2u);
    // The helper is still mirrored, so the new armour shows its variant 4 right after the rescan,
    // without another call to invert.
    EXPECT_EQ(body->sharedMaterial(), InvertHelper::GetMaterialFromPool(armour->GetInstanceID(), 4));

    // The scene's end empties the pool; the next swap builds new variants.
    const auto old = firstBody->sharedMaterial();
    core::Root::Running().DispatchEvent("OnSceneDestroy");
    EXPECT_EQ(InvertHelper::poolSize(), 0u);
    // Turned off and on again, because setting the value it already has would leave the renderers
    // alone.
    a->invert(false);
    a->invert(true);
    EXPECT_NE(firstBody->sharedMaterial(), old);
    EXPECT_EQ(firstBody->sharedMaterial()->shaderName, InvertHelper::INVERT_SHADER);
}

TEST_F(InvertHelperTest, EffectsSwapToTheLevelsMirroredCopies) {
    auto fx = engine::GameObject::Create("effect");
    auto plain = std::make_shared<Material>("ZUMK/Effect/Add");
    auto r = Draw(fx, "glow", plain);
    auto uv = Draw(fx, "scroll", std::make_shared<Material>("ZUMK/Effect/Add"));
    // A renderer with a UV animation is left out of the swap and has the keyword set on its own
    // material instead, hence the single entry in materials() below.
    uv->gameObject()->AddComponent<view::UVAnimation>();
    auto mirrored = std::make_shared<Material>(*plain);
    mirrored->EnableKeyword(InvertHelper::INVERTED_KEYWORD);
    int asked = 0;
    // Counts the requests and returns one mirrored material for each source, keeping the length of
    // the list.
    view::EffectInvertHelper::effectMaterialPool.Set([&](const view::MaterialList& src) {
        ++asked;
        return view::MaterialList(src.size(), mirrored);
    });
    auto h = view::EffectInvertHelper::AddToEffect(fx);
    EXPECT_EQ(h->materials(), (view::MaterialList{plain}));
    h->inverted(true);
    EXPECT_EQ(r->sharedMaterial(), mirrored);
    EXPECT_TRUE(uv->material()->IsKeywordEnabled(InvertHelper::INVERTED_KEYWORD));
    h->inverted(false);
    h->inverted(true);
    EXPECT_EQ(asked, 1);  // the mirrored array is kept
    h->inverted(false);
    // Turning back restores the very same source material, not a copy with the keyword removed.
    EXPECT_EQ(r->sharedMaterial(), plain);
    EXPECT_FALSE(uv->material()->IsKeywordEnabled(InvertHelper::INVERTED_KEYWORD));

    auto debug = fx->AddComponent<view::DebugParticleInvert>();
    debug->invert(true);
    // This component swaps nothing: it sets the keyword on the renderer's own material.
    EXPECT_TRUE(r->material()->IsKeywordEnabled(InvertHelper::INVERTED_KEYWORD));
}

}  // namespace
