/*
 * Resolves weapons by item ID or weapon row and lists the assets they need. OnLoad prepares each
 * row's weapons, then InitializeOnce indexes them by item in a shared table. GetWeapon reads that
 * table first and falls back to the row, then to the empty weapon.
 */
#include "combat/action/WeaponInfo.h"

#include "boot/config/ConfigManager.h"
#include "combat/action/ListText.h"
#include "core/Logger.h"

namespace action {

namespace {

// Continues after the inserted text, so a replacement is not scanned again. An empty from would
// never end the loop.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
        s.replace(p, from.size(), to);
    return s;
}

}  // namespace

void WeaponInfo::Weapon::OnLoad(int32_t id) {
    weaponID = id;
    isEmpty = weaponItemId == 0;
}

std::vector<std::string> WeaponInfo::Weapon::GetAllAssets(std::vector<std::string> list) const {
    for (const auto& w : singleWeapons) {
        if (!w.model.empty()) list.push_back(w.model);
        if (w.effects)
            for (auto& e : SplitPieces(*w.effects, " ;")) list.push_back(std::move(e));
    }
    return list;
}

std::map<int32_t, std::shared_ptr<WeaponInfo::Weapon>>& WeaponInfo::itemHash() {
    static std::map<int32_t, std::shared_ptr<Weapon>> hash;
    return hash;
}

const std::shared_ptr<WeaponInfo>& WeaponInfo::empty() {
    static const std::shared_ptr<WeaponInfo> e = [] {
        auto w = std::make_shared<WeaponInfo>();
        w->name = "null";
        w->weapons.push_back(Weapon::empty());
        return w;
    }();
    return e;
}

void WeaponInfo::OnLoad() {
    // Nulls go first because the loop below and GetWeapon's use of front() rely on real entries.
    std::erase(weapons, nullptr);
    for (auto& w : weapons) w->OnLoad(ID);
}

void WeaponInfo::InitializeOnce() {
    auto& hash = itemHash();
    hash.clear();
    for (const auto& row : boot::ConfigManager::GetAll<WeaponInfo>()) {
        if (!row) continue;
        for (const auto& w : row->weapons) {
            // Item 0 marks an empty weapon and stays out of the table, so GetWeapon with item 0
            // falls through to the row's first weapon.
            if (!w || w->weaponItemId == 0) continue;
            if (hash.count(w->weaponItemId)) {
                core::Logger::LogError(
                    "WeaponInfo::InitializeOnce: Duplicated weapon: [itemID:{0}, weapon:{1}, type:{2}], ignore.",
                    w->weaponItemId, row->name, row->ID);
                continue;
            }
            hash[w->weaponItemId] = w;
        }
    }
}

std::shared_ptr<WeaponInfo::Weapon> WeaponInfo::GetWeapon(int32_t weaponID, int32_t itemID) {
    auto& hash = itemHash();
    if (auto it = hash.find(itemID); it != hash.end()) return it->second;
    auto row = boot::ConfigManager::Get<WeaponInfo>(weaponID);
    if (row && !row->weapons.empty()) return row->weapons.front();
    return Weapon::empty();
}

const std::vector<WeaponInfo::SingleWeapon>& WeaponInfo::GetSingleWeapons(int32_t weaponID, int32_t itemID) {
    // The reference points into a weapon kept alive by the table, its row or the shared empty one.
    return GetWeapon(weaponID, itemID)->singleWeapons;
}

// Gender 1 turns "win_nv_01" into "win_nan_01"; other values do the reverse. A name without either
// marker is returned unchanged.
std::string WeaponInfo::GetVictoryAnimation(int32_t weaponID, int32_t gender) {
    auto row = boot::ConfigManager::Get<WeaponInfo>(weaponID);
    if (!row || row->victoryCameraAnimation.empty()) return {};
    return gender == 1 ? Replace(row->victoryCameraAnimation, "_nv_", "_nan_")
                       : Replace(row->victoryCameraAnimation, "_nan_", "_nv_");
}

}  // namespace action
