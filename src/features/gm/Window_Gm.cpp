/*
 * Drives a panel of test tools: it reads typed values from the window's fields and passes them to
 * the game's modules as requests or local changes. OnOpen wires the buttons by path, and the main
 * "Panel" and its sub-panels are shown in turn, with addType and panelType remembering which
 * action a shared panel serves. The two nested panels start stages, dialogs and guides, the
 * standalone one after building a test role locally. The search part copies its filter controls
 * into browser, runs the search there and shows the results through a data source whose rows are
 * refilled by OnSetItem. Bag events from the item module refresh those rows, and PoolReset drops
 * the nested panels and the search state.
 */
#include "features/gm/Window_Gm.h"

#include <algorithm>
#include <utility>

#include "boot/config/ConfigManager.h"
#include "core/EnumNames.h"
#include "boot/GeneralConfigInfo.h"
#include "combat/action/WeaponInfo.h"
#include "combat/ai/Module_AI.h"
#include "combat/creature/CreatureInfo.h"
#include "combat/levels/BattleAssets.h"
#include "combat/monster/MonsterCreature.h"
#include "core/Logger.h"
#include "features/chase/Module_Chase.h"
#include "features/chase/Window_Chase.h"
#include "features/forging/Module_Furnace.h"
#include "features/global/Module_Global.h"
#include "features/gm/Module_Gm.h"
#include "features/guide/GuideConditions.h"
#include "features/guide/GuideInfo.h"
#include "features/guide/Module_Guide.h"
#include "features/home/Window_Home.h"
#include "features/items/Module_Equip.h"
#include "features/items/ItemCells.h"
#include "features/records/PropItemInfo.h"
#include "ui/toolkit/Controls.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/tween/TweenKinds.h"
#include "features/login/Module_Login.h"
#include "features/pet/Module_Pet.h"
#include "features/pet/Window_Sprite.h"
#include "features/player/Module_Attribute.h"
#include "features/player/Module_Player.h"
#include "features/rune/Module_Rune.h"
#include "features/story/Module_Story.h"
#include "features/story/StoryInfo.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Records.h"
#include "stage/Module_PVE.h"
#include "stage/SceneEventInfo.h"
#include "stage/StageInfo.h"
#include "stage/levels/Level_PVE.h"
#include "stage/scene/PveAssists.h"
#include "level/Level.h"
#include "util/Parse.h"

namespace gm {

namespace {

using util::ParseFunctions;

// A missing root, a missing node and a missing component all give null, so callers test just the
// result.
template <class C>
std::shared_ptr<C> FindIn(const std::shared_ptr<engine::GameObject>& root, const std::string& path) {
    const auto go = root ? root->Find(path) : nullptr;
    return go ? go->GetComponent<C>() : nullptr;
}

// Older listeners are removed first, so binding the same button again, as happens each time a list
// row is refilled, leaves one handler and one call per click.
void Listen(const std::shared_ptr<engine::Button>& button, std::function<void()> click) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(click));
}

void SetActive(const std::shared_ptr<engine::GameObject>& root, const std::string& path, bool on) {
    if (const auto go = root ? root->Find(path) : nullptr) go->SetActive(on);
}

// The standard integer parse: optional sign, digits, blanks around; nothing else.
bool ReadInt(std::string_view text, int32_t& out) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // Eleven characters are the length of "-2147483648", and the limit keeps std::stoll from
    // overflowing. "99999999999" fits the length and is then refused by the range test below. The
    // output is written on success alone.
    if (!Module_Gm::IsNumber(text) || text.size() > 11) return false;
    const long long v = std::stoll(std::string(text));
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int32_t>(v);
    return true;
}

// Lets the nested panels and the handlers that capture no window close it by type.
void HideGm(bool immediately) { ui::Window::Hide<Window_Gm>(immediately); }

// A list row's highlight: the colour tween of its "back".
std::shared_ptr<ui::TweenColor> Highlight(const std::shared_ptr<engine::RectTransform>& row) {
    return row ? FindIn<ui::TweenColor>(row->gameObject(), "back") : nullptr;
}

}  // namespace

// --- the one-input panel ---

void Window_Gm::OneInputParamPanel::Widgets(ui::WidgetBinder& b) {
    b(m_tipText, "text/Text");
    b(m_input, "input");
    b(confirmBtn, "sure");
    b(cancelBtn, "unSure");
}

void Window_Gm::OneInputParamPanel::AddEvent() {
    Listen(confirmBtn, [this] { OnConfirmClick(); });
    Listen(cancelBtn, [this] { OnCancelClick(); });
}

// panelType must be set before the panel is shown, because the prompt is chosen from it here;
// ShowOneInput keeps that order.
void Window_Gm::OneInputParamPanel::SetPanelVisible(bool visible) {
    CustomSecondPanel::SetPanelVisible(visible);
    if (!visible) return;
    // Empties what an earlier use of this shared panel left behind; the chase case then puts in
    // its default of 3.
    if (m_input) m_input->SetTextWithoutNotify("");
    const char* tip = "";
    switch (panelType) {
        case EnumOnInputPanelType::StagePanel: tip = "强制加载的场景ID(还原只需设置为负数):"; break;
        case EnumOnInputPanelType::DialogPanel: tip = "打开测试的对话ID:"; break;
        case EnumOnInputPanelType::GuidePanel: tip = "测试新手引导ID:"; break;
        case EnumOnInputPanelType::ChasePanel:
            tip = "需要的星级通关(0-3):";
            if (m_input) m_input->SetTextWithoutNotify("3");
            break;
    }
    if (m_tipText) m_tipText->SetText(tip);
}

void Window_Gm::OneInputParamPanel::OnConfirmClick() {
    const std::string text = m_input ? m_input->text() : std::string();
    // One separator is chosen for the whole text, and a comma wins over a semicolon. "12,4" and
    // "12;4" both give 12 and 4, but "12;4,1" is cut at the comma and its first part is no number.
    const char sep = text.find(',') != std::string::npos ? ',' : text.find(';') != std::string::npos ? ';' : '\0';
    std::vector<std::string> parts;
    if (sep) {
        for (std::size_t start = 0;;) {
            const auto cut = text.find(sep, start);
            // A trailing separator leaves an empty last part: "12," gives "12" and "". The list
            // therefore holds at least one part, which makes parts[0] valid below.
            parts.push_back(text.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
            if (cut == std::string::npos) break;
            start = cut + 1;
        }
    } else {
        parts.push_back(text);
    }
    int32_t id = 0;
    // Text that is no number leaves the panel open with its content, so it can be corrected.
    if (!ReadInt(parts[0], id)) return;
    bool close = false;
    switch (panelType) {
        case EnumOnInputPanelType::DialogPanel: {
            // Just 4 is taken over as the dialog type. A second number that is absent or different
            // gives 1: "12,4" shows dialog 12 as type 4, "12,3" as type 1.
            const int32_t second = parts.size() > 1 ? ParseFunctions::Parse<int32_t>(parts[1]) : 0;
            close = GMDialog(id, second == 4 ? 4 : 1);
            break;
        }
        case EnumOnInputPanelType::GuidePanel: close = GMGuide(id); break;
        case EnumOnInputPanelType::StagePanel: close = GMStage(id); break;
        case EnumOnInputPanelType::ChasePanel: close = GMChase(id); break;
    }
    // The actions return true when the window should get out of the way; a refused ID, or the
    // chase action, keeps it open.
    if (!close) return;
    SetPanelVisible(false);
    HideGm(false);
}

void Window_Gm::OneInputParamPanel::OnCancelClick() {
    // The callback set in OnOpen brings the main panel back. Confirming does not call it; there
    // OnBecameVisible restores the main panel when the window is next shown.
    if (cancelCallback) cancelCallback();
    SetPanelVisible(false);
}

bool Window_Gm::OneInputParamPanel::GMStage(int32_t id) {
    // Zero is refused, a positive ID must have a record, and a negative one is stored without a
    // lookup, since the prompt offers negative numbers as the way to undo the override.
    if (id == 0) return false;
    if (id > 0 && !boot::ConfigManager::Get<stage::SceneEventInfo>(id)) {
        core::Logger::LogError("SceneEventInfo.Id = " + std::to_string(id) + " connot be finded");
        return false;
    }
    // A static value, so the choice outlives this panel and the window until it is set again.
    stage::Module_PVE::TEST_SCENE_EVENT_ID = id;
    return true;
}

bool Window_Gm::OneInputParamPanel::GMDialog(int32_t id, int32_t type) {
    if (!boot::ConfigManager::Get<story::StoryInfo>(id)) {
        core::Logger::LogError("StoryInfo.Id = " + std::to_string(id) + " connot be finded");
        return false;
    }
    story::Module_Story::ShowStory(id, type, true);
    return true;
}

bool Window_Gm::OneInputParamPanel::GMChase(int32_t id) {
    // A star count becomes a mask with that many low bits set: 2 gives 3, binary 11, and 3 gives
    // 7. The clamp keeps the index inside the table, so 9 counts as 3 and -1 as 0.
    static constexpr int32_t kMasks[] = {0, 1, 3, 7};
    if (auto gm = Module_Gm::instance()) gm->SendUnlockAllChase(kMasks[std::clamp(id, 0, 3)]);
    if (auto chase = chase::Module_Chase::instance()) {
        // The chase data is set up again and then requested, after the unlock request has been
        // issued.
        chase->InitChaseData();
        chase->InitLevelForType();
        chase->SendChaseInfo();
    }
    // False keeps the panel open, so another star count can be tried straight away.
    return false;
}

bool Window_Gm::OneInputParamPanel::GMGuide(int32_t id) {
    const auto info = boot::ConfigManager::Get<guide::GuideInfo>(id);
    if (!info) {
        core::Logger::LogError("GuideInfo.Id = " + std::to_string(id) + " connot be finded");
        return false;
    }
    const auto& defaults = guide::Module_Guide::DEFALUT_OPERATE_GUIDES();
    // Guides in this list start stage 1 instead, and their conditions are not looked at.
    if (std::find(defaults.begin(), defaults.end(), id) != defaults.end()) {
        if (auto pve = stage::Module_PVE::instance()) pve->OnPVEStart(1, stage::PVEReOpenPanel::None, false);
        return true;
    }
    // Each condition is put in place as the guide would meet it; the last open-window condition names the window
    // to open, and a home or campaign window already open is switched to its panel at once.
    std::string target, conditionText;
    if (info->conditions) {
        for (const auto& c : *info->conditions) {
            if (!c) continue;
            // A level condition serves only the level editor's test guides.
            if (c->type == guide::EnumGuideContitionType::PlayerLevel) continue;
            if (c->type != guide::EnumGuideContitionType::OpenWindow) {
                // The condition is copied, so the guide module gets an object of its own and not
                // the configuration record.
                guide::Module_Guide::AddCondition(std::make_shared<guide::BaseGuideCondition>(*c), true);
                continue;
            }
            conditionText = c->strParames.value_or("");
            const bool home = guide::Module_Guide::IsOpenWindowHome(conditionText);
            const bool chase = !home && guide::Module_Guide::IsOpenWindowChase(conditionText);
            target = home ? home::Window_Home::kName : chase ? chase::Window_Chase::kName : conditionText;
            const auto open = ui::Window::GetOpenedWindow(target);
            // For a window that is not open or not active, the condition is not added here; the
            // window is merely remembered in target and opened after the loop.
            if (!open || !open->actived()) continue;
            guide::Module_Guide::AddCondition(std::make_shared<guide::BaseGuideCondition>(*c), true);
            if (const auto w = home ? std::dynamic_pointer_cast<home::Window_Home>(open) : nullptr)
                w->SwitchTo(guide::Module_Guide::GetSubwindowTypeForWindowHome(conditionText), false);
            if (const auto w = chase ? std::dynamic_pointer_cast<chase::Window_Chase>(open) : nullptr)
                w->SwitchToSubWindow(
                    static_cast<chase::TaskType>(guide::Module_Guide::GetSubwindowTypeForWindowChase(conditionText)));
        }
    }
    // Empty when no open-window condition named a window; the conditions added above are then all
    // there is to do.
    if (target.empty()) return true;
    if (target == home::Window_Home::kName) {
        const int32_t panel = guide::Module_Guide::GetSubwindowTypeForWindowHome(conditionText);
        // The panel number is captured by value because the callback may run after this method has
        // returned.
        ui::Window::ShowAsync<home::Window_Home>({}, [panel](const std::shared_ptr<ui::Window>& w) {
            if (const auto h = std::dynamic_pointer_cast<home::Window_Home>(w)) h->SwitchTo(panel, false);
        });
    } else if (target == chase::Window_Chase::kName) {
        // The sub-window type is stored in the module before the window is asked to open, so it is
        // in place while the window opens.
        if (auto m = chase::Module_Chase::instance())
            m->skipTypeFormOtherWindow =
                static_cast<chase::TaskType>(guide::Module_Guide::GetSubwindowTypeForWindowChase(conditionText));
        ui::Window::ShowAsync<chase::Window_Chase>();
    } else {
        ui::Window::ShowAsync(target);
    }
    return true;
}

// --- the standalone stage ---

void Window_Gm::StandalonePVE::Widgets(ui::WidgetBinder& b) {
    // The node names do not match their use: runeItemTypeId holds the weapon's item ID, runeStar
    // the stage ID and runeLevel the scene event ID. Renaming the nodes to fit needs a change here
    // too.
    b(m_weapon, "runeItemTypeId");
    b(m_stage, "runeStar");
    b(m_sceneEvent, "runeLevel");
    b(confirm, "sure");
    b(cancel, "unSure");
}

void Window_Gm::StandalonePVE::InitComponent() {
    // The members keep their values between uses, so the fields show what was last confirmed, or
    // the defaults the first time.
    if (m_weapon) m_weapon->SetTextWithoutNotify(std::to_string(weapon));
    if (m_stage) m_stage->SetTextWithoutNotify(std::to_string(stageId));
    if (m_sceneEvent) m_sceneEvent->SetTextWithoutNotify(std::to_string(sceneEventId));
}

void Window_Gm::StandalonePVE::AddEvent() {
    Listen(confirm, [this] { OnConfirmClick(); });
    Listen(cancel, [this] { OnCancelClick(); });
}

bool Window_Gm::StandalonePVE::OnConfirmClick() {
    const auto read = [](const std::shared_ptr<engine::InputField>& in) {
        return in ? ParseFunctions::Parse<int32_t>(in->text()) : 0;
    };
    weapon = read(m_weapon);
    stageId = read(m_stage);
    sceneEventId = read(m_sceneEvent);
    // All three IDs are looked up and reported before giving up, so one press names every wrong
    // one. Nothing has been created by then, though the members already hold the values read.
    const auto weaponInfo = boot::ConfigManager::Get<items::PropItemInfo>(weapon);
    const auto stageInfo = boot::ConfigManager::Get<stage::StageInfo>(stageId);
    const auto eventInfo = boot::ConfigManager::Get<stage::SceneEventInfo>(sceneEventId);
    if (!weaponInfo) core::Logger::LogError("weapon id error");
    if (!stageInfo) core::Logger::LogError("stage id error");
    if (!eventInfo) core::Logger::LogError("event id error");
    if (!weaponInfo || !stageInfo || !eventInfo) return false;
    // CreateRole takes the role's class from this sub-type, and CreateEquips needs the class and
    // gender that CreateRole sets. The stage starts last, when role and equipment are in place.
    weaponSubType = weaponInfo->subType;
    CreateRole();
    CreateEquips();
    CreateStage();
    HideGm(true);
    return true;
}

void Window_Gm::StandalonePVE::CreateRole() {
    proto = weaponSubType;
    // Classes 1 and 4 get gender 1 and the others 0: a weapon of sub-type 4 makes a class 4 role
    // of gender 1, one of sub-type 2 a class 2 role of gender 0.
    gender = proto == 1 || proto == 4 ? 1 : 0;
    auto info = net::PacketObject::Create<net::ScRoleInfo>();
    auto role = net::PacketObject::Create<net::PRoleInfo>();
    role->roleName = "test_001";
    role->roleProto = static_cast<uint8_t>(proto);
    role->gender = static_cast<uint8_t>(gender);
    role->level = 10;
    role->expr = 0;
    role->coin = 100000;
    role->avatar = "31205_0_31801";
    auto attr = net::PacketObject::Create<net::PRoleAttr>();
    // Attribute fields are lists, and each gets the same number three times: three(19) is {19, 19,
    // 19}.
    const auto three = [](double v) { return std::vector<double>(3, v); };
    // The loop runs over pointers to the fields, so the assignment fills the message itself and
    // not copies. The attributes that need larger values are set separately below.
    for (auto* ones : {&attr->tenacious, &attr->maxMp, &attr->knock, &attr->knockRate, &attr->artifice,
                       &attr->attackSpeed, &attr->moveSpeed, &attr->bone, &attr->brutal, &attr->angerSec,
                       &attr->gunAttack, &attr->elementAttack, &attr->elementDefenseWind, &attr->elementDefenseFire,
                       &attr->elementDefenseWater, &attr->elementDefenseThunder, &attr->elementDefenseIce})
        *ones = three(1);
    attr->power = three(19);
    attr->energy = three(19);
    attr->attack = three(1900);
    attr->defense = three(190);
    attr->maxHp = three(10000);
    info->role = role;
    info->attr = attr;
    info->customAttr = net::PacketObject::Create<net::PRoleCustomAttr>();
    // Both modules are given the same message directly, so no login or server reply is needed for
    // this role.
    if (auto p = player::Module_Player::instance()) p->GMCreatePlayer(*info);
    if (auto a = player::Module_Attribute::instance()) a->GMCreatePlayer(*info);
}

// Dresses the test role with the chosen weapon, the first hair and suit that fit its gender and
// class, and one fixed item, then hands the list over as if it were the equipped items. Must run
// after CreateRole, which sets gender and proto.
void Window_Gm::StandalonePVE::CreateEquips() {
    std::shared_ptr<items::PropItemInfo> hair, suit;
    for (const auto& item : boot::ConfigManager::GetAll<items::PropItemInfo>()) {
        if (!item || item->itemType != items::PropType::FashionCloth || item->sex != gender) continue;
        if (!item->IsValidVocation(proto)) continue;
        // The first match in configuration order is kept; later ones are passed over. When none
        // fits, the piece is left out.
        if (!hair && item->subType == 5) hair = item;
        if (!suit && item->subType == 8) suit = item;
    }
    auto equips = net::PacketObject::Create<net::ScRoleEquipedItems>();
    const auto add = [&](int32_t typeId) {
        // A fresh index is taken from the monsters' room counter for each item, to serve as its
        // item ID.
        const auto id = static_cast<uint64_t>(combat::MonsterCreature::GetMonsterRoomIndex());
        if (auto item = items::Module_Equip::GetNewPItem(id, static_cast<uint16_t>(typeId)))
            equips->itemInfo.push_back(item);
    };
    add(weapon);
    if (hair) add(hair->ID);
    if (suit) add(suit->ID);
    // Added whatever weapon, gender or class was chosen.
    add(2112);
    if (auto e = items::Module_Equip::instance()) e->GMCreateEquip(*equips);
}

void Window_Gm::StandalonePVE::CreateStage() {
    if (auto pve = stage::Module_PVE::instance()) pve->OnPVEStart(stageId, stage::PVEReOpenPanel::ChasePanel, false);
}

// --- the window ---

std::shared_ptr<engine::InputField> Window_Gm::Input(const std::string& path) const {
    return FindIn<engine::InputField>(gameObject(), path);
}

std::string Window_Gm::InputText(const std::string& path) const {
    const auto in = Input(path);
    return in ? in->text() : std::string();
}

void Window_Gm::SetInputText(const std::string& path, const std::string& text) const {
    // Set without notifying, so filling or clearing a field from code does not run its change
    // listeners.
    if (const auto in = Input(path)) in->SetTextWithoutNotify(text);
}

// A missing button is logged as an error unless it is marked optional, which is meant for layouts
// that lack it. In either case the remaining bindings go on.
void Window_Gm::Bind(const std::string& path, std::function<void()> click, bool optional) {
    const auto button = FindIn<engine::Button>(gameObject(), path);
    if (!button) {
        if (!optional) core::Logger::LogError("window_gm: no button at " + path);
        return;
    }
    Listen(button, std::move(click));
}

// Asks for the worn items, if wanted, before the bag's content. Callers use it after requests that
// change the bag, so the local copy follows.
void Window_Gm::RequestBag(bool dressedToo) {
    auto equip = items::Module_Equip::instance();
    if (!equip) return;
    if (dressedToo) equip->SendRequestProp(items::RequestItemType::DressedClothes);
    equip->SendRequestProp(items::RequestItemType::InBag);
}

// Swaps the main panel for the named one; BackToMain is the reverse. Both need the exact node
// name, because a wrong one is ignored without a message and leaves the main panel hidden.
void Window_Gm::ShowSub(const std::string& name) {
    SetActive(gameObject(), "Panel", false);
    SetActive(gameObject(), name, true);
}

void Window_Gm::BackToMain(const std::string& from) {
    SetActive(gameObject(), from, false);
    SetActive(gameObject(), "Panel", true);
}

void Window_Gm::ShowOneLine(EnumAddType type, const char* title) {
    // Four actions share this panel. The type stored here decides in OnAddExpOrLv which request
    // the typed number goes into, so it must be set whenever the panel is shown.
    addType = type;
    if (const auto t = FindIn<engine::Text>(gameObject(), "addOneLinePanel/oneLineTitle/Text")) t->SetText(title);
    ShowSub("addOneLinePanel");
}

void Window_Gm::ShowOneInput(EnumOnInputPanelType type) {
    // Checked before the main panel is hidden; with no such panel in the layout the window would
    // otherwise be left blank.
    if (!oneInputPanel) return;
    SetActive(gameObject(), "Panel", false);
    oneInputPanel->panelType = type;
    oneInputPanel->SetPanelVisible(true);
}

void Window_Gm::OnOpen() {
    isFullScreen = false;
    const auto gm = [] { return Module_Gm::instance(); };
    // Turns a Module_Gm method without arguments into a click handler. The module is looked up at
    // the click and not now, so a missing one makes the click do nothing. The raw pointer is
    // needed because shared_ptr has no ->* operator.
    const auto send = [gm](void (Module_Gm::*op)()) {
        return [gm, op] {
            if (auto m = gm()) (m.get()->*op)();
        };
    };
    Bind("Panel/money", [this] { ShowSub("addMoneyPanel"); });
    Bind("Panel/propOneByOne", [this] { ShowSub("addPropPanel"); });
    Bind("Panel/runeOneByOne", [this] { ShowSub("addRunePanel"); });
    Bind("Panel/rune", [this] { OnAddRandomRune(); });
    Bind("Panel/levelUp", [this] { ShowOneLine(EnumAddType::CreatureLv, "请输入等级:"); });
    Bind("Panel/addExp", [this] { ShowOneLine(EnumAddType::CreatureExp, "请输入经验值:"); });
    Bind("Panel/labyrinthHp", [this] { ShowOneLine(EnumAddType::CreatureHp, "请输入血量:"); });
    Bind("Panel/refreshShop", [this] { ShowOneLine(EnumAddType::ShopId, "请输入商店ID:"); });
    Bind("Panel/labyrinth", send(&Module_Gm::SendMazeNext));
    Bind("Panel/cleanBag", [gm] {
        if (auto m = gm()) m->SendCleanBag();
        RequestBag(true);
    });
    Bind("Panel/refreshAllShop", send(&Module_Gm::SendRefreshAllShop));
    Bind("Panel/refresh", send(&Module_Gm::SendCleanToday));
    Bind("Panel/labyrinthMail", [this] { ShowSub("addLabrinthMail"); });
    Bind("Panel/addScore", [this] { ShowSub("addScorePanel"); });
    Bind("Panel/teamPveTimes", [this] { ShowSub("resetTeamPvePanel"); });
    Bind("Panel/activePveTimes", send(&Module_Gm::SendActivePveTimes));
    Bind("Panel/resetSpritePve", send(&Module_Gm::SendSpriteTrain));
    Bind("Panel/fullAnger", send(&Module_Gm::SendFullAnger));
    Bind("Panel/addSentiment", [this] { SetInputText("addSentientPlane/input", ""); });
    // Weak: the button's own listener must not keep it alive.
    const std::weak_ptr<engine::Button> lol = FindIn<engine::Button>(gameObject(), "Panel/lolMail");
    Bind("Panel/lolMail", [gm, lol] {
        if (auto m = gm()) m->SendLolMail();
        // One mail per showing: the button stays disabled until the close button enables it again.
        if (auto b = lol.lock()) b->SetInteractable(false);
    });
    Bind("Panel/npcGift", [this] { OnAddNpcGifts(); });
    Bind("Panel/addWeapondebris", [this] { OnAddWeaponDebris(); });
    Bind("Panel/sos", [] { CreateAssist(); });
    Bind("Panel/loginout", [] {
        if (auto l = login::Module_Login::instance()) l->LogOut(true);
    });
    Bind("Panel/close", [this, lol] {
        Hide(true, false, 1.0f);
        if (auto b = lol.lock()) b->SetInteractable(true);
    });
    Bind("Panel/dialog", [this] { ShowOneInput(EnumOnInputPanelType::DialogPanel); });
    Bind("Panel/stage", [this] { ShowOneInput(EnumOnInputPanelType::StagePanel); });
    Bind("Panel/guide", [this] { ShowOneInput(EnumOnInputPanelType::GuidePanel); });
    Bind(
        "Panel/unlockAllTask", [this] { ShowOneInput(EnumOnInputPanelType::ChasePanel); }, true);
    Bind(
        "Panel/pveLevel",
        [this] {
            if (standalonePanel) standalonePanel->SetPanelVisible(true);
        },
        true);
    Bind(
        "Panel/AddPetMatrials", [] { PetAid(false); }, true);
    Bind(
        "Panel/AddPetLevelMatrials", [] { PetAid(true); }, true);
    Bind(
        "Panel/sublimationMatrials",
        [] {
            if (auto f = forging::Module_Furnace::instance()) f->GmGetSublimationMatrials();
        },
        true);
    Bind(
        "Panel/intenty",
        [] {
            if (auto e = items::Module_Equip::instance()) e->GMAddIntentProps();
        },
        true);
    Bind(
        "Panel/finishGuide",
        [] {
            if (auto g = guide::Module_Guide::instance()) g->GMFinishAllGuide();
        },
        true);
    Bind(
        "Panel/pveLeader",
        [] {
            if (auto p = stage::Module_PVE::instance()) p->TestSendPveStartAsLeader();
            HideGm(true);
        },
        true);
    Bind(
        "Panel/pveMember",
        [] {
            if (auto p = stage::Module_PVE::instance()) p->TestSendPveStartAsMember();
            HideGm(true);
        },
        true);

    Bind("addMoneyPanel/sure", [this] { OnAddMoney(); });
    // The cancel buttons clear their fields and return to the main panel. The sure buttons leave
    // the sub-panel open with its values, so a request can be repeated.
    Bind("addMoneyPanel/unSure", [this] {
        SetInputText("addMoneyPanel/moneyTypeId", "");
        SetInputText("addMoneyPanel/moneyNumber", "");
        BackToMain("addMoneyPanel");
    });
    Bind("addOneLinePanel/sure", [this] { OnAddExpOrLv(); });
    Bind("addOneLinePanel/unSure", [this] {
        SetInputText("addOneLinePanel/oneLine", "");
        BackToMain("addOneLinePanel");
    });
    Bind("addRunePanel/sure", [this] { OnAddRune(); });
    Bind("addRunePanel/unSure", [this] {
        for (const char* p : {"runeItemTypeId", "runeLevel", "runeStar", "runeNumber"})
            SetInputText(std::string("addRunePanel/") + p, "");
        BackToMain("addRunePanel");
    });
    Bind("addPropPanel/sure", [this] { OnAddProp(); });
    Bind("addPropPanel/unSure", [this] {
        SetInputText("addPropPanel/propItemTypeId", "");
        SetInputText("addPropPanel/propNumber", "");
        BackToMain("addPropPanel");
    });
    Bind("addLabrinthMail/sure", [this] { OnLayAddMail(); });
    Bind("addLabrinthMail/unSure", [this] {
        SetInputText("addLabrinthMail/mailItemTypeId", "");
        // Restores the default choice. OnLayAddMail sends the first character of this label, here
        // "1", so a label must begin with its number.
        if (const auto t = FindIn<engine::Text>(gameObject(), "addLabrinthMail/toggleGrounp/Image/Text"))
            t->SetText("1-晋级");
        BackToMain("addLabrinthMail");
    });
    Bind("addScorePanel/sure", [this] { OnAddScore(); });
    Bind("addScorePanel/unSure", [this] {
        BackToMain("addScorePanel");
        SetInputText("addScorePanel/input", "");
    });
    Bind("resetTeamPvePanel/sure", [this, gm] {
        // The text is read at the click, so the handler sees what was typed last.
        if (auto m = gm())
            m->SendTeamPveTimes(ParseFunctions::Parse<int32_t>(InputText("resetTeamPvePanel/teamInput")));
    });
    Bind("resetTeamPvePanel/unSure", [this] {
        SetInputText("resetTeamPvePanel/teamInput", "");
        BackToMain("resetTeamPvePanel");
    });
    Bind("addSentientPlane/sure", [this] { AddSentiment(); });
    Bind(
        "lockClassPanel/ok", [this] { LockClass(); }, true);
    Bind(
        "spawnCreaturePanel/ok", [this] { SpawnCreature(); }, true);

    const auto root = gameObject();
    // When the layout lacks the node, the pointer stays empty and the buttons that would show the
    // panel do nothing.
    if (const auto t = root ? root->Find("oneInputParamPanel") : nullptr) {
        oneInputPanel = ui::CustomSecondPanel::Create<OneInputParamPanel>(t->transform());
        oneInputPanel->cancelCallback = [this] { SetActive(gameObject(), "Panel", true); };
    }
    if (const auto t = root ? root->Find("testPveScenePanel") : nullptr)
        standalonePanel = ui::CustomSecondPanel::Create<StandalonePVE>(t->transform());
    InitializeSearchPanel();
}

void Window_Gm::InitializeSearchPanel() {
    Bind(
        "searchPanel/content/input/search/Image", [this] { OnSearch(); }, true);
    if (const auto in = Input("searchPanel/content/input"))
        in->onEndEdit.AddListener([this](const std::string&) { OnSearch(); });
    InitializeFilters();
}

namespace {

// Common path of the filter controls; the names in the arrays below are appended to it.
constexpr const char* kFilters = "searchPanel/content/filters/items/";
const char* const kDropdowns[] = {"type", "subType", "gender", "quality", "class"};
// SearchItems pairs this list and kInputs by index with arrays of pointers to the browser's
// fields. Reordering a name here without its partner there would feed one filter from another's
// control.
const char* const kToggles[] = {"compose", "decompose", "upgrade", "enchant", "set"};
const char* const kInputs[] = {"icon", "mesh", "field", "drop"};
// Indexed by item quality from 0 to 6. The quality dropdown uses the same order, and OnSetItem
// clamps to this range before indexing.
const char* const kQualityColors[] = {"#ccccccff", "#ffffffff", "#1eff01ff", "#0070dcff",
                                      "#a335eeff", "#ff7f00ff", "#e5cb81ff"};

std::string Colored(const std::string& colour, const std::string& text) {
    return "<color=" + colour + ">" + text + "</color>";
}

}  // namespace

void Window_Gm::InitializeFilters() {
    browser = {};
    m_lockFilterEvent = false;
    const auto root = gameObject();
    const auto dropdown = [&](const char* name) {
        return FindIn<ui::MultiDropdown>(root, std::string(kFilters) + name);
    };
    Bind(
        std::string(kFilters) + "reset", [this] { OnResetItemFilters(); }, true);
    // The type and gender choices a layout gives none of: all, then type i at option i; all, sex 0, sex 1.
    if (const auto t = dropdown("type"); t && t->options().empty()) {
        std::vector<std::string> options{"所有"};
        for (int32_t i = 1; i < ItemBrowser::kTypeCount; ++i) options.push_back(ItemBrowser::GetItemTypeName(i));
        t->AddOptions(options);
    }
    if (const auto g = dropdown("gender"); g && g->options().empty()) g->AddOptions({"所有", "sex 0", "sex 1"});
    if (const auto q = dropdown("quality")) {
        // "All" comes first, so a quality sits one place later in the dropdown: 精良, quality 3, is
        // option 4 and takes the colour #0070dcff.
        std::vector<std::string> options{Colored("#FF8E00FF", "所有")};
        const char* names[] = {"垃圾", "普通", "优秀", "精良", "史诗", "传说", "神器"};
        for (std::size_t i = 0; i < std::size(names); ++i) options.push_back(Colored(kQualityColors[i], names[i]));
        // Cleared before adding, so opening the window again does not double the options. Type and
        // gender are instead filled just when they are empty, which keeps the choices of a layout
        // that has its own.
        q->ClearOptions();
        q->AddOptions(options);
    }
    if (const auto c = dropdown("class")) {
        std::vector<std::string> options{"所有"};
        for (int i = 1; i <= 5; ++i) options.push_back("职业" + std::to_string(i));
        c->ClearOptions();
        c->AddOptions(options);
    }
    // While this is set, FilterItems returns at once. Listeners left from an earlier opening can
    // fire when the values are set below, and would otherwise start a search for each control.
    m_lockFilterEvent = true;
    for (const char* name : kDropdowns)
        if (const auto d = dropdown(name)) {
            d->value(1);
            d->onValueChanged().RemoveAllListeners();
            // Type has a listener of its own because the sub-type choices depend on it and must be
            // rebuilt before the search.
            if (std::string_view(name) == "type")
                d->onValueChanged().AddListener([this](int32_t) { OnFilterItemType(true); });
            else d->onValueChanged().AddListener([this](int32_t) { FilterItems(); });
        }
    for (const char* name : kToggles)
        if (const auto t = FindIn<engine::Toggle>(root, std::string(kFilters) + name)) {
            t->SetIsOnWithoutNotify(false);
            t->onValueChanged.RemoveAllListeners();
            t->onValueChanged.AddListener([this](bool) { FilterItems(); });
        }
    for (const char* name : kInputs)
        if (const auto in = Input(std::string(kFilters) + name)) {
            in->SetTextWithoutNotify("");
            in->onEndEdit.RemoveAllListeners();
            in->onEndEdit.AddListener([this](const std::string&) { FilterItems(); });
        }
    m_lockFilterEvent = false;
    // Fills the sub-type choices for the starting type without searching, so opening the window
    // does not build a list.
    OnFilterItemType(false);
}

// Entry point for filter changes, which respects the lock. OnSearch and the reset call SearchItems
// directly.
void Window_Gm::FilterItems() {
    if (m_lockFilterEvent) return;
    SearchItems(InputText("searchPanel/content/input"));
}

void Window_Gm::OnFilterItemType(bool refresh) {
    const auto root = gameObject();
    if (const auto t = FindIn<ui::MultiDropdown>(root, std::string(kFilters) + "type"))
        browser.type = static_cast<uint32_t>(t->value());
    // The browser works out the sub-type options and whether they can be used, from the type
    // stored just before; the controls below merely show the result.
    browser.OnFilterItemType();
    if (const auto sub = FindIn<ui::MultiDropdown>(root, std::string(kFilters) + "subType")) {
        // The options are rebuilt when the selection comes down to one valid type index. Otherwise
        // the old ones stay in place and just the interactable state is updated.
        if (ItemBrowser::Unique(browser.type) >= 0 && ItemBrowser::Unique(browser.type) < ItemBrowser::kTypeCount) {
            // The former state is saved and not assumed to be off: a reset changes the type while
            // holding the lock, its listener comes through here, and clearing the lock outright
            // would let the remaining controls search.
            const bool locked = m_lockFilterEvent;
            m_lockFilterEvent = true;
            sub->ClearOptions();
            sub->AddOptions(browser.subTypeOptions);
            sub->value(1);
            m_lockFilterEvent = locked;
        }
        sub->SetInteractable(browser.subTypeInteractable);
    }
    if (refresh) FilterItems();
}

void Window_Gm::OnResetItemFilters() {
    const auto root = gameObject();
    // Held while the controls go back to their start values, so that the whole reset causes at
    // most one search, at the end.
    m_lockFilterEvent = true;
    for (const char* name : kDropdowns)
        if (const auto d = FindIn<ui::MultiDropdown>(root, std::string(kFilters) + name)) d->value(1);
    for (const char* name : kToggles)
        if (const auto t = FindIn<engine::Toggle>(root, std::string(kFilters) + name)) t->SetIsOnWithoutNotify(false);
    for (const char* name : kInputs) SetInputText(std::string(kFilters) + name, "");
    m_lockFilterEvent = false;
    // Called again after the controls are reset, now with the lock open, so that the sub-type list
    // matches the restored type. It does not search by itself.
    OnFilterItemType(false);
    // The list is refreshed just when bit 0 of m_searched is set; otherwise the reset leaves it as
    // it is.
    if (browser.m_searched & 1) SearchItems(InputText("searchPanel/content/input"));
}

void Window_Gm::OnSearch() {
    // Only the items tab searches; the creature and monster tabs list nothing here.
    const auto tabs = gameObject() ? gameObject()->Find("searchPanel/content/tabs") : nullptr;
    const auto items = tabs ? tabs->Find("items") : nullptr;
    // A layout without the tabs node still searches. With tabs, the items tab must exist and be
    // active.
    if (tabs && !(items && items->activeSelf())) return;
    SearchItems(InputText("searchPanel/content/input"));
}

// The controls' state goes into the browser's choices (those the layout lacks keep theirs), then the search.
void Window_Gm::SearchItems(const std::string& s) {
    const auto root = gameObject();
    const auto dropdown = [&](const char* name, uint32_t& into) {
        if (const auto d = FindIn<ui::MultiDropdown>(root, std::string(kFilters) + name))
            into = static_cast<uint32_t>(d->value());
    };
    dropdown("type", browser.type);
    dropdown("subType", browser.subType);
    dropdown("gender", browser.gender);
    dropdown("quality", browser.quality);
    dropdown("class", browser.vocation);
    // Same order as kToggles, so index i joins a control to its field; the text inputs below
    // follow kInputs in the same way.
    bool* toggles[] = {&browser.compose, &browser.decompose, &browser.upgrade, &browser.enchant, &browser.set};
    for (std::size_t i = 0; i < std::size(kToggles); ++i)
        if (const auto t = FindIn<engine::Toggle>(root, std::string(kFilters) + kToggles[i])) *toggles[i] = t->isOn();
    std::string* inputs[] = {&browser.icon, &browser.mesh, &browser.field, &browser.drop};
    for (std::size_t i = 0; i < std::size(kInputs); ++i)
        if (Input(std::string(kFilters) + kInputs[i])) *inputs[i] = InputText(std::string(kFilters) + kInputs[i]);
    // The result is left in m_cachedItems and then copied into the vector behind m_listItems. The
    // vector is assigned in place because the data source holds that same shared pointer; a new
    // vector would leave it showing the old one.
    browser.SearchItems(s);
    *m_listItems = browser.m_cachedItems;
    // The data source is built at the first search that finds the scroll view. Without the view
    // the results are kept but not shown, and the next search tries again.
    if (!m_dataItems) {
        const auto view = FindIn<ui::ScrollView>(root, "searchPanel/content/tabs/items/list");
        if (!view) return;
        m_dataItems = std::make_unique<ui::DataSource<ItemPtr>>(
            m_listItems, view, [this](const auto& node, const ItemPtr& item) { OnSetItem(node, item); },
            [this](const auto& node, const ItemPtr& item) { OnSelectItem(node, item); });
        return;
    }
    // Rows are reused for other items, so the old highlight is taken off before the refill.
    // OnSetItem puts it back if the selected item is among the results.
    ClearHighlight();
    m_dataItems->UpdateItems();
}

void Window_Gm::ClearHighlight() {
    // The row is held weakly; one that has been destroyed gives null and there is nothing to undo.
    if (const auto back = Highlight(m_selectedItemNode.lock())) back->PlayComplete(false);
}

// Fills one row, which may have shown another item before. Each label, the button's handler and
// the highlight must therefore be set anew, or traces of the former item would stay. Labels
// missing from the row are skipped.
void Window_Gm::OnSetItem(const std::shared_ptr<engine::RectTransform>& node, const ItemPtr& data) {
    if (!node || !data) return;
    const auto go = node->gameObject();
    util::ItemCellFunctions::SetItemInfoSimple(go, data.get());
    const auto label = [&](const char* path, const std::string& text) {
        if (const auto t = FindIn<engine::Text>(go, path)) t->SetText(text);
    };
    label("id", std::to_string(data->ID));
    // A quality outside 0 to 6 takes the nearest colour, so 9 is drawn like 6; the clamp also
    // keeps the index inside the table.
    label("name", Colored(kQualityColors[std::clamp<int32_t>(data->quality, 0, 6)], data->itemName));
    const auto type = static_cast<int32_t>(data->itemType);
    const auto small = [](const std::string& a, const std::string& b) {
        return a + "\n<size=11><color=white>(" + b + ")</color></size>";
    };
    label("type", small(ItemBrowser::GetItemTypeName(type), std::string(core::EnumName(data->itemType))));
    label("subType", small(ItemBrowser::GetItemSubTypeNames(type, data->subType),
                           ItemBrowser::GetItemSubTypeTypeName(type, data->subType)));
    label("class", data->hasClassLimit ? small("职业", data->classLimit) : std::string("所有职业"));
    const auto bag = items::Module_Cangku::instance();
    const int32_t owned = bag ? bag->GetItemCount(data->ID) : 0;
    // The count is red with none in the bag and green from one upwards. With no bag module it
    // reads 0.
    label("buttons/send/Text", "<b>Request</b>\n<color=#" + std::string(owned < 1 ? "ff0000" : "22ff22") +
                                   "><size=10>Bag:" + std::to_string(owned) + "</size></color>");
    const auto send = FindIn<engine::Button>(go, "buttons/send");
    // Held weakly, as the listener belongs to the button itself and a strong reference would keep
    // the object alive through its own handler.
    const std::weak_ptr<engine::GameObject> sendObject = send ? send->gameObject() : nullptr;
    Listen(send, [this, sendObject] { OnRequestItem(sendObject.lock()); });
    if (data == browser.m_selectedItem) {
        if (const auto back = Highlight(node)) back->PlayComplete(true);
        m_selectedItemNode = node;
    } else if (m_selectedItemNode.lock() == node) {
        if (const auto back = Highlight(node)) back->PlayComplete(false);
        m_selectedItemNode.reset();
    }
}

void Window_Gm::OnSelectItem(const std::shared_ptr<engine::RectTransform>& node, const ItemPtr& data) {
    const auto& shown = browser.m_cachedItems;
    const auto& selected = browser.m_selectedItem;
    // The fade-out plays just if the previous item is still in the list; otherwise its row may
    // have been given to another item. The names shown and selected are references, so this test
    // has to come before the selection is overwritten.
    if (selected && std::find(shown.begin(), shown.end(), selected) != shown.end())
        if (const auto back = Highlight(m_selectedItemNode.lock())) back->PlayReverse();
    // The item is remembered in the browser apart from its row, so the selection survives
    // scrolling and a new search that still contains it.
    browser.m_selectedItem = data;
    m_selectedItemNode = node;
    if (const auto back = Highlight(node)) back->PlayForward();
}

void Window_Gm::OnRequestItem(const std::shared_ptr<engine::GameObject>& button) {
    // The button sits at buttons/send inside the row, so two steps up lead to the row. A broken
    // chain, or a button that no longer exists, ends the request.
    const auto parent = button && button->transform()->parent() ? button->transform()->parent() : nullptr;
    const auto row = parent ? parent->parent() : nullptr;
    if (!row) return;
    const auto read = [&](const char* path) {
        const auto t = FindIn<engine::Text>(row->gameObject(), path);
        return t ? ParseFunctions::Parse<int32_t>(t->text()) : 0;
    };
    // The item ID is read back from the row's "id" label, which OnSetItem fills with the bare
    // number. Decorating that label would break the request.
    browser.OnRequestItem(read("id"), read("buttons/count/Text"));
}

std::vector<ui::ModuleHandlerInfo> Window_Gm::ModuleHandlers() { return {UI_ME(Window_Gm, items::Module_Cangku)}; }

void Window_Gm::_ME(core::ModuleEventOf<items::Module_Cangku>& e) {
    // Until the first search has built the list there are no counts to refresh.
    if (!m_dataItems) return;
    // The bag was sent as a whole, so the count in any row may have changed and all are refilled.
    if (e.moduleEvent == items::Module_Cangku::EventBagInfo) {
        ClearHighlight();
        return m_dataItems->UpdateItems();
    }
    if (e.moduleEvent != items::Module_Cangku::EventAddItem && e.moduleEvent != items::Module_Cangku::EventRemoveItem)
        return;
    // The pointer form of any_cast gives null on another type instead of throwing, so an event
    // with a different parameter is ignored.
    const auto* item = std::any_cast<std::shared_ptr<net::PItem>>(&e.param1);
    if (!item || !*item) return;
    // For a single item just its own row is refreshed. The position in m_listItems is the row
    // index the data source expects, and an item that is not listed changes nothing.
    for (std::size_t i = 0; i < m_listItems->size(); ++i)
        if ((*m_listItems)[i] && (*m_listItems)[i]->ID == (*item)->itemTypeId)
            return m_dataItems->UpdateItem(static_cast<int>(i));
}

// A sub-panel confirmed last time may have left the main panel hidden, so it is shown again here.
void Window_Gm::OnBecameVisible(bool, bool, const ui::WindowArgs&) { SetActive(gameObject(), "Panel", true); }

void Window_Gm::OnAddMoney() {
    const std::string type = InputText("addMoneyPanel/moneyTypeId"), num = InputText("addMoneyPanel/moneyNumber");
    if (type.empty() || num.empty()) return;
    if (auto m = Module_Gm::instance())
        m->SendAddMoney(ParseFunctions::Parse<int32_t>(type), ParseFunctions::Parse<int32_t>(num));
}

void Window_Gm::OnAddExpOrLv() {
    const std::string text = InputText("addOneLinePanel/oneLine");
    auto m = Module_Gm::instance();
    if (text.empty() || !m) return;
    switch (addType) {
        // Experience and health are read as unsigned numbers, level and shop ID as signed ones,
        // matching what the requests take.
        case EnumAddType::CreatureExp: m->SendAddExp(ParseFunctions::Parse<uint32_t>(text)); break;
        case EnumAddType::CreatureLv: m->SendChangeLv(ParseFunctions::Parse<int32_t>(text)); break;
        case EnumAddType::CreatureHp: m->SendSetMazeHp(ParseFunctions::Parse<uint32_t>(text)); break;
        case EnumAddType::ShopId: m->SendRefreshShop(ParseFunctions::Parse<int32_t>(text)); break;
    }
}

void Window_Gm::OnAddProp() {
    const std::string ids = InputText("addPropPanel/propItemTypeId");
    if (ids.empty()) return;
    // An empty, zero or negative count becomes 1.
    const int32_t count = std::max(1, ParseFunctions::Parse<int32_t>(InputText("addPropPanel/propNumber")));
    auto m = Module_Gm::instance();
    // Several IDs may be given, parted by commas, semicolons or blanks: "101,102;103" makes three
    // requests. A wrong one is logged and skipped, and the others still go out.
    for (const int32_t id : ParseFunctions::ParseString<int32_t>(ids, false, ",; ")) {
        // The ID travels as 16 bits, so larger values are refused first; 70000 would otherwise be
        // cut to 4464, a different item.
        const auto info = id > 0 && id <= UINT16_MAX ? boot::ConfigManager::Get<items::PropItemInfo>(id) : nullptr;
        if (!info) {
            core::Logger::LogError("Invalid item id " + std::to_string(id));
            continue;
        }
        // Weapons and fashion clothes are requested one at a time, whatever count was typed.
        const bool single =
            info->itemType == items::PropType::Weapon || info->itemType == items::PropType::FashionCloth;
        if (m) m->SendAddProp(static_cast<uint16_t>(id), single ? 1 : count);
    }
    RequestBag(true);
}

void Window_Gm::OnAddRune() {
    // Writes the default into an empty field, so the user sees the value used. This happens before
    // the ID is checked: with no ID the defaults appear, but nothing is sent.
    const auto fill = [this](const char* path, const char* value) {
        const std::string p = std::string("addRunePanel/") + path;
        if (InputText(p).empty()) SetInputText(p, value);
    };
    fill("runeStar", "1");
    fill("runeLevel", "0");
    fill("runeNumber", "1");
    const std::string id = InputText("addRunePanel/runeItemTypeId");
    if (id.empty()) return;
    if (auto m = Module_Gm::instance())
        m->SendAddRune(ParseFunctions::Parse<uint16_t>(id),
                       ParseFunctions::Parse<int32_t>(InputText("addRunePanel/runeStar")),
                       ParseFunctions::Parse<int32_t>(InputText("addRunePanel/runeLevel")),
                       ParseFunctions::Parse<int32_t>(InputText("addRunePanel/runeNumber")));
    // The rune module's two working lists are emptied before the bag is requested, so they hold no
    // choices made from the old content.
    if (auto r = rune::Module_Rune::instance()) {
        r->swallowedIdList.clear();
        r->evolveList.clear();
    }
    RequestBag(false);
}

void Window_Gm::OnAddRandomRune() {
    if (auto r = rune::Module_Rune::instance()) {
        r->swallowedIdList.clear();
        r->evolveList.clear();
        r->TestRun();
    }
}

// Works on the pet selected in the pet window, which must be the current window; with another
// window or no selection nothing happens.
void Window_Gm::PetAid(bool levelMaterials) {
    const auto sprite = std::dynamic_pointer_cast<pet::Window_Sprite>(ui::Window::current());
    const auto selected = sprite ? sprite->SelectPetInfo() : nullptr;
    const auto pets = pet::Module_Pet::instance();
    if (!selected || !pets) return;
    if (levelMaterials) pets->GMAddPetLevelMatrials(*selected);
    else pets->GMAddPetMatrials(*selected);
}

void Window_Gm::OnLayAddMail() {
    const auto label = FindIn<engine::Text>(gameObject(), "addLabrinthMail/toggleGrounp/Image/Text");
    // Takes the first character of the chosen label, so "1-晋级" sends "1"; a missing or empty label
    // also sends "1".
    const std::string promotion = label && !label->text().empty() ? label->text().substr(0, 1) : std::string("1");
    if (auto m = Module_Gm::instance()) m->SendLabyrinthMail(InputText("addLabrinthMail/mailItemTypeId"), promotion);
}

void Window_Gm::OnAddScore() {
    const std::string text = InputText("addScorePanel/input");
    // The text is passed on as typed, without being parsed here.
    if (auto m = Module_Gm::instance(); m && !text.empty()) m->SendAddScore(text);
}

void Window_Gm::AddSentiment() {
    const std::string text = InputText("addSentientPlane/input");
    if (auto m = Module_Gm::instance(); m && !text.empty()) m->SendSentiment(text);
}

void Window_Gm::OnAddWeaponDebris() {
    const auto all = boot::ConfigManager::GetAll<items::PropItemInfo>();
    if (all.empty()) return;
    auto m = Module_Gm::instance();
    for (const auto& item : all)
        if (item && item->itemType == items::PropType::Debris && m)
            m->SendAddProp(static_cast<uint16_t>(item->ID), 100);
    RequestBag(false);
}

void Window_Gm::OnAddNpcGifts() {
    const auto all = boot::ConfigManager::GetAll<items::PropItemInfo>();
    if (all.empty()) return;
    auto m = Module_Gm::instance();
    for (const auto& item : all)
        if (item && item->itemType == items::PropType::Sundries && item->subType == 1 && m)
            m->SendAddProp(static_cast<uint16_t>(item->ID), 1000);
    RequestBag(false);
}

void Window_Gm::LockClass() {
    const int32_t classId = ParseFunctions::Parse<int32_t>(InputText("lockClassPanel/classID"));
    const int32_t weaponItem = ParseFunctions::Parse<int32_t>(InputText("lockClassPanel/weaponItem"));
    // A class ID of 0 or below skips this test and is passed on as it is.
    if (classId > 0 && !boot::ConfigManager::Get<combat::CreatureInfo>(classId))
        return Toast("Invalid class ID <color=#FF0000FF>[" + std::to_string(classId) + "]</color>.");
    if (weaponItem > 0) {
        auto weapon = action::WeaponInfo::GetWeapon(classId, weaponItem);
        // If the class has no usable record for this weapon item, the one under item 0 is tried.
        // The input is refused just when both are missing or empty, and the event below still
        // carries the item ID that was typed.
        if (!weapon || weapon->isEmpty) weapon = action::WeaponInfo::GetWeapon(classId, 0);
        if (!weapon || weapon->isEmpty)
            return Toast("Invalid weapon item ID <color=#FF0000FF>[" + std::to_string(weaponItem) + "]</color>.");
    }
    SetActive(gameObject(), "lockClassPanel", false);
    DispatchParams(OnGmLockClass, classId, weaponItem);
}

void Window_Gm::SpawnCreature() {
    const int32_t id = ParseFunctions::Parse<int32_t>(InputText("spawnCreaturePanel/creatureID"));
    const float offset = ParseFunctions::Parse<float>(InputText("spawnCreaturePanel/creatureOffset"));
    const auto label = [this](const char* path) {
        const auto t = FindIn<engine::Text>(gameObject(), path);
        return t ? ParseFunctions::Parse<int32_t>(t->text()) : 0;
    };
    const auto toggle = [this](const char* path) {
        const auto t = FindIn<engine::Toggle>(gameObject(), path);
        return t && t->isOn();
    };
    const int32_t group = label("spawnCreaturePanel/creatureGroup/Text");
    // A missing label or a level below 1 counts as level 1.
    const int32_t level = std::max(1, label("spawnCreaturePanel/creatureLevel/Text"));
    const bool ai = toggle("spawnCreaturePanel/ai"), invert = toggle("spawnCreaturePanel/invert");
    if (id == 0) return Toast("ID can not be zero.");
    const auto info = boot::ConfigManager::Get<stage::MonsterInfo>(id);
    if (!info) return Toast("Can not find monster <color=#FF0000FF>[" + std::to_string(id) + "]</color>.");
    // Shared, so that the list lives on in the callback until loading has finished, after this
    // method has returned.
    auto assets = std::make_shared<std::vector<std::string>>();
    combat::BattleAssets::BuildWeaponPreloadAssets(0, 1, info->montserStateMachineId, -1, -1, -1, *assets, false);
    if (info->models) assets->insert(assets->end(), info->models->begin(), info->models->end());
    // The callback captures plain values and not the window, so it can still run once the window
    // has closed. When loading fails, no monster is created.
    level::Level::PrepareAssetsStatic(*assets, [assets, id, group, level, offset, ai, invert](bool ok) {
        if (ok) SpawnPrepared(id, group, level, offset, ai, invert);
    });
}

std::shared_ptr<combat::MonsterCreature> Window_Gm::SpawnPrepared(int32_t id, int32_t group, int32_t level,
                                                                  float offset, bool ai, bool invert) {
    const auto monster = combat::MonsterCreature::CreateMonster(id, group, level, engine::Vector3{offset, 0, 0},
                                                                engine::Vector3{0, invert ? -90.0f : 90.0f, 0},
                                                                stage::PveAssists::StageCorrection(), "", "", true);
    if (!monster) return nullptr;
    // The facing goes with the rotation given above: inverted is BACK at -90 degrees, otherwise
    // FORWARD at 90.
    monster->direction(invert ? core::CreatureDirection::BACK : core::CreatureDirection::FORWARD);
    const auto& running = level::Level::current;
    const auto brain = combat::Module_AI::instance();
    // The AI is attached just in a running PvE level that is not the training level. In other
    // places the monster is still created and returned, but stands without AI.
    if (ai && brain && running && running->levelID() != boot::GeneralConfigInfo::sTrainLevel() && running->isPvE()) {
        // Started before the monster is registered, so that the AI is running when it receives its
        // first creature from here.
        brain->SafeStartAI();
        brain->AddMonsterAI(monster);
        brain->AddCreatureToCampDic(monster);
        brain->ChangeLockEnermy(monster, true);
    }
    return monster;
}

void Window_Gm::CreateAssist() {
    // The cast gives null when there is no level or it is not a Level_PVE, and the button then
    // does nothing.
    if (const auto pve = std::dynamic_pointer_cast<stage::Level_PVE>(level::Level::current)) pve->CreateAssistMember();
}

void Window_Gm::Toast(const std::string& text) { global::Module_Global::ShowMessage(text, -1.0f); }

void Window_Gm::PoolReset() {
    Window::PoolReset();
    addType = EnumAddType::CreatureExp;
    oneInputPanel.reset();
    standalonePanel.reset();
    browser = {};
    // The data source goes together with its list. SearchItems builds a new one when this is
    // empty, tied to the fresh vector below; keeping the old source would leave it bound to the
    // discarded list.
    m_dataItems.reset();
    m_listItems = std::make_shared<std::vector<ItemPtr>>();
    m_selectedItemNode.reset();
    m_lockFilterEvent = false;
}

}  // namespace gm
