// The home scene in the composed client against the development server: the menu's drag area turns the camera
// or, in photo mode, the character; photos are saved numbered and handed to the album; the labyrinth button shows
// the time step; taps on the eggs and the floor reach the pet module; a team mate's record makes a character.
#include <algorithm>
#include <any>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "DevServerClient.h"
#include "combat/creature/Creature.h"
#include "core/EventManager.h"
#include "core/Handler.h"
#include "core/ModuleEvent.h"
#include "engine/image/ImageConversion.h"
#include "engine/log/Console.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/scene/Animator.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Texture.h"
#include "engine/scene/Transform.h"
#include "engine/storage/Files.h"
#include "engine/ui/EventExecutor.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/global/Module_Global.h"
#include "features/guide/Module_Guide.h"
#include "features/guide/UnlockFunctionBtn.h"
#include "features/home/Level_Home.h"
#include "features/home/HomeIcons.h"
#include "features/home/Module_Home.h"
#include "features/home/Window_Home.h"
#include "features/labyrinth/Module_Labyrinth.h"
#include "features/pet/Module_Pet.h"
#include "features/story/Module_Story.h"
#include "features/player/Module_Player.h"
#include "features/welfare/Module_Welfare.h"
#include "level/Level.h"
#include "net/PacketObject.h"
#include "net/messages/Group23_Pet.h"
#include "net/messages/Records.h"
#include "ui/widgets/Manipulators.h"
#include "ui/window/Window.h"
#include "util/DataFiles.h"
#include "util/TextLookup.h"

namespace {

namespace fs = std::filesystem;
using home::Level_Home;
using home::Module_Home;
using home::Window_Home;

// Every test here starts with AtHome() and stops there if it fails. Menu() and homeLevel() look up
// what is current at the moment of the call, so a test that changes level or window must ask again
// rather than rely on an earlier answer.
class HomeAgainstDevServer : public clienttest::DevServerClient {
protected:
    // Logged in and at home, with the menu up and the character made.
    bool AtHome() {
        // The && order matters: nothing is awaited after a failed login, and homeLevel() is
        // checked before master() is read, because the level is null while the client is still
        // loading.
        return LogIn() && RunUntil([&] { return Menu() && homeLevel() && homeLevel()->master(); });
    }
    // The cast gives null whenever the current level is not the home, so a result may be
    // dereferenced only once AtHome() has held.
    static std::shared_ptr<Level_Home> homeLevel() {
        return std::dynamic_pointer_cast<Level_Home>(level::Level::current);
    }
};

TEST_F(HomeAgainstDevServer, TheDragAreaTurnsTheCameraOrInPhotoModeTheCharacter) {
    ASSERT_TRUE(AtHome());
    const auto drag = Menu()->m_DragTran;
    ASSERT_TRUE(drag) << "the drag area takes its component";
    const auto camera = homeLevel()->mainCamera();
    ASSERT_TRUE(camera && camera->gameObject());
    // The drag area holds its target weakly, hence the lock(); an expired target would give null
    // and fail the comparison.
    EXPECT_EQ(drag->m_target.lock(), camera->gameObject()->transform());
    EXPECT_FALSE(drag->m_isInPhoto);

    ASSERT_TRUE(Menu()->m_photoToggle);
    // The new target is checked without running a frame, so the toggle's listener has to switch it
    // inside SetIsOn().
    Menu()->m_photoToggle->SetIsOn(true);
    const auto master = homeLevel()->master()->gameObject()->transform();
    EXPECT_EQ(drag->m_target.lock(), master);
    EXPECT_TRUE(drag->m_isInPhoto);
    const float before = master->localEulerAngles().y;
    engine::PointerEventData e;
    // Only the horizontal part is set, and OnDrag() is called directly, so no pointer routing
    // takes part. The test asks for a changed angle about y and leaves the turning speed open.
    e.delta = {50, 0};
    drag->OnDrag(e);
    EXPECT_NE(master->localEulerAngles().y, before) << "a horizontal drag turns the character";

    // Leaving photo mode has to hand the target back; otherwise later drags at home would keep
    // turning the character instead of the camera.
    Menu()->m_photoToggle->SetIsOn(false);
    EXPECT_EQ(drag->m_target.lock(), camera->gameObject()->transform());
    EXPECT_FALSE(drag->m_isInPhoto);
}

TEST_F(HomeAgainstDevServer, TheMenusLockLabelsAndItsPhotoAndPetTogglesTellTheirTexts) {
    ASSERT_TRUE(AtHome());
    const auto menu = Menu();
    const auto label = [&](const char* path) {
        const auto go = menu->gameObject()->Find(path);
        const auto t = go ? go->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : "<none>";
    };
    EXPECT_EQ(label("main/middle_right/street/lock/streetlcokframe/attacklocktext"), "Street locked");
    EXPECT_EQ(label("dungeons/sprite/lock/blackmask/lock_text"), "Pets locked");
    const auto toasts = clienttest::ClientRun::Toasts(this);
    ASSERT_TRUE(menu->m_photoToggle && menu->m_showPetToggle);
    menu->m_photoToggle->SetIsOn(true);
    menu->m_photoToggle->SetIsOn(false);
    // No pet fights for a new role: showing it is refused with a toast.
    menu->m_showPetToggle->SetIsOn(false);
    // Switching off first makes this a real change to on, whatever state the toggle started in.
    menu->m_showPetToggle->SetIsOn(true);
    // The whole list is compared, so an extra toast fails as surely as a missing one: of the four
    // SetIsOn() calls, just the two that switch on may speak.
    EXPECT_EQ(*toasts, (std::vector<std::string>{"Photo mode: drag to turn, tap the camera to take a photo.",
                                                 "No pet fights for you yet."}));
}

// A home button's lock shows only while the button's function is locked: a function without an unlock row is open,
// and its button shows no lock over it; a bound button shows its lock by its function's state.
TEST_F(HomeAgainstDevServer, ALockShowsOnlyOverAButtonWhoseFunctionIsLocked) {
    ASSERT_TRUE(AtHome());
    const auto menu = Menu();
    const auto guide = guide::Module_Guide::instance();
    ASSERT_TRUE(guide);
    int locks = 0;
    // The argument true takes in inactive nodes. Open functions have hidden locks, and without it
    // those would be skipped and the count below would fall short.
    for (const auto& t : menu->gameObject()->GetComponentsInChildren<engine::Transform>(true)) {
        const auto lock = t->gameObject();
        if (lock->name() != "lock" || !lock->parent()) continue;
        ++locks;
        // Zero stands for a button bound to no function. Such a lock gets locked == false below
        // and must be hidden; a button bound to an inactive function gets locked == true and must
        // show its lock.
        int32_t function = 0;
        for (const auto& [id, button] : guide->unlockBtns())
            if (button && button->gameObject == lock->parent()) function = id;
        const bool locked = function != 0 && !guide->IsActiveFunction(function);
        // activeSelf() reads the lock's own switch. Most panels may be closed at this moment,
        // which would make their locks inactive in the hierarchy whatever their own state.
        EXPECT_EQ(lock->activeSelf(), locked) << lock->parent()->name() << " (function " << function << ")";
    }
    // 4 + 3 + 3 + 4 = 14. The count keeps the loop from passing without having found any lock, and
    // it has to change when a button with a lock is added to or taken from the layout.
    EXPECT_EQ(locks, 14) << "the main panel's four, the fight panel's three, the dungeons' three, the street's four";
    // The street's lock is hidden and its button opens the street.
    ASSERT_TRUE(Tap(menu, "main/middle_right/street"));
    EXPECT_TRUE(RunUntil([&] { return menu->m_current == Window_Home::CommStreet; }));
}

TEST_F(HomeAgainstDevServer, ASubPanelComesBackShownAtOnce) {
    ASSERT_TRUE(AtHome());
    // The second button lies in the panel the first one opens, so the two taps must keep this
    // order.
    ASSERT_TRUE(Tap(Menu(), "main/middle_right/street") && Tap(Menu(), "commercialstreet/wish"));
    std::shared_ptr<ui::Window> wish;
    // Waiting until the wish window has stopped animating makes the return start from a settled
    // screen.
    ASSERT_TRUE(RunUntil([&] {
        wish = ui::Window::GetOpenedWindow("window_wish");
        return wish && wish->actived() && !wish->animating();
    }));
    global::Module_Global::OnGlobalReturnButton();
    // The variable shares its name with the namespace; home::Window_Home still resolves, because a
    // name before :: is looked up among namespaces and types only.
    std::shared_ptr<home::Window_Home> home;
    ASSERT_TRUE(RunUntil([&] { return (home = ui::Window::GetOpenedWindow<home::Window_Home>()) && home->actived(); }));
    EXPECT_EQ(home->m_current, home::Window_Home::CommStreet);
    // The wait above ends as soon as the home is seen active, and this is read with no frame in
    // between. After a few more frames an entry animation could already be over and go unnoticed.
    EXPECT_FALSE(home->animating()) << "the street panel waited for an entry animation";
}

TEST_F(HomeAgainstDevServer, PhotosAreSavedNumberedBlackOutsideTheViewportAndGoToTheAlbum) {
    ASSERT_TRUE(AtHome());
    std::vector<std::string> album;
    // The phone's album.
    engine::AndroidBridge::SetStaticHandler(util::FileFunctions::kVelkaClass, "SaveImageToAlbum",
                                            [&](const engine::BridgeArgs& args) {
                                                // A call without a string as its first argument is
                                                // recorded as an empty path, so it still counts in
                                                // album.size() and then fails the path comparison.
                                                const auto* path =
                                                    args.empty() ? nullptr : std::get_if<std::string>(&args[0]);
                                                album.push_back(path ? *path : std::string());
                                                return engine::BridgeResult::Of(true);
                                            });
    const auto camera = homeLevel()->mainCamera();
    ASSERT_TRUE(camera);
    camera->clearFlags = engine::Camera::ClearFlags::SolidColor;
    camera->backgroundColor = engine::Color{1, 1, 1, 1};
    // The viewport is the middle half of the height: it starts a quarter up and is half the screen
    // high. With a white background inside it, the black expected outside can be told apart.
    camera->rect = engine::Rect(0, 0.25f, 1, 0.5f);
    ASSERT_TRUE(Menu()->m_photoBtn);
    // Two clicks with no frame between them must still give two numbers, and both album calls must
    // have happened when Click() returns, since the size is checked right after.
    Menu()->m_photoBtn->Click();
    Menu()->m_photoBtn->Click();
    const fs::path folder = fs::path(util::FileFunctions::externalDataPath()) / "ScreenShots";
    ASSERT_EQ(album.size(), 2u);
    // Both sides are normalized as text, so a doubled separator or a dot in one of the paths does
    // not count as a difference.
    EXPECT_EQ(fs::path(album[0]).lexically_normal(), (folder / "ScreentShot_0.png").lexically_normal());
    EXPECT_EQ(fs::path(album[1]).lexically_normal(), (folder / "ScreentShot_1.png").lexically_normal());
    EXPECT_EQ(camera->rect.y, 0.25f) << "the camera's viewport is put back";
    // A camera that kept its target texture would go on drawing into it instead of onto the
    // screen.
    EXPECT_FALSE(camera->targetTexture);

    const auto bytes = util::FileFunctions::LoadFile("ScreenShots/ScreentShot_0.png", false, true);
    ASSERT_TRUE(bytes);
    engine::Texture2D photo;
    std::string reason;
    ASSERT_TRUE(engine::LoadImage(photo, *bytes, false, &reason)) << reason;
    const auto& screen = engine::Platform::screen();
    ASSERT_EQ(photo.width(), screen.width);
    ASSERT_EQ(photo.height(), screen.height);
    // For a screen 900 rows high, band is 225: rows 0 and 224 must be black, 225 and 674 white,
    // 675 and 899 black. Testing both sides of each edge catches a viewport that is off by one
    // row. The rows are symmetric, so it does not matter from which end they are counted.
    const int band = screen.height / 4;
    for (const auto& [row, white] : {std::pair{0, false},
                                     {band - 1, false},
                                     {band, true},
                                     {3 * band - 1, true},
                                     {3 * band, false},
                                     {screen.height - 1, false}}) {
        // One channel is enough, since black and white differ in it by the full range of 0 to 255.
        const auto pixel = photo.GetPixel(screen.width / 2, row);
        EXPECT_EQ(pixel.r, white ? 255 : 0) << "row " << row;
    }
}

// On this system the album is the pictures folder of the device's home: the photo lands there and its toast names
// it; a folder that cannot be written is the one failure the player reads.
TEST_F(HomeAgainstDevServer, ThePhotoButtonSavesIntoTheDesktopsAlbumAndSaysSoOrThatItFailed) {
    ASSERT_TRUE(AtHome() && FollowTheFirstGuide());
    const auto toasts = clienttest::ClientRun::Toasts(this);
    // Here home is the fixture's inherited path, not the namespace of the same name.
    const fs::path album = home / "Pictures";
    ASSERT_TRUE(Menu()->m_photoToggle && Menu()->m_photoBtn);
    ASSERT_TRUE(TapOn(Menu()->m_photoToggle->gameObject()));
    ASSERT_TRUE(RunUntil([&] { return Menu()->m_photoToggle->isOn(); }));
    // Switching photo mode on brings a toast of its own. Left in the list, it would end the wait
    // below at once, before the photo's toast has come.
    toasts->clear();
    ASSERT_TRUE(TapOn(Menu()->m_photoBtn->gameObject()));
    ASSERT_TRUE(RunUntil([&] { return !toasts->empty(); }));
    EXPECT_EQ(toasts->back(), "Photo ScreentShot_0 saved to the album.");
    const auto shot = util::FileFunctions::LoadFile("ScreenShots/ScreentShot_0.png", false, true);
    const auto kept = engine::ReadFileBytes(album / "ScreentShot_0.png");
    // Both reads must have succeeded before they are dereferenced; the album's file then has to
    // equal the saved photo byte for byte.
    ASSERT_TRUE(shot && kept);
    EXPECT_EQ(*kept, *shot);

    // The album's place taken by a file: no folder can be made there.
    fs::remove_all(album);
    // The directory has to be gone first, since a stream cannot open a directory for writing. The
    // temporary stream closes at the end of this statement, so the file is complete before the
    // next tap.
    std::ofstream(album) << "not a folder";
    toasts->clear();
    // The capture has to exist before the tap, or the error logged while saving would be missed.
    engine::LogCapture log;
    ASSERT_TRUE(TapOn(Menu()->m_photoBtn->gameObject()));
    ASSERT_TRUE(RunUntil([&] { return !toasts->empty(); }));
    EXPECT_EQ(toasts->back(), "The photo could not be saved.");
    EXPECT_EQ(log.Count(engine::LogType::Error, "could not be copied into the album " + album.string()), 1);
    // The second photo takes number 1 because number 0 is already used, and it stays in the
    // screenshot folder although its copy failed.
    EXPECT_TRUE(fs::exists(fs::path(util::FileFunctions::externalDataPath()) / "ScreenShots/ScreentShot_1.png"))
        << "the photo itself is kept";
}

TEST_F(HomeAgainstDevServer, TheLabyrinthButtonShowsTheTimeStep) {
    ASSERT_TRUE(AtHome());
    auto maze = labyrinth::Module_Labyrinth::instance();
    ASSERT_TRUE(maze);
    auto w = Menu();
    ASSERT_TRUE(w->m_labyrinthReady && w->m_labyrinthChallenge && w->m_labyrinthRest && w->m_labyrinthSettlement &&
                w->m_labyrinthState);
    using Step = labyrinth::EnumLabyrinthTimeStep;
    const auto shown = [](const std::shared_ptr<engine::Image>& mark) { return mark->gameObject()->activeSelf(); };
    struct Case {
        Step step;
        bool ready, challenge, rest, settlement;
    };
    // Exactly one mark shows in each case. Close and None have no mark of their own and share the
    // settlement's.
    for (const auto& c :
         {Case{Step::Ready, true, false, false, false}, Case{Step::Chanllenge, false, true, false, false},
          Case{Step::Rest, false, false, true, false}, Case{Step::SettleMent, false, false, false, true},
          Case{Step::Close, false, false, false, true}, Case{Step::None, false, false, false, true}}) {
        maze->currentLabyrinthStep = c.step;
        // The step is set before the event goes out, because the window redraws from the module's
        // current step. The marks are read with no frame between, so the redraw must happen during
        // the dispatch.
        maze->DispatchModuleEvent(labyrinth::Module_Labyrinth::EventLabyrinthTimeRefresh);
        const auto name = core::EnumToString(c.step);
        EXPECT_EQ(shown(w->m_labyrinthReady), c.ready) << name;
        EXPECT_EQ(shown(w->m_labyrinthChallenge), c.challenge) << name;
        EXPECT_EQ(shown(w->m_labyrinthRest), c.rest) << name;
        EXPECT_EQ(shown(w->m_labyrinthSettlement), c.settlement) << name;
        // None has no step time to tell, so a fixed text replaces the module's string.
        EXPECT_EQ(w->m_labyrinthState->text(), c.step == Step::None ? util::TextLookupFunctions::GetString(215, 1)
                                                                    : maze->GetStepAndTimeString(true))
            << name;
    }
}

// What the home says when the server's answer a button needs is not here: a sentence for the player, never a
// developer's note.
TEST_F(HomeAgainstDevServer, AButtonWhoseAnswerIsNotHereYetSaysSo) {
    ASSERT_TRUE(AtHome());
    const auto toasts = clienttest::ClientRun::Toasts(this);
    const auto home = Module_Home::instance();
    // Each press first puts the module into the state it needs and then asks for the answer, so a
    // case does not depend on the one before it.
    struct Case {
        const char* what;
        std::function<void()> press;
        int32_t entry;  // of the global texts
    };
    const Case cases[] = {
        {"the welfare without its list",
         [] {
             welfare::Module_Welfare::instance()->m_allWeflarInfo->clear();
             Menu()->m_homeIcons[static_cast<std::size_t>(home::HomeIcons::Welfare)].Invoke();
         },
         41},
        {"the pet's errand before its record",
         [&] {
             home->LocalPetInfo = nullptr;
             Window_Home::Services::petTipInfo(Menu()->m_tips);
         },
         42},
        {"an open errand the records lack",
         [&] {
             home->LocalPetInfo = std::make_shared<net::ScPetCopyinfo>();
             // The id must be one the errand records do not contain. With a record object present
             // the answer gets past entry 42, and the open errand that cannot be found then leads
             // to entry 43.
             home->LocalPetInfo->taskid = 32000;
             home->PetTaskopen = true;
             Window_Home::Services::petTipInfo(Menu()->m_tips);
         },
         43},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptying the list ties the single toast expected below to this press alone.
        toasts->clear();
        c.press();
        ASSERT_EQ(toasts->size(), 1u);
        EXPECT_EQ(toasts->front(), util::TextLookupFunctions::GetString(204, c.entry));
        // The full stop tells a sentence from a bare key or an empty text, which the comparison
        // with the table alone would let through.
        EXPECT_NE(toasts->front().find('.'), std::string::npos) << toasts->front();
    }
}

TEST_F(HomeAgainstDevServer, TapsOnTheEggsAndTheFloorReachThePetModule) {
    ASSERT_TRUE(AtHome());
    std::vector<std::pair<std::string, std::any>> heard;
    core::EventManager::AddModuleListener(core::ModuleEvent::GLOBAL,
                                          core::Handler::BindEvent<core::ModuleEventOf<pet::Module_Pet>>(
                                              this, &heard, [&](core::ModuleEventOf<pet::Module_Pet>& e) {
                                                  // Other events of the pet module are left out, so
                                                  // that the sizes checked below count just these two.
                                                  if (e.moduleEvent == "EggClick" || e.moduleEvent == "OnFarAwayNpc")
                                                      heard.emplace_back(e.moduleEvent, e.param1);
                                              }));
    auto lv = homeLevel();
    ASSERT_TRUE(lv->cameraAnimator);
    // The pet camera's controller with the two places it comes close to (templates declare no parameters).
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->states.push_back({"idle", 0, 100.0f, false});
    // Both flags start as false and must be in the controller before it is set, since the level's
    // code and this test read and write them by name.
    for (const char* name : {Level_Home::AnimatorParam_CloseToEgg, Level_Home::AnimatorParam_CloseToNpc})
        controller->parameters.push_back({name, engine::AnimatorParameterSpec::Type::Bool, 0.0f});
    lv->cameraAnimator->SetController(controller);
    // A pending summon for egg 4 meets a tap on egg 3: the event must carry 3, and the pending 4
    // must be dropped to 0 so that it does not follow later.
    lv->autoSummon = 4;
    lv->OnEggClick(nullptr, 3);
    ASSERT_EQ(heard.size(), 1u);
    // any_cast needs the exact type and throws on another integer type, so the sender has to pass
    // the egg as an int32_t.
    EXPECT_EQ(std::any_cast<int32_t>(heard[0].second), 3);
    EXPECT_EQ(lv->autoSummon, 0);

    // Away from the egg and the NPC: both flags go, and the pet module hears that the NPC is left.
    heard.clear();
    lv->cameraAnimator->SetBool(Level_Home::AnimatorParam_CloseToEgg, true);
    lv->cameraAnimator->SetBool(Level_Home::AnimatorParam_CloseToNpc, true);
    lv->OnPlaneClick(nullptr);
    EXPECT_FALSE(lv->cameraAnimator->GetBool(Level_Home::AnimatorParam_CloseToEgg));
    EXPECT_FALSE(lv->cameraAnimator->GetBool(Level_Home::AnimatorParam_CloseToNpc));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, "OnFarAwayNpc");
    EXPECT_TRUE(std::any_cast<bool>(heard[0].second));
    lv->OnPlaneClick(nullptr);
    EXPECT_EQ(heard.size(), 1u) << "a second tap has nothing to leave";

    // The automatic summon waits while the camera is still coming close to the eggs.
    heard.clear();
    lv->autoSummon = 5;
    lv->cameraAnimator->SetBool(Level_Home::AnimatorParam_CloseToEgg, true);
    // The wait runs across frames. While the egg flag is set, ten frames must bring no event; once
    // it is cleared, the click for egg 5 goes out and autoSummon returns to 0.
    lv->WaitToAutoSummon();
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_TRUE(heard.empty());
    lv->cameraAnimator->SetBool(Level_Home::AnimatorParam_CloseToEgg, false);
    ASSERT_TRUE(RunUntil([&] { return !heard.empty(); }));
    EXPECT_EQ(heard[0].first, "EggClick");
    EXPECT_EQ(std::any_cast<int32_t>(heard[0].second), 5);
    EXPECT_EQ(lv->autoSummon, 0);
}

TEST_F(HomeAgainstDevServer, ATeamMatesRecordMakesACharacterBesideThePlayer) {
    ASSERT_TRUE(AtHome());
    auto record = net::PacketObject::Create<net::PMatchProcessInfo>();
    record->roleId = 77;
    record->roleName = "mate";
    // The mate takes the player's own class, for which a character has already been made at home.
    record->roleProto = static_cast<uint8_t>(player::Module_Player::instance()->proto());
    auto mate = Module_Home::instance()->CreatePlayer(*record, {2, 0, 0}, core::CreatureDirection::BACK, false, false);
    ASSERT_TRUE(mate && mate->gameObject());
    // The name joins the record's id and name with a colon: 77 and "mate" give "77:mate".
    EXPECT_EQ(mate->gameObject()->name(), "77:mate");
    EXPECT_FALSE(mate->isPlayer());
    EXPECT_EQ(mate->roleId, 77u);
    EXPECT_EQ(mate->gameObject()->transform()->parent(), homeLevel()->startPos()->transform());
    EXPECT_TRUE(homeLevel()->master()->gameObject()->activeSelf()) << "the own character is left as it was";
}

}  // namespace

// A theatre story played at home keeps the home's main camera off; a dialogue of another kind does not.
namespace {
TEST_F(HomeAgainstDevServer, ATheatreStoryAtHomeKeepsTheMainCameraOff) {
    ASSERT_TRUE(AtHome());
    const auto level = homeLevel();
    ASSERT_TRUE(level && level->mainCamera());
    EXPECT_FALSE(level->duringTheatryStory());
    story::Module_Story::ShowStory(2101, story::EnumStoryType::TheatreStory, true);
    // Story mode begins some frames after the request, so the level's state is read only once the
    // story module reports it.
    ASSERT_TRUE(RunUntil([&] { return story::Module_Story::instance()->inStoryMode(); }));
    EXPECT_TRUE(level->duringTheatryStory());
    // Asking for the home view would normally bring the main camera back. During the story its
    // object may become active, but the camera component has to stay disabled, which is why the
    // two are checked apart.
    level->SwitchCameraByType(home::CameraShowType::Home);
    EXPECT_TRUE(level->mainCamera()->gameObject()->activeSelf());
    EXPECT_FALSE(level->mainCamera()->enabled()) << "the theatre's own camera shows the story";
}
}  // namespace
