// Equipment dressing: single pieces, suits and guises on the bind nodes, the change count, skipping a list that
// changes nothing, late and stale asset answers, hair by gender.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "boot/assets/AssetManager.h"
#include "boot/config/ConfigManager.h"
#include "combat/view/dress/CharacterEquip.h"
#include "config_xml/ConfigExtendedMethods.h"
#include "engine/assets/AssetObject.h"
#include "engine/assets/AssetRequest.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Mesh.h"
#include "features/records/PropItemInfo.h"
#include "level/LevelFixture.h"
#include "net/messages/Records.h"
#include "tools/fights/Arena.h"

namespace {

using engine::GameObject;
using view::CharacterEquip;
using K = view::DressKind;

// The composed client's dressing: the item records loaded as tables, the piece templates in the running level's
// preloads (answered at once) or in bundles (answered when their load ends).
class CharacterEquipTest : public leveltest::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        leveltest::WriteScene("map_dress", leveltest::kPlainRoot);
        lv = LoadNow("dress", "map_dress");
        ASSERT_TRUE(lv);
        model = GameObject::Create("model");
        for (const char* n : {"body", "leg", "hand", "foot"})
            GameObject::CreateChild(model, n)->AddComponent<engine::SkinnedMeshRenderer>();
        GameObject::CreateChild(model, "hair_f_point");
        GameObject::CreateChild(model, "shipin_guadian");
        equip = model->AddComponent<CharacterEquip>();
        equip->onEquipmentChanged = [this](CharacterEquip&, CharacterEquip::BindNodeInfo&, int remaining) {
            counts.push_back(remaining);
        };
        Add(1, K::UpperGarment, {"shirt"});
        Add(2, K::Pants, {"trousers"});
        Add(3, K::Hair, {"hair_long"});
        Add(4, K::TwoPieceSuit, {"suit_top", "suit_legs"});
        Add(5, K::FourPieceSuit, {"armour_top", "armour_legs"});
        Add(6, K::ClothGuise, {"robe"});
        Add(7, K::Hair, {"hair_short"}, 1);
        Add(8, K::UpperGarment, {"shirt"})->itemType = items::PropType::Weapon;
        Add(9, K::Pants, {"trousers_late"});  // in a bundle only
        itemTable.name = "config_propiteminfos";
        boot::ConfigManager::LoadTables(
            {std::make_shared<engine::ConfigTableAsset>(itemTable.name, "PropItemInfo",
                                                        configxml::ConfigExtendedMethods::ToXml(itemTable))});
        for (const char* piece : {"shirt", "trousers", "hair_long", "suit_top", "suit_legs", "armour_top",
                                  "armour_legs", "robe", "hair_short"})
            Preload(piece);
        leveltest::WriteTemplate("trousers_late");
    }
    void TearDown() override {
        equip.reset();
        model.reset();
        LevelTest::TearDown();
    }
    std::shared_ptr<items::PropItemInfo> Add(int32_t id, K kind, std::vector<std::string> mesh, int32_t sex = 0) {
        auto d = std::make_shared<items::PropItemInfo>();
        d->ID = id;
        d->itemType = items::PropType::FashionCloth;
        d->subType = static_cast<int32_t>(kind);
        d->sex = sex;
        d->mesh = std::move(mesh);
        itemTable.items.push_back(d);
        return d;
    }
    // A piece's template: a skinned renderer showing a mesh of the piece's name.
    void Preload(const std::string& piece) {
        auto t = tools::PreloadTemplate(*lv, piece);
        ASSERT_TRUE(t);
        auto r = t->AddComponent<engine::SkinnedMeshRenderer>();
        r->sharedMesh = std::make_shared<engine::Mesh>();
        r->sharedMesh->name = piece;
    }
    static view::DressItemPtr Item(int32_t id) { return CharacterEquip::itemRecord(id); }
    std::string Shown(const char* node) const {
        auto r = model->FindChild(node)->GetComponent<engine::SkinnedMeshRenderer>();
        return r->sharedMesh ? r->sharedMesh->name : "";
    }
    std::string ActiveChild(const char* node) const {
        for (const auto& c : model->FindChild(node)->children())
            if (c->activeSelf()) return c->name();
        return "";
    }

    std::shared_ptr<level::Level> lv;
    std::shared_ptr<GameObject> model;
    std::shared_ptr<CharacterEquip> equip;
    items::PropItemInfos itemTable;
    std::vector<int> counts;
};

TEST_F(CharacterEquipTest, SuitsAndGuisesCoverTheSinglePieces) {
    struct Case {
        std::vector<int32_t> list;
        std::vector<std::string> shown;  // body, leg, hand, foot
        std::vector<int> counts;
        std::vector<int32_t> current;
    };
    const std::vector<Case> cases{
        {{1, 2}, {"shirt", "trousers", "", ""}, {1, 0}, {1, 2}},
        // The suit, walked after the single pieces, replaces the garment on "body" and "leg".
        {{1, 4}, {"suit_top", "suit_legs", "", ""}, {3, 2, 1, 0}, {4}},
        // Two mesh names: nothing new on "hand" and "foot".
        {{5}, {"armour_top", "armour_legs", "", ""}, {4, 3, 2, 1, 0}, {5}},
        // A guise puts its first mesh everywhere and is listed for each node it covers.
        {{6}, {"robe", "robe", "robe", "robe"}, {4, 3, 2, 1, 0}, {6, 6, 6, 6, 6}},
    };
    for (const Case& k : cases) {
        model->FindChild("hand")->GetComponent<engine::SkinnedMeshRenderer>()->sharedMesh.reset();
        model->FindChild("foot")->GetComponent<engine::SkinnedMeshRenderer>()->sharedMesh.reset();
        counts.clear();
        equip->RefreshCloth(k.list, true);
        EXPECT_EQ(counts, k.counts) << k.list.front();
        const char* nodes[] = {"body", "leg", "hand", "foot"};
        for (int n = 0; n < 4; ++n)
            EXPECT_EQ(Shown(nodes[n]), k.shown[static_cast<std::size_t>(n)]) << k.list.front() << " " << nodes[n];
        EXPECT_EQ(equip->GetCurrent(), k.current) << k.list.front();
    }
}

TEST_F(CharacterEquipTest, SameListIsSkippedAndLateAnswersForOldItemsAreDropped) {
    equip->RefreshCloth(std::vector<int32_t>{1, 3}, false);
    EXPECT_EQ(ActiveChild("hair_f_point"), "hair_long");
    counts.clear();
    equip->RefreshCloth(std::vector<int32_t>{3, 1}, false);
    EXPECT_TRUE(counts.empty()) << "nothing would change";
    EXPECT_TRUE(equip->IsSameCloth({Item(1), Item(3)}));
    EXPECT_FALSE(equip->IsSameCloth({Item(1)}));
    EXPECT_FALSE(equip->IsSameCloth({Item(4), Item(3)}));

    // A weapon in the list is dropped; an answer for an item no longer held is discarded.
    engine::AssetRequests::SetFramesPerRequest(5);
    equip->RefreshCloth(std::vector<int32_t>{9, 3, 8}, false);
    equip->RefreshCloth(std::vector<int32_t>{1, 3}, false);
    ASSERT_FALSE(boot::AssetManager::Loaded("trousers_late")) << "still loading";
    for (int i = 0; i < 50 && !lv->FindPreloadObject("trousers_late"); ++i) Frames(1);
    ASSERT_TRUE(lv->FindPreloadObject("trousers_late"));
    Frames(1);
    EXPECT_EQ(Shown("leg"), "") << "the trousers came too late";
    EXPECT_EQ(Shown("body"), "shirt");
    // Taking the hair off hides every hair object; taking the garment off leaves the body as it is.
    equip->RefreshCloth(std::vector<int32_t>{}, false);
    EXPECT_EQ(ActiveChild("hair_f_point"), "");
    EXPECT_EQ(Shown("body"), "shirt");
}

TEST_F(CharacterEquipTest, HairOfTheOtherGenderMovesToItsNode) {
    // The model lacks the male node: the female one serves.
    equip->RefreshCloth(std::vector<int32_t>{7}, false);
    EXPECT_EQ(ActiveChild("hair_f_point"), "hair_short");
    auto male = GameObject::CreateChild(model, "hair_m_point");
    equip->RefreshCloth(std::vector<int32_t>{3}, false);
    equip->RefreshCloth(std::vector<int32_t>{7}, false);
    EXPECT_EQ(ActiveChild("hair_m_point"), "hair_short");
    EXPECT_EQ(male->GetChild(0)->layer(), CharacterEquip::kHairLayer);
}

TEST_F(CharacterEquipTest, AssetLists) {
    net::PFashion f;
    EXPECT_TRUE(CharacterEquip::GetEquipAssets(nullptr).empty());
    f.hair = 3;
    f.clothes = 4;
    f.weapon = 99;  // unknown
    EXPECT_EQ(CharacterEquip::GetEquipAssets(std::make_shared<net::PFashion>(f)),
              (std::vector<std::string>{"hair_long", "suit_top", "suit_legs"}));
    EXPECT_TRUE(CharacterEquip::GetAnimatorAssets(f).empty());
    EXPECT_TRUE(Logged("propid = 99 cannot be found"));
}

}  // namespace
