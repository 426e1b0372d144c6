#pragma once
// The input pieces the chat window and the friend window's pane share: the emoji list, the voice hold button and
// scrolling a line list to its newest line.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "features/story/StoryInfo.h"
#include "ui/DataSource.h"
#include "ui/toolkit/ScrollView.h"

namespace chat {

using FaceList = std::shared_ptr<std::vector<std::shared_ptr<story::FaceName>>>;
using EmojiSource = ui::DataSource<std::shared_ptr<story::FaceName>>;

// Fills `faces` with every emoji record and binds them to `view`: each cell shows a copy of its picture, a click
// hands over the record's head icon. `missing` runs for a cell whose picture the level does not hold.
std::unique_ptr<EmojiSource> EmojiList(const FaceList& faces, const std::shared_ptr<ui::ScrollView>& view,
                                       std::function<void(const std::string&)> onClick,
                                       std::function<void()> missing = {});

// A voice button: `onHold(true)` once a press lasted `delay` seconds, `onHold(false)` when that hold ends.
void BindVoiceHold(const std::shared_ptr<engine::GameObject>& button, float delay, const void* owner,
                   std::function<void(bool)> onHold);

// The scroll area two levels above `content` and the scroll bar at the newest line (0).
void ScrollToNewest(const std::shared_ptr<engine::GameObject>& content, const std::shared_ptr<engine::Slider>& bar);

}  // namespace chat
