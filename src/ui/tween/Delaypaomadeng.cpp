/*
 * Runs one notice from its text to its own removal. Delay measures the text, derives the run time
 * from the configured speed and starts a linear tween. Update meanwhile counts towards Maxtime and
 * asks for the next notice; the tween's end goes to Finish, which reports the notice closed and
 * destroys the object. Both paths share istrue, so one run asks for the next notice only once.
 */
#include "ui/tween/Delaypaomadeng.h"

#include <cmath>

#include "boot/GeneralConfigInfo.h"
#include "core/Logger.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/time/Clock.h"
#include "ui/text/Chathyperlink.h"

namespace ui {

core::Hook<void()> Delaypaomadeng::delayNext{"Delaypaomadeng::delayNext"};
core::Hook<void()> Delaypaomadeng::closeNotice{"Delaypaomadeng::closeNotice"};

void Delaypaomadeng::Get() {
    auto go = gameObject();
    not_pos = go ? go->rectTransform() : nullptr;
    text_notice = GetComponent<Chathyperlink>();
}

void Delaypaomadeng::Delay(const std::string& notice) {
    Get();
    times = 0.0f;
    if (!not_pos || !text_notice) {
        core::Logger::LogWarning("Delaypaomadeng: the notice object lacks its rectangle or its text; notice dropped");
        // Cleared so that Finish still asks for the next notice; left at its initial true, it
        // would only report the close.
        istrue = false;
        Finish();
        return;
    }
    text_notice->SetText(notice);
    text_notice->Set(false);
    text_notice->SetText(text_notice->gettxt);
    // Measured after the last SetText, since the run and Maxtime both build on this width.
    m_width = text_notice->preferredWidth();
    not_pos->SetAnchoredPosition({0.0f, 0.0f});

    const auto& g = boot::GeneralConfigInfo::defaultConfig();
    const float start = g ? g->strat_diatance : 0.0f;
    const float distance = g ? g->move_diatance : 0.0f;
    const float time = g ? g->move_time : 0.0f;
    // Width 300 and start 100 travel 400; at 200 units per 2 s that takes 4 s, and Maxtime becomes
    // 4 * 300 / 400 = 3 s.
    const float travel = m_width + start;
    float duration = travel / distance * time;
    // A distance of 0 or a missing config arrives here as infinity or NaN.
    if (!std::isfinite(duration) || duration < 0.0f) {
        core::Logger::LogWarning("Delaypaomadeng: marquee speed {0}/{1}s gives no duration; the notice ends at once",
                                 distance, time);
        duration = 0.0f;
    }
    if (run_) run_->Kill(false);
    std::weak_ptr<engine::Transform> t = transform();
    const engine::Vector3 from = transform()->localPosition();
    const float toX = -travel;
    run_ = engine::Tween::To(
        duration,
        [t, from, toX](float p) {
            if (auto tr = t.lock()) tr->SetLocalPosition({from.x + (toX - from.x) * p, from.y, from.z});
        },
        weak_from_this());
    run_->SetEase(engine::Ease::Linear).SetUpdate(true);
    std::weak_ptr<Component> self = weak_from_this();
    run_->OnComplete([self] {
        if (auto me = std::static_pointer_cast<Delaypaomadeng>(self.lock())) me->Finish();
    });
    Maxtime = travel > 0.0f ? duration * m_width / travel : 0.0f;
    istrue = false;
}

void Delaypaomadeng::AskNext() {
    istrue = true;
    times = 0.0f;
    delayNext();
}

void Delaypaomadeng::Update() {
    if (istrue) return;
    times += engine::Time::unscaledDeltaTime();
    if (times >= Maxtime) AskNext();
}

void Delaypaomadeng::Finish() {
    if (!istrue) AskNext();
    closeNotice();
    run_.reset();
    if (auto go = gameObject()) engine::Destroy(go);
}

void Delaypaomadeng::OnDestroy() {
    if (run_) run_->Kill(false);
    run_.reset();
}

}  // namespace ui
