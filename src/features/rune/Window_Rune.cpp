/*
 * Runs the rune screen in one of three views kept in m_whichType: the main view with worn runes
 * and a list per slot, the level-up view and the star-up view. Tabs, module events and finished
 * requests all lead to OnCheckBoxChange, which refills the one shared list for the current view,
 * so m_whichType must be set before a tab is switched. Clicks in the growth views collect material
 * ids in Module_Rune, and the preview of level, cost and bar is worked out here from running
 * totals. A confirmed growth goes to the server, and its answer comes back through the _ME
 * handlers, which reset the view. OnReturn steps back one layer at a time before it leaves the
 * screen.
 */
#include "features/rune/Window_Rune.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <iterator>
#include <map>
#include <string>

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ToggleGroup.h"
#include "features/global/Module_Global.h"
#include "features/forging/GrowAttributeInfo.h"
#include "features/items/ItemCells.h"
#include "features/items/Module_Cangku.h"
#include "features/items/Module_Equip.h"
#include "features/records/PropItemInfo.h"
#include "features/player/Module_Attribute.h"
#include "features/player/Module_Player.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Records.h"
#include "features/rune/RuneAttributeTip.h"
#include "features/rune/RuneConfigs.h"
#include "features/rune/RuneImages.h"
#include "ui/AtlasHelper.h"
#include "ui/UIDynamicImage.h"
#include "settings/AudioManager.h"
#include "settings/UISoundEffect.h"
#include "util/TextLookup.h"
#include "util/Util.h"
#include "util/UiText.h"
#include "ui/Parts.h"
#include "features/rune/RuneParts.h"

namespace rune {

namespace {

using util::UiTextFunctions;

// Six rune slots. Once OnOpen has run, index i in the tabs, tab pictures and worn slots stands for
// slot type i + 1, so a rune of subType 3 belongs to index 2.
constexpr int32_t kSlots = 6;
constexpr int32_t kPublicText = 200;
// The two name lists run in the same order, because OnOpen gives both captions of one tab the same
// text by index.
constexpr const char* kTabOn[kSlots] = {"oneImage", "twoImage", "threeImage", "fourImage", "fiveImage", "sixImage"};
constexpr const char* kTabOff[kSlots] = {"one_normal",  "two_normal",  "three_normal",
                                         "four_normal", "five_normal", "six_normal"};

using ui::Child;

// Off without notice, the way a hidden toggle is switched off.
void SwitchOff(const std::shared_ptr<engine::Toggle>& t) {
    if (!t) return;
    auto go = t->gameObject();
    SetOn(go, false);
    t->SetIsOnWithoutNotify(false);
    // The object ends up shown even if it was hidden before the call. OnReturn relies on this to
    // bring back the tabs a growth view has hidden.
    SetOn(go, true);
}

// Checks every link down to the rune attributes and lends a raw pointer into the item, so the item
// must be kept while the pointer is used. Null means the item has no rune data, which StarOf and
// LevelOf turn into 0.
const net::PRuneAttr* AttrOf(const PItemPtr& item) {
    return item && item->growAttr && item->growAttr->runeAttr ? item->growAttr->runeAttr.get() : nullptr;
}
int32_t StarOf(const PItemPtr& item) { return AttrOf(item) ? AttrOf(item)->star : 0; }
int32_t LevelOf(const PItemPtr& item) { return AttrOf(item) ? AttrOf(item)->level : 0; }

bool HoldsId(const std::vector<uint64_t>& ids, uint64_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

uint64_t IdOf(const std::any& a) {
    // The pointer form of any_cast gives null on another type instead of throwing. An id may
    // arrive signed or unsigned; anything else reads as 0.
    if (const auto* v = std::any_cast<uint64_t>(&a)) return *v;
    if (const auto* v = std::any_cast<int64_t>(&a)) return static_cast<uint64_t>(*v);
    return 0;
}

}  // namespace

std::vector<ui::ModuleHandlerInfo> Window_Rune::ModuleHandlers() {
    // Each module listed here has its own _ME overload below, and the two must be kept in step.
    return {UI_ME(Window_Rune, Module_Rune), UI_ME(Window_Rune, items::Module_Cangku),
            UI_ME(Window_Rune, player::Module_Attribute), UI_ME(Window_Rune, player::Module_Player)};
}

void Window_Rune::Widgets(ui::WidgetBinder& b) {
    b(view, "left/ScrollView");
    // These arrive in the order opposite to the slots, and OnOpen reverses them; code that uses an
    // index into typeToggles counts on that having happened.
    b.List(typeToggles, {"left/checkBox/checks"}, true);
    b.Array(typeImages, {"left/checkBox/normal/one_normal", "left/checkBox/normal/two_normal",
                         "left/checkBox/normal/three_normal", "left/checkBox/normal/four_normal",
                         "left/checkBox/normal/five_normal", "left/checkBox/normal/six_normal"});
    b(attributeGround, "right/attribute/attributeFrame");
    b(currentDressRect, "right/equipbackground/equip");
    // Slot k holds the rune of subType k + 1, so the order of these paths is part of the logic in
    // RefreshCurrentDress.
    b.Array(currentDressTrans,
            {"right/equipbackground/equip/1frame/wupin", "right/equipbackground/equip/2frame/wupin",
             "right/equipbackground/equip/3frame/wupin", "right/equipbackground/equip/4frame/wupin",
             "right/equipbackground/equip/5frame/wupin", "right/equipbackground/equip/6frame/wupin"});
    b(intentifyOrUp, "right/equipbackground/intensifyOrUp");
    b.List(updateToggles, {"right/equipbackground/intensifyOrUp/upToggles"}, true);
    b(intentifyPanel, "right/attribute/intensifyFrame");
    b(starUpPanel, "right/attribute/starUpFrame");
    b(upLevelBtn, "right/attribute/intensifyFrame/shengji");
    b(upStarBtn, "right/attribute/starUpFrame/sureBtn");
    b(evolveSuceessImage, "center/suceessEvolvePanel");
    b(evolveImage, "center/evolvePanel");
    b(evolveSureBtn, "center/evolvePanel/sure");
    b(fromStarsLevel, "right/attribute/starUpFrame/xingji/starNumberForm");
    b(toStarsLevel, "right/attribute/starUpFrame/xingji/starNumberTo");
    b(description, "right/attribute/starUpFrame/xingji/description");
    b(goldConsume, "right/attribute/starUpFrame/goldNumber");
    b(upStarCurrency, "right/attribute/starUpFrame/gold");
    b(beforeLv, "center/suceessEvolvePanel/dengji/Text");
    b(suceessLv, "center/suceessEvolvePanel/dengji/Text1");
    // There must be exactly four: the star-up code skips the material slots altogether when the
    // array has another size.
    b.Array(consumeWupins, {"right/attribute/starUpFrame/equip/equip_bg/bg1/wupin",
                            "right/attribute/starUpFrame/equip/equip_bg/bg2/wupin",
                            "right/attribute/starUpFrame/equip/equip_bg/bg3/wupin",
                            "right/attribute/starUpFrame/equip/equip_bg/bg4/wupin"});
    b(currentLevel, "right/attribute/intensifyFrame/qianghuakuang/Text");
    b(toLevel, "right/attribute/intensifyFrame/qianghuakuang/Text1");
    b(barParent, "right/attribute/intensifyFrame/jindutiao/barImage");
    // Four overlaid bar layers that successive levels use in turn; GetBarUp takes the level modulo
    // 4 as the index.
    b.Array(barColor, {"right/attribute/intensifyFrame/jindutiao/barImage/jindu",
                       "right/attribute/intensifyFrame/jindutiao/barImage/jindu(1)",
                       "right/attribute/intensifyFrame/jindutiao/barImage/jindu(2)",
                       "right/attribute/intensifyFrame/jindutiao/barImage/jindu(3)"});
    b(numerator, "right/attribute/intensifyFrame/jindutiao/fenzi");
    b(denominator, "right/attribute/intensifyFrame/jindutiao/fenmu");
    b(between, "right/attribute/intensifyFrame/jindutiao/fengefu");
    b(betweenText, "right/attribute/intensifyFrame/jindutiao/Text");
    b(changeAttributes, "right/attribute/intensifyFrame/attributeGrid");
    b(goldExpend, "right/attribute/intensifyFrame/Text1");
    b(upLvCurrency, "right/attribute/intensifyFrame/gold");
    b(upSurePanel, "center/Up3StarPanel");
    b(upSureBtn, "center/Up3StarPanel/sure");
    b(one_text, "left/checkBox/checks/oneImage/Text");
    b(one_normal_text, "left/checkBox/normal/one_normal/Text");
    b(two_text, "left/checkBox/checks/twoImage/Text");
    b(two_normal_text, "left/checkBox/normal/two_normal/Text");
    b(bigRunePanel, "showImage");
    b(suiteGrid, "right/attribute/attributeFrame/attributenormal");
    b(attributePanel, "right/attribute/attributeFrame/attributeChange");
    b(leftBtn, "right/attribute/attributeFrame/attributeChange/left");
    b(rightBtn, "right/attribute/attributeFrame/attributenormal/right");
    // The order must be that of kShownAttributes, since AddAttribute and SetTargetAttributeValue
    // use one index for both.
    b.Array(attributeValues, {"right/attribute/attributeFrame/attributeChange/shengminglikuang/Text",
                              "right/attribute/attributeFrame/attributeChange/gongjilikuang/Text",
                              "right/attribute/attributeFrame/attributeChange/fangyulikuang/Text",
                              "right/attribute/attributeFrame/attributeChange/baojishanghaikuang/Text",
                              "right/attribute/attributeFrame/attributeChange/baojilvkuang/Text",
                              "right/attribute/attributeFrame/attributeChange/renxingkuang/Text",
                              "right/attribute/attributeFrame/attributeChange/gongjisudukuang/Text",
                              "right/attribute/attributeFrame/attributeChange/yidongsudukuang/Text",
                              "right/attribute/attributeFrame/attributeChange/tiegukuang/Text",
                              "right/attribute/attributeFrame/attributeChange/canbaokuang/Text"});
    b(showBigImage, "right/equipbackground/intensifyOrUp/intensifyImage");
    b(bigView, "showImage/scrollView");
    b(runeName, "showImage/descreption1/name");
    b(effectNode, "showImage/effectnode");
    b(bigRuneImage, "showImage/bigImage");
    b(runeNameImage, "showImage/descreption1/Image");
    b(runeDescriptionText, "showImage/descreption1/descreption");
    b(twoDescriptionText, "showImage/descreption2/attributeSuit2_text");
    b(fourDescriptionText, "showImage/descreption2/attributeSuit4_text");
}

void Window_Rune::OnOpen() {
    // The source is tied to the vector behind m_list. ShowList therefore replaces the contents of
    // that vector and leaves the pointer alone.
    dataSource = std::make_unique<ui::DataSource<PItemPtr>>(
        m_list, view, [this](const auto& rt, const PItemPtr& r) { OnSetRuneItem(rt, r); },
        [this](const auto& rt, const PItemPtr& r) { OnClickRuneItem(rt, r); });
    // Each tab row is one choice.
    const auto groupOf = [this](std::string_view path) {
        auto go = Child(gameObject(), path);
        return go ? go->GetComponent<engine::ToggleGroup>() : nullptr;
    };
    const auto typeGroup = groupOf("left/checkBox"), upGroup = groupOf("right/equipbackground/intensifyOrUp/upToggles");
    for (const auto& t : typeToggles) {
        if (!t) continue;
        if (typeGroup) t->SetGroup(typeGroup);
        // The tabs start switched off without raising a change, and the listener comes after that;
        // the first list is requested later, by OnBecameVisible.
        SwitchOff(t);
        // The window may open again with the same widgets, and a listener left over would fill the
        // list twice for one change.
        t->onValueChanged.RemoveAllListeners();
        t->onValueChanged.AddListener([this](bool on) { OnCheckBoxChange(on); }, this, "OnCheckBoxChange");
    }
    // The toggles are met from the last tab to the first.
    std::reverse(typeToggles.begin(), typeToggles.end());
    if (auto runes = Module_Rune::instance()) runes->GetAllRuneList();
    // Emptied first, since a second opening would append to the old marks. A missing mark is
    // stored as null, so that index i still belongs to tab i.
    marks.clear();
    for (const auto& image : typeImages) {
        auto mark = image ? image->FindChild("mark") : nullptr;
        SetOn(mark, false);
        marks.push_back(mark);
    }
    for (const auto& t : updateToggles) {
        if (!t) continue;
        if (upGroup) t->SetGroup(upGroup);
        t->onValueChanged.RemoveAllListeners();
        t->onValueChanged.AddListener([this](bool on) { OnValueUpUp(on); }, this, "OnValueUpUp");
    }
    bigDataSource = std::make_unique<ui::DataSource<std::shared_ptr<items::PropItemInfo>>>(
        m_bigList, bigView, [this](const auto& rt, const auto& d) { OnSetBigRuneItem(rt, d); },
        [this](const auto& rt, const auto& d) { OnClickBigRune(rt, d); });
    // Both arrows run the same handler, which turns between the suit boxes and the attribute
    // values according to isOnClick.
    for (const auto& btn : {leftBtn, rightBtn}) {
        if (!btn) continue;
        btn->onClick.RemoveAllListeners();
        btn->onClick.AddListener([this] { OnOpenAttributePanel(); }, this, "OnOpenAttributePanel");
    }
    SetOn(bigRunePanel, false);
    if (evolveSuceessImage)
        if (auto btn = evolveSuceessImage->GetComponent<engine::Button>()) {
            btn->onClick.RemoveAllListeners();
            // The layout has no closing of its own: the click hides the screen as well.
            btn->onClick.AddListener(
                [this] {
                    SetOn(evolveSuceessImage, false);
                    global::Module_Global::ShowGlobalLayerDefault(1, true);
                },
                this, "OnSuccess");
        }
    const auto root = gameObject();
    UiTextFunctions::SetText(Child(root, "bg/title"), 9002, 10);
    for (int32_t i = 0; i < kSlots; ++i) {
        // Texts 4 to 9 name the six tabs. The growth views write other captions on the first two,
        // and OnReturn puts texts 4 and 5 back.
        UiTextFunctions::SetText(Child(root, std::string("left/checkBox/checks/") + kTabOn[i] + "/Text"),
                                 Module_Rune::kRuneText, 4 + i);
        UiTextFunctions::SetText(Child(root, std::string("left/checkBox/normal/") + kTabOff[i] + "/Text"),
                                 Module_Rune::kRuneText, 4 + i);
    }
    constexpr const char* kSuitBoxes = "right/attribute/attributeFrame/attributenormal/";
    for (const char* box : {"1_taozhuangkuang/", "2_taozhuangkuang/", "3_taozhuangkuang/"}) {
        const std::string at = std::string(kSuitBoxes) + box;
        // Each box has a dim label and a lit one on top, so the same words are written to both;
        // RefreshShowSuite later decides which of them is seen.
        for (const char* label : {"twoText", "twoText_active/Text"})
            UiTextFunctions::SetText(Child(root, at + label), Module_Rune::kRuneText, 2);
        for (const char* label : {"fourText", "fourText_active/Text"})
            UiTextFunctions::SetText(Child(root, at + label), Module_Rune::kRuneText, 3);
    }
    UiTextFunctions::SetText(Child(root, "right/attribute/starUpFrame/xingji/xingji_text"), Module_Rune::kRuneText, 10);
    UiTextFunctions::SetText(Child(root, "left/checkBox/checks/oneImage/materials"), Module_Rune::kRuneText, 12);
    UiTextFunctions::SetText(Child(root, "right/attribute/intensifyFrame/qianghuakuang/qianghuadengji"),
                             Module_Rune::kRuneText, 13);
    UiTextFunctions::SetText(betweenText, Module_Rune::kRuneText, 16);
    UiTextFunctions::SetText(Child(root, "center/Up3StarPanel/Text"), Module_Rune::kRuneText, 17);
    // Each attribute box's name label is named as the box without its ending "kuang".
    constexpr std::pair<const char*, int32_t> kAttributeNames[] = {{"shengmingli", 5}, {"gongjili", 7},
                                                                   {"fangyuli", 8},    {"baojishanghai", 9},
                                                                   {"baojilv", 10},    {"renxing", 11},
                                                                   {"gongjisudu", 12}, {"yidongsudu", 13},
                                                                   {"tiegu", 14},      {"canbao", 15}};
    for (const auto& [name, index] : kAttributeNames)
        UiTextFunctions::SetText(Child(root, std::string("right/attribute/attributeFrame/attributeChange/") + name +
                                                 "kuang/" + name),
                                 RuneAttributeTip::kAttributeText, index);
    for (const char* panel : {"center/Up3StarPanel/", "center/evolvePanel/"}) {
        UiTextFunctions::SetText(Child(root, std::string(panel) + "sure/Text"), kPublicText, 4);
        UiTextFunctions::SetText(Child(root, std::string(panel) + "background/top/equipinfo"), kPublicText, 6);
    }
    for (const char* caption : {"right/attribute/intensifyFrame/Text", "right/attribute/starUpFrame/xiaohao"})
        UiTextFunctions::SetText(Child(root, caption), kPublicText, 15);
    UiTextFunctions::SetText(Child(root, "right/attribute/intensifyFrame/shengji/Text"), Module_Rune::kRuneText, 42);
    UiTextFunctions::SetText(Child(root, "right/attribute/starUpFrame/sureBtn/Text"), Module_Rune::kRuneText, 43);
    UiTextFunctions::SetText(Child(root, "center/evolvePanel/Text"), Module_Rune::kRuneText, 18);
    UiTextFunctions::SetText(Child(root, "center/suceessEvolvePanel/dengji/dengjishangxain"), Module_Rune::kRuneText,
                             19);
    UiTextFunctions::SetText(Child(root, "center/suceessEvolvePanel/bg/description"), Module_Rune::kRuneText, 37);
    UiTextFunctions::SetText(Child(root, "center/suceessEvolvePanel/text"), kPublicText, 22);
    UiTextFunctions::SetText(Child(root, "center/equipTip/equip/Text"), kPublicText, 18);
    UiTextFunctions::SetText(Child(root, "center/equipTip/takeOff/Text"), kPublicText, 19);
}

void Window_Rune::OnBecameVisible(bool, bool, const ui::WindowArgs&) {
    auto runes = Module_Rune::instance();
    // A confirmation left from a window hidden some other way is not shown again.
    SetOn(evolveImage, false);
    SetOn(upSurePanel, false);
    if (!runes) return;
    runes->SendHistoryRune();
    runes->GetRefreshData(false);
    global::Module_Global::ShowGlobalLayerDefault(1, true);
    // A rune already chosen for growth, for example from another screen, opens the growth view at
    // once. OnReturn clears that choice, otherwise the next showing would land here again.
    if (runes->intentifyItem()) return OnIntentify(runes->intentifyItem());
    m_whichType = RuneInWhichPanel::Main;
    if (!typeToggles.empty()) SwitchTab(typeToggles[0]);
}

void Window_Rune::SwitchTab(const std::shared_ptr<engine::Toggle>& toggle) {
    if (!toggle) return;
    // Setting a toggle that is on already raises no change, so the handler is called directly to
    // refill the list. Note that this path runs OnCheckBoxChange, also for a toggle of the growth
    // tabs.
    if (toggle->isOn()) OnCheckBoxChange(true);
    else toggle->SetIsOn(true);
}

void Window_Rune::OnIntentify(const PItemPtr& item) {
    auto runes = Module_Rune::instance();
    if (!item || !runes) return;
    RefreshUpLevelPanel(item);
    // The picture is the first entry of the record's mesh list. It is loaded if its name is plain;
    // otherwise the button keeps the picture it had.
    if (const auto cfg = items::PropItemInfo::Find(item->itemTypeId); cfg && cfg->mesh && !cfg->mesh->empty())
        if (const auto& picture = (*cfg->mesh)[0]; showBigImage && IsPlainImageName(picture))
            ui::UIDynamicImage::LoadImage(showBigImage->gameObject(), picture, nullptr, false);
    // All growth tabs go off first, so that SwitchTab below really changes one and raises
    // OnValueUpUp. A tab still on would run OnCheckBoxChange instead, and the view would not be
    // set up.
    for (const auto& t : updateToggles) SwitchOff(t);
    SetOn(intentifyOrUp, true);
    const auto& exp = runes->expInfo();
    // The last row of the level table gives the highest level; 40 stands in while the table is
    // empty.
    const int32_t maxRow = !exp.empty() && exp.back() ? static_cast<int32_t>(exp.back()->ID) : 40;
    const int32_t level = LevelOf(item);
    // A rune below the cap of its star opens on levelling, one at the cap on star-up. With a cap
    // of 10 and a last row of 40, level 7 opens levelling and level 10 opens star-up, while level
    // 40 opens levelling again because the table has nothing above it.
    const bool levelUp = level < static_cast<int32_t>(runes->curMaxLv()) || level >= maxRow;
    const std::size_t tab = levelUp ? 0 : 1;
    if (tab < updateToggles.size() && updateToggles[tab]) SwitchTab(updateToggles[tab]);
    if (upLevelBtn) {
        upLevelBtn->onClick.RemoveAllListeners();
        upLevelBtn->onClick.AddListener([this] { OnUpLevel(); }, this, "OnUpLevel");
    }
    if (upStarBtn) {
        upStarBtn->onClick.RemoveAllListeners();
        upStarBtn->onClick.AddListener([this] { OnUpStarSure(); }, this, "OnUpStarSure");
    }
}

void Window_Rune::OnValueUpUp(bool isOn) {
    auto runes = Module_Rune::instance();
    // Switching within the group also raises a change for the tab that goes off; that call is
    // ignored. The method is also called directly with true after a successful growth, to rebuild
    // the tab that is open.
    if (!isOn || !runes) return;
    DefaultUpAndStar();
    const bool starTab = updateToggles.size() > 1 && updateToggles[1] && updateToggles[1]->isOn();
    const bool levelTab = !updateToggles.empty() && updateToggles[0] && updateToggles[0]->isOn();
    if (starTab) {
        const auto& stars = runes->starInfo();
        const int32_t lastStar = !stars.empty() && stars.back() ? static_cast<int32_t>(stars.back()->ID) : 0;
        // A rune at the last star cannot evolve. The player gets a message and is moved to the
        // level tab, whose own change then runs this method again.
        if (StarOf(runes->intentifyItem()) >= lastStar) {
            global::Module_Global::ShowMessage(Module_Rune::kRuneText, 34);
            if (!updateToggles.empty()) SwitchTab(updateToggles[0]);
            return;
        }
        // The material lists must be prepared before the view is set up, because
        // DefaultUpLvOrStarUp switches to the first tab and that reads them at once.
        runes->GetUpStarDic();
        DefaultUpLvOrStarUp(1);
    } else if (levelTab) {
        runes->GetUpLvDic();
        DefaultUpLvOrStarUp(2);
    }
}

void Window_Rune::DefaultUpAndStar() {
    SetOn(currentDressRect, false);
    SetOn(attributeGround, false);
    if (auto runes = Module_Rune::instance()) {
        // Both selections are emptied on each entry to a growth tab, so materials picked for one
        // kind of growth, or already spent, cannot be sent with the other.
        runes->swallowedIdList.clear();
        runes->evolveList.clear();
    }
}

void Window_Rune::DefaultUpLvOrStarUp(int32_t type) {
    // Type 1 is star-up and type 2 is levelling. The view is recorded before anything else, as the
    // tab switch further down chooses its list by it.
    m_whichType = type == 1 ? RuneInWhichPanel::Evolve : RuneInWhichPanel::Intentify;
    SetOn(intentifyPanel, type == 2);
    SetOn(starUpPanel, type == 1);
    if (type == 1) {
        indexForConsume = 0;
        if (consumeWupins.size() == 4)
            for (const auto& slot : consumeWupins) SetOn(slot, false);
        // The cost and the amount held are read before the panel is drawn, because
        // RefreshUpStarPanel prints the one and colours it by the other.
        ReadStarCost();
        if (auto runes = Module_Rune::instance()) RefreshUpStarPanel(runes->intentifyItem());
        UiTextFunctions::SetText(one_text, Module_Rune::kRuneText, 12);
        UiTextFunctions::SetText(one_normal_text, Module_Rune::kRuneText, 12);
    } else if (type == 2) {
        ReadLevelUpCost();
        UiTextFunctions::SetText(one_text, Module_Rune::kRuneText, 10);
        UiTextFunctions::SetText(one_normal_text, Module_Rune::kRuneText, 10);
        UiTextFunctions::SetText(two_text, Module_Rune::kRuneText, 11);
        UiTextFunctions::SetText(two_normal_text, Module_Rune::kRuneText, 11);
    }
    for (std::size_t i = 0; i < typeToggles.size(); ++i) {
        const auto& t = typeToggles[i];
        if (!t) continue;
        // The type doubles as the number of tabs the view needs: star-up keeps the first tab,
        // levelling the first two, and the rest are hidden.
        SetOn(t->gameObject(), static_cast<int32_t>(i) < type);
        // A hidden tab must not stay on, or OnCheckBoxChange could take it for the chosen one. It
        // is cleared without notice, so no list is filled for it.
        if (!t->gameObject()->activeInHierarchy()) t->SetIsOnWithoutNotify(false);
    }
    if (!typeToggles.empty()) SwitchTab(typeToggles[0]);
    for (std::size_t i = 0; i < typeImages.size(); ++i) SetOn(typeImages[i], static_cast<int32_t>(i) < type);
    RefreshGrowthButtons();
}

void Window_Rune::ResetListPosition() {
    if (!view) return;
    SetOn(view->gameObject(), false);
    SetOn(view->gameObject(), true);
    view->SetProgress(0.0f);
}

// Copies the given runes into the vector the list source reads, with null meaning an empty list.
// The caller's list is not kept, so it may be a local or an entry of the module's dictionary.
void Window_Rune::ShowList(const RuneList* list) {
    *m_list = list ? *list : RuneList{};
    if (dataSource) dataSource->UpdateItems();
}

void Window_Rune::OnCheckBoxChange(bool isOn) {
    auto runes = Module_Rune::instance();
    auto ware = items::Module_Cangku::instance();
    // The call for a tab going off does nothing. Events and OnReturn also call in with true to
    // refill the tab that is already chosen.
    if (!isOn || !runes) return;
    const auto on = [this](std::size_t i) {
        return i < typeToggles.size() && typeToggles[i] && typeToggles[i]->isOn();
    };
    switch (m_whichType) {
        case RuneInWhichPanel::Main:
            for (std::size_t i = 0; i < typeToggles.size() && i < kSlots; ++i) {
                if (!on(i)) continue;
                // lastToggleOn still names the tab shown before this one, so its "new" marks are
                // dropped now that the player has seen it. With tab 2 left behind, that is slot
                // type 3.
                if (ware) ware->RemveNewItem(static_cast<RuneType>(lastToggleOn + 1));
                lastToggleOn = static_cast<int32_t>(i);
                const auto key = static_cast<RuneType>(i + 1);
                if (runes->allRuneDic().count(key)) {
                    // A copy, because the reordering below must not change the module's own
                    // dictionary.
                    RuneList list = runes->allRuneDic().at(key);
                    // The guide's rune comes first, once.
                    if (const auto& force = runes->forceRune) {
                        // The forced rune is recognised by type, level and star together, since
                        // the request carries a description and not the id of one item.
                        const auto it = std::find_if(list.begin(), list.end(), [&](const PItemPtr& r) {
                            return r && r->itemTypeId == force->itemTypeId && LevelOf(r) == force->level &&
                                   StarOf(r) == force->star;
                        });
                        if (it != list.end()) std::rotate(list.begin(), it, it + 1);
                    }
                    // Cleared whether or not a rune matched, so the request affects one list and
                    // no later one.
                    runes->forceRune.reset();
                    // The module is given the list in the order shown, with any forced rune in
                    // front.
                    runes->currentRuneList(list);
                    ShowList(&list);
                } else {
                    ShowList(nullptr);
                }
                ResetListPosition();
            }
            for (std::size_t i = 0; i < marks.size(); ++i)
                SetOn(marks[i], ware && ware->TypeHint(static_cast<RuneType>(i + 1)));
            break;
        case RuneInWhichPanel::Intentify:
            // Changing the tab starts the selection afresh, so the preview must be reset with it;
            // otherwise the cost and bar would still count materials that are no longer chosen.
            runes->swallowedIdList.clear();
            RefreshUpLevelPanel(runes->intentifyItem());
            for (std::size_t i = 0; i < 2; ++i) {
                if (i < marks.size()) SetOn(marks[i], false);
                if (!on(i)) continue;
                // Here the two tabs read the dictionary under keys 0 and 1, unlike the main view,
                // where tab i reads key i + 1.
                const auto key = static_cast<RuneType>(i);
                const bool has = runes->UpLevelDic().count(key) > 0;
                if (has) runes->currentRuneList(runes->UpLevelDic().at(key));
                ShowList(has ? &runes->UpLevelDic().at(key) : nullptr);
                ResetListPosition();
            }
            break;
        case RuneInWhichPanel::Evolve:
            if (!on(0)) break;
            if (runes->UpStarDic().count(RuneType::All)) {
                RuneList list = runes->UpStarDic().at(RuneType::All);
                // The guide's types come first, in the guide's order.
                for (auto k = runes->excludeSortID.size(); k-- > 0;) {
                    // The walk goes from the last requested type to the first, because each match
                    // is moved to the very front. For requests A then B, B is moved first and A
                    // after it, which leaves A, B and then the others in their old order.
                    const auto type = runes->excludeSortID[k];
                    const auto it = std::find_if(list.begin(), list.end(),
                                                 [type](const PItemPtr& r) { return r && r->itemTypeId == type; });
                    if (it != list.end()) std::rotate(list.begin(), it, it + 1);
                }
                // The requests hold for one filling of the list; later refills use the module's
                // own order.
                runes->excludeSortID.clear();
                runes->currentRuneList(list);
                ShowList(&list);
            } else {
                ShowList(nullptr);
            }
            ResetListPosition();
            break;
    }
    RefreshGrowthButtons();
}

void Window_Rune::OnSetRuneItem(const std::shared_ptr<engine::RectTransform>& node, const PItemPtr& data) {
    auto cell = node ? node->gameObject() : nullptr;
    if (!cell || !data) return;
    const auto cfg = items::PropItemInfo::Find(data->itemTypeId);
    if (!cfg) return;
    util::ItemCellFunctions::SetItemInfo(cell, cfg.get(), LevelOf(data), 0, true, StarOf(data));
    auto runes = Module_Rune::instance();
    auto ware = items::Module_Cangku::instance();
    // The mark for new runes belongs to the main view; in the growth views the same cell shows
    // whether it is chosen as material.
    SetOn(cell->FindChild("new"), m_whichType == RuneInWhichPanel::Main && ware && ware->NewsProp(data->itemId));
    SetOn(cell->FindChild("lock"), data->isLock == 1);
    auto chosen = cell->FindChild("xuanzhong"), mask = cell->FindChild("intentifyImage");
    if (!chosen || !mask || !runes) return;
    switch (m_whichType) {
        case RuneInWhichPanel::Evolve:
            SetOn(chosen, HoldsId(runes->evolveList, data->itemId));
            // Once four materials are chosen, every other cell is covered, while the chosen four
            // stay open so they can be taken back. OnEvolveMaterial reads this cover to refuse
            // clicks, so it is more than decoration.
            SetOn(mask, runes->evolveList.size() >= 4 && !HoldsId(runes->evolveList, data->itemId));
            break;
        case RuneInWhichPanel::Intentify:
            SetOn(chosen, HoldsId(runes->swallowedIdList, data->itemId));
            // Levelling takes as many materials as the cap allows, so no cell is covered; the
            // limits are checked on the click.
            SetOn(mask, false);
            break;
        case RuneInWhichPanel::Main:
            SetOn(chosen, false);
            SetOn(mask, false);
            break;
    }
}

void Window_Rune::OnClickRuneItem(const std::shared_ptr<engine::RectTransform>& node, const PItemPtr& data) {
    auto runes = Module_Rune::instance();
    auto global = global::Module_Global::instance();
    if (!data || !runes) return;
    // In the growth views a click picks material. What follows applies to the main view, where it
    // opens the rune's tip.
    if (m_whichType == RuneInWhichPanel::Evolve) return OnEvolveMaterial(node, data);
    if (m_whichType == RuneInWhichPanel::Intentify) return OnSwallowMaterial(data);
    const auto& worn = runes->currentEquip();
    const auto cfg = items::PropItemInfo::Find(data->itemTypeId);
    if (Module_Rune::Contains(worn, data) &&
        std::any_of(worn.begin(), worn.end(), [&](const PItemPtr& r) { return r && r->itemId == data->itemId; })) {
        // The slot type gives the tab, so a click on a worn rune also lists the bag runes of the
        // same slot. Without a record the index is -1 and the tab stays as it is.
        const auto tab = cfg ? cfg->subType - 1 : -1;
        if (tab >= 0 && tab < static_cast<int32_t>(typeToggles.size())) SwitchTab(typeToggles[tab]);
        if (global) global->ShowRuneTip(nullptr, data, 1);
        return;
    }
    auto cell = node ? node->gameObject() : nullptr;
    auto fresh = cell ? cell->FindChild("new") : nullptr;
    // The first look at a new rune ends its mark, both in the warehouse module and on the cell, so
    // the list need not be refilled for it.
    if (fresh && fresh->activeSelf()) {
        if (auto ware = items::Module_Cangku::instance()) ware->RemveNewItem(data->itemId);
        SetOn(fresh, false);
    }
    if (!global) return;
    global->ShowRuneTip(data, nullptr, 1);
    // A bag rune is compared with the worn rune of the same slot type. The tip is first shown
    // alone and then, if there is such a rune, shown again with both.
    const auto same = std::find_if(worn.begin(), worn.end(), [&](const PItemPtr& r) {
        const auto c = r ? items::PropItemInfo::Find(r->itemTypeId) : nullptr;
        return c && cfg && c->subType == cfg->subType;
    });
    if (same != worn.end()) global->ShowRuneTip(data, *same, 1);
}

void Window_Rune::RefreshCurrentDress(const RuneList& currentDress) {
    // All slots are hidden first; a rune taken off since the last call thus disappears, and a slot
    // still hidden afterwards is known to be empty.
    for (const auto& slot : currentDressTrans) SetOn(slot, false);
    for (std::size_t p = 0; p < currentDress.size(); ++p) {
        const auto& r = currentDress[p];
        const auto cfg = r ? items::PropItemInfo::Find(r->itemTypeId) : nullptr;
        // k is the slot on the screen and p the place in the worn list, and the two need not
        // agree. A rune of subType 4 at place 0 is drawn in slot 3.
        const auto k = cfg ? cfg->subType - 1 : -1;
        if (k < 0 || k >= static_cast<int32_t>(currentDressTrans.size()) || !currentDressTrans[k]) continue;
        const auto& slot = currentDressTrans[k];
        SetOn(slot, true);
        util::ItemCellFunctions::SetItemInfo(slot, cfg.get(), 0, 0, true, StarOf(r));
        SetOn(slot->FindChild("quality"), false);
        SetOn(slot->FindChild("stars"), false);
        // The quality frame shown is drawn upright, whatever the cell's template left turned.
        if (const auto quality = slot->FindChild("qualityRune"))
            for (const auto& child : quality->children())
                if (child && child->activeSelf()) {
                    child->transform()->SetLocalEulerAngles(engine::Vector3{0, 0, 0});
                    break;
                }
        auto btn = slot->GetComponent<engine::Button>();
        // The cell may come without a button; one is added the first time and found again on later
        // calls.
        if (!btn) btn = slot->AddComponent<engine::Button>();
        btn->onClick.RemoveAllListeners();
        // The slot owns its button: a weak hold, so the listener keeps no cycle.
        btn->onClick.AddListener(
            [this, p, weak = std::weak_ptr<engine::GameObject>(slot)] {
                auto runes = Module_Rune::instance();
                auto cell = weak.lock();
                // The worn list may have changed by the time of the click, so the place is checked
                // again and the rune is read from the present list.
                if (!runes || !cell || p >= runes->currentEquip().size()) return;
                OnClickRuneItem(cell->GetComponent<engine::RectTransform>(), runes->currentEquip()[p]);
            },
            this, "OnClickRuneItem");
    }
    // An empty slot shows the bag runes of its type.
    for (std::size_t i = 0; i < currentDressTrans.size(); ++i) {
        const auto& slot = currentDressTrans[i];
        // A slot left hidden has no rune. Its frame, which is still visible, takes the click
        // instead and opens the tab of that slot.
        if (!slot || slot->activeSelf()) continue;
        auto parent = slot->parent();
        if (!parent) continue;
        auto btn = parent->GetComponent<engine::Button>();
        if (!btn) btn = parent->AddComponent<engine::Button>();
        btn->onClick.RemoveAllListeners();
        btn->onClick.AddListener(
            [this, i] {
                if (i < typeToggles.size()) SwitchTab(typeToggles[i]);
            },
            this, "OnEmptySlot");
    }
}

int32_t Window_Rune::SuitIndex(uint16_t suite) const {
    auto runes = Module_Rune::instance();
    if (!runes) return -1;
    const auto& all = runes->noneRepetitionRuneList;
    // The place is looked up in the module's list with one entry per suit. m_bigList is a copy of
    // that list, which is why the result can also be used as a row number of the gallery.
    const auto it = std::find_if(all.begin(), all.end(), [suite](const auto& d) { return d && d->suite == suite; });
    return it == all.end() ? -1 : static_cast<int32_t>(it - all.begin());
}

bool Window_Rune::Collected(const std::shared_ptr<items::PropItemInfo>& data) const {
    auto runes = Module_Rune::instance();
    if (!runes || !data) return false;
    // The record is matched by object and not by id, so data must be the very record the module
    // listed. One that is not listed counts as not collected.
    for (const auto& [entry, owned] : runes->refreshBigImageDic)
        if (entry == data) return owned;
    return false;
}

void Window_Rune::OnShowBigImagePanel() {
    auto runes = Module_Rune::instance();
    global::Module_Global::ShowGlobalLayerDefault(1, false);
    SetOn(bigRunePanel, true);
    const auto cfg =
        runes && runes->intentifyItem() ? items::PropItemInfo::Find(runes->intentifyItem()->itemTypeId) : nullptr;
    if (!cfg) return;
    // Chosen before the rows are refreshed, because each row compares its suit with bigIndex to
    // show the selection and fill the details.
    bigIndex = SuitIndex(cfg->suite);
    if (bigDataSource) bigDataSource->UpdateItems();
    // The index may be -1 for an unknown suit, and the gallery may still be empty if its data has
    // not arrived; neither is scrolled to.
    if (bigView && bigIndex >= 0 && bigIndex < static_cast<int32_t>(m_bigList->size()))
        bigView->ScrollToIndex(bigIndex, 0.4f);
}

void Window_Rune::OnSetBigRuneItem(const std::shared_ptr<engine::RectTransform>& node,
                                   const std::shared_ptr<items::PropItemInfo>& data) {
    auto cell = node ? node->gameObject() : nullptr;
    auto none = cell ? cell->FindChild("noImage") : nullptr, have = cell ? cell->FindChild("haveImage") : nullptr,
         box = cell ? cell->FindChild("selectBox") : nullptr;
    if (!none || !have || !box || !data) return;
    // Gives an empty name for an entry the record does not have, so a short mesh list needs no
    // separate checks below.
    const auto mesh = [&](std::size_t i) -> std::string {
        return data->mesh && i < data->mesh->size() ? (*data->mesh)[i] : std::string();
    };
    const bool collected = Collected(data);
    SetOn(none, !collected);
    SetOn(have, collected);
    // A collected suit draws entry 3 on its "have" image, an uncollected one entry 4 on its "none"
    // image.
    if (auto image = (collected ? have : none)->GetComponent<engine::Image>())
        ui::AtlasHelper::SetRune(image, mesh(collected ? 3 : 4));
    // The selected row also writes the large picture, name and texts, so the details change
    // whenever that row is refreshed.
    const bool selected = SuitIndex(data->suite) == bigIndex;
    SetOn(box, selected);
    if (!selected) return;
    if (effectNode)
        for (const auto& child : effectNode->children()) SetOn(child, false);
    if (bigRuneImage && IsPlainImageName(mesh(1))) ui::UIDynamicImage::LoadImage(bigRuneImage, mesh(1), nullptr, true);
    // The gallery effect is a child of the effect node named by the record; other names are left out.
    if (const auto effect = mesh(7); effectNode && IsPlainImageName(effect)) SetOn(effectNode->FindChild(effect), true);
    if (runeNameImage) ui::AtlasHelper::SetRune(runeNameImage, mesh(3));
    UiTextFunctions::SetText(runeName, data->itemName);
    if (const auto text = util::TextLookupFunctions::TryGetEntry(data->desc, 0))
        UiTextFunctions::SetText(runeDescriptionText, WithLineBreaks(*text));
    RuneAttributeTip::ShowSuiteWords(data->suite, twoDescriptionText, fourDescriptionText, false, false, true);
}

void Window_Rune::OnClickBigRune(const std::shared_ptr<engine::RectTransform>&,
                                 const std::shared_ptr<items::PropItemInfo>& data) {
    if (!data) return;
    // An uncollected suit is refused with a message, and the selection stays where it was.
    if (!Collected(data)) return global::Module_Global::ShowMessage(Module_Rune::kRuneText, 36);
    bigIndex = SuitIndex(data->suite);
    if (bigDataSource) bigDataSource->UpdateItems();
}

void Window_Rune::RefreshGrowthButtons() {
    // The star button needs both enough currency and no request under way, so call this after
    // changing starCostNumber, roleCurrency or evolveWaiting. The level button is handled apart,
    // in RefreshCoin.
    if (upStarBtn) upStarBtn->SetInteractable(roleCurrency >= starCostNumber && !evolveWaiting);
}

void Window_Rune::OnUpLevel() {
    auto runes = Module_Rune::instance();
    if (!runes || !runes->intentifyItem()) return;
    if (runes->swallowedIdList.empty()) return global::Module_Global::ShowMessage(Module_Rune::kRuneText, 33);
    if (roleCurrency < coinNumber) return global::Module_Global::ShowMessage(kPublicText, 9);
    // Disabled before the request goes out, so a second click cannot send the same materials
    // again. The success or failure event enables it once more.
    if (upLevelBtn) upLevelBtn->SetInteractable(false);
    runes->SendSwallowed(runes->intentifyItem()->itemId, runes->swallowedIdList);
}

void Window_Rune::RefreshUpLevelPanel(const PItemPtr& rune) {
    if (!AttrOf(rune)) return;
    // The preview restarts from the rune's real level. calculateLv must be set before GetFirstExp,
    // which draws the bar for it; swallowedExp and coinNumber return to 0 because nothing is
    // chosen yet.
    calculateLv = LevelOf(rune);
    UiTextFunctions::SetText(currentLevel, std::to_string(calculateLv));
    UiTextFunctions::SetText(toLevel, std::to_string(calculateLv));
    UiTextFunctions::SetText(goldExpend, "0");
    swallowedExp = 0;
    coinNumber = 0;
    if (const auto t = changeAttributes ? changeAttributes->transform() : nullptr)
        for (int i = 0; i < t->childCount(); ++i)
            if (const auto row = t->GetChild(i)) UiTextFunctions::SetText(Child(row->gameObject(), "Text1"), "");
    GetFirstExp(rune);
    RefreshChildrenAttribute(changeAttributes, rune);
}

void Window_Rune::GetFirstExp(const PItemPtr& rune) {
    auto runes = Module_Rune::instance();
    if (!runes || !AttrOf(rune)) return;
    const auto& table = runes->LevelTable(rune);
    const auto row = RowOf(table, LevelOf(rune));
    // expTotal is kept on the scale of the level table: the total at which the level begins plus
    // what the rune has gained since. With 500 in the row of its level and 120 gained, the preview
    // starts at 620. A missing row counts as 0.
    expTotal = Saturated(int64_t{row ? row->exp : 0} + AttrOf(rune)->expr);
    SetProgressBar(calculateLv, table, true, false);
}

void Window_Rune::OnSwallowMaterial(const PItemPtr& data) {
    auto runes = Module_Rune::instance();
    if (!runes) return;
    const auto& stars = runes->starInfo();
    if (!stars.empty() && stars.back() && calculateLv >= 0 && calculateLv >= static_cast<int64_t>(stars.back()->Lv))
        return global::Module_Global::ShowMessage(Module_Rune::kRuneText, 38);
    const auto rune = runes->intentifyItem();
    if (!rune || !AttrOf(rune)) return;
    // Two amounts are kept apart from here on: a is all the material gives, exp is what the
    // preview adds. If a material gives 300 and the rune lacks 200, the bar moves by 200 while the
    // cost is reckoned on 300.
    const uint32_t a = runes->GetCurSwallowExp(data);
    // The preview counts at most what the rune still lacks; the cost counts all the material gives.
    const uint32_t exp = std::min(a, runes->GetMaxExp(rune));
    const auto attributes = AttrOf(rune)->randAttrs;
    // A second click on a chosen material takes it back. This comes before the cap and lock checks
    // below, so reaching the star's cap does not prevent it.
    if (HoldsId(runes->swallowedIdList, data->itemId)) {
        // The amounts are unsigned, so a subtraction below zero would wrap to a huge cost; it
        // stops at 0 instead.
        swallowedExp = swallowedExp > a ? swallowedExp - a : 0;
        RefreshCoin();
        return SubRune(exp, attributes, data, runes->LevelTable(rune));
    }
    if (calculateLv >= static_cast<int64_t>(runes->curMaxLv()))
        return global::Module_Global::ShowMessage(Module_Rune::kRuneText, 31);
    if (data->isLock == 1) return global::Module_Global::ShowMessage(Module_Rune::kRuneText, 46);
    // Holds its own copies of the amounts, because it may run much later, from the confirmation
    // button.
    const auto take = [this, a, exp, attributes, data] {
        auto r = Module_Rune::instance();
        // Checked again at that moment: the material may have been chosen in the meantime, and
        // counting it twice would double its experience and cost.
        if (!r || HoldsId(r->swallowedIdList, data->itemId)) return;
        swallowedExp = Saturated(int64_t{swallowedExp} + a);
        RefreshCoin();
        AddRune(exp, attributes, data, r->LevelTable(r->intentifyItem()));
    };
    if (StarOf(data) < 3) return take();
    // A rune of three stars or more asks first; its cost counts only once the player confirms.
    SetOn(upSurePanel, true);
    ShowAttribute(Child(upSurePanel, "background"), data, false);
    if (!upSureBtn) return;
    // The button must confirm the rune asked about last; an earlier listener would add that
    // earlier rune as well.
    upSureBtn->onClick.RemoveAllListeners();
    upSureBtn->onClick.AddListener(
        [this, take] {
            // The layout has no closing of its own: the confirmation hides itself here.
            SetOn(upSurePanel, false);
            take();
        },
        this, "OnUpSure");
}

void Window_Rune::AddRune(uint32_t exp, const std::vector<std::shared_ptr<net::PItemRandomAttr>>& attributes,
                          const PItemPtr& material, const std::vector<std::shared_ptr<LevelExpInfo>>& table) {
    auto runes = Module_Rune::instance();
    if (!runes || !material) return;
    expTotal = Saturated(int64_t{expTotal} + exp);
    // The level follows from the total after the addition, so one material may raise the preview
    // by several levels.
    const int32_t newLv = runes->GetCurrentLv(runes->intentifyItem(), expTotal);
    SetProgressBar(newLv, table, false, true);
    if (newLv > calculateLv) {
        calculateLv = newLv;
        // The preview column is filled for the first random attribute alone, and just when the
        // level has really risen.
        if (!attributes.empty()) SetChildAddAttribute(attributes[0], FirstPreview(), calculateLv);
    }
    UiTextFunctions::SetText(toLevel, std::to_string(calculateLv));
    // The id goes in before the cell is redrawn, since the cell reads this list to decide whether
    // it shows as chosen.
    runes->swallowedIdList.push_back(material->itemId);
    RedrawCell(material->itemId);
}

void Window_Rune::SubRune(uint32_t exp, const std::vector<std::shared_ptr<net::PItemRandomAttr>>& attributes,
                          const PItemPtr& material, const std::vector<std::shared_ptr<LevelExpInfo>>& table) {
    auto runes = Module_Rune::instance();
    if (!runes || !material) return;
    // The counterpart of AddRune, with the unsigned total stopped at 0 instead of wrapping.
    expTotal = expTotal > exp ? expTotal - exp : 0;
    const int32_t newLv = runes->GetCurrentLv(runes->intentifyItem(), expTotal);
    SetProgressBar(newLv, table, false, false);
    if (newLv < calculateLv) {
        calculateLv = newLv;
        // Back at level 0 there is no growth to show and the preview text is emptied.
        if (calculateLv >= 1 && !attributes.empty()) SetChildAddAttribute(attributes[0], FirstPreview(), calculateLv);
        else UiTextFunctions::SetText(FirstPreview(), "");
    }
    UiTextFunctions::SetText(toLevel, std::to_string(calculateLv));
    // Removed before the redraw, or the cell would still be drawn as chosen.
    std::erase(runes->swallowedIdList, material->itemId);
    RedrawCell(material->itemId);
}

// The cost is the rate per point times all the experience the chosen materials give: at a rate of
// 2 and 300 points it is 600. Call it after every change of swallowedExp, and after the amount
// held has been read anew.
void Window_Rune::RefreshCoin() {
    // In single precision.
    coinNumber = Truncated(upLvNumBase * static_cast<float>(swallowedExp));
    const std::string shown = std::to_string(coinNumber);
    UiTextFunctions::SetText(goldExpend,
                             roleCurrency < coinNumber ? boot::GeneralConfigInfo::GetColorString(shown, 0) : shown);
    // With nothing chosen the cost is 0 and the button stays enabled; OnUpLevel then answers with
    // a message.
    if (upLevelBtn) upLevelBtn->SetInteractable(roleCurrency >= coinNumber);
}

std::shared_ptr<engine::Image> Window_Rune::GetBarUp(int32_t lv) const {
    // Adding 4 and taking the remainder again keeps the index in 0 to 3 for negative numbers too.
    // Level 5 uses layer 1 and the level below it layer 0; at level 0 the layer below is number 3,
    // from -1.
    return barColor.size() == 4 ? barColor[static_cast<std::size_t>(((lv % 4) + 4) % 4)] : nullptr;
}

std::shared_ptr<engine::Image> Window_Rune::GetBarBottom(int32_t lv) const { return GetBarUp(lv - 1); }

void Window_Rune::SetProgressBar(int32_t newLv, const std::vector<std::shared_ptr<LevelExpInfo>>& table, bool,
                                 bool isAddRune) {
    auto runes = Module_Rune::instance();
    // Every layer starts full; the steps below then empty or partly fill the ones that need it.
    for (const auto& layer : barColor)
        if (layer) layer->SetFillAmount(1.0f);
    // Below the cap of its star the rune shows its progress in numbers. At the cap there is
    // nothing left to count, so a full bar and a fixed text take their place.
    if (runes && newLv < static_cast<int64_t>(runes->curMaxLv())) {
        for (const auto& t : {numerator, denominator, between})
            if (t) SetOn(t->gameObject(), true);
        if (betweenText) SetOn(betweenText->gameObject(), false);
        const auto now = RowOf(table, newLv), next = RowOf(table, int64_t{newLv} + 1);
        // Both numbers are relative to the start of the level. With a total of 620, a level
        // starting at 500 and the next at 800, they read 120 and 300. Signed 64-bit arithmetic
        // keeps a difference below zero from wrapping.
        UiTextFunctions::SetText(numerator,
                                 now ? std::to_string(int64_t{expTotal} - int64_t{now->exp}) : std::string());
        UiTextFunctions::SetText(denominator,
                                 now && next ? std::to_string(int64_t{next->exp} - int64_t{now->exp}) : std::string());
        // The order matters: each call moves its layer to the end of the siblings, where it is
        // drawn last, and the partly filled layer has to lie over the full one of the level below.
        SetDownBar(newLv);
        SetUpBar(newLv, now, next);
    } else {
        if (const auto top = GetBarUp(newLv)) {
            if (const auto go = top->gameObject()) go->SetAsLastSibling();
            top->SetFillAmount(1.0f);
        }
        for (const auto& t : {numerator, denominator, between})
            if (t) SetOn(t->gameObject(), false);
        if (betweenText) SetOn(betweenText->gameObject(), true);
    }
    if (isAddRune)
        if (const auto& audio = settings::AudioInLogicInfo::audioConst())
            settings::AudioManager::PlaySound(audio->sliderToFull);
}

void Window_Rune::SetDownBar(int32_t lv) {
    if (lv < 1) {
        // Below level 1 there is no earlier level to show underneath, so all layers are emptied
        // and just the progress layer is seen.
        for (const auto& layer : barColor)
            if (layer) layer->SetFillAmount(0.0f);
        return;
    }
    if (const auto bottom = GetBarBottom(lv)) {
        if (const auto go = bottom->gameObject()) go->SetAsLastSibling();
        bottom->SetFillAmount(1.0f);
    }
}

void Window_Rune::SetUpBar(int32_t lv, const std::shared_ptr<LevelExpInfo>& now,
                           const std::shared_ptr<LevelExpInfo>& next) {
    const auto top = GetBarUp(lv);
    if (!top) return;
    if (const auto go = top->gameObject()) go->SetAsLastSibling();
    // Without both rows, or with an empty span, the level shows no progress.
    const double span = now && next ? double(next->exp) - double(now->exp) : 0.0;
    const double done = now ? double(expTotal) - double(now->exp) : 0.0;
    // The fill is the share of the level already gained, held between 0 and 1: 120 of 300 gives
    // 0.4. The clamp covers a total outside the span of the level.
    top->SetFillAmount(span > 0 ? static_cast<float>(std::clamp(done / span, 0.0, 1.0)) : 0.0f);
}

std::shared_ptr<engine::Text> Window_Rune::FirstPreview() const {
    // The preview is the "Text1" label of the first attribute row. A grid without rows gives null,
    // which the callers pass on as the target.
    const auto t = changeAttributes ? changeAttributes->transform() : nullptr;
    const auto row = t && t->childCount() > 0 ? t->GetChild(0) : nullptr;
    const auto text = row ? Child(row->gameObject(), "Text1") : nullptr;
    return text ? text->GetComponent<engine::Text>() : nullptr;
}

void Window_Rune::SetChildAddAttribute(const std::shared_ptr<net::PItemRandomAttr>& attribute,
                                       const std::shared_ptr<engine::Text>& target, int32_t lv) {
    auto runes = Module_Rune::instance();
    const auto grow = attribute ? boot::ConfigManager::Get<forging::GrowAttributeInfo>(attribute->itemAttrId) : nullptr;
    if (!grow || !runes) return;
    // Taken as double, so that the formulas below neither truncate nor wrap.
    const double cur = LevelOf(runes->intentifyItem());
    double value = 0;
    if (attribute->itemAttrType == 1) {
        if (grow->growType == 2) {
            // The present value already contains the growth of the present level, so it is divided
            // out and applied anew for lv. With a growth of 0.1, level 5, a preview level of 10
            // and a value of 30, the base is 1.5 and the result is 2 x 30 / 1.5 = 40.
            const double base = cur * grow->growValue + 1;
            value = base == 0 ? 0 : (lv * grow->growValue + 1) * attribute->attrVal / base;
        } else if (grow->growType == 1) {
            // Growth by a fixed amount needs no base: with a growth of 2, going from level 5 to 10
            // gives 10.
            value = grow->growValue * (lv - cur);
        }
    }
    // Nothing to show, or a result that is not a finite number because of unusual table values,
    // leaves the preview empty.
    if (value == 0 || !std::isfinite(value)) return UiTextFunctions::SetText(target, "");
    UiTextFunctions::SetText(target, "+" + util::Util::Format(IsRate(grow->attrId) ? "{0:P2}" : "{0:F2}", value));
}

void Window_Rune::RefreshChildrenAttribute(const std::shared_ptr<engine::GameObject>& grid, const PItemPtr& rune) {
    const auto* a = AttrOf(rune);
    const auto t = grid ? grid->transform() : nullptr;
    if (!t || !a) return;
    for (int i = 0; i < t->childCount(); ++i) {
        const auto child = t->GetChild(i);
        const auto row = child ? child->gameObject() : nullptr;
        const auto k = static_cast<std::size_t>(i);
        // Rows beyond the rune's attributes are hidden, and rows hidden for an earlier rune come
        // back. The layout's own rows set the limit; none are created here.
        SetOn(row, k < a->randAttrs.size());
        const auto& attr = k < a->randAttrs.size() ? a->randAttrs[k] : nullptr;
        const auto grow = attr ? boot::ConfigManager::Get<forging::GrowAttributeInfo>(attr->itemAttrId) : nullptr;
        if (!row || !grow) continue;
        UiTextFunctions::SetText(Child(row, "attName"), RuneAttributeTip::kAttributeText, grow->attrId);
        UiTextFunctions::SetText(Child(row, "Text"),
                                 "+" + util::Util::Format(IsRate(grow->attrId) ? "{0:P2}" : "{0}", attr->attrVal));
    }
}

void Window_Rune::ShowAttribute(const std::shared_ptr<engine::GameObject>& parent, const PItemPtr& rune, bool isEquip) {
    const auto cfg = parent && rune ? items::PropItemInfo::Find(rune->itemTypeId) : nullptr;
    if (!cfg) return;
    if (const auto cell = Child(parent, "wupin")) {
        // The cell is drawn with level 0 because the level has a label of its own further down.
        util::ItemCellFunctions::SetItemInfo(cell, cfg.get(), 0, 0, true, StarOf(rune));
        // The block only shows the rune: its cell takes no click.
        if (const auto btn = cell->GetComponent<engine::Button>()) engine::DestroyImmediate(btn);
    }
    UiTextFunctions::SetText(Child(parent, "intensifyLevel"), cfg->itemName);
    UiTextFunctions::SetText(Child(parent, "intensifyLevel/intentifyText"), std::string_view("+{0}"), LevelOf(rune));
    RefreshChildrenAttribute(Child(parent, "attributeGrid"), rune);
    const auto label = [&](std::string_view path) {
        const auto o = Child(parent, path);
        return o ? o->GetComponent<engine::Text>() : nullptr;
    };
    const auto two = label("suitattributeGrid/twoSuite_text"), four = label("suitattributeGrid/fourSuite_text");
    // The suit lines are first written unlit, which also clears what an earlier rune left lit, and
    // are then lit by the counts below.
    RuneAttributeTip::ShowSuiteWords(cfg->suite, two, four, false, false, false);
    auto runes = Module_Rune::instance();
    // Just a worn rune of a real suit can light its lines. With four pieces worn both tests below
    // pass, and the last call lights both lines; with two or three pieces just the first line is
    // lit.
    const int32_t count = isEquip && runes && cfg->suite != 0 ? runes->SuitCount(cfg->suite) : 0;
    if (count >= 2) RuneAttributeTip::ShowSuiteWords(cfg->suite, two, four, true, false, false);
    if (count >= 4) RuneAttributeTip::ShowSuiteWords(cfg->suite, two, four, true, true, false);
}

void Window_Rune::RedrawCell(uint64_t itemId) {
    auto runes = Module_Rune::instance();
    if (!runes || !dataSource) return;
    const auto& list = *m_list;
    // Just the one row is refreshed, which keeps the scroll position; an item that is not in the
    // shown list needs no redraw.
    const auto it =
        std::find_if(list.begin(), list.end(), [itemId](const PItemPtr& r) { return r && r->itemId == itemId; });
    if (it != list.end()) dataSource->UpdateItem(static_cast<int>(it - list.begin()));
}

void Window_Rune::OnUpStarSure() {
    auto runes = Module_Rune::instance();
    // One request at a time: while one is out, the confirmation is not shown again.
    if (!runes || !runes->intentifyItem() || evolveWaiting) return;
    const auto& stars = runes->starInfo();
    const int32_t lastStar = !stars.empty() && stars.back() ? static_cast<int32_t>(stars.back()->ID) : 0;
    if (StarOf(runes->intentifyItem()) >= lastStar)
        return global::Module_Global::ShowMessage(Module_Rune::kRuneText, 34);
    // The request needs four materials, and OnEvolveMaterial lets no fifth one in.
    if (runes->evolveList.size() < 4) return global::Module_Global::ShowMessage(Module_Rune::kRuneText, 35);
    if (roleCurrency < starCostNumber) return global::Module_Global::ShowMessage(kPublicText, 9);
    SetOn(evolveImage, true);
    const auto& rune = runes->intentifyItem();
    const auto& worn = runes->currentEquip();
    // Whether the rune is worn decides if its suit lines are lit, and it is settled by item id.
    ShowAttribute(Child(evolveImage, "background"), rune, std::any_of(worn.begin(), worn.end(), [&](const PItemPtr& r) {
                      return r && r->itemId == rune->itemId;
                  }));
    if (!evolveSureBtn) return;
    evolveSureBtn->SetInteractable(true);
    evolveSureBtn->onClick.RemoveAllListeners();
    evolveSureBtn->onClick.AddListener(
        [this] {
            // The layout has no closing of its own: the confirmation hides itself here, whatever follows.
            SetOn(evolveImage, false);
            auto r = Module_Rune::instance();
            // The module and the rune are read again at the click, since the panel may have stood
            // open while they changed.
            if (!r || !r->intentifyItem()) return;
            evolveSureBtn->SetInteractable(false);
            // The wait is set before the request goes out. The success or failure event ends it,
            // and until then RefreshGrowthButtons keeps the star button disabled.
            evolveWaiting = true;
            RefreshGrowthButtons();
            r->SendEvolved(r->intentifyItem()->itemId, r->evolveList);
        },
        this, "OnEvolveSure");
}

void Window_Rune::ReadStarCost() {
    auto runes = Module_Rune::instance();
    auto global = global::Module_Global::instance();
    const auto& settings = global ? global->system() : nullptr;
    const auto& rune = runes ? runes->intentifyItem() : nullptr;
    const int32_t star = StarOf(rune);
    // A star past the cost list costs nothing.
    if (rune && settings && star >= 1 && settings->rune_upStar.size() >= static_cast<std::size_t>(star)) {
        // The price list starts with star 1, so a rune of star 3 reads entry 2.
        if (const auto& price = settings->rune_upStar[static_cast<std::size_t>(star) - 1]) {
            starNumberType = price->itemTypeId;
            starCostNumber = price->price;
        }
    } else {
        starCostNumber = 0;
    }
    const auto cfg = items::PropItemInfo::Find(starNumberType);
    if (upStarCurrency && cfg) util::ItemIconSource::setItemIcon(upStarCurrency, *cfg);
    // Reading the amount held belongs here, because the comparison with the cost is meaningful
    // just for the currency that cost is in.
    ReadRoleCurrency(starNumberType);
}

void Window_Rune::ReadLevelUpCost() {
    auto global = global::Module_Global::instance();
    const auto& settings = global ? global->system() : nullptr;
    // Without the pair the cost per point and the amount held stay as they were.
    if (!settings || settings->rune_upLv.size() < 2) return;
    upLvNumBase = settings->rune_upLv[1];
    // The setting is a pair of floats: entry 0 is the item id of the currency and entry 1 the cost
    // per point of experience.
    const float id = settings->rune_upLv[0];
    // Converting a float outside the range of int is undefined, so it is checked first. The bound
    // is rounded to 2147483648 as a float, and the strict comparison keeps that value itself out.
    // A refused id becomes 0.
    const int32_t currency = std::isfinite(id) && std::fabs(id) < 2147483647.0f ? static_cast<int32_t>(id) : 0;
    const auto cfg = items::PropItemInfo::Find(currency);
    if (upLvCurrency && cfg) util::ItemIconSource::setItemIcon(upLvCurrency, *cfg);
    ReadRoleCurrency(currency);
}

void Window_Rune::ReadRoleCurrency(int32_t itemTypeId) {
    const auto cfg = items::PropItemInfo::Find(itemTypeId);
    if (!cfg) return;
    // A currency is counted by the player module under its subType, other items by the equipment
    // module. An item type without a record leaves the amount as it was.
    if (cfg->itemType == items::PropType::Currency) {
        if (auto player = player::Module_Player::instance())
            roleCurrency = player->GetMoneyCount(static_cast<items::CurrencySubType>(cfg->subType));
    } else if (auto equip = items::Module_Equip::instance()) {
        // A negative count is raised to 0 before the cast, as it would otherwise become a huge
        // amount that pays for anything.
        roleCurrency = static_cast<uint32_t>(std::max(0, equip->GetPropCount(itemTypeId)));
    }
}

void Window_Rune::RefreshUpStarPanel(const PItemPtr& rune) {
    auto runes = Module_Rune::instance();
    if (!rune || !runes) return;
    const int32_t s = StarOf(rune);
    const auto showStars = [](const std::shared_ptr<engine::GameObject>& root, int32_t shown) {
        if (!root) return;
        int32_t i = 0;
        // Hidden images are asked for as well, because stars switched off by an earlier call must
        // be found again. The root's own image is left out and not counted, so the first "shown"
        // stars beneath it light up.
        for (const auto& image : root->GetComponentsInChildren<engine::Image>(true))
            if (image && image->gameObject() != root) SetOn(image->gameObject(), i++ < shown);
    };
    showStars(fromStarsLevel, s);
    showStars(toStarsLevel, s + 1);
    const auto& stars = runes->starInfo();
    if (stars.empty() || !stars.back()) return;
    // The text names the level cap the rune will have after the star-up, so the row of the next
    // star is needed: star 3 reads the row with ID 4. At the last star its own row is used.
    std::shared_ptr<UpStarInfo> row = stars.back();
    if (s < static_cast<int32_t>(stars.back()->ID)) {
        const auto it = std::find_if(stars.begin(), stars.end(),
                                     [s](const auto& r) { return r && static_cast<int32_t>(r->ID) == s + 1; });
        row = it == stars.end() ? nullptr : *it;
    }
    // A gap in the table leaves the description and the cost as they were.
    if (!row) return;
    UiTextFunctions::SetText(description, Module_Rune::kRuneText, 14, row->Lv);
    const std::string cost = std::to_string(starCostNumber);
    UiTextFunctions::SetText(goldConsume,
                             roleCurrency < starCostNumber ? boot::GeneralConfigInfo::GetColorString(cost, 0) : cost);
    RefreshGrowthButtons();
}

void Window_Rune::OnEvolveMaterial(const std::shared_ptr<engine::RectTransform>& node, const PItemPtr& data) {
    auto runes = Module_Rune::instance();
    auto cell = node ? node->gameObject() : nullptr;
    auto mask = cell ? cell->FindChild("intentifyImage") : nullptr;
    // A blocked cell (four chosen, this not among them) takes no click.
    if (!runes || !mask || mask->activeSelf()) return;
    auto& ids = runes->evolveList;
    // Taking a material back is tried first, so it works even for a rune that was locked after
    // being chosen.
    if (const auto it = std::find(ids.begin(), ids.end(), data->itemId); it != ids.end()) {
        ids.erase(it);
        return RefreshConsumePanel(data, false);
    }
    if (data->isLock == 1) return global::Module_Global::ShowMessage(Module_Rune::kRuneText, 46);
    // Star-up is open to a rune that has reached the level cap of its present star; below that no
    // material is accepted.
    if (LevelOf(runes->intentifyItem()) < static_cast<int32_t>(runes->curMaxLv()))
        return global::Module_Global::ShowMessage(Module_Rune::kRuneText, 32);
    ids.push_back(data->itemId);
    RefreshConsumePanel(data, true);
}

void Window_Rune::RefreshConsumePanel(const PItemPtr&, bool) {
    auto runes = Module_Rune::instance();
    if (runes && consumeWupins.size() == 4) {
        // All slots are drawn anew from evolveList, so they stay filled from the left: if the
        // second of three materials is taken back, the third moves into its place.
        indexForConsume = 0;
        for (const uint64_t id : runes->evolveList) {
            if (indexForConsume >= 4) break;
            const auto material = runes->FindRune(id);
            const auto cfg = material ? items::PropItemInfo::Find(material->itemTypeId) : nullptr;
            // A material that cannot be found is passed over without using up a slot.
            if (!cfg) continue;
            const auto& slot = consumeWupins[static_cast<std::size_t>(indexForConsume++)];
            SetOn(slot, true);
            util::ItemCellFunctions::SetItemInfo(slot, cfg.get(), LevelOf(material), 0, true, StarOf(material));
        }
        for (auto k = static_cast<std::size_t>(indexForConsume); k < consumeWupins.size(); ++k)
            SetOn(consumeWupins[k], false);
    }
    // Every cell is refreshed and not just the clicked one, because the fourth material covers all
    // the others and taking one back uncovers them.
    if (dataSource) dataSource->UpdateItems();
}

void Window_Rune::UpStarSuceessPanel(const PItemPtr& before, const PItemPtr& after) {
    auto runes = Module_Rune::instance();
    global::Module_Global::ShowGlobalLayerDefault(2, false);
    SetOn(evolveSuceessImage, true);
    const auto cfg = after ? items::PropItemInfo::Find(after->itemTypeId) : nullptr;
    if (!cfg || !runes) return;
    // The level cap of a star is searched by ID; a star without a row gives an empty text.
    const auto capOf = [&](int32_t star) -> std::string {
        for (const auto& r : runes->starInfo())
            if (r && static_cast<int32_t>(r->ID) == star) return std::to_string(r->Lv);
        return {};
    };
    if (auto cell = Child(evolveSuceessImage, "wupin1")) {
        // Both cells use the record of the new rune, and they differ in the number of stars drawn.
        util::ItemCellFunctions::SetItemInfo(cell, cfg.get(), 0, 0, true, StarOf(before));
        UiTextFunctions::SetText(beforeLv, capOf(StarOf(before)));
    }
    if (auto cell = Child(evolveSuceessImage, "wupin2")) {
        util::ItemCellFunctions::SetItemInfo(cell, cfg.get(), 0, 0, true, StarOf(after));
        UiTextFunctions::SetText(suceessLv, capOf(StarOf(after)));
    }
    // Rebuilds the open growth tab behind the success panel: the spent materials leave the
    // selection, and lists and costs are read again for the new star.
    OnValueUpUp(true);
}

void Window_Rune::OnEquipGoods(const PItemPtr& item) {
    if (auto runes = Module_Rune::instance()) runes->CurrentDressData(item, true);
}
void Window_Rune::OnDisCharge(const PItemPtr& item) {
    if (auto runes = Module_Rune::instance()) runes->CurrentDressData(item, false);
}

void Window_Rune::OnReturn() {
    auto runes = Module_Rune::instance();
    // A confirmation shown is declined first: nothing is spent or sent.
    const auto shown = [](const std::shared_ptr<engine::GameObject>& panel) { return panel && panel->activeSelf(); };
    // Each return closes one layer, the topmost first: a confirmation, then the gallery, then the
    // growth view, and last the window itself.
    if (shown(evolveImage) || shown(upSurePanel)) {
        SetOn(evolveImage, false);
        SetOn(upSurePanel, false);
        global::Module_Global::ShowGlobalLayerDefault(1, true);
        return;
    }
    if (bigRunePanel && bigRunePanel->activeSelf()) {
        // No row is selected once the gallery closes; the next opening sets the index from the
        // rune then in growth.
        bigIndex = -1;
        if (bigDataSource) bigDataSource->UpdateItems();
        SetOn(bigRunePanel, false);
        global::Module_Global::ShowGlobalLayerDefault(1, true);
        return;
    }
    if (m_whichType != RuneInWhichPanel::Main) {
        global::Module_Global::ShowGlobalLayerDefault(1, true);
        // Set before the tab is switched below, so that OnCheckBoxChange fills the main list and
        // not a material list.
        m_whichType = RuneInWhichPanel::Main;
        SetOn(currentDressRect, true);
        SetOn(attributeGround, true);
        SetOn(intentifyOrUp, false);
        SetOn(intentifyPanel, false);
        for (const auto& label : {one_text, one_normal_text})
            UiTextFunctions::SetText(label, Module_Rune::kRuneText, 4);
        for (const auto& label : {two_text, two_normal_text})
            UiTextFunctions::SetText(label, Module_Rune::kRuneText, 5);
        SetOn(starUpPanel, false);
        SetOn(evolveSuceessImage, false);
        if (runes) {
            // Without this the next showing of the window would go straight back to the growth
            // view. The chosen materials are dropped as well and nothing is sent.
            runes->SetIntentifyItem(nullptr, true);
            runes->swallowedIdList.clear();
            runes->evolveList.clear();
        }
        DefaultSuitePanel();
        // SwitchOff also shows these tabs again. The first tab is left out because no growth view
        // hides it.
        for (std::size_t i = 1; i < typeToggles.size(); ++i) SwitchOff(typeToggles[i]);
        // Goes back to the tab that was open before the growth view. If it is the first one and
        // still on, SwitchTab refills the list directly.
        if (lastToggleOn >= 0 && lastToggleOn < static_cast<int32_t>(typeToggles.size()))
            SwitchTab(typeToggles[lastToggleOn]);
        for (const auto& image : typeImages) SetOn(image, true);
        if (runes) RefreshCurrentDress(runes->currentEquip());
        return;
    }
    // Leaving the window counts as having seen the open tab, so its marks for new runes are
    // dropped.
    if (auto ware = items::Module_Cangku::instance()) ware->RemveNewItem(static_cast<RuneType>(lastToggleOn + 1));
    lastToggleOn = 0;
    for (std::size_t i = 1; i < typeToggles.size(); ++i) SwitchOff(typeToggles[i]);
    DefaultSuitePanel();
    ui::Window::OnReturn();
}

void Window_Rune::_ME(core::ModuleEventOf<Module_Rune>& e) {
    auto runes = Module_Rune::instance();
    const auto& name = e.moduleEvent;
    // The answer ends the wait even when it comes while the window is not shown.
    if (name == Module_Rune::IntentifySuccess || name == Module_Rune::IntentifyFailed) evolveWaiting = false;
    // Anything past this point touches widgets, so it waits until the window is shown;
    // OnBecameVisible asks for fresh data then.
    if (!actived() || !runes) return;
    if (name == Module_Rune::DataAlreadyDressEquip) {
        RefreshCurrentDress(runes->currentEquip());
        RefreshShowSuite(runes->suiteDic(), runes->currentEquip());
    } else if (name == Module_Rune::DataForRuneAlready) {
        OnCheckBoxChange(true);
    } else if (name == Module_Rune::DataForRuneConsume) {
        if (m_whichType == RuneInWhichPanel::Main) return;
        // The module has already dropped the spent rune from its lists; the shown copy follows.
        const uint64_t id = IdOf(e.param1);
        // The shown list is a copy, so the spent rune has to be removed here too; the rows are
        // refreshed just when something was removed.
        if (std::erase_if(*m_list, [id](const PItemPtr& r) { return r && r->itemId == id; }) > 0 && dataSource)
            dataSource->UpdateItems();
    } else if (name == Module_Rune::IntentifySuccess) {
        if (m_whichType == RuneInWhichPanel::Evolve) {
            if (evolveSureBtn) evolveSureBtn->SetInteractable(true);
            UpStarSuceessPanel(runes->beforeIntenItem(), runes->intentifyItem());
        } else if (m_whichType == RuneInWhichPanel::Intentify) {
            if (upLevelBtn) upLevelBtn->SetInteractable(true);
            global::Module_Global::ShowMessage(Module_Rune::kRuneText, 15);
            // Rebuilds the level tab from the answered rune, which also empties the selection and
            // sets the preview back to its real level.
            OnValueUpUp(true);
        }
    } else if (name == Module_Rune::PrepareDataForBigRune) {
        *m_bigList = runes->noneRepetitionRuneList;
        if (bigDataSource) bigDataSource->UpdateItems();
        if (showBigImage) {
            // The button gets its listener here and not in OnOpen, so a click can open the gallery
            // once its data has arrived. The event may come again, hence the removal first.
            showBigImage->onClick.RemoveAllListeners();
            showBigImage->onClick.AddListener([this] { OnShowBigImagePanel(); }, this, "OnShowBigImagePanel");
        }
    } else if (name == Module_Rune::IntentifyFailed) {
        // A refused growth may be tried again, when the player can pay.
        if (evolveSureBtn) evolveSureBtn->SetInteractable(true);
        if (upLevelBtn && m_whichType == RuneInWhichPanel::Intentify)
            upLevelBtn->SetInteractable(roleCurrency >= coinNumber);
        RefreshGrowthButtons();
    } else if (name == Module_Rune::EnterIntentifyPanel) {
        OnIntentify(runes->intentifyItem());
    }
}

void Window_Rune::_ME(core::ModuleEventOf<items::Module_Cangku>& e) {
    // Refills the list so the locks are drawn anew. In the level view this also empties the chosen
    // materials, as each refill there does.
    if (actived() && e.moduleEvent == items::Module_Cangku::EventItemLockState) OnCheckBoxChange(true);
}

void Window_Rune::_ME(core::ModuleEventOf<player::Module_Attribute>& e) {
    auto runes = Module_Rune::instance();
    if (actived() && runes && e.moduleEvent == player::Module_Attribute::EventChangeAttribute)
        AddAttribute(runes->currentEquip());
}

void Window_Rune::_ME(core::ModuleEventOf<player::Module_Player>& e) {
    if (!actived() || e.moduleEvent != player::Module_Player::EventPlayerCurrencyChanged) return;
    // The cost label that is visible tells which growth panel is open. The level panel reads its
    // rate and the amount held anew and then reprints the cost with the right colour and button
    // state.
    if (goldExpend && goldExpend->gameObject()->activeInHierarchy()) {
        ReadLevelUpCost();
        return RefreshCoin();
    }
    if (!goldConsume || !goldConsume->gameObject()->activeInHierarchy()) return;
    // Just the amount held has changed, so the star cost is not looked up again; the panel is
    // redrawn to compare the two.
    ReadRoleCurrency(starNumberType);
    if (auto runes = Module_Rune::instance()) RefreshUpStarPanel(runes->intentifyItem());
}

void Window_Rune::OnOpenAttributePanel() {
    // isOnClick says that the attribute values are showing, so a click on either arrow turns them
    // over to the suit boxes.
    if (isOnClick) return DefaultSuitePanel();
    SetOn(attributePanel, true);
    SetOn(suiteGrid, false);
    isOnClick = true;
    // The values are worked out each time the panel opens, since the worn runes may have changed
    // while it was hidden.
    if (auto runes = Module_Rune::instance()) AddAttribute(runes->currentEquip());
}

void Window_Rune::DefaultSuitePanel() {
    SetOn(attributePanel, false);
    SetOn(suiteGrid, true);
    isOnClick = false;
}

void Window_Rune::RefreshShowSuite(const SuitCounts& suite, const RuneList& current) {
    const auto box = [this](int32_t n) { return Child(suiteGrid, std::to_string(n) + "_taozhuangkuang"); };
    // All three boxes are put out first, because a suit that is no longer worn does not appear in
    // the counts. Six slots allow at most three pairs, hence three boxes.
    for (int32_t n = 1; n <= 3; ++n) {
        auto b = box(n);
        SetOn(Child(b, "wupingkuang/icon"), false);
        SetOn(Child(b, "twoText_active"), false);
        SetOn(Child(b, "fourText_active"), false);
    }
    const auto light = [&](const std::shared_ptr<engine::GameObject>& b, const items::PropItemInfo& cfg) {
        auto icon = Child(b, "wupingkuang/icon");
        SetOn(icon, true);
        if (auto image = icon ? icon->GetComponent<engine::Image>() : nullptr)
            util::ItemIconSource::setItemIcon(image, cfg);
        SetOn(Child(b, "twoText_active"), true);
    };
    int32_t n = 1;
    // Suits fill the boxes in the order of the map. Four pieces of one suit and two of another
    // light the first box with both lines and the second with the two-piece line; a suit of six
    // lights both lines in the first box and the two-piece line in the second.
    for (const auto& [id, count] : suite) {
        if (id == 0 || count < 2) continue;
        auto b = box(n);
        if (!b) continue;
        std::shared_ptr<items::PropItemInfo> cfg;
        for (const auto& r : current) {
            auto c = r ? items::PropItemInfo::Find(r->itemTypeId) : nullptr;
            // The box shows the icon of a worn rune of the suit; when several are worn, the last
            // one found is used.
            if (c && c->suite == id) cfg = c;
        }
        if (!cfg) continue;
        light(b, *cfg);
        // The box is used up just when a record was found, so a suit without one leaves no gap.
        ++n;
        if (count >= 4) SetOn(Child(b, "fourText_active"), true);
        // A six-piece suit fills the next box too.
        if (count == 6)
            if (auto next = box(n)) light(next, *cfg);
    }
}

std::map<uint32_t, double> Window_Rune::AttributeTotals(const RuneList& currentEquip, const SuitCounts& suits,
                                                        const std::function<double(uint32_t)>& roleAttribute) {
    std::map<uint32_t, double> sums, flat, pct;
    // Sums what the worn runes add: their random attributes, then the suit bonuses. Two runes with
    // 10 and 15 on one attribute, a flat bonus of 20 and a rate of 0.1 on a role value of 200 give
    // 25 + 20 + 20 = 65.
    for (const auto& r : currentEquip) {
        const auto* a = AttrOf(r);
        if (!a) continue;
        // A random attribute counts toward the attribute its growth row names; one without a row does not count.
        for (const auto& attr : a->randAttrs)
            if (const auto grow =
                    attr ? boot::ConfigManager::Get<forging::GrowAttributeInfo>(attr->itemAttrId) : nullptr)
                sums[static_cast<uint32_t>(grow->attrId)] += attr->attrVal;
    }
    for (const auto& [suit, count] : suits) {
        // The two-piece bonus starts at two worn pieces; a suit without a bonus row adds nothing.
        const auto buff = count >= 2 ? boot::ConfigManager::Get<RuneBuffInfo>(suit) : nullptr;
        if (!buff) continue;
        // Six pieces count the two-piece bonus twice, in line with the two boxes RefreshShowSuite
        // lights for them; four pieces count it once.
        const double m = count == 6 ? 2.0 : 1.0;
        if (buff->addType == 1) flat[buff->attrId] += m * buff->value;
        else if (buff->addType == 2) pct[buff->attrId] += m * buff->value;
    }
    // A flat and a percentage bonus on one attribute both count.
    std::map<uint32_t, double> total = sums;
    // An attribute that comes from a suit alone has no entry yet; the map creates it at 0 before
    // adding.
    for (const auto& [id, v] : flat) total[id] += v;
    // A rate is applied to the role's own value and not to the sum of the runes. Without a
    // function to ask, that value is 0 and the rate adds nothing.
    for (const auto& [id, v] : pct) total[id] += (roleAttribute ? roleAttribute(id) : 0.0) * v;
    return total;
}

void Window_Rune::AddAttribute(const RuneList& currentEquip) {
    // Every label is set to zero first, because the totals hold just the attributes something adds
    // to, and an old number would otherwise remain after a rune is taken off.
    for (std::size_t i = 0; i < attributeValues.size() && i < std::size(kShownAttributes); ++i)
        UiTextFunctions::SetText(attributeValues[i], IsRate(kShownAttributes[i]) ? "+0%" : "+0");
    auto runes = Module_Rune::instance();
    const SuitCounts none;
    for (const auto& [id, v] : AttributeTotals(currentEquip, runes ? runes->suiteDic() : none, GetRoleAttribute))
        SetTargetAttributeValue(id, v);
}

void Window_Rune::SetTargetAttributeValue(uint32_t id, double value) {
    const auto at = std::find(std::begin(kShownAttributes), std::end(kShownAttributes), id);
    const auto i = static_cast<std::size_t>(at - std::begin(kShownAttributes));
    // An attribute that is not among the shown ones, or has no label in the layout, is passed
    // over.
    if (at == std::end(kShownAttributes) || i >= attributeValues.size()) return;
    const std::string shown =
        IsRate(id) ? util::Util::Format("{0:P2}", value) : std::to_string(static_cast<int64_t>(std::trunc(value)));
    // Rates are shown as percentages and amounts without their fraction, so 37.9 reads "+37".
    UiTextFunctions::SetText(attributeValues[i], "+" + shown);
}

double Window_Rune::GetRoleAttribute(uint32_t id) {
    auto attribute = player::Module_Attribute::instance();
    const auto& info = attribute ? attribute->attrInfo() : nullptr;
    // The id is checked against 16 bits before it is narrowed; 65537 would otherwise be read as
    // attribute 1.
    const auto* triple =
        info && id <= 0xFFFF ? player::Module_Attribute::Field(*info, static_cast<uint16_t>(id)) : nullptr;
    // The third number of the attribute's entry is used; a missing or shorter entry counts as 0.
    return triple && triple->size() > 2 ? (*triple)[2] : 0.0;
}

void Window_Rune::PoolReset() {
    // Each source is dropped along with the vector it reads, and OnOpen builds new ones on the new
    // vectors.
    dataSource.reset();
    m_list = std::make_shared<RuneList>();
    m_whichType = RuneInWhichPanel::Main;
    lastToggleOn = 0;
    bigIndex = -1;
    isOnClick = false;
    // A window taken from the pool again must not wait for the answer to an earlier request, as
    // its star button would stay disabled.
    evolveWaiting = false;
    expTotal = swallowedExp = coinNumber = 0;
    calculateLv = 0;
    upLvNumBase = 0;
    bigDataSource.reset();
    m_bigList = std::make_shared<std::vector<std::shared_ptr<items::PropItemInfo>>>();
    ui::Window::PoolReset();
}

}  // namespace rune
