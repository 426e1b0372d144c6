#pragma once
// UI sounds by configuration: a `UISoundEffect` record names, for the UI objects of one tag (and
// optionally one object name), the clips of each UI event kind and of being shown and hidden, and
// the channel they play on. `AudioInLogicInfo` names the clips feature code plays for common
// events; a built-in record serves until the table gives one with ID 0.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Hook.h"
#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "engine/ui/EventExecutor.h"
#include "settings/AudioManager.h"

namespace engine {
class GameObject;
}

namespace settings {

class UISoundEffect : public boot::ConfigItem {
public:
    using Names = std::optional<std::vector<std::string>>;
    static constexpr const char* TAG_DEFAULT = "Normal";
    static constexpr const char* TAG_WINDOW = "Window";

    bool isEmpty = false;
    std::string tag;
    std::string element;  // empty: the record covers the whole tag
    AudioTypes type = AudioTypes::Sound;
    bool override = false;  // voice and music: restart one still playing when asked again
    Names onEnable, onDisable;
    Names onPointerEnter, onPointerExit, onPointerDown, onPointerUp, onPointerClick, onInitializePotentialDrag,
        onBeginDrag, onDrag, onEndDrag, onDrop, onScroll, onUpdateSelected, onSelect, onDeselect, onMove, onSubmit,
        onCancel;

    // The player's class, counted from 1; none before the player's data. Bound by the player module.
    static core::Hook<std::optional<int32_t>()> playerClass;

    // Returned when nothing matches: ID -1, no tag, no lists.
    static const std::shared_ptr<UISoundEffect>& empty();
    // The record of objects tagged "Normal": built in (a click plays "audio_ui_button_click")
    // until the table has a record with ID 0.
    static std::shared_ptr<UISoundEffect>& defaultConfig();

    // The record of tag + ":" + element, else "Normal"'s default or the tag's own, else empty.
    static std::shared_ptr<UISoundEffect> GetSound(const std::string& tag, const std::string& element);
    // The same for a scene object's tag and name; empty for no object or an empty tag.
    static std::shared_ptr<UISoundEffect> GetSound(const std::shared_ptr<engine::GameObject>& target);
    // One clip of a list: a single entry for everyone, else the entry of the player's class.
    static std::optional<std::string> GetSound(const Names& list);
    // One clip of a list by a zero-based index (a single entry for every index).
    static std::optional<std::string> GetSound(const Names& list, int32_t proto);

    // The list of a UI event kind; none for Default and values outside the kinds.
    const Names* ListOf(engine::EventInterfaceTypes kind) const;

    void OnLoad() override;
    void InitializeOnce() override;

    // Map and default back to their start (tests only).
    static void Reset();

    template <class V>
    void Fields(V& v) {
        v("isEmpty", isEmpty);
        v("tag", tag);
        v("element", element);
        v("type", type);
        v("override", override);
        v("onEnable", onEnable);
        v("onDisable", onDisable);
        v("onPointerEnter", onPointerEnter);
        v("onPointerExit", onPointerExit);
        v("onPointerDown", onPointerDown);
        v("onPointerUp", onPointerUp);
        v("onPointerClick", onPointerClick);
        v("onInitializePotentialDrag", onInitializePotentialDrag);
        v("onBeginDrag", onBeginDrag);
        v("onDrag", onDrag);
        v("onEndDrag", onEndDrag);
        v("onDrop", onDrop);
        v("onScroll", onScroll);
        v("onUpdateSelected", onUpdateSelected);
        v("onSelect", onSelect);
        v("onDeselect", onDeselect);
        v("onMove", onMove);
        v("onSubmit", onSubmit);
        v("onCancel", onCancel);
        ConfigItem::Fields(v);
    }

private:
    static std::unordered_map<std::string, std::shared_ptr<UISoundEffect>>& Sounds();
};

class UISoundEffects : public boot::ConfigOf<UISoundEffect> {};

class AudioInLogicInfo : public boot::ConfigItem {
public:
    std::string clickToSucc = "audio_ui_button_pay";
    std::string sliderToFull = "audio_ui_progress";
    std::string insoulToSucc = "audio_ui_doinsoul";
    std::string countDown = "audio_ui_countdown_5s";
    std::string cardOpen = "audio_ui_button_getreward";
    std::string upInsoulSucc = "audio_voc_ui_jingliu_work01";
    std::vector<std::string> upWeaStageSucc{"audio_voc_ui_jingliu_work02", "audio_voc_ui_jingliu_work03"};
    std::string enterStageSucc = "audio_ui_enterstage";
    std::vector<std::string> petTrain{"audio_voc_ui_xiao_chongwu01", "audio_voc_ui_xi_chongwu01", "XX",
                                      "audio_voc_ui_qiao_chongwu01", "audio_voc_ui_weila_chongwu01"};
    std::string petSummon = "audio_ui_snd_chongwu01";

    // The shared record feature code reads; never none.
    static const std::shared_ptr<AudioInLogicInfo>& audioConst();

    // Run for the table's first record: with ID 0 it becomes the shared record.
    void InitializeOnce() override;
    static void Reset();

    template <class V>
    void Fields(V& v) {
        v("clickToSucc", clickToSucc);
        v("sliderToFull", sliderToFull);
        v("insoulToSucc", insoulToSucc);
        v("countDown", countDown);
        v("cardOpen", cardOpen);
        v("upInsoulSucc", upInsoulSucc);
        v("upWeaStageSucc", upWeaStageSucc);
        v("enterStageSucc", enterStageSucc);
        v("petTrain", petTrain);
        v("petSummon", petSummon);
        ConfigItem::Fields(v);
    }

private:
    static std::shared_ptr<AudioInLogicInfo>& Shared();
};

class AudioInLogicInfos : public boot::ConfigOf<AudioInLogicInfo> {};

}  // namespace settings
