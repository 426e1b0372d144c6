/*
 * Fills the welfare window: a scrolling list of labels and, beside it, the one panel that fits the
 * chosen entry's type. OnOpen builds the data sources over lists owned by the module or by the
 * window, so later code refills those lists in place and asks the source to redraw. A choice runs
 * through Select, which stores the entry in the module, shows its panel and refreshes the labels'
 * hints. Claims and sign-ins go out through Module_Welfare, and their results come back as module
 * events in _ME, which redraws the parts concerned. The module instance can be absent, so it is
 * fetched and tested again in each handler.
 */
#include "features/welfare/Window_Welfare.h"

#include <algorithm>
#include <utility>

#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "core/Logger.h"
#include "core/text/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "features/global/Module_Announcement.h"
#include "features/global/Module_Global.h"
#include "features/items/ItemCells.h"
#include "features/records/PropItemInfo.h"
#include "features/items/Window_ItemTip.h"
#include "features/login/Module_TalkingData.h"
#include "features/player/Module_Player.h"
#include "ui/UIDynamicImage.h"
#include "ui/tween/TweenKinds.h"
#include "util/Parse.h"
#include "util/TextAsks.h"
#include "util/TimeDate.h"
#include "util/UiText.h"

namespace welfare {

namespace {

using util::UiTextFunctions;
using Object = Window_Welfare::Object;
using WT = WelfareType;

// The numbers passed here are positions inside the single text record kSignText, so reordering
// that record changes the window's wording; 3, 4 and 10, for example, are the three captions of a
// level reward's button.
std::string Sign(int32_t index) { return boot::ConfigText::GetDefalutString(Module_Welfare::kSignText, index); }
// The text at this index of record 700 is a format, and the value fills its placeholder.
std::string Table700(int32_t index, int64_t value) {
    return util::FormatFunctions::Format(boot::ConfigText::GetDefalutString(700, index), value);
}

// A null root, a path that finds nothing and a missing component all give null, so callers can
// chain lookups on optional parts of a row.
template <class T>
std::shared_ptr<T> Child(const Object& root, std::string_view path) {
    if (!root) return nullptr;
    const auto o = root->Find(path);
    return o ? o->GetComponent<T>() : nullptr;
}
Object ObjAt(const Object& root, std::string_view path) { return root ? root->Find(path) : nullptr; }
void Vis(const Object& o, bool on) {
    if (o) o->SetActive(on);
}
template <class T>
void Vis(const std::shared_ptr<T>& c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}
// Removes every listener before adding the new one. Pooled rows and SetTypePlane wire the same
// buttons again and again, and without the removal one tap would run each handler added so far,
// sending a claim several times.
void OnClick(const std::shared_ptr<engine::Button>& b, std::function<void()> f, const void* owner, const char* name) {
    if (!b) return;
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(std::move(f), owner, name);
}
Object RowOf(const Window_Welfare::Node& n) { return n ? n->gameObject() : nullptr; }
std::shared_ptr<Module_Welfare> M() { return Module_Welfare::instance(); }
bool Is(const Window_Welfare::Entry& e, WT t) { return e && e->type == static_cast<int8_t>(t); }
// The types whose whole reward is the first row of the entry. They are the same five types that
// SetTypePlane shows on m_firstPlane, so a new type on that panel has to be added in both places.
bool SingleReward(int8_t t) { return t == 1 || t == 6 || t == 12 || t == 13 || t == 15; }

void ItemTip(uint16_t type) {
    if (auto g = global::Module_Global::instance()) g->UpdateGlobalTip(type, true, false);
}

void SetCell(const Object& cell, const net::PItem2& item) {
    const auto info = boot::ConfigManager::Get<items::PropItemInfo>(item.itemTypeId);
    util::ItemCellFunctions::SetItemInfo(cell, info.get(), item.level, static_cast<int32_t>(item.num), false,
                                         item.star);
}

// A panel's picture; one that does not load is told, and the image stays empty.
void Picture(const Object& target, const std::string& name, bool nativeSize = false) {
    if (!target) return;
    ui::UIDynamicImage::LoadImage(
        target, name,
        [name](const auto&, const auto& texture) {
            // An empty name is not reported: an icon without a comma leaves the level-up frame
            // without a picture. The name is captured by value because the load may finish after
            // the caller's string is gone.
            if (!texture && !name.empty()) core::Logger::LogWarning("Window_Welfare: the picture {0} is missing", name);
        },
        nativeSize);
}

// The level-up panel's background and frame pictures of an `icon`: the names before and after its first comma, or
// the whole name and none.
std::pair<std::string, std::string> LevelUpPictures(const std::string& icon) {
    const auto comma = icon.find(',');
    if (comma == std::string::npos) return {icon, {}};
    // A second comma ends the frame name and the rest is ignored. For "bg,frame,x" the commas are
    // at 2 and 8, so the frame is the 8 - 2 - 1 = 5 characters after the first comma. With one
    // comma, npos as the length takes everything up to the end.
    const auto next = icon.find(',', comma + 1);
    return {icon.substr(0, comma), icon.substr(comma + 1, next == std::string::npos ? next : next - comma - 1)};
}

// Reports each diamond stack in the items to the analytics module; reasonIndex picks the reason
// from text record 247. Null items and items without a config record are passed over.
void ReportDiamonds(const std::vector<std::shared_ptr<net::PItem2>>& items, int32_t reasonIndex) {
    const auto td = login::Module_TalkingData::instance();
    if (!td) return;
    for (const auto& i : items) {
        const auto info = i ? boot::ConfigManager::Get<items::PropItemInfo>(i->itemTypeId) : nullptr;
        // Only the diamond currency: other kinds (a rune, an element) use subtype 2 for their own meaning.
        if (info && info->itemType == items::PropType::Currency &&
            info->subType == static_cast<int32_t>(items::CurrencySubType::Diamond)) {
            util::TextAsks::NotShown notShown;  // an analytics reason
            td->SaveDiamondGetToTD(i->num, boot::ConfigText::GetDefalutString(247, reasonIndex));
        }
    }
}

}  // namespace

// The paths are relative to the window's root and must match the prefab. The first panel has two
// buttons, get_Btn to claim and charge_Btn to go elsewhere, and SetFirstFlush shows one of them by
// the reward's state.
void Window_Welfare::Widgets(ui::WidgetBinder& b) {
    b(m_lableScroll, "checkBox");
    b(m_checkImg, "checkBox/viewport/content/check_Img");
    b(m_signPlane, "sign_Panel");
    b(datetime, "sign_Panel/date/date_Txt");
    b(m_signScroll, "sign_Panel/scrollView");
    b(m_signHeight, "sign_Panel/scrollView/highlight");
    b(m_continousPlane, "continuous_Panel");
    b(m_firstPlane, "firstFlush_Panel");
    b(m_cumulativePlane, "cumulative_Panel");
    b(m_levelUpPlane, "levelup_Panel");
    b(m_firstIcon, "firstFlush_Panel/bg/text_Img");
    b(m_continuousIcon, "continuous_Panel/bg/text01_Img");
    b(m_cumlativeIcon, "cumulative_Panel/bg/text01_Img");
    b(m_levelUpBgICon, "levelup_Panel/bg/titleBg_Img");
    b(m_levelUpICon, "levelup_Panel/bg/titleFrame_Img");
    b(m_firstTxt, "firstFlush_Panel/des_Txt");
    b(m_firstTime, "firstFlush_Panel/opentime_txt");
    b(m_firstScroll, "firstFlush_Panel/itemgroup");
    b(m_getBtn, "firstFlush_Panel/get_Btn");
    b(m_getBtnTxt, "firstFlush_Panel/get_Btn/charge_Txt");
    b(m_firstBtn, "firstFlush_Panel/charge_Btn");
    b(m_oneExpend, "firstFlush_Panel/numbertxt");
    b(m_threeExpend, "continuous_Panel/countNumber_Txt");
    b(m_continousTxt, "continuous_Panel/des_Txt");
    b(m_continousTime, "continuous_Panel/opentime_txt");
    b(m_continousScroll, "continuous_Panel/itemgroup");
    b(m_continousBtn, "continuous_Panel/charge_Btn");
    b(m_twoExpend, "cumulative_Panel/countNumber_Txt");
    b(m_cunlativeTxt, "cumulative_Panel/des_Txt");
    b(m_cunlativeTime, "cumulative_Panel/opentime_txt");
    b(m_cunlativeScroll, "cumulative_Panel/itemgroup");
    b(m_cunlativeBtn, "cumulative_Panel/charge_Btn");
    b(m_levleUpTxt, "levelup_Panel/des_Txt");
    b(m_levelUpTime, "levelup_Panel/countDown_Txt");
    b(m_fourExpend, "levelup_Panel/des2_Txt");
    b(m_levelUpScroll, "levelup_Panel/recommendList_ScrollView");
}

// ---- opening ----

void Window_Welfare::OnOpen() {
    // The highlight stays hidden until SetSignInfo meets a day in state 2 and moves it there.
    Vis(m_signHeight, false);
    const auto m = M();
    if (!m) return;
#if GAME_DEV_TOOLS
    m_flushMoney = Child<engine::Button>(gameObject(), "Button");
    m_money = Child<engine::InputField>(gameObject(), "InputField");
    m_moneyType = Child<engine::InputField>(gameObject(), "InputField (1)");
    Vis(m_flushMoney, true);
    Vis(m_money, true);
    Vis(m_moneyType, true);
    OnClick(
        m_flushMoney,
        [this] {
            // A field that is not in the prefab reads as 0.
            const auto read = [](const std::shared_ptr<engine::InputField>& in) {
                return in ? util::ParseFunctions::Parse<int32_t>(in->text()) : 0;
            };
            if (auto w = M()) w->SendFushMomey(read(m_moneyType), read(m_money));
        },
        this, "recharge");
#endif
    // The source works on the module's own setInfo, so a sign-in event needs no copying here, just
    // an update of the rows.
    m_signInfo = std::make_unique<ui::DataSource<std::shared_ptr<SignStateInfo>>>(
        m->setInfo, m_signScroll, [this](const Node& n, const auto& d) { SetSignInfo(n, d); },
        [this](const Node&, const auto& d) { OnSignClick(d); });
    m_labelShow = std::make_unique<ui::DataSource<Entry>>(
        m->m_allWeflarInfo, m_lableScroll,
        [this](const Node& n, const Entry& e) {
            const auto row = RowOf(n);
            const auto m = M();
            if (!row || !e || !m) return;
            const auto label = Child<engine::Text>(row, "label_Txt");
            UiTextFunctions::SetText(label, e->title);
            const bool chosen = m->m_chooseInfo && m->m_chooseInfo->id == e->id;
            // The rows share no toggle group (a pooled row shown again would take a group's choice back), so
            // the list keeps exactly the chosen row on, and a tap on a row's toggle chooses it as the row does.
            if (const auto toggle = LabelToggle(row)) {
                // Rows are reused for other entries, so the listener of the earlier entry has to
                // go before this one is added; otherwise one tap would try to choose both.
                toggle->onValueChanged.RemoveListener(this, "label");
                if (!chosen) toggle->SetIsOnWithoutNotify(false);
                // The toggle keeps this listener, and a shared pointer in it would keep the row
                // alive for as long as the listener exists. Once the row is gone, lock() gives
                // null, and the marking code accepts that.
                std::weak_ptr<engine::GameObject> weakRow = row;
                toggle->onValueChanged.AddListener(
                    [this, e, weakRow](bool on) {
                        // MarkLabel switches the toggle off and on by itself; those changes are
                        // not taps.
                        if (m_marking) return;
                        const auto m = M();
                        const bool chosenNow = m && m->m_chooseInfo && m->m_chooseInfo->id == e->id;
                        if (on && !chosenNow) return ChooseLabel(weakRow.lock(), e);
                        // Tapping the chosen row would switch its toggle off and leave no row on,
                        // so it is put back without raising another change.
                        if (!on && chosenNow)
                            if (const auto t = LabelToggle(weakRow.lock())) t->SetIsOnWithoutNotify(true);
                    },
                    this, "label");
            }
            // The chosen row is marked again at every refresh, so the marker also follows when the
            // list has changed and the row now sits elsewhere.
            if (chosen) {
                MarkLabel(row);
            } else if (label && !(label->color() == engine::Color::white())) {
                // A row reused from a selected label takes the plain colour back.
                if (auto tween = label->gameObject()->GetComponent<ui::TweenColor>()) tween->PlayReverse();
            }
            Vis(ObjAt(row, "hint"), UpdateHint(e));
        },
        [this](const Node& n, const Entry& e) { ChooseLabel(RowOf(n), e); });
    m_firstData = std::make_unique<ui::DataSource<std::shared_ptr<net::PItem2>>>(
        m_firstItems, m_firstScroll,
        [](const Node& n, const std::shared_ptr<net::PItem2>& i) {
            const auto row = RowOf(n);
            if (!row || !i) return;
            SetCell(row, *i);
            Vis(ObjAt(row, "get"), false);
            Vis(ObjAt(row, "light"), false);
        },
        [](const Node&, const std::shared_ptr<net::PItem2>& i) {
            if (i) ItemTip(i->itemTypeId);
        });
    // The three row lists share m_rows, which works because SetTypePlane shows one panel at a time
    // and that panel's rows are copied in when it is shown.
    const auto normal = [this](const Node& n, const Row& r) { SetNormalInfo(n, r); };
    const auto click = [this](const Node&, const Row& r) { SetNormalClick(r); };
    m_continousData = std::make_unique<ui::DataSource<Row>>(m_rows, m_continousScroll, normal, click);
    m_cunlativeData = std::make_unique<ui::DataSource<Row>>(m_rows, m_cunlativeScroll, normal, click);
    // This list has no row click: each level reward carries its own claim button and tip buttons,
    // wired in SetLevelReward.
    m_levelUpData = std::make_unique<ui::DataSource<Row>>(m_rows, m_levelUpScroll, [this](const Node& n, const Row& r) {
        SetLevelReward(n, r);
    });
    // The first panel has a single reward, so its claim goes out with the fixed index 1, whereas
    // the other lists send the row's own index.
    OnClick(
        m_getBtn,
        [] {
            if (auto w = M()) w->SendGetReward(1);
        },
        this, "claim");
    // These two buttons lead to the same window for every entry, so they are wired once.
    // m_firstBtn depends on the entry and is wired in SetTypePlane.
    for (const auto& b : {m_continousBtn, m_cunlativeBtn})
        OnClick(
            b, [] { ShowAsync("window_charge"); }, this, "charge");
    if (!boot::ConfigManager::Get<boot::ConfigText>(Module_Welfare::kSignText))
        core::Logger::LogError("this id can not find ");
    const auto root = gameObject();
    static constexpr std::pair<const char*, int32_t> kTexts[] = {
        {"sign_Panel/sign_In/sign_text", 1},
        {"sign_Panel/Date/Text", 0},
        {"firstFlush_Panel/charge_Btn/charge_Txt", 20},
        {"firstFlush_Panel/get_Btn/charge_Txt", 3},
        {"continuous_Panel/charge_Btn/charge_Txt", 2},
        {"cumulative_Panel/charge_Btn/charge_Txt", 2},
        {"daily_Panel/charge_Btn/charge_Txt", 2},
    };
    // Labels missing from the prefab are skipped. The claim caption set here is a starting value,
    // since SetFirstFlush rewrites it by the reward's state.
    for (const auto& [path, index] : kTexts)
        if (auto t = Child<engine::Text>(root, path)) UiTextFunctions::SetText(t, Sign(index));
}

void Window_Welfare::OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) {
    ui::Window::OnBecameVisible(oldState, forward, args);
    global::Module_Global::ShowGlobalLayerDefault(1, false);
    const auto now = util::TimeFunctions::GetServerLocalTime();
    UiTextFunctions::SetText(datetime, std::to_string(now.year) + "/" + std::to_string(now.month) + "/" +
                                           std::to_string(now.day));
    Vis(m_checkImg, false);
    const auto m = M();
    if (!m) return;
    if (m->m_allWeflarInfo->empty()) {
        core::Logger::LogError("no welfare info");
    } else {
        Vis(m_checkImg, true);
        // The first showing starts on the sign-in entry, if there is one. The flag is kept in the
        // module, so a later showing, even by a newly built window, takes the other branch.
        if (m->isfirst && m->m_signWefare) {
            m->isfirst = false;
            Select(m->m_signWefare);
            const auto at = m->IndexOf(m->m_signWefare->id);
            if (at >= 0 && m_lableScroll) m_lableScroll->ScrollToIndex(at, 0);
        } else {
            int32_t at = m->OpenInfoIndex;
            // An index outside the list falls back to the first entry, which exists because the
            // list was found non-empty above.
            if (at < 0 || at >= static_cast<int32_t>(m->m_allWeflarInfo->size())) at = 0;
            if (m_lableScroll) m_lableScroll->ScrollToIndex(at, 0);
            Select((*m->m_allWeflarInfo)[static_cast<std::size_t>(at)]);
        }
    }
    // The requested index counts for one showing; the next one starts at the first entry unless
    // somebody sets it again.
    m->OpenInfoIndex = 0;
}

// The sources go first, because they were built on these lists and their callbacks hold this
// window; then the window's own lists are emptied. OnOpen builds the sources anew.
void Window_Welfare::PoolReset() {
    m_labelShow.reset();
    m_signInfo.reset();
    m_firstData.reset();
    m_continousData.reset();
    m_cunlativeData.reset();
    m_levelUpData.reset();
    m_firstItems->clear();
    m_rows->clear();
    ui::Window::PoolReset();
}

// The toggle is on the row's parent, not on the row itself. A null row, a row without a parent or
// a parent without a toggle gives null.
std::shared_ptr<engine::Toggle> Window_Welfare::LabelToggle(const Object& row) {
    const auto parent = row && row->transform() ? row->transform()->parent() : nullptr;
    const auto holder = parent ? parent->gameObject() : nullptr;
    return holder ? holder->GetComponent<engine::Toggle>() : nullptr;
}

// Choosing the entry that is already chosen does nothing, so repeated taps do not rebuild the
// panel. Select comes before the marking because the label refresh inside it switches off every
// shown row whose id is not the chosen one.
void Window_Welfare::ChooseLabel(const Object& row, const Entry& entry) {
    const auto m = M();
    if (!m || !entry || (m->m_chooseInfo && m->m_chooseInfo->id == entry->id)) return;
    Select(entry);
    MarkLabel(row);
}

// Moves the shared marker to the row, switches its toggle on and tints its label. A null row
// changes nothing visible, which matters when a tapped row has been released in the meantime.
void Window_Welfare::MarkLabel(const Object& row) {
    const auto parent = row && row->transform() ? row->transform()->parent() : nullptr;
    const auto holder = parent ? parent->gameObject() : nullptr;
    const auto toggle = LabelToggle(row);
    // Held for the whole off-and-on sequence, so the row's listener does not answer the off step
    // by switching the toggle back on.
    m_marking = true;
    if (toggle) toggle->SetIsOn(false);
    const auto to = holder ? holder->rectTransform() : nullptr;
    const auto marker = m_checkImg ? m_checkImg->rectTransform() : nullptr;
    // The marker lies in the list's scrolling content, so it moves along with the rows. It glides
    // from where it is now to 4 units below the holder's position: with the holder at (0, -120) it
    // ends at (0, -124) after 0.15 seconds.
    if (to && marker) {
        const auto tween = m_checkImg->GetOrAddComponent<ui::TweenPosition>();
        tween->from = marker->anchoredPosition();
        tween->to = to->anchoredPosition() + engine::Vector2{0, -4};
        tween->toAsAdditive = false;
        tween->currentAsFrom = false;
        tween->duration(0.15f);
        tween->PlayForward();
    }
    if (toggle) toggle->SetIsOn(true);
    m_marking = false;
    const auto label = Child<engine::Text>(row, "label_Txt");
    // The tint plays just from its starting colour, so marking a row again at a refresh does not
    // restart it.
    if (auto tween = label ? label->gameObject()->GetComponent<ui::TweenColor>() : nullptr)
        if (label->color() == tween->from) tween->PlayForward();
}

// The choice is stored before anything is drawn, because both later steps read it: level rewards
// take their description from the chosen entry's type, and the label list compares ids with it.
void Window_Welfare::Select(const Entry& entry) {
    const auto m = M();
    if (!m || !entry) return;
    m->m_chooseInfo = entry;
    SetTypePlane(entry);
    LableClickHint(entry);
}

// ---- labels ----

bool Window_Welfare::UpdateHint(const Entry& entry) const {
    const auto m = M();
    if (!m || !entry) return false;
    const bool unseen = std::find(m->m_notClick.begin(), m->m_notClick.end(), entry->id) != m->m_notClick.end();
    // The sign-in entry has no claimable row to look for, so its hint stays until isget is set.
    // Any other entry keeps its hint while one of its rewards is in state 1, which means ready to
    // claim, even after the player has opened it.
    if (Is(entry, WT::Sign)) return unseen || !m->isget;
    return unseen ||
           std::any_of(entry->rewardid.begin(), entry->rewardid.end(), [](const Row& r) { return r && r->state == 1; });
}

void Window_Welfare::LableClickHint(const Entry& entry) {
    const auto m = M();
    if (!m) return;
    // The module is told first, so the hints are worked out after it has taken note of the visit.
    m->LookedAt(entry);
    if (m_labelShow) m_labelShow->UpdateItems();
}

// ---- panels ----

void Window_Welfare::SetTypePlane(const Entry& entry) {
    if (!entry) return;
    // Hiding all five panels first means that an unknown type, which reaches the default case,
    // leaves none of them on screen.
    for (const auto& p : {m_signPlane, m_firstPlane, m_continousPlane, m_cumulativePlane, m_levelUpPlane})
        Vis(p, false);
    // An earlier entry may have hidden its extra line, as types 1 and 6 do with m_oneExpend, so
    // the lines are shown again before the type decides.
    Vis(m_fourExpend, true);
    Vis(m_twoExpend, true);
    Vis(m_oneExpend, true);
    // The handler keeps just this number and not the entry. Types 12 and 13 replace the handler
    // further down, so this wiring has to come before the switch.
    const int32_t target = entry->interfaceID;
    OnClick(
        m_firstBtn,
        [target] {
            if (auto a = global::Module_Announcement::instance()) a->OpenWindow(target, -1);
        },
        this, "goto");
    const auto role = player::Module_Player::instance();
    switch (entry->type) {
        case 1:
        case 6:
        case 15:
            Vis(m_firstPlane, true);
            SetFirstFlush(entry);
            if (entry->type == 15) UiTextFunctions::SetText(m_oneExpend, Table700(9, entry->money));
            else Vis(m_oneExpend, false);
            // This must follow SetFirstFlush, which shows the button again whenever the reward is
            // in state 0.
            if (entry->type == 6) Vis(m_firstBtn, false);
            break;
        case 2:
            SetList(entry, m_continousPlane, m_continousTxt, m_continousTime, m_continousData);
            UiTextFunctions::SetText(m_threeExpend, Table700(0, entry->money));
            break;
        case 3:
        case 4:
            SetList(entry, m_cumulativePlane, m_cunlativeTxt, m_cunlativeTime, m_cunlativeData);
            // Type 3 shows the entry's achievemax and type 4 its money, each with its own text.
            UiTextFunctions::SetText(m_twoExpend,
                                     entry->type == 3 ? Table700(1, entry->achievemax) : Table700(2, entry->money));
            break;
        case 5:
            Vis(m_signPlane, true);
            if (m_signInfo) m_signInfo->UpdateItems();
            break;
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
        case 14:
        case 16:
        case 17: {
            SetLevelInfo(entry);
            // The value depends on the type: achievemax for 7 and 8, the player's level for 11 (0
            // without a player module), money for the rest. The text index is the type less 4, so
            // type 9 shows money with text 5 and type 11 the level with text 7. From type 14 on
            // the line is emptied.
            const int64_t v = entry->type == 7 || entry->type == 8 ? entry->achievemax
                              : entry->type == 11                  ? (role ? role->level() : 0)
                                                                   : entry->money;
            const int32_t index = entry->type - 4;
            UiTextFunctions::SetText(m_fourExpend, entry->type >= 14 ? std::string() : Table700(index, v));
            break;
        }
        case 12:
        case 13:
            Vis(m_firstPlane, true);
            SetFirstFlush(entry);
            Vis(m_oneExpend, true);
            UiTextFunctions::SetText(m_oneExpend, Table700(8, entry->money));
            // OnClick clears the earlier listener, so for these two types the button opens target
            // 15 instead of the entry's interfaceID.
            OnClick(
                m_firstBtn,
                [] {
                    if (auto a = global::Module_Announcement::instance()) a->OpenWindow(15, -1);
                },
                this, "goto");
            break;
        default: break;
    }
}

// Keeps, in their order, the items that suit the player's vocation. Null items and items without a
// config record drop out, so the result can be empty even when the input was not, and callers must
// test it before taking the front.
std::vector<std::shared_ptr<net::PItem2>> Window_Welfare::CheckProto(
    const std::vector<std::shared_ptr<net::PItem2>>& items) {
    const auto player = player::Module_Player::instance();
    const int32_t proto = player ? player->proto() : 0;
    std::vector<std::shared_ptr<net::PItem2>> out;
    for (const auto& i : items) {
        const auto info = i ? boot::ConfigManager::Get<items::PropItemInfo>(i->itemTypeId) : nullptr;
        if (info && info->IsValidVocation(proto)) out.push_back(i);
    }
    return out;
}

void Window_Welfare::SetFirstFlush(const Entry& entry) {
    if (!entry || entry->rewardid.empty() || !entry->rewardid.front()) return;
    Picture(m_firstIcon, entry->icon, true);
    UiTextFunctions::SetText(m_firstTxt, entry->introduce);
    // Both buttons start hidden and the claim button disabled, so each state below switches on
    // just what it needs: 0 shows the go-to button, 1 an enabled claim button, and any other state
    // the claim button still disabled, with the claimed caption.
    Vis(m_getBtn, false);
    if (m_getBtn) m_getBtn->SetInteractable(false);
    Vis(m_firstBtn, false);
    RemainTime(m_firstTime, entry->closetime);
    // The list is assigned through the pointer and not replaced, because m_firstData was built on
    // that very list.
    const auto& first = entry->rewardid.front();
    *m_firstItems = CheckProto(first->reward);
    if (m_firstData) m_firstData->UpdateItems();
    if (first->state == 0) {
        Vis(m_firstBtn, true);
    } else if (first->state == 1) {
        Vis(m_getBtn, true);
        if (m_getBtn) m_getBtn->SetInteractable(true);
        UiTextFunctions::SetText(m_getBtnTxt, Sign(3));
    } else {
        Vis(m_getBtn, true);
        UiTextFunctions::SetText(m_getBtnTxt, Sign(4));
    }
}

// Serves both the continuous and the cumulative panel; which picture gets the icon is decided by
// comparing the plane passed in, so a third panel would need its own branch there.
void Window_Welfare::SetList(const Entry& entry, const Object& plane, const std::shared_ptr<engine::Text>& desc,
                             const std::shared_ptr<engine::Text>& time, std::unique_ptr<ui::DataSource<Row>>& data) {
    Vis(plane, true);
    Picture(plane == m_continousPlane ? m_continuousIcon : m_cumlativeIcon, entry->icon);
    UiTextFunctions::SetText(desc, entry->introduce);
    RemainTime(time, entry->closetime);
    *m_rows = entry->rewardid;
    if (data) data->UpdateItems();
}

// The entry's icon holds two picture names here, for the background and the frame, where the other
// panels read it as one.
void Window_Welfare::SetLevelInfo(const Entry& entry) {
    Vis(m_levelUpPlane, true);
    const auto [background, frame] = LevelUpPictures(entry->icon);
    Picture(m_levelUpBgICon, background);
    Picture(m_levelUpICon, frame);
    UiTextFunctions::SetText(m_levleUpTxt, entry->introduce);
    RemainTime(m_levelUpTime, entry->closetime);
    *m_rows = entry->rewardid;
    if (m_levelUpData) m_levelUpData->UpdateItems();
}

void Window_Welfare::SetNormalInfo(const Node& node, const Row& row) {
    const auto cell = RowOf(node);
    if (!cell || !row) return;
    const auto valid = CheckProto(row->reward);
    if (valid.empty()) return;
    SetCell(cell, *valid.front());
    UiTextFunctions::SetText(Child<engine::Text>(cell, "date_Txt"), row->rewardname);
    // State 1 lights the cell as claimable and state 2 shows the claimed mark; in any other state
    // both are switched off, which also clears what a reused cell showed before.
    Vis(ObjAt(cell, "light"), row->state == 1);
    Vis(ObjAt(cell, "get"), row->state == 2);
}

// What a tap does follows the row's state: claimed tells so, claimable sends the claim with the
// row's own index, and anything else opens an item tip.
void Window_Welfare::SetNormalClick(const Row& row) {
    if (!row) return;
    // "Claimed", the row's own word for it.
    if (row->state == 2) return global::Module_Global::ShowMessage(Module_Welfare::kSignText, 4);
    if (row->state == 1) {
        if (auto w = M()) w->SendGetReward(row->index);
        return;
    }
    if (!row->reward.empty() && row->reward.front()) ItemTip(row->reward.front()->itemTypeId);
}

// Horizontal places for the filled slots, 110 apart and centred on 0: two slots lie at -55 and 55,
// three at -110, 0 and 110. It never returns more places than count, so the caller can use each
// position's index as a slot index.
std::vector<float> Window_Welfare::SlotPositions(int32_t count) {
    switch (count) {
        case 0: return {};
        case 1: return {0};
        case 2: return {-55, 55};
        case 3: return {-110, 0, 110};
        default: return {-165, -55, 55, 165};
    }
}

void Window_Welfare::SetLevelReward(const Node& node, const Row& row) {
    const auto cell = RowOf(node);
    const auto m = M();
    if (!cell || !row || !m || row->reward.empty()) return;
    UiTextFunctions::SetText(Child<engine::Text>(cell, "title_Txt"), row->rewardname);
    const auto btn = Child<engine::Button>(cell, "get_Btn");
    const auto btnText = Child<engine::Text>(cell, "get_Btn/get_Txt");
    // Caption and button agree on the state: 1 can be claimed and is the one state that enables
    // the button, 2 is claimed, and the rest take text 10.
    UiTextFunctions::SetText(btnText, Sign(row->state == 1 ? 3 : row->state == 2 ? 4 : 10));
    if (btn) btn->SetInteractable(row->state == 1);
    const int32_t index = row->index;
    OnClick(
        btn,
        [index] {
            if (auto w = M()) w->SendGetReward(index);
        },
        this, "claim");
    const auto content = ObjAt(cell, "content");
    if (!content) return;
    // A reused row may have shown more items before, so each slot is hidden and the ones needed
    // are switched on below.
    for (int i = 0; i < content->childCount(); ++i) Vis(content->GetChild(i), false);
    const auto player = player::Module_Player::instance();
    const int32_t proto = player ? player->proto() : 0;
    const auto desc = Child<engine::Text>(cell, "des_Txt");
    // Counts filled slots and not items looked at, so an item for another vocation leaves no gap.
    // With three items of which the first does not suit, filled ends at 2 and the slots are placed
    // at -55 and 55.
    int filled = 0;
    for (const auto& item : row->reward) {
        if (filled >= content->childCount()) break;
        const auto info = item ? boot::ConfigManager::Get<items::PropItemInfo>(item->itemTypeId) : nullptr;
        if (!info || !info->IsValidVocation(proto)) continue;
        const auto slot = content->GetChild(filled++);
        SetCell(slot, *item);
        Vis(slot, true);
        UiTextFunctions::SetText(desc, row->desc);
        Vis(desc, true);
        // These two types replace the row's own description, so they must come after it is set:
        // one puts in the row's count, the other its time as text, and a negative time hides the
        // line.
        if (Is(m->m_chooseInfo, WT::VictoryTimes))
            UiTextFunctions::SetText(desc, util::FormatFunctions::Format(Sign(21), row->count));
        if (Is(m->m_chooseInfo, WT::WaitTime)) {
            if (row->time < 0) Vis(desc, false);
            UiTextFunctions::SetText(desc, util::FormatFunctions::Format(
                                               Sign(22), util::TimeFunctions::GetTimeMarkedFromSec(row->time, true)));
        }
        // The tap comes later, so the handler keeps a copy of the item type and not the loop's
        // item.
        const uint16_t type = item->itemTypeId;
        OnClick(
            slot->GetComponent<engine::Button>(), [type] { ItemTip(type); }, this, "tip");
    }
    const auto xs = SlotPositions(filled);
    for (std::size_t i = 0; i < xs.size(); ++i)
        if (auto rt = content->GetChild(static_cast<int>(i))->rectTransform()) rt->SetAnchoredPosition({xs[i], 0});
}

// Shows the time left until closeTime. Zero means that there is no closing time and hides the
// text, as does a closing time already past.
void Window_Welfare::RemainTime(const std::shared_ptr<engine::Text>& text, int32_t closeTime) {
    if (!text) return;
    if (closeTime == 0) return Vis(text, false);
    Vis(text, true);
    const int64_t close = util::TimeFunctions::ToEpochSeconds(util::TimeFunctions::GetDateTime(closeTime, true));
    const int64_t now = util::TimeFunctions::ToEpochSeconds(util::TimeFunctions::GetServerLocalTime());
    if (now > close) return Vis(text, false);
    const int64_t span = close - now;
    // One unit is shown, the largest that fits, rounded down: 90000 seconds give 1 day, 7300 give
    // 2 hours and 150 give 2 minutes.
    if (span >= 86400) UiTextFunctions::SetText(text, util::FormatFunctions::Format(Sign(11), span / 86400));
    else if (span >= 3600) UiTextFunctions::SetText(text, util::FormatFunctions::Format(Sign(12), span / 3600));
    else if (span >= 60) UiTextFunctions::SetText(text, util::FormatFunctions::Format(Sign(13), span / 60));
}

// Renews just the chosen panel's countdown, without touching its rows or pictures, so it is cheap
// enough for a repeated time event.
void Window_Welfare::SetTime() {
    const auto m = M();
    const auto e = m ? m->m_chooseInfo : nullptr;
    if (!e) return;
    switch (e->type) {
        case 1:
        case 6:
        case 12: return RemainTime(m_firstTime, e->closetime);
        case 2: return RemainTime(m_continousTime, e->closetime);
        case 3:
        case 4: return RemainTime(m_cunlativeTime, e->closetime);
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
        case 17: return RemainTime(m_levelUpTime, e->closetime);
        default: return;
    }
}

// ---- sign-in ----

void Window_Welfare::SetSignInfo(const Node& node, const std::shared_ptr<SignStateInfo>& day) {
    const auto cell = RowOf(node);
    if (!cell || !day) return;
    if (day->wupin) SetCell(cell, *day->wupin);
    const auto signedMark = ObjAt(cell, "signed");
    if (!signedMark) {
        core::Logger::LogError("prefab is error");
        return;
    }
    // The effect is switched on first and off again for a signed day (state 1), so a reused cell
    // does not keep the look of the day it held before.
    const auto effect = ObjAt(cell, "quality/6/effectnode");
    Vis(effect, true);
    if (day->state == 1) {
        Vis(effect, false);
        Vis(signedMark, true);
    } else {
        Vis(signedMark, false);
    }
    if (day->state == 2 && m_signHeight) {
        // There is one highlight for the whole list, so it is moved into the cell of the state 2
        // day. Its position is set to zero afterwards to centre it on its new parent's anchor.
        m_signHeight->transform()->SetParent(cell->transform(), false);
        if (auto rt = m_signHeight->rectTransform()) rt->SetAnchoredPosition({0, 0});
        Vis(m_signHeight, true);
    }
}

void Window_Welfare::OnSignClick(const std::shared_ptr<SignStateInfo>& day) {
    const auto m = M();
    if (!m || !day) return;
    // Only the state 2 day can be signed, and only while isget is not set; after that a tap on it
    // does nothing. The other days open their item's tip.
    if (day->state == 2) {
        if (!m->isget) m->SendSign();
        return;
    }
    if (day->wupin) ItemTip(day->wupin->itemTypeId);
}

void Window_Welfare::SignSucced() {
    const auto m = M();
    // Hidden before the row is redrawn, because redrawing a day still in state 2 would show it
    // again.
    Vis(m_signHeight, false);
    // already is the index of the signed day in setInfo. The negative test has to come before the
    // cast, which would turn -1 into a huge index.
    if (!m || m->already < 0 || m->already >= static_cast<int32_t>(m->setInfo->size())) return;
    const auto& day = (*m->setInfo)[static_cast<std::size_t>(m->already)];
    if (!day || !day->wupin) return;
    items::Window_ItemTip::Show(Sign(19), std::vector{day->wupin});
    if (m_signInfo) m_signInfo->UpdateItem(m->already);
    ReportDiamonds({day->wupin}, 14);
}

// ---- claims ----

void Window_Welfare::SetNewPlane(const Entry& entry, int32_t index) {
    const auto m = M();
    if (!m) return;
    // With no entries left there is nothing to select, and front() below would be undefined on an
    // empty list; the labels are still redrawn so that they disappear.
    if (m->m_allWeflarInfo->empty()) {
        if (m_labelShow) m_labelShow->UpdateItems();
        return;
    }
    // While the chosen entry is still listed, a claim on another entry leaves the panel alone. For
    // the chosen one, a single-reward type is redrawn from the entry that came with the event and
    // the other types from the module's listed entry.
    if (m->m_chooseInfo && m->Find(m->m_chooseInfo->id)) {
        if (!entry || entry->id != m->m_chooseInfo->id) return;
        const auto listed = m->Find(entry->id);
        if (SingleReward(entry->type)) SetFirstFlush(entry);
        else if (listed) SetTypePlane(listed);
        (void)index;
        if (m_labelShow) m_labelShow->UpdateItems();
        return;
    }
    // The chosen entry is gone, or none was chosen, so the first one takes its place.
    Select(m->m_allWeflarInfo->front());
}

void Window_Welfare::TipSuccedShow(const std::vector<Row>& rows, int32_t index, int32_t type) {
    // The sign-in type has its own reward tip in SignSucced.
    if (type == 5 || rows.empty()) return;
    if (SingleReward(static_cast<int8_t>(type))) {
        if (!rows.front()) return;
        // The reward tip and the analytics show the granted counts (a repeated claim grants the same items).
        const auto valid = CheckProto(rows.front()->reward);
        ReportDiamonds(valid, 14);
        if (!valid.empty()) items::Window_ItemTip::Show(Sign(18), valid);
        return;
    }
    // Only rows carrying the claimed index are told, each with its items cut down to the player's
    // vocation. Diamonds from these rows are reported with reason 15, those of single rewards with
    // 14.
    for (const auto& r : rows) {
        if (!r || r->index != index) continue;
        const auto valid = CheckProto(r->reward);
        if (!valid.empty()) items::Window_ItemTip::Show(Sign(18), valid);
        ReportDiamonds(valid, 15);
    }
}

// After an entry closes, the first remaining one is chosen only if the chosen entry is no longer
// listed; otherwise the player stays where they are and just the labels are redrawn.
void Window_Welfare::SetClosePlane() {
    const auto m = M();
    if (!m) return;
    if (!m->m_allWeflarInfo->empty() && (!m->m_chooseInfo || !m->Find(m->m_chooseInfo->id)))
        Select(m->m_allWeflarInfo->front());
    if (m_labelShow) m_labelShow->UpdateItems();
}

// ---- module events ----

void Window_Welfare::_ME(core::ModuleEventOf<Module_Welfare>& e) {
    const auto& n = e.moduleEvent;
    const auto m = M();
    if (!m) return;
    const auto sameAsChosen = [&](const Entry& x) { return x && m->m_chooseInfo && x->id == m->m_chooseInfo->id; };
    // Null when the event carries another message or none; sameAsChosen then answers false, so the
    // panel is not rebuilt from it.
    const auto msgEntry = std::dynamic_pointer_cast<net::PWeflareInfo>(e.msg);
    if (n == Module_Welfare::EventSignData) {
        if (m_signInfo) m_signInfo->UpdateItems();
    } else if (n == Module_Welfare::EventSignResult) {
        SignSucced();
        if (m_labelShow) m_labelShow->UpdateItems();
    } else if (n == Module_Welfare::EventWelfareGetSucced) {
        // The pointer form of any_cast gives null on a type mismatch instead of throwing. The
        // event must carry exactly an Entry and an int32_t, or it is dropped here.
        const auto* copy = std::any_cast<Entry>(&e.param1);
        const auto* index = std::any_cast<int32_t>(&e.param2);
        if (!copy || !*copy || !index) return;
        SetNewPlane(*copy, *index);
        TipSuccedShow((*copy)->rewardid, *index, (*copy)->type);
    } else if (n == Module_Welfare::EventWelfareOpen) {
        if (m_labelShow) m_labelShow->UpdateItems();
    } else if (n == Module_Welfare::EventWelfareClose) {
        SetClosePlane();
    } else if (n == Module_Welfare::EventWelfareConclude || n == Module_Welfare::EventWelfareAllInfo) {
        if (m_labelShow) m_labelShow->UpdateItems();
        if (sameAsChosen(msgEntry)) {
            // The message is a new object with the same id, so the stored choice is replaced
            // before drawing; otherwise later events would go on reading the old entry's rows.
            if (n == Module_Welfare::EventWelfareAllInfo) m->m_chooseInfo = msgEntry;
            SetTypePlane(msgEntry);
        }
    } else if (n == Module_Welfare::EventWelfareMoneyChange) {
        if (sameAsChosen(msgEntry)) SetTypePlane(msgEntry);
    } else if (n == Module_Welfare::EventRemainTimeRresh) {
        SetTime();
    } else if (n == Module_Welfare::EventWaiteTimeRresh) {
        // Copies the chosen entry's rows into the shared list again, so the waiting times are
        // redrawn from its current values. The labels follow only when the event's first parameter
        // is true, as their hints depend on the rows' states.
        if (m->m_chooseInfo) *m_rows = m->m_chooseInfo->rewardid;
        if (m_levelUpData) m_levelUpData->UpdateItems();
        const auto* turned = std::any_cast<bool>(&e.param1);
        if (turned && *turned && m_labelShow) m_labelShow->UpdateItems();
    }
}

}  // namespace welfare
