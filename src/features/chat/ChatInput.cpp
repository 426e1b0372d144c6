/*
 * Builds the emoji picker, the hold-to-talk binding and the jump to the newest line from widgets
 * the caller passes in. No state is kept here: the face list is shared with the caller, who also
 * owns the returned data source.
 */
#include "features/chat/ChatInput.h"

#include "boot/config/ConfigManager.h"
#include "engine/ui/ScrollRect.h"
#include "features/chat/ChatMes.h"
#include "ui/widgets/Listeners.h"

namespace chat {

std::unique_ptr<EmojiSource> EmojiList(const FaceList& faces, const std::shared_ptr<ui::ScrollView>& view,
                                       std::function<void(const std::string&)> onClick, std::function<void()> missing) {
    // Emptied first so that a second call does not list each emoji twice. `faces` itself must not
    // be null.
    faces->clear();
    for (const auto& face : boot::ConfigManager::GetAll<story::FaceName>())
        if (face) faces->push_back(face);
    return std::make_unique<EmojiSource>(
        faces, view,
        [missing = std::move(missing)](const auto& node, const std::shared_ptr<story::FaceName>& face) {
            const auto cell = node ? node->gameObject() : nullptr;
            // PutEmoji returns null when it placed no picture, and that is what triggers
            // `missing`, if one was given.
            if (cell && face && !ChatMes::PutEmoji(cell, face->head_icon) && missing) missing();
        },
        [onClick = std::move(onClick)](const auto&, const std::shared_ptr<story::FaceName>& face) {
            if (face && onClick) onClick(face->head_icon);
        });
}

void BindVoiceHold(const std::shared_ptr<engine::GameObject>& button, float delay, const void* owner,
                   std::function<void(bool)> onHold) {
    if (!button) return;
    const auto press = button->GetOrAddComponent<ui::UIPressButton>();
    press->pressDelay = delay;
    // Drops earlier listeners, so binding a button again replaces its handler instead of running
    // both.
    press->onPressed().RemoveAllListeners();
    press->onPressed().AddListener(std::move(onHold), owner, "Voice");
}

void ScrollToNewest(const std::shared_ptr<engine::GameObject>& content, const std::shared_ptr<engine::Slider>& bar) {
    const auto t = content ? content->transform() : nullptr;
    const auto viewport = t ? t->parent() : nullptr;
    const auto area = viewport ? viewport->parent() : nullptr;
    if (const auto rect = area ? area->gameObject()->GetComponent<engine::ScrollRect>() : nullptr)
        rect->normalizedPosition.y = 0;
    // Set without notifying, so the bar's own listeners do not run for this jump.
    if (bar) bar->SetValueWithoutNotify(0);
}

}  // namespace chat
