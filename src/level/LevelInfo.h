#pragma once
// The level config record and the level loads of the game lifecycle (core::Game::LoadLevel,
// bound by level::RegisterLevel). The config table (lookup by ID and by name) and the level
// loader plug in through the hooks.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "core/EnumNames.h"
#include "core/Hook.h"
#include "core/LogicClass.h"

namespace level {

class LevelInfo : public boot::ConfigItem {
public:
#define LevelInfo_LevelType_LIST(X) X(Normal, 0) X(PVE, 1) X(PVP, 2)
    CORE_ENUM_IN_CLASS(LevelType, int32_t, LevelInfo_LevelType_LIST)

    LevelType type = LevelType::Normal;
    int32_t timeLimit = 0;  // ms
    std::string name;
    std::optional<std::vector<std::string>> maps;
    std::string script;  // the level class's name in the name registry
    std::string loadingWindow;
    std::optional<std::vector<std::string>> preloadAssets;
    std::vector<std::string> validMaps;  // derived by OnLoad

    template <class V>
    void Fields(V& v) {
        ConfigItem::Fields(v);
        v("type", type);
        v("timeLimit", timeLimit);
        v("name", name);
        v("maps", maps);
        v("script", script);
        v("loadingWindow", loadingWindow);
        v("preloadAssets", preloadAssets);
        v("validMaps", validMaps);
    }

    std::shared_ptr<boot::ConfigItem> Clone() const override { return std::make_shared<LevelInfo>(*this); }
    // The usable maps (the fallback scene when there is none) and the base level class when no script is named.
    void OnLoad() override;

    // One of the valid map names (at random among several), or "" for a record that was never loaded.
    std::string SelectMap() const;

    // Config lookups, bound by the level table's registration.
    static core::Hook<const LevelInfo*(int32_t id)> findById;
    static core::Hook<const LevelInfo*(const std::string& name)> findByName;
};

class LevelInfos : public boot::ConfigOf<LevelInfo> {};

// Loading-screen tips; the record with ID 0 supplies the tip the default loading window shows.
class LoadingInfo : public boot::ConfigItem {
public:
    std::string scene;  // carried in the record, not read by the client
    std::optional<std::vector<std::string>> infos;

    template <class V>
    void Fields(V& v) {
        ConfigItem::Fields(v);
        v("scene", scene);
        v("infos", infos);
    }

    std::shared_ptr<boot::ConfigItem> Clone() const override { return std::make_shared<LoadingInfo>(*this); }
    // Absent tips become one empty text; the record with ID 0 becomes the default record.
    void Initialize() override;

    // One tip at random, "" without any.
    std::string RandomInfo() const;
    static std::string SelectRandomInfo();
    // The record that supplies tips: built in (ID 0, one empty tip) until the tables are initialised.
    static const LoadingInfo& defaultInfo();
    static void ResetDefault();
};

class LoadingInfos : public boot::ConfigOf<LoadingInfo> {};

struct LevelLoader {
    // Level::Load and Level::LoadAsync: (level object name, map, class, loading window, record).
    static core::Hook<void(const std::string&, const std::string&, const core::LogicClass&, const std::string&,
                           const LevelInfo&)>
        load;
    // Game::GoHome: the configured home level, asynchronously.
    static core::Hook<void()> goHome;
    static core::Hook<std::shared_ptr<void>(const std::string&, const std::string&, const core::LogicClass&,
                                            const std::string&, const LevelInfo&)>
        loadAsync;

    // The game's loads: by record (one of its maps, its class from the name registry, its loading
    // window), by ID and by name through the config lookups; each logs what is missing.
    static std::shared_ptr<void> LoadLevel(const LevelInfo* info, bool async);
    static std::shared_ptr<void> LoadLevel(int32_t levelID, bool async);
    static void LoadLevel(std::string_view name, bool async);
};

}  // namespace level
