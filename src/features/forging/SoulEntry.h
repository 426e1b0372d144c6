#pragma once
// One soul over a part of a layout: "Own" with the name, grade, strength percentage, description, icon and one line
// per attribute when the soul has a record, else "None". A plain object; the lines it makes go with the layout.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

namespace net {
struct PSoulAttr;
}

namespace forging {

class SoulEntry {
public:
    static constexpr int32_t kGradeText = 8000;

    struct Info {
        std::string percent, grade;
        std::vector<std::string> attributes;
    };

    explicit SoulEntry(const std::shared_ptr<engine::GameObject>& root);

    std::shared_ptr<engine::GameObject> ownNode, noneNode, attributeGroup, attributeTemplate;
    std::shared_ptr<engine::Text> awakePercent, grade, name, desc;
    std::shared_ptr<engine::Image> icon;

    void Init(const std::shared_ptr<net::PSoulAttr>& rSoulAttr);
    // The strength percentage, the grade (equal slices of the roll range, in table order) and the attribute lines.
    static Info GetSoulInfo(const std::shared_ptr<net::PSoulAttr>& rSoulAttr);
};

}  // namespace forging
