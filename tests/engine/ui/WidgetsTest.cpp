/*
 * Checks the widgets' behaviour through their public calls: whether a click gets through, which
 * changes reach the listeners, and which values are clamped or kept. Several tests record
 * callbacks in a counter or a vector, so a notification that is missing or one too many shows up
 * just as a wrong value does. Steps within a test build on the state left by earlier ones, so
 * their order matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

using namespace engine;

namespace {
// Members are built in declaration order and destroyed in reverse, so the engine exists before the
// root object is created and outlives this reference to it.
struct Widgets : ::testing::Test {
    Engine engine;
    std::shared_ptr<GameObject> root = GameObject::Create("canvas");
};
}  // namespace

TEST_F(Widgets, ButtonClickNeedsActiveInteractableAndUnblockedGroups) {
    auto go = GameObject::CreateChild(root, "btn");
    auto button = go->AddComponent<Button>();
    int clicks = 0, withSender = 0;
    int owner = 0;
    // This listener can be found by its token or by the owner and name pair; the address of owner
    // serves only as a key.
    auto token = button->onClick.AddListener([&] { ++clicks; }, &owner, "OnClick");
    button->onClick1.AddListener([&](Button& b) { withSender += (&b == button.get()); });

    EXPECT_TRUE(button->Click());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(withSender, 1);

    button->SetInteractable(false);
    EXPECT_FALSE(button->Click());
    button->ignoreInteractable = true;  // the game's override
    EXPECT_TRUE(button->Click());
    button->ignoreInteractable = false;
    button->SetInteractable(true);

    auto group = root->AddComponent<CanvasGroup>();
    group->interactable = false;
    EXPECT_FALSE(button->IsInteractable());
    auto inner = go->AddComponent<CanvasGroup>();
    inner->ignoreParentGroups = true;  // groups above no longer count
    EXPECT_TRUE(button->IsInteractable());
    // With both group effects undone, the refused click below can only come from the inactive
    // object.
    DestroyImmediate(std::static_pointer_cast<Component>(inner));
    group->interactable = true;

    go->SetActive(false);
    EXPECT_FALSE(button->Click());
    go->SetActive(true);

    button->onClick.Invoke();  // code invoking the event calls every listener regardless
    // Two accepted clicks, one of them under the override, and the direct invoke make 3; the
    // refused clicks added nothing.
    EXPECT_EQ(clicks, 3);
    EXPECT_TRUE(button->onClick.HasListener(&owner, "OnClick"));
    EXPECT_TRUE(button->onClick.RemoveListener(&owner, "OnClick"));
    // The removal by owner and name already took this listener, so its token finds nothing.
    EXPECT_FALSE(button->onClick.RemoveListener(token));
    button->onClick.Invoke();
    EXPECT_EQ(clicks, 3);
}

TEST_F(Widgets, ListenersMayChangeTheListWhileInvoked) {
    UIEvent<int> ev;
    std::vector<int> seen;
    // Declared ahead of the first listener, which captures it by reference and reads the token
    // assigned later.
    UIEvent<int>::Token second = 0;
    ev.AddListener([&](int v) {
        seen.push_back(v);
        ev.RemoveListener(second);
        ev.AddListener([&](int w) { seen.push_back(w * 10); });
    });
    second = ev.AddListener([&](int v) { seen.push_back(-v); });
    ev.Invoke(1);  // the snapshot still calls the second one this time
    EXPECT_EQ(seen, (std::vector<int>{1, -1}));
    seen.clear();
    ev.Invoke(2);
    // The 20 comes from the listener added during Invoke(1); the one added during this call has to
    // wait for the next.
    EXPECT_EQ(seen, (std::vector<int>{2, 20}));
    ev.RemoveListeners(nullptr);
    // Three listeners were left, the first and one added by each invoke, all registered without an
    // owner, which is what the null owner matches.
    EXPECT_EQ(ev.listenerCount(), 0);
}

TEST_F(Widgets, SliderClampsAndNotifiesOnChangeOnly) {
    auto slider = GameObject::CreateChild(root, "bar")->AddComponent<Slider>();
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    slider->SetMaxValue(10);
    slider->SetValue(4.6f);
    slider->SetValue(4.6f);
    slider->SetValue(99);
    slider->SetValueWithoutNotify(2);
    // The repeated 4.6 and the silent 2 leave no entry, and 99 arrives already clamped to 10.
    EXPECT_EQ(seen, (std::vector<float>{4.6f, 10.0f}));
    EXPECT_EQ(slider->value(), 2.0f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.2f);
    slider->SetWholeNumbers(true);
    slider->SetValue(3.5f);
    EXPECT_EQ(slider->value(), 4.0f);  // half to even
    slider->SetMinValue(6);            // re-clamps the value
    EXPECT_EQ(slider->value(), 6.0f);
    // A NaN is neither stored nor clamped to a bound; the value stays as it was.
    slider->SetValue(NAN);
    EXPECT_EQ(slider->value(), 6.0f);
}

TEST_F(Widgets, ToggleSetWithAndWithoutCallback) {
    auto toggle = GameObject::CreateChild(root, "t")->AddComponent<Toggle>();
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool v) { seen.push_back(v); });
    toggle->Set(true, false);
    toggle->SetIsOn(true);
    toggle->Click();
    EXPECT_FALSE(toggle->isOn());
    // The first call is silent and the second changes nothing, so only the click, turning the
    // toggle off, is heard.
    EXPECT_EQ(seen, (std::vector<bool>{false}));
}

TEST_F(Widgets, GraphicsKeepWhatThePlayerSees) {
    auto go = GameObject::CreateChild(root, "icon");
    go->AddComponent<RectTransform>();
    auto image = go->AddComponent<Image>();
    auto tex = std::make_shared<Texture2D>(64, 32);
    tex->name = "icon_1";
    image->SetSprite(Sprite::Create(tex));
    // The sprite was given no name of its own here; the image reports its texture's.
    EXPECT_EQ(image->spriteName(), "icon_1");
    image->SetFillAmount(1.5f);
    EXPECT_EQ(image->fillAmount(), 1.0f);
    image->SetFillAmount(-1);
    EXPECT_EQ(image->fillAmount(), 0.0f);
    image->SetNativeSize();
    EXPECT_EQ(go->rectTransform()->sizeDelta(), Vector2(64, 32));
    image->SetSaturation(0);
    EXPECT_TRUE(image->gray());

    auto label = GameObject::CreateChild(root, "label")->AddComponent<Text>();
    const int before = label->verticesDirtyCount();
    label->SetText("<color=#ff0000>Lv.3</color>");
    label->SetColor(Color::red());
    EXPECT_EQ(label->text(), "<color=#ff0000>Lv.3</color>");
    EXPECT_EQ(label->color(), Color::red());
    // Compared with the count taken beforehand, as creating the label may already have marked it;
    // the text and the colour add one each.
    EXPECT_EQ(label->verticesDirtyCount(), before + 2);

    // Instancing copies settings but not listeners; the target graphic follows the copy.
    auto btnGo = GameObject::CreateChild(root, "btn");
    auto btnImage = btnGo->AddComponent<Image>();
    auto btn = btnGo->AddComponent<Button>();
    btn->targetGraphic = btnImage;
    btn->SetInteractable(false);
    btn->onClick.AddListener([] {});
    auto copy = GameObject::Instantiate(btnGo)->GetComponent<Button>();
    EXPECT_FALSE(copy->interactable());
    EXPECT_EQ(copy->onClick.listenerCount(), 0);
    // The copy must point at its own image; still holding btnImage would make it drive the
    // original's graphic.
    EXPECT_EQ(copy->targetGraphic.lock(), copy->GetComponent<Image>());
}
