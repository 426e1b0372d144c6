/*
 * Starts two tweens on one object, a rise and a fade, that share a countdown so that the callback
 * waits for both. Start values are read once, when `Start` is called, and the tweens hold their
 * targets weakly.
 */
#include "features/items/RiseAndFade.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"

namespace items {

RiseAndFade::Runs RiseAndFade::Start(const std::shared_ptr<engine::Component>& owner,
                                     std::function<void()> done) const {
    auto go = owner ? owner->gameObject() : nullptr;
    // Without an object no run starts and `done` is not called.
    if (!go) return {};
    auto group = go->GetOrAddComponent<engine::CanvasGroup>();
    std::weak_ptr<engine::Transform> t = go->transform();
    std::weak_ptr<engine::CanvasGroup> cg = group;
    const float fromY = go->transform()->localPosition().y, endY = toY, fromAlpha = group->alpha();
    // Both completion callbacks share this counter. If the rise ends at 0.7 s and the fade at 1.0
    // s, it goes 2, 1, 0 and `done` runs at 1.0 s.
    auto left = std::make_shared<int>(2);
    const auto partDone = [left, done = std::move(done)] {
        if (--*left == 0 && done) done();
    };
    Runs runs;
    runs.rise = engine::Tween::To(
        riseSeconds,
        [t, fromY, endY](float p) {
            if (auto tr = t.lock()) {
                // Rereads x and z on each step, so other code may move the object sideways
                // meanwhile. From y 20 to 100, p 0.25 gives 40.
                const auto at = tr->localPosition();
                tr->SetLocalPosition({at.x, fromY + (endY - fromY) * p, at.z});
            }
        },
        owner);
    runs.rise->SetDelay(riseDelay).SetUpdate(ignoreTimeScale).OnComplete(partDone);
    runs.fade = engine::Tween::To(
        fadeSeconds,
        [cg, fromAlpha](float p) {
            if (auto c = cg.lock()) c->SetAlpha(fromAlpha + (0.0f - fromAlpha) * p);
        },
        owner);
    runs.fade->SetDelay(fadeDelay).SetUpdate(ignoreTimeScale).OnComplete(partDone);
    return runs;
}

}  // namespace items
