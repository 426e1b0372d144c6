#pragma once
// The attribute page: the role's name, level, experience bar and attributes; unspent potential points moved over
// power, technique and energy with a preview of what they add to attack, defense, firmness, brutality and health;
// the distribution saved through a confirmation, and every spent point reset for diamonds.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Hook.h"
#include "engine/scene/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "ui/window/Window.h"

namespace player {

class Module_Attribute;

class Window_Attribute : public ui::Window {
public:
    static constexpr const char* kName = "window_attribute";
    static constexpr int32_t configID = 212;
    static constexpr int32_t kResetRefused = 34;  // a reset the server refused for a reason other than diamonds

    struct Services {
        // Module_Rune::runeSuiteEffect: per add type, in table order, the attribute IDs and their values; none
        // without rune suits.
        using SuitEffects = std::vector<std::pair<int32_t, std::map<int32_t, double>>>;
        static core::Hook<std::optional<SuitEffects>()> runeSuiteEffect;
        // Module_TalkingData::restAttrCost: the diamonds the reset of the attributes costs, for the analytics.
        static core::Hook<void(uint32_t diamonds)> resetCost;
    };

    enum Base { Power, Technique, Energy };
    struct Row {
        std::shared_ptr<engine::Text> value, tentative;
        std::shared_ptr<engine::Button> plus, minus;
    };

    int32_t changePoint = 1;
    std::array<int32_t, 3> points{};  // pointPower, pointTechnique, pointBodyPower
    int32_t total = 0, totalPoint = 0;
    double oldHp = 0, oldBrutal = 0, oldAttack = 0;
    int32_t oldDefen = 0, oldbone = 0;
    uint16_t diamondPay = 0;
    float weaponRate = 0, weaponAddition = 0;
    int32_t weaponType = 0;

    std::shared_ptr<engine::Image> m_roleImage, m_expBar, m_resetPanel, m_savePanel;
    std::shared_ptr<engine::Text> m_hint, m_level, m_name, m_pointsLeft, m_resetPrice, m_saveHint;
    std::shared_ptr<engine::Button> m_expBuff, m_resetBtn, m_saveBtn, m_resetConfirm, m_saveConfirm;
    std::shared_ptr<engine::Animator> m_pointsAnim;
    std::array<Row, 3> m_rows;
    std::shared_ptr<engine::Text> m_attack, m_defense, m_knockRate, m_maxHp, m_knock, m_artifice, m_brutal, m_bone,
        m_attackSpeed, m_moveSpeed;
    std::array<std::shared_ptr<engine::Text>, 3> m_before, m_after;

    void Widgets(ui::WidgetBinder& b) override;

    // Moves points of one base attribute up (n > 0) or down (n < 0), bounded by the points held and put.
    void MovePoints(Base base, int32_t n);
    // The gain from points after the rune suit effects.
    double GetFinallyValue(uint16_t id, double beginValue, float weaponAddRate) const;
    void SavePoint();
    void OpenReset();
    void ConfirmReset();
    void ConfirmSave();

    void _ME(core::ModuleEventOf<Module_Attribute>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers() { return {UI_ME(Window_Attribute, Module_Attribute)}; }

    void PoolReset() override;

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;

private:
    void RefreshUiAttribute();
    void DefaultStata();
    void ShowPointsLeft(int32_t left);
    void ShowButtons();
    void ShowPlusMinus(bool shown);
    void TakeWeapon();
};

}  // namespace player
