#pragma once
// One sublimation suit over a part of a window's layout: the suit's name with the worn count out of three, three
// piece marks, and one line per effect stage, lit when enough pieces are worn. An item that is not worn lights
// nothing, whatever the count. A plain object: the lines it makes go with the layout.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

namespace forging {

class SuitProperty {
public:
    // A missing root binds nothing and every Init does nothing.
    explicit SuitProperty(const std::shared_ptr<engine::GameObject>& root);

    std::array<std::shared_ptr<engine::GameObject>, 3> activePoints;
    std::shared_ptr<engine::GameObject> group, Root;
    std::shared_ptr<engine::Text> suitName;
    std::shared_ptr<engine::GameObject> templete;
    std::vector<std::shared_ptr<engine::GameObject>> attributeList;

    // num: worn pieces of the suit; isDressOn: the shown item is worn; breath: animate the highest lit stage.
    void Init(int32_t suitId, int32_t num, bool isDressOn, bool breath);
};

}  // namespace forging
