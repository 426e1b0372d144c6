#include "boot/launch/URLs.h"

#include <optional>

#include "boot/launch/ServerConfigInfo.h"
#include "boot/launch/Updater.h"
#include "core/Logger.h"
#include "core/text/Format.h"

namespace boot {

using core::Logger;

namespace {

struct UrlState {
    std::string base = "http://127.0.0.1:8087/";
    std::string versionUrl, downloadUrl, assetUrl, avatarUrl;
    std::optional<std::string> version, download, asset, avatar;
    UrlState() { Templates(); }
    void Templates() {
        versionUrl = base + "{0}";
        downloadUrl = base + "download/";
        assetUrl = base + "{0}assets/";
        avatarUrl = base + "{0}assets/Avatars/";
        version.reset();
        download.reset();
        asset.reset();
        avatar.reset();
    }
};

UrlState& S() {
    static UrlState s;
    return s;
}

const std::string& Lazy(std::optional<std::string>& slot, const std::string& templ, const std::string& arg) {
    if (!slot) slot = util::FormatFunctions::Format(templ, arg);
    return *slot;
}

bool Blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

// A server may only point the client at web addresses, never at local files or other schemes.
bool Accepted(const std::string& address, const char* what) {
    std::string scheme = address.substr(0, address.find(':'));
    for (char& c : scheme)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    const bool web = (scheme == "http" || scheme == "https") && address.compare(scheme.size(), 3, "://") == 0 &&
                     address.size() > scheme.size() + 3;
    if (!web)
        Logger::LogError("URLs::OverrideUrls: {0} server [{1}] refused: only http and https addresses are accepted",
                         what, address);
    return web;
}

}  // namespace

const std::string& URLs::baseAddress() { return S().base; }

void URLs::Reset() { S() = UrlState{}; }

void URLs::SetBaseAddress(const std::string& base) {
    S().base = base.empty() || base.back() == '/' ? base : base + "/";
    S().Templates();
}

std::string URLs::alias() {
    const std::string& a = ServerConfigInfo::selected().alias;
    return a.empty() ? std::string() : a + "/";
}

std::string URLs::tag() { return alias() + std::to_string(Updater::build()) + "/"; }

const std::string& URLs::version() { return Lazy(S().version, S().versionUrl, alias()); }
const std::string& URLs::download() { return Lazy(S().download, S().downloadUrl, alias()); }
const std::string& URLs::asset() { return Lazy(S().asset, S().assetUrl, tag()); }
const std::string& URLs::avatar() { return Lazy(S().avatar, S().avatarUrl, tag()); }

void URLs::OverrideUrls(const std::string& downloadServer, const std::string& assetServer) {
    auto& s = S();
    if (!Blank(downloadServer) && Accepted(downloadServer, "download")) {
        s.download = downloadServer.back() == '/' ? downloadServer : downloadServer + "/";
        Logger::LogInfo("Override Download URL:[<color=#00DDFF><b>{0}</b></color>]", *s.download);
    }
    if (!Blank(assetServer) && Accepted(assetServer, "asset")) {
        const std::string server = assetServer.back() == '/' ? assetServer : assetServer + "/";
        s.version = server + tag();
        s.asset = server + tag() + "/assets/";
        s.avatar = server + tag() + "/assets/Avatars/";
        Logger::LogInfo("Override Version  URL:[<color=#00DDFF><b>{0}</b></color>]", *s.version);
        Logger::LogInfo("Override Asset    URL:[<color=#00DDFF><b>{0}</b></color>]", *s.asset);
        Logger::LogInfo("Override Avatar   URL:[<color=#00DDFF><b>{0}</b></color>]", *s.avatar);
    }
}

}  // namespace boot
