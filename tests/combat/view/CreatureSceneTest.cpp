// The creature's scene binding: the boxes its view holds follow the logic and the collider slots, the render
// layers of the model's parts, the model offset, the morph model switch and the asset names.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "../machine/MachineFixture.h"
#include "boot/config/ConfigManager.h"
#include "combat/action/CombatConfig.h"
#include "combat/attack/AttackCollider.h"
#include "combat/attack/CreatureCollider.h"
#include "combat/attack/CreatureHitCollider.h"
#include "combat/view/CreatureBehaviour.h"
#include "combat/action/WeaponInfo.h"
#include "combat/view/render/InvertHelper.h"
#include "combat/view/render/Projector.h"
#include "combat/view/render/SpringBones.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"
#include "level/Level.h"

namespace {

using engine::GameObject;

class CreatureSceneTest : public HeroTest {
protected:
    // The running level's preloaded template of that name: the one it holds, else a bare one added.
    static std::shared_ptr<GameObject> Preloaded(const std::string& name) {
        auto& running = *level::Level::current;
        if (const auto* p = running.FindPreloadObject(name); p && p->object) return p->object;
        return tools::PreloadTemplate(running, name);
    }
    // The hero's weapon animator in the level's preloads, playing `ctl`.
    void AnimatorAsset(std::shared_ptr<engine::AnimatorController> ctl) {
        const auto name = combat::Creature::GetAnimatorName(hero->weaponID(), hero->gender, !hero->isCombat);
        Preloaded(name)->GetOrAddComponent<engine::Animator>()->SetController(std::move(ctl));
    }
    static core::Vector2_ V(double x, double y) { return core::Vector2_(x, y); }
    // A controller with one state per state of the hero's machine; its behaviour notes the culling mode each
    // evaluation ran under.
    std::shared_ptr<engine::AnimatorController> Controller() {
        auto ctl = std::make_shared<engine::AnimatorController>();
        for (const auto& st : hero->stateMachine()->states) ctl->states.push_back({st->name, 0, 1.0f, false});
        ctl->behaviours.push_back([this] { return std::make_shared<CullingProbe>(evaluatedUnder); });
        return ctl;
    }
    // An animator below the node's model, with the controller and a culling mode the force must put back.
    std::shared_ptr<engine::Animator> Rig(const std::shared_ptr<GameObject>& node,
                                          std::shared_ptr<engine::AnimatorController> ctl) {
        auto model = node->FindChild("model");
        if (!model) model = GameObject::CreateChild(node, "model");
        auto a = model->GetOrAddComponent<engine::Animator>();
        if (ctl) a->SetController(std::move(ctl));
        a->cullingMode = engine::Animator::CullingMode::CullCompletely;
        return a;
    }
    struct CullingProbe : engine::StateMachineBehaviour {
        explicit CullingProbe(std::vector<engine::Animator::CullingMode>& out) : out(out) {}
        void OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo&, int) override {
            out.push_back(a.cullingMode);
        }
        std::vector<engine::Animator::CullingMode>& out;
    };
    // Plays the state's animation hash on layer 0 at the creature's clock over the state's length, evaluated
    // at once while always animating, the culling mode put back.
    void ExpectAtClock(const engine::Animator& a, const action::StateMachineState& st, float clock,
                       engine::Animator::CullingMode restored) {
        const auto info = a.GetCurrentAnimatorStateInfo(0);
        EXPECT_EQ(info.shortNameHash, st.stateNameHash) << info.name;
        EXPECT_GT(clock, 0.0f);
        EXPECT_FLOAT_EQ(info.normalizedTime, clock / st.floatLength());
        EXPECT_EQ(a.playLog().back(), "Play " + st.name);
        ASSERT_FALSE(evaluatedUnder.empty());
        EXPECT_EQ(evaluatedUnder.back(), engine::Animator::CullingMode::AlwaysAnimate);
        EXPECT_EQ(a.cullingMode, restored);
    }
    int changed = 0;
    std::vector<engine::Animator::CullingMode> evaluatedUnder;
};

TEST_F(CreatureSceneTest, BoxesFollowTheLogicPositionAndTheSlots) {
    auto hit = hero->hitCollider.lock();
    auto attack = hero->attackCollider.lock();
    auto body = hero->collider.lock();
    ASSERT_TRUE(hit && attack && body);
    EXPECT_EQ(hit->gameObject()->parent(), hero->activeRootNode());
    // The record's hit box 0.4 x 1.8: full width twice the size, raised by half the height.
    EXPECT_EQ(hit->size(), V(0.8, 1.8));
    EXPECT_EQ(hit->offset(), V(0, 0.9));
    EXPECT_EQ(body->size(), V(0.6, 1.8));

    hero->LogicPosition(core::Vector3_(3.25, 0.5, 0));
    for (const combat::Collider_* box :
         {static_cast<combat::Collider_*>(hit.get()), static_cast<combat::Collider_*>(attack.get()),
          static_cast<combat::Collider_*>(body.get())})
        EXPECT_EQ(box->position(), core::Vector3_(3.25, 0.5, 0));

    hero->hitColliderOffset(0.1);
    hero->height(2.4);
    EXPECT_EQ(hit->size(), V(0.8, 2.4));
    EXPECT_DOUBLE_EQ(hit->offset().y(), 1.3);
    hero->colliderSize(-1);
    EXPECT_EQ(hero->colliderSize(), 0.0);
    EXPECT_EQ(body->size().x(), 0.0);
    hero->colliderOffset(0.5);
    hero->colliderHeight(1.0);
    EXPECT_EQ(body->offset(), V(0, 1.0));

    // Switching off and on again; the body stays off while ethereal.
    hero->UpdateAllColliderState(false);
    EXPECT_FALSE(hit->enabled() || attack->enabled() || body->enabled());
    hero->etherealCount(1);
    hero->UpdateAllColliderState(true);
    EXPECT_TRUE(hit->enabled() && attack->enabled());
    EXPECT_FALSE(body->enabled());
    hero->etherealCount(0);
    EXPECT_TRUE(body->enabled());
}

TEST_F(CreatureSceneTest, LayersAndModelOffset) {
    auto root = hero->activeRootNode();
    auto model = GameObject::CreateChild(root, "model");
    auto hair = GameObject::CreateChild(model, "hair_m_point");
    auto bip = GameObject::CreateChild(model, "Bip001");
    auto effects = GameObject::CreateChild(model, "effects");
    auto shadow = GameObject::CreateChild(root, "shadow");
    // The weapons' models in the level's preloads, as bare templates.
    for (const auto& sw : action::WeaponInfo::GetSingleWeapons(hero->weaponID(), hero->weaponItemID()))
        if (!sw.model.empty()) Preloaded(sw.model);
    auto view = view::CreatureBehaviour::Of(*hero);
    ASSERT_TRUE(view && view->UpdateWeaponModel(0));
    ASSERT_EQ(view->weapons().size(), 1u);
    auto sword = view->weapons()[0];

    hero->SetLayer(3);
    for (const auto& o : {model, hair, effects, shadow, sword}) EXPECT_EQ(o->layer(), 3) << o->name();
    EXPECT_EQ(bip->layer(), 0) << "skeletons keep their layer";
    hero->SetLayer(-1);
    EXPECT_EQ(model->layer(), 8);
    EXPECT_EQ(hair->layer(), 8);
    EXPECT_EQ(shadow->layer(), 8);
    EXPECT_EQ(effects->layer(), 12);
    EXPECT_EQ(sword->layer(), 9);
    // Put into a scene, a creature starts on its own layers whatever its model was left on.
    hero->SetLayer(3);
    hero->OnCreate(std::nullopt);
    for (const auto& o : {model, hair, shadow}) EXPECT_EQ(o->layer(), 8) << o->name();
    EXPECT_EQ(sword->layer(), 9);

    hero->modelOffset(engine::Vector2{0.5f, 0.25f});
    EXPECT_EQ(model->transform()->localPosition(), (engine::Vector3{0.5f, 0.25f, 0}));
    model->transform()->SetLocalPosition({});
    hero->modelOffset(engine::Vector2{0.5f, 0.25f + 1e-7f});  // within the tolerance: nothing
    EXPECT_EQ(model->transform()->localPosition(), engine::Vector3{});
    hero->UpdateModelOffset();
    EXPECT_EQ(model->transform()->localPosition(), (engine::Vector3{0.5f, 0.25f, 0}));
}

TEST_F(CreatureSceneTest, MorphModelSwitchMovesTheViewAndTheBoxes) {
    auto normal = view::CreatureBehaviour::Of(*hero);
    auto oldHit = hero->hitCollider.lock();
    hero->AddEventListener("OnCreatureMorphModelChanged",
                           core::Handler::BindEvent<core::Event_>(this, "morph", [this](core::Event_&) { ++changed; }));
    normal->Knockback(0.5);
    hero->SwitchMorphModel(combat::CreatureMorph::Awake);
    EXPECT_EQ(changed, 1);
    auto awake = view::CreatureBehaviour::Of(*hero);
    ASSERT_TRUE(awake && awake != normal);
    EXPECT_EQ(awake->gameObject()->name(), "awake");
    EXPECT_FLOAT_EQ(awake->knockbackDistance(), 0.5f);
    EXPECT_FALSE(oldHit->enabled());
    auto newHit = hero->hitCollider.lock();
    ASSERT_TRUE(newHit && newHit != oldHit);
    EXPECT_TRUE(newHit->enabled());
    hero->LogicPosition(core::Vector3_(-2, 0, 0));
    EXPECT_EQ(newHit->position(), core::Vector3_(-2, 0, 0));

    hero->SwitchMorphModel(combat::CreatureMorph::Awake);
    EXPECT_EQ(changed, 1) << "the form already shown raises nothing";

    // A record with one model keeps the normal model.
    auto info = std::make_shared<combat::CreatureInfo>(*boot::ConfigManager::Get<combat::CreatureInfo>(1));
    info->models = std::vector<std::string>{"model_one"};
    ASSERT_TRUE(tools::PreloadTemplate(*level::Level::current, "model_one"));  // as the level preloaded it
    auto single =
        combat::Creature::Create(info, engine::Vector3{}, engine::Vector3{0, 90, 0}, false, "single", "", true, false);
    ASSERT_TRUE(single);
    auto shown = single->activeRootNode();
    single->SwitchMorphModel(combat::CreatureMorph::Awake);
    EXPECT_EQ(single->activeRootNode(), shown);
}

TEST_F(CreatureSceneTest, TheShownModelsAnimatorJumpsToTheStateClock) {
    auto& m = *hero->stateMachine();
    ASSERT_TRUE(m.TranslateTo("knockdown", false));
    m.Update(99);
    hero->OnRenderUpdate(0.05f);
    hero->OnRenderUpdate(0.05f);
    auto* fall = hero->currentState();
    ASSERT_TRUE(fall && fall->name == "knockdown");
    const float clock = hero->m_fixedAnimationTime;
    const int32_t logicTime = fall->time();
    ASSERT_GT(clock, 0.0f);

    // A model switch: the weapon animator's controller goes on the new model, then the state's clock.
    auto ctl = Controller();
    AnimatorAsset(ctl);
    auto awakeNode = hero->activeRootNode()->parent()->FindChild("awake");
    ASSERT_TRUE(awakeNode);
    auto awake = Rig(awakeNode, nullptr);
    hero->SwitchMorphModel(combat::CreatureMorph::Awake);
    ASSERT_EQ(hero->animator(), awake);
    ExpectAtClock(*awake, *fall, clock, engine::Animator::CullingMode::CullUpdateTransforms);
    EXPECT_EQ(hero->m_fixedAnimationTime, clock) << "the animator feeds nothing back";
    EXPECT_EQ(fall->time(), logicTime);

    // The enable hook (shown again): the clock takes the logic time first.
    hero->OnEnable();
    EXPECT_FLOAT_EQ(hero->m_fixedAnimationTime, static_cast<float>(logicTime * 0.001));
    ExpectAtClock(*awake, *fall, hero->m_fixedAnimationTime, engine::Animator::CullingMode::CullUpdateTransforms);
}

TEST_F(CreatureSceneTest, LyingDownHoldsTheFallsPose) {
    auto a = Rig(hero->activeRootNode(), Controller());
    auto& m = *hero->stateMachine();
    ASSERT_TRUE(m.TranslateTo("knockdown", false));
    auto* knock = hero->currentState();
    m.Update(20 * 33);
    hero->OnRenderUpdate(0.3f);
    const float fallClock = hero->m_fixedAnimationTime;
    const size_t before = a->playLog().size();
    m.Update(33);
    ASSERT_EQ(m.currentState, m.laydown());
    // The lying state's entry forces the animator while the creature still shows the fall.
    ASSERT_GT(a->playLog().size(), before);
    ExpectAtClock(*a, *knock, fallClock, engine::Animator::CullingMode::CullCompletely);
    // Forcing again from the lying state plays its own hash; the plain update leaves a lying creature alone.
    const size_t forced = a->playLog().size();
    hero->UpdateAnimator();
    EXPECT_EQ(a->playLog().size(), forced);
    hero->OnRenderUpdate(0.1f);
    hero->UpdateAnimatorForce();
    ExpectAtClock(*a, *m.laydown(), hero->m_fixedAnimationTime, engine::Animator::CullingMode::CullCompletely);
}

TEST_F(CreatureSceneTest, StateEntriesAndFramesDriveTheShownAnimator) {
    auto ctl = Controller();
    AnimatorAsset(ctl);
    auto normal = Rig(hero->activeRootNode(), nullptr);
    ASSERT_TRUE(normal->enabled());
    ASSERT_TRUE(hero->UpdateStateMachine(hero->weaponID(), std::nullopt));
    EXPECT_FALSE(normal->enabled()) << "a new move set stops the animator's own stepping";
    auto awake = Rig(hero->activeRootNode()->parent()->FindChild("awake"), nullptr);
    hero->SwitchMorphModel(combat::CreatureMorph::Awake);
    ASSERT_EQ(hero->animator(), awake);
    EXPECT_FALSE(awake->enabled()) << "the render hook advances it, not the engine";

    auto& m = *hero->stateMachine();
    ASSERT_TRUE(m.TranslateTo("knockdown", false));
    auto* knock = hero->currentState();
    const auto& log = awake->playLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "CrossFade knockdown"), log.end());
    EXPECT_EQ(awake->GetCurrentAnimatorStateInfo(0).shortNameHash, knock->stateNameHash);
    // Re-entering itself replays from the state's own point.
    hero->OnEnterState(knock, knock, -1);
    EXPECT_NE(std::find(log.begin(), log.end(), "Play knockdown"), log.end());
    EXPECT_FLOAT_EQ(awake->GetCurrentAnimatorStateInfo(0).normalizedTime, knock->normalizedTime());

    // Engine frames reach the render hook; the animator moves by exactly the clock's step.
    const float clock = hero->m_fixedAnimationTime;
    const float start = awake->GetCurrentAnimatorStateInfo(0).normalizedTime;
    for (int i = 0; i < 3; ++i) engine::Engine::Current().Tick(0.1f);
    ASSERT_GT(hero->m_fixedAnimationTime, clock);
    const auto info = awake->GetCurrentAnimatorStateInfo(0);
    EXPECT_NEAR((info.normalizedTime - start) * info.length, hero->m_fixedAnimationTime - clock, 1e-4)
        << start << " " << info.length;

    // Shown again: the enable hook reaches the creature and takes the logic clock.
    hero->m_fixedAnimationTime = 5.0f;
    hero->gameObject()->SetActive(false);
    hero->gameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(hero->m_fixedAnimationTime, static_cast<float>(knock->time() * 0.001));
}

TEST_F(CreatureSceneTest, NoAnimatorToForce) {
    auto withController = [this] { return Rig(hero->activeRootNode(), Controller()); };
    const struct {
        const char* name;
        std::function<std::shared_ptr<engine::Animator>()> setUp;
    } cases[] = {
        {"no animator", [] { return std::shared_ptr<engine::Animator>(); }},
        {"no controller", [this] { return Rig(hero->activeRootNode(), nullptr); }},
        {"node inactive",
         [&] {
             auto a = withController();
             a->gameObject()->SetActive(false);
             return a;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = c.setUp();
        hero->UpdateAnimatorForce();
        if (!a) continue;
        EXPECT_TRUE(a->playLog().empty());
        EXPECT_EQ(a->cullingMode, engine::Animator::CullingMode::CullCompletely);
        engine::DestroyImmediate(a->gameObject());
    }
    EXPECT_TRUE(evaluatedUnder.empty());
}

TEST_F(CreatureSceneTest, AssetNames) {
    using combat::Creature;
    EXPECT_EQ(Creature::GetAnimatorName(101, 0), "animator_weapon_101_1");
    EXPECT_EQ(Creature::GetAnimatorName(3, 0), "animator_weapon_3_0");
    EXPECT_EQ(Creature::GetAnimatorName(3, 1, true), "animator_simple_3_1");
    EXPECT_EQ(Creature::GetHairNodeName(0), "hair_f_point");
    EXPECT_EQ(Creature::GetHairNodeName(2), "");
}

// The sword fighter's model in the level's preloads, its root carrying a spring manager with a set for weapon 1, one
// hair bone and the hidden chest collider of victory poses; and those parts as a creature made from it holds them.
struct SpringRig {
    std::shared_ptr<view::SpringManager> manager;
    std::shared_ptr<view::SpringBone> bone;
    std::shared_ptr<GameObject> chest;

    static void Preload() {
        const auto* p = level::Level::current->FindPreloadObject("model_hero_sword");
        ASSERT_TRUE(p && p->object);
        const auto& node = p->object;
        auto bip = GameObject::CreateChild(GameObject::CreateChild(node, "model"), "Bip001");
        auto hair = GameObject::CreateChild(bip, "hair");
        auto tip = GameObject::CreateChild(hair, "tip");
        tip->transform()->SetLocalPosition({0, 1, 0});
        auto bone = hair->AddComponent<view::SpringBone>();
        bone->child = tip->transform();
        view::SpringBone::WeaponParam sword;
        sword.weaponID = 1;
        sword.radius = 0.3f;
        bone->m_weaponParams.push_back(sword);
        auto chest = GameObject::CreateChild(bip, view::SpringManager::COLLIDER_NAME_CHEST);
        chest->AddComponent<view::SpringCollider>();
        chest->SetActive(false);
        auto manager = node->AddComponent<view::SpringManager>();
        manager->m_weaponParams.resize(2);
        manager->m_weaponParams[1].weaponID = 1;
        manager->m_weaponParams[1].dynamicRatio = 0.5f;
    }
    static SpringRig Of(const combat::Creature& c) {
        SpringRig rig;
        const auto root = c.gameObject();
        if (!root) return rig;
        rig.manager = root->GetComponentInChildren<view::SpringManager>(true);
        rig.bone = root->GetComponentInChildren<view::SpringBone>(true);
        rig.chest = root->FindInDescendants(view::SpringManager::COLLIDER_NAME_CHEST);
        return rig;
    }
};

TEST_F(CreatureSceneTest, SpringBonesFollowTheWeaponAndTheStates) {
    SpringRig::Preload();
    auto c = arena->Fighter(1, 2);
    ASSERT_TRUE(c);
    const auto rig = SpringRig::Of(*c);
    ASSERT_TRUE(rig.manager && rig.bone && rig.chest);
    EXPECT_EQ(rig.manager->bones().size(), 1u) << "initialised when the creature enters the scene";
    EXPECT_EQ(rig.manager->currentWeapon(), 1);
    EXPECT_FLOAT_EQ(rig.manager->dynamicRatio, 0.5f) << "the sword's own set";
    EXPECT_FLOAT_EQ(rig.bone->radius, 0.3f);
    EXPECT_TRUE(rig.manager->enabled());
    EXPECT_FALSE(rig.chest->activeSelf());

    auto& m = *c->stateMachine();
    auto rush = m.GetState("rush");
    auto idle = m.GetState("idle");
    ASSERT_TRUE(rush && idle);
    rush->info->disableSpringManager = true;
    ASSERT_TRUE(m.TranslateTo("rush", false));
    EXPECT_FALSE(rig.manager->enabled()) << "a state may switch the springs off";
    rush->info->disableSpringManager = false;
    idle->isVictory = true;
    ASSERT_TRUE(m.TranslateTo("idle", false));
    EXPECT_TRUE(rig.manager->enabled());
    EXPECT_TRUE(rig.chest->activeSelf()) << "victory poses use the extra colliders";
    idle->isVictory = false;
    ASSERT_TRUE(m.TranslateTo("rush", false));
    EXPECT_FALSE(rig.chest->activeSelf());

    // Made without spring bones: the manager on its model stays off in every state.
    auto info = std::make_shared<combat::CreatureInfo>(*boot::ConfigManager::Get<combat::CreatureInfo>(1));
    auto plain =
        combat::Creature::Create(info, engine::Vector3{}, engine::Vector3{0, 90, 0}, false, "plain", "", true, false);
    ASSERT_TRUE(plain);
    const auto still = SpringRig::Of(*plain);
    ASSERT_TRUE(still.manager);
    EXPECT_NE(still.manager, rig.manager);
    EXPECT_FALSE(still.manager->enabled());
    ASSERT_TRUE(plain->stateMachine()->TranslateTo("rush", false));
    ASSERT_TRUE(plain->stateMachine()->TranslateTo("idle", false));
    EXPECT_FALSE(still.manager->enabled());
}

// The model's mirroring component starts from its defaults in the scene, mirrors the model while the creature does
// not face forward and shows the rim light its protection asks for.
TEST_F(CreatureSceneTest, TheModelMirrorsWithTheFacingAndShowsItsRimLight) {
    // A pooled model left mirrored and rim-lit.
    auto stale = GameObject::CreateChild(Preloaded("model_hero_sword"), "model")->AddComponent<view::InvertHelper>();
    stale->invert(true);
    stale->UpdateRimLight(view::RimType::Both);
    auto c = arena->Fighter(1, 2);
    ASSERT_TRUE(c && c->model());
    auto inverter = c->model()->GetComponent<view::InvertHelper>();
    ASSERT_TRUE(inverter);
    EXPECT_FALSE(inverter->invert());
    EXPECT_EQ(inverter->rimLight(), view::RimType::None) << "the defaults as it enters the scene";

    c->direction(core::CreatureDirection::BACK);
    EXPECT_TRUE(inverter->invert());
    c->TurnBack();
    EXPECT_FALSE(inverter->invert());

    struct Case {
        int invincible, tough, rim;
        view::RimType shown;
    };
    for (const Case& k : {Case{1, 0, 1, view::RimType::Invincible}, Case{1, 1, 1, view::RimType::Both},
                          Case{0, 1, 1, view::RimType::Tough}, Case{1, 1, 0, view::RimType::None}}) {
        c->invincibleCount(k.invincible);
        if (k.tough && c->toughCount() == 0) c->AddToughState(1);
        if (!k.tough) c->ClearToughState();
        c->rimCount(k.rim);
        EXPECT_EQ(inverter->rimLight(), k.shown) << k.invincible << k.tough << k.rim;
    }
}

// The shadow shows unless the state hides it; a player's shadow takes the level's self-shadow material and keeps
// it on the other form's model.
TEST_F(CreatureSceneTest, TheShadowFollowsTheStateAndKeepsAPlayersMaterial) {
    for (const char* form : {"model_hero_sword", "model_hero_sword_awake"})
        GameObject::CreateChild(Preloaded(form), "shadow")->AddComponent<view::Projector>();
    const std::string selfShadow = action::CombatConfig::sdefaultSelfShadow();
    auto material = std::make_shared<engine::Material>("Projector/Shadow");
    level::Level::current->AppednPreloadObject(selfShadow, std::make_shared<view::MaterialAsset>(selfShadow, material));
    auto info = std::make_shared<combat::CreatureInfo>(*boot::ConfigManager::Get<combat::CreatureInfo>(1));
    auto own =
        combat::Creature::Create(info, engine::Vector3{}, engine::Vector3{0, 90, 0}, true, "own", "", true, false);
    auto other = arena->Fighter(1, 2);
    ASSERT_TRUE(own && other);
    const auto shadowOf = [](const combat::Creature& c) {
        auto node = c.shadow();
        return node ? node->GetComponent<view::Projector>() : nullptr;
    };
    ASSERT_TRUE(shadowOf(*own) && shadowOf(*other));
    EXPECT_EQ(shadowOf(*own)->material, material);
    EXPECT_FALSE(shadowOf(*other)->material) << "only players take the self shadow";

    auto& m = *own->stateMachine();
    auto rush = m.GetState("rush");
    ASSERT_TRUE(rush);
    rush->info->hideShadow = true;
    ASSERT_TRUE(m.TranslateTo("rush", false));
    EXPECT_FALSE(shadowOf(*own)->enabled());
    rush->info->hideShadow = false;
    ASSERT_TRUE(m.TranslateTo("idle", false));
    EXPECT_TRUE(shadowOf(*own)->enabled());

    const auto normal = shadowOf(*own);
    own->SwitchMorphModel(combat::CreatureMorph::Awake);
    const auto awake = shadowOf(*own);
    ASSERT_TRUE(awake && awake != normal);
    EXPECT_EQ(awake->material, material) << "the other form keeps the material";
}

// A model switch in the middle of an action shows the new model as the action's frames left the old one: the last
// section's attack box, the weapons a hide entry hid, the invisibility reached.
TEST_F(CreatureSceneTest, AModelSwitchKeepsTheActionsFrameState) {
    auto awake = hero->gameObject()->FindChild("awake");
    ASSERT_TRUE(awake);
    GameObject::CreateChild(awake, "model");
    for (const auto& sw : action::WeaponInfo::GetSingleWeapons(hero->weaponID(), hero->weaponItemID()))
        if (!sw.model.empty()) Preloaded(sw.model);
    auto& m = *hero->stateMachine();
    ASSERT_TRUE(m.TranslateTo("attack01", false));
    auto* s = m.currentState.get();
    ASSERT_TRUE(s && s->info->sections && !s->info->sections->empty());
    const int32_t sectionAt = (*s->info->sections)[0].startFrame;
    auto& d = *s->info;
    d.hideWeapons = std::vector<action::StateMachineInfo::HideWeapon>{{1, true}};
    d.invisibles = std::vector<action::StateMachineInfo::Invisible>{{1, true}};
    while (s->currentFrame() < sectionAt) Frames(1);
    const int32_t attackInfo = hero->attackCollider.lock()->attackInfo();
    ASSERT_NE(attackInfo, 0);

    hero->SwitchMorphModel(combat::CreatureMorph::Awake);
    auto box = hero->attackCollider.lock();
    auto view = view::CreatureBehaviour::Of(*hero);
    ASSERT_TRUE(box && view && hero->model());
    EXPECT_EQ(box->attackInfo(), attackInfo) << "the new form's box carries the section";
    ASSERT_FALSE(view->weapons().empty());
    for (const auto& w : view->weapons()) EXPECT_FALSE(w->activeSelf()) << w->name();
    EXPECT_EQ(hero->model()->layer(), combat::Creature::INVISIBLE_LAYER);
    d.hideWeapons.reset();
    d.invisibles.reset();
}

}  // namespace
