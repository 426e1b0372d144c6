#pragma once
// The combo counter of the combat HUD: up to three digits that count up one step every `numDur` seconds to the
// player's combo, pop in when a new run starts, switch to the final font once the count is reached and flicker
// out `fontWaitDur` later. The pop-in and the flicker are timed runs of the widget's own lengths.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentFields.h"

namespace engine {
class CanvasGroup;
class Text;
class Tween;
}  // namespace engine

namespace battleui {

class ComboNumber : public engine::Component {
    ENGINE_COMPONENT(ComboNumber)
public:
    enum class EnumComboTextType : int32_t { Unit = 0, Decade = 1, Hundurd = 2, Count = 3 };

    // One digit.
    class ComboTextAnim {
    public:
        ComboTextAnim(std::shared_ptr<engine::Text> text, EnumComboTextType type);
        void CheckPlayAnim(int32_t curValue, float dur, std::function<void()> callback);
        void Reset();
        void font(int32_t index) { m_font = index; }
        int32_t font() const { return m_font; }
        int32_t lastValue() const { return m_lastValue; }
        bool shown() const;
        const std::shared_ptr<engine::Text>& text() const { return m_text; }

    private:
        EnumComboTextType m_type;
        std::shared_ptr<engine::Text> m_text;
        std::shared_ptr<engine::Tween> m_t;
        int32_t limit = 0;
        int32_t m_lastValue = 0;
        int32_t m_font = 0;
    };

    ComboNumber() = default;
    ComboNumber(const ComboNumber& o) : engine::Component(o) { engine::CopyOwnFields(*this, o); }
    template <class V>
    static void Fields(V& v) {
        v("numDur", &ComboNumber::numDur);
        v("fontWaitDur", &ComboNumber::fontWaitDur);
        v("startDur", &ComboNumber::startDur);
        v("flickerDur", &ComboNumber::flickerDur);
        v("testValue", &ComboNumber::testValue);
    }

    float numDur = 0.08f;
    float fontWaitDur = 0.2f;
    float startDur = 0.15f;   // the pop-in's length
    float flickerDur = 0.3f;  // the flicker's length

    // The developer's test of the counter's tweens: a second combo arrives while the count runs, while the font
    // switch waits, or while the flicker runs. Nothing in the game starts it.
    enum class EnumComboTestMode : int32_t {
        None = 0,
        DuringNumberChange = 1,
        DuringFontChange = 2,
        DuringFlicker = 3
    };
    EnumComboTestMode testMode = EnumComboTestMode::None;
    int32_t testValue = 13;
    void PlayTestTween();

    void PlayComboTween(int32_t tar);
    void ResetAllParameters();

    int32_t curValue() const { return m_curValue; }
    int32_t tarValue() const { return m_tarValue; }
    bool counting() const { return m_numberTween; }
    bool popping() const { return m_startTween != nullptr; }
    bool flickering() const { return m_flickerTween != nullptr; }
    const std::vector<ComboTextAnim>& digits() const { return m_combos; }

    void Awake() override { Wake(); }
    void OnDisable() override { ResetAllParameters(); }
    void OnDestroy() override;

private:
    void Wake();
    void ResetToStart();
    void ResetToStartComplete();
    void PlayStartTween();
    void PlayAddNum();
    void ChangeFont();
    void OnStartTweenComplete();
    void OnChangeFontComplete();
    void OnFlickerTweenComplete();
    void PlayTest();
    void TestAddCombo(float dur);
    static void Kill(std::shared_ptr<engine::Tween>& t);

    bool m_woken = false;
    int32_t m_tarValue = 0, m_curValue = 0;
    bool m_numberTween = false;
    std::shared_ptr<engine::Tween> m_changeFontTween, m_startTween, m_flickerTween, m_testWait;
    int32_t m_testTimes = 1;
    std::shared_ptr<engine::CanvasGroup> m_cg;
    std::vector<ComboTextAnim> m_combos;
};

}  // namespace battleui
