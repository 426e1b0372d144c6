#pragma once
// Addresses on the update server: the version text, the client download page, the bundles and the avatars.
// Computed on first use from templates, the selected server's alias and the build number; the server status may
// replace them.
#include <string>

namespace boot {

class URLs {
public:
    // The default update server (scheme, host, port and a final "/"); a setting, so a build can point elsewhere.
    static const std::string& baseAddress();
    // Resets the templates to `base` and forgets the computed addresses (start-up, tests).
    static void SetBaseAddress(const std::string& base);

    static std::string alias();
    static std::string tag();
    static const std::string& version();
    static const std::string& download();
    static const std::string& asset();
    static const std::string& avatar();

    // An address that is not http or https is refused with an error line and leaves its addresses as they are.
    static void OverrideUrls(const std::string& downloadServer, const std::string& assetServer);
    // The built-in base address and templates again.
    static void Reset();
};

}  // namespace boot
