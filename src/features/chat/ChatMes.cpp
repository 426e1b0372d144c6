/*
 * Fills one chat line from its child widgets and works out the height its list must reserve.
 * show_details comes first: it looks the widgets up, hides both bubbles and stores the sender.
 * caht_show then picks the text bubble or the emoji holder and sets This_height, which the page
 * reads afterwards. The ID label doubles as storage, since both the head click and the link
 * handler parse the sender's id back from its text.
 */
#include "features/chat/ChatMes.h"

#include "boot/GeneralConfigInfo.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "features/chat/Chatclick.h"
#include "features/chat/HeadBoxFriend.h"
#include "features/chat/Module_Avatar.h"
#include "level/Level.h"
#include "ui/Shown.h"
#include "ui/UIDynamicImage.h"
#include "ui/text/Chathyperlink.h"
#include "util/Parse.h"
#include "util/UiText.h"

namespace chat {

namespace {
constexpr const char* kEmojiChild = "emoji";
}  // namespace

namespace {
template <class T>
std::shared_ptr<T> At(const std::shared_ptr<engine::GameObject>& root, const char* path) {
    auto go = root ? root->Find(path) : nullptr;
    return go ? go->GetComponent<T>() : nullptr;
}
// A negative width keeps the present one.
void SetHeight(const std::shared_ptr<engine::GameObject>& go, float width, float height) {
    if (auto rt = go ? go->rectTransform() : nullptr) rt->SetSizeDelta({width < 0 ? rt->sizeDelta().x : width, height});
}
}  // namespace

// A child that is missing leaves its field null, which the other methods check before use. Without
// the body child, all the lookups below it come back null.
void ChatMes::Get() {
    auto root = gameObject();
    obj = root ? root->Find("GameObject") : nullptr;
    headbgmask = obj ? obj->Find("head_img/mask") : nullptr;
    head_btn = At<engine::Button>(obj, "head_img");
    chatname = At<engine::Text>(obj, "name");
    ID = At<engine::Text>(obj, "ID");
    img_txt = At<engine::Image>(obj, "mes_img");
    mes_txt = At<ui::Chathyperlink>(obj, "mes_img/mes");
    img_img = At<engine::Image>(obj, "img_bg");
    id_key = At<engine::Text>(obj, "key");
    // Both bubbles start hidden, so caht_show has to turn on just the one its type needs.
    if (img_txt) img_txt->gameObject()->SetActive(false);
    if (img_img) img_img->gameObject()->SetActive(false);
}

void ChatMes::show_details(bool isshow, const std::string& word_name, const std::string& word_head, int32_t gender,
                           uint64_t id, int32_t proto, std::function<void(uint64_t)> show) {
    Get();
    HeadName = word_head;
    Gender = gender;
    m_proto = proto;
    util::UiTextFunctions::SetText(ID, std::to_string(id));
    util::UiTextFunctions::SetText(chatname, word_name);
    player_show = std::move(show);
    // `isshow` is true for the player's own line, whose head gets no click handler.
    if (!isshow && head_btn) {
        head_btn->onClick.RemoveAllListeners();
        head_btn->onClick.AddListener([this] { Player_show(); }, this, "Player_show");
    }
}

void ChatMes::caht_show(int32_t type, const std::string& content, bool Isme, int32_t headboxid, bool privateLine) {
    const auto& g = *boot::GeneralConfigInfo::defaultConfig();
    if (head_btn) head_btn->gameObject()->GetOrAddComponent<headBoxFriend>()->HeadBox(headboxid);
    // Uses the class and gender stored by show_details. An own line keeps the portrait its
    // template has.
    if (!Isme) Module_Avatar::SetClassAvatar(headbgmask, m_proto, false, Gender);
    if (type == 0) {
        if (img_txt) img_txt->gameObject()->SetActive(true);
        float w = 0, h = 0;
        if (mes_txt) {
            mes_txt->SetText(content);
            // The raw text goes in before Set, and gettxt is read after it. Width and height are
            // measured last, on the text that is really shown.
            mes_txt->Set(false);
            mes_txt->SetText(mes_txt->gettxt);
            // A player wrote this text: its links may only show items and carry the writer's own invitations,
            // a co-operation task's and a union's (a lookup before any joining) only in a private line.
            if (auto click = mes_txt->gameObject()->GetComponent<Chatclick>()) {
                // Assigned afresh for each line, so kinds added for a private line do not carry
                // over to a later public one.
                click->allowedKinds = {"p", "ac"};
                if (privateLine) click->allowedKinds.insert(click->allowedKinds.end(), {"coop", "un"});
                // Read from the label that show_details filled; 0 when the line has no ID label.
                click->senderId = ID ? util::ParseFunctions::Parse<uint64_t>(ID->text()) : 0;
            }
            w = mes_txt->preferredWidth();
            h = mes_txt->preferredHeight();
        }
        // A text exactly ChatMax wide still gets the short bubble, which grows with the text at a
        // fixed height. One wider gets a fixed width and grows in height: with a preferred height
        // of 60, the line takes 60 plus OverChatBackHeight. Without a text widget the width stays
        // 0 and the short form applies.
        if (w <= g.ChatMax) {
            if (img_txt) SetHeight(img_txt->gameObject(), w + g.ChatTxtWidth, g.ChatTxtHeight);
            This_height = g.ChatAllHeight;
        } else {
            if (img_txt) SetHeight(img_txt->gameObject(), g.OverChatTxtWidth, h + g.OverChatTxtHeight);
            This_height = h + g.OverChatBackHeight;
        }
    } else if (type == 1) {
        util::UiTextFunctions::SetText(id_key, content);
        // Clears text a template or an earlier use may have left in the hidden bubble.
        if (mes_txt) mes_txt->SetText("");
        if (img_img) {
            img_img->gameObject()->SetActive(true);
            PutEmoji(img_img->gameObject(), content);
        }
        This_height = g.ChatImgAllHeight;
    } else {
        // Any other type shows neither bubble. It reports 75 to the list and returns before the
        // resize, so the line's own rectangle is left as it is.
        This_height = kOtherTypeHeight;
        return;
    }
    SetHeight(gameObject(), -1, This_height);
}

std::shared_ptr<engine::GameObject> ChatMes::PutEmoji(const std::shared_ptr<engine::GameObject>& holder,
                                                      const std::string& name) {
    if (!holder || !holder->transform()) return nullptr;
    // The old picture goes before the name is looked up, so an empty or unknown name leaves the
    // holder without an emoji and returns null.
    if (const auto old = holder->Find(kEmojiChild)) engine::Destroy(old);
    const auto lv = level::Level::current;
    const auto* found = lv && !name.empty() ? lv->FindPreloadObject(name) : nullptr;
    if (!found || (!found->object && !found->asset)) return nullptr;
    std::shared_ptr<engine::GameObject> face;
    // A preloaded scene object is preferred; the image is built only when the entry holds just an
    // asset.
    if (found->object) {
        face = lv->GetPreloadObject(name, true);
    } else {
        // A picture rather than a scene object: an image showing it.
        face = engine::GameObject::Create(kEmojiChild);
        face->AddComponent<engine::Image>();
        ui::UIDynamicImage::LoadImage(face, name, {});
    }
    if (!face || !face->transform()) return nullptr;
    // The copy takes the fixed child name, by which the next call finds and removes it.
    face->SetName(kEmojiChild);
    face->transform()->SetParent(holder->transform(), false);
    face->transform()->SetLocalScale({1, 1, 1});
    face->transform()->SetLocalPosition({0, 0, 0});
    return face;
}

// Does nothing until show_details has stored a handler and written the id.
void ChatMes::Player_show() {
    if (!player_show || !ID || ID->text().empty()) return;
    player_show(util::ParseFunctions::Parse<uint64_t>(ID->text()));
}

}  // namespace chat
