#pragma once
// One button of a window that belongs to an unlockable function: shows it locked or unlocked in the look its unlock
// row names, plays the unlock animation a guide step asks for, and then records the function as unlocked.
#include <cstdint>
#include <memory>

#include "features/guide/GuideInfo.h"
#include "ui/window/SubWindow.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine
namespace ui {
class TweenAlpha;
}

namespace guide {

class UnlockFunctionBtn : public ui::CustomSecondPanel {
public:
    UnlockFunctionBtn() = default;
    ~UnlockFunctionBtn() override;
    static std::shared_ptr<UnlockFunctionBtn> Make(const std::shared_ptr<engine::GameObject>& button,
                                                   EnumUnlockTweenType type, int32_t functionID);

    void InitComponent() override;
    void InitUnlockType(EnumUnlockTweenType type);
    void InitLockState(bool unlock);
    void Unlock(bool dispatch);
    void UnlockComplete();
    void ResetUnlockBtn();

    // The wrapped object still exists.
    bool alive() const;
    EnumUnlockTweenType unlockType = EnumUnlockTweenType::None;
    float unlockDuraction = 0.0f;
    bool unlock = false;
    int32_t funcId = 0;
    std::shared_ptr<engine::Button> button;
    std::shared_ptr<engine::GameObject> lockObj;
    std::shared_ptr<ui::TweenAlpha> unlockTween;

private:
    void SetSaturation(float value);
    int32_t m_delayEventId = 0;
    bool m_dispatchEvent = false;
};

}  // namespace guide
