/*
 * Runs the pet window: an info panel with the pet list, a feeding panel, and an evolving panel
 * that has its own success panel. The list's PetSelectModule holds the chosen pet, and the other
 * panels read it through Window_Sprite::SelectPetInfo, so a selection must exist before they can
 * show anything. Buttons send requests to the server; the replies come back as module events to
 * the _ME handlers, which redraw from the pet module's records. OnOpen creates the panels,
 * Initialize binds and fills them, and UnInitialize takes back listeners and pending work. The
 * window also records pet and panel so that Recover can restore them.
 */
#include "features/pet/Window_Sprite.h"

#include <algorithm>
#include <cmath>

#include "boot/GeneralConfigInfo.h"
#include "combat/creature/Creature.h"
#include "combat/view/CreatureBehaviour.h"
#include "combat/view/effects/CreatureEffects.h"
#include "core/DelayEvents.h"
#include "core/Handler.h"
#include "core/Logger.h"
#include "core/text/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/global/Module_Global.h"
#include "features/home/Level_Home.h"
#include "features/items/ItemCells.h"
#include "features/records/ItemConfigs.h"
#include "features/records/ItemTypes.h"
#include "features/records/PropItemInfo.h"
#include "features/pet/PetUi.h"
#include "features/player/AttributeDisplay.h"
#include "level/Level.h"
#include "net/Session.h"
#include "net/messages/Group23_Pet.h"
#include "net/messages/Records.h"
#include "ui/AtlasHelper.h"
#include "ui/tween/TweenKinds.h"
#include "util/UiExtensions.h"
#include "features/pet/PetParts.h"

namespace pet {

using namespace ui_;
using util::FormatFunctions;

namespace {

// Used for its address, which serves as a key in Handler::Bind; the value is not read.
const int kNewMarkKey = 0;

// Without the equipment module this is 0, so the item is treated as not held.
int32_t PropCount(int32_t itemId) {
    const auto e = items::Module_Equip::instance();
    return e ? e->GetPropCount(itemId) : 0;
}
// Level and grade are passed in rather than taken from the pet, so the panels can also ask for
// values the pet has not reached yet, such as the next grade's. A missing attribute set becomes an
// empty list that callers can loop over.
std::vector<std::shared_ptr<player::AttributeForShow>> Shown(const PetInfo& pet, int32_t level, int32_t grade) {
    const auto attrs = pet.GetAttribute(level, grade);
    return attrs ? Module_Pet::TransAttributeShow(*attrs) : std::vector<std::shared_ptr<player::AttributeForShow>>{};
}
void RemoveChildren(const std::shared_ptr<engine::GameObject>& root, const std::shared_ptr<engine::GameObject>& keep) {
    if (!root) return;
    // Runs from the last child to the first, because DestroyImmediate removes a child at once and
    // would shift the indexes still to come.
    for (int i = root->transform()->childCount() - 1; i >= 0; --i) {
        const auto c = root->transform()->GetChild(i);
        if (c && c->gameObject() && c->gameObject() != keep) engine::DestroyImmediate(c->gameObject());
    }
}
std::shared_ptr<engine::GameObject> AddCopy(const std::shared_ptr<engine::GameObject>& temp,
                                            const std::shared_ptr<engine::GameObject>& parent) {
    if (!temp || !parent) return nullptr;
    auto copy = engine::GameObject::Instantiate(temp, parent);
    // The panels keep their templates hidden, and a copy starts in the same state, so it has to be
    // switched on.
    if (copy) copy->SetActive(true);
    return copy;
}
// A copy of an effect template beside it, where the template stands; none for no template.
std::shared_ptr<engine::GameObject> PerfectInstantiate(const std::shared_ptr<engine::GameObject>& temp) {
    if (!temp) return nullptr;
    const auto parent = temp->transform()->parent();
    auto copy = engine::GameObject::Instantiate(temp, parent ? parent->gameObject() : nullptr);
    if (!copy) return nullptr;
    // Instantiating under the same parent does not by itself guarantee the template's place, so
    // the local position is copied over.
    copy->transform()->SetLocalPosition(temp->transform()->localPosition());
    copy->SetActive(true);
    return copy;
}
// Gives 0 for a missing attribute, which lets callers compare and group entries without checking
// each for null.
uint16_t FieldOf(const std::shared_ptr<player::AttributeForShow>& a) {
    return a && a->Attribute ? a->Attribute->id : 0;
}

}  // namespace

// ======== the info panel ========

std::vector<ui::ModuleHandlerInfo> PetProcess_Info::ModuleHandlers() { return {UI_ME(PetProcess_Info, Module_Pet)}; }

void PetProcess_Info::Widgets(ui::WidgetBinder& b) {
    b(petScrollView, "info_panel/sprite_list");
    b(selecet_img, "info_panel/sprite_list/viewport/content/selecet_img");
    b(nameText, "info_panel/top/sprite_name");
    b(gradeText, "info_panel/desc_top/stage_txt");
    b(levelText, "info_panel/feed_btn/Text");
    b(expSlider, "info_panel/feed_btn/progress_frame");
    b(starGroup, "info_panel/desc_top/star_group");
    b(AttrGroupRoot, "info_panel/desc_bottom/attr_group");
    // The template sits inside AttrGroupRoot, which is why clearing that root has to spare it.
    b(AttrTemplete, "info_panel/desc_bottom/attr_group/attr_item");
    b(skillIcon, "info_panel/desc_middle/icon_img");
    b(skillDescText, "info_panel/desc_middle/desc_txt");
    b(skillButton, "info_panel/desc_middle/skill_btn");
    b(moodRoot, "info_panel/top/mood");
    b(moodList[0], "info_panel/top/mood/0");
    b(moodList[1], "info_panel/top/mood/1");
    b(moodList[2], "info_panel/top/mood/2");
    b(moodList[3], "info_panel/top/mood/3");
    b(fightButton, "info_panel/fight_btn");
    b(restButton, "info_panel/rest_btn");
    b(talkButton, "info_panel/sprite/sprite_btn");
    b(talkText, "info_panel/sprite/talk/Text");
    b(talkTween, "info_panel/sprite/talk");
    b(addMoodTween, "info_panel/top/mood_addnumber");
    // The window binds this same button and handles its press; this panel only enables or disables
    // it. The evolve button below is shared in the same way.
    b(feedButton, "info_panel/feed_btn");
    b(evolveButton, "info_panel/evolve_btn");
    b(feedMark, "info_panel/feed_btn/mark");
    b(evolveMark, "info_panel/desc_top/mark");
}

void PetProcess_Info::InitComponent() {
    // Rebuilt from the children of the star group, whose order decides which stars RefreshStar
    // lights first.
    starObjects.clear();
    if (starGroup)
        for (int i = 0; i < starGroup->transform()->childCount(); ++i)
            starObjects.push_back(starGroup->transform()->GetChild(i)->gameObject());
    petSelectModule =
        PetSelectModule::Create(petScrollView,
                                [this](const PetPtr& p, const PetSelectModuleBase::Node& t) { OnSelectChange(p, t); });
}

std::shared_ptr<Window_Sprite> PetProcess_Info::Sprite() const {
    return std::dynamic_pointer_cast<Window_Sprite>(WindowCache());
}

// The list also offers pets the player does not have, so a selected pet is checked against the pet
// module by ID.
bool PetProcess_Info::Owned() const {
    const auto pets = Pets();
    return SelectPet && pets && pets->Contains(SelectPet->ID());
}

bool PetProcess_Info::IsFighting() const {
    const auto pets = Pets();
    // An ID of 0 never counts as fighting, even if the module's fighting ID is 0 too.
    return SelectPet && pets && SelectPet->ID() != 0 && SelectPet->ID() == pets->FightingPetID();
}

bool PetProcess_Info::Initialize(const ui::WindowArgs& p) {
    // Read before the base call, which can change it. Both OnOpen and OnBecameVisible call this
    // method, and a repeated call must not bind the buttons or reset the selection again.
    const bool was = isInit;
    SubWindowBase::Initialize(p);
    if (was) return true;
    // Cleared before the list is set: the default selection arrives through OnSelectChange, which
    // skips its refresh when the pet is the one already held.
    SelectPet.reset();
    if (petSelectModule) petSelectModule->ResetDataSource(Module_Pet::GetAllPet());
    Click(talkButton, this, [this] { OnTease(); });
    Click(fightButton, this, [this] { OnPetFight(); });
    Click(restButton, this, [this] { RestButton(); });
    Click(skillButton, this, [this] {
        if (!SelectPet) return core::Logger::LogError("检测到bug。SelectPet为空！");
        Module_Pet::UpdateSkillTip(SelectPet->GetSkill(), SelectPet->AdditiveLevel());
    });
    return true;
}

bool PetProcess_Info::UnInitialize(bool hide) {
    if (!SubWindowBase::UnInitialize(hide)) return false;
    // Events still waiting are cancelled here, so none of them runs for a panel that has been
    // closed.
    for (int32_t id : delayEventIDList) core::DelayEvents::Remove(id);
    delayEventIDList.clear();
    if (petSelectModule) petSelectModule->UnInitalize();
    Unclick(talkButton, this);
    Unclick(fightButton, this);
    Unclick(restButton, this);
    if (skillButton) skillButton->onClick.RemoveAllListeners();
    return true;
}

void PetProcess_Info::OnSelectChange(const PetPtr& rInfo, const PetSelectModuleBase::Node& t) {
    // The highlight moves even if the same pet is chosen again, since its row may now stand
    // elsewhere. The target is the position of the row's parent.
    if (selecet_img && t && t->parent()) MoveHighlight(t->parent()->localPosition());
    // Compares pointers, not IDs: a new record of the same pet still leads to a refresh.
    if (!rInfo || rInfo == SelectPet) return;
    SelectPet = rInfo;
    Refresh();
    // Stores the pet in the window's recover data, so a return to the window can select it again.
    if (auto w = Sprite()) w->SetSelectPet(rInfo->ID());
}

void PetProcess_Info::MoveHighlight(engine::Vector3 to) {
    const auto rc = std::dynamic_pointer_cast<engine::RectTransform>(selecet_img->transform());
    if (!rc) return;
    // The tween runs on the anchored position: the local move, in x and y, is the same distance there.
    const auto at = rc->localPosition();
    const engine::Vector2 from = rc->anchoredPosition();
    auto tween = selecet_img->GetOrAddComponent<ui::TweenPosition>();
    tween->from = from;
    // With the highlight at local (100, 0) and anchored (40, -10), a target of (300, 0) gives an
    // anchored end of (240, -10).
    tween->to = {from.x + (to.x - at.x), from.y + (to.y - at.y)};
    // Both switches are off because from and to already hold absolute anchored positions.
    tween->toAsAdditive = false;
    tween->currentAsFrom = false;
    tween->duration(kHighlightTime);
    tween->PlayForward();
}

// Redraws the whole panel for SelectPet and asks the home scene for its model. Without a selected
// pet the panel stays as it was.
void PetProcess_Info::Refresh() {
    if (!SelectPet) return;
    Label(nameText, SelectPet->CPetInfo ? Txt(SelectPet->CPetInfo->itemNameId, 0) : std::string());
    RefreshSkill();
    RefreshDescColor();
    RefreshStar();
    if (auto h = Home()) {
        const auto pets = Pets();
        const auto& fresh = pets ? pets->NewPetList() : std::vector<int32_t>{};
        // The flag tells the home whether the pet is still in the new list, so it has to be worked
        // out before the delayed removal below.
        h->CreatePet(SelectPet, std::find(fresh.begin(), fresh.end(), SelectPet->ID()) != fresh.end());
    }
    RefreshAttribute();
    RefreshButtonState();
    RefreshMood();
    RefreshEvolve();
    // Feeding and evolving marks need an owned pet as well as the pet's own answer.
    SetShown(feedMark, Owned() && SelectPet->CanFeed());
    SetShown(evolveMark, Owned() && SelectPet->CanEvolve());
    // The new mark goes a moment after the pet has been shown here.
    const std::weak_ptr<PetInfo> shown = SelectPet;
    // The callback holds only a weak pointer to the pet, so waiting does not keep an old record
    // alive. The returned id is stored so that UnInitialize and PoolReset can cancel the event.
    delayEventIDList.push_back(core::DelayEvents::Add(core::Handler::Bind(this, &kNewMarkKey,
                                                                          [shown] {
                                                                              const auto p = shown.lock();
                                                                              const auto pets = Pets();
                                                                              if (p && pets)
                                                                                  std::erase(pets->NewPetList(),
                                                                                             p->ID());
                                                                          }),
                                                      0.1f));
}

void PetProcess_Info::RefreshSkill() {
    const auto skill = SelectPet ? SelectPet->GetSkill() : nullptr;
    if (!skill) return;
    if (skillIcon && skill->skillIcon) ui::AtlasHelper::SetShared(skillIcon, *skill->skillIcon);
    Label(skillDescText, Txt(skill->skillName, 0));
}

void PetProcess_Info::RefreshDescColor() {
    // The colour depends on whether the pet fights, so a status change has to run this again along
    // with RefreshAttribute.
    Tint(skillDescText, ui::ColorManagerType::IsFightingAttribute, IsFighting());
}

void PetProcess_Info::RefreshStar() {
    if (!SelectPet) return;
    const auto grade = SelectPet->UpGradeInfo();
    const int32_t star = grade ? grade->star : 0;
    Label(gradeText, GradeInfoExpend::CombineGradeName(grade.get(), star));
    // With 2 stars the objects at index 0 and 1 are shown and the rest hidden. Without a grade
    // record the count is 0 and the caption is empty.
    for (size_t i = 0; i < starObjects.size(); ++i) SetShown(starObjects[i], static_cast<int32_t>(i) < star);
}

void PetProcess_Info::RefreshAttribute() {
    // The template is hidden and kept while the old copies are destroyed; AddCopy then switches on
    // each new row.
    SetShown(AttrTemplete, false);
    RemoveChildren(AttrGroupRoot, AttrTemplete);
    if (!SelectPet) return;
    for (const auto& a : Shown(*SelectPet, SelectPet->Level(), SelectPet->Grade())) {
        const auto row = AddCopy(AttrTemplete, AttrGroupRoot);
        const auto text = row ? row->GetComponentInChildren<engine::Text>() : nullptr;
        // A type string "HP" with a value string "50" gives "HP+50".
        Label(text, FormatFunctions::Format("{0}+{1}", a->TypeString(), a->ValueString()));
        Tint(text, ui::ColorManagerType::IsFightingAttribute, IsFighting());
    }
}

// An owned pet shows exactly one of the fight and rest buttons. Feeding and evolving stay visible
// for a pet that is not owned, but cannot be pressed.
void PetProcess_Info::RefreshButtonState() {
    SetShown(fightButton, Owned() && !IsFighting());
    SetShown(restButton, IsFighting());
    Interactable(feedButton, Owned());
    Interactable(evolveButton, Owned());
}

void PetProcess_Info::RefreshMood() {
    SetShown(moodRoot, Owned());
    // Without a pet the value is -1, which matches none of the four mood objects.
    const int mood = SelectPet ? static_cast<int>(SelectPet->Mood()) : -1;
    for (int i = 0; i < 4; ++i) SetShown(moodList[static_cast<size_t>(i)], i == mood);
}

void PetProcess_Info::RefreshEvolve() {
    if (!SelectPet) return;
    Label(levelText, std::to_string(SelectPet->Level()));
    if (expSlider) expSlider->SetValue(SelectPet->GetExpSlider());
}

void PetProcess_Info::OnPetFight() {
    if (!SelectPet || IsFighting()) return;
    // A pet in training cannot be sent to fight; the player gets a message with the pet's name and
    // no request goes out.
    if (SelectPet->IsTraining()) {
        global::Module_Global::ShowMessageFormat(kTrainingFightText, 0,
                                                 SelectPet->CPetInfo ? Txt(SelectPet->CPetInfo->itemNameId, 0) : "");
        return;
    }
    auto m = net::PacketObject::Create<net::CsPetStatus>();
    // The server is given the pet's ItemID, whereas ID() is the key for tables and list lookups.
    // Status 1 asks to fight and 0, in RestButton, to rest. Nothing changes here until the module
    // reports PetStatusChange.
    m->petId = SelectPet->ItemID;
    m->status = 1;
    Send(m);
}

void PetProcess_Info::RestButton() {
    // IsFighting is true only with a pet selected, so SelectPet can be used below without another
    // check.
    if (!IsFighting()) return;
    auto m = net::PacketObject::Create<net::CsPetStatus>();
    m->petId = SelectPet->ItemID;
    m->status = 0;
    Send(m);
}

// The same button does two things: it teases an owned pet through the server, and for a pet not
// owned it opens the compose tip.
void PetProcess_Info::OnTease() {
    if (!SelectPet) return;
    if (Owned()) {
        auto m = net::PacketObject::Create<net::CsPetTease>();
        m->petId = SelectPet->ItemID;
        Send(m);
        return;
    }
    // A pet not owned: where its source item comes from.
    for (const auto& recipe : boot::ConfigManager::GetAll<items::Compound>()) {
        if (!recipe || !recipe->items) continue;
        // Looks for a recipe whose resulting items include this pet's ID. The first match decides,
        // and its source item is the one shown.
        const bool names = std::any_of(recipe->items->begin(), recipe->items->end(),
                                       [&](const items::ItemPair& p) { return p.itemId == SelectPet->ID(); });
        if (!names) continue;
        if (auto g = global::Module_Global::instance())
            g->UpdateComposeTip(static_cast<uint16_t>(recipe->sourceTypeId));
        return;
    }
}

void PetProcess_Info::Talk() {
    int32_t word = 0;
    // Talk reports through its result whether there is something to say and puts the text table
    // number in word. The mood number below is shown either way.
    if (SelectPet && SelectPet->Talk(word)) {
        Label(talkText, Txt(word, 0));
        SetShown(talkTween, true);
    }
    SetShown(addMoodTween, true);
}

void PetProcess_Info::ResponseTease(const net::ScPetTease* msg) {
    // Response 0 is success and lets the pet talk; 1 ends without a message; other codes are the
    // index of an error text.
    if (!msg || msg->response == 0) return Talk();
    if (msg->response == 1) return;
    global::Module_Global::ShowMessage(kTeaseErrors, msg->response);
}

void PetProcess_Info::ResponseChageStatus(const net::ScPetStatus* msg) {
    if (msg && msg->response != 0) global::Module_Global::ShowMessage(kStatusErrors, msg->response);
}

// Matches each pet event with the parts of the panel it affects; an event not named here redraws
// the whole panel. Nothing is done while the panel is hidden.
void PetProcess_Info::_ME(core::ModuleEventOf<Module_Pet>& e) {
    if (!Root || !Root->activeInHierarchy()) return;
    const auto& name = e.moduleEvent;
    if (name == Module_Pet::PetStatusChange) {
        RefreshButtonState();
        RefreshAttribute();
        RefreshDescColor();
        const auto pets = Pets();
        const auto fighting = pets ? pets->FightingPet() : nullptr;
        // Concerns the pet now fighting, which need not be the selected one. It is moved in the
        // home scene only if its grade names a fight action.
        if (auto h = Home(); h && fighting)
            if (const auto grade = fighting->UpGradeInfo(); grade && grade->fightAction)
                h->PetTranslateTo(*grade->fightAction);
    } else if (name == Module_Pet::PetGradeChange) {
        RefreshStar();
        // The model is requested again because it can differ by grade; the pet is not announced as
        // new here.
        if (auto h = Home(); h && SelectPet) h->CreatePet(SelectPet, false);
        RefreshAttribute();
        RefreshSkill();
    } else if (name == Module_Pet::ResponseStatus) {
        ResponseChageStatus(dynamic_cast<const net::ScPetStatus*>(e.msg.get()));
    } else if (name == Module_Pet::ResponseTease) {
        ResponseTease(dynamic_cast<const net::ScPetTease*>(e.msg.get()));
    } else if (name == Module_Pet::MoodChange) {
        RefreshMood();
    } else if (name == Module_Pet::PetListChange) {
        // Resetting the list also clears the default flag, so the first row filled afterwards is
        // selected again.
        if (petSelectModule) petSelectModule->ResetDataSource(Module_Pet::GetAllPet());
        RefreshButtonState();
    } else if (name == Module_Pet::EventGetNewPet) {
        // This form of any_cast gives null for a parameter of another type instead of throwing.
        if (const auto* p = std::any_cast<PetPtr>(&e.param1); p && *p) {
            if (petSelectModule) petSelectModule->SetItem(*p);
            // A pet just gained can be the one on view as a not owned entry; the panel switches to
            // the new record so that the refresh shows its real state.
            if (SelectPet && SelectPet->ID() == (*p)->ID()) SelectPet = *p;
            Refresh();
        }
    } else {
        Refresh();
    }
    // Rows carry levels, marks, moods and the fight sign, so they are redrawn after each handled
    // event.
    if (petSelectModule) petSelectModule->UpdateItems();
}

// Pending events go first, then the selection module, whose callback points back to this panel.
// InitComponent creates that module again.
void PetProcess_Info::PoolReset() {
    for (int32_t id : delayEventIDList) core::DelayEvents::Remove(id);
    delayEventIDList.clear();
    petSelectModule.reset();
    SelectPet.reset();
    starObjects.clear();
    ui::SubWindowBase::PoolReset();
}

void PetProcess_Info::OnDestroy() {
    ui::SubWindowBase::OnDestroy();
    petSelectModule.reset();
}

// ======== the feeding panel ========

std::vector<ui::ModuleHandlerInfo> PetProcess_Feed::ModuleHandlers() {
    // Pet events bring the feeding result, equipment events bring changed food counts.
    return {UI_ME(PetProcess_Feed, Module_Pet), UI_ME(PetProcess_Feed, items::Module_Equip)};
}

void PetProcess_Feed::Widgets(ui::WidgetBinder& b) {
    b(matrialScrollView, "feed_panel/material_list");
    b(minusButton, "feed_panel/minus_bg");
    b(addButton, "feed_panel/add_bg");
    b(input, "feed_panel/textbg_img");
    b(feedButton, "feed_panel/feed_btn");
    b(slider, "feed_panel/progressbar");
    b(currentSlider, "feed_panel/progressbar/current");
    b(levelLeft, "feed_panel/level/level_txt_02");
    b(levelRight, "feed_panel/level/level_txt_03");
    b(maxLabel, "feed_panel/level/level_txt_03/max");
    b(expProcess, "feed_panel/progressbar/progressbar_txt");
    b(noticeLabel, "feed_panel/notice_txt");
    b(propertyRoot, "feed_panel/attr_list");
    b(propertyTemp, "feed_panel/attr_list/attr_content");
    b(flyEffect, "feed_panel/FlyEffects");
    b(feedEffect, "feed_panel/sprite_feed_effnode");
    b(levelUpEffect, "feed_panel/sprite_levelup_effnode");
}

void PetProcess_Feed::InitComponent() {
    ValueInput = ui::ValueInputAssist::Create(minusButton, addButton, input);
    if (ValueInput) {
        ValueInput->OnValueChange = [this](int32_t v) { OnInputValueChange(v); };
        // A first range; ProcessMatrial narrows it to what is held and what the pet can take.
        ValueInput->SetLimit(0, 999);
    }
    // Only the slider of the current experience reports levels, which makes the level number count
    // up while the bar runs. The preview slider needs no such report.
    const auto current =
        currentSlider ? std::make_shared<ui::SliderAnim>(currentSlider, [this](int32_t level) { OnLevelUp(level); })
                      : nullptr;
    const auto preview = slider ? std::make_shared<ui::SliderAnim>(slider) : nullptr;
    ps = std::make_shared<ui::PreviewSlider>(current, preview);
}

void PetProcess_Feed::OnLevelUp(int32_t level) { Label(levelLeft, std::to_string(level)); }

// The pet is read from the window each time and not stored, so the panel follows the selection and
// a replaced record.
PetPtr PetProcess_Feed::Selected() const {
    const auto w = parentWindow();
    return w ? w->SelectPetInfo() : nullptr;
}

int32_t PetProcess_Feed::OwnedCount() const { return curMatrial ? PropCount(curMatrial->ID) : 0; }

bool PetProcess_Feed::Initialize(const ui::WindowArgs& p) {
    const bool was = isInit;
    SubWindowBase::Initialize(p);
    // A repeated call gives false, so Window_Sprite::OnFeed does not record the operator a second
    // time.
    if (was) return false;
    if (ps) ps->SetPreview(0.0f);
    SetShown(propertyTemp, false);
    Click(feedButton, this, [this] { OnFeedChick(); });
    Refresh();
    // The handler points to this panel, so UnInitialize removes it again. With 5 foods held and a
    // limit of 5 it stays silent; with 9 held and a limit of 6 the message appears.
    if (ValueInput)
        ValueInput->OnOverFlow = [this] {
            // Only a limit set by the player's level is worth a word; the bag's own count speaks for itself.
            if (ValueInput->LimitMax() != OwnedCount()) global::Module_Global::ShowMessage(kLimitText, 0);
        };
    return true;
}

// Redraws the panel from the selected pet. Foods come before the preview, because the preview is
// computed from the chosen food and its count.
void PetProcess_Feed::Refresh() {
    const auto pet = Selected();
    if (!pet) return;
    cache.clear();
    if (ps) ps->SetCurrent(pet->GetExpProcess());
    Label(levelLeft, std::to_string(pet->Level()));
    Label(noticeLabel, FormatFunctions::Format(Txt(kText, 12), PlayerLevel()));
    RefreshMatrial();
    RefreshPreview();
    RefreshFeedState();
    RefreshAttribute();
    // Works out the limit again, since the pet's level or experience may have changed. Passing
    // false for the click keeps an empty food from opening its source tip.
    if (curMatrial) ProcessMatrial(curRow, curMatrial, false);
}

void PetProcess_Feed::RefreshMatrial() {
    if (!matrialScrollView) return;
    // The foods come from the item table, not from the bag, so a food the player has none of is
    // listed too, in grey.
    const auto list = boot::ConfigManager::FindAll<items::PropItemInfo>(
        [](const items::PropItemInfo& p) { return p.itemType == items::PropType::PetFood && p.subType == 1; });
    if (list.empty()) return;
    *foods = list;
    // The data source is created once; later calls hand it the refilled list.
    if (matrialDataSource) return matrialDataSource->SetItems(foods);
    matrialDataSource = std::make_unique<ui::DataSource<std::shared_ptr<items::PropItemInfo>>>(
        foods, matrialScrollView,
        [this](const auto& node, const std::shared_ptr<items::PropItemInfo>& data) {
            const auto row = node ? node->gameObject() : nullptr;
            if (!row || !data) return;
            const int32_t held = PropCount(data->ID);
            util::ItemCellFunctions::SetItemInfo(row, data.get(), 0, held);
            Label(row, "numberdi/count", std::to_string(held));
            util::UiExtensionMethods::SetGray(row->transform(), held == 0);
            // While no food is chosen, the first row to be filled becomes the choice. Later fills
            // only set the check mark, so scrolling does not change it.
            if (!curMatrial) ProcessMatrial(row, data, false);
            else SetShown(Child(row, "checkmask_img"), row == curRow);
            // A pooled row shows the count to feed only while it is the chosen food.
            if (row != curRow) SetShown(Child(row, "numberdi/add"), false);
        },
        [this](const auto& node, const std::shared_ptr<items::PropItemInfo>& data) {
            // A real click, the one case in which a food that is not held leads to its source tip.
            ProcessMatrial(node ? node->gameObject() : nullptr, data, true);
        });
}

namespace {
// The chosen food row's count to feed, shown while above 0.
void ShowFeedCount(const std::shared_ptr<engine::GameObject>& row, int32_t value) {
    Label(row, "numberdi/add", value > 0 ? std::to_string(value) : std::string());
    SetShown(Child(row, "numberdi/add"), value > 0);
}
}  // namespace

void PetProcess_Feed::ProcessMatrial(const std::shared_ptr<engine::GameObject>& row,
                                     const std::shared_ptr<items::PropItemInfo>& data, bool isClick) {
    if (!data) return;
    // The old row loses its marks before curRow is replaced; afterwards there would be no pointer
    // left to reach it.
    SetShown(Child(curRow, "checkmask_img"), false);
    SetShown(Child(curRow, "numberdi/add"), false);
    curRow = row;
    curMatrial = data;
    const int32_t held = OwnedCount();
    if (held > 0) {
        SetShown(Child(row, "checkmask_img"), true);
        // Holding 5 foods with room for 6 gives a limit of 5 and an input range of 1 to 5. If the
        // pet can take none, the range becomes 0 to 0.
        const int32_t limit = std::min(held, CalcLimitMax());
        if (ValueInput) {
            ValueInput->SetLimit(limit < 1 ? 0 : 1, std::max(limit, 0));
            // Keeps the count already entered where it fits: 8 becomes 5 in a range of 1 to 5, and
            // 0 becomes 1.
            ValueInput->SetValue(std::clamp(ValueInput->value, limit < 1 ? 0 : 1, std::max(limit, 0)));
        }
    } else {
        if (ValueInput) {
            ValueInput->SetLimit(0, 0);
            ValueInput->SetValue(0);
        }
        if (isClick)
            if (auto g = global::Module_Global::instance(); g && Selected()) {
                const int32_t petId = Selected()->ID();
                // The callback brings the player back to feeding this pet. It captures the ID by
                // value and gets the window as an argument, because this panel may no longer exist
                // by then. SetSelect comes first, since the panel reads the selection as it opens.
                g->SetTargetMatrial(
                    data->ID, 1, petId,
                    [petId](const std::shared_ptr<ui::Window>& w, const std::any&) {
                        if (auto sprite = std::dynamic_pointer_cast<Window_Sprite>(w)) {
                            sprite->SetSelect(petId);
                            sprite->OnFeed();
                        }
                    },
                    true);
            }
    }
    ShowFeedCount(curRow, ValueInput ? static_cast<int32_t>(ValueInput->Value()) : 0);
    RefreshPreview();
    RefreshFeedState();
}

// A new count changes the number on the food row, the preview and whether feeding is possible; the
// food's limit stays the same.
void PetProcess_Feed::OnInputValueChange(int32_t value) {
    ShowFeedCount(curRow, value);
    RefreshPreview();
    Interactable(feedButton, value > 0);
}

void PetProcess_Feed::RefreshFeedState() {
    const auto pet = Selected();
    const auto pets = Pets();
    if (!pet) return;
    // The button is hidden for a pet that is not owned, and merely disabled while the count is 0.
    SetShown(feedButton, pets && pets->Contains(pet->ID()));
    Interactable(feedButton, ValueInput && ValueInput->value > 0);
}

uint32_t PetProcess_Feed::GetTotalExp() const {
    if (!curMatrial || !ValueInput) return 0;
    // Multiplied in 64 bits and then capped: 5,000,000 experience times 999 foods is
    // 4,995,000,000, which does not fit 32 bits.
    const uint64_t total = uint64_t{curMatrial->swallowedExpr} * ValueInput->Value();
    return static_cast<uint32_t>(std::min<uint64_t>(total, UINT32_MAX));
}

PetProcess_Feed::Preview PetProcess_Feed::GetPreviewLevel(uint32_t& rFragment) const {
    rFragment = 0;
    const auto pet = Selected();
    const auto table = pet ? boot::ConfigManager::Get<PetAttributeInfo>(pet->ID()) : nullptr;
    // Missing data gives level 1 with a need of 0; RefreshPreview tests for that 0 before it
    // divides.
    if (!pet || !table || !table->PetAttributes) return {1, 0};
    return PreviewOf(*table->PetAttributes, pet->Level(), pet->Exp(), PlayerLevel(), GetTotalExp(), rFragment);
}

// Spends the experience row by row until a level cannot be filled. With needs of 100 and 200 for
// levels 1 and 2, a pet at level 1 with 40 experience and 200 more first uses 60 to reach level 2,
// then has 140 left of 200: the result is level 2, need 200, fragment 140.
PetProcess_Feed::Preview PetProcess_Feed::PreviewOf(const LevelRows& rows, int32_t L, uint32_t E, int32_t P,
                                                    uint64_t total, uint32_t& rFragment) {
    rFragment = 0;
    if (rows.empty()) return {1, 0};
    uint64_t rest = total;
    Preview out;
    // The row of level L stands at index L - 1; max keeps a level below 1 from giving a negative
    // index.
    for (size_t pos = static_cast<size_t>(std::max(L - 1, 0));; ++pos) {
        if (pos >= rows.size()) {
            const auto& last = rows.back();
            out = {last ? last->level : 1, last ? last->exp : 0};
            rFragment = out.need;  // past the table: a full bar, with no cap
            return out;
        }
        const auto& row = rows[pos];
        if (!row) return {1, 0};
        // Experience already earned counts only in the row of the pet's present level; later
        // levels start from 0.
        const uint32_t have = row->level == L ? E : 0;
        // Saturating: experience above the row's need (a lowered table) leaves nothing to fill, not a huge need.
        const uint32_t need = row->exp > have ? row->exp - have : 0;
        // An exact fill counts as the level gained, so 60 of 60 missing leads to the next level
        // with fragment 0.
        if (rest >= need) {
            rest -= need;
            continue;
        }
        out = {row->level, row->exp};
        // The earned part is added back because the bar shows progress within the whole level: 40
        // earned and 20 fed out of 100 give 60.
        rFragment = static_cast<uint32_t>(rest) + have;
        break;
    }
    // A pet cannot pass the player's level P. In the example above, P = 2 keeps level 2 but shows
    // 0 of 200.
    if (out.level >= P) {
        out.level = P;
        rFragment = 0;
    }
    return out;
}

int32_t PetProcess_Feed::CalcLimitMax() const {
    const auto pet = Selected();
    const auto table = pet ? boot::ConfigManager::Get<PetAttributeInfo>(pet->ID()) : nullptr;
    // Without a pet, a table or a chosen food nothing can be fed, so the limit is 0.
    if (!pet || !table || !table->PetAttributes || !curMatrial) return 0;
    return LimitOf(*table->PetAttributes, pet->Level(), pet->Exp(), PlayerLevel(), curMatrial->swallowedExpr);
}

// Counts the foods needed to bring the pet to the player's level P. With needs of 100 and 200,
// level 1, 40 experience and P = 3, the sum is 60 + 200 = 260; at 50 per food that makes 6.
int32_t PetProcess_Feed::LimitOf(const LevelRows& rows, int32_t L, uint32_t E, int32_t P, uint32_t perFood) {
    if (L >= P) return 0;
    uint64_t sum = 0;
    // Stops before index P - 1, so the last row counted is that of level P - 1, whose end is the
    // start of level P. A shorter table ends the sum earlier.
    const int32_t end = std::min(static_cast<int32_t>(rows.size()), P - 1);
    for (int32_t i = std::max(L - 1, 0); i < end; ++i) {
        const uint32_t need = rows[static_cast<size_t>(i)] ? rows[static_cast<size_t>(i)]->exp : 0;
        // In the present level only the missing part counts, and never less than 0, so the
        // unsigned subtraction cannot wrap.
        sum += i == L - 1 ? (need > E ? need - E : 0) : need;
    }
    // A food without experience cannot fill anything (and must not be divided by); whole foods, rounded up.
    if (perFood == 0) return 0;
    // Adding perFood - 1 rounds up: (260 + 49) / 50 is 6, where plain division would give 5. The
    // result is capped to fit an int32_t.
    return static_cast<int32_t>(std::min<uint64_t>((sum + perFood - 1) / perFood, INT32_MAX));
}

void PetProcess_Feed::RefreshPreview() {
    uint32_t fragment = 0;
    const auto preview = GetPreviewLevel(fragment);
    RefreshAttribute();
    // The slider takes level plus fraction in one number: level 2 with 140 of 200 is 2.7. A need
    // of 0 gives a fraction of 0 instead of a division by zero.
    if (ps)
        ps->SetPreviewUniformAnim((preview.need == 0
                                       ? 0.0f
                                       : static_cast<float>(fragment) / static_cast<float>(preview.need)) +
                                      static_cast<float>(preview.level),
                                  kBarUnitTime);
    Label(expProcess, FormatFunctions::Format("{0}/{1}", fragment, preview.need));
    // The label marks that the preview has reached the player's level, beyond which feeding does
    // not lead.
    SetShown(maxLabel, preview.level == PlayerLevel());
}

// Rebuilds the attribute rows with the present value, the value at the previewed level and the
// gain. The grade is the same on both sides, so the difference comes from the level alone.
void PetProcess_Feed::RefreshAttribute() {
    RemoveChildren(propertyRoot, propertyTemp);
    cache.clear();
    const auto pet = Selected();
    if (!pet) return;
    uint32_t fragment = 0;
    const int32_t to = GetPreviewLevel(fragment).level;
    const auto now = Shown(*pet, pet->Level(), pet->Grade()), next = Shown(*pet, to, pet->Grade());
    const auto find = [](const auto& list, uint16_t field) -> std::shared_ptr<player::AttributeForShow> {
        for (const auto& a : list)
            if (FieldOf(a) == field) return a;
        return nullptr;
    };
    // Collects the attribute ids of both lists once each, present ones first: ids 1, 2 now and 2,
    // 3 at the new level give rows 1, 2, 3.
    std::vector<uint16_t> order;
    for (const auto* list : {&now, &next})
        for (const auto& a : *list)
            if (std::find(order.begin(), order.end(), FieldOf(a)) == order.end()) order.push_back(FieldOf(a));
    for (uint16_t field : order) {
        const auto row = AddCopy(propertyTemp, propertyRoot);
        if (!row) continue;
        cache[field] = row;
        const auto a = find(now, field), b = find(next, field);
        Label(row, "attr_txt_02", a ? a->ValueString() : "0");
        Label(row, "attr_txt_03", b ? b->ValueString() : "0");
        // An attribute that only the new level has counts in full as gain; one missing at the new
        // level shows a gain of 0.
        const auto gain = a && b ? b - a : b;
        Label(row, "attr_txt_03/attr_txt_04", FormatFunctions::Format("【+{0}】", gain ? gain->ValueString() : "0"));
        Label(row, "attr_txt_01", b ? b->TypeString() : (a ? a->TypeString() : ""));
    }
    Label(levelRight, std::to_string(to));
}

void PetProcess_Feed::OnFeedChick() {
    const auto pet = Selected();
    const auto equip = items::Module_Equip::instance();
    // The chosen food is a table record; the request needs the bag's item of that type for its
    // uid. If the bag has none, nothing is sent.
    const auto food = curMatrial && equip ? equip->GetProp(curMatrial->ID) : nullptr;
    if (!food || !pet) return;
    auto m = net::PacketObject::Create<net::CsPetFeed>();
    m->petId = pet->ItemID;
    m->matrials.clear();
    if (ValueInput && ValueInput->Value() >= 1) {
        auto material = net::PacketObject::Create<net::PMaterial>();
        material->uid = food->itemId;
        // The number is capped at 65535 before the cast, which would otherwise cut off the higher
        // bits.
        material->num = static_cast<uint16_t>(std::min<uint32_t>(ValueInput->Value(), UINT16_MAX));
        m->matrials.push_back(material);
    }
    Send(m);
}

// On an error the text for the code is shown and the panel redrawn. On success the bar, the limits
// and the effects are updated without waiting for each other.
void PetProcess_Feed::ResponseFeed(const net::ScPetFeed* msg) {
    if (!msg) return;
    if (msg->response != 0) {
        global::Module_Global::ShowMessage(kFeedErrors, msg->response);
        Refresh();
        return;
    }
    // The bar runs up to the new experience, passing each level gained, and the panel follows when it is there.
    if (const auto pet = Selected(); pet && ps)
        ps->SetCurrentUniformAnim(pet->GetExpProcess(), kBarUnitTime, [this] { Refresh(); });
    else Refresh();
    const int32_t held = OwnedCount();
    if (ValueInput) {
        if (held > 0) {
            // The pet has just gained experience, so the limit is worked out anew. If no room is
            // left, the player is told that the level limit stops further feeding.
            const int32_t limit = CalcLimitMax();
            if (limit == 0) global::Module_Global::ShowMessage(kLimitText, 0);
            ValueInput->SetLimit(limit < 1 ? 0 : 1, std::max(0, std::min(held, limit)));
        } else {
            ValueInput->SetLimit(0, 0);
        }
        // The count goes back to 0 after a feeding, so the next one has to be entered on purpose.
        ValueInput->SetValue(0);
    }
    RefreshFeedState();
    PlayEffect();
}

void PetProcess_Feed::PlayEffect() {
    auto entry = std::make_shared<EffectEntry>();
    // Takes over the flag that a LevelChange event set and clears it, so a level gained is
    // celebrated once. That event therefore has to come before the feeding reply.
    entry->levelUp = levelUp;
    levelUp = false;
    effectEntryList.push_back(entry);
    // The effect objects below flyEffect stand in the order of the foods, so the food's position
    // picks the effect. An unknown food uses the first one.
    int32_t index = 0;
    for (size_t i = 0; i < foods->size(); ++i)
        if ((*foods)[i] == curMatrial) index = static_cast<int32_t>(i);
    // A food beyond the number of effect objects gets no flying effect; the rest of the sequence
    // still runs.
    const auto fly = flyEffect && index < flyEffect->transform()->childCount()
                         ? flyEffect->transform()->GetChild(index)->gameObject()
                         : nullptr;
    entry->go = PerfectInstantiate(fly);
    // The callbacks hold the entry weakly, so an entry that was destroyed early is simply no
    // longer found.
    const std::weak_ptr<EffectEntry> weak = entry;
    // First step: after the flight time the feeding effect starts, with the level-up effect if a
    // level was gained.
    entry->delays.push_back(core::DelayEvents::Add(core::Handler::Bind(entry.get(), &kNewMarkKey,
                                                                       [this, weak] {
                                                                           const auto e = weak.lock();
                                                                           if (!e) return;
                                                                           e->go1 = PerfectInstantiate(feedEffect);
                                                                           if (e->levelUp)
                                                                               e->levelUpEffect =
                                                                                   PerfectInstantiate(levelUpEffect);
                                                                       }),
                                                   kFlyTime));
    // Second step: clears the entry after flight and feeding time together. It is bound under a
    // different key from the first, so the two events of one entry stay distinct.
    entry->delays.push_back(core::DelayEvents::Add(core::Handler::Bind(entry.get(), &kFlyTime,
                                                                       [this, weak] {
                                                                           if (const auto e = weak.lock())
                                                                               DestroyEffect(e);
                                                                       }),
                                                   kFlyTime + kFeedTime));
}

// Cancels the entry's events, destroys what is left of its objects and drops it from the list. The
// reference must not point into effectEntryList itself, because the erase moves the list's
// elements while still comparing against it.
void PetProcess_Feed::DestroyEffect(const std::shared_ptr<EffectEntry>& entry) {
    if (!entry) return;
    for (int32_t id : entry->delays) core::DelayEvents::Remove(id);
    // Some of these may never have been created or may already be destroyed, so each is checked.
    for (const auto& go : {entry->go, entry->go1, entry->levelUpEffect})
        if (go && !go->destroyed()) engine::DestroyImmediate(go);
    std::erase(effectEntryList, entry);
}

bool PetProcess_Feed::UnInitialize(bool hide) {
    if (!SubWindowBase::UnInitialize(hide)) return false;
    if (ValueInput) ValueInput->OnOverFlow = nullptr;
    Unclick(feedButton, this);
    // Loops over a copy, because DestroyEffect removes entries from the real list.
    for (const auto& e : std::vector<std::shared_ptr<EffectEntry>>(effectEntryList)) DestroyEffect(e);
    effectEntryList.clear();
    // Stops a running bar animation, whose end would otherwise call Refresh on the closed panel.
    if (ps) ps->Interrupt();
    return true;
}

void PetProcess_Feed::_ME(core::ModuleEventOf<Module_Pet>& e) {
    // Only notes the level; the effect is played with the feeding reply.
    if (e.moduleEvent == Module_Pet::LevelChange) levelUp = true;
    else if (e.moduleEvent == Module_Pet::ResponseFeed) ResponseFeed(dynamic_cast<const net::ScPetFeed*>(e.msg.get()));
}

// Bag changes redraw the food rows and their counts; the chosen food and its number stay.
void PetProcess_Feed::_ME(core::ModuleEventOf<items::Module_Equip>& e) {
    if (e.moduleEvent == items::Module_Equip::EventBagInfo || e.moduleEvent == items::Module_Equip::EventUpdateBagProp)
        if (matrialDataSource) matrialDataSource->UpdateItems();
}

void PetProcess_Feed::PoolReset() {
    for (const auto& e : std::vector<std::shared_ptr<EffectEntry>>(effectEntryList)) DestroyEffect(e);
    effectEntryList.clear();
    matrialDataSource.reset();
    foods->clear();
    // With no food chosen, the next fill picks the first row again instead of relying on a row
    // object from the earlier use.
    curMatrial.reset();
    curRow.reset();
    if (ValueInput) ValueInput->Destroy();
    ValueInput.reset();
    cache.clear();
    levelUp = false;
    ui::SubWindowOf<Window_Sprite>::PoolReset();
}

// ======== the evolving panels ========

std::vector<ui::ModuleHandlerInfo> PetProcess_Evolve::ModuleHandlers() {
    // The reply comes from the pet module, while coins and bag items decide whether the cost can
    // be paid, so those two are followed as well.
    return {UI_ME(PetProcess_Evolve, Module_Pet), UI_ME(PetProcess_Evolve, player::Module_Player),
            UI_ME(PetProcess_Evolve, items::Module_Equip)};
}

void PetProcess_Evolve::Widgets(ui::WidgetBinder& b) {
    b(evolveButton, "evolve_panel/outsideframe_top/evolve_btn");
    b(evolveSuccess, "evolve_panel/evolve_success");
    b(goldText, "evolve_panel/outsideframe_top/cost/cost_txt");
    b(leftGradeText, "evolve_panel/outsideframe_top/left/stage_left_txt");
    b(leftStarGroup, "evolve_panel/outsideframe_top/left/stage_leftstar_group");
    b(rightGradeText, "evolve_panel/outsideframe_top/right/stage_right_txt");
    b(rightStarGroup, "evolve_panel/outsideframe_top/right/stage_rightstar_group");
    b(matrialScrollView, "evolve_panel/outsideframe_top/material_group");
}

void PetProcess_Evolve::InitComponent() {
    if (auto w = parentWindow(); w && evolveSuccess)
        _petProcessEvolveSuccess = CreateSubWindow<PetProcess_EvolveSuccess>(w, evolveSuccess);
    const auto root = parentWindow() ? parentWindow()->gameObject() : nullptr;
    // These objects are looked up from the window's root, because the rows need both the group and
    // the template inside it. The templates are then hidden and serve only for copying.
    left = Child(root, "evolve_panel/outsideframe_top/left");
    leftAttr = Child(root, "evolve_panel/outsideframe_top/left/attr");
    rightAttr = Child(root, "evolve_panel/outsideframe_top/right/attr");
    leftAttrTemp = Child(root, "evolve_panel/outsideframe_top/left/attr/0");
    rightAttrTemp = Child(root, "evolve_panel/outsideframe_top/right/attr/0");
    SetShown(leftAttrTemp, false);
    SetShown(rightAttrTemp, false);
}

PetPtr PetProcess_Evolve::Selected() const {
    const auto w = parentWindow();
    return w ? w->SelectPetInfo() : nullptr;
}

bool PetProcess_Evolve::Initialize(const ui::WindowArgs& p) {
    const bool was = isInit;
    SubWindowBase::Initialize(p);
    if (was) return true;
    const auto pet = Selected();
    Click(evolveButton, this, [this] { OnEvolve(); });
    // At the last grade the button is greyed and disabled; otherwise OnSelect then decides from
    // the cost whether it can be pressed.
    if (pet && evolveButton) {
        util::UiExtensionMethods::SetGray(evolveButton->transform(), pet->IsEvolveMax());
        evolveButton->SetInteractable(!pet->IsEvolveMax());
    }
    OnSelect(pet);
    return true;
}

// Redraws both sides, the cost and the button for a pet. The last two steps read the window's
// selection and not the argument, so both should mean the same pet.
void PetProcess_Evolve::OnSelect(const PetPtr& pet) {
    RefreshLeft(pet);
    RefreshRight(pet);
    RefreshMatrial();
    RefreshEvolveState();
}

void PetProcess_Evolve::SetStar(const std::shared_ptr<engine::GameObject>& group, int32_t star) {
    if (!group) return;
    for (int i = 0; i < group->transform()->childCount(); ++i)
        group->transform()->GetChild(i)->gameObject()->SetActive(i < star);
}

namespace {
// Fills one attribute row. Exactly one of the change and max labels is shown, depending on whether
// the pet is at its last grade; without a change its text is left alone.
void BindProperty(const std::shared_ptr<engine::GameObject>& t, const std::shared_ptr<player::AttributeForShow>& show,
                  const std::shared_ptr<player::AttributeForShow>& change, bool atMax) {
    if (!t || !show) return;
    Label(t, "value", show->ValueString());
    Label(t, "type", show->TypeString());
    if (change) Label(t, "value/change", FormatFunctions::Format("【+{0}】", change->ValueString()));
    SetShown(Child(t, "value/change"), !atMax);
    SetShown(Child(t, "value/max"), atMax);
}
}  // namespace

void PetProcess_Evolve::RefreshLeft(const PetPtr& pet) {
    if (!pet) return;
    // At the last grade there is no next one to compare with, so the left side is hidden.
    SetShown(left, !pet->IsEvolveMax());
    const auto grade = pet->UpGradeInfo();
    Label(leftGradeText, GradeInfoExpend::CombineGradeName(grade.get(), grade ? grade->star : 0));
    SetStar(leftStarGroup, grade ? grade->star : 0);
    RemoveChildren(leftAttr, leftAttrTemp);
    for (const auto& a : Shown(*pet, pet->Level(), pet->Grade()))
        BindProperty(AddCopy(leftAttrTemp, leftAttr), a, nullptr, pet->IsEvolveMax());
}

void PetProcess_Evolve::RefreshRight(const PetPtr& pet) {
    if (!pet) return;
    // At the last grade there may be no next record; the caption is then empty and no star is lit.
    const auto next = pet->GetUpGradeInfo(pet->Grade() + 1);
    Label(rightGradeText, GradeInfoExpend::CombineGradeName(next.get(), next ? next->star : 0));
    SetStar(rightStarGroup, next ? next->star : 0);
    RemoveChildren(rightAttr, rightAttrTemp);
    // Both lists use the same level, so the changes shown come from the grade alone. They are
    // paired by position, which needs the attributes in the same order in both grades.
    const auto present = Shown(*pet, pet->Level(), pet->Grade()), after = Shown(*pet, pet->Level(), pet->Grade() + 1);
    for (size_t i = 0; i < after.size(); ++i)
        BindProperty(AddCopy(rightAttrTemp, rightAttr), after[i], i < present.size() ? after[i] - present[i] : nullptr,
                     pet->IsEvolveMax());
}

bool PetProcess_Evolve::IsMatrialEnough(const std::optional<std::vector<items::ItemPair>>& list) {
    // A missing or empty list counts as not enough; std::all_of on its own would answer true for
    // an empty one.
    if (!list || list->empty()) return false;
    return std::all_of(list->begin(), list->end(),
                       [](const items::ItemPair& p) { return PropCount(p.itemId) >= p.count; });
}

void PetProcess_Evolve::RefreshMatrial() {
    const auto pet = Selected();
    const auto grade = pet ? pet->UpGradeInfo() : nullptr;
    // The last grade evolves no further: it has no cost to show, and nothing to press.
    const bool costs = grade && grade->upgradeCost && !pet->IsEvolveMax();
    SetShown(goldText ? goldText->gameObject()->parent() : nullptr, costs);
    if (!costs) {
        // Clears the items of the pet shown before, so that its cost does not stay on view.
        if (costItems) costItems->clear();
        if (matrialDataSource) matrialDataSource->UpdateItems();
        Interactable(evolveButton, false);
        return;
    }
    const auto& cost = *grade->upgradeCost;
    *costItems = cost.items.value_or(std::vector<items::ItemPair>{});
    // The source is built anew with the refilled list, including the callbacks for filling and
    // clicking a row.
    matrialDataSource = std::make_unique<ui::DataSource<items::ItemPair>>(
        costItems, matrialScrollView,
        [](const auto& node, const items::ItemPair& pair) {
            const auto row = node ? node->gameObject() : nullptr;
            if (!row) return;
            util::ItemCellFunctions::SetItemInfo(row, boot::ConfigManager::Get<items::PropItemInfo>(pair.itemId).get(),
                                                 0, pair.count, true, 1);
            const int32_t held = PropCount(pair.itemId);
            const auto count = ChildOf<engine::Text>(row, "numberdi/count");
            // Shows held against needed, such as "3/5", with the colour telling whether it is
            // enough.
            Label(count, FormatFunctions::Format("{0}/{1}", held, pair.count));
            Tint(count, ui::ColorManagerType::IsMatrialEnough, held >= pair.count);
        },
        [this](const auto&, const items::ItemPair& pair) {
            const auto g = global::Module_Global::instance();
            const auto pet = Selected();
            if (!g || !pet) return;
            const int32_t petId = pet->ID();
            // A click leads to where the material can be found. On the way back the window selects
            // the same pet and opens evolving again; the ID is captured, so the callback does not
            // depend on this panel.
            g->SetTargetMatrial(
                pair.itemId, pair.count, petId,
                [petId](const std::shared_ptr<ui::Window>& w, const std::any&) {
                    if (auto sprite = std::dynamic_pointer_cast<Window_Sprite>(w)) {
                        sprite->SetSelect(petId);
                        sprite->OnEvolve();
                    }
                },
                true);
        });
    const auto player = player::Module_Player::instance();
    // A negative price counts as paid. The coins are compared as signed 64-bit values, which also
    // holds for amounts above the 32-bit range.
    const bool gold = cost.gold < 0 || (player && int64_t{player->coinCount()} >= cost.gold);
    Label(goldText, std::to_string(cost.gold));
    Tint(goldText, ui::ColorManagerType::IsMoneyEnough, gold);
    // Evolving needs both coins and materials; either one missing disables the button.
    Interactable(evolveButton, gold && IsMatrialEnough(cost.items));
}

void PetProcess_Evolve::RefreshEvolveState() {
    const auto pet = Selected();
    const auto pets = Pets();
    // The evolve button is shown only for a pet that the player owns.
    SetShown(evolveButton, pet && pets && pets->Contains(pet->ID()));
}

void PetProcess_Evolve::OnEvolve() {
    const auto pet = Selected();
    const auto grade = pet ? pet->UpGradeInfo() : nullptr;
    if (!grade || !grade->upgradeCost) return;
    const int32_t gold = grade->upgradeCost->gold;
    const auto player = player::Module_Player::instance();
    // The coins are checked again at the press. If they fall short, no request goes out and the
    // player module's event is raised, which this panel's own handler answers with RefreshMatrial.
    if (gold >= 0 && (!player || int64_t{player->coinCount()} < gold)) {
        if (player) player->DispatchModuleEvent(player::Module_Player::EventBuySuccessCoin);
        return;
    }
    auto m = net::PacketObject::Create<net::CsPetUpgrade>();
    // Names the pet by its ItemID, as the other pet requests here do; the new grade arrives with
    // the server's reply.
    m->petId = pet->ItemID;
    Send(m);
}

void PetProcess_Evolve::ResponseEvolve(const net::ScPetUpgrade* msg) {
    if (!msg) return;
    if (msg->response != 0) {
        global::Module_Global::ShowMessage(kErrors, msg->response);
        return;
    }
    const auto pets = Pets();
    // The panel behind is redrawn with the new grade before the success panel opens over it.
    OnSelect(pets ? pets->GetPet(msg->petId) : nullptr);
    if (_petProcessEvolveSuccess) _petProcessEvolveSuccess->Initialize();
}

void PetProcess_Evolve::_ME(core::ModuleEventOf<Module_Pet>& e) {
    if (e.moduleEvent == Module_Pet::ResponseEvolve)
        ResponseEvolve(dynamic_cast<const net::ScPetUpgrade*>(e.msg.get()));
}

// Coin changes can turn an unaffordable cost into an affordable one, so cost, colours and button
// are worked out again.
void PetProcess_Evolve::_ME(core::ModuleEventOf<player::Module_Player>& e) {
    if (e.moduleEvent == player::Module_Player::EventBuySuccessCoin ||
        e.moduleEvent == player::Module_Player::EventPlayerCurrencyChanged)
        RefreshMatrial();
}

void PetProcess_Evolve::_ME(core::ModuleEventOf<items::Module_Equip>& e) {
    if (e.moduleEvent == items::Module_Equip::EventBagInfo || e.moduleEvent == items::Module_Equip::EventUpdateBagProp)
        RefreshMatrial();
}

bool PetProcess_Evolve::UnInitialize(bool hide) {
    if (!SubWindowBase::UnInitialize(hide)) return false;
    Unclick(evolveButton, this);
    return true;
}

bool PetProcess_Evolve::OnReturn() {
    // The first return closes only the success panel and leaves the evolving panel open.
    if (_petProcessEvolveSuccess && _petProcessEvolveSuccess->Root &&
        _petProcessEvolveSuccess->Root->activeInHierarchy()) {
        _petProcessEvolveSuccess->Root->SetActive(false);
        _petProcessEvolveSuccess->UnInitialize(true);
        return true;
    }
    // False means this panel was not open, which tells Window_Sprite::OnReturn to try the next
    // one.
    if (!UnInitialize(true)) return false;
    // Drops the material target that a click on a cost item may have set, since the player is
    // leaving the panel.
    if (auto g = global::Module_Global::instance()) g->targetMatrial().Clear();
    return true;
}

void PetProcess_Evolve::OnDestroy() {
    ui::SubWindowOf<Window_Sprite>::OnDestroy();
    // The success panel belongs to this one and is destroyed along with it.
    if (_petProcessEvolveSuccess) _petProcessEvolveSuccess->Destroy();
    _petProcessEvolveSuccess.reset();
}

void PetProcess_Evolve::PoolReset() {
    _petProcessEvolveSuccess.reset();
    matrialDataSource.reset();
    costItems->clear();
    ui::SubWindowOf<Window_Sprite>::PoolReset();
}

void PetProcess_EvolveSuccess::Widgets(ui::WidgetBinder& b) {
    b(gradeText, "evolve_panel/evolve_success/stage_txt");
    b(stars[0], "evolve_panel/evolve_success/stage_star_group/star_01");
    b(stars[1], "evolve_panel/evolve_success/stage_star_group/star_02");
    b(stars[2], "evolve_panel/evolve_success/stage_star_group/star_03");
    // The same object is bound twice, here as the skill's image and below as its button; the right
    // side does likewise.
    b(leftIcon, "evolve_panel/evolve_success/skill_group/skill_01");
    b(skillLeftButton, "evolve_panel/evolve_success/skill_group/skill_01");
    b(leftName, "evolve_panel/evolve_success/skill_group/skill_01/Text");
    b(rightIcon, "evolve_panel/evolve_success/skill_group/skill_02");
    b(skillRightButton, "evolve_panel/evolve_success/skill_group/skill_02");
    b(rightName, "evolve_panel/evolve_success/skill_group/skill_02/Text");
    b(AttrGroupRoot, "evolve_panel/evolve_success/attr_group");
    b(AttrTemplete, "evolve_panel/evolve_success/attr_group/content");
}

bool PetProcess_EvolveSuccess::Initialize(const ui::WindowArgs& p) {
    const bool was = isInit;
    SubWindowBase::Initialize(p);
    if (was) return true;
    // The panel opens after the grade has changed, so the pet's present grade is the new one and
    // grade - 1 the old one throughout this class.
    PlayEvolveEffect();
    // Has its counterpart in UnInitialize, which passes true again when the panel closes.
    global::Module_Global::ShowGlobalLayerDefault(1, false);
    Refresh();
    const auto w = parentWindow();
    const auto pet = w ? w->SelectPetInfo() : nullptr;
    if (!pet) return true;
    const int32_t level = pet->AdditiveLevel();
    // Both skills are captured as they are now, so the buttons keep showing this evolution's pair
    // even if the pet changes later.
    const auto before = pet->GetSkill(pet->GetUpGradeInfo(pet->Grade() - 1)), after = pet->GetSkill();
    Click(skillLeftButton, this, [before, level] { Module_Pet::UpdateSkillTip(before, level - 1); });
    Click(skillRightButton, this, [after, level] { Module_Pet::UpdateSkillTip(after, level); });
    return true;
}

void PetProcess_EvolveSuccess::PlayEvolveEffect() {
    const auto& config = boot::GeneralConfigInfo::defaultConfig();
    const auto effect = config ? config->evolveEffect : nullptr;
    // With no effect configured the panel simply opens without one.
    if (!effect || effect->effect.empty()) return;
    // The asset may come after the window has gone: the effect then goes on the home's pet model alone.
    level::Level::PrepareAssetStatic(effect->effect, [effect](const level::PreloadObject*) {
        // The callback holds the effect and not the panel, so it can run after the panel is gone.
        PlaceEvolveEffect(effect, kEvolveEffectTries);
    });
}

void PetProcess_EvolveSuccess::PlaceEvolveEffect(const std::shared_ptr<const action::StateMachineInfo::Effect>& effect,
                                                 int32_t triesLeft) {
    const auto home = Home();
    if (!home || !effect) return;
    // The new grade's model is loading in place of the old one: the effect waits for it.
    if (home->loadingPet()) {
        // Tries again after a wait, one try fewer each time, and gives up without the effect when
        // none is left. The event is bound to a constant's address because no panel may exist to
        // own it.
        if (triesLeft > 0)
            core::DelayEvents::Add(core::Handler::Bind(&kEvolveEffectTries, &kEvolveEffectTries,
                                                       [effect, triesLeft] {
                                                           PlaceEvolveEffect(effect, triesLeft - 1);
                                                       }),
                                   kEvolveEffectWait);
        return;
    }
    const auto model = home->pet();
    // The pet's creature is bound to the view of its shown model, below the scene object.
    const auto bound = model ? model->GetComponentInChildren<view::CreatureBehaviour>(true) : nullptr;
    const auto creature = bound ? bound->creature() : nullptr;
    // Each link from the model to its effects can be missing; the effect is then left out.
    if (const auto effects = creature ? view::CreatureEffects::Of(*creature) : nullptr)
        effects->PlayEffect(*effect, nullptr);
}

void PetProcess_EvolveSuccess::Refresh() {
    const auto w = parentWindow();
    const auto pet = w ? w->SelectPetInfo() : nullptr;
    if (!pet) return;
    const auto grade = pet->UpGradeInfo();
    const int32_t star = grade ? grade->star : 0;
    Label(gradeText, GradeInfoExpend::CombineGradeName(grade.get(), star));
    for (size_t i = 0; i < stars.size(); ++i) SetShown(stars[i], static_cast<int32_t>(i) < star);
    const auto skillOf = [](const std::shared_ptr<PetSkill::Skill>& s, const std::shared_ptr<engine::Text>& name,
                            const std::shared_ptr<engine::Image>& icon) {
        if (!s) return;
        Label(name, Txt(s->skillName, 0));
        if (icon && s->skillIcon) ui::AtlasHelper::SetShared(icon, *s->skillIcon);
    };
    // Left is the skill of the grade before, right the one the pet has now. A side without a skill
    // record is not changed.
    skillOf(pet->GetSkill(pet->GetUpGradeInfo(pet->Grade() - 1)), leftName, leftIcon);
    // Maps attribute ids to rows. The first pass creates a row for each old value, the second
    // writes the new value beside it; an attribute the old grade did not have has no row and is
    // skipped.
    cache.clear();
    if (AttrGroupRoot)
        for (const auto& a : Shown(*pet, pet->Level(), pet->Grade() - 1)) {
            const auto row = AddCopy(AttrTemplete, AttrGroupRoot);
            if (!row) continue;
            Label(row, "attr_txt_02", a->ValueString());
            Label(row, "attr_txt_01", a->TypeString());
            cache[FieldOf(a)] = row;
        }
    skillOf(pet->GetSkill(), rightName, rightIcon);
    for (const auto& a : Shown(*pet, pet->Level(), pet->Grade()))
        if (const auto it = cache.find(FieldOf(a)); it != cache.end())
            Label(it->second, "attr_txt_03", a->ValueString());
}

bool PetProcess_EvolveSuccess::UnInitialize(bool hide) {
    if (!SubWindowBase::UnInitialize(hide)) return false;
    global::Module_Global::ShowGlobalLayerDefault(1, true);
    // The rows are removed on closing, because Refresh adds rows without clearing earlier ones.
    RemoveChildren(AttrGroupRoot, AttrTemplete);
    cache.clear();
    Unclick(skillLeftButton, this);
    Unclick(skillRightButton, this);
    return true;
}

void PetProcess_EvolveSuccess::PoolReset() {
    cache.clear();
    ui::SubWindowOf<Window_Sprite>::PoolReset();
}

// ======== the window ========

void Window_SpriteRecoverData::Recover(const std::shared_ptr<Window_Sprite>& window) {
    if (!window) return;
    // The pet comes before the panel: the feeding and evolving panels read the selection as they
    // open.
    window->SetSelect(petId);
    if (op == Operator::Evolve) window->OnEvolve();
    else if (op == Operator::Feed) window->OnFeed();
}

void Window_Sprite::Widgets(ui::WidgetBinder& b) {
    b(info_panel, "info_panel");
    b(feed_panel, "feed_panel");
    b(evolve_panel, "evolve_panel");
    b(feedButton, "info_panel/feed_btn");
    b(evolveButton, "info_panel/evolve_btn");
    // The same object as info_panel above, bound a second time for its canvas group, which
    // OnReturn uses to make the panel respond again.
    b(infoCanvasGroup, "info_panel");
}

// A borrowed pointer, null before the info panel exists and after it has been dropped. The info
// panel remains the owner, so it is fetched for each use and not kept.
PetSelectModule* Window_Sprite::SelectModule() const {
    return _petProcessInfo ? _petProcessInfo->petSelectModule.get() : nullptr;
}

PetPtr Window_Sprite::SelectPetInfo() const {
    const auto* m = SelectModule();
    return m ? m->selectInfo : nullptr;
}

// Changes the selection in the list, which works only for an owned pet. SetSelectPet, in contrast,
// only records the pet for recovery.
void Window_Sprite::SetSelect(int32_t petId) {
    if (auto* m = SelectModule()) m->Watch(petId);
}

void Window_Sprite::SetSelectPet(int32_t petId) {
    // Makes sure the recover data exists before it is written to.
    AssertRecoverData();
    _recoverData->petId = petId;
}

void Window_Sprite::SetOperator(RecoverData::Operator op) {
    AssertRecoverData();
    _recoverData->op = op;
}

void Window_Sprite::RequestData() { Send(net::PacketObject::Create<net::CsPetInfos>()); }

void Window_Sprite::OnFeed() {
    // The operator is recorded only when the panel reports that it has opened, so recovery does
    // not bring back a panel that was never shown.
    if (_petProcessFeed && _petProcessFeed->Initialize()) SetOperator(RecoverData::Operator::Feed);
}

void Window_Sprite::OnEvolve() {
    if (_petProcessEvolve && _petProcessEvolve->Initialize()) SetOperator(RecoverData::Operator::Evolve);
}

// The panels are created before the buttons that open them are bound, and the info panel is filled
// last. Its list makes the default selection that the other panels depend on.
void Window_Sprite::OnOpen() {
    const auto self = std::static_pointer_cast<Window_Sprite>(shared_from_this());
    if (info_panel) _petProcessInfo = ui::SubWindowBase::CreateSubWindow<PetProcess_Info>(self, info_panel);
    if (feed_panel) _petProcessFeed = PetProcess_Feed::CreateSubWindow<PetProcess_Feed>(self, feed_panel);
    if (evolve_panel) _petProcessEvolve = PetProcess_Evolve::CreateSubWindow<PetProcess_Evolve>(self, evolve_panel);
    Click(feedButton, this, [this] { OnFeed(); });
    Click(evolveButton, this, [this] { OnEvolve(); });
    MultLanguage();
    // Asks the server for current pet data. The panel is filled at once from what the module
    // already has; later changes arrive as module events.
    RequestData();
    if (_petProcessInfo) _petProcessInfo->Initialize();
}

void Window_Sprite::MultLanguage() {
    const auto root = gameObject();
    const struct {
        const char* path;
        int32_t table, index;
    } texts[] = {
        {"info_panel/feed_btn/feed_btn_txt", kText, 0},
        {"info_panel/evolve_btn/evolve_txt", kText, 1},
        {"info_panel/rest_btn/rest_btn_txt", kText, 3},
        {"info_panel/fight_btn/fight_btn_txt", kText, 2},
        {"info_panel/desc_bottom/title_txt", kText, 7},
        {"info_panel/desc_middle/title_txt", kText, 8},
        {"evolve_panel/outsideframe_top/title_txt", kText, 4},
        {"evolve_panel/outsideframe_top/evolve_btn/rest_btn_txt", kText, 1},
        {"feed_panel/feed_btn/Text", kText, 5},
        {"feed_panel/level/level_txt_01", kText, 9},
        {"mood_tip/content/title", kMoodText, 0},
        {"mood_tip/content/mood_01/Text", kMoodText, 1},
        {"mood_tip/content/mood_02/Text", kMoodText, 2},
        {"mood_tip/content/mood_03/Text", kMoodText, 3},
        {"mood_tip/content/mood_04/Text", kMoodText, 4},
        {"mood_tip/content/des_txt", kMoodText, 5},
    };
    // Label does nothing for a path without a text, so an entry whose object is absent is skipped.
    for (const auto& t : texts) Label(root, t.path, Txt(t.table, t.index));
}

void Window_Sprite::OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) {
    ui::WindowOf<Window_SpriteRecoverData, Window_Sprite>::OnBecameVisible(oldState, forward, args);
    global::Module_Global::ShowGlobalLayerDefault(1, true);
    // Has no effect while the panel is still initialised from OnOpen; it fills the panel again if
    // it was closed in the meantime.
    if (_petProcessInfo) _petProcessInfo->Initialize();
}

// Closes one layer per call: the success panel, then evolving, then feeding. Only when neither
// panel handled the return is the info panel told and the window itself left.
void Window_Sprite::OnReturn() {
    if (infoCanvasGroup) {
        infoCanvasGroup->interactable = true;
        infoCanvasGroup->blocksRaycasts = true;
    }
    if (_petProcessEvolve && _petProcessEvolve->OnReturn()) return;
    if (_petProcessFeed && _petProcessFeed->OnReturn()) return;
    if (_petProcessInfo) _petProcessInfo->OnReturn();
    ui::Window::OnReturn();
}

void Window_Sprite::OnClose() {
    // The info panel is destroyed last, because the others read the selected pet through it.
    for (const auto& panel :
         std::initializer_list<std::shared_ptr<ui::SubWindowBase>>{_petProcessFeed, _petProcessEvolve, _petProcessInfo})
        if (panel) panel->Destroy();
    _petProcessFeed.reset();
    _petProcessEvolve.reset();
    _petProcessInfo.reset();
}

// Drops the panels without destroying them; OnOpen creates new ones the next time the window is
// used.
void Window_Sprite::PoolReset() {
    _petProcessFeed.reset();
    _petProcessEvolve.reset();
    _petProcessInfo.reset();
    ui::WindowOf<Window_SpriteRecoverData, Window_Sprite>::PoolReset();
}

}  // namespace pet
