/*
 * Checks a running client's log, windows, pressable widgets and toasts for faulty text, pictures
 * and numbers, and keeps the findings for a list and a count. Scan drives one pass: it compares
 * the worn gear with the role's totals, sends each shown window through ScanWindow and its
 * helpers, then reads the widgets and the toasts. The functions ending in Fault judge a string and
 * answer with an empty one when they have nothing to report; other answers become findings through
 * Note. Captions without a caption fault also go to m_sheet, which WriteSheet prints with their
 * text table entries. Listen has to run first, because TakeLog and the toast part of Scan do
 * nothing without it, and a window should be Settled before it is scanned.
 */
#include "ContentScan.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "DevServerClient.h"
#include "Processes.h"
#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "core/Live.h"
#include "core/text/Utf16.h"
#include "engine/log/TerminalText.h"
#include "engine/time/BackgroundWork.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/NodeLabel.h"
#include "features/chase/Module_Chase.h"
#include "features/growth/Module_Skill.h"
#include "features/growth/SkillInfo.h"
#include "features/growth/Window_Skill.h"
#include "features/guide/BaseRestrain.h"
#include "features/items/Module_Equip.h"
#include "features/player/Module_Attribute.h"
#include "features/player/Module_Player.h"
#include "features/rune/Module_Rune.h"
#include "net/messages/Records.h"
#include "level/Level.h"
#include "tools/client/Navigation.h"
#include "ui/UIAtlasTarget.h"
#include "ui/UIDynamicImage.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/window/Window.h"
#include "util/TextLookup.h"

namespace clienttest {

namespace {

// Captions (and images without a sprite name) a window leaves empty on purpose: the window, a pattern of the label's path below it, and why.
struct QuietCaption {
    // An empty name makes the entry hold for every window.
    const char* window;
    // Searched for, not matched as a whole: without ^ and $ the pattern would also excuse longer
    // paths that merely contain it. Parentheses of a "(Clone)" name need escaping.
    const char* path;
    const char* reason;
};
// Each pattern is kept as narrow as one label, since Quiet silences whatever caption fault the
// label has, not only an empty text. With
// "^mail/center/(title/(title_text|time_text|sender)|content/Text)$" the path
// "mail/center/title/sender" is quiet, while "mail/center/title/icon" is still reported.
constexpr QuietCaption kQuietCaptions[] = {
    {"window_global", R"(^locker/info$)", "the interface lock shows a message only when its locker gives one"},
    {"window_charge", R"(^4_panel/text_confirm$)",
     "the gift panel's purchase hint names the chosen gift; none is on sale"},
    {"window_equip", R"(^equip_Panel/suit_btn/name_txt$)", "the suit slot names the suit worn; the role wears none"},
    {"window_pvp", R"(^panel_loading/mine/(score|rank)/text$)",
     "free matches show the own matches and wins; the score and rank are a ranked match's"},
    {"window_pvp", R"(^panel_ranking/scroll/row\(Clone\)/union_text$)", "a ranked player outside a union names none"},
    {"window_soul", R"(^xiaohao/exp/total_(swallow|tip)$)", "the sample's soul rolls are paid in gold alone"},
    {"", R"(_speak\(Clone\)/GameObject/key$)", "a chat line's emoji name is written on an emoji's line, not a text's"},
    {"window_attribute", R"(^right/\w+_suxingkuang/greed_Text$)",
     "an attribute row shows the points put on it only while they wait to be saved"},
    {"window_rune", R"(^right/attribute/intensifyFrame/attributeGrid/0/Text1$)",
     "the level-up row's growth preview shows only once a chosen material raises the previewed level"},
    // The sublimation's drawing picker.
    {"window_sublimation", R"(^tip/content/(name|des)$)",
     "the picker names and describes the drawing chosen; a role without first-tier drawings has none to choose"},
    // Mail, pets and the NPC gift window.
    {"window_mailbox", R"(^mail/center/(title/(title_text|time_text|sender)|content/Text)$)",
     "with every mail deleted the mailbox clears the shown mail's title, date, sender and body"},
    {"window_gift", R"(^frame/slider/expNumber_preview$)",
     "the bond experience preview shows only while a gift of the bag is chosen"},
    {"window_train", R"(^sprite_info/sprite_(name|stage)$)",
     "the training pet picker keeps its name and stage labels unwritten; its rows name the pets"},
    // Fights and stages.
    {"window_combat", R"(^info$)", "the battle info line is written only when the player's fighter sends an info"},
    {"window_combat", R"(^right/box/mask$)", "a monster's portrait frame has no mask: its sprite is set empty"},
};

// Labels of one window that read alike and mean one thing, and why.
struct SameMeaning {
    const char* window;
    const char* pair;  // "path | path", as the caption rule names it
    const char* reason;
};
constexpr SameMeaning kSameMeanings[] = {
    {"window_evolution", "top/levellimit | success_Panel/Evo/level_txt",
     "the success panel repeats the level cap the evolution has just raised"},
};

// Compares the pair as one exact string. SameCaptionFaults names the two paths in the order the
// window's texts were met, so an entry written "b | a" does not cover a finding "a | b".
bool SameMeant(const std::string& window, const std::string& pair) {
    for (const auto& m : kSameMeanings)
        if (window == m.window && pair == m.pair) return true;
    return false;
}

// The window is compared before the pattern is built, so a regex is compiled just for the entries
// that can apply. ScanPictures asks here too, for images whose sprite name is empty.
bool Quiet(const std::string& window, const std::string& path) {
    for (const auto& q : kQuietCaptions)
        if ((!*q.window || window == q.window) && std::regex_search(path, std::regex(q.path))) return true;
    return false;
}

// The areas whose content is filled with their windows' own work: a finding there names the area, so that the
// list tells whose content is still missing.
struct ContentArea {
    const char* area;
    std::vector<int32_t> tables;  // text tables of the area
    std::vector<std::string> windows;
    // The default class excludes both whitespace and everything else, so no character fits it and
    // the search fails on each path, the empty one included. An empty pattern would do the
    // opposite and claim every path for the area.
    std::string paths = R"([^\s\S])";  // a pattern of the overlay's widget paths that show the area's texts (none)
};
// Built on the first call and shared afterwards. The order counts: AreaOf returns the first area
// that fits, so a table or window listed under two areas belongs to the earlier one.
const std::vector<ContentArea>& ContentAreas() {
    static const std::vector<ContentArea> areas = {
        {"rune window and equipment growth",
         {209},
         {"window_rune", "window_strength", "window_evolution"},
         R"(tip_rune/)"},
        {"friends, chat, mail and pets",
         {218, 222, 263, 9106, 9408},
         {"window_friend", "window_chat", "window_mailbox", "window_sprite", "window_summon", "window_train"}},
        {"NPC bonds, welfare, GM tools and the home menu",
         {169, 170, 171, 172, 173, 174, 175, 176, 177, 261, 9005, 298, 230},
         {"window_goodFeeling", "window_welfare", "window_npcRelationShip", "window_gift", "window_home"}},
        {"purchase panels, level-up summary, attribute, skill, awakening and notice windows",
         {204, 212, 233, 240, 244},
         {"window_attribute", "window_skill", "window_awakeinit", "window_awake", "window_announcement"},
         R"(^global_tip/tip/tip_\w+/get_Btn/|^global_tip/charge/)"},
    };
    return areas;
}

// A text table named in the finding outranks the place where it was seen: "ConfigText 209" found
// in window_chat still belongs to the rune area, because table 209 is listed there. Only when no
// listed table is named do the window and the path decide. The result is empty when nothing fits,
// and Note then adds no area.
std::string AreaOf(const std::string& window, const std::string& path, const std::string& line) {
    static const std::regex table(R"((?:ConfigText\.Id = |ConfigText:? (?:table )?)(\d+))");
    std::smatch m;
    if (std::regex_search(line, m, table))
        for (const auto& a : ContentAreas())
            if (std::find(a.tables.begin(), a.tables.end(), std::stoi(m[1].str())) != a.tables.end()) return a.area;
    // Cuts whatever follows the first space of the window's name; a name without a space stays
    // whole, since substr accepts npos as a length.
    const std::string name = window.substr(0, window.find(' '));
    for (const auto& a : ContentAreas())
        if (std::find(a.windows.begin(), a.windows.end(), name) != a.windows.end() ||
            std::regex_search(path, std::regex(a.paths)))
            return a.area;
    return {};
}

const char* KindTitle(ContentScanner::Kind kind) {
    // There is no default case, so a compiler that checks switches over enums can point out a new
    // kind that still lacks a title.
    switch (kind) {
        case ContentScanner::Kind::Log: return "missing content in the log";
        case ContentScanner::Kind::Caption: return "captions";
        case ContentScanner::Kind::Reading: return "node names and bare numbers on the terminal";
        case ContentScanner::Kind::Value: return "values no game shows";
        case ContentScanner::Kind::Picture: return "pictures";
        case ContentScanner::Kind::CutWord: return "words cut across cells";
        case ContentScanner::Kind::Lock: return "lock labels over open functions";
        case ContentScanner::Kind::Tab: return "tabs";
        case ContentScanner::Kind::Idle: return "pressables that do nothing (listed, no fault)";
        case ContentScanner::Kind::DeadRow: return "rows of a list that do nothing";
        case ContentScanner::Kind::Walk: return "the walk (a window not reached or not left)";
        case ContentScanner::Kind::Unwalked: return "not walked further, no fault (a press changed what led there)";
    }
    return "";
}

// The names of the object and the objects above it.
std::vector<std::string> NamesUp(std::shared_ptr<engine::GameObject> go) {
    // The object's own name comes first, then its parents' up to the top. ReadingFault looks a
    // lower-case word up in this list.
    std::vector<std::string> names;
    for (; go; go = go->parent()) names.push_back(go->name());
    return names;
}

// Compares addresses, so an object counts only if it is itself the root of an open window, not
// something inside one.
bool WindowRoot(const engine::GameObject& go) {
    const auto& windows = ui::Window::windows();
    return std::any_of(windows.begin(), windows.end(),
                       [&](const auto& w) { return w && w->gameObject().get() == &go; });
}

// The object itself counts as below: a template's own root is skipped along with its children.
bool Below(const std::shared_ptr<engine::GameObject>& go, const std::vector<const engine::GameObject*>& tops) {
    for (auto node = go; node; node = node->parent())
        if (std::find(tops.begin(), tops.end(), node.get()) != tops.end()) return true;
    return false;
}

// A list's row template is the pattern its rows are copied from, not a row: an empty list keeps it.
std::vector<const engine::GameObject*> Templates(const std::shared_ptr<engine::GameObject>& root) {
    // These pointers own nothing and serve only for comparison in Below, so the list is good for
    // one scan of the window and should not be kept.
    std::vector<const engine::GameObject*> templates;
    for (const auto& list : root->GetComponentsInChildren<ui::ScrollView>())
        if (list->templateRect()) templates.push_back(list->templateRect()->gameObject().get());
    return templates;
}

// The form in which the rules compare texts and in which the text index is keyed: markup
// converted, outer whitespace cut. From "  Lv 5\n" first is 2 and the last kept position is 5, so
// 5 - 2 + 1 = 4 characters remain: "Lv 5". A text of whitespace alone becomes empty and so counts
// as an empty caption.
std::string Plain(const std::string& text) {
    std::string plain = engine::MarkupToTerminal(text, false);
    const auto first = plain.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return plain.substr(first, plain.find_last_not_of(" \t\r\n") - first + 1);
}

// A shown image of a shown window still waits for its sprite or its picture.
bool PicturesLoading() {
    // Goes through all shown windows, not just the one being waited for, so a picture still
    // loading in a window behind also delays Unsettled's answer. Hidden images are passed over, as
    // they would hold up the wait without being seen.
    for (const auto& w : ui::Window::windows()) {
        if (!WindowShown(w)) continue;
        for (const auto& t : w->gameObject()->GetComponentsInChildren<ui::UIAtlasTarget>())
            if (t->loading() && t->gameObject()->activeInHierarchy()) return true;
        for (const auto& d : w->gameObject()->GetComponentsInChildren<ui::UIDynamicImage>())
            if (d->loading() && d->gameObject()->activeInHierarchy()) return true;
    }
    return false;
}

// The data the window shows are in: the campaign's level list follows its info's answer, which a player waits
// for, and a shown list given rows lays them out in a frame after.
bool DataIn(const ui::Window& w) {
    // A list without data passes, for it has no rows to wait for, and so does a disabled one. One
    // that has data needs both its pool and its rebuilt layout; before that its rows cannot be
    // scanned.
    for (const auto& list : w.gameObject()->GetComponentsInChildren<ui::ScrollView>())
        if (list->isActiveAndEnabled() && list->dataCount() > 0 && !(list->poolCreated() && list->layoutRebuilt()))
            return false;
    if (w.name != "window_chase") return true;
    // A missing module counts as data not yet in, so the wait goes on instead of scanning an empty
    // campaign window.
    const auto chase = chase::Module_Chase::instance();
    return chase && chase->chaseInfo;
}

// The rows and cells of one list differ only in their numbers: "Content/0/1/name", "cell_2/Text".
std::string RowShape(const std::string& path) {
    // "list/row(Clone)/12/name" becomes "list/row/#/name", so the rows of one list end up with
    // equal shapes. A run of digits gives a single "#", which makes rows 9 and 10 alike.
    static const std::regex clone(R"(\(Clone\))"), digits(R"(\d+)");
    return std::regex_replace(std::regex_replace(path, clone, ""), digits, "#");
}

// Two widgets of one list: rows or cells alike but for their numbers, or the same widget below two siblings
// ("parent/one/alreadyGet/Text", "parent/two/alreadyGet/Text").
bool OneList(const std::string& a, const std::string& b) {
    if (RowShape(a) == RowShape(b)) return true;
    // The loop runs while at is at most the size, so an empty path still gives one empty part and
    // a path ending in "/" gives an empty last part. Equal part counts therefore mean equal depth.
    const auto parts = [](const std::string& path) {
        std::vector<std::string> out;
        for (size_t at = 0, next; at <= path.size(); at = next + 1) {
            next = path.find('/', at);
            if (next == std::string::npos) next = path.size();
            out.push_back(path.substr(at, next - at));
        }
        return out;
    };
    // "parent/one/get/Text" and "parent/two/get/Text" have four parts each, differ in one and end
    // alike, so they are one list. If the last parts differ they are two widgets of one parent,
    // and if two levels differ they are unrelated; both cases return false.
    const auto x = parts(a), y = parts(b);
    if (x.size() != y.size() || x.size() < 2) return false;
    size_t differ = 0;
    for (size_t i = 0; i < x.size(); ++i) differ += x[i] != y[i];
    return differ == 1 && x.back() == y.back();
}

// A shown text beside the label or below it shows a number: the label names a value.
bool NamesValue(const std::shared_ptr<engine::GameObject>& label) {
    static const std::regex digit(R"(\d)");
    const auto parent = label->parent();
    // The label's direct children and its siblings, no deeper. The siblings include the label
    // itself, which is left out below so that a digit in its own text does not count as the value
    // beside it.
    std::vector<std::shared_ptr<engine::GameObject>> near = label->children();
    if (parent) near.insert(near.end(), parent->children().begin(), parent->children().end());
    for (const auto& go : near) {
        const auto t = go && go != label ? go->GetComponent<engine::Text>() : nullptr;
        if (t && t->isActiveAndEnabled() && std::regex_search(Plain(t->text()), digit)) return true;
    }
    return false;
}

// Starts at the object itself and stops before the root. A window whose root is a button would
// otherwise turn each of its captions into a pressable one and take them out of the same-caption
// rule.
bool UnderPressable(const std::shared_ptr<engine::GameObject>& go, const engine::GameObject* root) {
    for (auto node = go; node && node.get() != root; node = node->parent())
        if (node->GetComponent<engine::Button>() || node->GetComponent<engine::Toggle>()) return true;
    return false;
}

// The skill whose text a caption of the skill window shows: a slot's (marked with the skill's id for the guide),
// else the open detail's.
std::shared_ptr<growth::SkillInfo> SkillShown(const growth::Window_Skill& w,
                                              const std::shared_ptr<engine::GameObject>& go) {
    // The mark is on the slot's skill cell, beside the slot's text frame: looked for a few levels up.
    constexpr int kLevels = 3;
    // Levels 0, 1 and 2 are looked at: the text's object, its parent and its grandparent, ending
    // earlier at the window's root. Climbing further could reach the container of several slots
    // and pick up another slot's mark.
    int level = 0;
    for (auto node = go; node && node != w.gameObject() && level < kLevels; node = node->parent(), ++level) {
        // The node's own mark goes first if its id is not 0; otherwise the first active child with
        // such an id gives it. A child without a mark sets the variable back to null, which only
        // keeps the search going.
        auto mark = node->GetComponent<guide::BaseRestrain>();
        for (const auto& child : node->children())
            if (!(mark && mark->restrainId() != 0) && child->activeSelf())
                mark = child->GetComponent<guide::BaseRestrain>();
        if (mark && mark->restrainId() != 0) return boot::ConfigManager::Get<growth::SkillInfo>(mark->restrainId());
    }
    // Reached when no mark was found. A text outside the detail panel gets null, so the skill
    // check leaves it alone.
    const bool inDetail = w.detail_panel && go->IsChildOf(*w.detail_panel);
    return inDetail && w.detaildata ? w.detaildata->skillInfo : nullptr;
}

// The skill's record gives its description a damage value to show ("for {0} damage").
bool SkillDealsDamage(const growth::SkillInfo& skill) {
    // The value and the word have to stand in one clause: a "{", ";" or "." between them breaks
    // the match. "{0} seconds, {1} damage" matches through {1}, while "lasts {0} s. More damage"
    // does not.
    static const std::regex damage(R"(\{\d+(:[^}]*)?\}[^{;.]*\bdamage)");
    if (!skill.skillDesc) return false;
    // One matching description is enough. A skill without descriptions counts as dealing none.
    for (const int32_t id : *skill.skillDesc)
        if (std::regex_search(util::TextLookupFunctions::GetEntry(id, 0), damage)) return true;
    return false;
}

}  // namespace

// Returns the end of a sentence that callers start with "the caption " or "the toast ", or an
// empty string. The first rule that fits wins. The placeholder must be the whole text, so "Text12"
// is a fault and "Text 12" is not, whereas an unfilled value such as "{0}" or "{0:F1}" is found
// anywhere in the text.
std::string CaptionFault(const std::string& text) {
    static const std::regex placeholder(R"(^Text\d+$)"), unfilled(R"(\{\d+(:[^}]*)?\})");
    const std::string plain = Plain(text);
    if (plain.empty()) return "is empty";
    if (plain == "-") return "reads \"-\"";
    if (std::regex_match(plain, placeholder)) return "reads the placeholder \"" + plain + "\"";
    if (std::regex_search(plain, unfilled)) return "holds an unfilled value: \"" + plain + "\"";
    return {};
}

// "HP -5" is a fault because a space leads the minus; "50-1" and "A-3" are ranges or names and
// pass, and so does "+-3". Only the first fault found is told.
std::string ValueFault(const std::string& text) {
    // A minus before a number that no digit or letter leads (not "50-1", "A-3"); a count over a cap of 0.
    static const std::regex below(R"((^|[^0-9A-Za-z.+\-])-\d)"),
        overNothing(R"((^|[^0-9.])0*[1-9]\d*\s*/\s*0+(?![0-9.]))");
    const std::string plain = Plain(text);
    if (std::regex_search(plain, below)) return "shows a time or count below zero: \"" + plain + "\"";
    // The count must be above 0 and the cap exactly 0: "5/0" is a fault, while "0/0", "5/10" and
    // "5/0.5" pass, the last one because the lookahead refuses a cap that continues with a point.
    if (std::regex_search(plain, overNothing)) return "shows a value over a cap of 0: \"" + plain + "\"";
    return {};
}

// Judges how a text is read out. The names are those of the object and its parents, as NamesUp
// gives them. byName settles the case before the text is looked at.
std::string ReadingFault(const std::string& reading, bool byName, const std::vector<std::string>& names) {
    const std::string plain = Plain(reading);
    if (byName) return "reads as a number with a node name or with no word (it needs a layout label)";
    // An identifier: snake case, camel case, a capital word run into another, a word run into its digits.
    static const std::regex identifier(
        R"(^([A-Za-z][A-Za-z0-9]*(_[A-Za-z0-9]+)+|[a-z]+[A-Z][A-Za-z0-9]*|[A-Z][a-z]+[A-Z][a-z][A-Za-z0-9]*|[A-Za-z]+[a-z][0-9]+)$)");
    // Only the first word is judged, since a node name in front of a value still gives itself
    // away: "suit_btn 3" is a fault. "Lv 5" passes because its first word is "Lv", but "Lv5" fits
    // the pattern of a word run into its digits.
    const std::string first = plain.substr(0, plain.find(' '));
    if (std::regex_match(first, identifier)) return "reads as a node name";
    // A word of the game starts with a capital: a lower-case one that names an object it is shown by is that name.
    if (!first.empty() && std::islower(static_cast<unsigned char>(first[0])) &&
        std::find(names.begin(), names.end(), first) != names.end())
        return "reads as a node name";
    return {};
}

// "held" is the caller's word that the record gives a value above nothing; without it a share of 0
// is taken as true. "0%" and "0.0 %" match. "10%", "0.5%" and "1.0%" do not, since a digit or
// point may not lead the zeros and nothing but zeros may follow the point.
std::string ZeroShareFault(const std::string& text, bool held) {
    static const std::regex zero(R"((^|[^0-9.])0+(\.0+)?\s*%)");
    const std::string plain = Plain(text);
    if (!held || !std::regex_search(plain, zero)) return {};
    return "shows a share of 0 % where its record holds one: \"" + plain + "\"";
}

// Finds a caption that labels values in two different places although the text tables hold it with
// two meanings, so one of the labels may have the wrong text. Pressables, captions with a digit,
// captions without a Latin letter and those with no value near are left out. For each text only
// the first two places are named, as "path | path".
std::vector<std::string> SameCaptionFaults(const std::vector<ShownCaption>& shown,
                                           const std::function<size_t(const std::string&)>& entries) {
    static const std::regex letter(R"([A-Za-z])"), digit(R"(\d)");
    std::map<std::string, std::vector<std::string>> byText;  // text → the paths of its labels, one a list
    for (const auto& c : shown) {
        const std::string plain = Plain(c.text);
        if (c.pressable || !c.namesValue || !std::regex_search(plain, letter) || std::regex_search(plain, digit))
            continue;
        // Keeps one path a list: "Content/0/name" and "Content/1/name" leave only the first, so
        // the repeated rows of a list are no finding. A further "right/name" makes two and lets
        // the text go on to the next check.
        auto& paths = byText[plain];
        if (std::none_of(paths.begin(), paths.end(), [&](const auto& p) { return OneList(p, c.path); }))
            paths.push_back(c.path);
    }
    std::vector<std::string> out;
    // The entries are asked for last, so the text tables are searched only for captions that
    // really stand in two places.
    for (const auto& [text, paths] : byText)
        if (paths.size() >= 2 && entries(text) >= 2) out.push_back(paths[0] + " | " + paths[1]);
    return out;
}

// The root's own name is left out and the root itself gives an empty path. For an object that is
// not below the root, or with a null root, the climb ends at the top and the whole path comes
// back.
std::string PathBelow(const std::shared_ptr<engine::GameObject>& go, const engine::GameObject* root) {
    std::string path;
    for (auto node = go; node && node.get() != root; node = node->parent())
        path = node->name() + (path.empty() ? "" : "/" + path);
    return path;
}

// Liveness is tested first because the calls after it use the window. activeInHierarchy also rules
// out a window that is active itself but sits below a hidden parent.
bool WindowShown(const std::shared_ptr<ui::Window>& w) {
    return core::IsLive(w) && w->actived() && w->gameObject() && w->gameObject()->activeInHierarchy();
}

bool Settled(const std::shared_ptr<ui::Window>& w) { return Unsettled(w).empty(); }

// Gives the first reason to wait, or an empty string when the window can be scanned. No window at
// all is a reason too, so a caller waiting on Settled keeps waiting. An awaited answer, a loading
// level and a loading picture are looked up across the client, so they hold this window up even
// when something else caused them.
std::string Unsettled(const std::shared_ptr<ui::Window>& w) {
    if (!w || !w->actived()) return "no window is shown";
    if (w->animating()) return w->name + " is animating";
    if (engine::AwaitedReply::pending() > 0) return "an answer is awaited";
    if (level::Level::loading) return "a level loads";
    for (const auto& list : w->gameObject()->GetComponentsInChildren<ui::ScrollView>())
        if (list->isActiveAndEnabled() && list->dataCount() > 0 && !(list->poolCreated() && list->layoutRebuilt()))
            return "the list " + PathBelow(list->gameObject(), w->gameObject().get()) + " is not laid out";
    // The lists have passed by now, so what DataIn can still refuse here is the campaign window's
    // missing info.
    if (!DataIn(*w)) return "the campaign's info is awaited";
    if (PicturesLoading()) return "a picture loads";
    return {};
}

// Starts the log anew, so entries held from an earlier call are dropped.
void ContentScanner::Listen(const void* owner) {
    m_log.emplace();
    m_toasts = ClientRun::Toasts(owner);
}

// "where" takes the window's place in the finding, so AreaOf can still assign a line by it when
// the line names no listed table.
void ContentScanner::TakeLog(const std::string& where, const std::string& trail) {
    if (!m_log) return;
    std::string text;
    for (const auto& e : m_log->entries()) text += e.text + "\n";
    // Emptied once its text is copied, so the next call sees only what was logged after this one
    // and ties it to its own trail.
    m_log->Clear();
    for (const auto& line : MissingContent(text)) Note(Kind::Log, where, "log", line, trail);
}

// Compares with the state kept by the previous scan: if the worn pieces' attributes changed while
// the combat power and each total stayed equal, the change never reached the role. The first call
// only stores its state.
void ContentScanner::CheckWornTotals(const std::string& trail) {
    const auto bag = items::Module_Equip::instance();
    const auto runes = rune::Module_Rune::instance();
    const auto attribute = player::Module_Attribute::instance();
    const auto role = player::Module_Player::instance();
    const auto attrs = attribute ? attribute->attrInfo() : nullptr;
    // Forgets the kept state when data are missing. Comparing across such a gap could blame this
    // trail for a change that happened earlier.
    if (!bag || !runes || !attrs || !role || !role->roleInfo()) return m_worn.reset();
    // A piece's fixed attributes by their IDs, a rune's random ones apart by their growth rows.
    std::map<int32_t, double> worn;
    // Adds up by attribute, so exchanging two pieces with the same sums leaves the map equal and
    // is no change.
    for (const auto& item : bag->currentDressClothes())
        if (item && item->growAttr && item->growAttr->equipAttr)
            for (const auto& a : item->growAttr->equipAttr->fixedAttrs)
                if (a) worn[a->id] += a->value;
    // Growth rows are stored under negative keys: row 5 goes to -5 and cannot mix with fixed
    // attribute 5. The number becomes a signed 32-bit one before the minus, so the negation cannot
    // wrap as an unsigned one would.
    for (const auto& item : runes->currentEquip())
        if (item && item->growAttr && item->growAttr->runeAttr)
            for (const auto& a : item->growAttr->runeAttr->randAttrs)
                if (a) worn[-int32_t{a->itemAttrId}] += a->attrVal;
    // The combat power comes first, then the first value of each attribute field that has one. A
    // field that gains or loses its values changes the length of the list, which also counts as a
    // change of the totals.
    std::vector<double> totals{static_cast<double>(role->roleInfo()->fight)};
    for (uint16_t id = 2; id <= 23; ++id)
        if (const auto* values = player::Module_Attribute::Field(*attrs, id); values && !values->empty())
            totals.push_back(values->front());
    // If attribute 3 goes from 10 to 15 and the combat power stays at 500 with all other totals
    // equal, that is a finding; a combat power of 505 is enough to prevent it.
    if (m_worn && m_worn->first != worn && m_worn->second == totals)
        Note(Kind::Value, "role", "worn gear",
             "a change of the worn pieces left the role's attributes and combat power as they were", trail);
    // Stored whether or not a finding was made, so one change is judged once and the next scan
    // starts from the present gear.
    m_worn.emplace(std::move(worn), std::move(totals));
}

void ContentScanner::Scan(const std::string& trail) {
    CheckWornTotals(trail);
    for (const auto& w : ui::Window::windows())
        if (WindowShown(w)) ScanWindow(w, trail);
    ScanWidgetLabels(trail);
    if (!m_toasts) return;
    // A toast belongs to no window, so the current one at the time of the scan stands in for it;
    // without one the name stays empty.
    const auto top = ui::Window::current();
    for (const auto& toast : *m_toasts) {
        const std::string fault = CaptionFault(toast);
        if (!fault.empty()) {
            Note(Kind::Caption, top ? top->name : "", "toast", "the toast " + fault, trail);
            continue;
        }
        // A toast with a caption fault has already left the loop and stays off the sheet. One with
        // a value fault is both listed here and noted below.
        m_sheet.emplace(top ? top->name : "", "toast", Plain(toast));
        if (const std::string value = ValueFault(toast); !value.empty())
            Note(Kind::Value, top ? top->name : "", "toast", "the toast " + value, trail);
    }
    // Emptied so that the next scan does not report the same toasts under a different trail.
    m_toasts->clear();
}

void ContentScanner::ScanWidgetLabels(const std::string& trail) {
    // What a player can press reads as what it does: its layout's label, or a shown text that says more than a
    // number, never its bare node name.
    for (const auto& widget : tools::PressableWidgets()) {
        // Drops the first part of the path, which names the window: "window_a/left/btn" becomes
        // "left/btn". A path without a slash is the window itself and becomes empty.
        const size_t slash = widget.path.find('/');
        const std::string path = slash == std::string::npos ? "" : widget.path.substr(slash + 1);
        const auto& go = widget.object;
        const bool labelled = !engine::LabelOf(*go).empty();
        // A text field and a window that is its own button read as their labels.
        const bool byLabel = go->GetComponent<engine::InputField>() || (labelled && WindowRoot(*go));
        // A widget read by its label gets no texts, so the branch below judges only whether a
        // label exists: an input field without one reads as its node name. For other widgets the
        // first text read stands for the whole widget.
        const auto texts = byLabel ? std::vector<tools::TextReading>{} : tools::ReadTexts(*go);
        std::string fault;
        if (!texts.empty())
            fault = ReadingFault(texts.front().text, texts.front().byName, NamesUp(texts.front().object));
        else if (!labelled) fault = "reads as its node name";
        if (!fault.empty())
            Note(Kind::Reading, widget.window, path, "the selectable \"" + widget.label + "\" " + fault, trail);
    }
}

// Covers the window's texts as they are read out, pressable or not, whereas ScanWidgetLabels
// judges a widget as a whole. One text can therefore give a finding in both.
void ContentScanner::ScanReadings(const std::shared_ptr<ui::Window>& w,
                                  const std::vector<const engine::GameObject*>& templates, const std::string& trail) {
    const auto root = w->gameObject();
    for (const auto& reading : tools::ReadTexts(*root)) {
        if (Below(reading.object, templates)) continue;
        const std::string path = PathBelow(reading.object, root.get());
        const std::string fault = ReadingFault(reading.text, reading.byName, NamesUp(reading.object));
        if (!fault.empty()) Note(Kind::Reading, w->name, path, "the text \"" + reading.text + "\" " + fault, trail);
    }
}

// Judges a single text given by its place. A caption fault ends the check and keeps the text off
// the sheet; a value fault is noted beside the sheet entry. Unlike ScanWindow it asks neither
// Quiet nor whether the text is an input's, so an empty text is a finding here.
void ContentScanner::Caption(const std::string& window, const std::string& path, const std::string& text,
                             const std::string& trail) {
    const std::string fault = CaptionFault(text);
    if (!fault.empty()) return Note(Kind::Caption, window, path, "the caption " + fault, trail);
    m_sheet.emplace(window, path, Plain(text));
    if (const std::string value = ValueFault(text); !value.empty())
        Note(Kind::Value, window, path, "the caption " + value, trail);
}

namespace {

// Values a window keeps in a label for its code to read back (a role id), which its layout hides from the player.
struct KeptLabel {
    const char* window;
    // The object's own name, wherever in the window it stands.
    const char* node;
};
constexpr KeptLabel kKeptLabels[] = {{"window_friend", "ID"},
                                     {"window_friend", "chatid"},
                                     {"window_friend", "ididid"},
                                     {"window_chat", "ID"}};

// A typed password reads as its mask alone, wherever the window or the terminal shows the field, and a field that
// says it takes a password is of the password kind; a value kept in a label for the code is not shown at all.
void ScanSecrets(ContentScanner& scan, const ui::Window& w, const std::string& trail) {
    using Kind = ContentScanner::Kind;
    const auto root = w.gameObject();
    // The passwords of all fields are gathered before any caption is looked at, since the caption
    // that repeats one may come earlier in the window than its field.
    std::vector<std::string> typed;
    for (const auto& field : root->GetComponentsInChildren<engine::InputField>()) {
        if (!field->gameObject()->activeInHierarchy()) continue;
        // Label and object name are searched together in lower case, so either of them can give
        // the field away as one for a password.
        std::string says = engine::LabelOf(*field->gameObject()) + " " + field->gameObject()->name();
        std::transform(says.begin(), says.end(), says.begin(), [](unsigned char c) { return std::tolower(c); });
        if (field->contentType() == engine::InputField::ContentType::Password) {
            // An empty password must stay out: an empty string is found in every text, and each
            // caption of the window would be reported.
            if (!field->text().empty()) typed.push_back(field->text());
        } else if (says.find("password") != std::string::npos) {
            scan.Note(Kind::Caption, w.name, PathBelow(field->gameObject(), root.get()),
                      "the password field shows what is typed (it needs the password kind)", trail);
        }
    }
    // Looks for the password anywhere in the text, so a caption that wraps it in other words is
    // caught too.
    const auto shows = [&](const std::string& text) {
        return std::any_of(typed.begin(), typed.end(),
                           [&](const auto& t) { return text.find(t) != std::string::npos; });
    };
    for (const auto& text : root->GetComponentsInChildren<engine::Text>()) {
        if (!text->isActiveAndEnabled() || Plain(text->text()).empty()) continue;
        const std::string path = PathBelow(text->gameObject(), root.get());
        // Compares the text as set, before markup is converted, because the typed password was
        // also taken unconverted.
        if (shows(text->text())) scan.Note(Kind::Caption, w.name, path, "the caption shows a typed password", trail);
        for (const auto& kept : kKeptLabels)
            if (w.name == kept.window && text->gameObject()->name() == kept.node)
                scan.Note(Kind::Caption, w.name, path,
                          "the caption shows the value kept for the code (" + Plain(text->text()) + ")", trail);
    }
    // The widgets of all windows come back from this call, hence the filter by name. The label is
    // checked apart from the captions, as it is what the terminal shows for the field.
    for (const auto& widget : tools::PressableWidgets())
        if (widget.window == w.name && shows(widget.label))
            scan.Note(Kind::Caption, w.name, PathBelow(widget.object, root.get()),
                      "the selectable reads as the typed password", trail);
}

}  // namespace

// Gathers the templates once and hands them to the scans below, so a list's row pattern is skipped
// alike by captions, readings, pictures and cells. The same-caption rule runs after the loop
// because it needs all captions of the window together.
void ContentScanner::ScanWindow(const std::shared_ptr<ui::Window>& w, const std::string& trail) {
    const auto root = w->gameObject();
    const auto templates = Templates(root);
    // An input's text is what the player types: empty until then.
    std::set<const engine::Text*> typed;
    for (const auto& input : root->GetComponentsInChildren<engine::InputField>()) {
        // The link is weak, so it is locked before use; an input whose text is gone simply adds
        // nothing.
        if (const auto t = input->textComponent.lock()) typed.insert(t.get());
        // A layout does not link it: the input's own text child.
        if (const auto child = input->gameObject()->FindChild("Text"))
            if (const auto t = child->GetComponent<engine::Text>()) typed.insert(t.get());
    }
    std::vector<ShownCaption> shown;
    for (const auto& text : root->GetComponentsInChildren<engine::Text>()) {
        if (!text->isActiveAndEnabled() || Below(text->gameObject(), templates)) continue;
        const std::string path = PathBelow(text->gameObject(), root.get());
        const std::string fault = CaptionFault(text->text());
        if (!fault.empty()) {
            // An input is excused only for being empty. One that still holds a placeholder such as
            // "Text1" is reported like any other caption.
            if (!Quiet(w->name, path) && !(typed.count(text.get()) && Plain(text->text()).empty()))
                Note(Kind::Caption, w->name, path, "the caption " + fault, trail);
            continue;
        }
        const std::string plain = Plain(text->text());
        m_sheet.emplace(w->name, path, plain);
        // What a player typed goes on the sheet but is not judged further: a typed "-5" is no
        // wrong value of the game.
        if (typed.count(text.get())) continue;
        CheckValue(w, text->gameObject(), w->name, path, plain, trail);
        // An input's placeholder names what is typed there, and a shadow is a copy of the label above it.
        static const std::regex copy(R"((^|/)Placeholder$|[Ss]hadow[^/]*$)");
        // Only the last part of the path is tested, so a label below an object named "shadow" is
        // still compared. Keeping the copies would make a caption and its own shadow look like two
        // widgets with one text.
        if (!std::regex_search(path, copy))
            shown.push_back(
                {path, plain, UnderPressable(text->gameObject(), root.get()), NamesValue(text->gameObject())});
    }
    // The meanings of a caption: the text tables that hold it (one table's entries alike are one area's word).
    const auto entries = [this](const std::string& t) {
        // SourceOf gives entries as "table/index" parted by spaces. "209/1 209/4 212/0" yields the
        // tables 209 and 212, so the caption has two meanings, while "209/1 209/4" alone yields
        // one.
        std::set<std::string> tables;
        std::istringstream in(SourceOf(t));
        for (std::string entry; in >> entry;) tables.insert(entry.substr(0, entry.find('/')));
        return tables.size();
    };
    for (const auto& pair : SameCaptionFaults(shown, entries))
        if (!SameMeant(w->name, pair))
            Note(Kind::Value, w->name, pair, "the same caption reads on two widgets of different meanings", trail);
    ScanReadings(w, templates, trail);
    ScanPictures(w->name, root, templates, trail);
    ScanCells(w->name, root, templates, trail);
    ScanSecrets(*this, *w, trail);
}

void ContentScanner::CheckValue(const std::shared_ptr<ui::Window>& w, const std::shared_ptr<engine::GameObject>& text,
                                const std::string& window, const std::string& path, const std::string& plain,
                                const std::string& trail) {
    // A change, as a chosen piece against the one worn, may be below zero.
    const bool change = text && engine::LabelOf(*text) == "Change";
    if (const std::string fault = change ? std::string() : ValueFault(plain); !fault.empty())
        Note(Kind::Value, window, path, "the caption " + fault, trail);
    // The cast gives null for a missing window or one of another type, and the skill check is then
    // skipped.
    if (const auto skills = std::dynamic_pointer_cast<growth::Window_Skill>(w)) {
        const auto skill = SkillShown(*skills, text);
        const std::string fault = ZeroShareFault(plain, skill && SkillDealsDamage(*skill));
        // A fault can only arise when a skill was found, since "held" is false without one. That
        // is what makes reading skill->ID below valid.
        if (!fault.empty())
            Note(Kind::Value, window, path,
                 "the caption " + fault + " (skill " + std::to_string(skill->ID) + " deals damage)", trail);
    }
}

// Does not ask whether an image is still loading, so one caught halfway is reported as showing
// nothing. That is why the window has to be settled before.
void ContentScanner::ScanPictures(const std::string& window, const std::shared_ptr<engine::GameObject>& root,
                                  const std::vector<const engine::GameObject*>& templates, const std::string& trail) {
    for (const auto& t : root->GetComponentsInChildren<ui::UIAtlasTarget>()) {
        if (!t->gameObject()->activeInHierarchy() || Below(t->gameObject(), templates)) continue;
        // Only an unset sprite can be excused. A sprite that is named but absent from its atlas is
        // a finding even on a quiet path.
        if (t->sprite().empty() && Quiet(window, PathBelow(t->gameObject(), root.get()))) continue;
        const auto img = t->gameObject()->GetComponent<engine::Image>();
        if (t->current() && img && img->enabled() && img->sprite()) continue;
        Note(Kind::Picture, window, PathBelow(t->gameObject(), root.get()),
             t->sprite().empty() ? "the image's sprite is not set"
                                 : "the image shows no sprite: [" + t->atlas() + "] has no [" + t->sprite() + "]",
             trail);
    }
    for (const auto& d : root->GetComponentsInChildren<ui::UIDynamicImage>()) {
        if (!d->gameObject()->activeInHierarchy() || Below(d->gameObject(), templates)) continue;
        const auto raw = d->gameObject()->GetComponent<engine::RawImage>();
        const auto img = d->gameObject()->GetComponent<engine::Image>();
        // If the object has a RawImage, that alone decides, and a plain Image beside it is
        // ignored. The Image counts only where there is no RawImage.
        if ((raw && raw->enabled() && raw->texture) || (!raw && img && img->enabled() && img->sprite())) continue;
        Note(Kind::Picture, window, PathBelow(d->gameObject(), root.get()),
             d->image().empty() ? "the picture's name is not set" : "the picture [" + d->image() + "] is not shown",
             trail);
    }
}

// Finds a word laid out one letter a cell whose last letters are missing. It is a finding only if
// the joined letters are no text entry themselves but begin a longer one.
void ContentScanner::ScanCells(const std::string& window, const std::shared_ptr<engine::GameObject>& root,
                               const std::vector<const engine::GameObject*>& templates, const std::string& trail) {
    // A parent of two or more shown texts of one character each, read in order: the cells of one word.
    std::set<const engine::GameObject*> seen;
    for (const auto& text : root->GetComponentsInChildren<engine::Text>()) {
        const auto parent = text->gameObject()->parent();
        // Several texts share a parent, so the parent is remembered and judged at its first text
        // only.
        if (!parent || !seen.insert(parent.get()).second || Below(parent, templates)) continue;
        std::string word;
        int cells = 0;
        for (const auto& child : parent->children()) {
            const auto t = child->activeInHierarchy() ? child->GetComponent<engine::Text>() : nullptr;
            if (!t || !t->isActiveAndEnabled()) continue;
            const std::string plain = Plain(t->text());
            // One longer or empty text shows that the parent does not hold the cells of a word,
            // and setting cells to 0 discards the letters gathered so far. A character that needs
            // two UTF-16 units counts as longer.
            if (util::Utf16Length(plain) != 1) {
                cells = 0;
                break;
            }
            word += plain;
            ++cells;
        }
        // Digits side by side are values of their own (a level beside a damage), not the letters of a word.
        const bool digits = word.find_first_not_of("0123456789") == std::string::npos;
        std::string source;
        // With entries "Skill" and "Shop", the cells S, k, i, l give "Skil", which is no entry but
        // begins "Skill": a finding. The cells of "Shop" are an entry and pass, and "Xy" begins
        // nothing and passes. The LongerEntry call here also fills "source" for the message below.
        if (cells < 2 || digits || !SourceOf(word).empty() || LongerEntry(word, &source).empty()) continue;
        Note(Kind::CutWord, window, PathBelow(parent, root.get()),
             "the cells read \"" + word + "\" of \"" + LongerEntry(word, nullptr) + "\" (" + source + ")", trail);
    }
}

// Runs at the first lookup and not again, so the text tables must be loaded by then; texts added
// later are not found. Each entry is kept under its plain text with its place as "table/index",
// such as "209/3", and empty ones are left out.
void ContentScanner::IndexTexts() const {
    if (m_indexed) return;
    m_indexed = true;
    for (const auto& record : boot::ConfigManager::GetAll<boot::ConfigText>()) {
        if (!record || !record->text) continue;
        for (size_t i = 0; i < record->text->size(); ++i)
            if (const std::string plain = Plain((*record->text)[i]); !plain.empty())
                m_sources.emplace(plain, std::to_string(record->ID) + "/" + std::to_string(i));
    }
}

// Expects the text in the form Plain gives, because that is how the index is keyed. All entries
// that hold it are named, parted by spaces; none gives an empty string.
std::string ContentScanner::SourceOf(const std::string& text) const {
    IndexTexts();
    std::string out;
    const auto [from, to] = m_sources.equal_range(text);
    for (auto it = from; it != to; ++it) out += (out.empty() ? "" : " ") + it->second;
    return out;
}

// In the sorted index, the entries that begin with "start" follow one another from lower_bound on,
// so the loop can stop at the first that does not. The entry equal to "start" and entries with a
// space are passed over, as only single words can be cut across cells. "where" is left as it was
// when nothing is found.
std::string ContentScanner::LongerEntry(const std::string& start, std::string* where) const {
    IndexTexts();
    for (auto it = m_sources.lower_bound(start); it != m_sources.end() && it->first.rfind(start, 0) == 0; ++it)
        if (it->first.size() > start.size() && it->first.find(' ') == std::string::npos) {
            if (where) *where = it->second;
            return it->first;
        }
    return {};
}

// Every finding passes through here, so the area is added to the line in one place. The line is
// part of the key and the trail is the value.
void ContentScanner::Note(Kind kind, const std::string& window, const std::string& path, const std::string& what,
                          const std::string& trail) {
    const std::string area = AreaOf(window, path, what);
    const std::string line =
        window + " " + path + ": " + what + (area.empty() ? "" : "  [content of the " + area + "]");
    m_findings.emplace(std::make_pair(kind, line), trail);
}

// The kinds left out are no faults but are still printed by List, so a count of 0 does not mean an
// empty list.
size_t ContentScanner::count() const {
    return static_cast<size_t>(std::count_if(m_findings.begin(), m_findings.end(), [](const auto& f) {
        return f.first.first != Kind::Unwalked && f.first.first != Kind::Idle;
    }));
}

std::string ContentScanner::List() const {
    std::string out;
    // Empty at the start, so the first finding gets a heading whatever its kind. A heading is
    // written at each change of kind, which relies on the findings being ordered by kind first.
    std::optional<Kind> last;
    for (const auto& [key, trail] : m_findings) {
        if (key.first != last) out += std::string("== ") + KindTitle(key.first) + "\n";
        last = key.first;
        out += key.second + (trail.empty() ? "" : "  (by " + trail + ")") + "\n";
    }
    return out;
}

// Writes one line a caption with four columns parted by tabs: window, path, text table entries and
// text. An existing file is replaced, and one that cannot be opened gives false.
bool ContentScanner::WriteSheet(const std::filesystem::path& file) const {
    std::ofstream out(file);
    for (const auto& [window, path, text] : m_sheet) {
        // Line breaks and tabs inside a text would split its row or shift its columns, so they
        // become spaces in this copy. SourceOf still gets the unchanged text, since the index
        // keeps the line breaks and would not find the flattened one.
        std::string flat = text;
        std::replace(flat.begin(), flat.end(), '\n', ' ');
        std::replace(flat.begin(), flat.end(), '\t', ' ');
        out << window << '\t' << path << '\t' << SourceOf(text) << '\t' << flat << '\n';
    }
    return static_cast<bool>(out);
}

}  // namespace clienttest
