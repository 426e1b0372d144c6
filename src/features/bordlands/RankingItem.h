#pragma once
// One row of the player-versus-player world ranking: the medal of ranks 1 to 3 or the marker with the rank's
// number, the icon of the player's dan tier, name, score and guild. A row gets it on first use and keeps it.
#include <array>
#include <memory>

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace net {
struct PRank;
}

namespace bordlands {

class RankingItem : public engine::Component {
    ENGINE_COMPONENT(RankingItem)
public:
    RankingItem() = default;
    RankingItem(const RankingItem& o) : engine::Component(o) {}

    std::shared_ptr<engine::GameObject> firstPerson, secondPerson, thirdPerson, otherPerson;
    std::array<std::shared_ptr<engine::GameObject>, 4> rankings;
    std::shared_ptr<engine::GameObject> levelIcion;
    std::shared_ptr<engine::Text> name_text, integral_text, union_text;
    bool isInited = false;

    // The row's component, added when the row has none.
    static std::shared_ptr<RankingItem> Of(const std::shared_ptr<engine::GameObject>& row);
    void IniteCompent();
    void RefreshItem(const net::PRank& p);
};

}  // namespace bordlands
