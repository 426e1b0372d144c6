#pragma once
// The home menu's panel of the pet copy task: closed (the cost of opening, the openings left and a button that
// asks the server to open it) or open (the stage's description, its progress with a bar, up to three preview
// rewards with item tips, and a button that starts the stage), as the home module's pet copy record says.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Hook.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "net/messages/Records.h"

namespace boot {
class ConfigText;
}

namespace items {
class PropItemInfo;
}

namespace home {

class SpriteTip : public engine::Component {
    ENGINE_COMPONENT(SpriteTip)
public:
    static constexpr int32_t kPetTaskText = 239, kPublicText = 200;

    // The campaign task of the stage: its description and its stage.
    struct TaskDetail {
        std::string desc;
        int32_t stageId = 0;
    };
    struct Services {
        // The campaign's task record of that id (TaskInfo's description and stage); none when there is no record.
        static core::Hook<std::optional<TaskDetail>(int16_t taskid)> taskDetail;
    };

    SpriteTip() = default;
    SpriteTip(const SpriteTip& o) : engine::Component(o) {}

    std::shared_ptr<engine::GameObject> tipopen;
    std::shared_ptr<engine::Text> detail;
    std::shared_ptr<engine::GameObject> itemone, itemtwo, itemthree;
    std::shared_ptr<engine::Text> progress;
    std::shared_ptr<engine::Image> progress_bar;
    std::shared_ptr<engine::Button> explore;
    std::shared_ptr<engine::Text> explore_txt;
    std::shared_ptr<engine::GameObject> tipclose;
    std::shared_ptr<engine::Image> costimage;
    std::shared_ptr<engine::Text> havenum;
    std::shared_ptr<engine::Button> sureopen;
    std::shared_ptr<engine::Text> m_restTimes;
    std::shared_ptr<engine::GameObject> m_expendTip;
    std::shared_ptr<boot::ConfigText> pettask_txt, publice_txt;
    std::vector<std::shared_ptr<engine::GameObject>> ItemInfo;

    void SetInfo();
    void ChangeValue(int32_t value);
    void Get();
    void OpenInfo(int32_t progressvalue, int16_t taskid);
    void CloseInfo(const std::vector<std::shared_ptr<net::PExpendItem>>& expend, int32_t throughTimes);
    static std::vector<std::shared_ptr<items::PropItemInfo>> GetAllAward(const std::vector<int32_t>& awardid);
    static void OnlickSet(const std::shared_ptr<engine::GameObject>& itemObj, uint16_t tipId);
};

}  // namespace home
