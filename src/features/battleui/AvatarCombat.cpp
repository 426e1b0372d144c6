/*
 * Binds one fighter's HUD block to a combat creature and turns that creature's events into bar,
 * rage, bullet and buff-icon changes. Assigning a creature drops the old one's icons and
 * listeners, redraws the block at once from the new one's state, then subscribes and replays the
 * buffs it already carries. After that, health and rage events start tweens from what the bars
 * show, while buff events go through a cache of weak icon pointers keyed by record ID. The
 * creature is held by a shared pointer plus a life reference, and the drawing steps test both
 * before reading it.
 */
#include "features/battleui/AvatarCombat.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "combat/buff/BuffInfo.h"
#include "combat/action/CombatConfig.h"
#include "combat/buff/Buff.h"
#include "combat/creature/Creature.h"
#include "combat/monster/PetCreature.h"
#include "core/Event.h"
#include "core/Handler.h"
#include "core/text/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Tween.h"
#include "features/battleui/BuffEffectBehaviour.h"
#include "features/items/ItemCells.h"
#include "features/records/PropItemInfo.h"
#include "level/Level.h"
#include "ui/AtlasHelper.h"
#include "util/TextLookup.h"

namespace battleui {

core::Hook<void(const std::shared_ptr<engine::Image>&, const std::shared_ptr<combat::Creature>&)>
    AvatarCombat::classAvatar{"AvatarCombat::classAvatar"};

namespace {

constexpr int32_t kDefaultAvatarBox = 901;
constexpr const char* kNpcAvatarPrefix = "avatar_npc_";

// The pointer form of any_cast yields null when the event carries something else, where the
// reference form would throw.
std::shared_ptr<combat::Buff> BuffParam(const core::Event_& e) {
    const auto* b = std::any_cast<std::shared_ptr<combat::Buff>>(&e.param1);
    return b ? *b : nullptr;
}

void Show(const std::shared_ptr<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

void AvatarCombat::Widgets(ui::WidgetBinder& b) {
    b(playerName, "name");
    b(healthBarDelay, "hp/delay");
    b(healthBar, "hp/bar");
    // The nesting matters: Wake climbs two parents from this node to find the frame whose width
    // places the effect.
    b(effectNode, "hp/edge/effect");
    // In this class these two images just lend their colours, which Wake reads; the bars that move
    // are healthBar and healthBarDelay.
    b(enermyHealthBar, "enemylook/bar");
    b(enermyHealthBarDelay, "enemylook/delay");
    b(rageBar, "rage/bar");
    b.Array(rageEffects, {"rage/glow0", "rage/glow1", "rage/glow2"});
    b(bulletCount, "bullet/count");
    b(blood, "blood");
    b(avatar, "avatar");
    b(avatarBoxBg, "box/bg");
    b(avatarBoxMask, "box/mask");
    b(buffRoot, "buffs");
    b(buffTemp, "bufftemp");
}

// Runs its body once, from whichever comes first of Awake, Start or the creature setter, so a
// creature may be assigned before the component has awakened.
void AvatarCombat::Wake() {
    if (m_woken) return;
    m_woken = true;
    if (auto go = gameObject()) {
        ui::BindWidget(*this, go);
        petIcon = go->Find("pet");
    }
    // The counter's parent is kept so that the whole bullet cell can be hidden, not just its
    // number.
    m_bullet = bulletCount && bulletCount->gameObject() ? bulletCount->gameObject()->parent() : nullptr;
    auto edge = effectNode && effectNode->gameObject() ? effectNode->gameObject()->parent() : nullptr;
    auto frame = edge ? edge->parent() : nullptr;
    m_ep = frame ? frame->GetComponent<engine::RectTransform>() : nullptr;
    // The bars' colours must be read before ResetToCreature below, which recolours the same
    // images; read later, the player's look could be lost. A missing enemy sample falls back to
    // the player's colour.
    if (healthBar) m_selfHealthBar = healthBar->color();
    if (healthBarDelay) m_selfHealthBarDelay = healthBarDelay->color();
    m_enermyHealthBar = enermyHealthBar ? enermyHealthBar->color() : m_selfHealthBar;
    m_enermyHealthBarDelay = enermyHealthBarDelay ? enermyHealthBarDelay->color() : m_selfHealthBarDelay;
    ResetTime();
    ResetToCreature();
}

void AvatarCombat::Start() {
    Wake();
    Show(buffTemp, false);
}

// The configured times replace the header's defaults. A tween gets its duration when it starts, so
// a new value shows from the next change on.
void AvatarCombat::ResetTime() {
    healthTween = action::CombatConfig::shealthBarTween();
    healthDelayTween = action::CombatConfig::shealthBarDelayTween();
    healthDelayStart = action::CombatConfig::shealthDelayStart();
    rageTween = action::CombatConfig::srageBarTween();
}

// The shared pointer keeps the object but not the fighter: a pooled creature may already stand for
// another one, and m_life tells the two apart.
bool AvatarCombat::Alive() const { return m_creature && m_life.get() != nullptr; }

void AvatarCombat::creature(const std::shared_ptr<combat::Creature>& value) {
    Wake();
    // The same pointer is not enough to skip the work, since a reused creature has the same
    // address; m_life must still refer to it too.
    if (value == m_creature && m_life.Is(value.get())) return;
    // The old creature's listeners have to go before m_creature changes, because Unlisten reaches
    // them through that pointer.
    if (Alive()) {
        ClearBuffIcon();
        Unlisten();
    }
    m_creature = value;
    m_life = value;
    // The block is drawn from the current state first; listening and the buff icons follow, and
    // just for a living creature.
    ResetToCreature();
    if (Alive()) {
        Listen();
        InitBuffIcon();
    }
}

// Handlers are bound with this block as receiver, which is what Unlisten later passes to remove
// them together. They capture this, so they must be gone before the block is.
void AvatarCombat::Listen() {
    const auto on = [this](const char* event, auto&& fn) {
        m_creature->AddEventListener(event, core::Handler::BindEvent<core::Event_>(this, event,
                                                                                   std::forward<decltype(fn)>(fn)));
    };
    on("OnCreatureHealthChanged", [this](core::Event_& e) { OnHealthChanged(e); });
    on("OnCreatureRageChanged", [this](core::Event_&) { OnRageChanged(); });
    on("OnCreatureBulletCountChanged", [this](core::Event_&) { OnBulletCountChanged(); });
    on("OnBuffCreate", [this](core::Event_& e) { OnBuffCreate(e); });
    on("OnBuffTrigger", [this](core::Event_& e) { OnBuffTrigger(e); });
    on("OnBuffRemove", [this](core::Event_& e) { OnBuffRemove(e); });
}

void AvatarCombat::Unlisten() {
    if (m_creature) m_creature->RemoveEventListener(this);
}

// Called before bars are set directly and on destruction, so that a running tween does not write
// an old creature's values over the new ones.
void AvatarCombat::StopTweens() {
    for (auto* t : {&m_healthTweener, &m_healthTweenerDelay, &m_rageTweener}) {
        if (*t) (*t)->Kill();
        t->reset();
    }
}

void AvatarCombat::ApplyLook(bool self) {
    if (healthBar) healthBar->SetColor(self ? m_selfHealthBar : m_enermyHealthBar);
    if (healthBarDelay) healthBarDelay->SetColor(self ? m_selfHealthBarDelay : m_enermyHealthBarDelay);
}

// Redraws the block without animation, for a living creature or as a blank one. Both branches set
// m_lastRage and m_rageCount, which the rage updates at the end read.
void AvatarCombat::ResetToCreature() {
    StopTweens();
    if (Alive()) {
        const auto& c = *m_creature;
        ApplyLook(c.isPlayer());
        if (playerName) playerName->SetText(c.uiName);
        const float rate = c.healthRate();
        if (healthBar) healthBar->SetFillAmount(rate);
        if (healthBarDelay) healthBarDelay->SetFillAmount(rate);
        Show(blood, false);
        Show(m_bullet, c.isPlayer());
        if (avatar) {
            avatar->SetEnabled(true);
            // Monsters, and avatars whose name starts with the NPC prefix, are turned by 180
            // degrees about the vertical axis, which mirrors the portrait; others are set back to
            // 0.
            const bool turned = c.isMonster || c.avatar.rfind(kNpcAvatarPrefix, 0) == 0;
            if (auto t = avatar->gameObject() ? avatar->gameObject()->transform() : nullptr)
                t->SetLocalEulerAngles({0, turned ? 180.0f : 0.0f, 0});
        }
        m_lastRage = c.isPlayer() ? c.rageRate() : 0.0f;
        // m_rageCount is the index of the last full third, -1 for none: a rate of 0.70 gives 0.70
        // / 0.33 = 2.12, cut to 2, so 1. A creature other than the player has rage 0 here and gets
        // -1.
        m_rageCount = static_cast<int32_t>(m_lastRage / kThird) - 1;
        OnBulletCountChanged();
        // The pet's cell: its quality and its grade's icon, while a pet fights beside the creature.
        const auto pet = c.Pet.get();
        Show(petIcon, pet != nullptr);
        if (pet && pet->petInfo && petIcon) {
            const auto item = boot::ConfigManager::Get<items::PropItemInfo>(pet->petInfo->ID);
            util::ItemCellFunctions::SetPetSimpleInfo(petIcon->transform(), item ? item->quality : 0,
                                                      pet->petInfo->avatar);
        }
    } else {
        ApplyLook(true);
        if (playerName) playerName->SetText({});
        if (healthBar) healthBar->SetFillAmount(0);
        if (healthBarDelay) healthBarDelay->SetFillAmount(0);
        m_rageCount = -1;
        m_lastRage = 0;
        Show(blood, false);
        Show(m_bullet, false);
        if (avatar) avatar->SetEnabled(false);
    }
    UpdateRageBar();
    UpdateRageEffect();
    UpdateEffectPosition();
    UpdateAvatar();
    UpdateAvatarBox();
}

void AvatarCombat::OnHealthChanged(core::Event_& e) {
    if (!Alive() || !healthBar) return;
    const float from = healthBar->fillAmount(), to = m_creature->healthRate();
    // Re-targeted from where the bar stands.
    if (m_healthTweener) m_healthTweener->Kill();
    // The tween holds the image weakly and checks it at each step, so it neither keeps the image
    // alive nor writes to one that has gone.
    std::weak_ptr<engine::Image> bar = healthBar;
    m_healthTweener = engine::Tween::To(
        healthTween,
        [this, bar, from, to](float p) {
            if (auto b = bar.lock()) b->SetFillAmount(from + (to - from) * p);
            UpdateEffectPosition();
        },
        gameObject());
    m_healthTweener->SetEase(engine::Ease::OutQuad);
    const auto* direct = std::any_cast<bool>(&e.param3);
    if (direct && *direct) UpdateEffectPosition();
    TweenHealthDelay();
}

void AvatarCombat::TweenHealthDelay() {
    if (!Alive() || !healthBarDelay) return;
    const float rate = m_creature->healthRate(), d = healthBarDelay->fillAmount();
    // Health above the trailing bar means healing: with the bar at 0.5 and health at 0.8 it jumps
    // to 0.8, and a pending slide is dropped so it cannot pull the bar down again.
    if (rate > d) {
        if (m_healthTweenerDelay) m_healthTweenerDelay->Kill();
        m_healthTweenerDelay.reset();
        healthBarDelay->SetFillAmount(rate);
        return;
    }
    // A later hit pushes the wait back, from where the trailing bar stands.
    if (m_healthTweenerDelay) m_healthTweenerDelay->Kill();
    std::weak_ptr<engine::Image> bar = healthBarDelay;
    // After a hit from 0.9 to 0.6 the bar stays at 0.9 for healthDelayStart, then slides; at
    // progress 0.5 it shows 0.75.
    m_healthTweenerDelay = engine::Tween::To(
        healthDelayTween,
        [bar, d, rate](float p) {
            if (auto b = bar.lock()) b->SetFillAmount(d + (rate - d) * p);
        },
        gameObject());
    m_healthTweenerDelay->SetDelay(healthDelayStart).SetEase(engine::Ease::OutQuad);
}

void AvatarCombat::UpdateEffectPosition() {
    if (!m_ep || !effectNode || !healthBar) return;
    const auto pos = effectNode->anchoredPosition();
    // Keeps the effect at the tip of the health bar. With a frame 200 wide and half health, x is
    // (200 - 15) * 0.5 + 10 = 102.5; it runs from 10 when empty to 195 when full. The height stays
    // as laid out.
    effectNode->SetAnchoredPosition({(m_ep->rect().width + effectOffset) * healthBar->fillAmount() + effectFix, pos.y});
}

void AvatarCombat::OnRageChanged() {
    if (!Alive() || !m_creature->isPlayer()) return;
    // Going from 0.70 to 0.37 takes n from 2 to 1, so the last full third falls from 1 to 0 and
    // the tween starts at 0.37, its own target.
    const float rate = m_creature->rageRate();
    const int32_t n = static_cast<int32_t>(rate / kThird);
    // A spent third: the bar jumps rather than running backwards.
    if (n - 1 < m_rageCount) m_lastRage = rate;
    if (m_rageTweener) m_rageTweener->Kill();
    const float from = m_lastRage;
    m_rageTweener = engine::Tween::To(
        rageTween,
        [this, from, rate](float p) {
            // The shown rage is stored at each step, so a change that arrives midway continues
            // from there and not from the previous target.
            m_lastRage = from + (rate - from) * p;
            UpdateRageBar();
        },
        gameObject());
    // Glows switch as soon as the number of full thirds differs, without waiting for the bar's
    // tween.
    if (n != m_rageCount + 1) {
        m_rageCount = n - 1;
        UpdateRageEffect();
    }
}

void AvatarCombat::UpdateRageBar() {
    if (!rageBar) return;
    // The bar shows the rest within the current third. At full rage 1.0 the rest is 0.01, or 0.03
    // of a third, which would look empty; below 0.033 with at least two full thirds the bar is
    // drawn full instead.
    const float x = std::fmod(m_lastRage, kThird) / kThird;
    rageBar->SetFillAmount(x < 0.033f && m_rageCount > 0 ? 1.0f : x);
}

void AvatarCombat::UpdateRageEffect() {
    // A count of 1 lights glows 0 and 1, and -1 lights none.
    for (std::size_t i = 0; i < rageEffects.size(); ++i) Show(rageEffects[i], m_rageCount >= static_cast<int32_t>(i));
}

void AvatarCombat::OnBulletCountChanged() {
    if (!bulletCount || !Alive()) return;
    const int32_t count = m_creature->bulletCount();
    const bool training = level::Level::currentLevel() == boot::GeneralConfigInfo::sTrainLevel();
    // Selects the text's case: 0 in the training level whatever the count, 1 with at least one
    // bullet, 2 with none.
    const int32_t k = training ? 0 : count >= 1 ? 1 : 2;
    bulletCount->SetText(util::TextLookupFunctions::GetString(9202, k, count));
}

void AvatarCombat::ShowClassAvatar(const std::shared_ptr<engine::Image>& image,
                                   const std::shared_ptr<combat::Creature>& c) {
    if (!image || !c) return;
    // A bound hook takes over completely; the creature's own sprite is the fallback, and an empty
    // name leaves the image as it was.
    if (classAvatar.bound()) return classAvatar(image, c);
    if (!c->avatar.empty()) ui::AtlasHelper::SetAvatar(image, c->avatar);
}

void AvatarCombat::UpdateAvatar() {
    if (avatar && Alive()) ShowClassAvatar(avatar, m_creature);
}

void AvatarCombat::UpdateAvatarBox() {
    if (!Alive() || (!avatarBoxBg && !avatarBoxMask)) return;
    const auto& c = *m_creature;
    // A monster's avatarBox is a number in a sprite name, so 3 gives "avatar_box_3"; for others it
    // is the ID of an item record.
    if (c.isMonster) {
        if (avatarBoxBg)
            ui::AtlasHelper::SetShared(avatarBoxBg, util::FormatFunctions::Format("avatar_box_{0}", c.avatarBox));
        if (avatarBoxMask) ui::AtlasHelper::SetShared(avatarBoxMask, std::string());
        return;
    }
    // Box 0 means none chosen and takes the default record. Its first mesh name is the background
    // and the second the mask; without a record the frame stays unchanged.
    const auto info = boot::ConfigManager::Get<items::PropItemInfo>(c.avatarBox == 0 ? kDefaultAvatarBox : c.avatarBox);
    if (!info) return;
    const auto mesh = info->mesh.value_or(std::vector<std::string>{});
    if (avatarBoxBg) ui::AtlasHelper::SetShared(avatarBoxBg, mesh.empty() ? std::string() : mesh[0]);
    if (avatarBoxMask) ui::AtlasHelper::SetShared(avatarBoxMask, mesh.size() > 1 ? mesh[1] : std::string());
}

void AvatarCombat::ClearBuffIcon() {
    m_buffBehaviourCache.clear();
    if (!buffRoot) return;
    // Counting down keeps the remaining indices valid if a destroyed child leaves the list at
    // once.
    for (int i = buffRoot->childCount() - 1; i >= 0; --i)
        if (auto child = buffRoot->GetChild(i)) engine::Destroy(child);
}

void AvatarCombat::InitBuffIcon() {
    ClearBuffIcon();
    if (!Alive()) return;
    const auto buffs = m_creature->GetBuffList();
    // Buffs created before Listen sent their events unheard, so they are replayed through the same
    // handler and stack by record like later ones.
    for (const auto& b : buffs) {
        auto e = core::Event_::PopWith(b);
        OnBuffCreate(*e);
    }
}

std::shared_ptr<BuffEffectBehaviour> AvatarCombat::BuffIcon(int32_t buffId) const {
    const auto it = m_buffBehaviourCache.find(buffId);
    auto icon = it == m_buffBehaviourCache.end() ? nullptr : it->second.lock();
    // An icon playing its leaving tween counts as gone, so a new buff of that record gets a fresh
    // icon.
    return icon && icon->gameObject() && !icon->gameObject()->destroyed() && !icon->leaving() ? icon : nullptr;
}

std::size_t AvatarCombat::buffIconCount() const {
    std::size_t n = 0;
    // Counts icons that still stand, since the map may hold entries whose icon has expired.
    for (const auto& [id, icon] : m_buffBehaviourCache) n += BuffIcon(id) ? 1 : 0;
    return n;
}

void AvatarCombat::OnBuffCreate(core::Event_& e) {
    const auto buff = BuffParam(e);
    const auto info = buff ? buff->info() : nullptr;
    if (!buffRoot || !buffTemp || !info || info->icon.empty()) return;
    if (auto icon = BuffIcon(info->ID)) {
        icon->Overlap(buff);
        return;
    }
    auto copy = engine::GameObject::Instantiate(buffTemp, buffRoot, false);
    if (!copy) return;
    auto icon = copy->GetOrAddComponent<BuffEffectBehaviour>();
    icon->Init(buff);
    // Start switches the template off and a copy inherits that, so the copy is switched on here,
    // once Init has filled it.
    copy->SetActive(true);
    icon->onClick = [this](const std::shared_ptr<combat::Buff>& clicked) {
        // The click goes to the whole row: icons of the clicked record open their description and
        // the others close theirs.
        for (const auto& [id, weak] : m_buffBehaviourCache)
            if (auto other = weak.lock()) other->ShowDesc(clicked);
    };
    m_buffBehaviourCache[info->ID] = icon;
}

void AvatarCombat::OnBuffTrigger(core::Event_& e) {
    const auto buff = BuffParam(e);
    if (auto icon = buff ? BuffIcon(buff->ID()) : nullptr) icon->OnTrigger();
}

void AvatarCombat::OnBuffRemove(core::Event_& e) {
    const auto buff = BuffParam(e);
    if (!buff) return;
    auto icon = BuffIcon(buff->ID());
    // No usable icon is left, so the stale key is dropped.
    if (!icon) {
        m_buffBehaviourCache.erase(buff->ID());
        return;
    }
    // Takes one buff off the stack: with two, the first removal leaves 1 and the icon stays, the
    // second starts its exit.
    icon->Destory();
    // The key stays while the icon does: a later buff of the record joins it instead of getting a second icon.
    if (icon->leaving()) m_buffBehaviourCache.erase(buff->ID());
}

void AvatarCombat::OnDestroy() {
    // Must come before m_creature is released, as it needs the pointer.
    Unlisten();
    StopTweens();
    m_creature.reset();
    m_life.reset();
    ApplyLook(true);
}

}  // namespace battleui
