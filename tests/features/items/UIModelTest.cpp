// The item model preview: its own camera above the scene, the display placements of the show-creature records,
// and the models it loads into the home level, hides and destroys.
#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "config_xml/ConfigExtendedMethods.h"
#include "engine/assets/AssetObject.h"
#include "engine/assets/AssetRequest.h"
#include "engine/scene/Camera.h"
#include "features/global/Module_Global.h"
#include "features/items/Module_Equip.h"
#include "features/records/PropItemInfo.h"
#include "features/items/UIModel.h"
#include "level/LevelFixture.h"
#include "ui/ShowCreatureInfo.h"
#include "ui/tween/MotionWidgets.h"
#include "ui/window/WindowServices.h"
#include "net/messages/Records.h"

namespace leveltest {
namespace {

using items::UIModel;
using ui::ShowCreatureInfo;

// Rows gathered with AddItem and AddShow stay in the two table members until LoadTables hands them
// to the ConfigManager; a test adds its rows, loads, and only then asks UIModel. Lock changes are
// counted alongside.
class UIModelTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        // The global module holds the interface lock: each change of it is counted as a lock or a release.
        global = core::Module::Create<global::Module_Global>("module_global");
        core::EventManager::AddModuleListener(global::Module_Global::EventUILockStateChanged,
                                              core::Handler::BindEvent<core::ModuleEventOf<global::Module_Global>>(
                                                  this, "lock", [this](core::ModuleEventOf<global::Module_Global>&) {
                                                      // The state is read when the event arrives: locked
                                                      // adds to locks, anything else to unlocks. The
                                                      // conditional yields the counter itself, so the
                                                      // increment lands on the member.
                                                      ++(global::Module_Global::isLocked() ? locks : unlocks);
                                                  }));
    }
    // Only fills the table in memory; the code under test sees the row after the next LoadTables.
    void AddItem(int id, items::PropType type, int subType, std::string previewModel = {}) {
        auto r = std::make_shared<items::PropItemInfo>();
        r->ID = id;
        r->itemType = type;
        r->subType = subType;
        r->previewModel = std::move(previewModel);
        itemTable.items.push_back(r);
    }
    // Record `id` with entries of the given indexes, each one placement at (index, 0, 0).
    void AddShow(int id, std::vector<int> indexes) {
        // The index doubles as the x position, so a test can tell which entry was picked:
        // AddShow(103, {7, 2003}) makes entries at x = 7 and x = 2003.
        auto r = std::make_shared<ShowCreatureInfo>();
        r->ID = id;
        for (int index : indexes) {
            auto e = std::make_shared<ShowCreatureInfo::CreatureOrNpcData>();
            e->index = index;
            auto p = std::make_shared<ShowCreatureInfo::SizeAndPos>();
            p->size = 1;
            p->pos = {static_cast<float>(index), 0, 0};
            p->rotation = {0, 45, 0};
            e->data = std::vector<std::shared_ptr<ShowCreatureInfo::SizeAndPos>>{p};
            r->forData.push_back(e);
        }
        showTable.items.push_back(r);
    }
    // May be called again after more rows are added: the manager is cleared and both tables are
    // loaded in full, earlier rows included.
    void LoadTables() {
        itemTable.name = "config_propiteminfos";
        showTable.name = "config_showcreatureinfos";
        boot::ConfigManager::Clear();
        boot::ConfigManager::LoadTables(
            {std::make_shared<engine::ConfigTableAsset>(itemTable.name, "PropItemInfo",
                                                        configxml::ConfigExtendedMethods::ToXml(itemTable)),
             std::make_shared<engine::ConfigTableAsset>(showTable.name, "ShowCreatureInfo",
                                                        configxml::ConfigExtendedMethods::ToXml(showTable))});
    }

    items::PropItemInfos itemTable;
    ui::ShowCreatureInfos showTable;
    std::shared_ptr<global::Module_Global> global;
    // Level loads move these counters as well, so tests set them to zero right before the step
    // they measure.
    int locks = 0, unlocks = 0;
};

// Weapons here look up record 100 plus their sub-type, so 3, 4 and 5 lead to 103, 104 and 105,
// while clothes use 300 whatever their sub-type of 1 would give.
TEST_F(UIModelTest, DisplayPlacementsComeFromTheRecordOfTheItemKind) {
    AddItem(1001, items::PropType::FashionCloth, 1, "");
    AddItem(1002, items::PropType::FashionCloth, 1, "cloth_model");
    AddItem(2003, items::PropType::Weapon, 3);
    AddItem(2004, items::PropType::Weapon, 4);
    AddShow(300, {1002});
    // The matching entry comes second on purpose: a lookup that simply took the first one would
    // return x = 7 instead of 2003.
    AddShow(103, {7, 2003});
    // Has no entry for 2004, which forces the fallback to the entry with index 9.
    AddShow(104, {9});
    LoadTables();

    EXPECT_TRUE(UIModel::GetItemModels(1001).empty()) << "clothes without a preview model";
    EXPECT_EQ(UIModel::GetItemModels(1002), std::vector<std::string>{"cloth_model"});
    EXPECT_TRUE(UIModel::GetItemModels(0).empty());

    auto cloth = UIModel::GetShowInfoData(1002);
    ASSERT_TRUE(cloth && cloth->size() == 1);
    EXPECT_EQ((*cloth)[0]->pos.x, 1002.0f) << "clothes use record 300";
    auto weapon = UIModel::GetShowInfoData(2003);
    ASSERT_TRUE(weapon && weapon->size() == 1);
    EXPECT_EQ((*weapon)[0]->pos.x, 2003.0f) << "sub-type 3 uses record 103, the entry of the item";

    auto fallback = UIModel::GetShowInfoData(2004);
    ASSERT_TRUE(fallback);
    EXPECT_EQ((*fallback)[0]->pos.x, 9.0f);
    EXPECT_TRUE(Logged(
        "cause ShowCreatureInfo.Id = [104] with itemTypeId = [2004] cannot be finded,we use itemTypeId = [9] to instead!"));

    // No record 105 is ever added, so the lookup has nothing to fall back on and returns null with
    // a log line.
    AddItem(2005, items::PropType::Weapon, 5);
    LoadTables();
    EXPECT_FALSE(UIModel::GetShowInfoData(2005));
    EXPECT_TRUE(Logged("can not find config showCreatureInfo, please check config [105]"));
    EXPECT_FALSE(UIModel::GetShowInfoData(999)) << "no item record";
}

TEST_F(UIModelTest, PreviewsGetTheirOwnCameraAndLoadTheItemIntoTheHomeLevel) {
    AddItem(1001, items::PropType::FashionCloth, 1, "");
    AddItem(1002, items::PropType::FashionCloth, 1, "cloth_model");
    AddShow(300, {1002});
    LoadTables();
    WriteScene("map_home", kPlainRoot);
    WriteTemplate("cloth_model");
    auto lv = LoadNow("home", "map_home");
    ASSERT_TRUE(lv && lv->mainCamera());
    // The model is loaded into the level set here, which is why its parent is later compared with
    // this level's startPos.
    boot::GeneralConfigInfo::defaultConfig()->homeLevel = level::Level::currentLevel();
    auto mainCam = lv->mainCamera();
    // Gives the main camera a target of known size before the previews are made; the preview
    // texture's width of 64 is checked against it.
    mainCam->targetTexture = std::make_shared<engine::RenderTexture>(64, 32, 7);

    auto a = engine::GameObject::Create("a")->AddComponent<UIModel>();
    auto b = engine::GameObject::Create("b")->AddComponent<UIModel>();
    Frames(1);
    // Only the difference between the ids is checked, so the test does not depend on which number
    // the first preview gets.
    EXPECT_EQ(b->previewId(), a->previewId() + 1);
    ASSERT_TRUE(a->itemRenderCamera());
    auto cam = a->itemRenderCamera()->gameObject();
    EXPECT_EQ(cam->name(), "item_camera" + std::to_string(a->previewId()));
    // Each id lifts the camera by 10 units: a preview with id 3 sits 30 above the main camera, so
    // two previews never share a height.
    EXPECT_NEAR(cam->transform()->position().y - mainCam->transform()->position().y, 10.0f * a->previewId(), 1e-4);
    EXPECT_EQ(cam->GetComponents<engine::Component>().size(), 2u) << "only the transform and the camera are kept";
    ASSERT_TRUE(a->renderTex());
    EXPECT_EQ(a->renderTex()->width(), 64);
    EXPECT_EQ(a->itemRenderCamera()->targetTexture, a->renderTex());

    locks = unlocks = 0;  // the level load's own lock is done
    a->LoadItemModel(1002, 9);
    // Layer 9 as a mask is 1 << 9 = 512, so the preview camera draws that layer alone.
    EXPECT_EQ(a->cullingMask(), 512);
    EXPECT_EQ(a->itemRenderCamera()->cullingMask, 512);
    // The lock is taken inside the call, before any frame has run.
    EXPECT_EQ(locks, 1);
    // Bounded, so a load that never answers fails at the assertion below instead of hanging.
    for (int i = 0; i < 50 && unlocks == 0; ++i) Frames(1);
    ASSERT_EQ(unlocks, 1);
    ASSERT_EQ(a->objectModels().size(), 1u);
    auto model = *a->objectModels().begin();
    EXPECT_EQ(model->parent(), lv->startPos());
    EXPECT_EQ(model->layer(), 9);
    // The x of 1002 comes from the placement in record 300, which shows that the display record
    // was applied to the loaded model.
    EXPECT_FLOAT_EQ(model->transform()->localPosition().x, 1002.0f);
    ASSERT_TRUE(model->GetComponent<ui::WeaponRotation>());
    EXPECT_EQ(model->GetComponent<ui::WeaponRotation>()->type, 3);

    // A clothes item without a model hides the first and unlocks after the level's answer.
    a->LoadItemModel(1001, 9);
    EXPECT_FALSE(model->activeSelf());
    for (int i = 0; i < 50 && unlocks < 2; ++i) Frames(1);
    EXPECT_EQ(unlocks, 2);
    // The first model is hidden but still held, so the disabling below has it to destroy.
    EXPECT_EQ(a->objectModels().size(), 1u);

    // Disabling destroys the loaded models.
    a->SetEnabled(false);
    Frames(1);
    EXPECT_TRUE(a->objectModels().empty());
    // The test still holds a pointer to the model, so the pointer is not null; Live tells whether
    // the engine object has been destroyed.
    EXPECT_FALSE(engine::Live(model));
    EXPECT_FALSE(cam->activeSelf());

    // A preview destroyed while its load runs releases the lock once; the late answer places nothing.
    engine::AssetRequests::SetFramesPerRequest(5);
    WriteTemplate("cloth_late");
    AddItem(1003, items::PropType::FashionCloth, 1, "cloth_late");
    LoadTables();
    locks = unlocks = 0;
    // At five frames per request the load is still running when the next lines destroy the
    // preview; no frame passes in between.
    b->LoadItemModel(1003, 9);
    ASSERT_EQ(locks, 1);
    // Immediate destruction lets the release be checked on the very next line, without running a
    // frame.
    engine::DestroyImmediate(b->gameObject());
    EXPECT_EQ(unlocks, 1);
    // Leaves time for the late answer to arrive, which must neither release the lock again nor add
    // the model to the level.
    Frames(20);
    EXPECT_EQ(unlocks, 1);
    EXPECT_FALSE(lv->startPos()->transform()->FindChild("cloth_late"));
}

// The bag's model display in the home level: a level that goes away while the models load answers nothing, and the
// display then releases its lock itself.
TEST_F(UIModelTest, ItemModelLoadOfALevelGoneMidLoadReleasesItsLock) {
    AddItem(1004, items::PropType::FashionCloth, 1, "cloth_slow");
    LoadTables();
    WriteScene("map_home", kPlainRoot);
    WriteScene("map_other", kPlainRoot);
    WriteTemplate("cloth_slow");
    // Starting in another level makes the measured load a change of level, like the one that later
    // interrupts the model load.
    ASSERT_TRUE(LoadNow("other", "map_other"));
    // What a level load does to the lock count on its own.
    locks = unlocks = 0;
    auto lv = LoadNow("home", "map_home");
    ASSERT_TRUE(lv);
    // The net effect of a level load by itself. If it locks once and releases once this is 0; the
    // model's extra lock must then be matched by one extra release, or the later difference would
    // be -1.
    const int alone = unlocks - locks;
    boot::GeneralConfigInfo::defaultConfig()->homeLevel = level::Level::currentLevel();
    auto item = std::make_shared<net::PItem>();
    item->itemId = 1;
    item->itemTypeId = 1004;

    engine::AssetRequests::SetFramesPerRequest(5);
    locks = unlocks = 0;
    items::Module_Equip::LoadModel(item, 9, false, 0);
    ASSERT_EQ(locks, 1);
    // Replaces the home level while the model request is still pending, so the level that should
    // answer is gone.
    ASSERT_TRUE(LoadNow("other", "map_other"));
    EXPECT_EQ(unlocks - locks, alone) << "the model display's lock ends with its load";
    // Confirms that the lock ended through the path for a missing answer and not through a normal
    // finish.
    EXPECT_TRUE(Logged("the item model load ended without an answer"));
    Frames(20);
    // Still the same after more frames, so nothing arriving late releases the lock a second time.
    EXPECT_EQ(unlocks - locks, alone);
    // defaultConfig() can be assigned to, so this swaps in the built-in config as a whole instead
    // of resetting one field.
    boot::GeneralConfigInfo::defaultConfig() = boot::GeneralConfigInfo::BuiltIn();
}

}  // namespace
}  // namespace leveltest
