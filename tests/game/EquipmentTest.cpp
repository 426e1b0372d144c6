// The equipment window and the warehouse's decompose page in the composed client against the development server:
// the window opens from the home menu, frames the worn weapon, changes it for a bag sword (the server wears it),
// previews and saves the fashion pieces (the server wears and takes them off, accessory first), and the decompose
// page lists only free decomposable items, keeps its selection and preview in step with the bag, warns about
// hinted qualities and decomposes what the server accepts.
#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DevServerClient.h"
#include "StepUntil.h"
#include "TapTabs.h"
#include "combat/action/AttackInfo.h"
#include "combat/damage/DamageInfo.h"
#include "combat/monster/MonsterCreature.h"
#include "features/battleui/AutoFight.h"
#include "features/chase/Window_Chase.h"
#include "stage/levels/Level_PVE.h"
#include "core/EventManager.h"
#include "core/Handler.h"
#include "core/ModuleEvent.h"
#include "engine/storage/KeyValueStore.h"
#include "features/equipment/ChangeEquipPanels.h"
#include "features/equipment/DecomposePackage.h"
#include "features/equipment/EquipMainPanel.h"
#include "features/equipment/IntentyEquipDetailPanel.h"
#include "features/equipment/Window_Equip.h"
#include "features/forging/GrowthPanels.h"
#include "features/forging/Module_Furnace.h"
#include "features/global/Module_Global.h"
#include "features/home/HomeIcons.h"
#include "features/home/Level_Home.h"
#include "features/home/Window_Home.h"
#include "features/items/Module_Cangku.h"
#include "features/items/Module_Equip.h"
#include "features/items/Window_Cangku.h"
#include "features/items/Window_ItemTip.h"
#include "features/login/Module_Login.h"
#include "features/player/AttributeDisplay.h"
#include "features/player/Module_Player.h"
#include "level/Level.h"
#include "ui/ColorGroup.h"
#include "ui/Shown.h"
#include "ui/window/Window_Alert.h"

namespace {

using equipment::Window_Equip;
using items::EquipType;
using items::PropType;

constexpr uint16_t kSpareSword = 1006, kGuise = 3011, kAccessory = 3002;

bool Visible(const std::shared_ptr<engine::GameObject>& go) { return go && go->activeInHierarchy(); }

std::shared_ptr<Window_Equip> OpenEquipmentFromHome(clienttest::ClientRun& run) {
    std::shared_ptr<home::Window_Home> menu;
    // The home's own character first: the window frames it.
    if (!run.RunUntil([&] {
            const auto home = std::dynamic_pointer_cast<home::Level_Home>(level::Level::current);
            return (menu = clienttest::ClientRun::Menu()) != nullptr && home && home->master();
        }))
        return nullptr;
    menu->m_homeIcons[static_cast<size_t>(home::HomeIcons::Equipment)].Invoke();
    return run.Shown<Window_Equip>();
}

// The list's cell of that data index once the list bound it.
std::shared_ptr<engine::GameObject> BoundCell(clienttest::ClientRun& run, const std::shared_ptr<ui::ScrollView>& list,
                                              int index) {
    std::shared_ptr<engine::GameObject> cell;
    run.RunUntil([&] {
        cell = list ? list->gameObject()->Find("Content/" + std::to_string(index) + "/0") : nullptr;
        return cell && cell->activeInHierarchy();
    });
    return cell;
}

class EquipmentAgainstDevServer : public clienttest::DevServerClient {
protected:
    static std::shared_ptr<items::Module_Equip> Bag() { return items::Module_Equip::instance(); }
    static std::shared_ptr<net::PItem> Worn(PropType type, int32_t sub) {
        return Bag() ? Bag()->GetDressedProp(type, sub) : nullptr;
    }
    std::shared_ptr<Window_Equip> OpenEquipment() { return OpenEquipmentFromHome(*client); }
    std::shared_ptr<engine::GameObject> Cell(const std::shared_ptr<ui::ScrollView>& list, int index) {
        return BoundCell(*client, list, index);
    }
    void PressCell(const std::shared_ptr<ui::ScrollView>& list, int index) {
        const auto cell = Cell(list, index);
        ASSERT_TRUE(cell);
        Press(cell->GetComponent<engine::Button>());
    }
    static std::shared_ptr<ui::Window_Alert> Alert() {
        const auto alert = ui::Window::GetOpenedWindow<ui::Window_Alert>();
        return alert && alert->actived() ? alert : nullptr;
    }
    // Messages shown as toasts from now on.
    std::shared_ptr<std::vector<std::string>> Toasts() {
        auto toasts = std::make_shared<std::vector<std::string>>();
        core::EventManager::AddModuleListener(core::ModuleEvent::GLOBAL,
                                              core::Handler::BindEvent<core::ModuleEventOf<global::Module_Global>>(
                                                  this, toasts.get(),
                                                  [toasts](core::ModuleEventOf<global::Module_Global>& e) {
                                                      const auto* text = std::any_cast<std::string>(&e.param1);
                                                      if (e.moduleEvent == global::Module_Global::EventShowMessage)
                                                          toasts->push_back(text ? *text : "");
                                                  }));
        return toasts;
    }
};

// The first campaign stage played by the thumbs to its end, home again at the menu: the fighter's attack, and the
// first amount of each move on each kind of monster that was not critical, before the victim's reduction.
struct Fought {
    double attack = -1;
    std::map<std::pair<int32_t, int32_t>, int32_t> hits;  // (attack, monster) -> damage
};

class GearInFight : public EquipmentAgainstDevServer {
protected:
    Fought FightTheFirstStage() {
        Fought fought;
        battleui::AutoFight fight({});
        std::shared_ptr<combat::Creature> watched;
        const bool home = StepUntil(
            [&] {
                const auto pve = std::dynamic_pointer_cast<stage::Level_PVE>(level::Level::current);
                if (pve && pve->player() && pve->player() != watched) {
                    watched = pve->player();
                    fought.attack = watched->GetField(combat::CreatureFields::Attack);
                    watched->AddEventListener(
                        "OnCreatureDealDamage",
                        core::Handler::BindEvent<core::Event_>(this, &fought, [&fought](core::Event_& e) {
                            const auto* victim = std::any_cast<std::shared_ptr<combat::Creature>>(&e.param1);
                            const auto* d = std::any_cast<std::shared_ptr<combat::DamageInfo>>(&e.param2);
                            const auto* monster =
                                victim ? dynamic_cast<combat::MonsterCreature*>(victim->get()) : nullptr;
                            if (!monster || !d || !*d || (*d)->crit || !(*d)->attackInfo) return;
                            fought.hits.emplace(std::pair{(*d)->attackInfo->ID, monster->monsterId}, (*d)->damage);
                        }));
                }
                fight.Step();
                return fight.done() && Menu() != nullptr;
            },
            [this] { Frame(); }, std::chrono::seconds(240));
        if (watched) watched->RemoveEventListener(this);
        EXPECT_TRUE(home && fight.won()) << fight.failure();
        // The home opens the campaign window the stage was started from again; its return leads to the menu.
        const auto campaign = Shown<chase::Window_Chase>();
        EXPECT_TRUE(campaign && client->Close(campaign)) << "the campaign window over the home";
        return fought;
    }
};

// The same stage fought with the role's first sword (attack 40) and, back home, with the spare one (attack 60),
// worn through the equipment window: the fighter's attack is the role's own 120 with the worn sword's, and every move
// that hit the same kind of monster in both fights hit harder with the heavier sword.
TEST_F(GearInFight, AHeavierSwordWornHitsHarderInTheSameStage) {
    ASSERT_TRUE(LogIn());
    const Fought light = FightTheFirstStage();
    EXPECT_DOUBLE_EQ(light.attack, 160);

    const auto w = OpenEquipment();
    ASSERT_TRUE(w);
    ASSERT_TRUE(Tap(w, "equip_Panel/weapon_btn"));
    const auto detail = w->detailPanel();
    ASSERT_TRUE(RunUntil(
        [&] { return detail->m_replaceBtn->button->gameObject()->GetComponent<engine::Image>()->raycastTarget; }));
    ASSERT_TRUE(Tap(w, "middlecentre/preview_panel/right/change_btn"));
    const auto change = w->changePanel();
    ASSERT_TRUE(RunUntil([&] { return change->m_selectData != nullptr; }));
    PressCell(change->m_scroll, 1);
    ASSERT_TRUE(change->m_selectData && change->m_selectData->itemTypeId == kSpareSword);
    const auto spare = change->m_selectData;
    ASSERT_TRUE(Tap(w, "middlecentre/change_panel/right/equip"));
    ASSERT_TRUE(RunUntil([&] { return Bag()->GetDressedProp(EquipType::Weapon) == spare; })) << ServedLog("wear");
    global::Module_Global::OnGlobalReturnButton();
    global::Module_Global::OnGlobalReturnButton();
    ASSERT_TRUE(RunUntil([&] { return !w->actived() && Menu() != nullptr; }));

    const Fought heavy = FightTheFirstStage();
    EXPECT_DOUBLE_EQ(heavy.attack, 180);
    int compared = 0;
    for (const auto& [hit, damage] : light.hits) {
        const auto again = heavy.hits.find(hit);
        if (again == heavy.hits.end()) continue;
        ++compared;
        EXPECT_GT(again->second, damage) << "move " << hit.first << " on monster " << hit.second;
    }
    EXPECT_GT(compared, 0) << "no move hit the same kind of monster in both fights";
}

TEST_F(EquipmentAgainstDevServer, TheWindowFramesTheWornWeaponAndChangesItForABagSword) {
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(RunUntil([] { return Bag() && Bag()->GetBagDress(EquipType::Weapon).size() == 2; }));
    const auto worn = Bag()->GetDressedProp(EquipType::Weapon);
    ASSERT_TRUE(worn);
    const auto w = OpenEquipment();
    ASSERT_TRUE(w) << "the home menu's equipment icon opens the equipment window";
    const auto main = w->m_equipMainPanel();
    ASSERT_TRUE(main && main->enable());
    EXPECT_EQ(w->ShownPanel(), main);
    EXPECT_EQ(main->m_weaponItem->m_data, worn);
    EXPECT_EQ(main->m_weaponItem->m_titleText->text(), "Weapon");

    // The weapon button: the detail panel frames the worn sword; its buttons ignore clicks until the turn ends.
    ASSERT_TRUE(Tap(w, "equip_Panel/weapon_btn"));
    const auto detail = w->detailPanel();
    ASSERT_TRUE(detail->enable());
    EXPECT_FALSE(main->enable());
    EXPECT_EQ(detail->equipType, EquipType::Weapon);
    EXPECT_EQ(detail->pitemData, worn);
    const auto takesClicks = [&] {
        return detail->m_replaceBtn->button->gameObject()->GetComponent<engine::Image>()->raycastTarget;
    };
    EXPECT_FALSE(takesClicks());
    EXPECT_TRUE(detail->m_replaceBtn->button->interactable()) << "the buttons still look enabled";
    ASSERT_TRUE(RunUntil(takesClicks));
    const auto camera = level::Level::currentMainCamera();
    ASSERT_TRUE(camera);
    ASSERT_TRUE(RunUntil([&] { return !w->m_cameraAnimTween || !w->m_cameraAnimTween->IsPlaying(); }));
    const auto end = w->m_displayAnimInfo->animDatas->front()->cameraEndPos;
    EXPECT_NEAR(engine::Vector3::Distance(camera->transform()->localPosition(), end), 0.0f, 1e-3f);

    // Replace: the worn sword first and selected once drawn, then both bag swords.
    ASSERT_TRUE(Tap(w, "middlecentre/preview_panel/right/change_btn"));
    const auto change = w->changePanel();
    ASSERT_TRUE(change->enable());
    ASSERT_TRUE(RunUntil([&] { return change->m_selectData != nullptr; }));
    ASSERT_EQ(change->m_items->size(), 3u);
    EXPECT_EQ(change->m_items->front(), worn);
    EXPECT_EQ(change->m_selectData, worn);
    EXPECT_FALSE(change->m_equipBtn->interactable());
    EXPECT_TRUE(ui::IsShown(Cell(change->m_scroll, 0)->Find("Image")));
    for (const auto& row : change->ShownRows())
        EXPECT_FALSE(row->m_rightAttrText && ui::IsShown(row->m_rightAttrText->gameObject()))
            << "the worn sword compared with itself shows the left column only";
    // Pressing equip with the worn sword selected sends nothing and goes back to the detail panel.
    ASSERT_TRUE(change->m_equipBtn);
    change->OnEquipClick();
    EXPECT_TRUE(detail->enable());
    EXPECT_FALSE(Served("wear " + std::to_string(worn->itemId)));

    ASSERT_TRUE(Tap(w, "middlecentre/preview_panel/right/change_btn"));
    ASSERT_TRUE(RunUntil([&] { return change->m_selectData == worn; }));
    PressCell(change->m_scroll, 1);
    const auto chosen = change->m_selectData;
    ASSERT_TRUE(chosen && chosen != worn);
    EXPECT_EQ(chosen->itemTypeId, kSpareSword);
    EXPECT_TRUE(change->m_equipBtn->interactable());
    EXPECT_EQ(change->m_nameText->text(), change->m_selectName->text());
    ASSERT_TRUE(Tap(w, "middlecentre/change_panel/right/equip"));
    EXPECT_TRUE(detail->enable()) << "equip goes back to the detail panel without waiting";
    ASSERT_TRUE(RunUntil([&] { return Bag()->GetDressedProp(EquipType::Weapon) == chosen; })) << ServedLog("wear");
    EXPECT_TRUE(Served("wear " + std::to_string(chosen->itemId) + ": 0"));
    EXPECT_TRUE(RunUntil([&] { return detail->pitemData == chosen; })) << "the detail panel follows the new weapon";

    // Return: the detail panel goes back to the main panel, the main panel closes the window.
    global::Module_Global::OnGlobalReturnButton();
    EXPECT_TRUE(main->enable());
    EXPECT_EQ(main->m_weaponItem->m_data, chosen);
    global::Module_Global::OnGlobalReturnButton();
    EXPECT_TRUE(RunUntil([&] { return !w->actived(); }));
}

// The detail panel's three pieces and the fashion panel's two kinds as a player taps them: each tab shows its own
// worn piece or its own kind's items, and a tap on the tab that is on keeps it.
TEST_F(EquipmentAgainstDevServer, TheDetailAndFashionTabsSwitchWithOneTap) {
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(RunUntil([] { return Bag() && Bag()->GetPropItems(PropType::FashionCloth, -1).size() >= 2; }));
    const auto w = OpenEquipment();
    ASSERT_TRUE(w);
    const auto until = [this](const std::function<bool()>& done) { return RunUntil(done); };
    ASSERT_TRUE(Tap(w, "equip_Panel/weapon_btn"));
    const auto detail = w->detailPanel();
    ASSERT_TRUE(detail && detail->enable() && detail->m_toggles.size() == 3u);
    std::vector<tabtest::Tab> pieces;
    for (const auto& [kind, name] : {std::pair{EquipType::Weapon, "weapon"}, std::pair{EquipType::Gun, "gun"},
                                     std::pair{EquipType::Cloth, "suit"}}) {
        const auto toggle = detail->m_toggles[static_cast<std::size_t>(kind) - 1];
        pieces.push_back({name, toggle,
                          [&detail, kind = kind] {
                              return detail->equipType == kind && detail->pitemData == Bag()->GetDressedProp(kind);
                          },
                          // The panel takes taps again once the scene has turned to the piece.
                          [this, toggle] {
                              ASSERT_TRUE(RunUntil([&] {
                                  const auto image = toggle->gameObject()->GetComponent<engine::Image>();
                                  return image && image->raycastTarget;
                              }));
                          }});
    }
    ASSERT_TRUE(RunUntil([&] { return pieces[0].shown(); }));
    pieces[0].leave();
    tabtest::TapThroughTabs(pieces, until);
    if (HasFailure()) return;

    w->OnReturnInline();
    ASSERT_TRUE(RunUntil([&] { return w->m_equipMainPanel()->enable(); }));
    ASSERT_TRUE(Tap(w, "equip_Panel/decoration_btn"));
    const auto fashion = w->fashionPanel();
    ASSERT_TRUE(fashion && fashion->enable());
    const auto kind = [&](items::FashionSubType sub, uint16_t item) {
        return [&fashion, sub, item] {
            return fashion->m_currentToggleType == sub && fashion->m_items->size() == 1u &&
                   fashion->m_items->front()->itemTypeId == item;
        };
    };
    tabtest::TapThroughTabs({{"guise", fashion->m_guiseToggle, kind(items::FashionSubType::ClothGuise, kGuise)},
                             {"accessory", fashion->m_jewelryToggle,
                              kind(items::FashionSubType::Accessory, kAccessory)}},
                            until);
}

TEST_F(EquipmentAgainstDevServer, FashionPreviewsChangeOnlyTheModelUntilSavedAndTheServerWearsThemInOrder) {
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(RunUntil([] { return Bag() && Bag()->GetPropItems(PropType::FashionCloth, -1).size() >= 2; }));
    ASSERT_FALSE(Worn(PropType::FashionCloth, 11));
    const auto w = OpenEquipment();
    ASSERT_TRUE(w);
    ASSERT_TRUE(Tap(w, "equip_Panel/decoration_btn"));
    const auto fashion = w->fashionPanel();
    ASSERT_TRUE(fashion->enable());
    EXPECT_TRUE(fashion->m_guiseToggle->isOn());
    EXPECT_FALSE(fashion->m_saveBtn->interactable());
    ASSERT_EQ(fashion->m_items->size(), 1u);
    const auto guise = fashion->m_items->front();
    EXPECT_EQ(guise->itemTypeId, kGuise);

    // A guise on the model only: nothing is sent, the save button wakes.
    PressCell(fashion->m_scroll, 0);
    EXPECT_EQ(fashion->m_previewGuise, guise);
    EXPECT_TRUE(fashion->m_saveBtn->interactable());
    EXPECT_TRUE(std::count(fashion->curDress.begin(), fashion->curDress.end(), guise));
    EXPECT_FALSE(Worn(PropType::FashionCloth, 11));
    // The accessory tab: an accessory too, then both saved in one request, the accessory first.
    fashion->m_jewelryToggle->SetIsOn(true);
    EXPECT_EQ(fashion->m_currentToggleType, items::FashionSubType::Accessory);
    EXPECT_FALSE(fashion->m_guiseToggle->isOn());
    ASSERT_EQ(fashion->m_items->size(), 1u);
    const auto accessory = fashion->m_items->front();
    EXPECT_EQ(accessory->itemTypeId, kAccessory);
    PressCell(fashion->m_scroll, 0);
    EXPECT_EQ(fashion->m_previewAccessory, accessory);
    ASSERT_TRUE(Tap(w, "change_panel_02/right/equip"));
    EXPECT_TRUE(w->m_equipMainPanel()->enable()) << "saving goes back to the main panel";
    ASSERT_TRUE(RunUntil([&] { return Worn(PropType::FashionCloth, 11) && Worn(PropType::FashionCloth, 6); }));
    EXPECT_TRUE(Served("wear " + std::to_string(accessory->itemId) + "," + std::to_string(guise->itemId) + ": 0"))
        << ServedLog("wear");

    // Zoom: the plus button stops at level 4 and still places the camera there; the slider shows it.
    ASSERT_TRUE(Tap(w, "equip_Panel/decoration_btn"));
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(Tap(w, "change_panel_02/left/_jiahao"));
    EXPECT_EQ(fashion->m_cameraLevel, 4);
    EXPECT_FLOAT_EQ(fashion->m_changeSlider->value(), 1.0f);
    ASSERT_TRUE(RunUntil([&] { return !fashion->m_cameraTweenPos || !fashion->m_cameraTweenPos->IsPlaying(); }));
    const auto zoomed = fashion->m_uiCamera ? fashion->m_uiCamera : level::Level::currentMainCamera();
    EXPECT_NEAR(engine::Vector3::Distance(zoomed->transform()->localPosition(), {0, 1.2f, -3}), 0.0f, 1e-3f);

    // Clicking the worn guise takes it off in the preview; leaving asks first, and cancelling keeps it worn.
    PressCell(fashion->m_scroll, 0);
    EXPECT_EQ(fashion->m_previewGuise, nullptr);
    EXPECT_FALSE(std::count(fashion->curDress.begin(), fashion->curDress.end(), guise));
    EXPECT_FALSE(ui::IsShown(Cell(fashion->m_scroll, 0)->Find("equiped")));
    global::Module_Global::OnGlobalReturnButton();
    std::shared_ptr<ui::Window_Alert> alert;
    ASSERT_TRUE(RunUntil([&] { return (alert = Alert()) != nullptr; }));
    EXPECT_EQ(alert->content->text(), "Leave without saving the new outfit?");
    Press(alert->m_cancelBtn);
    EXPECT_TRUE(w->m_equipMainPanel()->enable());
    EXPECT_TRUE(Worn(PropType::FashionCloth, 11));
    // Once more, saved: only the take-off goes out.
    ASSERT_TRUE(Tap(w, "equip_Panel/decoration_btn"));
    PressCell(fashion->m_scroll, 0);
    ASSERT_TRUE(Tap(w, "change_panel_02/right/equip"));
    ASSERT_TRUE(RunUntil([&] { return !Worn(PropType::FashionCloth, 11); }));
    EXPECT_TRUE(Served("take off " + std::to_string(guise->itemId) + ": 0"));
    EXPECT_TRUE(Worn(PropType::FashionCloth, 6)) << "the accessory stays on";
}

TEST_F(EquipmentAgainstDevServer, TheDecomposePageKeepsItsSelectionInStepWithTheBagAndTheServerDecidesTheRest) {
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(RunUntil([] { return Bag() && Bag()->GetBagDress(EquipType::Weapon).size() == 2; }));
    const auto toasts = Toasts();
    std::shared_ptr<home::Window_Home> menu;
    ASSERT_TRUE(RunUntil([&] { return (menu = Menu()) != nullptr; }));
    menu->m_homeIcons[static_cast<size_t>(home::HomeIcons::Bag)].Invoke();
    const auto ware = Shown<items::Window_Cangku>();
    ASSERT_TRUE(ware);
    ASSERT_TRUE(Tap(ware, "disintegration"));
    const auto listObject = ware->m_disassembly ? ware->m_disassembly->Find("left/props") : nullptr;
    const auto list = listObject ? listObject->GetComponent<ui::ScrollView>() : nullptr;
    const auto preview = ware->m_disassembly->Find("right/props")->GetComponent<ui::ScrollView>();
    ASSERT_TRUE(list && preview);
    // Only the two spare swords: the worn sword and the materials are not decomposable.
    const auto row0 = Cell(list, 0)->GetComponent<engine::Button>();
    const auto row1 = Cell(list, 1)->GetComponent<engine::Button>();
    ASSERT_TRUE(row0 && row1);
    EXPECT_FALSE(Visible(list->gameObject()->Find("Content/2/0")));
    const auto cell0 = row0->gameObject()->GetComponent<equipment::DecomposeItem>();
    const auto cell1 = row1->gameObject()->GetComponent<equipment::DecomposeItem>();
    ASSERT_TRUE(cell0 && cell1);
    EXPECT_EQ(cell0->originData->itemTypeId, kSpareSword);
    EXPECT_EQ(cell1->originData->itemTypeId, kSpareSword);
    const auto previewShown = [&] { return Visible(preview->gameObject()->Find("Content/0/0")); };

    // An empty selection is refused with a toast.
    ASSERT_TRUE(Tap(ware, "disassembly/disassembly_Btn"));
    EXPECT_TRUE(std::count(toasts->begin(), toasts->end(), "Choose the items to decompose first."));
    EXPECT_FALSE(Alert());
    // A tap chooses the one piece; a second tap cannot choose more than is held; the minus button clears it.
    Press(row0);
    Press(row0);
    EXPECT_EQ(cell0->DataCache.count, 1);
    EXPECT_TRUE(ui::IsShown(cell0->checkBox));
    ASSERT_TRUE(RunUntil(previewShown));
    Press(cell0->minusButton);
    EXPECT_EQ(cell0->DataCache.count, 0);
    EXPECT_FALSE(ui::IsShown(cell0->checkBox));
    ASSERT_TRUE(RunUntil([&] { return !previewShown(); })) << "choosing and clearing leaves the preview as before";

    // Both chosen, then the second locked: the bag change takes it out of the list and of the selection.
    Press(row0);
    Press(row1);
    const auto first = cell0->originData, locked = cell1->originData;
    items::Module_Cangku::instance()->SetLock(locked->itemId, 1);
    ASSERT_TRUE(RunUntil([&] { return locked->isLock == 1 && !Visible(list->gameObject()->Find("Content/1/0")); }));
    // The confirmation counts the one piece left and warns: quality 3 is hinted by the default mask.
    ASSERT_TRUE(Tap(ware, "disassembly/disassembly_Btn"));
    std::shared_ptr<ui::Window_Alert> alert;
    ASSERT_TRUE(RunUntil([&] { return (alert = Alert()) != nullptr; }));
    EXPECT_NE(alert->content->text().find("Decompose the chosen pieces (1)?"), std::string::npos)
        << alert->content->text();
    EXPECT_NE(alert->content->text().find("asked to be warned"), std::string::npos);
    Press(alert->m_confirmBtn);
    ASSERT_TRUE(RunUntil([&] { return Bag()->GetProp(first->itemId) == nullptr; })) << ServedLog("decompose");
    EXPECT_TRUE(Served("decompose: 0"));
    EXPECT_TRUE(Shown<items::Window_ItemTip>()) << "the returned items show in the tip window";
    EXPECT_TRUE(Bag()->GetProp(locked->itemId)) << "the locked sword was not sent";

    // Unlocked and chosen again, but gone from the role on the server: the refusal keeps the selection.
    items::Module_Cangku::instance()->SetLock(locked->itemId, 0);
    ASSERT_TRUE(RunUntil([&] { return locked->isLock == 0 && Visible(list->gameObject()->Find("Content/0/0")); }));
    const auto again = Cell(list, 0)->GetComponent<equipment::DecomposeItem>();
    ASSERT_EQ(again->originData, locked);
    Press(Cell(list, 0)->GetComponent<engine::Button>());
    ASSERT_EQ(again->DataCache.count, 1);
    const uint64_t roleId = player::Module_Player::instance()->id_();
    auto bag = store.LoadState(roleId, "bag");
    ASSERT_TRUE(bag);
    std::istringstream lines(*bag);
    std::string kept, line;
    const std::string prefix = std::to_string(locked->itemId) + " ";
    while (std::getline(lines, line))
        if (line.rfind(prefix, 0) != 0) kept += line + "\n";
    ASSERT_TRUE(store.SaveState(roleId, "bag", kept));
    ASSERT_TRUE(Tap(ware, "disassembly/disassembly_Btn"));
    ASSERT_TRUE(RunUntil([&] { return (alert = Alert()) != nullptr; })) << ::testing::PrintToString(*toasts);
    Press(alert->m_confirmBtn);
    ASSERT_TRUE(RunUntil([&] { return std::count(toasts->begin(), toasts->end(), "The item is not held."); }))
        << ServedLog("decompose");
    EXPECT_EQ(again->DataCache.count, 1) << "a refusal keeps the selection";
    EXPECT_TRUE(ui::IsShown(again->checkBox));
}

TEST_F(EquipmentAgainstDevServer, TheQualityHintSettingWritesTheMaskAndSavesItOnceWhenClosed) {
    ASSERT_TRUE(LogIn());
    std::shared_ptr<home::Window_Home> menu;
    ASSERT_TRUE(RunUntil([&] { return (menu = Menu()) != nullptr; }));
    menu->m_homeIcons[static_cast<size_t>(home::HomeIcons::Bag)].Invoke();
    const auto ware = Shown<items::Window_Cangku>();
    ASSERT_TRUE(ware);
    ASSERT_TRUE(Tap(ware, "disintegration"));
    ASSERT_TRUE(Tap(ware, "disassembly/setting_btn"));
    const auto furnace = forging::Module_Furnace::instance();
    const auto option = [&](int q) {
        return ware->gameObject()
            ->Find("settingTip/settingPanel/option0" + std::to_string(q))
            ->GetComponent<engine::Toggle>();
    };
    ASSERT_TRUE(ui::IsShown(ware->gameObject()->Find("settingTip")));
    EXPECT_FALSE(option(1)->isOn());
    EXPECT_TRUE(option(3)->isOn());
    option(3)->SetIsOn(false);
    EXPECT_FALSE(furnace->GetQualityHintState(3));
    auto& kv = engine::KeyValueStore::Shared();
    EXPECT_NE(kv.GetInt(furnace->QualityHintStateKey(), -1), static_cast<int32_t>(furnace->hintMask()))
        << "the mask is kept in memory until the setting closes";
    ASSERT_TRUE(Tap(ware, "settingTip/settingPanel/close_button"));
    EXPECT_FALSE(ui::IsShown(ware->gameObject()->Find("settingTip")));
    EXPECT_EQ(kv.GetInt(furnace->QualityHintStateKey(), -1),
              static_cast<int32_t>(forging::Module_Furnace::kDefaultHintMask & ~4u));
    // Closed twice: the second close saves nothing.
    furnace->SetQualityHintState(3, true);
    ware->gameObject()->Find("settingTip/bg")->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(kv.GetInt(furnace->QualityHintStateKey(), -1),
              static_cast<int32_t>(forging::Module_Furnace::kDefaultHintMask & ~4u));
}

// The change panels show the suit of the item in view: worn pieces light the count, the marks and the stages; an
// item that is not worn lights nothing; an item without a suit shows the empty note.
// A role made by a first run, its bag then replaced in the server's store.
class RoleBagAgainstDevServer : public clienttest::DevServerTest {
protected:
    void SetUpWithBag(const char* bag) {
        DevServerTest::SetUp();
        uint32_t accountId = 0;
        {
            clienttest::ClientRun run(server.Url("/"));
            ASSERT_TRUE(run.LogIn());
            accountId = login::Module_Login::instance()->account.acc_id;
        }
        const auto role = store.RoleOf(accountId);
        ASSERT_TRUE(role);
        ASSERT_TRUE(store.SaveState(role->roleId, "bag", bag));
    }
};

class EquipmentSuitsAgainstDevServer : public RoleBagAgainstDevServer {
protected:
    // A worn sword and gun of the first suit, a bag sword of the second and one without a suit.
    static constexpr const char* kBag =
        "next 10\n"
        "1 1006 1 1 0 0 0 0 0 0 1 1\n"
        "2 1101 1 1 0 0 0 0 0 0 1 1\n"
        "3 1006 1 0 0 0 0 0 0 0 1 2\n"
        "4 1006 1 0 0 0 0 0 0 0 1 0\n";

    void SetUp() override { SetUpWithBag(kBag); }

    struct SuitView {
        bool root = false, nothing = false;
        std::string name;
        std::vector<bool> marks, lit;
        std::vector<std::string> stages;
    };
    static SuitView SuitOf(const equipment::ChangeIntentyEquipPanel& panel) {
        SuitView shown;
        const auto& suit = *panel.m_haveSuitProperty;
        shown.root = ui::IsShown(suit.Root);
        shown.nothing = ui::IsShown(panel.m_noneSuitObj);
        shown.name = suit.suitName ? suit.suitName->text() : "";
        for (const auto& mark : suit.activePoints) shown.marks.push_back(ui::IsShown(mark));
        const auto on = ui::ColorGroup::GetColor(ui::ColorManagerType::SuitActive, true);
        for (const auto& line : suit.attributeList) {
            shown.lit.push_back(line->Find("content")->GetComponent<engine::Text>()->color() == on);
            shown.stages.push_back(line->Find("type")->GetComponent<engine::Text>()->text());
        }
        return shown;
    }
};

TEST_F(EquipmentSuitsAgainstDevServer, TheChangePanelShowsTheSuitOfTheItemInViewLitByTheWornPieces) {
    clienttest::ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn());
    const auto bag = [] { return items::Module_Equip::instance(); };
    ASSERT_TRUE(run.RunUntil([&] { return bag() && bag()->GetProp(uint64_t{4}) != nullptr; }));
    ASSERT_EQ(bag()->GetSuitNumber(1), 2);
    const auto w = OpenEquipmentFromHome(run);
    ASSERT_TRUE(w);
    ASSERT_TRUE(run.Tap(w, "equip_Panel/weapon_btn"));
    ASSERT_TRUE(run.Tap(w, "middlecentre/preview_panel/right/change_btn"));
    const auto change = w->changePanel();
    ASSERT_TRUE(run.RunUntil([&] { return change->m_selectData != nullptr; }));
    ASSERT_TRUE(change->m_haveSuitProperty && change->m_haveSuitProperty->Root);

    // The worn sword: two of three pieces worn, the first two stages lit.
    auto shown = SuitOf(*change);
    EXPECT_TRUE(shown.root);
    EXPECT_FALSE(shown.nothing);
    EXPECT_EQ(shown.name, "Ember suit(2/3)");
    EXPECT_EQ(shown.marks, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(shown.lit, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(shown.stages, (std::vector<std::string>{"Stage 1", "Stage 2", "Stage 3"}));

    // The list: worn sword, then the bag's in bag order; find the cells by item.
    const auto indexOf = [&](uint64_t id) {
        for (size_t i = 0; i < change->m_items->size(); ++i)
            if (change->m_items->at(i) && change->m_items->at(i)->itemId == id) return static_cast<int>(i);
        return -1;
    };
    ASSERT_GE(indexOf(3), 0);
    ASSERT_GE(indexOf(4), 0);
    // A bag sword of the second suit: not worn, so nothing lit; its lines replace the first suit's.
    auto cell = BoundCell(run, change->m_scroll, indexOf(3));
    ASSERT_TRUE(cell);
    clienttest::ClientRun::Press(cell->GetComponent<engine::Button>());
    shown = SuitOf(*change);
    EXPECT_TRUE(shown.root);
    EXPECT_EQ(shown.name, "Blaze suit(0/3)");
    EXPECT_EQ(shown.marks, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(shown.lit, (std::vector<bool>{false, false, false}));
    // A sword without a suit: the empty note only.
    cell = BoundCell(run, change->m_scroll, indexOf(4));
    ASSERT_TRUE(cell);
    clienttest::ClientRun::Press(cell->GetComponent<engine::Button>());
    shown = SuitOf(*change);
    EXPECT_FALSE(shown.root);
    EXPECT_TRUE(shown.nothing);

    // The gun's panel: the worn gun belongs to the first suit too.
    global::Module_Global::OnGlobalReturnButton();
    global::Module_Global::OnGlobalReturnButton();
    ASSERT_TRUE(run.RunUntil([&] { return w->m_equipMainPanel()->enable(); }));
    ASSERT_TRUE(run.Tap(w, "equip_Panel/gun_btn"));
    ASSERT_TRUE(run.Tap(w, "middlecentre/preview_panel/right/change_btn"));
    ASSERT_TRUE(run.RunUntil([&] { return change->m_selectData != nullptr; }));
    EXPECT_EQ(change->m_equipType, EquipType::Gun);
    shown = SuitOf(*change);
    EXPECT_EQ(shown.name, "Ember suit(2/3)");
    EXPECT_EQ(shown.lit, (std::vector<bool>{true, true, false}));
}

// Insouled swords: the worn one at insoul level 2, a spare at level 1, and five fire stones.
class InsouledSwordsAgainstDevServer : public RoleBagAgainstDevServer {
protected:
    static constexpr const char* kBag =
        "next 10\n"
        "1 1006 1 1 0 0 0 0 2 0 1 0\n"
        "2 1006 1 0 0 0 0 0 1 0 1 0\n"
        "3 13001 5 0 0 0 0 0 0 0 0 0\n";

    void SetUp() override { SetUpWithBag(kBag); }
    static std::shared_ptr<items::Module_Equip> Bag() { return items::Module_Equip::instance(); }
};

// The insoul table is read by position: level 2 is its third row (element 30), level 1 its second (15). The change
// panel's comparison, the attribute comparison of the role's items, shows what the info window shows.
TEST_F(InsouledSwordsAgainstDevServer, TheChangePanelComparesTheElementOfEachInsoulLevelsRow) {
    clienttest::ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn());
    ASSERT_TRUE(run.RunUntil([&] { return Bag() && Bag()->GetProp(uint64_t{2}) != nullptr; }));
    const auto w = OpenEquipmentFromHome(run);
    ASSERT_TRUE(w);
    ASSERT_TRUE(run.Tap(w, "equip_Panel/weapon_btn"));
    ASSERT_TRUE(run.Tap(w, "middlecentre/preview_panel/right/change_btn"));
    const auto change = w->changePanel();
    ASSERT_TRUE(run.RunUntil([&] { return change->m_selectData != nullptr; }));
    int index = -1;
    for (size_t i = 0; i < change->m_items->size(); ++i)
        if (change->m_items->at(i) && change->m_items->at(i)->itemId == 2) index = static_cast<int>(i);
    const auto cell = BoundCell(run, change->m_scroll, index);
    ASSERT_TRUE(cell);
    clienttest::ClientRun::Press(cell->GetComponent<engine::Button>());
    ASSERT_EQ(change->m_selectData->itemId, 2u);
    const auto details =
        player::AttributePreviewDetail::GetAllChangeAttributes(change->m_currentItem, change->m_selectData);
    const auto element = std::find_if(details.begin(), details.end(), [](const auto& d) { return d.id == 18; });
    ASSERT_NE(element, details.end()) << "the worn sword's element row";
    EXPECT_DOUBLE_EQ(element->oldValue, 30);
    EXPECT_DOUBLE_EQ(element->newValue, 15);
    EXPECT_EQ(change->ShownRows().size(), details.size());
}

// Decomposing the spare sword gives its recipe's katana and the four clicks' eight stones its insoul took, as the
// preview promised.
TEST_F(InsouledSwordsAgainstDevServer, ADecomposedSwordGivesBackTheInsoulStonesItsPreviewShows) {
    clienttest::ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn());
    ASSERT_TRUE(run.RunUntil([&] { return Bag() && Bag()->GetProp(uint64_t{2}) != nullptr; }));
    const auto spare = Bag()->GetProp(uint64_t{2});
    std::map<int32_t, int32_t> preview;
    for (const auto& pair : items::Module_Equip::CalcDecomposeMatrial(spare, 1)) preview[pair.itemId] += pair.count;
    EXPECT_EQ(preview, (std::map<int32_t, int32_t>{{1002, 1}, {13001, 8}}));
    const auto furnace = forging::Module_Furnace::instance();
    ASSERT_TRUE(furnace);
    furnace->RequestComposeItem({{1, spare}});
    ASSERT_TRUE(run.RunUntil([&] { return Served("decompose: 0") && Bag()->GetProp(uint64_t{2}) == nullptr; }));
    EXPECT_TRUE(run.RunUntil([&] { return Bag()->GetPropCount(13001) == 13 && Bag()->HasProp(1002); }))
        << "fire stones " << Bag()->GetPropCount(13001);
}

}  // namespace
