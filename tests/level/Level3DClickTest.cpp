// The map levels' tap picker: which touches count as a tap, what the pick ray reports, and the other-player limit
// taken from the recommended video preset.
#include <memory>
#include <vector>

#include "boot/GeneralConfigInfo.h"
#include "core/Game.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Graphic.h"
#include "core/Module.h"
#include "features/labyrinth/Module_Labyrinth.h"
#include "features/labyrinth/LabyrinthCreature.h"
#include "level/LevelFixture.h"
#include "level/Level_3DClick.h"
#include "settings/SettingsManager.h"

namespace leveltest {
namespace {

using level::Level_3DClick;
using Phase = engine::TouchPhase;

// Loads a real map level and feeds it scripted touches, then checks what the level's pick ray
// reports. SetUp gives the level a hero and listens to the map module's two pick events, which add
// a line to `reports`. A test places boxes in front of the camera, plays one or more frames of
// touches and compares `reports` with what it expects. The tests on the plain LevelTest fixture
// cover the limit of shown players and the level type that a script name leads to.
class PickTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        WriteScene("map_click", kPlainRoot);
        level = LoadNow<Level_3DClick>("click", "map_click");
        ASSERT_TRUE(level && level->mainCamera());
        hero = core::LogicObject::_Create<core::LogicObject>("hero");
        level->m_hero = hero;
        // The map's module hears the picks.
        maze = core::Module::Create<labyrinth::Module_Labyrinth>("module_labyrinth");
        using Event = core::ModuleEventOf<labyrinth::Module_Labyrinth>;
        // Each report line holds the kind of event and the object's name, so one comparison checks
        // which event came, for what, and how often.
        core::EventManager::AddModuleListener(labyrinth::Module_Labyrinth::EventClickSceneObjSuccess,
                                              core::Handler::BindEvent<Event>(this, "object", [this](Event& e) {
                                                  // any_cast matches the exact type: an event carrying
                                                  // any other pointer type, even a derived one, throws
                                                  // here.
                                                  const auto t =
                                                      std::any_cast<std::shared_ptr<engine::Transform>>(e.param1);
                                                  reports.push_back("object " + t->gameObject()->name());
                                              }));
        core::EventManager::AddModuleListener(labyrinth::Module_Labyrinth::EventClickScenePlayerSuccess,
                                              core::Handler::BindEvent<Event>(this, "walker", [this](Event& e) {
                                                  // The walker travels as a pointer to the base
                                                  // Component, so a cast to LabyrinthCreature would
                                                  // throw.
                                                  const auto w =
                                                      std::any_cast<std::shared_ptr<engine::Component>>(e.param1);
                                                  reports.push_back("walker " + w->gameObject()->name());
                                              }));
    }

    // A box straight ahead of the camera at distance d, on a layer.
    std::shared_ptr<engine::GameObject> Box(const std::shared_ptr<engine::GameObject>& parent, const std::string& name,
                                            float d, int layer) {
        auto go = parent ? engine::GameObject::CreateChild(parent, name) : engine::GameObject::Create(name);
        auto cam = level->mainCamera()->transform();
        // The place comes from the camera's own position and direction, so the box lies on the ray
        // through the screen centre wherever the scene's camera stands.
        go->transform()->SetPosition(cam->position() + cam->forward() * d);
        go->SetLayer(layer);
        go->AddComponent<engine::BoxCollider>();
        return go;
    }
    // A walker as the map builds it: the box on layer 8 below "root", whose parent holds the walker component.
    std::shared_ptr<engine::GameObject> MapWalker(const std::string& name, float d, bool isWalker = true) {
        auto owner = engine::GameObject::Create(name);
        // Without the component the box still lies on layer 8, which gives a hit that leads to no
        // walker.
        if (isWalker) owner->AddComponent<labyrinth::LabyrinthCreature>();
        auto root = engine::GameObject::CreateChild(owner, "root");
        // The caller gets the box object, not its owner: what it adds or switches off acts on the
        // body alone.
        return Box(root, name + "_body", d, 8);
    }

    static engine::Touch At(engine::Vector2 p, Phase phase, int finger = 0) {
        return engine::Touch{finger, p, {}, phase};
    }
    // One frame with these touches.
    void Touches(std::vector<engine::Touch> touches) {
        engine_.input().SetTouches(std::move(touches));
        Frames(1);
    }
    // The press and the release need a frame each, at the same point, with no Moved phase between
    // them.
    void Tap(engine::Vector2 p) {
        Touches({At(p, Phase::Began)});
        Touches({At(p, Phase::Ended)});
    }

    // The middle of a 1280 by 720 screen, the size the canvas below is given.
    const engine::Vector2 centre{640, 360};
    std::shared_ptr<Level_3DClick> level;
    std::shared_ptr<core::LogicObject> hero;
    std::shared_ptr<labyrinth::Module_Labyrinth> maze;
    std::vector<std::string> reports;
};

TEST_F(PickTest, SceneObjectsWinOverWalkersAndEachTransformIsListedOnce) {
    // The walker at 3 is closer than the door at 8, yet the door is reported: the kind of object
    // counts before the distance.
    MapWalker("near", 3);
    auto door = Box(nullptr, "door", 8, 0);
    Box(nullptr, "wall", 2, 5);  // not a pick layer
    Box(nullptr, "far", 30, 0);  // beyond the ray
    Tap(centre);
    // Comparing the whole list also proves that the walker, the wall and the far box gave no
    // report of their own.
    EXPECT_EQ(reports, std::vector<std::string>{"object door"});
    EXPECT_TRUE(level->hitList().empty()) << "emptied after the pick";

    // Without a scene object: the first walker, skipping hits that are not one.
    reports.clear();
    door->SetActive(false);
    // At distance 1 the decoy comes before the walker at 3, so the pick has to go past it instead
    // of giving up at the first hit.
    auto decoy = MapWalker("decoy", 1, false);
    // A second collider on the same transform lets one object be hit more than once.
    decoy->AddComponent<engine::BoxCollider>()->size = {2, 2, 2};
    Tap(centre);
    EXPECT_EQ(reports, std::vector<std::string>{"walker near"});

    // A creature of the game keeps its box below its morph node, not below "root": it is picked the same.
    reports.clear();
    auto creature = engine::GameObject::Create("creature");
    creature->AddComponent<labyrinth::LabyrinthCreature>();
    // At 0.5 this collider is the closest, so a report of "near" would mean the creature had been
    // passed over.
    Box(engine::GameObject::CreateChild(creature, "normal"), "collider", 0.5f, 8);
    Tap(centre);
    EXPECT_EQ(reports, std::vector<std::string>{"walker creature"});
    creature->SetActive(false);

    // A ray that hits nothing reports nothing.
    reports.clear();
    // A point near the corner sends the ray well away from the centre line on which the boxes
    // stand.
    Tap({10, 10});
    EXPECT_TRUE(reports.empty());
}

// The cases share one level and run in turn, so each must also leave no half-followed touch behind
// for the next.
TEST_F(PickTest, OnlyATapOutsideTheUIWithOneFingerThatDidNotMovePicks) {
    Box(nullptr, "door", 8, 0);
    // A button in the lower left corner.
    auto canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>()->SetSizeDelta({1280, 720});
    // With its centre at (640, 360) and a size of 1280 by 720, the canvas matches the screen pixel
    // for pixel.
    canvas->transform()->SetPosition({640, 360, 0});
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::GraphicRaycaster>();
    auto button = engine::GameObject::CreateChild(canvas, "button");
    auto rt = button->AddComponent<engine::RectTransform>();
    rt->SetSizeDelta({200, 100});
    // The offset counts from the canvas centre: 100 - 640 = -540 and 100 - 360 = -260 put the
    // button's middle at (100, 100), the `ui` point below.
    rt->SetAnchoredPosition({100 - 640, 100 - 360});
    // The image is the graphic that the raycaster can hit; a bare rectangle would let the touch
    // through.
    button->AddComponent<engine::Image>();
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();

    struct Case {
        const char* what;
        std::vector<std::vector<engine::Touch>> frames;
        int picks;
    };
    const engine::Vector2 ui{100, 100};
    // The last case differs from "a move" in that finger 0 moves while a second finger is down,
    // and the tap still counts. In "begun over a button" the release is at the centre, so only the
    // starting point can rule it out.
    const std::vector<Case> cases = {
        {"a tap", {{At(centre, Phase::Began)}, {At(centre, Phase::Stationary)}, {At(centre, Phase::Ended)}}, 1},
        {"a move", {{At(centre, Phase::Began)}, {At(centre, Phase::Moved)}, {At(centre, Phase::Ended)}}, 0},
        {"a cancel", {{At(centre, Phase::Began)}, {At(centre, Phase::Canceled)}, {At(centre, Phase::Ended)}}, 0},
        {"begun over a button", {{At(ui, Phase::Began)}, {At(centre, Phase::Ended)}}, 0},
        {"a second finger meanwhile",
         {{At(centre, Phase::Began)},
          {At(centre, Phase::Stationary), At(ui, Phase::Began, 1)},
          {At(centre, Phase::Moved), At(ui, Phase::Ended, 1)},
          {At(centre, Phase::Ended)}},
         1},
    };
    for (const auto& c : cases) {
        reports.clear();
        for (const auto& frame : c.frames) Touches(frame);
        EXPECT_EQ(static_cast<int>(reports.size()), c.picks) << c.what;
    }

    // No picking without a live own creature.
    reports.clear();
    level->m_hero.reset();
    Tap(centre);
    level->m_hero = hero;
    // The pointer is set again but its object is destroyed, so a test for null alone would let
    // this tap pick. `reports` isn't cleared in between: the check below covers both taps.
    hero->Destroy();
    Tap(centre);
    EXPECT_TRUE(reports.empty());
}

// The preset picks an entry of the list: Low the first (3), High the third (10), Custom the fourth
// (15). Medium finds 0 in {3, 0} and High finds no third entry in {3}; both then get 20. Only Low
// hides the other players.
TEST_F(LevelTest, TheOtherPlayerLimitFollowsTheRecommendedPreset) {
    using settings::PresetTypes;
    struct Case {
        PresetTypes preset;
        std::vector<int32_t> limits;
        bool visible;
        int32_t limit;
    };
    const std::vector<Case> cases = {{PresetTypes::Low, {3, 5, 10, 15}, false, 3},
                                     {PresetTypes::High, {3, 5, 10, 15}, true, 10},
                                     {PresetTypes::Custom, {3, 5, 10, 15}, true, 15},
                                     {PresetTypes::Medium, {3, 0}, true, 20},
                                     {PresetTypes::High, {3}, true, 20}};
    // The map's module shows or hides the other players.
    auto maze = core::Module::Create<labyrinth::Module_Labyrinth>("module_labyrinth");
    // Read before the loop, since the limit is static and the first Init3DDefalutData call
    // replaces this 0.
    EXPECT_EQ(Level_3DClick::defaultShowPlayerLimit(), 0);
    for (const auto& c : cases) {
        // The preset is changed on a copy that is then handed back, so the other recommended video
        // settings stay as they were.
        auto video = settings::SettingsManager::recommend();
        video.type = c.preset;
        settings::SettingsManager::recommend(video);
        auto config = boot::GeneralConfigInfo::BuiltIn();
        config->playerLimitInScene = c.limits;
        // Both the preset and the config must be in place before Init3DDefalutData, which works
        // the limit out from them.
        boot::GeneralConfigInfo::defaultConfig() = config;
        Level_3DClick::Init3DDefalutData();
        EXPECT_EQ(Level_3DClick::defaultShowPlayerLimit(), c.limit) << static_cast<int>(c.preset);
        EXPECT_EQ(maze->playerVisible(), c.visible) << static_cast<int>(c.preset);
    }
}

// A level record naming the map script loads the tap-picking level, not the base one.
TEST_F(LevelTest, TheMapScriptOfTheLevelTableLoadsTheTapPicker) {
    WriteScene("map_click", kPlainRoot);
    level::LevelInfo info;
    info.ID = 31;
    info.name = "click";
    info.script = "level_3dClick";
    info.maps = std::vector<std::string>{"map_click"};
    info.OnLoad();
    core::Game::RegisterTypes();  // the name registry, as the game's start fills it
    // The level gets a plain pointer to the local record, which must outlive the load; FinishLoad
    // completes it within this scope.
    core::Game::LoadLevel(&info, false);
    ASSERT_TRUE(FinishLoad());
    // A base level would finish loading just as well, so only the cast proves which type was made.
    EXPECT_TRUE(std::dynamic_pointer_cast<Level_3DClick>(level::Level::current));
}

}  // namespace
}  // namespace leveltest
