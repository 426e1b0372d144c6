#pragma once
// A clip: a name and a length. Nothing is heard, so a clip read from a bundle keeps only what a source
// needs to time it; the samples stay unread.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/scene/Object.h"

namespace engine {

class AudioClip : public Object {
public:
    explicit AudioClip(std::string name = {}, float length = 1.0f) : name(std::move(name)), length(length) {}
    std::string name;
    float length = 1.0f;  // seconds

    // The clip of a RIFF/WAVE file, its length from the data size and the format's bytes per second;
    // none, with the reason in `error`, when the bytes are no such file.
    static std::shared_ptr<AudioClip> FromWave(std::string name, std::span<const uint8_t> bytes,
                                               std::string* error = nullptr);
};

}  // namespace engine
