#pragma once
// The combat label that shows a text (a pet's skill name) above a creature for the length of its tweens: a
// pooled controller that waits for its delay and its asset, keeps the label facing the main camera, hides it
// while a camera shot hides the combat UI, and goes back to the pool when the label's last tween completes.
// A controller whose label cannot be shown (no parent node, no asset) goes back to the pool at once.
#include <memory>
#include <vector>

#include "combat/action/CombatConfig.h"
#include "core/Pool.h"

namespace core {
class Event_;
}
namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace view {

class ControllerEffect_ShowText : public std::enable_shared_from_this<ControllerEffect_ShowText> {
public:
    using ShowText = action::CombatConfig::ShowText;

    static core::Pool<ControllerEffect_ShowText>& pool();
    // The controllers whose labels show now (they are kept here until their tweens end).
    static std::vector<std::shared_ptr<ControllerEffect_ShowText>>& showing();
    // The pool and the shown labels' controllers dropped (the process reset).
    static void ResetStatics();
    // A controller from the pool that shows the label after rInfo.delay seconds of engine time.
    static std::shared_ptr<ControllerEffect_ShowText> Create(const ShowText& rInfo,
                                                             const std::shared_ptr<engine::Transform>& rParent);

    void Initialize(const ShowText& rInfo, const std::shared_ptr<engine::Transform>& rParent);
    void Uninitialize();
    void PoolReset();

    std::shared_ptr<engine::GameObject> NameObj;
    std::shared_ptr<engine::Text> nameText;
    std::shared_ptr<engine::Transform> root;
    int tweenCount = 0;

private:
    void Show(const ShowText& rInfo, const std::shared_ptr<engine::Transform>& rParent);
    void OnCameraShotUIState(core::Event_& e);
    void OnTweenComplete();
    void Back();
    int m_life = 0;  // which use of the controller a pending step belongs to
};

}  // namespace view
