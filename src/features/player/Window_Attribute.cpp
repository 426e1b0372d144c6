/*
 * Draws the role's attributes and lets unspent points be tried out on three base attributes before
 * anything is sent. When the page is shown, RefreshUiAttribute prints the module's figures and
 * keeps five of them as baselines, DefaultStata empties the draft (points, total, totalPoint), and
 * TakeWeapon reads the weapon's rates. Each plus or minus press changes the draft through
 * MovePoints, which previews the result on top of the baselines. Saving and resetting both pass
 * through a confirmation panel, and the module's answers come back in _ME. Where an answer changes
 * the attributes, baselines and draft have to be renewed together, or the preview would count
 * points twice.
 */
#include "features/player/Window_Attribute.h"

#include <algorithm>
#include <charconv>

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "combat/action/WeaponAttribute.h"
#include "core/Mathd.h"
#include "core/Logger.h"
#include "core/text/Format.h"
#include "features/global/Module_Global.h"
#include "features/items/Module_Equip.h"
#include "features/records/PropItemInfo.h"
#include "features/player/Module_Attribute.h"
#include "features/player/Module_Player.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Records.h"
#include "settings/AudioManager.h"
#include "settings/UISoundEffect.h"
#include "ui/UIDynamicImage.h"
#include "ui/widgets/Listeners.h"
#include "ui/Shown.h"
#include "ui/Parts.h"
#include "features/player/PlayerParts.h"

namespace player {

// When this returns an empty optional, GetFinallyValue applies the weapon's rate alone.
core::Hook<std::optional<Window_Attribute::Services::SuitEffects>()> Window_Attribute::Services::runeSuiteEffect{
    "Window_Attribute::Services::runeSuiteEffect"};
core::Hook<void(uint32_t diamonds)> Window_Attribute::Services::resetCost{"Window_Attribute::Services::resetCost"};

namespace {

// Text tables used beside configID: the first supplies the price format of the reset panel, the
// second the labels at the paths ending in "content".
constexpr int32_t kPriceText = 207, kInfoText = 260;

std::string Text(int32_t table, int32_t index) { return boot::ConfigText::GetDefalutString(table, index); }
void Toast(int32_t table, int32_t index) { global::Module_Global::ShowMessage(table, index); }

using ui::SetText;
template <class T>
void SetNumber(const std::shared_ptr<engine::Text>& t, const T& v) {
    SetText(t, util::FormatFunctions::Format("{0}", v));
}
// A number shown in a text; empty or unreadable reads 0.
int32_t ReadNumber(const std::shared_ptr<engine::Text>& t) {
    if (!t) return 0;
    const std::string& s = t->text();
    // from_chars leaves v alone when nothing parses or the number overflows, so the starting 0 is
    // the result in both cases. SavePoint relies on this: a row without drafted points has an
    // empty tentative text.
    int32_t v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}
using ui::SetShown;
int32_t Whole(const std::vector<double>& a) { return core::Mathd::ToInt32(First(a)); }

// Null before the player module exists or while it holds no record, so callers test it. The
// returned pointer shares ownership, which keeps the record alive for the length of a handler.
std::shared_ptr<net::PRoleInfo> Role() {
    auto p = Module_Player::instance();
    return p ? p->roleInfo() : nullptr;
}

// The labels the window sets once: (path, text table, index).
struct Label {
    const char* path;
    int32_t table, index;
};
// OnOpen skips a path that finds no object or no text component, without logging it, so a mistyped
// path shows up as a label that keeps its layout text.
constexpr Label kLabels[] = {
    {"bg/biaoti/text1", 212, 25},
    {"bg/biaoti/text2", 212, 26},
    {"qiannengdianshu/hanzi", 212, 27},
    {"center/1_Panel/middle/liliang/text", 212, 2},
    {"center/1_Panel/middle/jiqiao/text", 212, 3},
    {"center/1_Panel/middle/tizhi/text", 212, 4},
    {"center/1_Panel/middle/Text", 212, 24},
    {"right/ll_suxingkuang/liliang", 212, 2},
    {"right/jq_suxingkuang/jiqiao", 212, 3},
    {"right/tl_suxingkuang/tili", 212, 4},
    {"right/zd_frame/gj_shuxingkuang/demage", 212, 7},
    {"right/zd_frame/fanyuli_shuxingkuang/defence", 212, 8},
    {"right/zd_frame/bjsh_shuxingkuang/criticalchance", 212, 9},
    {"right/zd_frame/bjl_shuxingkuang/criticaldemage", 212, 10},
    {"right/zd_frame/smz_shuxingkuang/health", 212, 5},
    {"right/zd_frame/rx_shuxingkuang/resilience", 212, 11},
    {"right/zd_frame/cb_shuxingkuang/criticaldemage", 212, 15},
    {"right/zd_frame/tg_shuxingkuang/firm", 212, 14},
    {"right/zd_frame/gjsd_shuxingkuang/attackspeed", 212, 12},
    {"right/zd_frame/ydsd_shuxingkuang/movespeed", 212, 13},
    {"center/2_Panel/info/frame_Text", 212, 18},
    {"center/2_Panel/info/yongmukuang_frame/xiaofei_Text", 212, 19},
    {"center/2_Panel/info/equiped/Text", 212, 1},
    {"center/1_Panel/top/equipinfo", 200, 6},
    {"center/2_Panel/info/top/equipinfo", 200, 6},
    {"right/save/save_Text", 200, 4},
    {"right/ll_suxingkuang/content", kInfoText, 10},
    {"right/jq_suxingkuang/content", kInfoText, 11},
    {"right/tl_suxingkuang/content", kInfoText, 12},
    {"right/zd_frame/gj_shuxingkuang/content", kInfoText, 0},
    {"right/zd_frame/fanyuli_shuxingkuang/content", kInfoText, 1},
    {"right/zd_frame/smz_shuxingkuang/content", kInfoText, 2},
    {"right/zd_frame/cb_shuxingkuang/content", kInfoText, 3},
    {"right/zd_frame/tg_shuxingkuang/content", kInfoText, 4},
    {"right/zd_frame/bjl_shuxingkuang/content", kInfoText, 5},
    {"right/zd_frame/bjsh_shuxingkuang/content", kInfoText, 6},
    {"right/zd_frame/rx_shuxingkuang/content", kInfoText, 7},
    {"right/zd_frame/gjsd_shuxingkuang/content", kInfoText, 8},
    {"right/zd_frame/ydsd_shuxingkuang/content", kInfoText, 9},
};

// Both arrays are indexed by Base, as are m_rows, points, m_before and m_after, so their entries
// must stay in the order Power, Technique, Energy.
constexpr const char* kRowPaths[] = {"right/ll_suxingkuang/", "right/jq_suxingkuang/", "right/tl_suxingkuang/"};
constexpr const char* kPanelRows[] = {"liliang/", "jiqiao/", "tizhi/"};

}  // namespace

void Window_Attribute::Widgets(ui::WidgetBinder& b) {
    b(m_roleImage, "left/roleImage");
    b(m_hint, "bg/xiafangblack/xiafangwenzi");
    b(m_level, "button/level/lv_back/label");
    b(m_expBar, "button/level/exp/expbar/exp_back (1)");
    b(m_expBuff, "button/level/exp/buff");
    b(m_name, "button/name_back/text");
    b(m_pointsLeft, "qiannengdianshu/shuzi");
    b(m_pointsAnim, "qiannengdianshu");
    // One pass per Base value: i = 1 binds the buttons and texts under "right/jq_suxingkuang/" and
    // the before and after texts under "center/1_Panel/middle/jiqiao/".
    for (int i = 0; i < 3; ++i) {
        const std::string row = kRowPaths[i];
        b(m_rows[i].value, row + "yellow_text");
        b(m_rows[i].tentative, row + "greed_Text");
        b(m_rows[i].plus, row + "jiahao");
        b(m_rows[i].minus, row + "jianhao");
        const std::string panel = std::string("center/1_Panel/middle/") + kPanelRows[i];
        b(m_before[i], panel + "before");
        b(m_after[i], panel + "after");
    }
    b(m_attack, "right/zd_frame/gj_shuxingkuang/gj_Text");
    b(m_defense, "right/zd_frame/fanyuli_shuxingkuang/fyl_Text");
    b(m_knockRate, "right/zd_frame/bjl_shuxingkuang/bjl_Text");
    b(m_maxHp, "right/zd_frame/smz_shuxingkuang/smz_Text");
    b(m_knock, "right/zd_frame/bjsh_shuxingkuang/bjsh_Text");
    b(m_artifice, "right/zd_frame/rx_shuxingkuang/rx_Text");
    b(m_brutal, "right/zd_frame/cb_shuxingkuang/cb_Text");
    b(m_bone, "right/zd_frame/tg_shuxingkuang/tg_Text");
    b(m_attackSpeed, "right/zd_frame/gjsd_shuxingkuang/gjsd_Text");
    b(m_moveSpeed, "right/zd_frame/ydsd_shuxingkuang/ydsd_Text");
    b(m_resetBtn, "right/xidian");
    b(m_saveBtn, "right/save");
    b(m_resetPanel, "center/2_Panel");
    b(m_resetPrice, "center/2_Panel/info/yongmukuang_frame/remain");
    b(m_resetConfirm, "center/2_Panel/info/equiped");
    b(m_savePanel, "center/1_Panel");
    b(m_saveConfirm, "center/1_Panel/equiped");
    b(m_saveHint, "center/1_Panel/equiped/Text");
}

void Window_Attribute::OnOpen() {
    // Kept at 1 or more: a configured 0 would make holding a button do nothing, and a negative
    // value would swap plus and minus.
    if (const auto& config = boot::GeneralConfigInfo::defaultConfig()) changePoint = std::max(1, config->addPoint);
    SetShown(m_expBuff, false);
    const auto click = [this](const std::shared_ptr<engine::Button>& button, auto fn) {
        if (button) button->onClick.AddListener(fn, this);
    };
    // The handlers capture base and sign by value, because the loop variables are gone by the time
    // a button is pressed.
    for (int i = 0; i < 3; ++i) {
        const auto base = static_cast<Base>(i);
        click(m_rows[i].plus, [this, base] { MovePoints(base, 1); });
        click(m_rows[i].minus, [this, base] { MovePoints(base, -1); });
        // Held past the press delay: changePoint points a frame.
        for (const auto& held : {std::pair{m_rows[i].plus, 1}, std::pair{m_rows[i].minus, -1}})
            if (held.first)
                ui::EventTriggerListener::Get(held.first->gameObject())->onPress =
                    [this, base, sign = held.second](const std::shared_ptr<engine::GameObject>&) {
                        // changePoint is read when the press fires, not when the handler is made.
                        // With 5 configured, a held minus asks for -5 and MovePoints cuts that
                        // down to what the row still holds.
                        MovePoints(base, sign * changePoint);
                    };
    }
    click(m_expBuff, [] {
        if (auto p = Module_Player::instance()) p->ClickExpBtn();
    });
    click(m_saveBtn, [this] { SavePoint(); });
    click(m_saveConfirm, [this] { ConfirmSave(); });
    click(m_resetBtn, [this] { OpenReset(); });
    click(m_resetConfirm, [this] { ConfirmReset(); });
    for (const auto& l : kLabels) {
        auto go = gameObject()->Find(l.path);
        if (auto t = go ? go->GetComponent<engine::Text>() : nullptr) t->SetText(Text(l.table, l.index));
    }
}

void Window_Attribute::OnBecameVisible(bool, bool, const ui::WindowArgs&) {
    global::Module_Global::ShowGlobalLayerDefault(1, true);
    auto player = Module_Player::instance();
    auto bag = items::Module_Equip::instance();
    if (m_roleImage) {
        const auto weapon = bag ? items::PropItemInfo::Find(bag->weaponItemID()) : nullptr;
        // The image name is built from gender and weapon subtype: 1 and 2 give "attr_bg_1_2", and
        // without a known weapon the last part stays empty, as in "attr_bg_1_".
        const std::string sub = weapon ? std::to_string(weapon->subType) : std::string();
        ui::UIDynamicImage::LoadImage(m_roleImage->gameObject(),
                                      util::FormatFunctions::Format("attr_bg_{0}_{1}", player ? player->gender() : 0,
                                                                    sub),
                                      nullptr);
    }
    SetShown(m_resetPanel, false);
    SetShown(m_savePanel, false);
    RefreshUiAttribute();
    // Sets totalPoint from the role, which the counter, the plus and minus buttons and the reset
    // test below read, so it has to run before them.
    DefaultStata();
    const auto role = Role();
    if (!player || !role) return;
    SetText(m_name, role->roleName);
    SetNumber(m_level, static_cast<int32_t>(role->level));
    ShowPointsLeft(totalPoint);
    // ShowPointsLeft can turn these buttons on but does not turn them off; this call hides them
    // when there is nothing to spend.
    ShowPlusMinus(totalPoint >= 1);
    if (m_expBar) m_expBar->SetFillAmount(player->GetExpBarProgress());
    // Unspent points equal to three per level above the first are taken to mean that nothing is
    // spent, so there is nothing to reset. At level 10 with 27 unspent, 30 equals 27 + 3 and the
    // button hides; with 20 unspent, 30 differs from 23 and it shows.
    SetShown(m_resetBtn, role->level * 3 != totalPoint + 3);
    SetShown(m_expBuff, player->isHaveExpCard);
    TakeWeapon();
}

// Collects what the attack preview needs from the worn weapon. The fields are zeroed first, so
// each early return leaves neutral values instead of those of a weapon worn before.
void Window_Attribute::TakeWeapon() {
    weaponRate = weaponAddition = 0;
    weaponType = 0;
    auto bag = items::Module_Equip::instance();
    if (!bag) return;
    const auto item = items::PropItemInfo::Find(bag->weaponItemID());
    // Taken before the attribute row is looked up, so power still converts into attack when the
    // weapon has no such row.
    weaponRate = item ? item->powerCovertRate : 0.0f;
    const auto row = boot::ConfigManager::Get<action::WeaponAttribute>(bag->weaponItemID());
    if (!row) return;
    const auto& weapon = bag->weapon();
    const auto equip = weapon && weapon->growAttr ? weapon->growAttr->equipAttr : nullptr;
    // A weapon without growth data counts as one star. Stars start at 1 while the quality list
    // starts at 0, hence the range test and the star - 1 below.
    const int32_t star = equip ? equip->star : 1;
    if (star <= 0 || star > static_cast<int32_t>(row->quality.size())) return;
    const auto& level = row->quality[static_cast<std::size_t>(star - 1)];
    if (!level || !level->attributes || level->attributes->empty() || !level->attributes->front()) return;
    const auto& first = level->attributes->front();
    weaponType = first->type;
    // The highest star gets no addition. With five quality entries, star 4 takes the value of its
    // first attribute and star 5 takes 0, while weaponType is set for both.
    weaponAddition = star < static_cast<int32_t>(row->quality.size()) ? first->value : 0.0f;
}

// Turns the raw gain of the drafted points into the gain shown. With beginValue 100, weaponAddRate
// 0.5 and no suit effects, the result is 1.5 * 100 = 150.
double Window_Attribute::GetFinallyValue(uint16_t id, double beginValue, float weaponAddRate) const {
    const float rate = weaponAddRate + 1.0f;
    const auto suits = Services::runeSuiteEffect();
    if (!suits) return rate * beginValue;
    // The first entry of add type 1 or 2 that holds this attribute ID decides the result and ends
    // the search. Effects are not combined, so the order of the list matters.
    for (const auto& [addType, values] : *suits) {
        if (addType != 1 && addType != 2) continue;
        const auto it = values.find(id);
        if (it == values.end()) continue;
        const double v = it->second;
        // Add type 1 adds v as an amount. With v = 20, beginValue 100 and weaponAddRate 0.5,
        // weapon type 1 also adds the rate as an amount and gives 120.5; other weapon types
        // multiply, 1.5 * 120 = 180.
        if (addType == 1) return weaponType == 1 ? weaponAddRate + v + beginValue : rate * (v + beginValue);
        // Add type 2 treats v as a share. With v = 0.25 and the same figures, weapon type 1 gives
        // 0.5 + 1.25 * 100 = 125.5; other types sum the rates first, 1.75 * 100 = 175.
        return weaponType == 1 ? weaponAddRate + (v + 1) * beginValue : (weaponAddRate + v + 1) * beginValue;
    }
    return rate * beginValue;
}

// Changes the draft and the texts on the page; nothing is sent. A request that cannot be met in
// full is cut down, and one that cannot be met at all returns before anything is touched.
void Window_Attribute::MovePoints(Base base, int32_t n) {
    auto& row = m_rows[base];
    auto& own = points[base];
    int32_t v = ReadNumber(row.value), k = 0;
    if (n > 0) {
        if (total >= totalPoint) return;
        // With totalPoint 10 and 8 already placed, a held press asking for 5 places 2.
        k = std::min(totalPoint - total, n);
        own += k;
        v += k;
    } else {
        if (own <= 0 || totalPoint < own) return;
        k = std::min(own, -n);
        own -= k;
        v -= k;
        // k becomes the signed change, because the Technique branch below adds it to its
        // baselines: taking back 3 points must lower them by 3.
        k = -k;
    }
    total = points[Power] + points[Technique] + points[Energy];
    SetNumber(row.value, v);
    SetText(row.tentative, own != 0 ? std::to_string(own) : std::string());
    ShowPointsLeft(totalPoint - total);
    auto g = global::Module_Global::instance();
    const auto& system = g ? g->system() : nullptr;
    // Without the server's system record the conversion factors are 0, so the drafted points
    // contribute nothing to begin.
    const float powerToAttack = system ? system->powerToAttack : 0.0f,
                tenaciousToBrutal = system ? system->tenaciousToBrutal : 0.0f,
                energyToHp = system ? system->energyToHp : 0.0f;
    switch (base) {
        case Power: {
            // Computed from the whole draft and not from k, so repeated presses cannot pile up
            // rounding errors: 4 points with factors 2 and 1.5 give 12, however they were placed.
            const float begin = static_cast<float>(points[Power]) * powerToAttack * weaponRate;
            // The baseline keeps its fraction and the cast cuts off the sum: 100.6 plus 12.7 shows
            // 113. The 7 here, and the 15 and 5 below, are the attribute IDs looked up among the
            // suit effects.
            SetNumber(m_attack, static_cast<int32_t>(oldAttack + GetFinallyValue(7, begin, weaponAddition)));
            break;
        }
        case Technique: {
            // Defense and bone follow technique one for one, and here the baselines themselves
            // move. DefaultStata does not put them back, so whoever drops a draft must also run
            // RefreshUiAttribute.
            oldDefen += k;
            oldbone += k;
            SetNumber(m_defense, oldDefen);
            SetNumber(m_bone, oldbone);
            const float begin = static_cast<float>(points[Technique]) * tenaciousToBrutal;
            SetNumber(m_brutal, static_cast<int32_t>(oldBrutal + GetFinallyValue(15, begin, 0)));
            break;
        }
        case Energy: {
            const float begin = static_cast<float>(points[Energy]) * energyToHp;
            SetNumber(m_maxHp, static_cast<int32_t>(oldHp + GetFinallyValue(5, begin, 0)));
            break;
        }
    }
    ShowButtons();
}

// Plus stays usable while points remain to be placed, minus while its own row has drafted points,
// and the save button shows once the draft is not empty.
void Window_Attribute::ShowButtons() {
    for (int i = 0; i < 3; ++i) {
        if (m_rows[i].plus) m_rows[i].plus->SetInteractable(totalPoint >= 1 && total < totalPoint);
        if (m_rows[i].minus) m_rows[i].minus->SetInteractable(points[i] > 0);
    }
    SetShown(m_saveBtn, total != 0);
}

void Window_Attribute::ShowPlusMinus(bool shown) {
    for (auto& row : m_rows) {
        SetShown(row.plus, shown);
        SetShown(row.minus, shown);
    }
}

// Takes the count as a parameter because some callers run before totalPoint is renewed.
void Window_Attribute::ShowPointsLeft(int32_t left) {
    SetNumber(m_pointsLeft, left);
    // The plus and minus buttons stay visible here: when the last point has been placed, minus is
    // still needed to take points back.
    if (left < 1) {
        SetText(m_hint, Text(configID, 29));
        if (m_pointsAnim) m_pointsAnim->Play("ui_attribute_stop");
        return;
    }
    SetText(m_hint, Text(configID, 28));
    if (m_pointsAnim) {
        m_pointsAnim->SetEnabled(true);
        m_pointsAnim->Play("ui_attribute_normal");
    }
    ShowPlusMinus(true);
}

void Window_Attribute::RefreshUiAttribute() {
    auto attribute = Module_Attribute::instance();
    const auto& a = attribute ? attribute->attrInfo() : nullptr;
    if (!a) {
        // The texts and baselines of the previous refresh stay as they were in this case.
        core::Logger::LogError("player attr info is null");
        return;
    }
    SetNumber(m_rows[Power].value, Whole(a->power));
    SetNumber(m_rows[Technique].value, Whole(a->tenacious));
    SetNumber(m_rows[Energy].value, Whole(a->energy));
    SetNumber(m_attack, Whole(a->attack));
    SetNumber(m_defense, Whole(a->defense));
    SetNumber(m_maxHp, Whole(a->maxHp));
    SetNumber(m_brutal, Whole(a->brutal));
    SetNumber(m_bone, Whole(a->bone));
    // These five values are fractions shown as percentages with two decimals, so 0.125 reads as
    // 12.5 percent.
    const auto percent = [](const std::shared_ptr<engine::Text>& t, const std::vector<double>& v) {
        SetText(t, util::FormatFunctions::Format("{0:P2}", First(v)));
    };
    percent(m_knockRate, a->knockRate);
    percent(m_knock, a->knock);
    percent(m_artifice, a->artifice);
    percent(m_attackSpeed, a->attackSpeed);
    percent(m_moveSpeed, a->moveSpeed);
    // Baselines for MovePoints. Health, brutality and attack keep their fractions because
    // converted gains are added to them; defense and bone are whole because they move by whole
    // points.
    oldHp = First(a->maxHp);
    oldBrutal = First(a->brutal);
    oldAttack = First(a->attack);
    oldDefen = Whole(a->defense);
    oldbone = Whole(a->bone);
}

// Empties the draft and takes the unspent points from the role again. It leaves the value texts
// and the baselines alone, which is why its callers run RefreshUiAttribute just before it.
void Window_Attribute::DefaultStata() {
    const auto role = Role();
    totalPoint = role ? role->attrPoint : 0;
    points = {};
    total = 0;
    for (auto& row : m_rows) SetText(row.tentative, std::string());
    ShowButtons();
}

// Opens the confirmation panel with the values before and after; ConfirmSave does the sending.
void Window_Attribute::SavePoint() {
    auto attribute = Module_Attribute::instance();
    const auto& a = attribute ? attribute->attrInfo() : nullptr;
    if (!a) {
        core::Logger::LogError("player attr info is null");
        return;
    }
    SetShown(m_savePanel, true);
    SetText(m_saveHint, Text(configID, 16));
    // Read from the module and not from the rows, whose value texts already include the draft.
    const int32_t before[] = {Whole(a->power), Whole(a->tenacious), Whole(a->energy)};
    for (int i = 0; i < 3; ++i) {
        SetNumber(m_before[i], before[i]);
        // A base of 12 with a tentative text of "3" shows 15; an empty tentative text adds 0.
        SetNumber(m_after[i], before[i] + ReadNumber(m_rows[i].tentative));
    }
}

// The draft is kept after sending. EventAddSuccess clears it, while after EventAddFailed the
// points are still placed and can be changed or sent again.
void Window_Attribute::ConfirmSave() {
    SetShown(m_savePanel, false);
    if (auto attribute = Module_Attribute::instance())
        attribute->SendAddAttr(static_cast<uint16_t>(points[Power]), static_cast<uint16_t>(points[Technique]),
                               static_cast<uint16_t>(points[Energy]));
}

void Window_Attribute::OpenReset() {
    const auto role = Role();
    if (!role) return;
    auto g = global::Module_Global::instance();
    const auto& system = g ? g->system() : nullptr;
    // The price of the next reset is the entry for that reset wherever it stands in the list; without one, the
    // first entry's; without a list, none is known and the server prices it.
    const uint32_t next = role->resetTimes + 1;
    // Cleared first, so that a price from an earlier opening cannot remain when no list is
    // available.
    diamondPay = 0;
    if (system && !system->resetPrice.empty()) {
        const auto& list = system->resetPrice;
        // A role that has reset twice looks for the entry whose times is 3. List entries may be
        // null, here and in the fallback, where a null entry gives a price of 0.
        const auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p && p->times == next; });
        const auto& entry = it != list.end() ? *it : list.front();
        diamondPay = entry ? entry->price : 0;
    } else {
        core::Logger::LogWarning("Window_Attribute: no reset prices from the server");
    }
    SetText(m_resetPrice, util::FormatFunctions::Format(Text(kPriceText, 11), int32_t{diamondPay},
                                                        static_cast<int64_t>(role->diamond)));
    // The same test as for the reset button in OnBecameVisible: at level 10 with 27 points unspent
    // there is nothing to give back, so a toast replaces the panel.
    if (role->level * 3 - 3 != totalPoint) {
        SetShown(m_resetPanel, true);
        return;
    }
    Toast(configID, 21);
}

void Window_Attribute::ConfirmReset() {
    const auto role = Role();
    if (!role) return;
    // Uses the price found by OpenReset. An unknown price is 0 and passes, which leaves the
    // decision to the server.
    if (role->diamond < diamondPay) return Toast(kShopText, 21);
    // Reported when the request goes out, not when the server agrees to it.
    Services::resetCost(diamondPay);
    if (auto attribute = Module_Attribute::instance()) attribute->ResetAttr();
    SetShown(m_resetPanel, false);
}

void Window_Attribute::_ME(core::ModuleEventOf<Module_Attribute>& e) {
    // A closed page neither toasts nor counts: it reads the module afresh when it opens.
    if (!actived()) return;
    const std::string& name = e.moduleEvent;
    const auto role = Role();
    if (name == Module_Attribute::EventAddSuccess) {
        // Judged by the role's remaining points, since totalPoint still holds the old count until
        // DefaultStata runs.
        ShowPlusMinus(role && role->attrPoint > 0);
        Toast(configID, 33);
        RefreshUiAttribute();
        DefaultStata();
        // A successful save has spent at least one point, so a reset now has something to give
        // back.
        SetShown(m_resetBtn, true);
    } else if (name == Module_Attribute::EventAddFailed) {
        const auto reply = std::dynamic_pointer_cast<net::ScAddCustomAttr>(e.msg);
        // A message of another type gives 0, which shows neither toast.
        const int32_t result = reply ? reply->result : 0;
        if (result == 1) Toast(configID, 22);
        if (result == 2) Toast(configID, 23);
    } else if (name == Module_Attribute::EventLevelUp) {
        if (const auto up = std::dynamic_pointer_cast<net::ScRoleLevelUp>(e.msg))
            SetNumber(m_level, int32_t{up->level});
        // Takes the new count straight from the role because totalPoint is renewed two calls
        // later. A draft that was not saved is dropped by the level-up.
        ShowPointsLeft(role ? role->attrPoint : 0);
        RefreshUiAttribute();
        DefaultStata();
    } else if (name == Module_Attribute::EventResetAttributeSuceess) {
        if (const auto& audio = settings::AudioInLogicInfo::audioConst())
            settings::AudioManager::PlaySound(audio->clickToSucc);
        Toast(configID, 32);
        ShowPointsLeft(role ? role->attrPoint : 0);
        RefreshUiAttribute();
        DefaultStata();
        SetShown(m_resetBtn, false);
        // Keeps the local count in step, so that the next OpenReset looks up the following price:
        // after the first reset it searches for times 2.
        if (role) ++role->resetTimes;
    } else if (name == Module_Attribute::EventResetAttributeFailed) {
        // The shop's "not enough {0}" needs a currency name, which a reset refusal has not: its other refusals
        // have a sentence of the page's own.
        const auto* r = std::any_cast<int8_t>(&e.param1);
        // The pointer form of any_cast gives null for an absent or differently typed parameter,
        // which then falls through to the general refusal.
        if (r && *r == 1) Toast(kShopText, 21);
        else Toast(configID, kResetRefused);
    }
}

// Returns the page's own state to its declared defaults, so a reused page starts without the
// previous draft, price or weapon. changePoint stays 1 until OnOpen reads the configuration.
void Window_Attribute::PoolReset() {
    changePoint = 1;
    points = {};
    total = totalPoint = 0;
    oldHp = oldBrutal = oldAttack = 0;
    oldDefen = oldbone = 0;
    diamondPay = 0;
    weaponRate = weaponAddition = 0;
    weaponType = 0;
    Window::PoolReset();
}

}  // namespace player
