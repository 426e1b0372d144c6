/*
 * Publishes a local content folder over the HTTP server: each bundle directory is packed and
 * served under a hashed name, then the hash list, avatar list, version and update status follow.
 * The result pairs each bundle name with its served file name.
 */
#include "tools/DevContent.h"

#include <nlohmann/json.hpp>

#include "boot/assets/AssetManager.h"
#include "boot/launch/Updater.h"
#include "engine/assets/AssetBundle.h"
#include "util/Maths.h"

namespace tools {

namespace fs = std::filesystem;

std::optional<std::vector<std::pair<std::string, std::string>>> ServeDevContent(engine::LocalHttpServer& server,
                                                                                const DevContent& content,
                                                                                std::string& error) {
    // An empty alias gives "/", while alias "dev" gives "/dev/".
    const std::string base = "/" + (content.alias.empty() ? "" : content.alias + "/");
    const std::string assets = base + content.build + "/assets/" + content.platform + "/";
    std::vector<std::pair<std::string, std::string>> served;
    std::string hashList;
    // With an error code, a missing folder ends the loop at once instead of throwing; the check
    // after the loop reports it.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(content.data / "bundles", ec)) {
        if (!entry.is_directory()) continue;
        auto packed = engine::AssetBundle::Pack(entry.path());
        if (!packed) {
            error = "cannot pack " + entry.path().string();
            return std::nullopt;
        }
        const std::string name = entry.path().filename().string();
        // The file name hashes the bundle's name, the list entry its packed bytes: changed content
        // alters the hash but not the address.
        const std::string file = util::MathMethods::GetMD5(name);
        engine::LocalHttpServer::Reply reply = engine::LocalHttpServer::Reply::Text(200, *packed);
        reply.contentType = "application/octet-stream";
        server.Serve(assets + file, reply);
        hashList += util::MathMethods::GetMD5(*packed) + "|" + file + "\n";
        served.emplace_back(name, file);
    }
    if (ec || served.empty()) {
        error = "no bundles under " + (content.data / "bundles").string();
        return std::nullopt;
    }
    // Served only after the loop, when the list holds every bundle.
    server.Serve(assets + util::MathMethods::GetMD5(boot::AssetManager::hashFileName), 200, hashList);
    server.Serve(base + content.build + "/assets/Avatars/" + boot::Updater::kAvatarListFileName, 200, "");
    server.Serve(base + "version", 200, content.version);
    const nlohmann::json status = {{"code", 0},
                                   {"data",
                                    {{"status", content.status},
                                     {"white", false},
                                     {"message", content.message},
                                     {"lowest_version", "1.2.13.0"},
                                     {"latest_version", "1.2.13.514"},
                                     {"download_server", ""},
                                     {"asset_server", ""}}}};
    // This path is fixed: neither alias nor build goes into it.
    server.Serve("/res/update_info", 200, status.dump());
    return served;
}

}  // namespace tools
