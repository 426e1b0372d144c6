/*
 * Moves one clip's clock each frame and counts its ends; Awake or a caller starts it through Play,
 * and FrameStep does the rest.
 */
#include "engine/scene/Animation.h"

namespace engine {

void Animation::Awake() {
    if (playAutomatically) Play();
}

bool Animation::Play() {
    if (!clip) return false;
    playing_ = true;
    time_ = 0.0f;
    ++playCount_;
    return true;
}

void Animation::FrameStep(float scaledDelta, float) {
    if (!playing_ || !clip) return;
    time_ += scaledDelta * speed;
    if (time_ < clip->length) return;
    // A long step can end several passes: length 1, time 0.5 and a step of 2 reach 2.5, which
    // gives two passes and leaves 0.5.
    int passes = 1;
    if (clip->loop && clip->length > 0.0f) {
        time_ -= clip->length;
        while (time_ >= clip->length) {
            time_ -= clip->length;
            ++passes;
        }
    } else {
        time_ = clip->length;
        playing_ = false;
    }
    endCount_ += passes;
    // The callback may destroy the object: nothing of this runs after it.
    if (onEnd) {
        const auto ended = clip;
        const auto tell = onEnd;
        for (int i = 0; i < passes; ++i) tell(*ended);
    }
}

}  // namespace engine
