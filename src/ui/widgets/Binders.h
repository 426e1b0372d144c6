#pragma once
// Small binders that fill one kind of interface cell from game data: a button with an attention mark, and a
// matched player's name, level and class icon.
#include <memory>

#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "net/messages/Records.h"
#include "ui/window/SubWindow.h"

namespace ui {

class MarkButton : public CustomSecondPanel {
public:
    std::shared_ptr<engine::Button> button;
    std::shared_ptr<engine::Image> markImage;  // the image at "mark"

    void InitComponent() override;
    void SetMarkVisible(bool visible);
};

class RoleInfoBinder {
public:
    explicit RoleInfoBinder(const std::shared_ptr<engine::Transform>& t);

    std::shared_ptr<engine::Text> name;     // "Name_Txt"
    std::shared_ptr<engine::Text> level;    // "Level_Txt"
    std::shared_ptr<engine::Image> career;  // "Career_Img"

    // The name, the level through entry 18 of the awakening texts, and the class icon "career_icon_NN".
    void Bind(const std::shared_ptr<net::PMatchProcessInfo>& info);
};

}  // namespace ui
