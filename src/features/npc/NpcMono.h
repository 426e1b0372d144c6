#pragma once
// Puts one town NPC on the window whose layout carries it: the NPC's model (made in the home scene and handed to
// the host window), touch zones that ask the server for bond experience and play a reaction while the NPC is
// idle, the bond bar with a floating "+n" when experience arrives, the day's greeting played once per NPC and day,
// the gift box that opens the gift panel, and the thank-you after an accepted gift.
//
// The greeting is kept as one stored key per NPC holding the epoch day it was last played, compared with the day
// at the moment of the check (so midnight is honoured and old days leave nothing behind).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Handler.h"
#include "engine/math/Vector.h"
#include "engine/scene/ComponentFields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/npc/NpcActionInfo.h"
#include "features/npc/NpcTypeID.h"
#include "ui/window/LinkedWindowBehaviour.h"

namespace combat {
class Creature;
}

namespace npc {

class INpcMessage;

class NpcMono : public ui::LinkedWindowBehaviour {
    ENGINE_COMPONENT(NpcMono)
public:
    static constexpr const char* NPC_IDLE_STATE = "StateNpcIdle";
    static constexpr const char* kTouchEffect = "ui_dianji_1";
    static constexpr float kDefaultRise = 3.0f;
    static constexpr float kRiseHeight = 40.0f;

    NpcMono() = default;
    NpcMono(const NpcMono& o) : ui::LinkedWindowBehaviour(o) { engine::CopyOwnFields(*this, o); }
    template <class V>
    static void Fields(V& v) {
        v("npc_Type", &NpcMono::npc_Type, engine::FieldRange{0, 7});
        v("rootNodeName", &NpcMono::rootNodeName);
        v("sitDown", &NpcMono::sitDown);
        v("tweenTarget", &NpcMono::tweenTarget);
    }

    NpcTypeID npc_Type = NpcTypeID::None;
    // "Root/" for the layouts that keep the bar and gift box under a root node; those NPCs sit once made.
    std::string rootNodeName;
    bool sitDown = false;
    // Path below the panel of the node whose position tween plays backwards before the wish NPC's thank-you.
    std::string tweenTarget;

    const std::shared_ptr<combat::Creature>& npc_creatrue() const { return m_creature; }
    std::string uiName() const;
    float currentStateLength = 0;

    void InitAction(std::function<void(const std::shared_ptr<combat::Creature>&)> onCreated);
    void IniteCompent();
    void SwitchNpc(NpcTypeID rNpcId);
    // Starts the NPC's unlock dating event (the level-up window's close callback has this form).
    static void OnClickUpWindow(const std::shared_ptr<const INpcMessage>& msg);

    // Touch: nothing unless touching is on, the model exists and it is idle.
    void OnButtonClick(const std::shared_ptr<engine::Button>& button);
    void PlayTween(uint32_t addExp);
    void SetSlider();
    void OnGiftButton();
    void OnGiveGiftAnimation();

    // The touch zone of each button, in layout order (an "arm" button is always zone 7).
    const std::vector<std::pair<std::shared_ptr<engine::Button>, NpcPosType>>& zones() const { return m_zones; }
    // The day's greeting: due when the NPC's stored day is not today's.
    static std::string GreetingKey(NpcTypeID npc);
    static bool GreetingDue(NpcTypeID npc, int64_t epochDay);
    static void MarkGreeted(NpcTypeID npc, int64_t epochDay);
    static int64_t Today();
    // A stand-in for the day of the device clock (tests).
    static inline std::function<int64_t()> today;

    // The floating numbers rising now.
    int32_t floatingCount() const;
    // The thank-you waiting for the reverse tween; 0 for none.
    int32_t delayIndex() const { return m_delayIndex; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnWindowShow() override;

private:
    void Create_Npc();
    void SetCurrentNpc();
    void Finish();
    void HideVoicesAndEnterAction();
    void PauseSounds();
    void _PlayAnimation(const std::string& state);
    void DestroyFloating();
    void AddListeners();
    void RemoveListeners();
    std::string Path(const char* p) const { return rootNodeName + p; }

    std::shared_ptr<combat::Creature> m_creature;
    std::function<void(const std::shared_ptr<combat::Creature>&)> m_OnCreatedNpc;
    std::shared_ptr<engine::GameObject> fullLvImage, slider, tweenNumberParent, tweenNumber, giftBtnObject, talkBg,
        fetterMsg;
    std::shared_ptr<engine::Image> topSlider, bottomSlider;
    std::shared_ptr<engine::Text> expNumber, lvDec, lv;
    std::shared_ptr<engine::Button> giftBtn;
    std::vector<std::pair<std::shared_ptr<engine::Button>, NpcPosType>> m_zones;
    engine::Vector2 pos;
    std::vector<std::string> states;
    std::shared_ptr<engine::GameObject> m_tweenTarget;
    int32_t m_delayIndex = 0;
    bool isAddListener = false, isCreated = false, m_setUp = false, m_started = false;
    uint64_t m_loadVersion = 0;
};

}  // namespace npc
