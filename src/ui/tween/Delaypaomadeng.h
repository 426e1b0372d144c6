#pragma once
// One marquee notice: its text scrolls left from the mask's start until it has left by the start distance. Once
// it has moved its own width the next notice is asked for, so notices follow one another without a gap; when its
// run ends the notice counts itself done and its object goes.
#include <memory>
#include <string>

#include "core/Hook.h"
#include "engine/scene/Component.h"
#include "engine/ui/Tween.h"

namespace engine {
class RectTransform;
}

namespace ui {

class Chathyperlink;

class Delaypaomadeng : public engine::Component {
    ENGINE_COMPONENT(Delaypaomadeng)
public:
    Delaypaomadeng() = default;
    Delaypaomadeng(const Delaypaomadeng& o) : Component(o) {}

    // The global overlay's queue: show the next notice or mark the marquee idle; count one notice done.
    static core::Hook<void()> delayNext;
    static core::Hook<void()> closeNotice;

    std::shared_ptr<engine::RectTransform> not_pos;
    std::shared_ptr<Chathyperlink> text_notice;
    bool istrue = true;  // the next notice has been asked for
    float times = 0.0f;
    float Maxtime = 0.0f;
    float m_width = 0.0f;

    void Get();
    void Delay(const std::string& notice);
    void Update() override;
    void OnDestroy() override;

private:
    void AskNext();
    void Finish();

    std::shared_ptr<engine::Tween> run_;
};

}  // namespace ui
