#pragma once
// The bordlands map: it loads the map's assets, asks the bordlands module to create the scene's monsters and
// other players from its records, opens the bordlands window, makes the own avatar the pad-driven walker and
// reports the own position every 3 seconds of real time while it changes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "level/Level_3DClick.h"

namespace bordlands {

class BordlandsCreature;

class Level_Bordlands : public level::Level_3DClick {
public:
    static constexpr const char* kName = "level_bordlands";

    std::shared_ptr<BordlandsCreature> selfWalker() const { return m_selfWalker.lock(); }

    std::vector<std::string> BuildPreloadAssets() override;
    bool WaitBeforeLoadComplete() override;
    void OnLoadComplete() override;
    void OnUpdate(int32_t diff) override;
    void OnDestroy() override;
    void PoolReset() override;

private:
    std::weak_ptr<BordlandsCreature> m_selfWalker;
};

}  // namespace bordlands
