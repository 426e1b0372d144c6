/*
 * Builds small object trees by hand, attaches a mark button and a role binder to them, and checks
 * what the parts show afterwards. The binder gets the same record twice, first with no tree at all
 * and then with a full row.
 */
#include "boot/config/ConfigText.h"
#include "core/text/Format.h"
#include "ui/UIAtlasTarget.h"
#include "ui/UIFixture.h"
#include "ui/widgets/Binders.h"

namespace uitest {
namespace {

TEST_F(UITest, AMarkButtonShowsItsMark) {
    auto go = UIObject("Equip");
    go->AddComponent<engine::Button>();
    auto mark = engine::GameObject::CreateChild(go, "mark");
    mark->AddComponent<engine::Image>();
    auto panel = ui::CustomSecondPanel::Create<ui::MarkButton>(go->transform());
    ASSERT_TRUE(panel->button);
    ASSERT_TRUE(panel->markImage);
    panel->SetMarkVisible(false);
    EXPECT_FALSE(mark->activeSelf());
    panel->SetMarkVisible(true);
    EXPECT_TRUE(mark->activeSelf());
}

TEST_F(UITest, ARoleBinderShowsNameLevelAndClassIcon) {
    ui::RoleInfoBinder empty(nullptr);
    // A null transform leaves all three parts empty, and the Bind below must cope with that.
    EXPECT_FALSE(empty.name || empty.level || empty.career);
    auto info = std::make_shared<net::PMatchProcessInfo>();
    info->roleName = "Aria";
    info->level = 7;
    info->roleProto = 1;
    empty.Bind(info);  // nothing to show on

    auto row = UIObject("Member");
    auto name = engine::GameObject::CreateChild(row, "Name_Txt")->AddComponent<engine::Text>();
    auto level = engine::GameObject::CreateChild(row, "Level_Txt")->AddComponent<engine::Text>();
    auto career = engine::GameObject::CreateChild(row, "Career_Img")->AddComponent<engine::Image>();
    ui::RoleInfoBinder binder(row->transform());
    binder.Bind(info);
    EXPECT_EQ(name->text(), "Aria");
    // The test adds only an Image, so the atlas target must come from the binder. Class 1 becomes
    // the two-digit suffix 01 in the sprite name.
    auto target = career->gameObject()->GetComponent<ui::UIAtlasTarget>();
    ASSERT_TRUE(target);
    EXPECT_EQ(target->sprite(), "career_icon_01");
    // The expected text is built from the same configured format, so a change of its wording does
    // not break the test.
    EXPECT_EQ(level->text(),
              util::FormatFunctions::Format(boot::ConfigText::GetDefalutString(boot::TextForMatType::AwakeStage, 18),
                                            7));
}

}  // namespace
}  // namespace uitest
