/*
 * Lays out a card per reward, then opens the cards one after another from `Update`. `ShowArray`
 * fills two parallel queues, rewards and flip tweens, and enables the component; `Update` takes
 * the next reward once the timer has run out and `isPlaying` is false. `OpenNext` raises that flag
 * and goes to `EndStep`, either directly or through a presentation's `OnBack`, and the flag drops
 * when the flip completes. With the queue empty the component disables itself, which is also what
 * `finished` reads.
 */
#include "features/items/RewardShow.h"

#include <algorithm>
#include <string>

#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine//scene/Engine.h"
#include "engine/time/Clock.h"
#include "features/global/Module_Global.h"
#include "features/items/ItemBinders.h"
#include "settings/AudioManager.h"
#include "settings/UISoundEffect.h"
#include "ui/tween/TweenKinds.h"
#include "ui/Shown.h"

namespace items {

namespace {

// The default card: the shared item cell with the reward's level, count and star.
class NormalBinder : public ITemplateBind {
public:
    void Bind(const std::shared_ptr<engine::Transform>& rRoot, const PItem2Ptr& rItem) override {
        NormalTemplateBind().Bind(rRoot, rItem);
    }
};

using ui::SetShown;

}  // namespace

void RewardShow::Awake() { Resolve(); }

// Fills only the references that are still empty, so it can run again from `ShowArray` and keeps
// objects assigned earlier.
void RewardShow::Resolve() {
    auto go = gameObject();
    if (!go) return;
    if (!Content)
        if (auto c = go->Find(contentPath)) Content = c->transform();
    if (!Template) Template = go->Find(templatePath);
    if (!CloseButton)
        if (auto b = go->Find(closeButtonPath)) CloseButton = b->GetComponent<engine::Button>();
}

// The template serves only as the source for clones, so it is hidden itself.
void RewardShow::Start() { SetShown(Template, false); }

// Registration order matters: `OpenNext` uses the first usable entry whose predicate accepts the
// reward.
void RewardShow::Regirest(std::function<bool(const PItem2Ptr&)> rFunc, std::shared_ptr<ISubRewardShow> rHandle) {
    handler.emplace_back(std::move(rFunc), std::move(rHandle));
}

void RewardShow::Show(const std::vector<PItem2Ptr>& rRewards, bool) { ShowArray(rRewards, false); }

void RewardShow::ShowArray(const std::vector<PItem2Ptr>& rReward, bool) {
    if (rReward.empty()) return;
    Resolve();
    showQueue.clear();
    if (auto go = gameObject()) go->SetActive(true);
    SetEnabled(true);
    if (!binder) binder = std::make_shared<NormalBinder>();
    for (std::size_t i = 0; i < rReward.size(); ++i) {
        const auto& reward = rReward[i];
        if (!Template || !Content) break;
        auto card = engine::GameObject::Instantiate(Template, Content->gameObject());
        if (!card) continue;
        card->SetName(std::to_string(i));
        // A clone of the hidden template starts inactive, so it has to be switched on here.
        card->SetActive(true);
        showQueue.push_back(reward);
        binder->Bind(card->transform(), reward);
        if (auto face = card->Find("card")) {
            itemTweenQueue.push_back(face->GetComponent<ui::TweenFillAmount>());
            face->SetActive(true);
        } else {
            // The empty entry keeps both queues in step. Without it, a card lacking a "card" child
            // would make `EndStep` flip the card after it.
            itemTweenQueue.push_back({});
        }
        items.push_back(card);
        if (auto button = card->GetComponent<engine::Button>()) {
            // The listener holds the component weakly, so a tap cannot keep it alive or reach it
            // after it is gone.
            std::weak_ptr<engine::Component> self = weak_from_this();
            button->onClick.AddListener(
                [self, reward] {
                    auto me = std::static_pointer_cast<RewardShow>(self.lock());
                    // Taps count once every card is open.
                    if (!me || !me->finished()) return;
                    if (auto g = global::Module_Global::instance()) g->UpdateGlobalTip(reward, false);
                },
                this, "OnCardClick");
        }
        for (const auto& [predicate, presentation] : handler) {
            const bool rare = predicate && predicate(reward);
            SetShown(card->Find("eff_putong"), !rare);
            SetShown(card->Find("eff_jipin"), rare);
            // Stops at the first match; otherwise a second handler that rejects the reward would
            // switch "eff_jipin" off again. With no handlers registered, both effects stay as the
            // template has them.
            if (rare) break;
        }
    }
    // The timer is set once per batch and not between cards, so only the first card waits for it;
    // later ones follow as soon as `isPlaying` clears.
    timer = EffAnimLength;
}

void RewardShow::Update() {
    timer -= engine::Time::deltaTime();
    if (timer > 0.0f || isPlaying) return;
    if (!showQueue.empty()) {
        auto next = showQueue.front();
        showQueue.pop_front();
        OpenNext(next);
        return;
    }
    global::Module_Global::OnGlobalTween(false, 1);
    // Disabling stops further updates, so the tween call above runs once per batch, and it lets
    // card taps through.
    SetEnabled(false);
}

void RewardShow::OpenNext(const PItem2Ptr& reward) {
    settings::AudioManager::PlaySound(settings::AudioInLogicInfo::audioConst()->cardOpen);
    currentShowItem = reward;
    isPlaying = true;
    for (const auto& [predicate, presentation] : handler) {
        if (!predicate || !presentation || !predicate(reward)) continue;
        std::weak_ptr<engine::Component> self = weak_from_this();
        // `OnBack` is set before `Show`, so a presentation that finishes immediately still reaches
        // `EndStep`.
        presentation->OnBack = [self] {
            if (auto me = std::static_pointer_cast<RewardShow>(self.lock())) me->EndStep();
        };
        presentation->Show(reward);
        return;
    }
    EndStep();
}

void RewardShow::EndStep() {
    std::shared_ptr<ui::TweenBase> flip;
    if (!itemTweenQueue.empty()) {
        flip = itemTweenQueue.front().lock();
        itemTweenQueue.pop_front();
    }
    // A card without a live flip counts as opened at once; leaving `isPlaying` set would stall the
    // remaining cards.
    if (!flip || !engine::Live(flip)) {
        isPlaying = false;
        return;
    }
    std::weak_ptr<engine::Component> self = weak_from_this();
    flip->onComplete.AddListener(
        [self](bool) {
            if (auto me = std::static_pointer_cast<RewardShow>(self.lock())) me->isPlaying = false;
        },
        this, "OnFlipped");
    // Started after the listener is attached, so even an immediate completion clears the flag.
    flip->PlayForward();
}

void RewardShow::OnReturn() {
    if (auto go = gameObject()) go->SetActive(false);
    for (const auto& card : items)
        if (engine::Live(card)) engine::Destroy(card);
    items.clear();
    // Called last, when the cards are already destroyed and the list is empty.
    if (OnClose) OnClose();
}

}  // namespace items
