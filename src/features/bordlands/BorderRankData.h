#pragma once
// One row of the bordlands personal rank: a rank position and the server's rank record of one player. The row
// refers to the record it was given; only SetRankData writes into it, and then into a rank-data record the row
// owns, never into the caller's.
#include <cstdint>
#include <memory>
#include <string>

#include "net/messages/Records.h"

namespace bordlands {

class BorderRankData {
public:
    BorderRankData(int32_t rank, std::shared_ptr<net::PNmlRankPlayer> data) : m_rank(rank), m_data(std::move(data)) {}

    int32_t rank() const { return m_rank; }
    void rank(int32_t value) { m_rank = value; }
    const std::shared_ptr<net::PNmlRankPlayer>& playerData() const { return m_data; }
    void playerData(std::shared_ptr<net::PNmlRankPlayer> data) { m_data = std::move(data); }

    uint64_t roleId() const { return m_data ? m_data->roleId : 0; }
    std::string name() const { return m_data ? m_data->name : std::string(); }
    uint32_t score() const { return validRankData() ? m_data->rankData->score : 0; }
    uint32_t money() const { return validRankData() ? m_data->rankData->money : 0; }
    bool validPlayerData() const { return m_data != nullptr; }
    bool validRankData() const { return m_data && m_data->rankData; }

    // Copies score and money into the row's own records, creating them when missing.
    void SetRankData(const net::PNmlRankData& data) {
        if (!m_data) m_data = net::PacketObject::Create<net::PNmlRankPlayer>();
        if (!m_data->rankData) m_data->rankData = net::PacketObject::Create<net::PNmlRankData>();
        m_data->rankData->score = data.score;
        m_data->rankData->money = data.money;
    }

private:
    int32_t m_rank = 0;
    std::shared_ptr<net::PNmlRankPlayer> m_data;
};

}  // namespace bordlands
