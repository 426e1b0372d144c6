#pragma once
// The global overlay's module, as far as the client has it so far: the overlay's short message, the marquee's
// notice queue and the wanted-material tracker. The overlay window listens for "EventShowMessage" (param1 the text,
// param2 the duration in seconds, -1 for the overlay's own default), "EventShownotice" (param1 the notice) and
// "EventCloseShowNotice".
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "core/Module.h"

namespace global {

class Module_Global : public core::ModuleOf<Module_Global> {
public:
    static constexpr const char* EventShowMessage = "EventShowMessage";
    static constexpr const char* EventShownotice = "EventShownotice";
    static constexpr const char* EventCloseShowNotice = "EventCloseShowNotice";

    // The material the player is collecting.
    class TargetMatrial {
    public:
        int32_t itemId = 0;
        int32_t targetCount = 0;
        bool isFinish = false;
        // A currency's amount, else the bag count of the item; 0 for an item without a record.
        int32_t OwnCount() const;
    };

    // Entry `index` of text table `text`, shown as the short message on the next frame.
    // Nothing when the table is missing (the text lookup logs it) or no global module exists.
    static void ShowMessageNextFrame(int32_t text, int32_t index, float duration);
    // A toast now; nothing without a global module.
    static void ShowMessage(const std::string& message, float duration = -1.0f);
    static void ShowMessage(int32_t text, int32_t index = 0, float duration = -1.0f);

    // The marquee: a notice shows at once when the marquee is free, else waits in the queue.
    void ReceiveNotice(const std::string& notice);
    void ShowNotice(const std::string& notice);
    // The shown text has moved its own width: the next queued notice, or the marquee is free.
    static void Delay_next();
    // A text has scrolled off; after the last one the marquee is free and "EventCloseShowNotice" is raised.
    static void Closenotice();
    void Hidepao();
    bool notic_play() const { return m_noticPlay; }
    int32_t noticeIndex() const { return m_noticeIndex; }
    const std::deque<std::string>& noticeStack() const { return m_noticeStack; }

    TargetMatrial& targetMatrial() { return m_targetMatrial; }

    void OnRootUpdate(float diff) override;
    // The game's pause freezes logic time; the resume gives back the time scale it found.
    void OnGamePauseResum() override;
    void PoolReset() override;

private:
    struct Pending {
        std::string text;
        float duration = 0.0f;
        int64_t frame = 0;  // the engine frame of the request; shown on a later one
    };
    std::vector<Pending> m_pending;
    std::deque<std::string> m_noticeStack;
    bool m_noticPlay = false;
    int32_t m_noticeIndex = 0;
    TargetMatrial m_targetMatrial;
    double m_timeScaleBeforePause = 1.0;
    bool m_frozeTime = false;
};

}  // namespace global
