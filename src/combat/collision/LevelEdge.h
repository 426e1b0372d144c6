#pragma once
// The limits of a level's playing field, set in the scene: the level takes left, right and fix
// as its edge and up and down as its depth limits, and moves left and right at run time.
#include "combat/collision/DoubleFields.h"
#include "engine/scene/Component.h"

namespace combat {

class LevelEdge : public engine::Component {
    ENGINE_COMPONENT(LevelEdge)
public:
    LevelEdge() = default;
    LevelEdge(const LevelEdge&) = default;

    double left = 1;
    double right = 0;
    double fix = 0.5;
    double up = 0;
    double down = 0;

    template <class V>
    static void Fields(V& v) {
        v("left", &LevelEdge::left, kReadDouble<&LevelEdge::left>);
        v("right", &LevelEdge::right, kReadDouble<&LevelEdge::right>);
        v("fix", &LevelEdge::fix, kReadDouble<&LevelEdge::fix>);
        v("up", &LevelEdge::up, kReadDouble<&LevelEdge::up>);
        v("down", &LevelEdge::down, kReadDouble<&LevelEdge::down>);
    }
};

}  // namespace combat
