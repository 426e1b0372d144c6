/*
 * Exercises the UI helpers in Util and ExtendedMethods by building small trees of GameObjects,
 * calling a helper, and checking the activity, layer, order, text or component state it leaves
 * behind. The fixture supplies the engine and the Child and LoadTexts shortcuts. Where children
 * are removed, the tests tick the engine before counting what is left. Several tests also install
 * process-wide hooks, such as text lookup, bridge handlers and module listeners, and the steps
 * inside such a test build on one another, so their order matters.
 */
#include <gtest/gtest.h>

#include <map>

#include "LogCapture.h"
#include "UiFixture.h"
#include "core/EventManager.h"
#include "core/Module.h"
#include "core/ModuleEvent.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Renderer.h"
#include "features/global/Module_Global.h"
#include "game/Composition.h"
#include "util/ExtendedMethods.h"
#include "util/Util.h"

using engine::GameObject;
using util::ExtendedMethods;
using util::Util;

namespace {

TEST_F(Ui, SceneTreeSearches) {
    auto root = GameObject::Create("root");
    auto a = Child(root, "a");
    auto target = Child(a, "target");
    a->SetActive(false);
    EXPECT_EQ(Util::FindChild(root->transform(), "target", false), target->transform());  // below an inactive child
    auto byTest = [](const util::Node& n) { return n->name() == "target"; };
    // The predicate form obeys its last argument, unlike the name form above: target is active
    // itself, but its parent a is not, so false hides it and true finds it.
    EXPECT_EQ(Util::FindChild(root->transform(), byTest, false), nullptr);
    EXPECT_EQ(Util::FindChild(root->transform(), byTest, true), target->transform());
    // target is a grandchild of root, so a search confined to direct children misses it even with
    // inactive objects included.
    EXPECT_EQ(Util::FindSelfChild(root->transform(), "target", true), nullptr);
    // An empty name must match nothing, rather than falling back to the root or the first child.
    EXPECT_EQ(Util::FindChild(root->transform(), "", true), nullptr);
}

TEST_F(Ui, DisablingChildrenAndLayers) {
    auto root = GameObject::Create("root");
    auto tab = Child(root, "Tab"), other = Child(root, "other"), under = Child(root, "_x"), noName = Child(root, "");
    tab->SetActive(false);
    // The third argument says whether the named child gets switched on. With false, Tab stays
    // inactive here; the second call with true activates it.
    Util::DisableAllChildren(root->transform(), "Tab", false);
    EXPECT_FALSE(tab->activeSelf());
    EXPECT_FALSE(other->activeSelf());
    Util::DisableAllChildren(root->transform(), "Tab", true);
    EXPECT_TRUE(tab->activeSelf());
    // Everything is switched on again so that the next call's effect on each child can be seen.
    for (auto& c : {tab, other, under, noName}) c->SetActive(true);
    // The character form spares children whose name starts with that character. An empty name has
    // no first character, so noName has to count as a non-match and be disabled; under stays
    // active although the last argument is false.
    Util::DisableAllChildren(root->transform(), '_', false);
    EXPECT_TRUE(under->activeSelf());
    EXPECT_FALSE(noName->activeSelf());

    auto model = GameObject::Create("model");
    auto bip = Child(model, "Bip001");
    auto bone = Child(bip, "bone");
    // The GameObject form walks the whole tree but skips the Bip001 object itself, leaving it on
    // layer 0, while still going through it to reach bone.
    Util::SetLayer(model, 5);
    EXPECT_EQ(model->layer(), 5);
    EXPECT_EQ(bip->layer(), 0);
    EXPECT_EQ(bone->layer(), 5);
    // The Transform form skips Bip001 too, but does not go below it: bone keeps the 5 from the
    // previous call while model moves to 7.
    Util::SetLayer(model->transform(), 7);
    EXPECT_EQ(model->layer(), 7);
    EXPECT_EQ(bip->layer(), 0);
    EXPECT_EQ(bone->layer(), 5);
}

TEST_F(Ui, AttachingCopyingAndMovingChildren) {
    auto parent = GameObject::Create("parent");
    auto first = Child(parent, "first");
    auto loose = GameObject::Create("loose");
    // Out-of-range positions are clamped. -3 becomes the front, and 99 below becomes the end,
    // giving the order loose, first, end.
    Util::AddChildAt(parent->transform(), loose->transform(), -3);
    EXPECT_EQ(parent->GetChild(0), loose);
    auto end = GameObject::Create("end");
    Util::AddChildAt(parent->transform(), end->transform(), 99);
    EXPECT_EQ(parent->GetChild(2), end);
    EXPECT_EQ(parent->GetChild(1), first);

    auto dst = GameObject::Create("dst");
    // The children arrive in order and under their own names, with no suffix added for a copy.
    Util::CopyChilren(parent->transform(), dst->transform(), 0, true);
    ASSERT_EQ(dst->childCount(), 3);
    EXPECT_EQ(dst->GetChild(0)->name(), "loose");
    EXPECT_EQ(dst->GetChild(2)->name(), "end");
    // The source is counted only after a tick, because removal of the originals need not be
    // visible before the frame has run.
    engine.Tick(0.016f);
    EXPECT_EQ(parent->childCount(), 0);
    auto other = GameObject::Create("other");
    Util::MoveChilren(dst->transform(), other->transform());
    EXPECT_EQ(other->childCount(), 3);
    EXPECT_EQ(other->GetChild(1)->name(), "first");
    auto inner = Child(other->GetChild(0), "inner");
    Util::MoveChilren(other->transform(), inner->transform());  // into its own subtree: nothing moves, no hang
    EXPECT_EQ(other->childCount(), 3);
}

TEST_F(Ui, CamerasAndSortingLayers) {
    auto cam = GameObject::Create("uiCamera");
    cam->AddComponent<engine::Camera>();
    EXPECT_EQ(Util::FindActivedCamera("uiCamera"), cam->GetComponent<engine::Camera>());
    EXPECT_EQ(Util::FindActivedCamera("none"), nullptr);
    auto fx = GameObject::Create("fx");
    auto part = Child(fx, "part");
    part->SetActive(false);
    auto r = part->AddComponent<engine::Renderer>();
    // The renderer sits on an inactive child, so the helper must search inactive objects as well,
    // or effects that are set up while hidden would keep their old sorting.
    Util::SetEffectSortingLayer(fx, "Effects", 4);
    EXPECT_EQ(r->sortingLayerName, "Effects");
    EXPECT_EQ(r->sortingOrder, 4);
}

TEST_F(Ui, TextSettersAndRichText) {
    auto o = GameObject::Create("label");
    auto label = o->AddComponent<engine::Text>();
    // The text table's XML form does not carry a '<' in a list entry, so the rich row stands in for the loaded
    // table here.
    const std::vector<std::string> rows = {"<size=20>{0}</size>", "plain {0}"};
    // Replaces the text lookup with one that knows only id 5. rows is captured by reference, so
    // this hook is usable only while the local vector lives.
    util::TextSource::find.Set([&rows](int32_t id) { return id == 5 ? &rows : nullptr; });
    // Id 5, row 0, then the format argument: {0} becomes 42. The size tag in the row turns rich
    // text on for the label.
    Util::SetText(o, 5, 0, 42);
    EXPECT_EQ(label->text(), "<size=20>42</size>");
    EXPECT_TRUE(label->supportRichText);
    // The flag drops back to false although the string contains a b tag, so that tag alone does
    // not enable rich text.
    Util::SetText(label, "<b>bold</b> [ff0000]");
    EXPECT_FALSE(label->supportRichText);
    // Without format arguments the row is shown as it stands, so the placeholder survives.
    Util::SetText(label, 5, 1);
    EXPECT_EQ(label->text(), "plain {0}");
    Util::SetText(label, "{0}/{1}", 1, 2);
    EXPECT_EQ(label->text(), "1/2");
    // The cast selects the C string overload; a null pointer there clears the label.
    Util::SetText(label, static_cast<const char*>(nullptr));
    EXPECT_EQ(label->text(), "");
    LogCapture log;
    // An unknown id blanks the label and logs exactly one message, so a missing table entry can be
    // noticed.
    Util::SetText(label, 77, 0);
    EXPECT_EQ(label->text(), "");
    EXPECT_EQ(log.Count("Could not find ConfigText 77"), 1);
    auto bare = GameObject::Create("bare");
    Util::SetText(bare, 78);  // no text component: nothing looked up
    EXPECT_EQ(log.Count("ConfigText 78"), 0);
}

TEST_F(Ui, ColoursAndCurrencies) {
    // -1 has all 32 bits set, so every channel is 255 and comes out as 1.0.
    const auto white = Util::BuildColor(-1);
    EXPECT_FLOAT_EQ(white.r, 1.0f);
    EXPECT_FLOAT_EQ(white.a, 1.0f);
    // Channels are packed as red, green, blue, alpha from the high byte down: 00, FF, 00, 80 gives
    // green 255/255 and alpha 128/255. ColorToInt must reverse this exactly.
    const auto green = Util::BuildColor(uint32_t(0x00FF0080));
    EXPECT_FLOAT_EQ(green.g, 1.0f);
    EXPECT_FLOAT_EQ(green.a, 128.0f / 255.0f);
    EXPECT_EQ(Util::ColorToInt(green), 0x00FF0080);
    // Separate channel values are scaled but not clamped: 300 / 255 is about 1.18.
    EXPECT_GT(Util::BuildColor(300, 0, 0, 255).r, 1.0f);
    // Hex strings use the same order, so the leading FF is red and the trailing 00 is alpha. Text
    // that cannot be parsed gives zero alpha.
    EXPECT_FLOAT_EQ(Util::BuildColor("#FF000000").r, 1.0f);
    EXPECT_FLOAT_EQ(Util::BuildColor("bad").a, 0.0f);
    // Converting an out-of-range float to an integer is undefined in C++, so clamping has to come
    // before the conversion: 1e30 gives FF and -1e30 gives 00.
    EXPECT_EQ(Util::ColorToInt(engine::Color(1e30f, -1e30f, 0, 1)), static_cast<int32_t>(0xFF0000FF));  // saturates
    // With no table loaded the result is empty, and that miss must not be cached, or the lookup
    // after loading would still fail.
    EXPECT_EQ(Util::GetChargeCurrencySymbol(util::ChargeCurrencyTypes::USD), "");
    LoadTexts({{62, {"¥", "$"}}});
    EXPECT_EQ(Util::GetChargeCurrencySymbol(util::ChargeCurrencyTypes::USD), "$");
    // Emptying the tables proves that the symbols now come from the cache. Type 0 picks the first
    // row of entry 62 and USD the second.
    LoadTexts({});
    EXPECT_EQ(Util::GetChargeCurrencySymbol(0), "¥");  // cached once found
}

TEST_F(Ui, ExperienceBars) {
    auto parent = GameObject::Create("exp");
    std::vector<std::shared_ptr<engine::Image>> bars;
    for (const char* n :
         {"progressbar_filled_01", "progressbar_filled_02", "progressbar_filled_03", "progressbar_filled_04"})
        bars.push_back(Child(parent, n)->AddComponent<engine::Image>());
    // Lists the indexes of the bars currently switched on, so each check covers the hidden bars as
    // well.
    auto active = [&] {
        std::vector<int> on;
        for (int i = 0; i < 4; ++i)
            if (bars[static_cast<std::size_t>(i)]->gameObject()->activeSelf()) on.push_back(i);
        return on;
    };
    // The first bar stands alone at level 1, since there is no earlier bar to show behind it; its
    // fill is 1 / 4.
    Util::SetExpBar(parent->transform(), 1, 1, 4);
    EXPECT_EQ(active(), (std::vector<int>{0}));
    EXPECT_FLOAT_EQ(bars[0]->fillAmount(), 0.25f);
    // At level 2 the second bar takes over, and the first stays visible and full behind it. Moving
    // the second to the last sibling position makes it draw over the first.
    Util::SetExpBar(parent->transform(), 2, 1, 2);
    EXPECT_EQ(active(), (std::vector<int>{0, 1}));
    EXPECT_FLOAT_EQ(bars[0]->fillAmount(), 1.0f);
    EXPECT_EQ(parent->GetChild(3), bars[1]->gameObject());  // drawn on top
    // Level 5 wraps round the four bars: (5 - 1) % 4 = 0, so bar 0 is current again, with bar 3
    // behind it.
    Util::SetExpBar(parent->transform(), 5, 0, 0);          // right 0: an empty bar, no division by zero
    EXPECT_EQ(active(), (std::vector<int>{0, 3}));
    EXPECT_FLOAT_EQ(bars[0]->fillAmount(), 0.0f);
    // The cast selects the overload taking a list of bars; the call only has to return without
    // touching the null list.
    Util::SetExpBar(static_cast<const std::vector<std::shared_ptr<engine::Image>>*>(nullptr), 1, 1, 1);
}

TEST_F(Ui, PhotoAlbum) {
    // The toasts go to the overlay's message event.
    const auto overlay = core::Module::Create<global::Module_Global>("module_global");
    ASSERT_TRUE(overlay);
    std::vector<std::string> toasts;
    core::EventManager::AddModuleListener(core::ModuleEvent::GLOBAL,
                                          core::Handler::BindEvent<core::ModuleEventOf<global::Module_Global>>(
                                              &toasts, &toasts,
                                              [&toasts](core::ModuleEventOf<global::Module_Global>& e) {
                                                  // The pointer form of any_cast yields null when the
                                                  // parameter holds another type, where the reference
                                                  // form would throw.
                                                  const auto* text = std::any_cast<std::string>(&e.param1);
                                                  if (e.moduleEvent == global::Module_Global::EventShowMessage && text)
                                                      toasts.push_back(*text);
                                              }));
    // Row 1 is the failure text and row 3 the success text with the picture's name; the dashes
    // only fill the other positions.
    LoadTexts({{9005, {"-", "failed", "-", "saved {0}"}}});
    // A missing file returns false without a toast, unlike the album failures below, which do tell
    // the player.
    EXPECT_FALSE(Util::SaveImageToPhotoLibrary("/nonexistent/shot.png"));
    EXPECT_TRUE(toasts.empty());
    const std::string file = testing::TempDir() + "shot_1.png";
    {
        // The file has to exist for the call to get as far as the album; one byte is enough.
        FILE* f = std::fopen(file.c_str(), "wb");
        std::fputs("x", f);
        std::fclose(f);
    }
    // The album refuses, or the call itself fails: the failure's toast each time.
    engine::AndroidBridge::SetStaticHandler(Util::kVelkaClass, "SaveImageToAlbum",
                                            [](const engine::BridgeArgs&) { return engine::BridgeResult::Of(false); });
    EXPECT_FALSE(Util::SaveImageToPhotoLibrary(file));
    engine::AndroidBridge::SetStaticHandler(Util::kVelkaClass, "SaveImageToAlbum", [](const engine::BridgeArgs&) {
        return engine::BridgeResult::Fail("no album");
    });
    EXPECT_FALSE(Util::SaveImageToPhotoLibrary(file));
    EXPECT_EQ(toasts, (std::vector<std::string>{"failed", "failed"}));
    engine::AndroidBridge::SetStaticHandler(Util::kVelkaClass, "SaveImageToAlbum",
                                            [](const engine::BridgeArgs&) { return engine::BridgeResult::Of(true); });
    util::FileFunctions::Reset();
    EXPECT_TRUE(Util::SaveImageToPhotoLibrary(file));
    // The toast shows the file name without directory or extension, so shot_1.png becomes shot_1.
    EXPECT_EQ(toasts.back(), "saved shot_1");
    std::remove(file.c_str());
}

TEST_F(Ui, ComponentsAndButtons) {
    auto o = GameObject::Create("o");
    auto img = ExtendedMethods::GetComponentDefault<engine::Image>(o);
    // The first call added the Image; the second must return that same one instead of adding
    // another.
    EXPECT_EQ(ExtendedMethods::GetComponentDefault<engine::Image>(o), img);
    EXPECT_EQ(ExtendedMethods::GetComponent<engine::Image>(o, "missing"), nullptr);
    // Even the adding form returns null for a missing child, as it does not create the child
    // object.
    EXPECT_EQ(ExtendedMethods::GetComponentDefault<engine::Image>(o, "missing"), nullptr);
    // The type given as a value: found through a base type, added when concrete, never when abstract.
    EXPECT_EQ(ExtendedMethods::GetComponentDefault(img, engine::ComponentType::Of<engine::Graphic>()), img);
    auto bare = GameObject::Create("bare");
    EXPECT_EQ(ExtendedMethods::GetComponentDefault(bare, engine::ComponentType::Of<engine::Graphic>()), nullptr);
    auto text = ExtendedMethods::GetComponentDefault(bare, engine::ComponentType::Of<engine::Text>());
    ASSERT_TRUE(std::dynamic_pointer_cast<engine::Text>(text));
    EXPECT_EQ(ExtendedMethods::GetComponentDefault(text, engine::ComponentType::Of<engine::Graphic>()), text);
    // Confirms that the lookup through the base type reused the Text and added no second graphic.
    EXPECT_EQ(bare->GetComponents<engine::Graphic>().size(), 1u);
    EXPECT_EQ(ExtendedMethods::rectTransform(text), nullptr);  // a plain transform
    // Adding a RectTransform takes the place of the plain transform, so the same text component
    // now reports one.
    bare->AddComponent<engine::RectTransform>();
    EXPECT_EQ(ExtendedMethods::rectTransform(text), bare->rectTransform());
    ASSERT_TRUE(bare->rectTransform());
    auto button = Child(o, "btn")->AddComponent<engine::Button>();
    // The button has no target graphic yet, so this must cope with null. Once one is assigned, the
    // same call also turns off its raycast target.
    ExtendedMethods::SetInteractable(button, false);
    EXPECT_FALSE(button->interactable());
    auto face = button->gameObject()->AddComponent<engine::Image>();
    button->targetGraphic = face;
    ExtendedMethods::SetInteractable(button, false);
    EXPECT_FALSE(face->raycastTarget);
    EXPECT_EQ(ExtendedMethods::onPressed(button), nullptr);  // no UI framework registered: no press detector
    // Registration makes the press detector type available, so the null check above has to run
    // first.
    game::RegisterAll();
    // Disabling presses on a button that has no detector must not create one; setting a delay
    // below does.
    ExtendedMethods::SetPressEnabled(button, false, 1.0f);
    EXPECT_EQ(button->GetComponent<util::PressButtonBase>(), nullptr);
    ExtendedMethods::SetPressDelay(button, 0.2f);
    auto press = button->GetComponent<util::PressButtonBase>();
    ASSERT_TRUE(press);
    EXPECT_EQ(ExtendedMethods::onPressed(button), &press->onPressed());
    ExtendedMethods::SetPressEnabled(button, false, 1.0f);
    EXPECT_FALSE(press->enabled());
    // Asking for true leaves the detector disabled while the button is non-interactable, but the
    // 0.7 delay is stored all the same.
    ExtendedMethods::SetPressEnabled(button, true, 0.7f);
    EXPECT_FALSE(press->enabled());
    EXPECT_FLOAT_EQ(press->pressDelay, 0.7f);
    EXPECT_FALSE(ExtendedMethods::pressed(button));
    press->pressed(true);
    EXPECT_TRUE(ExtendedMethods::pressed(button));
    auto gone = GameObject::Create("gone");
    auto comp = gone->AddComponent<engine::Image>();
    // comp still holds a non-null shared pointer after this, so a null check alone would not
    // reveal that its object is destroyed.
    engine::DestroyImmediate(gone);
    ExtendedMethods::SafeSetActive(comp, true);  // does nothing on a destroyed object
}

TEST_F(Ui, ChildrenPathsAndGrey) {
    auto root = GameObject::Create("Root");
    auto panel = Child(root, "Panel");
    auto button = Child(panel, "Button")->AddComponent<engine::Image>();
    EXPECT_EQ(ExtendedMethods::GetPath(button), "Root/Panel/Button");
    // The second argument names the ancestor at which the path starts, and that ancestor is left
    // out. A name that is not on the way up gives the full path.
    EXPECT_EQ(ExtendedMethods::GetPath(button, "Root"), "Panel/Button");
    EXPECT_EQ(ExtendedMethods::GetPath(button, "Panel"), "Button");
    EXPECT_EQ(ExtendedMethods::GetPath(button, "Nope"), "Root/Panel/Button");
    auto five = GameObject::Create("five");
    for (int i = 0; i < 5; ++i) Child(five, std::to_string(i));
    // A negative start is clamped to 0 before the count applies, giving two children. From 4 with
    // a count of 10 only one is left, and a negative count gives an empty list.
    EXPECT_EQ(ExtendedMethods::GetChildList(five->transform(), -3, 2)->size(), 2u);
    EXPECT_EQ(ExtendedMethods::GetChildList(five->transform(), 4, 10)->size(), 1u);
    EXPECT_TRUE(ExtendedMethods::GetChildList(five->transform(), 1, -1)->empty());
    five->GetChild(2)->SetActive(false);
    // With false, inactive children are spared, so of the five only child 2 remains after the
    // tick.
    ExtendedMethods::RemoveChildren(five->transform(), false);
    engine.Tick(0.016f);
    EXPECT_EQ(five->childCount(), 1);
    auto scaled = GameObject::Create("scaled");
    scaled->transform()->SetLocalScale({2, 2, 2});
    auto child = ExtendedMethods::AddNewChild(scaled->transform());
    ASSERT_TRUE(child);
    EXPECT_EQ(child->name(), "child");
    // The new child has a local scale of 1 under a parent scaled by 2: it follows its parent
    // rather than compensating for it.
    EXPECT_EQ(child->localScale(), engine::Vector3(1, 1, 1));
    auto dead = GameObject::Create("dead");
    engine::DestroyImmediate(dead);
    EXPECT_EQ(ExtendedMethods::AddNewChild(dead->transform(), scaled), nullptr);
    button->SetSaturation(0.3f);
    ExtendedMethods::SetGray(root->transform(), true);
    EXPECT_FLOAT_EQ(button->saturation(), 0.0f);
    // Turning grey off sets saturation to 1 and does not bring back the 0.3 from before. The image
    // is two levels below root, so the whole subtree is covered.
    ExtendedMethods::SetGray(root->transform(), false);
    EXPECT_FLOAT_EQ(button->saturation(), 1.0f);
    auto tex = std::make_shared<engine::Texture2D>(256, 128);
    auto sprite = ExtendedMethods::ToSprite(tex);
    // 256 pixels at 100 pixels per unit make 2.56 units; the pivot sits at the horizontal centre.
    EXPECT_FLOAT_EQ(sprite->rect.width / sprite->pixelsPerUnit, 2.56f);
    EXPECT_FLOAT_EQ(sprite->pivot.x, 0.5f);
}

}  // namespace
