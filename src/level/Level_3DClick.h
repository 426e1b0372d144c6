#pragma once
// The base of the shared map scenes (labyrinth, bordlands): a tap picker and the limit on how many other players a
// map shows.
//
// A tap is one finger that touches the map outside the UI and lifts without the platform reporting a move; its
// screen point casts a ray of CHOOSE_MONSTER_DISTANCE from the level's main camera on layers 0 and 8. The first
// hit on layer 0 (a clickable scene object) is reported; else the first hit whose grandparent carries a map walker
// (the walker's box is one node below its avatar: "root" of a bare model, the morph node of a creature). The reports and the walker component belong to the map modules, which bind
// the hooks; unbound, nothing is reported.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/Hook.h"
#include "engine/math/Vector.h"
#include "engine/ui/GraphicRaycaster.h"
#include "level/Level.h"

namespace engine {
class Component;
class GameObject;
class Transform;
}  // namespace engine

namespace level {

class Level_3DClick : public Level {
public:
    static constexpr float CHOOSE_MONSTER_DISTANCE = 20.0f;
    static constexpr const char* headPanelName = "headpanel";
    static constexpr int32_t PICK_LAYER_MASK = (1 << 0) | (1 << 8);
    // The own walker's position goes to the server at most this often (real-time seconds), and only when it moved.
    static constexpr float SEND_POS_INTERVAL = 3.0f;

    // Other players shown on both maps (the labyrinth and bordlands modules).
    static core::Hook<void(bool visible)> setPlayerVisible;
    // A clicked scene object and a clicked walker ("EventClickSceneObjSuccess", "EventClickScenePlayerSuccess").
    static core::Hook<void(const std::shared_ptr<engine::Transform>&)> clickSceneObj;
    static core::Hook<void(const std::shared_ptr<engine::Component>&)> clickPlayer;
    // The map walker component of an object; none when it carries none.
    static core::Hook<std::shared_ptr<engine::Component>(const engine::GameObject&)> walkerOf;

    // The most other-player walkers a map scene creates; 0 until Init3DDefalutData has run.
    static int32_t defaultShowPlayerLimit() { return s_defaultShowPlayerLimit; }
    // When the game is entered: player visibility and the limit from the recommended video preset.
    static void Init3DDefalutData();
    static void Reset();

    std::shared_ptr<core::LogicObject> m_hero;  // the own creature on the map; the subclass sets it
    bool checkWhenEnded = false;
    engine::Vector3 lastPos;  // the position last sent
    float m_sendMsgTime = 0;  // when it was sent, or the map was entered

    void OnLoadComplete() override;
    void OnUpdate(int32_t diff) override;
    virtual bool checkClick() const { return true; }
    virtual bool CanChooseMonster() const { return true; }

    void CheckChooseMonster() { MobilePick(); }
    void MobilePick();
    void MousePick();
    static bool IsPointerOverUIObject();
    void CheckRayFormPos(const engine::Vector3& touchPos);
    bool CheckSceneObjFirst();
    bool CheckPlayers();
    const std::vector<std::shared_ptr<engine::Transform>>& hitList() const { return m_hitList; }

protected:
    // The own walker's position when it is due to be sent; none between sends, or when it has not moved.
    std::optional<engine::Vector3> HeroPositionToSend();

private:
    std::vector<std::shared_ptr<engine::Transform>> m_hitList;
    static inline int32_t s_defaultShowPlayerLimit = 0;
    static inline std::vector<engine::RaycastResult> s_raycastResults;
};

}  // namespace level
