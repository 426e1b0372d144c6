// The sample's texts as the windows show them. A text table has one reader: the code reads many tables by a number
// of its own (an enumerator, a constant named for a text, a number handed to a text reader), the sample's config
// records name the texts of their own content (a name, a description, a guide's sentence, a drop source's line), and
// a record that names a table the code reads for something else shows that other sentence; the code's numbers are
// found in the sources. Titles written a character a cell fit their cells. The system window, which the avatar
// opens and no home button, shows every caption of its panels and of the settings window it opens; a server notice
// scrolls across the marquee.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "DevServerClient.h"
#include "PlaceSteps.h"
#include "boot/config/ConfigText.h"
#include "core/Live.h"
#include "core/text/Utf16.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Graphic.h"
#include "features/chase/Window_Assist.h"
#include "features/chase/Window_Chase.h"
#include "features/global/Module_Global.h"
#include "features/home/Window_Home.h"
#include "features/overlay/Window_Global.h"
#include "features/player/Module_Player.h"
#include "features/player/Window_System.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Records.h"
#include "settings/Window_Settings.h"
#include "ui/text/Chathyperlink.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/tween/Delaypaomadeng.h"

namespace {

namespace fs = std::filesystem;
using Places = std::map<int64_t, std::set<std::string>>;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string Trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t\r\n");
    return a == std::string::npos ? std::string() : s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

bool IsNumber(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos && s.size() < 10;
}

// The client's sources (the development server reads no text tables).
std::vector<std::pair<std::string, std::string>> ClientSources() {
    std::vector<std::pair<std::string, std::string>> files;
    const fs::path root = fs::path(GAME_SOURCE_DIR) / "src";
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const auto ext = e.path().extension();
        if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".inc")) continue;
        const auto rel = fs::relative(e.path(), root).generic_string();
        if (rel.rfind("devserver/", 0) == 0) continue;
        files.emplace_back("src/" + rel, ReadFile(e.path()));
    }
    return files;
}

// The arguments of the call whose opening parenthesis is at `open`, at its top level.
std::vector<std::string> Arguments(const std::string& s, std::size_t open) {
    std::vector<std::string> args;
    std::string cur;
    int depth = 0;
    for (std::size_t k = open + 1; k < s.size(); ++k) {
        const char c = s[k];
        if (c == '(' || c == '[' || c == '{') ++depth;
        if ((c == ')' || c == ']' || c == '}') && depth-- == 0) break;
        if (c == ',' && depth == 0) {
            args.push_back(Trim(cur));
            cur.clear();
            continue;
        }
        cur += c;
    }
    args.push_back(Trim(cur));
    return args;
}

// The text tables the client reads by a number it holds itself, with where it reads them.
Places CodeTables() {
    const auto files = ClientSources();
    // Every integer constant of the sources by its last name; the enumerators of the text tables' ids.
    std::map<std::string, std::set<int64_t>> constants;
    std::set<std::string> textNames;
    static const std::regex definition(R"(^\s*(\w+)\s*=\s*(\d+)\s*$)");
    static const std::regex intType(R"(^\s*(static\s+)?(inline\s+)?constexpr\s+(std::)?(u?int(8|16|32|64)?_t|int)\s)");
    for (const auto& [name, text] : files) {
        for (auto at = text.find("constexpr"); at != std::string::npos; at = text.find("constexpr", at + 1)) {
            const auto end = text.find_first_of(";{", at);
            std::string decl = text.substr(at, end - at);
            std::smatch m;
            if (!std::regex_search(decl, m, intType)) continue;
            decl = decl.substr(static_cast<std::size_t>(m.length(0)));
            for (std::size_t a = 0, b; a <= decl.size(); a = b + 1) {
                b = std::min(decl.find(',', a), decl.size());
                const std::string part = decl.substr(a, b - a);
                if (std::regex_match(part, m, definition)) constants[m[1]].insert(std::stoll(m[2]));
            }
        }
        const auto e = text.find("enum class TextForMatType");
        if (e == std::string::npos) continue;
        const auto body = text.substr(text.find('{', e) + 1, text.find('}', e) - text.find('{', e) - 1);
        for (const auto& part : Arguments("(" + body + ")", 0)) {
            std::smatch m;
            if (std::regex_match(part, m, definition)) {
                constants[m[1]].insert(std::stoll(m[2]));
                textNames.insert(m[1]);
            }
        }
    }
    static const std::regex named(R"((Text|Texts|Errors|Refusals)$)");
    for (const auto& [name, values] : constants)
        if (std::regex_search(name, named)) textNames.insert(name);

    Places tables;
    const auto note = [&](const std::string& arg, const std::string& where) {
        if (IsNumber(arg)) return void(tables[std::stoll(arg)].insert(where));
        std::string last = arg;
        if (const auto cast = last.find("static_cast<"); cast == 0) last = last.substr(last.find('(') + 1);
        last = Trim(last.substr(0, last.find(')')));
        if (const auto colon = last.rfind("::"); colon != std::string::npos) last = last.substr(colon + 2);
        if (const auto c = constants.find(last); c != constants.end())
            for (auto v : c->second) tables[v].insert(where);
    };
    // The text readers, whose first argument is a table.
    static const std::set<std::string> readers = {"GetDefalutString", "GetString",
                                                  "GetEntry",         "TryGetEntry",
                                                  "ShowMessage",      "TextTable",
                                                  "HasTable",         "TextSource::Find",
                                                  "Get<ConfigText>",  "Get<boot::ConfigText>"};
    for (const auto& [file, text] : files) {
        std::size_t line = 1, counted = 0;
        for (auto open = text.find('('); open != std::string::npos; open = text.find('(', open + 1)) {
            std::size_t start = open;
            while (start > 0 && (IsWordChar(text[start - 1]) || text[start - 1] == ':' || text[start - 1] == '<' ||
                                 text[start - 1] == '>'))
                --start;
            std::string callee = text.substr(start, open - start);
            if (const auto arrow = callee.rfind('>'); arrow != std::string::npos && callee.back() != '>')
                callee = callee.substr(arrow + 1);
            // The name without its scopes (those inside a template argument stay); the text source keeps its class.
            if (const auto colon = callee.rfind("::", callee.find('<')); colon != std::string::npos) {
                const std::string scope = callee.substr(0, colon), name = callee.substr(colon + 2);
                const bool source =
                    name == "Find" && scope.size() >= 10 && scope.substr(scope.size() - 10) == "TextSource";
                callee = source ? "TextSource::Find" : name;
            }
            const bool reader = readers.count(callee) > 0;
            // A window's own helper that writes a label from a table and a row: SetText(9100, "path", 1).
            const bool helper = callee.find("Text") != std::string::npos || callee == "set" || callee == "Label";
            if (!reader && !helper) continue;
            const auto args = Arguments(text, open);
            if (!reader && (args.size() < 2 || !IsNumber(args[0]))) continue;
            for (; counted < open; ++counted) line += text[counted] == '\n';
            note(args[0], file + ":" + std::to_string(line));
        }
    }
    for (const auto& name : textNames)
        for (auto v : constants[name]) tables[v].insert("the constant " + name);
    return tables;
}

// An attribute of a config record that names a text: a name, a description, a title, a content or a text, by id.
bool NamesAText(const std::string& attribute) {
    static const std::regex text(
        R"(^(\w*(name|desc|text|title|content)(id)?|nation|belief|biography|randommonologue)$)");
    static const std::set<std::string> notTexts = {"windowname", "prefixname", "buttonname", "virtualname"};
    std::string lower;
    for (char c : attribute) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return !notTexts.count(lower) && std::regex_match(lower, text);
}

// The text ids the sample's config records name, with the record that names each.
Places RecordTexts() {
    Places texts;
    const fs::path folder = fs::path(GAME_SOURCE_DIR) / "data/bundles/data";
    for (const auto& e : fs::directory_iterator(folder)) {
        const auto file = e.path().filename().string();
        if (file.rfind("config_", 0) != 0 || file == "config_configtexts.xml") continue;
        pugi::xml_document doc;
        if (!doc.load_file(e.path().c_str())) continue;
        for (const auto& item : doc.document_element().children("item")) {
            const std::string where = file + " item " + item.attribute("ID").value();
            const auto walk = [&](const pugi::xml_node& node, auto&& self) -> void {
                for (const auto& a : node.attributes()) {
                    if (!NamesAText(a.name())) continue;
                    const std::string value = a.value();
                    for (std::size_t p = 0, q; p <= value.size(); p = q + 1) {
                        q = std::min(value.find(';', p), value.size());
                        const std::string id = Trim(value.substr(p, q - p));
                        if (IsNumber(id) && std::stoll(id) > 0) texts[std::stoll(id)].insert(where + " " + a.name());
                    }
                }
                for (const auto& child : node.children()) self(child, self);
            };
            walk(item, walk);
        }
    }
    return texts;
}

TEST(SampleTextIds, NoConfigRecordNamesATextTableTheCodeReadsForSomethingElse) {
    const auto code = CodeTables();
    const auto records = RecordTexts();
    // The scan finds what it must: tables read through each kind of reference.
    for (int64_t id : {200, 221, 9100, 9205, 6043, 9605}) EXPECT_TRUE(code.count(id)) << "the code reads " << id;
    EXPECT_TRUE(records.count(9203)) << "an NPC's name";
    std::string shared;
    for (const auto& [id, named] : records) {
        const auto c = code.find(id);
        if (c == code.end()) continue;
        shared += "\n" + std::to_string(id) + ": read by " + *c->second.begin() + "; named by";
        for (const auto& r : named) shared += " [" + r + "]";
    }
    EXPECT_TRUE(shared.empty()) << "text ids a record names and the code reads as its own table:" << shared;
}

// The titles written one character a cell, as their windows take them: the item tip's four cells (each table and
// row its callers title it with) and the summon's and the wish's four title cells. A title of four characters is
// whole; a longer one would be cut, and a shorter one leaves the last cells showing the letters of the title before.
TEST(SampleTexts, TitlesWrittenACharacterACellFitTheirFourCells) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((std::string(GAME_SOURCE_DIR) + "/data/bundles/data/config_configtexts.xml").c_str()));
    const auto entry = [&](int32_t table, std::size_t row) -> std::optional<std::string> {
        const auto item = doc.document_element().find_child_by_attribute("item", "ID", std::to_string(table).c_str());
        const std::string text = item.attribute("text").value();
        std::vector<std::string> rows;
        for (std::size_t p = 0, q; p <= text.size(); p = q + 1) {
            q = std::min(text.find(';', p), text.size());
            rows.push_back(text.substr(p, q - p));
        }
        if (!item || row >= rows.size()) return std::nullopt;
        return rows[row];
    };
    struct Title {
        int32_t table, row;
        const char* shows;
    };
    const Title tipTitles[] = {
        {242, 194, "a union boss box"},    {246, 9, "a cumulative recharge"},
        {246, 10, "the growth fund"},      {246, 11, "a recharge gift"},
        {246, 12, "a diamond purchase"},   {246, 23, "a month card bought"},
        {246, 24, "a month card renewed"}, {211, 18, "a sign-in box"},
        {211, 19, "a day's sign-in"},      {223, 19, "an achievement"},
        {223, 20, "a daily or its box"},   {223, 59, "a co-operation task"},
        {206, 13, "a mail's attachments"}, {205, 23, "a compose"},
        {220, 1, "a stage's stars"},       {207, 13, "a purchase"},
        {221, 70, "a gift code"},          {250, 3, "a decompose"},
        {235, 27, "a pet's training"},
    };
    for (const auto& t : tipTitles) {
        const auto title = entry(t.table, static_cast<std::size_t>(t.row));
        ASSERT_TRUE(title) << t.table << "/" << t.row;
        EXPECT_EQ(util::Utf16Length(*title), 4u)
            << "the tip of " << t.shows << " does not fill its cells with \"" << *title << "\"";
    }
    // The summon's and the wish's cells take the first four characters of their titles, which are shown whole too.
    for (const auto& [table, row] : {std::pair{236, 6}, std::pair{9404, 1}}) {
        const auto title = entry(table, static_cast<std::size_t>(row));
        ASSERT_TRUE(title);
        EXPECT_EQ(util::Utf16Length(*title), 4u) << table << "/" << row << " \"" << *title << "\"";
    }
}

class SampleTextsAgainstDevServer : public clienttest::DevServerClient {
protected:
    static bool BelowATemplate(std::shared_ptr<engine::GameObject> node,
                               const std::shared_ptr<engine::GameObject>& root) {
        std::set<const engine::GameObject*> templates;
        for (const auto& list : root->GetComponentsInChildren<ui::ScrollView>())
            if (list->templateRect()) templates.insert(list->templateRect()->gameObject().get());
        for (; node; node = node->parent())
            if (templates.count(node.get())) return true;
        return false;
    }

    // The captions of the shown window that read nothing or "-", each with its path; the texts of input fields hold
    // what the player types and a list's row template is no row, so both are left out.
    static std::vector<std::string> BlankCaptions(const std::shared_ptr<ui::Window>& window) {
        std::vector<std::string> blank;
        const auto root = window->gameObject();
        std::set<const engine::Text*> typed;
        for (const auto& input : root->GetComponentsInChildren<engine::InputField>(true))
            if (auto t = input->textComponent.lock()) typed.insert(t.get());
        for (const auto& text : root->GetComponentsInChildren<engine::Text>()) {
            if (!text->isActiveAndEnabled() || typed.count(text.get()) || BelowATemplate(text->gameObject(), root))
                continue;
            const std::string shown = Trim(text->text());
            if (!shown.empty() && shown != "-") continue;
            std::string path;
            for (auto node = text->gameObject(); node && node != root; node = node->parent())
                path = "/" + node->name() + path;
            blank.push_back(path + " reads \"" + shown + "\"");
        }
        return blank;
    }
};

TEST_F(SampleTextsAgainstDevServer, TheSystemWindowAndItsPanelsShowEveryCaption) {
    ASSERT_TRUE(LogIn());
    auto overlay = std::dynamic_pointer_cast<global::Window_Global>(global::Module_Global::instance()->globalWindow());
    ASSERT_TRUE(overlay && overlay->m_btnAvatar);
    Press(overlay->m_btnAvatar);
    const auto page = Shown<player::Window_System>();
    ASSERT_TRUE(page);
    std::vector<std::string> blank;
    const auto look = [&](const std::string& view) {
        for (const auto& b : BlankCaptions(page)) blank.push_back(view + ": " + b);
    };
    look("main view");
    const char* close = "tip_Panel/detail_panel/bg/equip_prop/top/button";
    struct Panel {
        const char* button;
        const std::shared_ptr<engine::GameObject>& panel;
        const char* name;
    };
    const Panel panels[] = {{"details/Logout_btn", page->m_logout, "logout"},
                            {"details/playerInfo_plane/name/Button", page->m_changeName, "rename"},
                            {"details/iphone_btn", page->m_account, "account binding"},
                            {"details/award_btn", page->m_award, "gift code"},
                            {"details/avatar_back", page->m_headPlane, "head frames"}};
    for (const auto& p : panels) {
        ASSERT_TRUE(Tap(page, p.button)) << p.name;
        ASSERT_TRUE(p.panel && p.panel->activeInHierarchy()) << p.name;
        look(p.name);
        if (p.panel == page->m_changeName) {
            // A free new name asks to be confirmed.
            page->m_nameInput->SetText("Newname");
            ASSERT_TRUE(Tap(page, "tip_Panel/detail_panel/changename/cnamesurefree"));
            ASSERT_TRUE(RunUntil([&] { return page->m_sureName->activeInHierarchy(); }));
            look("rename confirmation");
        }
        ASSERT_TRUE(Tap(page, p.panel == page->m_headPlane ? "tip_Panel/head_plane/equip_prop/top/button" : close))
            << p.name;
        ASSERT_TRUE(RunUntil([&] { return page->m_details->activeInHierarchy(); })) << p.name;
    }
    // The settings window it opens, with the pages it offers from here: video, audio and input.
    ASSERT_TRUE(Tap(page, "details/Gameset_btn"));
    const auto settingsWindow = Shown<settings::Window_Settings>();
    ASSERT_TRUE(settingsWindow);
    const auto owner = std::static_pointer_cast<ui::Window>(settingsWindow);
    const auto lookAt = [&](const std::string& view) {
        for (const auto& b : BlankCaptions(owner)) blank.push_back(view + ": " + b);
    };
    lookAt("settings, video");
    for (int32_t pageIndex : {1, 4}) {
        ASSERT_TRUE(TapOn(settingsWindow->gameObject()->Find("menu/" + std::to_string(pageIndex))));
        ASSERT_TRUE(RunUntil([&] { return settingsWindow->m_actived == pageIndex; })) << pageIndex;
        lookAt("settings, page " + std::to_string(pageIndex));
    }
    std::string list;
    for (const auto& b : blank) list += "\n" + b;
    EXPECT_TRUE(blank.empty()) << "captions that read nothing:" << list;
}

// The texts a window puts together from entries, and the captions that name one thing, read as the player meets
// them: the home's combat power is not the base attribute "Power"; the top bar's resource has one name on its
// purchase panel; the panels' purchases left say what the number is; a stage's chapter and name stay apart in its
// drop source and on its star chests; the rename notice is true whether the next name is free or paid.
TEST_F(SampleTextsAgainstDevServer, TextsReadAsSentencesWhereThePlayerMeetsThem) {
    ASSERT_TRUE(LogIn());
    std::shared_ptr<home::Window_Home> home;
    ASSERT_TRUE(RunUntil([&] { return (home = Menu()) != nullptr; }));
    ASSERT_TRUE(FinishDropSourcesGuide());
    const auto g = global::Module_Global::instance();
    auto overlay = std::dynamic_pointer_cast<global::Window_Global>(g->globalWindow());
    ASSERT_TRUE(overlay && overlay->m_btnAddVitality);
    struct Seen {
        std::string where, shown, reads;
    };
    std::vector<Seen> seen;
    const auto text = [](const std::shared_ptr<engine::Text>& t) { return t ? t->text() : std::string("<none>"); };
    const auto at = [&](const std::shared_ptr<ui::Window>& w, const char* path) {
        const auto go = w->gameObject()->Find(path);
        return text(go ? go->GetComponent<engine::Text>() : nullptr);
    };

    seen.push_back({"the home's combat power caption", text(home->m_combatCaption), "Combat power"});

    Press(overlay->m_btnAddVitality);
    ASSERT_TRUE(RunUntil([&] { return overlay->m_exTitle && overlay->m_exTitle->isActiveAndEnabled(); }));
    seen.push_back({"the top bar's purchase panel, title", text(overlay->m_exTitle), "Buy vitality"});
    seen.push_back({"the top bar's purchase panel, purchases left", text(overlay->m_exContent), "Purchases left: 5"});
    const auto role = player::Module_Player::instance()->roleInfo();
    ASSERT_TRUE(role);
    seen.push_back({"the top bar's purchase panel, current", text(overlay->m_exCurrent),
                    "Vitality " + std::to_string(role->fatigue) + "/120"});
    g->OpenExchangeTip(global::TipType::BuySkillPointTip, false);
    const auto skill = global::Module_Global::Services::skillPoints();
    ASSERT_TRUE(skill && g->system());
    seen.push_back({"the skill point purchase panel, purchases left", text(overlay->m_exContent),
                    "Purchases left: " + std::to_string(int32_t{g->system()->buySkillPointLimit} - skill->buyTimes)});

    const auto& sources = g->GetDropJump(10101);
    const auto story = std::find_if(sources.begin(), sources.end(),
                                    [](const global::DropInfo& d) { return d.desc.rfind("Story: ", 0) == 0; });
    ASSERT_NE(story, sources.end()) << "the story stage that drops the stone";
    seen.push_back({"a story stage's drop source", story->desc, "Story: Chapter 1 The gate"});

    ASSERT_TRUE(Tap(home, "main/middle_right/attack"));
    const auto campaign = Shown<chase::Window_Chase>();
    ASSERT_TRUE(campaign && campaign->starRewardEnter && campaign->starRewardLevelTittle);
    ASSERT_TRUE(Tap(campaign, "enterPanel/easyBtn"));
    // The chests' button answers once the server's star chests have come.
    ASSERT_TRUE(RunUntil([&] {
        return campaign->starRewardEnter->gameObject()->activeInHierarchy() &&
               campaign->starRewardEnter->onClick.listenerCount() > 0;
    }));
    ASSERT_TRUE(TapOn(campaign->starRewardEnter->gameObject()));
    ASSERT_TRUE(RunUntil([&] { return campaign->starRewardLevelTittle->isActiveAndEnabled(); }));
    seen.push_back(
        {"the campaign's star chests, title", Trim(text(campaign->starRewardLevelTittle)), "Star chests of Chapter 1"});
    ASSERT_TRUE(client->Close(campaign));

    auto reopened = std::dynamic_pointer_cast<global::Window_Global>(g->globalWindow());
    ASSERT_TRUE(reopened && reopened->m_btnAvatar);
    Press(reopened->m_btnAvatar);
    const auto page = Shown<player::Window_System>();
    ASSERT_TRUE(page && Tap(page, "details/playerInfo_plane/name/Button"));
    seen.push_back({"the rename panel's notice", at(page, "tip_Panel/detail_panel/changename/notice"),
                    "The first new name is free, and later ones cost diamonds."});

    for (const auto& s : seen) EXPECT_EQ(s.shown, s.reads) << s.where;
}

// A cell filled without a count (a stage's reward preview) shows none: the count label, written "×0" all the same,
// stays hidden as its template keeps it. Seen on the way to a stage's preparation: the campaign list's previews
// and the preparation window's rewards.
TEST_F(SampleTextsAgainstDevServer, AnItemCellWithoutACountShowsNone) {
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(RunUntil([] { return Menu() != nullptr; }));
    const auto zeroCounts = [](const std::shared_ptr<ui::Window>& w) {
        std::vector<std::string> shown;
        if (!w) return shown;
        const auto root = w->gameObject();
        for (const auto& t : root->GetComponentsInChildren<engine::Text>()) {
            if (!t->isActiveAndEnabled() || BelowATemplate(t->gameObject(), root)) continue;
            if (t->text() !=
                    "\xC3\x97"
                    "0" &&
                t->text() != "x0")
                continue;
            std::string path;
            for (auto node = t->gameObject(); node && node != root; node = node->parent())
                path = "/" + node->name() + path;
            shown.push_back(w->gameObject()->name() + path);
        }
        return shown;
    };
    const auto assist = clienttest::ToPreparation(*client, 1);
    ASSERT_TRUE(assist);
    const auto campaign = ui::Window::GetOpenedWindow<chase::Window_Chase>();
    ASSERT_TRUE(campaign);
    std::vector<std::string> shown = zeroCounts(campaign);
    ASSERT_TRUE(RunUntil([&] {
        const auto rewards = assist->gameObject()->Find("level_panel/infoScrollView/viewport/content/preaward_Panel");
        return rewards && rewards->activeInHierarchy();
    }));
    for (const auto& s : zeroCounts(assist)) shown.push_back(s);
    std::string list;
    for (const auto& s : shown) list += "\n" + s;
    EXPECT_TRUE(shown.empty()) << "counts of 0 shown:" << list;
}

// A server notice is written on a copy of the marquee's text, which scrolls it: none is dropped.
TEST_F(SampleTextsAgainstDevServer, AServerNoticeScrollsAcrossTheMarquee) {
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(RunUntil([] { return Menu() != nullptr; }));
    auto overlay = std::dynamic_pointer_cast<global::Window_Global>(global::Module_Global::instance()->globalWindow());
    ASSERT_TRUE(overlay && overlay->m_Mask && overlay->m_noticeK);
    const std::string notice = "The market opens at noon.";
    global::Module_Global::instance()->ReceiveNotice(notice);
    std::shared_ptr<ui::Delaypaomadeng> scrolling;
    ASSERT_TRUE(RunUntil([&] {
        for (const auto& d : overlay->m_Mask->GetComponentsInChildren<ui::Delaypaomadeng>())
            if (d->gameObject()->activeInHierarchy()) scrolling = d;
        return scrolling != nullptr;
    })) << "a copy of the template scrolls";
    const auto text = scrolling->GetComponent<ui::Chathyperlink>();
    ASSERT_TRUE(text) << "the copy writes with the marquee's hyperlink text";
    EXPECT_NE(text->text().find("market"), std::string::npos) << text->text();
    const float x = scrolling->transform()->localPosition().x;
    EXPECT_TRUE(RunUntil([&] {
        return !core::IsLive(scrolling->gameObject()) || scrolling->transform()->localPosition().x < x;
    })) << "it moves to the left";
}

}  // namespace
