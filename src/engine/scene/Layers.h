#pragma once
// The project's 32 layer names and its sorting layers, with conversions.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerNames {
public:
    // "" for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    // The OR of 1 << layer for each known name (unknown names add nothing).
    static int32_t GetMask(std::initializer_list<std::string_view> names);
    // Project set-up: names a layer (0..31); other numbers are ignored.
    static void SetLayerName(int layer, std::string name);
    static void ResetToDefaults();
};

class SortingLayers {
public:
    // The sorting layer's ID; 0 ("Default") for an unknown name.
    static int NameToID(std::string_view name);
    // "" for an unknown ID.
    static std::string IDToName(int id);
    // Project set-up: adds a sorting layer (or returns the ID it has).
    static int Add(std::string name);
};

}  // namespace engine
