/*
 * Checks a chat input field that shows an inserted link as plain text and puts its markup back
 * when the message is sent. set stores the link and appends its shown part to the typed text; Send
 * swaps that part for the markup and writes the result to the hidden link text, where the tests
 * read it.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "settings/NewInputFile.h"
#include "settings/SettingsFixture.h"

namespace settingstest {
namespace {

using settings::NewInputFile;

const std::string kNbsp = "\xC2\xA0";

class NewInputFileTest : public SettingsTest {
protected:
    // A field with its hidden link text "clone", started by a frame.
    std::shared_ptr<NewInputFile> MakeField(bool withLinkText = true) {
        auto go = engine::GameObject::Create("input");
        go->AddComponent<engine::RectTransform>();
        auto field = go->AddComponent<NewInputFile>();
        if (withLinkText) {
            auto clone = engine::GameObject::Create(NewInputFile::kLinkChild);
            clone->AddComponent<engine::RectTransform>();
            clone->transform()->SetParent(go->transform());
            clone->AddComponent<ui::Chathyperlink>();
        }
        // The field needs a started frame before use, and the child must be attached by then for
        // it to be found.
        Frames(1);
        return field;
    }
    static std::string Message(const std::shared_ptr<NewInputFile>& f) { return f->sendtxt.lock()->text(); }
};

TEST_F(NewInputFileTest, SetAppendsTheShownLinkAndSendRestoresItsMarkup) {
    auto field = MakeField();
    ASSERT_TRUE(field->sendtxt.lock());
    std::vector<std::string> changes;
    field->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
    // Set without notice, so the recorded changes hold only the one caused by set.
    field->SetTextWithoutNotify("look ");
    field->set("{a href=item:7}[Sword]{=a}");
    EXPECT_EQ(field->text(), "look [Sword]");
    ASSERT_TRUE(field->link);
    EXPECT_EQ(*field->link, "[Sword]");
    EXPECT_EQ(changes, (std::vector<std::string>{"look [Sword]"}));

    // The shown text occurs twice, and both places must turn into markup. The space inside the tag
    // comes out as a no-break space, while the spaces between words stay.
    field->SetTextWithoutNotify("look [Sword] and [Sword] ");
    field->Send();
    const std::string markup = "{a" + kNbsp + "href=item:7}[Sword]{=a}";
    EXPECT_EQ(Message(field), "look " + markup + " and " + markup + " ");
    // Sending again (the link text now holds the whole message) still puts in only the link.
    field->SetTextWithoutNotify("[Sword]!");
    field->Send();
    EXPECT_EQ(Message(field), markup + "!");
}

TEST_F(NewInputFileTest, SendWithoutALinkCopiesTheTextUnchanged) {
    auto field = MakeField();
    // Markup typed by hand is not an inserted link, so even its plain space stays.
    field->SetTextWithoutNotify("hello {a href=x}y{=a}");
    field->Send();
    EXPECT_EQ(Message(field), "hello {a href=x}y{=a}");
    EXPECT_FALSE(field->link);
    // An inserted link whose shown text is empty replaces nothing.
    field->set("");
    field->SetTextWithoutNotify("plain");
    field->Send();
    EXPECT_EQ(Message(field), "plain");
}

TEST_F(NewInputFileTest, WithoutTheLinkTextSetAndSendLogAndChangeNothing) {
    auto field = MakeField(false);
    field->SetTextWithoutNotify("typed");
    field->set("{a href=x}y{=a}");
    field->Send();
    EXPECT_EQ(field->text(), "typed");
    EXPECT_FALSE(field->link);
    // One message from set and one from Send.
    EXPECT_EQ(CountLogged("NewInputFile::"), 2);
}

}  // namespace
}  // namespace settingstest
