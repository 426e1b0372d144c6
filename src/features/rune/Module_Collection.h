#pragma once
// The rune codex of the collection window: one entry for every rune item type of the item table, grouped by suit,
// each marked once the server's rune history says the player has owned it. The same history reply reaches the
// rune module, which keeps its own gallery lists; the two share no data.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Module.h"
#include "core/PacketHandlers.h"

namespace net {
struct ScHistoryRunes;
}

namespace rune {

// One rune item type as the codex shows it.
class RuneData {
public:
    int32_t itemtypeId = 0;
    std::string itemName;
    int32_t descId = 0;
    int32_t subtype = 0;

    bool isOwnItem() const { return m_isOwnItem; }
    void isOwnItem(bool value) { m_isOwnItem = value; }
    const std::string& iconId() const { return m_iconId; }
    void iconId(std::string value) { m_iconId = std::move(value); }
    // The second mesh entry of the item record; empty when it has fewer.
    const std::string& fullImage() const { return m_fullImage; }
    void fullImage(std::string value) { m_fullImage = std::move(value); }
    uint16_t suite() const { return m_suite; }
    void suite(uint16_t value) { m_suite = value; }

    // Marks the entry owned when `id` is its type; never unmarks it.
    void SetHaveItem(int32_t id) {
        if (id == itemtypeId) m_isOwnItem = true;
    }

private:
    bool m_isOwnItem = false;
    std::string m_iconId;
    std::string m_fullImage;
    uint16_t m_suite = 0;
};

class Module_Collection : public core::ModuleOf<Module_Collection> {
public:
    static constexpr const char* PrepareDataForBigRune = "PrepareDataForBigRune";

    static std::vector<core::PacketHandlerInfo> PacketHandlers();

    // Builds the codex from the item table once; later calls keep it as it is.
    void InitRuneData();
    void SendHistoryRune();
    // The codex list: the first rune of each suit, in the order the suits are first met.
    const std::vector<std::shared_ptr<RuneData>>& GetUIRuneData() const { return m_RuneDataUI; }
    // Every rune of each suit, in table order.
    const std::map<uint16_t, std::vector<std::shared_ptr<RuneData>>>& RuneDataInfoList() const {
        return m_RuneDataInfoList;
    }
    void UpdateRuneData(int32_t id);

    void _Packet(net::ScHistoryRunes& p);

    void OnGameDataReset() override;
    void PoolReset() override;

private:
    std::map<uint16_t, std::vector<std::shared_ptr<RuneData>>> m_RuneDataInfoList;
    std::vector<std::shared_ptr<RuneData>> m_RuneDataUI;
};

}  // namespace rune
