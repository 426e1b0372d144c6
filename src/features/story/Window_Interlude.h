#pragma once
// The chapter card between tutorial steps: a title fades in over the fading window, stays, fades out, and the
// window fades away while the level music is silenced and an optional sound plays. When the title starts to fade
// out, the home window is opened on its main view. An overlay, not on the return stack.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "features/guide/GuideInfo.h"
#include "ui/window/Window.h"

namespace engine {
class CanvasGroup;
class Text;
class Tween;
}  // namespace engine

namespace story {

class Window_Interlude : public ui::Window {
public:
    static constexpr const char* kName = "window_interlude";
    // The card hides itself after this many seconds beyond its own timings, whatever happened meanwhile.
    static constexpr float kTimeoutMargin = 2.0f;

    // A guide step of the interlude kind opens its card; any other step opens nothing.
    static bool OpenInterlude(const guide::GuideInfo::GuideItem& item, std::function<void()> callback);
    static void OpenInterlude(int32_t configId, const std::string& audioName, std::function<void()> callback);

    void Widgets(ui::WidgetBinder& b) override;
    void InitData(int32_t configId, const std::string& audioName, std::function<void()> callback);
    void RefreshInterlude();
    void RefreshTitleFofward();
    void OnTitlePlayFadeInComplete();
    void OnTitlePlayFadeOutComplete();
    void ChangeToWindowHome();
    void SetBGMPlayState(bool play);
    void ClearData();

    int32_t titleId = 0;
    std::string audio;
    const std::shared_ptr<engine::Text>& title() const { return m_title; }
    float titleAlpha() const;
    void PoolReset() override;

protected:
    void OnOpen() override;
    void OnShow() override;
    void OnHide(bool forward) override;

private:
    void RunTitle(float delay, float duration, float from, float to, std::function<void()> done);
    void StartTimeout();

    std::shared_ptr<engine::Text> m_title;
    std::shared_ptr<engine::CanvasGroup> m_titleCanvas;
    std::shared_ptr<engine::Tween> m_titleTween, m_timeout;
    float m_bgmVolume = 0;
    std::function<void()> m_onComplete;
    bool m_hiding = false;
};

}  // namespace story
