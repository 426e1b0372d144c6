/*
 * Parses small XML templates, instantiates them and inspects the live components, so each test
 * covers the whole way from a text field to a widget's behaviour. Paths inside a template have to
 * resolve within the copy being built, which is why the slider and toggle tests make two copies
 * and compare each with its own nodes. Component types live in a process-wide registry, not in the
 * local Engine, and the tests that register them by hand also remove entries at the end.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/assets/AssetObject.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/TemplateNode.h"
#include "engine/scene/Engine.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/assets/EngineComponents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"

using namespace engine;

TEST(EngineComponents, TemplatesCarryWidgetSettings) {
    Engine engine;
    RegisterEngineComponents();
    std::string error;
    auto root = ParseTemplate(
        "<node name=\"dlg\"><component type=\"CanvasGroup\"><f n=\"alpha\">0.5</f></component>"
        "<node name=\"title\"><component type=\"Text\"><f n=\"text\">Update</f><f n=\"fontSize\">24</f>"
        "<f n=\"color\">1 0 0 1</f><f n=\"alignment\">4</f></component></node>"
        "<node name=\"bar\"><component type=\"Slider\"><f n=\"maxValue\">10</f><f n=\"value\">3</f></component></node>"
        "<node name=\"ok\"><component type=\"Button\"><f n=\"interactable\">false</f></component></node>"
        "</node>",
        &error);
    // Parsing reports failure through a null root and the error text, so this stops the test
    // before the asset is built from nothing.
    ASSERT_TRUE(root) << error;
    TemplateAsset asset("dlg", root);
    auto dlg = asset.Instantiate();
    ASSERT_TRUE(dlg);
    EXPECT_EQ(dlg->GetComponent<CanvasGroup>()->alpha(), 0.5f);
    auto title = dlg->Find("title")->GetComponent<Text>();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "Update");
    EXPECT_EQ(title->fontSize, 24);
    EXPECT_EQ(title->color(), Color::red());
    // The template gives the alignment as the enumerator's number, 4.
    EXPECT_EQ(title->alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(dlg->Find("bar")->GetComponent<Slider>()->value(), 3.0f);
    EXPECT_FALSE(dlg->Find("ok")->GetComponent<Button>()->interactable());
    for (const char* type : {"Text", "Image", "RawImage", "Button", "Toggle", "Slider", "CanvasGroup", "Canvas",
                             "Camera", "Renderer", "Animator", "ParticleSystem"}) {
        EXPECT_TRUE(ComponentRegistry::Has(type)) << type;
        ComponentRegistry::Unregister(type);  // the registry is process-wide
    }
}

// A template's password field keeps what is typed and shows one mask character a character (not a byte); a kind
// out of range keeps the plain field.
TEST(EngineComponents, APasswordFieldShowsOnlyItsMask) {
    Engine engine;
    RegisterEngineComponents();
    std::string error;
    auto root = ParseTemplate(
        "<node name=\"form\"><node name=\"password\"><component type=\"InputField\"><f n=\"contentType\">1</f>"
        "</component><node name=\"Text\"><component type=\"Text\"/></node></node>"
        "<node name=\"odd\"><component type=\"InputField\"><f n=\"contentType\">7</f></component></node></node>",
        &error);
    ASSERT_TRUE(root) << error;
    TemplateAsset asset("form", root);
    auto form = asset.Instantiate();
    ASSERT_TRUE(form);
    auto field = form->Find("password")->GetComponent<InputField>();
    ASSERT_TRUE(field);
    ASSERT_EQ(field->contentType(), InputField::ContentType::Password);
    // The template does not link the field to its label, so the test does it before setting the
    // text; the label then follows each change.
    field->textComponent = form->Find("password/Text")->GetComponent<Text>();
    // The four ASCII characters take one byte each, "ä" two and "€" three: 4 + 2 + 3 = 9. A mask
    // counted in bytes would show nine stars.
    field->SetText("päss€1");  // six characters, nine bytes
    EXPECT_EQ(field->text(), "päss€1");
    EXPECT_EQ(field->shownText(), "******");
    EXPECT_EQ(field->textComponent.lock()->text(), "******");
    // Changing the kind alone must refresh the label; no new SetText follows.
    field->SetContentType(InputField::ContentType::Standard);
    EXPECT_EQ(field->textComponent.lock()->text(), field->text());
    EXPECT_EQ(form->Find("odd")->GetComponent<InputField>()->contentType(), InputField::ContentType::Standard);
    ComponentRegistry::Unregister("InputField");
    ComponentRegistry::Unregister("Text");
}

// A slider's fill is named by a path from the template root, bound once the later nodes exist; each copy points at
// its own fill, and a path finding nothing leaves the slider without one.
TEST(EngineComponents, SliderFillIsBoundByPathInEveryCopy) {
    Engine engine;
    std::string error;
    auto root = ParseTemplate(
        "<node name=\"hud\"><rect/>"
        "<node name=\"bar\"><rect/><component type=\"Slider\"><f n=\"fillRect\">bar/fill</f></component>"
        "<node name=\"fill\"><rect/><component type=\"Image\"/></node></node>"
        "<node name=\"lost\"><rect/><component type=\"Slider\"><f n=\"fillRect\">bar/none</f></component></node>"
        "</node>",
        &error);
    ASSERT_TRUE(root) << error;
    TemplateAsset asset("hud", root);
    auto first = asset.Instantiate();
    auto second = asset.Instantiate();
    ASSERT_TRUE(first && second);
    for (const auto& hud : {first, second}) {
        // The slider holds its fill weakly, so lock() gives null both for a path that found
        // nothing and for a fill already destroyed.
        auto fill = hud->Find("bar")->GetComponent<Slider>()->fillRect.lock();
        ASSERT_TRUE(fill);
        // Compared with the node of the same copy: a reference shared between copies would fail
        // for at least one of them.
        EXPECT_EQ(fill->gameObject(), hud->Find("bar/fill"));
        EXPECT_FALSE(hud->Find("lost")->GetComponent<Slider>()->fillRect.lock());
    }
}

// A layout's tab set: each toggle names its group by a path from the template root and shows its page through a
// persistent listener. Every copy's toggles join that copy's group, and a tap switches tab and page at once.
TEST(EngineComponents, TogglesJoinTheirCopysGroupAndShowTheirPages) {
    Engine engine;
    // Builds one tab's XML. For "a" the toggle sits in group "box" and its onValueChanged listener
    // calls SetActive on "pages/a", so the page takes the toggle's new state.
    const auto tab = [](const char* name, bool on) {
        return std::string("<node name=\"") + name + "\"><rect/><component type=\"Toggle\"><f n=\"group\">box</f>" +
               "<f n=\"isOn\">" + (on ? "true" : "false") + "</f><listener event=\"onValueChanged\" target=\"pages/" +
               name + "\" component=\"GameObject\" method=\"SetActive\" arg=\"\"/></component></node>";
    };
    std::string error;
    // The starting states agree: tab a is on and its page active, b and c are off and their pages
    // inactive. "stray" names "pages", a node that exists but carries no ToggleGroup.
    auto root = ParseTemplate("<node name=\"tabs\"><rect/><node name=\"box\"><rect/><component type=\"ToggleGroup\"/>" +
                                  tab("a", true) + tab("b", false) + tab("c", false) +
                                  "</node><node name=\"pages\"><rect/><node name=\"a\"><rect/></node>"
                                  "<node name=\"b\" active=\"false\"><rect/></node>"
                                  "<node name=\"c\" active=\"false\"><rect/></node></node>"
                                  "<node name=\"stray\"><rect/><component type=\"Toggle\"><f n=\"group\">pages</f>"
                                  "</component></node></node>",
                              &error);
    ASSERT_TRUE(root) << error;
    TemplateAsset asset("tabs", root);
    auto first = asset.Instantiate();
    auto second = asset.Instantiate();
    ASSERT_TRUE(first && second);
    const auto toggle = [](const std::shared_ptr<GameObject>& tabs, const std::string& name) {
        return tabs->Find("box/" + name)->GetComponent<Toggle>();
    };
    for (const auto& tabs : {first, second}) {
        const auto group = tabs->Find("box")->GetComponent<ToggleGroup>();
        for (const char* name : {"a", "b", "c"}) EXPECT_EQ(toggle(tabs, name)->group(), group) << name;
        // Three, not six: the other copy's toggles have not joined this group.
        EXPECT_EQ(group->toggles().size(), 3u);
        EXPECT_FALSE(tabs->Find("stray")->GetComponent<Toggle>()->group()) << "a node without a group";
    }
    // Calls the click handler directly, so no event system or raycast is involved.
    const auto tap = [](const std::shared_ptr<Toggle>& t) {
        PointerEventData data;
        data.pointerId = 0;
        t->OnPointerClick(data);
    };
    // One tap from each tab to each other, and on the tab that is on.
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"a", "b"}, {"b", "a"}, {"a", "c"}, {"c", "b"}, {"b", "c"}, {"c", "a"}, {"a", "a"}}) {
        // Only "to" is tapped. "from" is the tab left on by the previous step and serves the
        // failure message, so the pairs must stay chained: a to b, b to a, a to c and so on. The
        // last pair taps the tab that is already on, which must stay on with its page showing.
        tap(toggle(first, to));
        for (const char* name : {"a", "b", "c"}) {
            EXPECT_EQ(toggle(first, name)->isOn(), name == to) << from << " -> " << to << ": " << name;
            EXPECT_EQ(first->Find(std::string("pages/") + name)->activeSelf(), name == to)
                << from << " -> " << to << ": page " << name;
        }
    }
    // The loop ended on tab a, so this moves the first copy to b while the second has not been
    // tapped at all.
    tap(toggle(first, "b"));
    EXPECT_TRUE(toggle(second, "a")->isOn()) << "the other copy keeps its tab";
    EXPECT_FALSE(second->Find("pages/b")->activeSelf());
}
