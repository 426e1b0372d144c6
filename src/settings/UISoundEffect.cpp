/*
 * Finds the clip that a UI object plays for an event, from config records keyed by tag or by tag
 * and element. InitializeOnce fills the map from the loaded table, GetSound picks the record,
 * ListOf picks the list for the event kind, and the list overloads of GetSound pick one name from
 * it. The map and the default record are function-local statics, which Reset returns to their
 * built-in state. The shared AudioInLogicInfo record is kept in the same way.
 */
#include "settings/UISoundEffect.h"

#include "boot/config/ConfigManager.h"
#include "core/Logger.h"
#include "engine/scene/GameObject.h"

namespace settings {

// Supplies the player's class, counted from 1, which selects the entry in lists of several names.
core::Hook<std::optional<int32_t>()> UISoundEffect::playerClass{"UISoundEffect::playerClass"};
namespace {

// Stands in as the default until a record with ID 0 is loaded, so objects with the default tag
// have a click sound without any config.
std::shared_ptr<UISoundEffect> BuiltInDefault() {
    auto r = std::make_shared<UISoundEffect>();
    r->tag = UISoundEffect::TAG_DEFAULT;
    r->onPointerClick = std::vector<std::string>{"audio_ui_button_click"};
    return r;
}

}  // namespace

// One shared object answers all failed lookups, so a change to it would show up in each of them.
const std::shared_ptr<UISoundEffect>& UISoundEffect::empty() {
    static const std::shared_ptr<UISoundEffect> record = [] {
        auto r = std::make_shared<UISoundEffect>();
        r->ID = -1;
        r->isEmpty = true;
        return r;
    }();
    return record;
}

std::shared_ptr<UISoundEffect>& UISoundEffect::defaultConfig() {
    static std::shared_ptr<UISoundEffect> record = BuiltInDefault();
    return record;
}

std::unordered_map<std::string, std::shared_ptr<UISoundEffect>>& UISoundEffect::Sounds() {
    static std::unordered_map<std::string, std::shared_ptr<UISoundEffect>> map;
    return map;
}

std::shared_ptr<UISoundEffect> UISoundEffect::GetSound(const std::string& tag, const std::string& element) {
    auto& map = Sounds();
    // The most specific key wins: tag and element first, even for the default tag, then the
    // default record or the tag alone. Tag "Button" with element "Close" looks for "Button:Close"
    // and then for "Button".
    if (!element.empty()) {
        if (auto it = map.find(tag + ":" + element); it != map.end()) return it->second;
    }
    if (tag == TAG_DEFAULT) return defaultConfig() ? defaultConfig() : empty();
    if (auto it = map.find(tag); it != map.end()) return it->second;
    return empty();
}

std::shared_ptr<UISoundEffect> UISoundEffect::GetSound(const std::shared_ptr<engine::GameObject>& target) {
    if (!target || target->tag().empty()) return empty();
    return GetSound(target->tag(), target->name());
}

std::optional<std::string> UISoundEffect::GetSound(const Names& list) {
    if (!list || list->empty()) return std::nullopt;
    // A single name serves all classes, so the class is not asked for. With several names and no
    // known class, nothing is played.
    if (list->size() == 1) return list->front();
    const auto proto = playerClass();
    if (!proto) return std::nullopt;
    // Classes count from 1 and the list from 0: class 2 takes the second name.
    return GetSound(list, *proto - 1);
}

std::optional<std::string> UISoundEffect::GetSound(const Names& list, int32_t proto) {
    if (!list || list->empty()) return std::nullopt;
    if (list->size() == 1) return list->front();
    // A class beyond the end of the list has no sound; it does not fall back to the first name.
    if (proto < 0 || static_cast<size_t>(proto) >= list->size()) return std::nullopt;
    return (*list)[static_cast<size_t>(proto)];
}

// The pointer leads into this record, so the caller has to keep the record alive while using it.
// Null means that the kind has no list, which differs from a list without names.
const UISoundEffect::Names* UISoundEffect::ListOf(engine::EventInterfaceTypes kind) const {
    using K = engine::EventInterfaceTypes;
    switch (kind) {
        case K::PointerEnter: return &onPointerEnter;
        case K::PointerExit: return &onPointerExit;
        case K::PointerDown: return &onPointerDown;
        case K::PointerUp: return &onPointerUp;
        case K::PointerClick: return &onPointerClick;
        case K::BeginDrag: return &onBeginDrag;
        case K::InitializePotentialDrag: return &onInitializePotentialDrag;
        case K::Drag: return &onDrag;
        case K::EndDrag: return &onEndDrag;
        case K::Drop: return &onDrop;
        case K::Scroll: return &onScroll;
        case K::UpdateSelected: return &onUpdateSelected;
        case K::Select: return &onSelect;
        case K::Deselect: return &onDeselect;
        case K::Move: return &onMove;
        case K::Submit: return &onSubmit;
        case K::Cancel: return &onCancel;
        default: return nullptr;
    }
}

void UISoundEffect::OnLoad() {
    // InitializeOnce reads this flag to keep a record without a tag out of the map, where it could
    // not be looked up properly.
    isEmpty = tag.empty();
    if (isEmpty)
        core::Logger::LogWarning(
            "UISoundEffect::Initialize: Invalid UISoundEffect config [{0}], tag can not be null or empty", ID);
}

void UISoundEffect::InitializeOnce() {
    // Later records of one key replace earlier ones; keys of an earlier load stay.
    auto& map = Sounds();
    for (const auto& record : boot::ConfigManager::GetAll<UISoundEffect>()) {
        if (!record) continue;
        // This comes before the isEmpty check, so the record with ID 0 becomes the default even
        // when its tag is empty.
        if (record->ID == 0) defaultConfig() = record;
        if (record->isEmpty) continue;
        map[record->element.empty() ? record->tag : record->tag + ":" + record->element] = record;
    }
}

// Records already handed out stay valid through their shared pointers; only new lookups see the
// change.
void UISoundEffect::Reset() {
    Sounds().clear();
    defaultConfig() = BuiltInDefault();
}

std::shared_ptr<AudioInLogicInfo>& AudioInLogicInfo::Shared() {
    static std::shared_ptr<AudioInLogicInfo> record = std::make_shared<AudioInLogicInfo>();
    return record;
}

// This refers to the shared slot itself, so a kept reference shows the record of a later load,
// while a copied pointer keeps the old one.
const std::shared_ptr<AudioInLogicInfo>& AudioInLogicInfo::audioConst() { return Shared(); }

void AudioInLogicInfo::InitializeOnce() {
    // Only the record with ID 0 holds the constants. It is fetched from the config manager to get
    // a shared pointer to it; if that finds none, the current record stays.
    if (ID != 0) return;
    if (auto self = boot::ConfigManager::Get<AudioInLogicInfo>(0)) Shared() = self;
}

void AudioInLogicInfo::Reset() { Shared() = std::make_shared<AudioInLogicInfo>(); }

}  // namespace settings
