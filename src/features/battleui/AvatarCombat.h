#pragma once
// The avatar block of one fighter on the combat HUD: portrait and frame, name, a health bar with a trailing bar
// that waits and then follows, rage cut into thirds with one glow per full third, the bullet counter, the pet
// cell and one buff icon per buff record. The HUD assigns the creature; the block follows its events itself.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/Hook.h"
#include "core/Live.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "ui/window/WidgetBinding.h"

namespace core {
class Event_;
}
namespace engine {
class GameObject;
class Image;
class Text;
class Button;
class RectTransform;
class Tween;
}  // namespace engine
namespace combat {
class Creature;
}

namespace battleui {

class BuffEffectBehaviour;

class AvatarCombat : public engine::Component, public ui::WidgetHolder {
    ENGINE_COMPONENT(AvatarCombat)
public:
    static constexpr float kThird = 0.33f;
    static constexpr float effectOffset = -15.0f, effectFix = 10.0f;

    AvatarCombat() = default;
    AvatarCombat(const AvatarCombat& o) : engine::Component(o) {}

    std::shared_ptr<engine::Text> playerName;
    std::shared_ptr<engine::Image> healthBar, healthBarDelay, enermyHealthBar, enermyHealthBarDelay;
    std::shared_ptr<engine::Image> rageBar;
    std::vector<std::shared_ptr<engine::GameObject>> rageEffects;
    std::shared_ptr<engine::Text> bulletCount;
    std::shared_ptr<engine::GameObject> blood;
    std::shared_ptr<engine::RectTransform> effectNode;
    std::shared_ptr<engine::Image> avatar, avatarBoxBg, avatarBoxMask;
    std::shared_ptr<engine::GameObject> petIcon;
    std::shared_ptr<engine::GameObject> buffRoot, buffTemp;

    float healthTween = 0.2f, healthDelayTween = 0.3f, healthDelayStart = 1.0f, rageTween = 0.2f;

    // A fighter's portrait on an image: the avatars' class portrait (a monster or an NPC its own), bound by the
    // avatars' feature; unbound, the creature's own avatar sprite.
    static core::Hook<void(const std::shared_ptr<engine::Image>& image, const std::shared_ptr<combat::Creature>& c)>
        classAvatar;
    static void ShowClassAvatar(const std::shared_ptr<engine::Image>& image,
                                const std::shared_ptr<combat::Creature>& c);

    void Widgets(ui::WidgetBinder& b) override;

    std::shared_ptr<combat::Creature> creature() const { return m_creature; }
    void creature(const std::shared_ptr<combat::Creature>& value);
    void ResetToCreature();
    void ResetTime();

    void OnHealthChanged(core::Event_& e);
    void OnRageChanged();
    void OnBulletCountChanged();
    void OnBuffCreate(core::Event_& e);
    void OnBuffTrigger(core::Event_& e);
    void OnBuffRemove(core::Event_& e);

    void TweenHealthDelay();
    void UpdateRageBar();
    void UpdateRageEffect();
    void UpdateEffectPosition();
    void UpdateAvatar();
    void UpdateAvatarBox();
    void InitBuffIcon();
    void ClearBuffIcon();

    float lastRage() const { return m_lastRage; }
    int32_t rageCount() const { return m_rageCount; }
    // The icon standing for a buff record, while it has not gone.
    std::shared_ptr<BuffEffectBehaviour> BuffIcon(int32_t buffId) const;
    std::size_t buffIconCount() const;

    void Awake() override { Wake(); }
    void Start() override;
    void OnDestroy() override;

private:
    void Wake();
    bool Alive() const;
    void ApplyLook(bool self);
    void StopTweens();
    void Listen();
    void Unlisten();

    bool m_woken = false;
    std::shared_ptr<combat::Creature> m_creature;
    core::Ref<combat::Creature> m_life;  // a pooled creature comes back as another one
    std::shared_ptr<engine::Tween> m_healthTweener, m_healthTweenerDelay, m_rageTweener;
    engine::Color m_selfHealthBar, m_selfHealthBarDelay, m_enermyHealthBar, m_enermyHealthBarDelay;
    float m_lastRage = 0.0f;
    int32_t m_rageCount = -1;
    std::map<int32_t, std::weak_ptr<BuffEffectBehaviour>> m_buffBehaviourCache;
    std::shared_ptr<engine::GameObject> m_bullet;
    std::shared_ptr<engine::RectTransform> m_ep;
};

}  // namespace battleui
