/*
 * Fills the rows of the pet lists and keeps track of which pets are chosen in them. A
 * ui::DataSource calls back for each row it fills or that is clicked; the base class draws the row
 * through PetItemBehavior and reports clicks to onSelectCallBack. The single selection takes the
 * first filled row as its default and follows its pet when records are replaced, while the
 * multiple selection toggles pets up to Max. Pets are matched by ID, not by pointer, because a
 * refreshed list can hold new records of the same pets.
 */
#include "features/pet/PetSelect.h"

#include <algorithm>

#include "features/global/Module_Global.h"
#include "features/items/ItemCells.h"
#include "features/pet/Module_Pet.h"
#include "features/pet/PetUi.h"
#include "features/pet/PetCells.h"
#include "util/UiExtensions.h"
#include "features/pet/PetParts.h"

namespace pet {

using namespace ui_;

namespace {

constexpr int32_t kGradeNames = 60000;
// Nine entries, so an index must stay within 0 to 8; CombineGradeName clamps to that range.
const char* const kNumerals[] = {"Ⅰ", "Ⅱ", "Ⅲ", "Ⅳ", "Ⅴ", "Ⅵ", "Ⅶ", "Ⅷ", "Ⅸ"};
// The mood objects by mood value: their names run opposite to the values.
const char* const kMoodPaths[] = {"spriteavatar_mood/mood_04", "spriteavatar_mood/mood_03", "spriteavatar_mood/mood_02",
                                  "spriteavatar_mood/mood_01"};

// Two empty pointers count as the same pet, one empty pointer never does.
bool SamePet(const PetPtr& a, const PetPtr& b) { return (!a && !b) || (a && b && a->ID() == b->ID()); }

}  // namespace

std::string GradeInfoExpend::CombineGradeName(const PetUpGradeInfo::UpGradeInfo* rInfo, int32_t star) {
    if (!rInfo) return {};
    // For grade 4 with 3 stars this joins text 3 of the table and kNumerals[2], which is Ⅲ. A star
    // count of 0 is clamped to index 0 and reads Ⅰ.
    return Txt(kGradeNames, rInfo->grade - 1) + kNumerals[std::clamp(star - 1, 0, 8)];
}

// ---- the row ----

void PetItemBehavior::SetData(const std::shared_ptr<engine::GameObject>& row, const PetInfo& rInfo) {
    if (!row) return;
    const auto pets = Pets();
    const bool owned = pets && pets->Contains(rInfo.ID());
    const auto name = ChildOf<engine::Text>(row, "spritename_txt");
    Label(name, rInfo.CPetInfo ? Txt(rInfo.CPetInfo->itemNameId, 0) : std::string());
    Tint(name, ui::ColorManagerType::UnlockPetNameColor, owned);
    Label(row, "spriteavatar_level_img/spriteavatar_level_txt", std::to_string(rInfo.Level()));
    SetShown(Child(row, "lockmask_img"), !owned);
    // The check mark starts hidden on each fill, since a pooled row may still carry it from
    // another pet. PetSelectMultiModule::OnSetData turns it on again afterwards.
    SetShown(Child(row, "checkmask_img"), false);
    SetShown(Child(row, "trainingmask_img"), rInfo.IsTraining());
    // The test against 0 keeps a pet with ID 0 from matching a fighting ID of 0.
    SetShown(Child(row, "fight"), pets && rInfo.ID() == pets->FightingPetID() && rInfo.ID() != 0);
    const auto levelBg = ChildOf<engine::Image>(row, "spriteavatar_level_img");
    SetShown(levelBg, owned);
    const int32_t quality = rInfo.CPetInfo ? rInfo.CPetInfo->quality : 0;
    if (levelBg)
        levelBg->SetColor(ui::ColorGroup::GetColor(ui::ColorManagerType::PetQuality, static_cast<float>(quality)));
    if (const auto icon = Child(row, "icon")) util::UiExtensionMethods::SetGray(icon->transform(), !owned);
    // The children are named after quality numbers: for quality 3 the child called "3" is switched
    // on and its siblings off.
    if (const auto qualities = Child(row, "quality"))
        for (int i = 0; i < qualities->transform()->childCount(); ++i)
            if (const auto q = qualities->transform()->GetChild(i); q && q->gameObject())
                q->gameObject()->SetActive(q->gameObject()->name() == std::to_string(quality));
    PetCells::SetPetSimpleInfo(row->transform(), &rInfo);
    SetShown(Child(row, "spriteavatar_mood"), owned);
    // Mood 0 shows mood_04 and mood 3 shows mood_01; a value outside 0 to 3 hides all four.
    for (int i = 0; i < 4; ++i) SetShown(Child(row, kMoodPaths[i]), i == static_cast<int>(rInfo.Mood()));
    // The mark means something can be done with the pet: feeding or evolving if it is owned,
    // composing if it is not.
    SetShown(Child(row, "mark"), owned ? (rInfo.CanFeed() || rInfo.CanEvolve()) : rInfo.CanCompond());
    const auto& fresh = pets ? pets->NewPetList() : std::vector<int32_t>{};
    SetShown(Child(row, "new"), std::find(fresh.begin(), fresh.end(), rInfo.ID()) != fresh.end());
}

void PetItemBehavior::SetSelectState(const std::shared_ptr<engine::GameObject>& row, bool bSelect) {
    SetShown(Child(row, "checkmask_img"), bSelect);
}

// ---- the selections ----

void PetSelectModuleBase::ResetDataSource(const PetList& pets) {
    setDefault = false;
    *m_items = pets;
    if (!m_dataSource) {
        m_dataSource = std::make_unique<ui::DataSource<PetPtr>>(
            m_items, scrollView, [this](const Node& node, const PetPtr& data) { OnSetData(node, data); },
            [this](const Node& node, const PetPtr& data) { OnClick(node, data); });
        return;
    }
    m_dataSource->SetItems(m_items);
}

// Changes an entry in place and never adds one; a pet that is not in the list is ignored. The
// entry is replaced before the redraw so that the row is drawn from the new record.
void PetSelectModuleBase::SetItem(const PetPtr& rInfo) {
    if (!rInfo) return;
    for (size_t i = 0; i < m_items->size(); ++i)
        if ((*m_items)[i] && (*m_items)[i]->ID() == rInfo->ID()) {
            (*m_items)[i] = rInfo;
            if (m_dataSource) m_dataSource->UpdateItem(static_cast<int>(i));
            return;
        }
}

void PetSelectModuleBase::UpdateItems() {
    if (m_dataSource) m_dataSource->UpdateItems();
}

void PetSelectModuleBase::OnClick(const Node& node, const PetPtr& data) {
    if (onSelectCallBack) onSelectCallBack(data, node);
}

void PetSelectModuleBase::OnSetData(const Node& node, const PetPtr& data) {
    if (data && node) PetItemBehavior::SetData(node->gameObject(), *data);
    if (!setDefault) {
        // Set before SetDefault runs, so a callback that causes more rows to be filled does not
        // choose a second default.
        setDefault = true;
        SetDefault(node, data);
    }
}

std::unique_ptr<PetSelectModule> PetSelectModule::Create(const std::shared_ptr<ui::ScrollView>& view,
                                                         OnSelectHandle onSelect) {
    auto m = std::make_unique<PetSelectModule>();
    m->scrollView = view;
    m->onSelectCallBack = std::move(onSelect);
    return m;
}

void PetSelectModule::OnClick(const Node& node, const PetPtr& data) {
    // Stored before the callback, so code that reads selectInfo from inside it already gets the
    // clicked pet.
    selectInfo = data;
    PetSelectModuleBase::OnClick(node, data);
}

void PetSelectModule::OnSetData(const Node& node, const PetPtr& data) {
    PetSelectModuleBase::OnSetData(node, data);
    // A refreshed list brings new records of the same pets: the selection follows its pet.
    if (SamePet(data, selectInfo)) selectInfo = data;
}

void PetSelectModule::SetDefault(const Node& t, const PetPtr& rPetInfo) {
    setDefault = true;
    selectInfo = rPetInfo;
    if (onSelectCallBack) onSelectCallBack(rPetInfo, t);
}

// Does nothing unless the pet is both owned and in the list. Clearing setDefault makes the next
// filled row the default, which is why the view is first moved to this pet's row and that row is
// redrawn.
void PetSelectModule::Watch(int32_t petId) {
    const auto pets = Pets();
    const auto owned = pets ? pets->GetPet(petId) : nullptr;
    if (!owned) return;
    for (size_t i = 0; i < m_items->size(); ++i) {
        if (!(*m_items)[i] || (*m_items)[i]->ID() != petId) continue;
        if (scrollView) scrollView->currentIndex(static_cast<int>(i));
        setDefault = false;
        if (m_dataSource) m_dataSource->UpdateItem(static_cast<int>(i));
        // Set directly as well, so the selection holds even if the row has not been filled yet.
        selectInfo = owned;
        return;
    }
}

std::unique_ptr<PetSelectMultiModule> PetSelectMultiModule::Create(const std::shared_ptr<ui::ScrollView>& view,
                                                                   OnSelectHandle onSelect, int32_t rMax) {
    auto m = std::make_unique<PetSelectMultiModule>();
    m->scrollView = view;
    m->onSelectCallBack = std::move(onSelect);
    m->Max = rMax;
    return m;
}

void PetSelectMultiModule::Initalize(const PetList& rList, const PetList& selectPet) {
    // The selection must be complete before the list is set, because filling a row asks Selected
    // whether to show its check mark.
    SelectList.clear();
    for (const auto& p : selectPet)
        if (p && static_cast<int32_t>(SelectList.size()) < Max) SelectList.push_back(p);
    ResetDataSource(rList);
}

bool PetSelectMultiModule::Selected(const PetPtr& pet) const {
    return pet && std::any_of(SelectList.begin(), SelectList.end(), [&](const PetPtr& p) { return SamePet(p, pet); });
}

void PetSelectMultiModule::OnClick(const Node& node, const PetPtr& data) {
    if (!data) return;
    const auto row = node ? node->gameObject() : nullptr;
    // A busy pet is refused before the toggle, so a click can neither add it nor remove it, and
    // the callback is not run.
    if (!data->IsIdle()) {
        global::Module_Global::ShowMessage(kBusyText, kBusyIndex);
        return;
    }
    if (Selected(data)) {
        std::erase_if(SelectList, [&](const PetPtr& p) { return SamePet(p, data); });
        PetItemBehavior::SetSelectState(row, false);
    } else if (static_cast<int32_t>(SelectList.size()) < Max) {
        SelectList.push_back(data);
        PetItemBehavior::SetSelectState(row, true);
    }
    // Runs even when the selection is full: with Max at 3 and three pets chosen, a click on a
    // fourth leaves SelectList as it is but is still reported.
    PetSelectModuleBase::OnClick(node, data);
}

void PetSelectMultiModule::OnSetData(const Node& node, const PetPtr& data) {
    // The base call comes first because it hides the check mark.
    PetSelectModuleBase::OnSetData(node, data);
    PetItemBehavior::SetSelectState(node ? node->gameObject() : nullptr, Selected(data));
}

}  // namespace pet
