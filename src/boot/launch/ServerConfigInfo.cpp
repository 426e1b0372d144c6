#include "boot/launch/ServerConfigInfo.h"

#include "core/Logger.h"
#include "core/Root.h"
#include "core/text/Format.h"
#include "engine/assets/AssetObject.h"
#include "engine/assets/Resources.h"
#include "util/Parse.h"

namespace boot {

using core::Logger;

namespace {

// The loopback default; a setting so a build can point elsewhere.
const char* kDefaultHost = "127.0.0.1";

std::optional<std::vector<ServerConfigInfo>>& List() {
    static std::optional<std::vector<ServerConfigInfo>> list;
    return list;
}

ServerConfigInfo& Selected() {
    static ServerConfigInfo s = ServerConfigInfo::defaultServer();
    return s;
}

std::string TrimSpaces(std::string s) {
    size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
        s.replace(p, from.size(), to);
}

}  // namespace

ServerConfigInfo::ServerConfigInfo(int32_t id, std::string scheme, std::string host_, int32_t port_, std::string alias_,
                                   std::string comment_)
    : ID(id), host(std::move(host_)), port(port_), alias(std::move(alias_)), comment(std::move(comment_)),
      m_isHttp(!scheme.empty()) {
    if (m_isHttp) fullHost = scheme + host + (port == 80 ? "" : ":" + std::to_string(port)) + "/";
    else fullHost = host + ":" + std::to_string(port);
}

const ServerConfigInfo& ServerConfigInfo::defaultServer() {
    static const ServerConfigInfo s = [] {
        ServerConfigInfo d;
        d.ID = 0;
        d.host = kDefaultHost;
        d.port = 12345;
        d.comment = "#default server";
        return d;
    }();
    return s;
}

const std::vector<ServerConfigInfo>& ServerConfigInfo::servers() {
    static const std::vector<ServerConfigInfo> none;
    return List() ? *List() : none;
}

void ServerConfigInfo::LoadServerInfos() {
    auto asset = engine::Resources::Load<engine::TextAsset>("internal_servers");
    std::optional<std::string> text;
    if (asset) {
        text = asset->text();
        engine::Resources::UnloadAsset(asset);
    }
    LoadServerInfos(text);
}

void ServerConfigInfo::LoadServerInfos(const std::optional<std::string>& resource) {
    auto& list = List();
    list.emplace();
    std::vector<std::string> lines;
    if (resource) {
        std::string text = *resource;
        ReplaceAll(text, "\r\n", "\n");
        lines = util::ParseFunctions::ParseString<std::string>(text, false, "\n");
    }
    if (lines.empty()) {
        Logger::LogError("Could not load servers, load <b>[Resources/internal_servers.text]</b> failed.");
    } else {
        for (const auto& raw : lines) {
            std::string line = TrimSpaces(raw);
            if (line.empty() || line[0] == '#') continue;
            std::string comment;
            if (size_t hash = line.rfind('#'); hash != std::string::npos) {
                comment = line.substr(hash);
                line = line.substr(0, hash);
                line.erase(line.find_last_not_of(' ') + 1);
            }
            auto pieces = util::ParseFunctions::ParseString<std::string>(line, false, " ");
            if (pieces.size() < 2) {
                Logger::LogError("Invalid server config info <color=#00DDFF><b>[{0}]</b></color>", raw);
                continue;
            }
            const int32_t id = util::ParseFunctions::Parse<int32_t>(pieces[0]);
            if (id < 1) {
                Logger::LogError(
                    "Invalid server config info <color=#00DDFF><b>[{0}]</b></color>, invalid id <color=#00DDFF><b>[{1}]</b></color>.",
                    raw, pieces[0]);
                continue;
            }
            std::string address = pieces[1];
            std::string scheme = address.starts_with("http://")    ? "http://"
                                 : address.starts_with("https://") ? "https://"
                                                                   : "";
            while (!address.empty() && address.back() == '/') address.pop_back();
            if (!scheme.empty()) ReplaceAll(address, scheme, "");
            auto parts = util::ParseFunctions::ParseString<std::string>(address, false, ":");
            if (parts.empty() || parts.size() > 2) {
                Logger::LogError(
                    "Invalid server config info <color=#00DDFF><b>[{0}]</b></color>, invalid host <color=#00DDFF><b>[{1}]</b></color>.",
                    raw, pieces[1]);
                continue;
            }
            const int32_t port =
                parts.size() == 2 ? util::ParseFunctions::Parse<int32_t>(parts[1]) : (scheme.empty() ? 0 : 80);
            if (port < 1 || port > 65535) {
                Logger::LogError(
                    "Invalid server config info <color=#00DDFF><b>[{0}]</b></color>, invalid port <color=#00DDFF><b>[{1}]</b></color>",
                    raw, parts.size() == 2 ? parts[1] : std::to_string(port));
                continue;
            }
            for (auto it = list->begin(); it != list->end(); ++it) {
                if (it->ID == id) {
                    Logger::LogWarning("Duplicated server config <color=#00DDFF><b>[{0}]</b></color>, use newer one.",
                                       line);
                    list->erase(it);
                    break;
                }
            }
            list->emplace_back(id, scheme, parts[0], port, pieces.size() > 2 ? pieces[2] : "", comment);
        }
        if (list->empty()) {
            Logger::LogError("Load 0 servers, load <b>[Resources/internal_servers.text]</b> is empty.");
        } else {
            std::string text;
            for (const auto& s : *list) text += s.ToString("{0}\t{1}\t{2}\t{3}") + "\n";
            Logger::LogDetail("Server List:\n{0}", text);
        }
    }
    core::Root::UpdateServerInfo();
}

std::optional<ServerConfigInfo> ServerConfigInfo::Get(int32_t id) {
    if (id == 0) return defaultServer();
    if (!List()) return std::nullopt;
    for (const auto& s : *List())
        if (s.ID == id) return s;
    return std::nullopt;
}

void ServerConfigInfo::CopyFrom(const ServerConfigInfo* other) {
    if (other) *this = *other;
}

std::string ServerConfigInfo::ToString() const {
    return util::FormatFunctions::Format("{0} {1}{2}{3}", ID, fullHost, alias.empty() ? "" : " " + alias,
                                         comment.empty() ? "" : " " + comment);
}

std::string ServerConfigInfo::ToString(const std::string& format) const {
    return util::FormatFunctions::Format(format, ID, fullHost, alias, comment);
}

void ServerConfigInfo::InstallRootHook() { core::Root::updateServerInfo.Set(&ServerConfigInfo::SelectRecord); }

const ServerConfigInfo& ServerConfigInfo::selected() { return Selected(); }

void ServerConfigInfo::Reset() {
    List().reset();
    Selected() = defaultServer();
}

std::string ServerConfigInfo::SelectRecord(int32_t id) {
    auto record = Get(id);
    Selected() = record ? *record : defaultServer();
    Selected().ID = id;
    return Selected().ToString();
}

}  // namespace boot
