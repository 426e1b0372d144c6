// The labyrinth window's panels: the player list, the props, the confirmations, the reports and the map tips.
#include <algorithm>

#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "core/Logger.h"
#include "core/text/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "features/global/Module_Global.h"
#include "features/items/ItemCells.h"
#include "features/records/PropItemInfo.h"
#include "features/labyrinth/LabyrinthUi.h"
#include "features/labyrinth/Window_Labyrinth.h"
#include "features/player/Module_Player.h"
#include "ui/UIDynamicImage.h"
#include "ui/widgets/Listeners.h"
#include "util/UiExtensions.h"

namespace labyrinth {

namespace {

using boot::ConfigText;
using items::LabyrinthPropSubType;
using util::FormatFunctions;
using namespace labyrinthui;
using W = Window_Labyrinth;

// Clears the old listeners first, so binding the same button twice still leaves one handler. A
// null button is ignored, which lets callers pass widgets that were not found.
void OnButton(const std::shared_ptr<engine::Button>& b, std::function<void()> click, const void* receiver,
              const char* method) {
    if (!b) return;
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(std::move(click), receiver, method);
}
// Without the labyrinth module this answers false, so callers treat missing data as a step in
// which nothing can be challenged.
bool IsChallengeStep() {
    const auto m = Labyrinth();
    return m && m->currentLabyrinthStep == EnumLabyrinthTimeStep::Chanllenge;
}
// Shows or hides a panel and the "center" parent it shares with the other confirmations.
void ShowInCenter(ui::CustomSecondPanel& panel, bool visible) {
    panel.SetPanelVisible(visible);
    // The parent follows whichever panel was switched last. To swap confirmations, hide the old
    // one before showing the new one; the reverse order would turn the parent off under the new
    // panel.
    if (panel.transform && panel.transform->parent()) SetShown(panel.transform->parent()->gameObject(), visible);
}
// Activates the copy because the template may already be hidden, as the area block is before it is
// cloned. The result can be null, so callers check it.
Object Clone(const Object& prefab, const Object& parent) {
    auto copy = engine::GameObject::Instantiate(prefab, parent);
    if (copy) copy->SetActive(true);
    return copy;
}
// A missing object or rect counts as height 0, so layout sums need no null checks of their own.
float HeightOf(const Object& go) {
    const auto rect = go ? go->rectTransform() : nullptr;
    return rect ? rect->sizeDelta().y : 0.0f;
}

}  // namespace

// ---- a row ----

void W::LabyrinthPlayerItem::Widgets(ui::WidgetBinder& b) {
    b(m_selfBg, "self");
    b(m_nameText, "name");
    b(m_rankText, "rank");
    b(m_layersText, "levels");
    b(m_stateParent, "state");
    // The node named "attack" is the sneak button; its label is set through "attack/Text" in
    // InitComponent.
    b(m_sneakBtn, "attack");
    b(m_buffs, "buffs");
}

void W::LabyrinthPlayerItem::InitComponent() {
    // The click target is the Button on the row's own object, not a child. It may be null, and the
    // code that uses it checks for that.
    playerBtn = gameObject ? gameObject->GetComponent<engine::Button>() : nullptr;
    m_stateImages.clear();
    // A state image's position in this list is the index GetStateSpriteIndex returns, so the order
    // of stateNames must match that method. A child is pushed even when it is null, which keeps
    // later positions aligned.
    for (const char* name : stateNames) m_stateImages.push_back(Child(m_stateParent, name));
    SetText(ChildOf<engine::Text>(gameObject, "attack/Text"), Text(18));
    if (m_buffs)
        for (int32_t i = 0; i < m_buffs->transform()->childCount(); ++i)
            m_buffs->transform()->GetChild(i)->gameObject()->SetActive(false);
    // Rows start unclickable; SetPlayerItemsInteractive on the list panel turns them on while a
    // target is being chosen.
    Interactive(false);
}

void W::LabyrinthPlayerItem::AddEvent() {
    if (m_sneakBtn)
        OnClick(m_sneakBtn->gameObject(), [this] {
            // playerData is read at click time, so a row reused for another player needs no new
            // binding.
            if (onSneakClick && playerData) onSneakClick(playerData);
        });
    if (playerBtn)
        OnButton(
            playerBtn,
            [this] {
                // A click on the player's own row is dropped here, so the player can't be chosen
                // as their own target.
                if (onPlayerClick && playerData && playerData->roleId != OwnRoleId()) onPlayerClick(playerData);
            },
            this, "OnPlayerClick");
}

bool W::LabyrinthPlayerItem::Interactive() const { return playerBtn && playerBtn->interactable(); }
void W::LabyrinthPlayerItem::Interactive(bool value) {
    if (playerBtn) playerBtn->SetInteractable(value);
}

// Picks one image index for a state that may match several flags. The first match wins: a state
// matching both Battle and ProtectByBell gives 3, not 1. With no match it falls back to 0.
int32_t W::LabyrinthPlayerItem::GetStateSpriteIndex(uint8_t state) {
    using S = EnumLabyrinthPlayerState;
    if (Module_Labyrinth::HasState(state, S::ProtectByBell)) return 3;
    if (Module_Labyrinth::HasState(state, S::SneakProtect)) return 2;
    if (Module_Labyrinth::HasState(state, S::Battle)) return 1;
    return 0;
}

void W::LabyrinthPlayerItem::RefreshLabyrinthPlayer(const Player& data, int32_t r) {
    using S = EnumLabyrinthPlayerState;
    // Stored before the null check on purpose: with null data the texts stay as they were, but the
    // click handlers find no playerData and do nothing.
    playerData = data;
    rank = r;
    if (!data) return;
    SetText(m_nameText, data->roleName);
    SetText(m_rankText, std::to_string(r));
    SetText(m_layersText, FormatFunctions::Format(Text(17), data->mazeLayer));
    SetShown(m_stateParent, true);
    const int32_t shown = GetStateSpriteIndex(data->mazeState);
    for (std::size_t i = 0; i < m_stateImages.size(); ++i) SetShown(m_stateImages[i], static_cast<int32_t>(i) == shown);
    const auto m = Labyrinth();
    const auto self = m ? m->labyrinthSelfInfo() : nullptr;
    // Sneaking is offered on idle players strictly deeper than oneself. With the own layer at 5, a
    // player on layer 6 gets the button and one on layer 5 does not. Without own data it stays
    // hidden.
    SetShown(m_sneakBtn,
             self && data->mazeLayer > self->mazeLayer && Module_Labyrinth::HasState(data->mazeState, S::Idle));
    // Separate from visibility: the button can be shown yet disabled, for example outside the
    // challenge step or while the target is protected.
    const bool open = !Module_Labyrinth::HasState(data->mazeState, S::SneakProtect) &&
                      !Module_Labyrinth::HasState(data->mazeState, S::InPveBattle) &&
                      !Module_Labyrinth::HasState(data->mazeState, S::ProtectByBell) && IsChallengeStep();
    util::UiExtensionMethods::SetInteractable(m_sneakBtn, open);
    SetShown(m_selfBg, data->roleId == OwnRoleId());
    // Has to run last. For the player's own row it hides the state images and the sneak button
    // that the lines above may have just shown.
    RefreshBuffIcon();
}

void W::LabyrinthPlayerItem::RefreshBuffIcon() {
    // Rows are reused for different players, so the icons are cleared before the check below;
    // otherwise another player would keep the previous one's buffs.
    if (m_buffs)
        for (int32_t i = 0; i < m_buffs->transform()->childCount(); ++i)
            m_buffs->transform()->GetChild(i)->gameObject()->SetActive(false);
    // Other players' rows end here with their icons hidden. The rest replaces the state display
    // with the buffs on the player's own row.
    if (!playerData || playerData->roleId != OwnRoleId()) return;
    SetShown(m_stateParent, false);
    SetShown(m_sneakBtn, false);
    const auto m = Labyrinth();
    const auto self = m ? m->labyrinthSelfInfo() : nullptr;
    if (!self || !m_buffs) return;
    for (uint16_t id : self->attackProps) {
        // Ids without a config entry, or whose item is not an attack prop of the labyrinth, are
        // skipped.
        const auto item = Item(id);
        if (!item || item->itemType != items::PropType::LabyrinthProp ||
            item->subType != static_cast<int32_t>(LabyrinthPropSubType::AttackProp))
            continue;
        // The item's icon name doubles as the name of the child under "buffs", so a new attack
        // prop needs a child with the same name to be displayed.
        SetShown(Child(m_buffs, item->icon), true);
    }
}

// ---- an area ----

void W::LabyrinthAreaItem::Widgets(ui::WidgetBinder& b) {
    b(m_title, "title");
    b(m_playersParent, "players");
    b(m_playersPrefab, "players/player_item");
}

void W::LabyrinthAreaItem::InitComponent() {
    m_titles.clear();
    m_buttons.clear();
    // Titles and reward buttons are collected in the order of titleNames. SetAreaTitle relies on
    // that order, as it matches titles to areas by position.
    for (const char* name : titleNames)
        if (auto t = Child(m_title, name)) {
            m_titles.push_back(t);
            m_buttons.push_back(ChildOf<engine::Button>(t, "reward_Btn"));
        }
    SetShown(m_playersPrefab, false);
    // The height is at least 1, so a template that reports no height still gives rows some room.
    if (m_playersPrefab) cellHeight = std::max(HeightOf(m_playersPrefab), 1.0f);
    // Builds a fixed pool of hidden rows once. RefreshPlayer switches these on and off and creates
    // no more, so INIT_CREATE_COUNT is the most an area can display.
    for (int32_t i = 0; i < INIT_CREATE_COUNT && m_playersPrefab && m_playersParent; ++i) {
        auto row = engine::GameObject::Instantiate(m_playersPrefab, m_playersParent);
        if (!row) break;
        row->SetActive(false);
        playerItems.push_back(ui::CustomSecondPanel::Create<LabyrinthPlayerItem>(row->transform()));
    }
    // Until players arrive, the block is as tall as its title.
    preferredHeight = titleHeight();
}

void W::LabyrinthAreaItem::AddEvent() {
    for (const auto& b : m_buttons)
        OnButton(
            b, [this] { OnRewardButtonClick(); }, this, "OnRewardButtonClick");
}

float W::LabyrinthAreaItem::titleHeight() const { return HeightOf(m_title); }

// startIndex is the number of players ranked in the areas before this one. A null list counts as
// empty and hides the rows.
void W::LabyrinthAreaItem::RefreshPlayer(int32_t startIndex, const PlayerList* players) {
    const int32_t n = players ? static_cast<int32_t>(players->size()) : 0;
    // Walks the whole pool, not just the players, so rows left over from a longer list are
    // switched off.
    for (int32_t i = 0; i < static_cast<int32_t>(playerItems.size()); ++i) {
        const bool shown = i < n;
        playerItems[static_cast<std::size_t>(i)]->enable(shown);
        // Ranks are one-based and continue across areas: with startIndex 10, the first row here
        // gets rank 11.
        if (shown)
            playerItems[static_cast<std::size_t>(i)]->RefreshLabyrinthPlayer((*players)[static_cast<std::size_t>(i)],
                                                                             startIndex + i + 1);
    }
    // Only the rows that exist take room: players past the last row would leave a blank block.
    const int32_t rows = std::min(n, INIT_CREATE_COUNT);
    // Spacing lies between rows, hence one gap fewer than rows. With a cell height of 100 and a
    // spacing of 10, three rows take 3 * 100 + 2 * 10 = 320.
    playersHeight = rows > 0 ? rows * cellHeight + (rows - 1) * spacing : 0.0f;
    preferredHeight = titleHeight() + playersHeight;
    if (const auto rect = m_playersParent ? m_playersParent->rectTransform() : nullptr) {
        // Reads the size, changes the height and writes it back, so the width is kept.
        auto size = rect->sizeDelta();
        size.y = playersHeight;
        rect->SetSizeDelta(size);
    }
}

// Area values start at 1 and list positions at 0, so the title at position 0 belongs to the area
// with value 1. Titles that don't match are hidden.
void W::LabyrinthAreaItem::SetAreaTitle(EnumLabyrinthArea a) {
    for (std::size_t i = 0; i < m_titles.size(); ++i)
        SetShown(m_titles[i], static_cast<int32_t>(a) == static_cast<int32_t>(i) + 1);
}

void W::LabyrinthAreaItem::OnRewardButtonClick() {
    // Reports the area stored on the block, which the list panel sets on creation and again with
    // each refresh.
    if (onRewardClick) onRewardClick(area);
}

// ---- the list ----

void W::LabyrinthPlayerPanel::Widgets(ui::WidgetBinder& b) {
    b(m_areaParent, "left/playerlist/viewport/content");
    b(m_areaPrefab, "left/playerlist/viewport/content/area_0");
    b(m_propToggle, "left/playerlist/prop_btn");
    b(m_reportToggle, "left/playerlist/battle_field_btn");
    b(m_currentStageText, "left/playerlist/Image/myRankNumber_Txt");
    b(m_stateImg, "left/playerlist/stateSign_Txt/stateSign_Img");
    b(m_countDownText, "left/playerlist/stateSign_Txt");
    b(m_openBtn, "left/open");
    b(scroll, "left/playerlist");
}

void W::LabyrinthPlayerPanel::InitComponent() {
    openState = false;
    // The template sits inside the content it is cloned into, so it is hidden and just its copies
    // show.
    SetShown(m_areaPrefab, false);
    // This order matters beyond layout: RefreshPlayerPanel walks areaDic in the same order and
    // adds up the ranks, so the promotion area must come first.
    for (auto key :
         {EnumLabyrinthArea::PromotionArea, EnumLabyrinthArea::RelegationArea, EnumLabyrinthArea::DemotionArea}) {
        if (!m_areaPrefab || !m_areaParent) break;
        auto block = Clone(m_areaPrefab, m_areaParent);
        if (!block) break;
        auto item = ui::CustomSecondPanel::Create<LabyrinthAreaItem>(block->transform());
        item->area = key;
        areaDic.emplace_back(key, item);
    }
    // Sets the resting state: rows not clickable, open button visible.
    SetPlayerItemsInteractive(false);
}

void W::LabyrinthPlayerPanel::AddEvent() {
    // Hooks up the rows that exist at this moment, so the blocks and their row pools must be built
    // before this runs. The lambdas look up the panel's callbacks on each click, so the owner may
    // assign those later.
    for (auto& [key, area] : areaDic)
        for (auto& row : area->playerItems) {
            row->onPlayerClick = [this](const Player& p) {
                if (onPlayerChoose) onPlayerChoose(p);
            };
            row->onSneakClick = [this](const Player& p) {
                if (onPlayerSneak) onPlayerSneak(p);
            };
        }
    OnClick(m_openBtn, [this] { OnOpenBtnClick(); });
    if (m_reportToggle) {
        // Removing first keeps a repeated call from firing the handler twice per change.
        m_reportToggle->onValueChanged.RemoveAllListeners();
        m_reportToggle->onValueChanged.AddListener([this](bool on) { OnReportBtnClick(on); }, this, "OnReportBtnClick");
    }
    if (m_propToggle) {
        m_propToggle->onValueChanged.RemoveAllListeners();
        m_propToggle->onValueChanged.AddListener([this](bool on) { OnPropBtnClick(on); }, this, "OnPropBtnClick");
    }
}

// A linear search over the few areas; gives null when the block was not created.
std::shared_ptr<W::LabyrinthAreaItem> W::LabyrinthPlayerPanel::Area(EnumLabyrinthArea area) const {
    for (const auto& [key, item] : areaDic)
        if (key == area) return item;
    return nullptr;
}

void W::LabyrinthPlayerPanel::RefreshPlayerPanel(const AreaPlayers& areaPlayers) {
    SetShown(m_openBtn, true);
    int32_t start = 0;
    for (auto& [key, block] : areaDic) {
        const auto* players = areaPlayers.Find(key);
        block->RefreshPlayer(start, players);
        block->area = key;
        block->SetAreaTitle(key);
        // Adds the full player count, not the number of rows displayed, so ranks stay right even
        // when an area has more players than rows. After 40 promoted players the next block starts
        // at rank 41.
        start += players ? static_cast<int32_t>(players->size()) : 0;
    }
    const auto m = Labyrinth();
    // The blocks are already refreshed here; without the module just the line with the player's
    // own rank and area is left unchanged.
    if (!m) return;
    const uint64_t own = OwnRoleId();
    SetText(m_currentStageText,
            FormatFunctions::Format(Text(36), m->GetPlayerRank(own), AreaName(m->GetPlayerArea(own))));
}

void W::LabyrinthPlayerPanel::SetPlayerItemsInteractive(bool interactive) {
    // The open button and the clickable rows exclude each other: the button is hidden while a
    // target can be picked.
    SetShown(m_openBtn, !interactive);
    for (auto& [key, area] : areaDic)
        for (auto& row : area->playerItems) row->Interactive(interactive);
}

// Updates the buff icons on the player's own row without refreshing the whole list.
void W::LabyrinthPlayerPanel::RefreshSelfAttackProp() {
    const uint64_t own = OwnRoleId();
    for (auto& [key, area] : areaDic)
        for (auto& row : area->playerItems)
            if (row->playerData && row->playerData->roleId == own) row->RefreshBuffIcon();
}

void W::LabyrinthPlayerPanel::RefreshStateImg() { SetLabyrinthImgAsCurrent(m_stateImg); }
void W::LabyrinthPlayerPanel::RefreshCountDown(const std::string& msg) { SetText(m_countDownText, msg); }
void W::LabyrinthPlayerPanel::OnPropBtnClick(bool isOn) {
    // The toggle reports both directions; switching it off is ignored, so the callback means "now
    // selected".
    if (isOn && onPropClick) onPropClick();
}
void W::LabyrinthPlayerPanel::OnReportBtnClick(bool isOn) {
    if (isOn && onReportClick) onReportClick();
}
void W::LabyrinthPlayerPanel::OnOpenBtnClick() {
    // Flipped before the callback, which therefore receives the new state. The list goes back to
    // the top on opening, not on closing.
    openState = !openState;
    if (onPanelOpenStateChange) onPanelOpenStateChange(openState);
    if (openState) ScrollToTop();
}
void W::LabyrinthPlayerPanel::ScrollToTop() {
    // The vertical position is normalised, and 1 is the top end.
    if (scroll) scroll->normalizedPosition.y = 1.0f;
}

// ---- props ----

void W::LabyrinthPropPanel::subtype(LabyrinthPropSubType value) {
    // Keeps the enum and the matching name together; the names are those of the label nodes
    // ShowTypes switches between.
    m_subtype = value;
    switch (value) {
        case LabyrinthPropSubType::TrapProp: typeName = "trap"; break;
        case LabyrinthPropSubType::AttackProp: typeName = "attack"; break;
        case LabyrinthPropSubType::ProtectedProp: typeName = "protect"; break;
        default: break;
    }
}

void W::LabyrinthPropPanel::Widgets(ui::WidgetBinder& b) {
    b(m_exitBtn, "prop_list/close_button");
    b(m_scroll, "prop_list/scrollView");
    b(maskPanel, "middle");
    b(m_maskBg, "middle/mask");
    b(propName, "prop_list/info/name_bg/name");
    b(propTypeParent, "prop_list/info/type_bg");
    b(propDecription, "prop_list/info/des");
    b(usePropBtn, "prop_list/ues_button");
}

void W::LabyrinthPropPanel::ShowTypes(const std::string& shown) {
    // Shows the label whose name equals the argument and hides the others. A default-constructed
    // string equals none of the three, so it clears the labels.
    for (const char* name : {"trap", "attack", "protect"}) SetShown(Child(propTypeParent, name), shown == name);
}

void W::LabyrinthPropPanel::InitComponent() {
    lockText = Text(56);
    SetShown(propName, false);
    ShowTypes({});
    SetShown(propDecription, false);
    // The data source is given m_items, so later code changes that list in place and then calls
    // UpdateItems to redraw the rows.
    m_dataSource = std::make_unique<ui::DataSource<std::shared_ptr<net::PItem2>>>(
        m_items, m_scroll, [this](const auto& row, const auto& item) { OnItemRefresh(row, item); },
        [this](const auto& row, const auto& item) { OnItemClick(row, item); });
}

void W::LabyrinthPropPanel::AddEvent() {
    // The two buttons end different things: the close button drops the selected prop, the mask
    // calls off the choice of a target player.
    OnClick(m_exitBtn, [this] { OnBackgroundClick(); });
    OnClick(m_maskBg, [this] { OnCancelChoosePlayerClick(); });
}

void W::LabyrinthPropPanel::RefreshProp(const PropTable* propDic) {
    // Both cases clear the info area. A null table then ends with just the cancel, while an empty
    // one goes on to empty the list as well.
    if (!propDic || propDic->empty()) {
        SetShown(propName, false);
        ShowTypes({});
        SetShown(propDecription, false);
        if (!propDic) return OnCancelChoosePlayerClick();
    }
    m_items->clear();
    if (propDic)
        for (const auto& [id, item] : *propDic) m_items->push_back(item);  // the table is ordered by item ID
    if (m_dataSource) m_dataSource->UpdateItems();
    OnCancelChoosePlayerClick();
}

// Tells whether the selected prop can be used now. The rule depends on m_subtype, so subtype() has
// to be set for the selection first.
bool W::LabyrinthPropPanel::RecheckInteractive() const {
    const auto m = Labyrinth();
    if (m_subtype == LabyrinthPropSubType::TrapProp) {
        const auto own = m ? m->GetSelfMazeData() : nullptr;
        // A trap needs the player to be on a layer, with 0 meaning none, and that layer must not
        // hold one of their traps yet. A non-null own also proves that m is non-null.
        return own && own->mazeLayer != 0 && !m->IsAlreadySetTrap(own->mazeLayer);
    }
    const auto self = m ? m->labyrinthSelfInfo() : nullptr;
    // Of the remaining props, just the herb has a condition: it is refused at a health rate of 100
    // or more. If the own data is missing, it is allowed.
    return !(m_selectData && m_selectData->itemTypeId == HUNTER_HERB_ID && self && self->healthRate >= 100);
}

void W::LabyrinthPropPanel::OnItemRefresh(const std::shared_ptr<engine::RectTransform>& row,
                                          const std::shared_ptr<net::PItem2>& item) {
    const auto config = item ? Item(item->itemTypeId) : nullptr;
    const auto go = row ? row->gameObject() : nullptr;
    if (!config || !go) return;
    util::ItemCellFunctions::SetItemInfo(go, config.get(), item->level, static_cast<int32_t>(item->num), false);
    // The use button is shared by the whole panel, not part of the row. Setting it on each row
    // refresh keeps it in step with the selection, and it is disabled when nothing is selected.
    util::UiExtensionMethods::SetInteractable(usePropBtn, m_selectData && RecheckInteractive());
    SetShown(Child(go, "selectBox"), m_selectTrans && row == m_selectTrans);
    SetText(ChildOf<engine::Text>(go, "totalNumber"), std::to_string(item->num));
    const auto m = Labyrinth();
    const auto lock = Child(go, "lock");
    // The lock covers the props during the rest step.
    SetShown(lock, m && m->currentLabyrinthStep == EnumLabyrinthTimeStep::Rest);
    if (lock && !lockText.empty()) SetText(ChildOf<engine::Text>(lock, "Text"), lockText);
}

void W::LabyrinthPropPanel::OnItemClick(const std::shared_ptr<engine::RectTransform>& row,
                                        const std::shared_ptr<net::PItem2>& item) {
    // Stored before UpdateItems, because OnItemRefresh compares against these fields to place the
    // select box and set the use button.
    m_selectTrans = row;
    m_selectData = item;
    if (m_dataSource) m_dataSource->UpdateItems();
    const auto config = item ? Item(item->itemTypeId) : nullptr;
    if (!config) return;
    subtype(static_cast<LabyrinthPropSubType>(config->subType));
    SetShown(propName, true);
    SetText(propName, config->itemName);
    ShowTypes(typeName);
    SetShown(propDecription, true);
    SetText(propDecription, ConfigText::GetDefalutString(config->desc, 0));
    // Asked after subtype() above, since the answer depends on the subtype of the prop just
    // clicked.
    const bool enabled = RecheckInteractive();
    util::UiExtensionMethods::SetInteractable(usePropBtn, enabled);
    if (!usePropBtn) return;
    // Cleared even when the new prop can't be used; otherwise the button would keep the action of
    // the prop selected before.
    usePropBtn->onClick.RemoveAllListeners();
    if (!enabled) return;
    // The listener gets its own copies of id and type, so it does not depend on m_selectData,
    // which OnBackgroundClick resets.
    const uint16_t id = item->itemTypeId;
    const auto type = m_subtype;
    usePropBtn->onClick.AddListener(
        [this, id, type] {
            // An attack prop needs a target first: its id is remembered and the mask stays up
            // while a player is chosen. For the other types the mask is hidden. The owner is told
            // in both cases.
            const bool attack = type == LabyrinthPropSubType::AttackProp;
            if (attack) clickPropId = id;
            SetShown(maskPanel, attack);
            if (OnPropItemClick) OnPropItemClick(id, type);
        },
        this, "OnUseClick");
}

void W::LabyrinthPropPanel::RefreshLastClickItem() {
    // Traps and the herb are the props whose usability depends on the player's own state, so the
    // click is replayed to work it out again. For others the earlier result still holds.
    if (m_selectTrans && m_selectData &&
        (m_subtype == LabyrinthPropSubType::TrapProp || m_selectData->itemTypeId == HUNTER_HERB_ID))
        OnItemClick(m_selectTrans, m_selectData);
    OnCancelChoosePlayerClick();
}

void W::LabyrinthPropPanel::OnCancelChoosePlayerClick() {
    // Takes down the mask and informs the owner, so both sides leave target selection together.
    // RefreshProp and RefreshLastClickItem also end this way.
    SetShown(maskPanel, false);
    if (onCancelChoosePlayer) onCancelChoosePlayer();
}

void W::LabyrinthPropPanel::OnBackgroundClick() {
    SetShown(propName, false);
    SetShown(propDecription, false);
    ShowTypes({});
    m_selectTrans.reset();
    m_selectData.reset();
}

void W::LabyrinthUsePropPanel::Widgets(ui::WidgetBinder& b) {
    b(m_titleText, "tip");
    b(m_icon, "use/icon");
    b(m_confirmBtn, "confirm_btn");
    b(m_bg, "use/bg");
}

void W::LabyrinthUsePropPanel::InitComponent() {
    m_bgObjs.clear();
    // Position i holds the background for quality i + 1; null children are kept so the positions
    // don't shift.
    for (const char* name : kQualityNames) m_bgObjs.push_back(Child(m_bg, name));
}

void W::LabyrinthUsePropPanel::AddEvent() {
    OnButton(
        m_confirmBtn, [this] { OnConfirmClick(); }, this, "OnConfirmClick");
}

void W::LabyrinthUsePropPanel::ShowWithParent(bool visible) { ShowInCenter(*this, visible); }

void W::LabyrinthUsePropPanel::ShowUserPropPanel(uint16_t id, LabyrinthPropSubType t, const Player& player) {
    ShowWithParent(true);
    const auto table = boot::ConfigManager::Get<ConfigText>(215);
    const auto item = Item(id);
    if (!table || !item) {
        SetPanelVisible(false);
        core::Logger::LogError("propid = {0} cannot be loaded", id);
        return;
    }
    // The attack case below reads player->roleName, so a missing target must stop here.
    if (t == LabyrinthPropSubType::AttackProp && !player) {
        core::Logger::LogError("choosed the playerData is null");
        return;
    }
    // OnConfirmClick sends from these three fields, so they are set once the prop and its target
    // have passed the checks above.
    type = t;
    playerData = player;
    propId = id;
    if (m_icon) util::ItemIconSource::setItemIcon(m_icon, *item);
    const auto m = Labyrinth();
    switch (t) {
        case LabyrinthPropSubType::TrapProp: {
            const auto own = m ? m->GetSelfMazeData() : nullptr;
            // Layer 0 stands for missing own data as well. It disables the button and also guards
            // m: a non-zero layer implies own, and own implies m, so the call is never made on
            // null.
            const int32_t layer = own ? own->mazeLayer : 0;
            SetText(m_titleText, FormatFunctions::Format((*table)[22], LabyrinthName(), layer, item->itemName));
            util::UiExtensionMethods::SetInteractable(m_confirmBtn, layer != 0 && !m->IsAlreadySetTrap(layer));
            break;
        }
        case LabyrinthPropSubType::AttackProp:
            SetText(m_titleText, FormatFunctions::Format((*table)[23], player->roleName, item->itemName));
            util::UiExtensionMethods::SetInteractable(m_confirmBtn, true);
            break;
        // Protective props take this branch; they work on the player, so the text names just the
        // item.
        default:
            SetText(m_titleText, FormatFunctions::Format((*table)[24], item->itemName));
            util::UiExtensionMethods::SetInteractable(m_confirmBtn, true);
            break;
    }
    // Quality counts from 1: an item of quality 3 shows the third background and hides the rest.
    for (std::size_t i = 0; i < m_bgObjs.size(); ++i)
        SetShown(m_bgObjs[i], item->quality == static_cast<int32_t>(i) + 1);
}

void W::LabyrinthUsePropPanel::OnConfirmClick() {
    // The subtype decides what is sent: a protective prop targets the player's own role, an attack
    // prop the chosen player, and a trap carries just its prop id.
    if (const auto m = Labyrinth()) {
        if (type == LabyrinthPropSubType::ProtectedProp) m->SendUsePlayerProp(propId, OwnRoleId());
        else if (type == LabyrinthPropSubType::AttackProp && playerData)
            m->SendUsePlayerProp(propId, playerData->roleId);
        else if (type == LabyrinthPropSubType::TrapProp) m->SendUseTrapProp(propId);
    }
    // Confirming closes through the same path as cancelling, so onCancelClick also fires after a
    // use has been sent.
    OnCancelClick();
}

void W::LabyrinthUsePropPanel::OnCancelClick() {
    if (onCancelClick) onCancelClick(type);
    ShowWithParent(false);
}

// ---- sneak, challenge, exit ----

void W::LabyrinthSneakPanel::Widgets(ui::WidgetBinder& b) {
    b(m_tipText, "tip");
    b(m_confirmBtn, "confirm_btn");
}

void W::LabyrinthSneakPanel::InitComponent() {
    msgFormat = Text(20);
    // The configured text spells a line break as two characters, a backslash and an n. Each pair
    // becomes one real newline, and the search resumes just past it. Done once here, so
    // OpenSneakPanel can format the text directly.
    for (std::size_t at = msgFormat.find("\\n"); at != std::string::npos; at = msgFormat.find("\\n", at + 1))
        msgFormat.replace(at, 2, "\n");
}

void W::LabyrinthSneakPanel::AddEvent() {
    OnClick(m_confirmBtn, [this] { OnConfirmBtnClick(); });
}

void W::LabyrinthSneakPanel::OpenSneakPanel(const Player& player) {
    ShowInCenter(*this, true);
    // Kept for the confirm button. With a null player the text has an empty name and confirming
    // sends nothing, though the panel still closes.
    playerData = player;
    SetText(m_tipText, FormatFunctions::Format(msgFormat, player ? player->roleName : std::string()));
}

void W::LabyrinthSneakPanel::OnConfirmBtnClick() {
    if (playerData)
        if (const auto m = Labyrinth()) m->SendLabyrinthSneak(playerData);
    ShowInCenter(*this, false);
}

void W::LabyrinthChallengePanel::Widgets(ui::WidgetBinder& b) {
    b(labtrinthIcon, "icon");
    b(m_tipText, "laby_bg/stage_name");
    b(chanllengeBtn, "enter_btn");
}

void W::LabyrinthChallengePanel::InitComponent() {
    // Taken once at creation; while it is null the name in the tip is empty and no image is
    // loaded.
    if (const auto m = Labyrinth()) laInfo = m->labyrinthInfo;
}

void W::LabyrinthChallengePanel::AddEvent() {
    OnButton(
        chanllengeBtn, [this] { OnChanllengeClick(); }, this, "OnChanllengeClick");
}

void W::LabyrinthChallengePanel::LoadLabyrinthImage() {
    if (labtrinthIcon && laInfo) ui::UIDynamicImage::LoadImage(labtrinthIcon->gameObject(), laInfo->icon, nullptr);
}

void W::LabyrinthChallengePanel::SetPanelVisible(bool visible) {
    ui::CustomSecondPanel::SetPanelVisible(visible);
    // The text and button are worked out on each showing, so they reflect the layer reached by
    // then; hiding needs none of it.
    if (!visible) return;
    const auto m = Labyrinth();
    const auto self = m ? m->labyrinthSelfInfo() : nullptr;
    // The challenge is for the layer after the current one, and missing own data counts as layer
    // 0. With 50 layers, a player on 49 sees 50 and may enter; on 50, next is 51, the text is
    // capped at 50 and the button is disabled.
    const int32_t next = (self ? self->mazeLayer : 0) + 1;
    const int32_t top = m ? m->mazeMaxLayer() : 0;
    SetText(m_tipText,
            FormatFunctions::Format(Text(30), laInfo ? laInfo->labyrinthName() : std::string(), std::min(next, top)));
    util::UiExtensionMethods::SetInteractable(chanllengeBtn, next <= top);
}

void W::LabyrinthChallengePanel::OnChanllengeClick() {
    ui::CustomSecondPanel::SetPanelVisible(false);
    if (const auto m = Labyrinth()) m->SendChallengeLabyrinth();
}

void W::LabyrinthExitPanel::Widgets(ui::WidgetBinder& b) { b(m_confirmBtn, "confirm_btn"); }
void W::LabyrinthExitPanel::AddEvent() {
    OnClick(m_confirmBtn, [this] { OnConfirmBtnClick(); });
}
void W::LabyrinthExitPanel::OnConfirmBtnClick() {
    // The owner is called first, then the panel and its shared parent are hidden.
    if (onConfirmClick) onConfirmClick();
    ShowInCenter(*this, false);
}

// ---- reports ----

void W::LabyrinthReportPanel::Widgets(ui::WidgetBinder& b) {
    b(m_nonePanel, "nothing");
    b(m_scroll, "prop_list/scrollView");
}

void W::LabyrinthReportPanel::InitComponent() {
    m_dataSource = std::make_unique<ui::DataSource<std::shared_ptr<net::PMazeReport>>>(
        m_reportDatas, m_scroll,
        [](const std::shared_ptr<engine::RectTransform>& row, const std::shared_ptr<net::PMazeReport>& report) {
            const auto go = row ? row->gameObject() : nullptr;
            // The Text component sits on the row object itself, not on a child.
            if (go && report) SetText(go->GetComponent<engine::Text>(), GetReportDescription(*report));
        });
}

// Replaces the contents of the shared list rather than the list itself, since the data source was
// built on it. An empty list shows the "nothing" node.
void W::LabyrinthReportPanel::RefreshReportPanel(const ReportList& reports) {
    *m_reportDatas = reports;
    SetShown(m_nonePanel, reports.empty());
    SetPanelVisible(true);
    if (m_dataSource) m_dataSource->UpdateItems();
}

std::string W::LabyrinthReportPanel::GetReportDescription(const net::PMazeReport& report) {
    using R = EnumLabyrinthReportType;
    const auto table = boot::ConfigManager::Get<ConfigText>(10012);
    const std::string text = table ? (*table)[report.reportType] : std::string();  // a missing row reads empty
    if (report.reportType > 13) return text;
    // A parameter the report doesn't carry reads as 0, so a short report still yields a text
    // instead of reading past the end.
    const auto param = [&report](std::size_t k) -> uint64_t {
        return k < report.parameters.size() ? report.parameters[k] : 0;
    };
    const auto itemName = [&param](std::size_t k) {
        // Parameters are 64-bit; the item id is taken from the low 32 bits. An unknown id gives an
        // empty name.
        const auto item = Item(static_cast<int32_t>(static_cast<uint32_t>(param(k))));
        return item ? item->itemName : std::string();
    };
    const auto playerName = [&param](std::size_t k) {
        const auto m = Labyrinth();
        // The parameter is a role id, looked up through the module; a player it can't find appears
        // as an empty name.
        const auto p = m ? m->GetTargetPlayer(param(k)) : nullptr;
        return p ? p->roleName : std::string();
    };
    const auto number = [&param](std::size_t k) { return std::to_string(param(k)); };
    // The report type decides how each parameter is read. For SelfUseTrapProp with parameters 12
    // and 301, the text gets the labyrinth name, the number 12 and the name of item 301; for
    // SelfAttackOther the first would be a role id instead.
    switch (static_cast<R>(report.reportType)) {
        case R::OtherUseTrapProp:
        case R::OtherAttackSelf:
        case R::SelfUseProtectProp:
        case R::SelfBeTrappedAfterUseDog: return FormatFunctions::Format(text, itemName(0));
        case R::BeSneakedSuccess:
        case R::SelfBombExplode: return FormatFunctions::Format(text, number(0));
        case R::OtherUseHunterBell:
        case R::SelfSneakFailed: return FormatFunctions::Format(text, playerName(0));
        case R::SelfUseTrapProp: return FormatFunctions::Format(text, LabyrinthName(), number(0), itemName(1));
        case R::SelfAttackOther: return FormatFunctions::Format(text, playerName(0), itemName(1));
        case R::SelfSneakSuccess: return FormatFunctions::Format(text, playerName(0), number(1));
        default: return text;
    }
}

// ---- map tips, rules, area rewards ----

void W::LabyrinthMapItem::Widgets(ui::WidgetBinder& b) {
    b(m_nameText, "texthalo_Img/name_Txt");
    b(m_overObj, "over");
    b(m_battleImage, "battle");
    b(m_lockImage, "lock");
}

void W::LabyrinthMapItem::RefreshLabyrinth(int32_t id, int32_t current) {
    // When the id has no config entry, info stays null and RefreshState leaves the marks
    // untouched.
    info = boot::ConfigManager::Get<LabyrinthInfo>(id);
    if (info) SetText(m_nameText, info->labyrinthName());
    RefreshState(current);
}

void W::LabyrinthMapItem::RefreshState(int32_t current) {
    if (!info) return;
    // Exactly one mark shows, by comparing ids. With labyrinth 3 current, 1 and 2 are over, 3 has
    // the battle mark and 4 onwards are locked.
    SetShown(m_overObj, info->ID < current);
    SetShown(m_battleImage, info->ID == current);
    SetShown(m_lockImage, info->ID > current);
}

void W::MapTipPanel::Widgets(ui::WidgetBinder& b) {
    b(m_currentStageText, "stageNow_Txt");
    b(m_lastStageText, "stageLast_Txt");
    b(m_countDownText, "stateTime_Txt");
}

void W::MapTipPanel::InitComponent() {
    m_labyrinthMapItems.clear();
    const auto m = Labyrinth();
    // Without the module the first labyrinth counts as current, so the later ones appear locked.
    const int32_t current = m ? m->currentLabyrinthID() : 1;
    // Child names count from 0 and labyrinth ids from 1, hence i + 1 below. A missing child is
    // skipped without shifting the ids of those after it.
    for (int32_t i = 0; i < 8; ++i) {
        const auto child = Child(gameObject, FormatFunctions::Format(childPrefix, i));
        if (!child) continue;
        auto item = ui::CustomSecondPanel::Create<LabyrinthMapItem>(child->transform());
        m_labyrinthMapItems.push_back(item);
        item->RefreshLabyrinth(i + 1, current);
    }
    SetText(m_currentStageText, FormatFunctions::Format(Text(37), LabyrinthName()));
    const auto own = m ? m->GetSelfMazeData() : nullptr;
    if (!own) return;
    const auto last = boot::ConfigManager::Get<LabyrinthInfo>(own->lastMazeLevel);
    // The line is hidden when the stored last level has no config entry.
    SetShown(m_lastStageText, last != nullptr);
    if (last) SetText(m_lastStageText, FormatFunctions::Format(Text(43), last->labyrinthName()));
}

// Moves the marks when the current labyrinth changes; the names set in InitComponent stay.
void W::MapTipPanel::RefreshMapItem() {
    const auto m = Labyrinth();
    const int32_t current = m ? m->currentLabyrinthID() : 1;
    for (auto& item : m_labyrinthMapItems) item->RefreshState(current);
}

void W::MapTipPanel::RefreshCountDown(const std::string& msg) { SetText(m_countDownText, msg); }

void W::DropInfoPanel::Widgets(ui::WidgetBinder& b) { b(m_scroll, "info/inner/items"); }

void W::DropInfoPanel::InitComponent() {
    m_dataSource = std::make_unique<ui::DataSource<LabyrinthInfo::LabyrinthReward>>(
        m_rewards, m_scroll, [](const auto& row, const LabyrinthInfo::LabyrinthReward& reward) {
            const auto go = row ? row->gameObject() : nullptr;
            if (!go) return;
            // P2 prints a fraction as a percentage with two decimals, so a rate of 0.125 reads as
            // 12.50 percent.
            SetText(ChildOf<engine::Text>(go, "rate"), FormatFunctions::Format("{0:P2}", reward.rate));
            const auto item = Item(reward.propId);
            // A reward id without a config entry falls back to the experience item, so the cell
            // still gets an icon source.
            util::ItemCellFunctions::SetItemInfo(go, item ? item.get() : items::PropItemInfo::exp().get(), 0, 0, false);
        });
}

void W::DropInfoPanel::SetPanelVisible(bool visible) {
    ui::CustomSecondPanel::SetPanelVisible(visible);
    const auto m = Labyrinth();
    // The list fills on the first showing that finds rewards. While it is still empty the next
    // showing tries again; once filled, the copy is reused.
    if (visible && m_rewards->empty() && m && m->labyrinthInfo && !m->labyrinthInfo->rewards.empty()) {
        *m_rewards = m->labyrinthInfo->rewards;  // once per window
        if (m_dataSource) m_dataSource->UpdateItems();
    }
    global::Module_Global::ShowGlobalLayerDefault(visible ? 1 : 2, false);
}

void W::AreaRewardPanel::Widgets(ui::WidgetBinder& b) {
    b(m_titleText, "stateReward_Text");
    b(m_scroll, "rewardgroup");
}

void W::AreaRewardPanel::InitComponent() {
    m_dataSource = std::make_unique<ui::DataSource<std::shared_ptr<net::PItem2>>>(
        m_items, m_scroll,
        [](const auto& row, const auto& item) {
            const auto go = row ? row->gameObject() : nullptr;
            const auto config = item ? Item(item->itemTypeId) : nullptr;
            // Without a config entry there is nothing to draw, so the cell is left as it is.
            if (!go || !config) return;
            util::ItemCellFunctions::SetItemInfo(go, config.get(), item->level, static_cast<int32_t>(item->num), false);
            SetText(ChildOf<engine::Text>(go, "totalNumber"), std::to_string(item->num));
        },
        [](const auto&, const auto&) { core::Logger::LogDetail("refresh............"); });
}

void W::AreaRewardPanel::RefreshRewardPanel(EnumLabyrinthArea area) {
    shownArea = area;
    SetText(m_titleText, FormatFunctions::Format(Text(54), AreaName(area)));
    // Cleared before the lookup, so an area without an entry shows an empty list rather than the
    // rewards of the area opened before.
    m_items->clear();
    if (const auto m = Labyrinth())
        if (const auto it = m->areaRewardDic.find(area); it != m->areaRewardDic.end()) *m_items = it->second;
    if (m_dataSource) m_dataSource->UpdateItems();
}

}  // namespace labyrinth
