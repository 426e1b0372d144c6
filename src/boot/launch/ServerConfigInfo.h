#pragma once
// The server list: game and account-platform servers, read from the built-in resource "internal_servers".
// Line form: ID address [alias] [# comment], the address "host:port" or "http(s)://host[:port][/]".
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace boot {

class ServerConfigInfo {
public:
    ServerConfigInfo() = default;
    ServerConfigInfo(int32_t id, std::string scheme, std::string host, int32_t port, std::string alias,
                     std::string comment);

    int32_t ID = 0;
    std::string host;
    int32_t port = 0;
    std::string alias;
    std::string comment;
    std::string fullHost;
    bool isHttp() const { return m_isHttp; }

    static const ServerConfigInfo& defaultServer();
    static void LoadServerInfos();
    // Parses list text (what LoadServerInfos does with the resource); exposed for tests and tools.
    static void LoadServerInfos(const std::optional<std::string>& text);
    static std::optional<ServerConfigInfo> Get(int32_t id);
    static const std::vector<ServerConfigInfo>& servers();

    void CopyFrom(const ServerConfigInfo* other);
    std::string ToString() const;
    std::string ToString(const std::string& format) const;

    // The root's selected server: a copy made when the root selects an ID (hooked into core::Root).
    static void InstallRootHook();
    // Forgets the loaded list and the selected entry.
    static void Reset();
    static const ServerConfigInfo& selected();
    static std::string SelectRecord(int32_t id);

private:
    bool m_isHttp = false;
};

}  // namespace boot
