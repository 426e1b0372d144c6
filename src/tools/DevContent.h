#pragma once
// The content of the local development server: the launch content of a data folder served over HTTP as the account
// platform's status and the update server (version text, asset hash list, bundles named by the MD5 of their names,
// an empty avatar list). apps/devserver serves it for local runs; the tests of the composed client serve the same.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/http/LocalHttpServer.h"

namespace tools {

struct DevContent {
    std::filesystem::path data = "data";  // holds bundles/, one folder per bundle
    std::string alias = "dev";
    std::string build = "514";
    std::string platform = "Android";
    std::string version = "1.2.13.0-1.2.13.514";
    int status = 0;  // the server status the client is told
    std::string message;
};

// Routes the content on `server` (before it starts). The served bundles as (bundle name, file name); none, with the
// reason in `error`, when the data folder has no bundle or one cannot be packed.
std::optional<std::vector<std::pair<std::string, std::string>>> ServeDevContent(engine::LocalHttpServer& server,
                                                                                const DevContent& content,
                                                                                std::string& error);

}  // namespace tools
