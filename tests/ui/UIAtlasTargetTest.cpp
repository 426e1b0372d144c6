/*
 * Tests how an image gets its sprite by atlas and name. A request through UIAtlasTarget::SetSprite
 * or an AtlasHelper setter is recorded on a UIAtlasTarget beside the image; AtlasManager answers
 * at once if the atlas is loaded, otherwise in a later frame. The answer sets the sprite, or
 * switches the image off when there is none. The fixture writes small bundles for this, and
 * LoadAll runs the frames a load needs. The last tests check templates, the pure lookup functions
 * and the icons named by the sample data.
 */
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "boot/BootFixture.h"
#include "boot/assets/AtlasManager.h"
#include "ui/AtlasHelper.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetObject.h"
#include "boot/config/ConfigManager.h"
#include "engine/assets/EngineComponents.h"
#include "features/records/PropItemInfo.h"
#include "features/items/ItemCells.h"
#include "features/npc/NpcInfo.h"
#include "ui/UIAtlasTarget.h"
#include "ui/tween/MotionWidgets.h"
#include "ui/UIRegistration.h"
#include "ui/tween/TweenAlpha.h"

namespace uitest {
namespace {

using boot::AtlasManager;
using ui::AtlasHelper;
using ui::UIAtlasTarget;

// An atlas bundle whose sprites are named after the atlas ("<atlas>/a", "<atlas>/b") beside the shared names.
std::string AtlasAssets(const std::string& atlas) {
    // The names a, s_gold and s_praycoin occur in every atlas written here, so they cannot tell
    // which atlas answered. The last sprite can: it is atlas_rune_only in atlas_rune. Sprite a is
    // 2 wide and 3 high, so a swapped native size would show.
    return "<asset name=\"tex\" kind=\"texture\" width=\"8\" height=\"8\"/>"
           "<asset name=\"" +
           atlas +
           "\" kind=\"atlas\" texture=\"tex\">"
           "<sprite name=\"a\" rect=\"0 0 2 3\"/><sprite name=\"s_gold\" rect=\"0 0 4 4\"/><sprite name=\"s_praycoin\" rect=\"0 0 1 1\"/>"
           "<sprite name=\"" +
           atlas +
           "_only\" rect=\"0 0 1 1\"/>"
           "</asset>";
}

// Fixture with three loadable atlases and one bare image. The image has no UIAtlasTarget until the
// first request attaches one, and target() is null until then.
class UIAtlasTargetTest : public boottest::BootTest {
protected:
    void SetUp() override {
        BootTest::SetUp();
        AtlasManager::Initialize();
        // The manifest has to be on disk before it is loaded. The bundles can follow, since no
        // atlas is requested during set-up.
        boottest::WriteManifest({});
        LoadManifestNow();
        for (const char* name : {"atlas_icons", "atlas_rune", "atlas_shared"})
            boottest::WriteBundle(name, AtlasAssets(name));
        image = engine::GameObject::Create("icon")->AddComponent<engine::Image>();
    }
    // Runs frames so that pending loads can finish or fail; a request for an atlas that is not
    // loaded changes nothing visible before that.
    void LoadAll() { Frames(10); }
    // Reads the name from the image itself, which is what is drawn, and not the name the target
    // was asked for.
    std::string shown() const { return image->spriteName(); }
    std::shared_ptr<UIAtlasTarget> target() const { return image->GetComponent<UIAtlasTarget>(); }

    std::shared_ptr<engine::Image> image;
};

TEST_F(UIAtlasTargetTest, TheLatestRequestWinsWhicheverAtlasArrivesFirst) {
    for (bool secondReady : {false, true}) {
        SCOPED_TRACE(secondReady);
        // Each round has to begin without loaded atlases. Otherwise atlas_rune would still be
        // there from the first round and would answer at once in the second.
        AtlasManager::UnloadAllAtlas();
        image = engine::GameObject::Create("icon")->AddComponent<engine::Image>();
        if (secondReady) {
            // The second atlas is already loaded, so it answers before the first has loaded.
            AtlasManager::PrepareAtlas("atlas_shared", nullptr);
            LoadAll();
        }
        std::vector<std::string> completed;
        auto note = [&](const std::shared_ptr<UIAtlasTarget>& t) { completed.push_back(t->atlas()); };
        // Two requests for one image with no frame between them. The first is still waiting for
        // its atlas when the second replaces it.
        UIAtlasTarget::SetSprite(image, "atlas_rune", "atlas_rune_only", note);
        UIAtlasTarget::SetSprite(image, "atlas_shared", "atlas_shared_only", note);
        EXPECT_EQ(target()->loading(), !secondReady) << "waiting for the atlas, or answered at once";
        LoadAll();
        EXPECT_FALSE(target()->loading());
        // Replacing a request does not cancel the load. The atlas still arrives, and only its
        // answer is ignored.
        EXPECT_TRUE(AtlasManager::IsAtlasLoaded("atlas_rune"));
        EXPECT_EQ(shown(), "atlas_shared_only");
        EXPECT_EQ(completed, std::vector<std::string>{"atlas_shared"}) << "the replaced request's callback never runs";
        EXPECT_TRUE(image->enabled());
    }
}

// A sprite its atlas lacks, or an atlas that does not load, is named once per ask in a warning, which the content
// checks look for; an empty name asks for no picture and says nothing.
TEST_F(UIAtlasTargetTest, MissingSpriteHidesTheImageAndSameNameDoesNotReload) {
    // Has to exist before the first request, so that the warnings counted below are all captured.
    engine::LogCapture log;
    int done = 0;
    UIAtlasTarget::SetSprite(
        image->gameObject(), "atlas_icons", "a", [&](const std::shared_ptr<UIAtlasTarget>&) { ++done; }, true);
    LoadAll();
    ASSERT_EQ(shown(), "a");
    auto t = target();

    UIAtlasTarget::SetSprite(image, "atlas_icons", "nothere", [&](const std::shared_ptr<UIAtlasTarget>&) { ++done; });
    EXPECT_EQ(done, 2) << "a loaded atlas answers at once, also with no sprite";
    EXPECT_FALSE(image->enabled());
    // The earlier sprite a is dropped from both the target and the image. Keeping it would bring
    // the old picture back as soon as something enabled the image.
    EXPECT_EQ(t->current(), nullptr);
    EXPECT_EQ(image->sprite(), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "AtlasManager: atlas [atlas_icons] has no sprite [nothere]"), 1u);
    // Hides the image like an unknown name does, but the warning count stays at 1.
    UIAtlasTarget::SetSprite(image, "atlas_icons", "");
    EXPECT_FALSE(image->enabled());
    EXPECT_EQ(log.Count(engine::LogType::Warning, "AtlasManager:"), 1u) << "an empty name is no missing picture";

    // Only the name changes and the atlas is kept. Finding a sprite also switches on the image
    // that the empty name had hidden.
    t->sprite("s_gold");  // a new name through the property reloads
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(shown(), "s_gold");

    // Setting the name it already has asks for nothing: the unloaded atlas stays unloaded.
    AtlasManager::UnloadAtlas("atlas_icons");
    // The atlas was unloaded just before, so a renewed request would load it again and show up in
    // IsAtlasLoaded.
    t->sprite("s_gold");
    LoadAll();
    EXPECT_FALSE(AtlasManager::IsAtlasLoaded("atlas_icons"));
    EXPECT_EQ(shown(), "s_gold");

    // An unknown atlas hides the image too, once its load has failed.
    UIAtlasTarget::SetSprite(image, "atlas_missing", "a");
    // The failure is known only after some frames have run; then the image is hidden and one
    // warning names both the atlas and the sprite.
    LoadAll();
    EXPECT_FALSE(image->enabled());
    EXPECT_EQ(log.Count(engine::LogType::Warning,
                        "AtlasManager: atlas [atlas_missing] could not be loaded for sprite [a]"),
              1u);
}

TEST_F(UIAtlasTargetTest, NativeSizeAndDestroyedTarget) {
    auto go = engine::GameObject::Create("rect");
    go->AddComponent<engine::RectTransform>();
    auto img = go->AddComponent<engine::Image>();
    // The last argument asks for the sprite's own size, so the rectangle becomes 2 by 3 once the
    // atlas has arrived.
    UIAtlasTarget::SetSprite(img, "atlas_icons", "a", nullptr, true);
    LoadAll();
    EXPECT_EQ(go->rectTransform()->sizeDelta(), engine::Vector2(2.0f, 3.0f));

    // An answer that arrives after the target is gone changes nothing.
    bool called = false;
    UIAtlasTarget::SetSprite(img, "atlas_rune", "a", [&](const std::shared_ptr<UIAtlasTarget>&) { called = true; });
    // Only the target component goes; the image and its object live on. The pending answer has to
    // check the target before it touches the image or runs the callback.
    engine::DestroyImmediate(go->GetComponent<UIAtlasTarget>());
    LoadAll();
    EXPECT_FALSE(called);
    UIAtlasTarget::SetSprite(std::shared_ptr<engine::GameObject>(), "atlas_icons", "a");  // nothing to do
}

TEST_F(UIAtlasTargetTest, HelperSettersPickTheAtlasAndSprite) {
    struct Case {
        int32_t currency;
        std::string sprite;
    };
    // Entries outside the table (FriendPoint 8, Count 9, negatives) take entry 0: no sprite.
    for (const Case& c :
         {Case{8, ""}, Case{9, ""}, Case{-3, ""}, Case{6, "s_praycoin"}, Case{7, "s_praycoin"}, Case{4, ""}}) {
        SCOPED_TRACE(c.currency);
        AtlasHelper::SetCurrencyIcon(image, c.currency);
        LoadAll();
        // The atlas is recorded even when the currency has no picture. The empty sprite name is
        // what hides the image.
        EXPECT_EQ(target()->atlas(), "atlas_icons");
        EXPECT_EQ(target()->sprite(), c.sprite);
        EXPECT_EQ(image->enabled(), !c.sprite.empty());
    }

    auto item = std::make_shared<items::PropItemInfo>();
    item->itemType = items::PropType::Currency;
    item->subType = 1;
    AtlasHelper::SetItemIcon(image->transform(), item);
    // The target holds the requested names as soon as the setter returns, so the checks from here
    // on need no LoadAll.
    EXPECT_EQ(target()->sprite(), "s_gold") << "a currency item without an icon shows its currency";
    // An item's own icon takes precedence over the picture of its currency.
    item->icon = "own";
    AtlasHelper::SetItemIcon(image->gameObject(), item);
    EXPECT_EQ(std::make_pair(target()->atlas(), target()->sprite()),
              std::make_pair(std::string("atlas_icons"), std::string("own")));
    // The item type decides the atlas: the same icon name is now looked for in atlas_rune.
    item->itemType = items::PropType::Rune;
    AtlasHelper::SetItemIcon(image, item);
    EXPECT_EQ(target()->atlas(), "atlas_rune");
    // A null item clears both names, so a reused cell does not keep the picture of its previous
    // item.
    AtlasHelper::SetItemIcon(image, std::shared_ptr<items::PropItemInfo>());
    EXPECT_EQ(std::make_pair(target()->atlas(), target()->sprite()), std::make_pair(std::string(), std::string()));

    // The item cells' hook, as the composition binds it, goes through the same setter.
    item->itemType = items::PropType::Currency;
    // With its own icon cleared, the item falls back to the picture of its currency, and subtype 2
    // gives s_diamond.
    item->icon.clear();
    item->subType = 2;
    util::ItemIconSource::setItemIcon(image, *item);
    EXPECT_EQ(target()->sprite(), "s_diamond");

    // The fixture writes no bundles for the skill and avatar atlases. Only the recorded atlas name
    // is checked, not a picture.
    AtlasHelper::SetSkillIcon(image->transform(), "sk");
    EXPECT_EQ(target()->atlas(), "atlas_skillicon");
    AtlasHelper::SetAvatar(image, "hero");
    EXPECT_EQ(target()->atlas(), "atlas_avatars");
    AtlasHelper::SetShared(std::shared_ptr<engine::Image>(), "a");  // a missing target does nothing
}

TEST_F(UIAtlasTargetTest, TemplatesCarryTargetsAndTweens) {
    // The template names its components as text, so the types are registered before it is parsed.
    engine::RegisterEngineComponents();
    ui::RegisterUIComponents();
    std::string error;
    auto node = engine::ParseTemplate(
        "<node name=\"icon\"><component type=\"Image\"/>"
        "<component type=\"UIAtlasTarget\"><f n=\"atlas\">atlas_icons</f><f n=\"sprite\">s_gold</f></component>"
        "<component type=\"TweenAlpha\"><f n=\"autoStart\">false</f><f n=\"duration\">0.5</f><f n=\"ease\">5</f>"
        "<f n=\"from\">0.2</f><f n=\"curve\">0 0 0 2; 1 1</f></component>"
        "<component type=\"UIEyeTween\"><f n=\"curve\"></f><f n=\"gaussCurve\">0 x</f></component></node>",
        &error);
    ASSERT_TRUE(node) << error;
    engine::TemplateAsset asset("icon", node);
    auto go = asset.Instantiate();
    ASSERT_TRUE(go);
    LoadAll();  // the start step asks for the sprite
    EXPECT_EQ(go->GetComponent<engine::Image>()->spriteName(), "s_gold");
    auto tween = go->GetComponent<ui::TweenAlpha>();
    ASSERT_TRUE(tween);
    EXPECT_FALSE(tween->autoStart);
    EXPECT_FLOAT_EQ(tween->duration(), 0.5f);
    // The number 5 in the template is read as the enum value InQuad.
    EXPECT_EQ(tween->ease(), engine::Ease::InQuad);
    EXPECT_FLOAT_EQ(tween->from, 0.2f);
    // Keys are separated by semicolons, and the numbers of a key by spaces. "0 0 0 2" becomes a
    // key at time 0 with value 0 and tangents 0 and 2; "1 1" gives only time and value and leaves
    // the tangents at their defaults.
    ASSERT_EQ(tween->curve.length(), 2);
    EXPECT_EQ(tween->curve.keys()[0], engine::Keyframe(0.0f, 0.0f, 0.0f, 2.0f));
    EXPECT_EQ(tween->curve.keys()[1], engine::Keyframe(1.0f, 1.0f));
    auto eye = go->GetComponent<ui::UIEyeTween>();
    ASSERT_TRUE(eye);
    EXPECT_EQ(eye->curve.length(), 0) << "an empty curve has no keys";
    EXPECT_EQ(eye->gaussCurve.length(), 0) << "a bad curve keeps the default";
}

// Runs without a fixture, because these lookups only turn numbers and names into names and touch
// no image or atlas.
TEST(AtlasHelper, CurrencyAndItemIcons) {
    const std::pair<int32_t, std::string> cases[] = {{8, ""},           {9, ""}, {-1, ""}, {6, "s_praycoin"},
                                                     {7, "s_praycoin"}, {4, ""}, {5, ""},  {1, "s_gold"}};
    for (const auto& [currency, sprite] : cases) EXPECT_EQ(AtlasHelper::CurrencyIcon(currency), sprite) << currency;
    // The arguments are item type, subtype and own icon. Type 5 is treated as a currency, so
    // subtype 2 picks s_diamond unless an own icon is given; type 4 looks in the rune atlas.
    EXPECT_EQ(AtlasHelper::ItemIcon(5, 2, ""), std::make_pair(std::string("atlas_icons"), std::string("s_diamond")));
    EXPECT_EQ(AtlasHelper::ItemIcon(5, 2, "own"), std::make_pair(std::string("atlas_icons"), std::string("own")));
    EXPECT_EQ(AtlasHelper::ItemIcon(4, 0, "r1"), std::make_pair(std::string("atlas_rune"), std::string("r1")));
}

// Every item and NPC record of the sample names pictures that their atlases hold: a missing one shows only where a
// window draws that record (a shop's row, a draw's card, a reward, an NPC's level-up), so all are checked here.
class SampleIcons : public boottest::BootTest {};

// Reads the bundles of the source tree rather than ones written by the test, so a change to the
// sample data alone can make it fail.
TEST_F(SampleIcons, EveryItemAndNpcRecordHasItsPicturesInTheirAtlases) {
    const std::filesystem::path bundles = std::filesystem::path(GAME_SOURCE_DIR) / "data/bundles";
    const auto data = engine::AssetBundle::LoadFromFile(bundles / "data");
    ASSERT_TRUE(data);
    boot::ConfigManager::LoadTables(data->LoadAllAssets(engine::AssetKind::Config));
    data->Unload(false);
    std::map<std::string, std::shared_ptr<engine::SpriteAtlasAsset>> atlases;
    std::vector<std::string> missing;
    const auto check = [&](const std::string& record, const std::string& atlas, const std::string& sprite) {
        // A reference into the map, so the atlas loaded below is stored for later records. If
        // loading fails it stays null, and each named sprite of that atlas is listed as missing.
        auto& holder = atlases[atlas];
        if (!holder)
            if (const auto bundle = engine::AssetBundle::LoadFromFile(bundles / atlas))
                holder = bundle->LoadAsset<engine::SpriteAtlasAsset>(atlas);
        // An empty name (a currency of no picture) asks for none.
        if (!sprite.empty() && !(holder && holder->GetSprite(sprite)))
            missing.push_back(record + ": [" + atlas + "] has no [" + sprite + "]");
    };
    const auto items = boot::ConfigManager::GetAll<items::PropItemInfo>();
    // Guards against passing on nothing: with an empty table the loop below would find no missing
    // picture.
    ASSERT_GT(items.size(), 50u);
    for (const auto& item : items) {
        const auto [atlas, sprite] = AtlasHelper::ItemIcon(item.get());
        check("item " + std::to_string(item->ID), atlas, sprite);
    }
    const auto npcs = boot::ConfigManager::GetAll<npc::NpcInfo>();
    ASSERT_FALSE(npcs.empty());
    // An NPC names two pictures, the small icon and the whole body, and both are looked up in the
    // shared atlas.
    for (const auto& n : npcs) {
        check("NPC " + std::to_string(n->ID), AtlasHelper::Shared, n->icon);
        check("NPC " + std::to_string(n->ID) + " whole body", AtlasHelper::Shared, n->allbodyicon);
    }
    // Comparing with an empty list, rather than stopping at the first miss, makes a failure print
    // the missing pictures together.
    EXPECT_EQ(missing, std::vector<std::string>{});
}

}  // namespace
}  // namespace uitest
