/*
 * Drives a combo count from its current value to a target as a chain of timed steps.
 * PlayComboTween stores the target and starts or resumes the run; PlayAddNum then raises the count
 * by one, and the units digit's finished tween calls it again until the target is met. ChangeFont
 * ends the count, and a wait and a fade follow before everything returns to zero. The target is
 * read afresh at each step, so a hit that lands during the count just lengthens it.
 */
#include "features/battleui/ComboNumber.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Tween.h"

namespace battleui {

ComboNumber::ComboTextAnim::ComboTextAnim(std::shared_ptr<engine::Text> text, EnumComboTextType type)
    : m_type(type), m_text(std::move(text)), limit(type == EnumComboTextType::Unit     ? 0
                                                   : type == EnumComboTextType::Decade ? 9
                                                                                       : 99) {}

bool ComboNumber::ComboTextAnim::shown() const {
    return m_text && m_text->gameObject() && m_text->gameObject()->activeSelf();
}

// A digit shows only above its limit, so 9 lights the units alone and 10 adds the tens. A call
// while the last tween still plays changes nothing. On an inactive object the text is set but no
// tween starts, so the callback is dropped and the count does not step on.
void ComboNumber::ComboTextAnim::CheckPlayAnim(int32_t curValue, float dur, std::function<void()> callback) {
    if (!m_text) return;
    if (m_t && m_t->IsPlaying()) return;
    auto go = m_text->gameObject();
    if (go) go->SetActive(curValue > limit);
    switch (m_type) {
        case EnumComboTextType::Unit: m_lastValue = curValue % 10; break;
        // The hundreds are taken off the tens: 123 gives 12 - 1 * 10 = 2.
        case EnumComboTextType::Decade: m_lastValue = curValue / 10 - (curValue / 100) * 10; break;
        default: m_lastValue = curValue / 100; break;
    }
    m_text->SetText(std::to_string(m_lastValue));
    if (m_t) m_t->Kill();
    m_t.reset();
    if (!go || !go->activeInHierarchy()) return;
    // Only the units digit drives the count.
    const bool drives = m_type == EnumComboTextType::Unit;
    m_t = engine::Tween::To(
        dur, [](float) {}, go);
    if (drives && callback) m_t->OnComplete(std::move(callback));
}

void ComboNumber::ComboTextAnim::Reset() {
    m_lastValue = 0;
    if (m_t) m_t->Kill();
    m_t.reset();
    if (m_text && m_text->gameObject()) m_text->gameObject()->SetActive(false);
}

void ComboNumber::Wake() {
    if (m_woken) return;
    m_woken = true;
    auto go = gameObject();
    if (!go) return;
    // The digits are the children in the order units, tens, hundreds.
    for (int i = 0; i < go->childCount() && i < 3; ++i) {
        auto child = go->GetChild(i);
        m_combos.emplace_back(child ? child->GetComponent<engine::Text>() : nullptr, static_cast<EnumComboTextType>(i));
    }
    m_cg = go->GetComponent<engine::CanvasGroup>();
    ResetToStart();
}

void ComboNumber::Kill(std::shared_ptr<engine::Tween>& t) {
    if (t) t->Kill();
    t.reset();
}

// Leaves the pop-in tween alone; ResetToStart is the variant that also stops it.
void ComboNumber::ResetToStartComplete() {
    if (m_cg) m_cg->SetAlpha(1.0f);
    for (auto& d : m_combos) {
        d.font(0);
        d.Reset();
    }
    Kill(m_changeFontTween);
    Kill(m_flickerTween);
}

void ComboNumber::ResetToStart() {
    ResetToStartComplete();
    Kill(m_startTween);
}

void ComboNumber::ResetAllParameters() {
    Wake();
    ResetToStart();
    m_numberTween = false;
}

void ComboNumber::PlayComboTween(int32_t tar) {
    Wake();
    if (tar > 0) m_tarValue = tar;
    if (m_numberTween) return;
    // A target at or below the shown count means a new run: 12 shown and 3 asked restarts from 0
    // with the pop-in. 12 shown and 15 asked goes on from 12 without one.
    if (m_curValue >= tar) {
        m_curValue = 0;
        ResetToStart();
        PlayStartTween();
    } else if (m_curValue > 0) {
        ResetToStartComplete();
        m_numberTween = true;
        PlayAddNum();
    } else {
        ResetToStart();
        PlayStartTween();
    }
}

void ComboNumber::PlayStartTween() {
    m_numberTween = true;
    // The first step is spent here with no callback; counting goes on only once the pop-in ends.
    if (m_curValue < m_tarValue) {
        ++m_curValue;
        for (auto& d : m_combos) d.CheckPlayAnim(m_curValue, 0, {});
    }
    m_startTween = engine::Tween::To(
        startDur, [](float) {}, gameObject());
    m_startTween->OnComplete([this] { OnStartTweenComplete(); });
}

void ComboNumber::OnStartTweenComplete() {
    m_startTween.reset();
    m_numberTween = true;
    PlayAddNum();
}

void ComboNumber::PlayAddNum() {
    if (m_curValue >= m_tarValue) {
        ChangeFont();
        return;
    }
    ++m_curValue;
    for (auto& d : m_combos) d.CheckPlayAnim(m_curValue, numDur, [this] { PlayAddNum(); });
}

void ComboNumber::ChangeFont() {
    // From here a new combo may enter PlayComboTween again, during the wait or the flicker.
    m_numberTween = false;
    for (auto& d : m_combos) d.font(1);
    Kill(m_changeFontTween);
    m_changeFontTween = engine::Tween::To(
        fontWaitDur, [](float) {}, gameObject());
    m_changeFontTween->OnComplete([this] { OnChangeFontComplete(); });
    if (testMode == EnumComboTestMode::DuringFontChange && m_testTimes > 0) TestAddCombo(fontWaitDur * 0.5f);
}

void ComboNumber::OnChangeFontComplete() {
    m_changeFontTween.reset();
    // The fade holds the group weakly, so it does not keep it alive; p of 0.25 gives an alpha of
    // 0.75.
    std::weak_ptr<engine::CanvasGroup> cg = m_cg;
    m_flickerTween = engine::Tween::To(
        flickerDur,
        [cg](float p) {
            if (auto g = cg.lock()) g->SetAlpha(1.0f - p);
        },
        gameObject());
    m_flickerTween->OnComplete([this] { OnFlickerTweenComplete(); });
    if (testMode == EnumComboTestMode::DuringFlicker && m_testTimes > 0) TestAddCombo(flickerDur * 0.5f);
}

void ComboNumber::OnFlickerTweenComplete() {
    m_flickerTween.reset();
    ResetToStart();
    m_tarValue = 0;
    m_curValue = 0;
}

void ComboNumber::PlayTestTween() {
    if (testMode == EnumComboTestMode::None) return;
    m_testTimes = 1;
    Kill(m_testWait);
    PlayTest();
}

void ComboNumber::PlayTest() {
    PlayComboTween(testValue);
    if (testMode != EnumComboTestMode::DuringNumberChange) return;
    // With testValue 13 and numDur 0.08 the second combo, 26, arrives after 0.52 seconds.
    m_testWait = engine::Tween::To(
        static_cast<float>(testValue) * numDur * 0.5f, [](float) {}, gameObject());
    m_testWait->OnComplete([this] {
        m_testWait.reset();
        PlayComboTween(testValue * 2);
    });
}

void ComboNumber::TestAddCombo(float dur) {
    --m_testTimes;
    Kill(m_testWait);
    m_testWait = engine::Tween::To(
        dur, [](float) {}, gameObject());
    m_testWait->OnComplete([this] {
        m_testWait.reset();
        PlayComboTween(m_tarValue + 15);
    });
}

void ComboNumber::OnDestroy() {
    // The tweens' callbacks hold a bare this, so they are killed before the widget goes.
    Kill(m_testWait);
    ResetToStart();
    m_combos.clear();
}

}  // namespace battleui
