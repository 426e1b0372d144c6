#pragma once
// The component on a level's scene root: it keeps the scene's cameras (under "cameras") fitted to the screen when
// the resolution changes, and sends the game home when the scene root goes outside a load.
#include <memory>

#include "core/Live.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentFields.h"

namespace level {

class Level;

class LevelBehavior : public engine::Component {
    ENGINE_COMPONENT(LevelBehavior)
public:
    LevelBehavior() = default;
    LevelBehavior(const LevelBehavior& o) : engine::Component(o) { engine::CopyOwnFields(*this, o); }
    template <class V>
    static void Fields(V& v) {
        v("canDestroyLevel", &LevelBehavior::canDestroyLevel, engine::kNotInTemplate);
    }

    std::shared_ptr<Level> level() const { return m_level.get(); }
    // A level that is not alive is refused with an error line; the old one stays.
    void level(const std::shared_ptr<Level>& value);
    bool canDestroyLevel = true;

    void FixCameras();
    // Set once the application quits: the scene torn down then does not send the game home.
    static inline bool quitting = false;
    void OnApplicationQuit() override { quitting = true; }

    void Awake() override;
    void OnDestroy() override;

private:
    core::Ref<Level> m_level;
};

}  // namespace level
