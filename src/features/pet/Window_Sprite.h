#pragma once
// The pet window: every pet of the game in one list with the selected pet's details (the info panel, always
// there), and over it the feeding panel (pet food for experience, up to the player's level, with its preview) and
// the evolving panel (the next grade for gold and materials, with its result view). The selection and the panel
// last opened come back when the window is returned to.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "boot/StateMachineInfo.h"
#include "core/ModuleEvent.h"
#include "engine/math/Vector.h"
#include "engine/scene/GameObject.h"
#include "features/items/Module_Equip.h"
#include "features/pet/Module_Pet.h"
#include "features/pet/PetSelect.h"
#include "features/player/Module_Player.h"
#include "ui/DataSource.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/tween/SliderAnim.h"
#include "ui/widgets/Manipulators.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/SubWindow.h"
#include "ui/window/Window.h"

namespace engine {
class Text;
class Button;
class Image;
class Slider;
class CanvasGroup;
}  // namespace engine
namespace items {
class PropItemInfo;
}
namespace net {
struct ScPetFeed;
struct ScPetUpgrade;
struct ScPetStatus;
struct ScPetTease;
}  // namespace net

namespace pet {

class Window_Sprite;

// The always-present panel: the list of all pets and the selected pet's details and buttons.
class PetProcess_Info : public ui::SubWindowBase {
public:
    static constexpr int32_t kTrainingFightText = 297, kTeaseErrors = 9704, kStatusErrors = 9705;
    static constexpr float kHighlightTime = 0.15f;  // the selection highlight's move to the chosen row

    std::shared_ptr<ui::ScrollView> petScrollView;
    std::unique_ptr<PetSelectModule> petSelectModule;
    PetPtr SelectPet;
    std::shared_ptr<engine::GameObject> selecet_img, starGroup, AttrGroupRoot, AttrTemplete, moodRoot, talkTween,
        addMoodTween, feedMark, evolveMark;
    std::vector<std::shared_ptr<engine::GameObject>> starObjects;
    std::array<std::shared_ptr<engine::GameObject>, 4> moodList;
    std::shared_ptr<engine::Text> nameText, gradeText, levelText, skillDescText, talkText;
    std::shared_ptr<engine::Slider> expSlider;
    std::shared_ptr<engine::Image> skillIcon;
    std::shared_ptr<engine::Button> skillButton, fightButton, restButton, talkButton, feedButton, evolveButton;
    std::vector<int32_t> delayEventIDList;

    void Widgets(ui::WidgetBinder& b) override;
    bool Initialize(const ui::WindowArgs& p = {}) override;
    bool UnInitialize(bool hide = true) override;
    bool OnReturn() override { return UnInitialize(false); }
    void PoolReset() override;
    void OnDestroy() override;
    void _ME(core::ModuleEventOf<Module_Pet>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();

    void OnSelectChange(const PetPtr& rInfo, const PetSelectModuleBase::Node& t);
    void Refresh();
    void RefreshSkill();
    void RefreshDescColor();
    void RefreshStar();
    void RefreshAttribute();
    void RefreshButtonState();
    void RefreshMood();
    void RefreshEvolve();
    void OnPetFight();
    void RestButton();
    void OnTease();
    void Talk();
    void ResponseTease(const net::ScPetTease* msg);
    void ResponseChageStatus(const net::ScPetStatus* msg);

protected:
    void InitComponent() override;

private:
    bool Owned() const;
    bool IsFighting() const;
    std::shared_ptr<Window_Sprite> Sprite() const;
    // Tweens the highlight to a row's local position (x and y).
    void MoveHighlight(engine::Vector3 to);
};

// Pet food for experience.
class PetProcess_Feed : public ui::SubWindowOf<Window_Sprite> {
public:
    static constexpr int32_t kText = 234, kFeedErrors = 9702, kLimitText = 9707;
    static constexpr float kFlyTime = 0.9f, kFeedTime = 3.0f;
    static constexpr float kBarUnitTime = 1.0f;  // seconds for one whole level of a bar

    struct EffectEntry {
        bool levelUp = false;
        std::shared_ptr<engine::GameObject> go, go1, levelUpEffect;
        std::vector<int32_t> delays;
    };

    std::shared_ptr<ui::ScrollView> matrialScrollView;
    std::shared_ptr<std::vector<std::shared_ptr<items::PropItemInfo>>> foods =
        std::make_shared<std::vector<std::shared_ptr<items::PropItemInfo>>>();
    std::unique_ptr<ui::DataSource<std::shared_ptr<items::PropItemInfo>>> matrialDataSource;
    std::shared_ptr<items::PropItemInfo> curMatrial;  // the food row chosen now
    std::shared_ptr<engine::GameObject> curRow;
    std::shared_ptr<ui::ValueInputAssist> ValueInput;
    std::shared_ptr<engine::Button> minusButton, addButton, feedButton;
    std::shared_ptr<engine::Text> input, levelLeft, levelRight, expProcess, noticeLabel;
    std::shared_ptr<engine::Slider> slider, currentSlider;
    // The current bar (level plus progress, crossing a level writes it on the left) and the preview bar.
    std::shared_ptr<ui::PreviewSlider> ps;
    std::shared_ptr<engine::GameObject> maxLabel, propertyRoot, propertyTemp, flyEffect, feedEffect, levelUpEffect;
    std::map<uint16_t, std::shared_ptr<engine::GameObject>> cache;
    bool levelUp = false;
    std::vector<std::shared_ptr<EffectEntry>> effectEntryList;

    void Widgets(ui::WidgetBinder& b) override;
    bool Initialize(const ui::WindowArgs& p = {}) override;
    bool UnInitialize(bool hide = true) override;
    void PoolReset() override;
    void _ME(core::ModuleEventOf<Module_Pet>& e);
    void _ME(core::ModuleEventOf<items::Module_Equip>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();

    void Refresh();
    void RefreshMatrial();
    void RefreshPreview();
    void RefreshAttribute();
    void RefreshFeedState();
    uint32_t GetTotalExp() const;
    // The level the food on offer reaches with its requirement; the progress inside it in rFragment.
    struct Preview {
        int32_t level = 1;
        uint32_t need = 0;
    };
    Preview GetPreviewLevel(uint32_t& rFragment) const;
    // The most of the current food the pet can take below the player's level; 0 for a food without experience.
    int32_t CalcLimitMax() const;
    using LevelRows = std::vector<std::shared_ptr<PetAttributeInfo::PetAttribute>>;
    // A pet at level L with E experience in it, fed `total` experience, below player level P: the level reached
    // with its requirement and the progress in it (an exact fill passes a level; past the table a full bar).
    static Preview PreviewOf(const LevelRows& rows, int32_t L, uint32_t E, int32_t P, uint64_t total,
                             uint32_t& rFragment);
    // Foods of `perFood` experience that fill the levels from L up to P (rounded up); 0 at P or for no experience.
    static int32_t LimitOf(const LevelRows& rows, int32_t L, uint32_t E, int32_t P, uint32_t perFood);
    void ProcessMatrial(const std::shared_ptr<engine::GameObject>& row,
                        const std::shared_ptr<items::PropItemInfo>& data, bool isClick);
    void OnInputValueChange(int32_t value);
    void OnFeedChick();
    void ResponseFeed(const net::ScPetFeed* msg);
    void OnLevelUp(int32_t level);

protected:
    void InitComponent() override;

private:
    PetPtr Selected() const;
    int32_t OwnedCount() const;
    void PlayEffect();
    void DestroyEffect(const std::shared_ptr<EffectEntry>& entry);
};

class PetProcess_EvolveSuccess : public ui::SubWindowOf<Window_Sprite> {
public:
    std::shared_ptr<engine::Text> gradeText, leftName, rightName;
    std::array<std::shared_ptr<engine::GameObject>, 3> stars;
    std::shared_ptr<engine::Image> leftIcon, rightIcon;
    std::shared_ptr<engine::Button> skillLeftButton, skillRightButton;
    std::shared_ptr<engine::GameObject> AttrGroupRoot, AttrTemplete;
    std::map<uint16_t, std::shared_ptr<engine::GameObject>> cache;

    void Widgets(ui::WidgetBinder& b) override;
    bool Initialize(const ui::WindowArgs& p = {}) override;
    bool UnInitialize(bool hide = true) override;
    void PoolReset() override;
    void Refresh();
    // The evolve effect of the general settings on the home's pet model, once its asset and the model are ready
    // (the new grade's model may be loading: it is waited for, a while).
    static constexpr int32_t kEvolveEffectTries = 100;
    static constexpr float kEvolveEffectWait = 0.1f;
    static void PlayEvolveEffect();
    static void PlaceEvolveEffect(const std::shared_ptr<const action::StateMachineInfo::Effect>& effect,
                                  int32_t triesLeft);
};

// The next grade for gold and materials.
class PetProcess_Evolve : public ui::SubWindowOf<Window_Sprite> {
public:
    static constexpr int32_t kErrors = 9703;

    std::shared_ptr<PetProcess_EvolveSuccess> _petProcessEvolveSuccess;
    std::shared_ptr<engine::Button> evolveButton;
    std::shared_ptr<engine::GameObject> evolveSuccess, leftStarGroup, rightStarGroup, left, leftAttr, rightAttr,
        leftAttrTemp, rightAttrTemp;
    std::shared_ptr<engine::Text> goldText, leftGradeText, rightGradeText;
    std::shared_ptr<ui::ScrollView> matrialScrollView;
    std::shared_ptr<std::vector<items::ItemPair>> costItems = std::make_shared<std::vector<items::ItemPair>>();
    std::unique_ptr<ui::DataSource<items::ItemPair>> matrialDataSource;

    void Widgets(ui::WidgetBinder& b) override;
    bool Initialize(const ui::WindowArgs& p = {}) override;
    bool UnInitialize(bool hide = true) override;
    bool OnReturn() override;
    void PoolReset() override;
    void OnDestroy() override;
    void _ME(core::ModuleEventOf<Module_Pet>& e);
    void _ME(core::ModuleEventOf<player::Module_Player>& e);
    void _ME(core::ModuleEventOf<items::Module_Equip>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();

    void OnSelect(const PetPtr& pet);
    void RefreshMatrial();
    void RefreshEvolveState();
    // False for no material at all: an evolution is never free of materials.
    static bool IsMatrialEnough(const std::optional<std::vector<items::ItemPair>>& items);
    static void SetStar(const std::shared_ptr<engine::GameObject>& group, int32_t star);
    void OnEvolve();
    void ResponseEvolve(const net::ScPetUpgrade* msg);

protected:
    void InitComponent() override;

private:
    PetPtr Selected() const;
    void RefreshLeft(const PetPtr& pet);
    void RefreshRight(const PetPtr& pet);
};

class Window_Sprite;
struct Window_SpriteRecoverData : public ui::IRecover<Window_Sprite> {
    enum class Operator { None = 0, Feed = 1, Evolve = 2 };
    int32_t petId = 0;
    Operator op = Operator::None;
    void Recover(const std::shared_ptr<Window_Sprite>& window) override;
};

class Window_Sprite : public ui::WindowOf<Window_SpriteRecoverData, Window_Sprite> {
public:
    static constexpr const char* kName = "window_sprite";
    static constexpr int32_t kText = 234, kMoodText = 241;
    using RecoverData = Window_SpriteRecoverData;

    std::shared_ptr<PetProcess_Info> _petProcessInfo;
    std::shared_ptr<PetProcess_Feed> _petProcessFeed;
    std::shared_ptr<PetProcess_Evolve> _petProcessEvolve;
    std::shared_ptr<engine::GameObject> info_panel, feed_panel, evolve_panel;
    std::shared_ptr<engine::Button> feedButton, evolveButton;
    std::shared_ptr<engine::CanvasGroup> infoCanvasGroup;

    void Widgets(ui::WidgetBinder& b) override;
    void PoolReset() override;

    PetSelectModule* SelectModule() const;
    PetPtr SelectPetInfo() const;
    void SetSelect(int32_t petId);
    void SetSelectPet(int32_t petId);
    void SetOperator(RecoverData::Operator op);
    void OnFeed();
    void OnEvolve();
    static void RequestData();

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
    void OnReturn() override;
    void OnClose() override;

private:
    void MultLanguage();
};

}  // namespace pet
