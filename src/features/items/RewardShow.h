#pragma once
// Rewards revealed as a row of cards, one card at a time: every card is laid out face down at once, then after a
// delay each card in turn plays its opening sound, may hand the reward to a special presentation the owning
// window registered, and plays its flip; when all are open the overlay animates back and taps show item tips.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "net/messages/Records.h"

namespace ui {
class TweenBase;
}

namespace items {

using PItem2Ptr = std::shared_ptr<net::PItem2>;

// Draws a reward on a card.
class ITemplateBind {
public:
    virtual ~ITemplateBind() = default;
    virtual void Bind(const std::shared_ptr<engine::Transform>& rRoot, const PItem2Ptr& rItem) = 0;
};

// A special presentation of a reward; it calls OnBack when it is done.
class ISubRewardShow {
public:
    virtual ~ISubRewardShow() = default;
    virtual void Show(const PItem2Ptr& rItem) = 0;
    std::function<void()> OnBack;
};

class RewardShow : public engine::Component {
    ENGINE_COMPONENT(RewardShow)
public:
    RewardShow() = default;
    RewardShow(const RewardShow& o) : engine::Component(o) { engine::CopyOwnFields(*this, o); }

    // Set in the template: the paths (from the component's object) of the card parent, the card template and the
    // close button, and the wait before the first card opens.
    std::string contentPath = "Content", templatePath = "Template", closeButtonPath = "CloseButton";
    float EffAnimLength = 0.0f;
    template <class V>
    static void Fields(V& v) {
        v("Content", &RewardShow::contentPath);
        v("Template", &RewardShow::templatePath);
        v("CloseButton", &RewardShow::closeButtonPath);
        v("EffAnimLength", &RewardShow::EffAnimLength);
    }

    std::shared_ptr<engine::Transform> Content;
    std::shared_ptr<engine::GameObject> Template;
    std::shared_ptr<engine::Button> CloseButton;
    std::function<void()> OnClose;
    std::vector<std::pair<std::function<bool(const PItem2Ptr&)>, std::shared_ptr<ISubRewardShow>>> handler;
    std::deque<PItem2Ptr> showQueue;
    bool isPlaying = false;
    float timer = 0.0f;
    PItem2Ptr currentShowItem;
    std::shared_ptr<ITemplateBind> binder;
    std::deque<std::weak_ptr<ui::TweenBase>> itemTweenQueue;
    std::vector<std::shared_ptr<engine::GameObject>> items;

    void Awake() override;
    void Start() override;
    void Update() override;

    void SetBinder(std::shared_ptr<ITemplateBind> rBinder) { binder = std::move(rBinder); }
    void Regirest(std::function<bool(const PItem2Ptr&)> rFunc, std::shared_ptr<ISubRewardShow> rHandle);
    void ClearHandler() { handler.clear(); }
    void Show(const std::vector<PItem2Ptr>& rRewards, bool canGoto);
    void ShowArray(const std::vector<PItem2Ptr>& rReward, bool canGoto);
    void OnReturn();
    // Every card is open: the update has stopped.
    bool finished() const { return !enabled(); }

private:
    void OpenNext(const PItem2Ptr& reward);
    void EndStep();
    void Resolve();
};

}  // namespace items
