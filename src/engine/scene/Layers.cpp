/*
 * Keeps two process-wide tables, layer names indexed by number and a growing list of sorting
 * layers, and converts between names and numbers by linear search. Each table is a static inside
 * its accessor, filled on first use, so it is ready even for a call made during static
 * initialisation. Names are returned as copies, so later renaming does not disturb them.
 */
#include "engine/scene/Layers.h"

#include <array>
#include <vector>

namespace engine {

namespace {
std::array<std::string, 32> Defaults() {
    std::array<std::string, 32> n{};
    n[0] = "Default";
    n[5] = "UI";
    n[8] = "Model";
    n[9] = "Weapon";
    n[10] = "WeaponOff";
    n[11] = "Jewelry";
    n[12] = "Effect";
    n[13] = "EffectBuff";
    n[14] = "Ground";
    n[15] = "BGMTrigger";
    n[16] = "BGMListener";
    n[17] = "Dialog";
    n[18] = "PetNode";
    n[19] = "Awake";
    n[20] = "Character";
    n[21] = "Invisible";
    n[22] = "DarkMask";
    n[23] = "Soul";
    n[24] = "PvpNode";
    n[25] = "RankNode";
    n[27] = "MainNode";
    return n;
}

std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = Defaults();
    return names;
}

struct SortingLayer {
    std::string name;
    int id;
};

std::vector<SortingLayer>& Sorting() {
    static std::vector<SortingLayer> layers{{"Default", 0}, {"TopMost", 1}};
    return layers;
}
}  // namespace

std::string LayerNames::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return {};
    return Names()[static_cast<size_t>(layer)];
}

int LayerNames::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so without this test an empty name would match the first
    // of them, layer 1 by default.
    if (name.empty()) return -1;
    for (size_t i = 0; i < 32; ++i) {
        if (Names()[i] == name) return static_cast<int>(i);
    }
    return -1;
}

int32_t LayerNames::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto n : names) {
        const int layer = NameToLayer(n);
        // The unsigned shift keeps layer 31 well defined; "UI" and "Model" give 32 | 256 = 288 by
        // default.
        if (layer >= 0) mask |= 1u << layer;
    }
    return static_cast<int32_t>(mask);
}

void LayerNames::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer > 31) return;
    Names()[static_cast<size_t>(layer)] = std::move(name);
}

// Resets layer names only; added sorting layers stay.
void LayerNames::ResetToDefaults() { Names() = Defaults(); }

int SortingLayers::NameToID(std::string_view name) {
    for (const auto& l : Sorting()) {
        if (l.name == name) return l.id;
    }
    return 0;
}

std::string SortingLayers::IDToName(int id) {
    for (const auto& l : Sorting()) {
        if (l.id == id) return l.name;
    }
    return {};
}

int SortingLayers::Add(std::string name) {
    for (const auto& l : Sorting()) {
        if (l.name == name) return l.id;
    }
    // Entries are never removed, so the size is the next free ID: 2 for the first addition.
    const int id = static_cast<int>(Sorting().size());
    Sorting().push_back({std::move(name), id});
    return id;
}

}  // namespace engine
