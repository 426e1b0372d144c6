/*
 * Shows the learned skills of the worn weapon in tabs, with a detail panel for one skill and its
 * button to learn or raise it. The data stays in Module_Skill: redraws read it from there, and
 * RowsOf supplies the current and next level rows that slots, icons, costs and the button work
 * from. RefreshTab fills the slots through SlotItem and RefreshSlot, a press on a slot leads to
 * RefreshDetail, and OnUpClick sends the request. The module's events then redraw the tab, the red
 * points and the open detail. OnOpen has to collect the toggles and key templates before these
 * redraws can use them.
 */
#include "features/growth/Window_Skill.h"

#include "engine/ui/NodeLabel.h"

#include <algorithm>

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "core/text/Format.h"
#include "engine/scene/Transform.h"
#include "features/global/Module_Global.h"
#include "features/global/TipType.h"
#include "features/guide/BaseRestrain.h"
#include "features/records/ItemTypes.h"
#include "features/items/Module_Equip.h"
#include "features/records/PropItemInfo.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Group18_Skill.h"
#include "net/messages/Records.h"
#include "settings/AudioManager.h"
#include "settings/UISoundEffect.h"
#include "ui/AtlasHelper.h"
#include "util/TextLookup.h"
#include "util/UiText.h"
#include "ui/Parts.h"
#include "ui/Shown.h"
#include "features/growth/GrowthParts.h"

namespace growth {

namespace {

using util::FormatFunctions;

constexpr int32_t kText = Module_Skill::kSkillText;

std::string Text240(int32_t index) { return boot::ConfigText::GetDefalutString(kText, index); }

template <class... V>
std::string Text240(int32_t index, const V&... values) {
    return FormatFunctions::Format(Text240(index), values...);
}

void Set(const std::shared_ptr<engine::Text>& t, const std::string& s) {
    if (t) t->SetText(s);
}
using ui::Child;
using ui::SetShown;
void ShowChild(const std::shared_ptr<engine::GameObject>& o, std::string_view path, bool on) {
    SetShown(Child(o, path), on);
}

// Colours the text with colour entry 0, which this window uses for a level, point or gold
// requirement that is not met.
std::string NotEnough(const std::string& s) { return boot::GeneralConfigInfo::GetColorString(s, 0); }

// Reads 0 while there is no role record, so a price above 0 then counts as not affordable.
int64_t RoleInfoCoin() {
    auto p = player::Module_Player::instance();
    return p && p->roleInfo() ? static_cast<int64_t>(p->roleInfo()->coin) : 0;
}
// Reads 0 before the first skill reply, when the module has no skill list yet.
int32_t FreePoints() {
    auto m = Module_Skill::instance();
    return m && m->skillInfo() ? m->skillInfo()->skillPoint : 0;
}
int32_t PointCap() {
    auto g = global::Module_Global::instance();
    return g && g->system() ? g->system()->skillPointLimit : 0;
}

// The short description table: entry 1 of two, else entry 0.
int32_t ShortDesc(const SkillInfo& s) {
    if (!s.skillDesc || s.skillDesc->empty()) return 0;
    // Only a list of exactly two has a separate short text; a list of three falls back to its
    // first entry, as a list of one does.
    return s.skillDesc->size() == 2 ? (*s.skillDesc)[1] : (*s.skillDesc)[0];
}
// The long description split at its one '-' into the current and the next level's part; none when not usable.
std::optional<std::pair<std::string, std::string>> LongDesc(const SkillInfo& s) {
    if (!s.skillDesc || s.skillDesc->empty()) return std::nullopt;
    const std::string text = util::TextLookupFunctions::GetEntry((*s.skillDesc)[0], 0);
    const auto dash = text.find('-');
    if (dash == std::string::npos || text.find('-', dash + 1) != std::string::npos) return std::nullopt;
    // The dash itself is dropped. "Deals {0}- then {1}" gives "Deals {0}" and " then {1}", which
    // callers join into one format when there is a next level. With no dash, or with two, nothing
    // is returned and the callers leave the description as it is.
    return std::pair{text.substr(0, dash), text.substr(dash + 1)};
}

// A single key of 0 hides the whole combination, as do an unset or empty list and a locked skill.
bool KeysShown(const SkillInfo& s, bool locked) {
    return s.inputs && !s.inputs->empty() &&
           std::none_of(s.inputs->begin(), s.inputs->end(), [](int32_t k) { return k == 0; }) && !locked;
}

}  // namespace

void Window_Skill::Widgets(ui::WidgetBinder& b) {
    b(sp_text, "spellpoint/bg/Text");
    b(add_sp, "spellpoint/add_btn");
    b(remainTime, "spellpoint/Text");
    b(fist_panel, "fist");
    b(sword_panel, "sword");
    b(katana_panel, "katana");
    b(axe_panel, "axe");
    b(detail_panel, "skillDetail", false);
    b(closeDetailBtn, "skillDetail/content/close_button");
    b(skillName, "skillDetail/content/skillname");
    b(remainPoint, "skillDetail/content/spellpoint/txt_02");
    b(skillDesc, "skillDetail/content/content_tip");
    b(consumeTran, "skillDetail/content/levelUpAvailable");
    b(maxLvTran, "skillDetail/content/levelMax");
    b(spParent, "skillDetail/content/levelUpAvailable/consume/consume_01");
    b(coinParent, "skillDetail/content/levelUpAvailable/consume/consume_02");
    b(lvParent, "skillDetail/content/levelUpAvailable/consume/consume_03");
    b(expendSkillPoint, "skillDetail/content/levelUpAvailable/consume/consume_01/txt_02");
    b(expendCoin, "skillDetail/content/levelUpAvailable/consume/consume_02/txt_02");
    b(needLvText, "skillDetail/content/levelUpAvailable/consume/consume_03/txt_02");
    b(needLvText01, "skillDetail/content/levelUpAvailable/consume/consume_03/txt_01");
    b(inputDetailParent, "skillDetail/content/combolist/des", true);
    b(iconParent, "skillDetail/content/skillicon");
    b(effectUp, "skillDetail/content/eff_node_upLv", false);
    b(effectLock, "skillDetail/content/eff_node_Unlock", false);
    b(upBtn, "skillDetail/content/levelUpAvailable/yes_button");
    b(upOrLearnText, "skillDetail/content/levelUpAvailable/yes_button/duihuan_text");
}

void Window_Skill::OnOpen() {
    const auto& root = gameObject();
    toggles.clear();
    uptipPoints.clear();
    if (auto box = Child(root, "checkBox"))
        for (const auto& t : box->GetComponentsInChildren<engine::Toggle>(true)) {
            toggles.push_back(t);
            // A tab without a "new" child still adds a null entry, so that index i means the same
            // tab in both lists.
            uptipPoints.push_back(t->gameObject() ? t->gameObject()->FindChild("new") : nullptr);
        }
    // Hides the holder of the key templates and collects the images below it. KeyIcons later
    // copies them by index, so their order in the holder is the key numbering.
    const auto images = [](const std::shared_ptr<engine::GameObject>& o) {
        if (o) o->SetActive(false);
        return o ? o->GetComponentsInChildren<engine::Image>(true) : std::vector<std::shared_ptr<engine::Image>>{};
    };
    inputsInMain = images(Child(root, "template_des"));
    inputsInDetail = images(Child(root, "skillDetail/content/combolist/template_des"));

    const std::pair<const char*, int32_t> statics[] = {
        {"title/title_01", 0},
        {"title/title_02", 1},
        {"title/des_01", 2},
        {"title/des_01/des_02", 3},
        {"title/des_01/des_03", 4},
        {"spellpoint/txt", 5},
        {"skillDetail/content/equipinfo", 13},
        {"skillDetail/content/spellpoint/txt_01", 14},
        {"skillDetail/content/combolist/txt", 15},
        {"skillDetail/content/levelUpAvailable/consume/consume_01/txt_01", 16},
        {"skillDetail/content/levelUpAvailable/consume/consume_02/txt_01", 17},
        {"skillDetail/content/levelMax/txt", 35}};
    for (const auto& [path, index] : statics) util::UiTextFunctions::SetText(Child(root, path), Text240(index));
    static const char* const selected[] = {"1/xz/richang_text", "2/xz/qiangxie_text", "3/xz/zahuo_text",
                                           "4/xz/zahuo_text",   "5/xz/zahuo_text",    "6/xz/zahuo_text",
                                           "7/xz/zahuo_text"};
    // The plain and the selected label of tab n share entry n + 5: tab 1 reads entry 6 and tab 7
    // reads entry 12. The selected array needs a path for each tab up to kTabs.
    for (int32_t n = 1; n <= kTabs; ++n) {
        util::UiTextFunctions::SetText(Child(root, "checkBox/" + std::to_string(n) + "/Text"), Text240(n + 5));
        util::UiTextFunctions::SetText(Child(root, std::string("checkBox/") + selected[n - 1]), Text240(n + 5));
    }

    // A toggle reports being switched off as well, so only the one switched on draws its tab. The
    // index is captured by value because the loop variable is gone when the listener runs.
    for (std::size_t i = 0; i < toggles.size(); ++i)
        toggles[i]->onValueChanged.AddListener([this, i](bool on) {
            if (on) RefreshTab(static_cast<int32_t>(i));
        });
    if (add_sp)
        add_sp->onClick.AddListener([] {
            if (auto g = global::Module_Global::instance())
                g->OpenExchangeTip(global::TipType::BuySkillPointTip, false);
        });
    if (closeDetailBtn)
        closeDetailBtn->onClick.AddListener([] { global::Module_Global::ShowGlobalLayerDefault(1, true); });
}

// Goes from the worn weapon's type ID to its item record and picks the panel by the record's
// subtype. The result is null without a weapon, without a record or for a subtype not listed here,
// and RefreshTab then draws no slots.
std::shared_ptr<engine::GameObject> Window_Skill::WeaponPanel() const {
    auto bag = items::Module_Equip::instance();
    const auto& weapon = bag ? bag->weapon() : nullptr;
    const auto item = weapon ? boot::ConfigManager::Get<items::PropItemInfo>(weapon->itemTypeId) : nullptr;
    if (!item) return nullptr;
    switch (static_cast<items::WeaponSubType>(item->subType)) {
        case items::WeaponSubType::LongSword: return sword_panel;
        case items::WeaponSubType::Katana: return katana_panel;
        case items::WeaponSubType::GiantAxe: return axe_panel;
        case items::WeaponSubType::Gloves: return fist_panel;
        default: return nullptr;
    }
}

void Window_Skill::OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) {
    ui::Window::OnBecameVisible(oldState, forward, args);
    global::Module_Global::ShowGlobalLayerDefault(1, true);
    auto bag = items::Module_Equip::instance();
    if (bag && bag->weapon()) {
        const auto panel = WeaponPanel();
        // The test of p keeps an unbound panel from matching when the weapon has no panel either
        // and both pointers are null.
        for (const auto& p : {fist_panel, sword_panel, katana_panel, axe_panel}) SetShown(p, p && p == panel);
    }
    if (auto m = Module_Skill::instance()) m->UpdateSkillPanel();
}

// Picks the level rows to draw. A locked skill counts as level 1 whatever its record says, so its
// rows are 1 and 2; a learned skill at level 4 gets rows 4 and 5. A null next row means the top
// level is reached, and without a current row the drawing methods stop.
Window_Skill::Rows Window_Skill::RowsOf(const SkillData& s) const {
    Rows r;
    auto m = Module_Skill::instance();
    if (!m || !s.pskill) return r;
    r.locked = Module_Skill::GetIsCurrentLock(s);
    const int32_t lv = r.locked ? 1 : s.pskill->level;
    r.current = m->LevelRow(s.pskill->skillId, lv);
    r.next = m->LevelRow(s.pskill->skillId, lv + 1);
    return r;
}

// The skill named by reliveSkillId shows its value as a plain number. Others show it as a
// percentage with two decimals, so 1.25 reads as 125 percent.
std::string Window_Skill::PreviewText(int32_t skillId, double value) const {
    auto m = Module_Skill::instance();
    if (m && skillId == m->reliveSkillId) return FormatFunctions::ToText(value);
    return FormatFunctions::Format("{0:P2}", value);
}

void Window_Skill::RefreshCurrentTab() {
    auto m = Module_Skill::instance();
    // Tabs count from 0 and skill types from 1. While the type is still None the index becomes -1,
    // which RefreshTab rejects.
    if (m) RefreshTab(static_cast<int32_t>(m->currentSkillType) - 1);
}

std::shared_ptr<engine::GameObject> Window_Skill::SlotItem(const SkillData& s,
                                                           const std::shared_ptr<engine::GameObject>& slot) {
    // Copies carry the template's name with "(Clone)" behind it, as the engine names them.
    const auto& frame = s.skillInfo->skillFrame;
    const auto tmpl = Child(gameObject(), frame);
    // The name is worked out even when the template is not found, so a copy made earlier can still
    // be reused: the frame path "a/b" then gives "b(Clone)".
    const std::string name = (tmpl ? tmpl->name() : frame.substr(frame.rfind('/') + 1)) + "(Clone)";
    // Reusing the copy keeps repeated redraws from piling up items in the slot.
    if (auto item = slot->FindChild(name)) return item;
    if (!tmpl) return nullptr;
    auto item = engine::GameObject::Instantiate(tmpl, slot);
    if (!item) return nullptr;
    auto t = item->transform();
    // The copy is set to the slot's own origin, rotation and scale, so that values carried over
    // from the template do not shift it.
    t->SetLocalPosition(engine::Vector3{0, 0, 0});
    t->SetLocalRotation(engine::Quaternion::identity());
    t->SetLocalScale(engine::Vector3{1, 1, 1});
    return item;
}

void Window_Skill::RefreshTab(int32_t index) {
    auto m = Module_Skill::instance();
    if (!m || index < 0 || index >= kTabs) return;
    // Stored before the lookup, so a tab without skills still becomes the current one and
    // RefreshCurrentTab returns to it. Index 2, for example, is SkillType::Up with the value 3.
    m->currentSkillType = static_cast<SkillType>(index + 1);
    const auto list = m->skillsDic().find(m->currentSkillType);
    if (list == m->skillsDic().end()) return;
    const auto panel = WeaponPanel();
    const auto container = panel ? panel->FindChild(FormatFunctions::Format(TYPENAME, index + 1)) : nullptr;
    if (!container) return;
    for (const auto& s : list->second) {
        const auto slot = container->FindChild(FormatFunctions::Format(POSITIONNAME, s->skillInfo->skillPosition));
        // A skill whose position has no slot in this weapon's panel is left out, and the rest of
        // the list is still drawn.
        if (!slot) continue;
        const auto item = SlotItem(*s, slot);
        if (!item) continue;
        RefreshSlot(s, slot, item);
    }
}

void Window_Skill::RefreshSlot(const SkillDataPtr& s, const std::shared_ptr<engine::GameObject>& slot,
                               const std::shared_ptr<engine::GameObject>& item) {
    // The guide finds a skill's slot by this mark: the skill's ID, its class as the level.
    guide::BaseRestrain::SetRestrainData(item, s->skillInfo->ID, s->skillInfo->protoId, 0);
    const Rows rows = RowsOf(*s);
    if (!rows.current) return;
    // The slot can hold copies of other frames from earlier draws, so only this item stays active.
    // This also switches off the description frame, which the branch for Special skills turns on
    // again.
    for (const auto& c : slot->children()) c->SetActive(c == item);
    RefreshIcon(*s, item, rows);
    auto m = Module_Skill::instance();
    // A missing row, such as the next one at the top level, previews as two zeros.
    const auto preview = [&](const std::shared_ptr<UpSkillInfo>& r) {
        return r ? m->GetCurrentSkillDamge(r->skillId, r->skillLevel) : std::array<double, 2>{0, 0};
    };
    if (s->skillInfo->skillType == static_cast<int32_t>(SkillType::Special)) {
        const auto t = slot->Find("txt_frame/Text");
        const auto text = t ? t->GetComponent<engine::Text>() : nullptr;
        if (!text) return;
        SetShown(t->parent(), true);
        const auto cur = preview(rows.current), nxt = preview(rows.next);
        const auto id = s->skillInfo->ID;
        const std::string A = PreviewText(id, cur[0]), B = PreviewText(id, cur[1]), C = PreviewText(id, nxt[0]),
                          D = PreviewText(id, nxt[1]);
        if (rows.locked) {
            const auto f = util::TextLookupFunctions::GetEntry(ShortDesc(*s->skillInfo), 0);
            // The second preview value is for execution hits. When it is 0 the text is formatted
            // with the normal value alone.
            text->SetText(cur[1] != 0 ? FormatFunctions::Format(f, A, B) : FormatFunctions::Format(f, A));
        } else if (const auto desc = LongDesc(*s->skillInfo)) {
            // The joined text takes either two values, the normal hits now and at the next level,
            // or four, with normal and execution hits for both levels. The short form is used as
            // soon as one level has no execution value. At the top level only the first part is
            // shown.
            if (rows.next)
                text->SetText(cur[1] == 0 || nxt[1] == 0
                                  ? FormatFunctions::Format(desc->first + desc->second, A, C)
                                  : FormatFunctions::Format(desc->first + desc->second, A, B, C, D));
            else
                text->SetText(cur[1] != 0 ? FormatFunctions::Format(desc->first, A, B)
                                          : FormatFunctions::Format(desc->first, A));
        }
    }
    // The click listener is added only to items that have a "des" child; an item without one is
    // drawn but cannot be pressed through this method.
    if (const auto keys = item->FindChild("des")) {
        if (KeysShown(*s->skillInfo, rows.locked)) KeyIcons(*s, keys, inputsInMain);
        else keys->SetActive(false);
    } else {
        return;
    }
    auto button = item->GetComponent<engine::Button>();
    if (!button) button = item->AddComponent<engine::Button>();
    // The item is reused between redraws, so old listeners are removed first; otherwise one press
    // would run once for each earlier redraw. The new listener holds the skill data by shared
    // pointer, which keeps it alive if the module rebuilds its lists.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this, s] { OnSkillClick(s); });
}

// Draws one skill's icon, lock and level marks. Slots and the detail panel both use it, so a
// change here shows in both places.
void Window_Skill::RefreshIcon(const SkillData& s, const std::shared_ptr<engine::GameObject>& item, const Rows& rows) {
    if (!rows.current || !item) return;
    item->SetActive(true);
    if (const auto img = item->Find("icon/img"))
        ui::AtlasHelper::SetSkillIcon(img->transform(), s.skillInfo->skillIcon);
    // The terminal reads the slot by the skill its picture shows.
    engine::SetShownName(*item, s.skillInfo->_name());
    const int32_t roleLevel = RoleLevel();
    ShowChild(item, "level", !rows.locked);
    ShowChild(item, "icon/mask", rows.locked);
    // Marks a locked skill whose unlock level the role has reached: with unLockLv 20 it appears at
    // role level 20 but not at 19. Gold and points are not looked at here.
    ShowChild(item, "newLock", rows.locked && roleLevel >= s.skillInfo->unLockLv);
    if (rows.locked) return;
    const auto bg = item->Find("level/bg"), max = item->Find("level/max");
    if (bg && max) {
        bg->SetActive(rows.next != nullptr);
        max->SetActive(rows.next == nullptr);
    }
    // The "-1" of the top level goes into the level badge that was just hidden in favour of the
    // "max" one.
    util::UiTextFunctions::SetText(item->Find("level/bg/txt"),
                                   rows.next ? std::to_string(rows.current->skillLevel) : std::string("-1"));
    const auto up = item->Find("level/bg/level_up"), up2 = item->Find("level/bg/level_up_02");
    if (up && up2) {
        if (!rows.next) {
            up->SetActive(false);
            up2->SetActive(false);
        } else {
            // The two arrows exclude each other. The first means level, gold and points all
            // suffice; the second means the level suffices but gold or points do not. If the next
            // row needs level 10, 500 gold and 1 point, a level 12 role with 300 gold gets the
            // second, and a level 9 role gets neither.
            const auto& n = *rows.next;
            const bool levelOk = roleLevel >= n.needLv;
            const bool goldOk = n.expendGold < 0 || RoleInfoCoin() >= n.expendGold;
            const bool pointsOk = FreePoints() >= n.expendSp;
            up->SetActive(levelOk && goldOk && pointsOk);
            up2->SetActive(levelOk && ((n.expendGold >= 0 && RoleInfoCoin() < n.expendGold) || !pointsOk));
        }
    }
}

// Rebuilds the key icons in the holder by copying templates, so the holder's earlier children are
// destroyed first.
void Window_Skill::KeyIcons(const SkillData& s, const std::shared_ptr<engine::GameObject>& holder,
                            const std::vector<std::shared_ptr<engine::Image>>& templates) {
    holder->SetActive(true);
    // Taken as a copy, so destroying the objects does not disturb the list being walked.
    const auto children = holder->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) engine::Destroy(*it);
    if (!s.skillInfo->inputs) return;
    const auto& keys = *s.skillInfo->inputs;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // The number of templates also limits the number of icons: keys beyond it are dropped.
        if (templates.empty() || i >= templates.size()) continue;
        // Key numbers start at 1, so key 3 uses template 2. Values of 0 or below are raised to
        // template 0, which keeps the cast to an unsigned index from wrapping.
        const std::size_t index = static_cast<std::size_t>(std::max(keys[i] - 1, 0));
        if (index >= templates.size() || !templates[index] || !templates[index]->gameObject()) continue;
        auto icon = engine::GameObject::Instantiate(templates[index]->gameObject(), holder);
        if (!icon) continue;
        icon->transform()->SetLocalPosition(engine::Vector3{0, 0, 0});
        icon->transform()->SetLocalScale(engine::Vector3{1, 1, 1});
        icon->SetActive(true);
    }
}

// Opens the detail panel only from the skill's unlock level on; below it, a message names the
// level that is needed.
void Window_Skill::OnSkillClick(const SkillDataPtr& s) {
    if (!s || !s->skillInfo) return;
    if (RoleLevel() >= s->skillInfo->unLockLv) {
        SetShown(detail_panel, true);
        // Both effects are switched off before the panel is filled, so one left from an earlier
        // learn or raise does not show for this skill.
        SetShown(effectUp, false);
        SetShown(effectLock, false);
        RefreshDetail(s);
        return;
    }
    global::Module_Global::ShowMessage(Text240(33, s->skillInfo->unLockLv));
}

// Fills the cost block from the row to be paid for. While the role level is too low only the level
// requirement is shown, and points and gold stay hidden until it is met.
void Window_Skill::CostTexts(const UpSkillInfo& r) {
    const bool levelOk = RoleLevel() >= r.needLv;
    SetShown(spParent, levelOk);
    SetShown(coinParent, levelOk);
    SetShown(lvParent, !levelOk);
    if (!levelOk) {
        Set(needLvText, NotEnough(Text240(36, r.needLv)));
        Set(needLvText01, NotEnough(Text240(34)));
        return;
    }
    const std::string sp = Text240(30, r.expendSp);
    // A shortage only changes the colour here; OnUpClick is what refuses the request.
    Set(expendSkillPoint, FreePoints() < r.expendSp ? NotEnough(sp) : sp);
    const std::string gold = std::to_string(r.expendGold);
    Set(expendCoin, r.expendGold >= 0 && RoleInfoCoin() < r.expendGold ? NotEnough(gold) : gold);
}

void Window_Skill::RefreshDetail(const SkillDataPtr& s) {
    if (!s || !s->pskill || !s->skillInfo) return;
    const Rows rows = RowsOf(*s);
    if (!rows.current) return;
    // Kept so that RefreshPoints can redraw the same skill when the points change. It is set only
    // after the checks above, so a skill without a level row does not replace the one held.
    detaildata = s;
    auto m = Module_Skill::instance();
    const auto& info = *s->skillInfo;
    Set(skillName, info._name());
    Set(remainPoint, Text240(30, FreePoints()));
    const auto preview = [&](const std::shared_ptr<UpSkillInfo>& r) {
        return r ? m->GetCurrentSkillDamge(r->skillId, r->skillLevel) : std::array<double, 2>{0, 0};
    };
    const auto cur = preview(rows.current), nxt = preview(rows.next);
    const std::string A = PreviewText(info.ID, cur[0]), B = PreviewText(info.ID, cur[1]),
                      C = PreviewText(info.ID, nxt[0]), D = PreviewText(info.ID, nxt[1]);
    const bool single = info.skillType == static_cast<int32_t>(SkillType::Single);
    if (rows.locked) {
        const auto f = util::TextLookupFunctions::GetEntry(ShortDesc(info), 0);
        if (single) {
            // Skills of type Single are described by the first attribute of their level row
            // instead of the damage preview, with 0 when the row has none.
            const auto& attrs = rows.current->attributes;
            const double v = attrs && !attrs->empty() ? attrs->front().value : 0.0;
            Set(skillDesc, FormatFunctions::Format(f, v));
        } else {
            Set(skillDesc, cur[1] != 0 ? FormatFunctions::Format(f, A, B) : FormatFunctions::Format(f, A));
        }
        // Learning is paid with the row of level 1, which is the current row of a locked skill. A
        // learned skill shows the cost of its next row instead.
        CostTexts(*rows.current);
    } else {
        const auto& percent = boot::GeneralConfigInfo::defaultConfig()->percentAttriIds;
        if (!percent) return;
        if (const auto desc = LongDesc(info)) {
            // Formats the first attribute of a row. An ID in the percent list turns 0.05 into 5
            // percent with two decimals, other IDs print the plain value, and a row without
            // attributes gives "0".
            const auto attrText = [&percent](const UpSkillInfo& r) -> std::string {
                if (!r.attributes || r.attributes->empty()) return "0";
                const auto& a = r.attributes->front();
                const bool isPercent = std::find(percent->begin(), percent->end(), a.id) != percent->end();
                return isPercent ? FormatFunctions::Format("{0:p2}", a.value) : FormatFunctions::ToText(a.value);
            };
            if (rows.next) {
                const std::string both = desc->first + desc->second;
                if (single)
                    Set(skillDesc, FormatFunctions::Format(both, attrText(*rows.current), attrText(*rows.next)));
                else
                    Set(skillDesc, cur[1] == 0 || nxt[1] == 0 ? FormatFunctions::Format(both, A, C)
                                                              : FormatFunctions::Format(both, A, B, C, D));
                CostTexts(*rows.next);
            } else if (single) {
                // At the top level there is no next value, so only the part of the text before the
                // dash is used.
                Set(skillDesc, FormatFunctions::Format(desc->first, attrText(*rows.current)));
            } else {
                Set(skillDesc,
                    cur[1] != 0 ? FormatFunctions::Format(desc->first, A, B) : FormatFunctions::Format(desc->first, A));
            }
        }
    }
    // The two blocks take turns: the cost block while there is a next row, the top-level note when
    // there is none.
    SetShown(maxLvTran, rows.next == nullptr);
    SetShown(consumeTran, rows.next != nullptr);

    if (iconParent) {
        const auto tmpl = Child(gameObject(), info.skillFrame);
        const std::string name = (tmpl ? tmpl->name() : info.skillFrame) + "(Clone)";
        std::shared_ptr<engine::GameObject> copy;
        // Copies of other frames are hidden rather than destroyed, so going back to a skill with
        // the same frame reuses its copy.
        for (const auto& c : iconParent->children()) {
            c->SetActive(c->name() == name);
            if (c->name() == name) copy = c;
        }
        if (!copy) {
            if (!tmpl) return;
            copy = engine::GameObject::Instantiate(tmpl, iconParent);
            if (!copy) return;
        }
        // The detail panel has its own place for the key icons, filled below, so the item's own
        // key row is hidden.
        ShowChild(copy, "des", false);
        RefreshIcon(*s, copy, rows);
    }
    if (inputDetailParent) {
        if (KeysShown(info, rows.locked)) KeyIcons(*s, inputDetailParent, inputsInDetail);
        else
            for (const auto& c : inputDetailParent->children()) c->SetActive(false);
    }
    // Entry 32 labels the button for a skill still to be learned, entry 18 for one to be raised.
    Set(upOrLearnText, Text240(rows.locked ? 32 : 18));
    if (upBtn) {
        const int32_t level = RoleLevel();
        // Only levels decide whether the button can be pressed. Missing gold or points leave it
        // active, so that a press can tell the player what is lacking. A learned skill without a
        // next row disables it.
        upBtn->SetInteractable(rows.locked ? level >= rows.current->needLv && level >= info.unLockLv
                                           : rows.next && level >= rows.next->needLv);
        // The button is shared by all skills shown in this panel, so the listener of the previous
        // one must go, or a press would raise that skill too.
        upBtn->onClick.RemoveAllListeners();
        upBtn->onClick.AddListener([this, s] { OnUpClick(s); });
    }
}

void Window_Skill::OnUpClick(const SkillDataPtr& s) {
    if (!s || !s->pskill) return;
    // The rows are read again at the time of the press, because the skill may have changed since
    // the panel was drawn.
    const Rows rows = RowsOf(*s);
    if (rows.next) {
        // A locked skill pays for level 1, a learned one for the level above its own: at level 3
        // the row of level 4 is checked.
        const auto& cost = rows.locked ? rows.current : rows.next;
        if (cost) {
            if (cost->expendGold >= 0 && RoleInfoCoin() < cost->expendGold)
                return global::Module_Global::ShowMessage(Text240(24));
            if (FreePoints() < cost->expendSp) return global::Module_Global::ShowMessage(Text240(23));
        }
    }
    // Switched off while the request is under way, so a second press does not send another; the
    // success event switches it on again.
    if (upBtn) upBtn->SetInteractable(false);
    auto m = Module_Skill::instance();
    if (!m) return;
    // The skill and its locked state are kept for the reply. By then the skill counts as learned,
    // so the choice between the two effects could no longer be read from it.
    m->currentClickSkill = s;
    isLockUP = rows.locked;
    SetShown(effectUp, false);
    SetShown(effectLock, false);
    // The request takes a 16-bit ID, so skill IDs have to stay at or below 65535.
    m->SendUpSkillLv(static_cast<uint16_t>(s->pskill->skillId));
}

// The first entry belongs to SkillType 1, so index i asks for type i + 1.
void Window_Skill::RefreshRedPoints() {
    auto m = Module_Skill::instance();
    if (!m) return;
    for (std::size_t i = 0; i < uptipPoints.size(); ++i)
        SetShown(uptipPoints[i], m->GetCurrentTypeState(static_cast<SkillType>(i + 1)));
}

void Window_Skill::RefreshPoints() {
    auto m = Module_Skill::instance();
    if (!m || !m->skillInfo()) return;
    Set(sp_text, FormatFunctions::Format("{0}/{1}", m->skillInfo()->skillPoint, PointCap()));
    // An open detail panel also shows the free points and colours its costs by them, so it is
    // redrawn along with the counter.
    if (detail_panel && detail_panel->activeInHierarchy()) RefreshDetail(detaildata);
}

// Reacts to the module's events in two steps: a finished learn or raise gets its sound, message
// and effect first, and then the tab, red points and counter are redrawn for whichever event came.
void Window_Skill::_ME(core::ModuleEventOf<Module_Skill>& e) {
    // A hidden window ignores events; it calls UpdateSkillPanel on the module when it becomes
    // visible again.
    if (!actived()) return;
    auto m = Module_Skill::instance();
    if (!m) return;
    const std::string& name = e.moduleEvent;
    if (name == Module_Skill::EventUpdateSkillUp) {
        settings::AudioManager::PlaySound(settings::AudioInLogicInfo::audioConst()->clickToSucc);
        global::Module_Global::ShowMessage(Text240(22));
        // Has to come before RefreshDetail, which may disable the button again when the role level
        // is too low for the next row.
        if (upBtn) upBtn->SetInteractable(true);
        SetShown(isLockUP ? effectLock : effectUp, true);
        if (detail_panel && detail_panel->activeInHierarchy()) RefreshDetail(m->currentClickSkill);
    }
    if (name == Module_Skill::EventUpdateSkillPanel) {
        if (!toggles.empty()) {
            // Switching the first toggle on draws tab 0 through its listener. If it is on already
            // there is no change to report, so the tab is drawn directly.
            if (toggles[0]->isOn()) RefreshTab(0);
            else toggles[0]->SetIsOn(true);
        }
    } else {
        // Other events stay on the tab in view, so raising a skill does not send the player back
        // to the first one.
        RefreshCurrentTab();
    }
    RefreshRedPoints();
    RefreshPoints();
}

void Window_Skill::_ME(core::ModuleEventOf<player::Module_Player>& e) {
    if (!actived() || e.moduleEvent != player::Module_Player::EventPlayerCurrencyChanged) return;
    const auto* type = std::any_cast<items::CurrencySubType>(&e.param1);
    // Gold is the only currency in the skill costs, so changes to others need no redraw.
    if (!type || *type != items::CurrencySubType::Gold) return;
    RefreshCurrentTab();
    RefreshRedPoints();
}

void Window_Skill::OnRenderUpdate() {
    auto m = Module_Skill::instance();
    if (!m || !m->skillInfo() || !remainTime) return;
    // The countdown runs only below the point cap; at the cap or above it a fixed text takes its
    // place.
    if (m->skillInfo()->skillPoint < PointCap()) {
        // The count passes zero while the server's next report is on its way (a point spent at the cap, a late
        // answer): the window waits at zero for it.
        const int32_t seconds = std::max(0, m->remainTime());
        // 125 seconds give 2 and 5, shown as 02 and 05. The minutes wrap at 60, so whole hours do
        // not appear.
        const int32_t minutes = seconds / 60 % 60, rest = seconds % 60;
        remainTime->SetText(FormatFunctions::Format(Text240(38), FormatFunctions::Format("{0:D2}", minutes),
                                                    FormatFunctions::Format("{0:D2}", rest)));
    } else {
        remainTime->SetText(Text240(37));
    }
}

void Window_Skill::OnReturn() {
    ui::Window::OnReturn();
    // Drops the skill last shown, so a later points update has nothing to redraw; RefreshDetail
    // returns at once on null.
    detaildata.reset();
}

void Window_Skill::PoolReset() {
    // OnOpen and later presses fill these again. Clearing them here keeps a pooled window from
    // holding on to widgets and skill data of its last use.
    toggles.clear();
    uptipPoints.clear();
    inputsInMain.clear();
    inputsInDetail.clear();
    detaildata.reset();
    isLockUP = false;
    ui::Window::PoolReset();
}

}  // namespace growth
