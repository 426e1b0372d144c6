#pragma once
// The global overlay's module, as far as the client has it so far: the overlay's short
// message. The overlay window listens for "EventShowMessage" (param1 the text, param2 the
// duration in seconds, -1 for the overlay's own default).
#include <cstdint>
#include <string>
#include <vector>

#include "core/Module.h"

namespace global {

class Module_Global : public core::ModuleOf<Module_Global> {
public:
    static constexpr const char* EventShowMessage = "EventShowMessage";

    // Entry `index` of text table `text`, shown as the short message on the next frame.
    // Nothing when the table is missing (the text lookup logs it) or no global module exists.
    static void ShowMessageNextFrame(int32_t text, int32_t index, float duration);

    void OnRootUpdate(float diff) override;
    void PoolReset() override {
        m_pending.clear();
        ModuleOf::PoolReset();
    }

private:
    struct Pending {
        std::string text;
        float duration = 0.0f;
        int64_t frame = 0;  // the engine frame of the request; shown on a later one
    };
    std::vector<Pending> m_pending;
};

}  // namespace global
