// Equipment dressing: single pieces, suits and guises on the bind nodes, the change count, skipping a list that
// changes nothing, late and stale asset answers, hair by gender.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../../core/CoreFixture.h"
#include "combat/view/dress/CharacterEquip.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Mesh.h"
#include "net/messages/Records.h"

namespace {

using engine::GameObject;
using view::CharacterEquip;
using view::DressItem;
using K = view::DressKind;

class CharacterEquipTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        eng = std::make_unique<engine::Engine>();
        model = GameObject::Create("model");
        for (const char* n : {"body", "leg", "hand", "foot"})
            GameObject::CreateChild(model, n)->AddComponent<engine::SkinnedMeshRenderer>();
        GameObject::CreateChild(model, "hair_f_point");
        GameObject::CreateChild(model, "shipin_guadian");
        equip = model->AddComponent<CharacterEquip>();
        equip->onEquipmentChanged = [this](CharacterEquip&, CharacterEquip::BindNodeInfo&, int remaining) {
            counts.push_back(remaining);
        };
        CharacterEquip::itemRecord.Set([this](int32_t id) -> view::DressItemPtr {
            auto it = items.find(id);
            return it == items.end() ? nullptr : it->second;
        });
        CharacterEquip::prepareTemplate.Set([this](const std::string& asset, CharacterEquip::TemplateAnswer answer) {
            auto t = GameObject::CreateTemplate(asset);
            auto r = t->AddComponent<engine::SkinnedMeshRenderer>();
            r->sharedMesh = std::make_shared<engine::Mesh>();
            r->sharedMesh->name = asset;
            if (deferred) pending.push_back([t, answer] { answer(t); });
            else answer(t);
        });
        Add(1, K::UpperGarment, {"shirt"});
        Add(2, K::Pants, {"trousers"});
        Add(3, K::Hair, {"hair_long"});
        Add(4, K::TwoPieceSuit, {"suit_top", "suit_legs"});
        Add(5, K::FourPieceSuit, {"armour_top", "armour_legs"});
        Add(6, K::ClothGuise, {"robe"});
        Add(7, K::Hair, {"hair_short"}, 1);
        auto weapon = std::make_shared<DressItem>(*items[1]);
        weapon->itemType = DressItem::kWeapon;
        weapon->ID = 8;
        items[8] = weapon;
    }
    void TearDown() override {
        equip.reset();
        model.reset();
        eng.reset();
        CoreTest::TearDown();
    }
    void Add(int32_t id, K kind, std::vector<std::string> mesh, int32_t sex = 0) {
        auto d = std::make_shared<DressItem>();
        d->source = d.get();
        d->ID = id;
        d->itemType = DressItem::kFashionCloth;
        d->subType = static_cast<int32_t>(kind);
        d->sex = sex;
        d->mesh = std::move(mesh);
        items[id] = d;
    }
    std::string Shown(const char* node) const {
        auto r = model->FindChild(node)->GetComponent<engine::SkinnedMeshRenderer>();
        return r->sharedMesh ? r->sharedMesh->name : "";
    }
    std::string ActiveChild(const char* node) const {
        for (const auto& c : model->FindChild(node)->children())
            if (c->activeSelf()) return c->name();
        return "";
    }

    std::unique_ptr<engine::Engine> eng;
    std::shared_ptr<GameObject> model;
    std::shared_ptr<CharacterEquip> equip;
    std::map<int32_t, std::shared_ptr<DressItem>> items;
    std::vector<int> counts;
    bool deferred = false;
    std::vector<std::function<void()>> pending;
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
    EXPECT_TRUE(equip->IsSameCloth({items[1], items[3]}));
    EXPECT_FALSE(equip->IsSameCloth({items[1]}));
    EXPECT_FALSE(equip->IsSameCloth({items[4], items[3]}));

    // A weapon in the list is dropped; an answer for an item no longer held is discarded but counted.
    deferred = true;
    equip->RefreshCloth(std::vector<int32_t>{2, 3, 8}, false);
    equip->RefreshCloth(std::vector<int32_t>{1, 3}, false);
    ASSERT_EQ(pending.size(), 2u);
    for (auto& p : pending) p();
    EXPECT_EQ(Shown("leg"), "") << "the trousers came too late";
    EXPECT_EQ(Shown("body"), "shirt");
    // Taking the hair off hides every hair object; taking the garment off leaves the body as it is.
    deferred = false;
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
