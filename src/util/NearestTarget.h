#pragma once
// The creature nearest to a source among all live creatures: in front, behind, or in front
// with behind as the fallback. Ties go to the creature visited last.
#include <limits>
#include <memory>

#include "core/ObjectManager.h"

namespace util {

struct NearestTargetFunctions {
    // sameCamp: 0 any creature, 1 other camps only, else the source's camp only.
    template <class C>
    static std::shared_ptr<C> SelectFrontNearestTarget(const std::shared_ptr<C>& source, double maxDistance,
                                                       int sameCamp) {
        return Search<C>(source, maxDistance, sameCamp, Side::Front).front;
    }
    template <class C>
    static std::shared_ptr<C> SelectBackNearestTarget(const std::shared_ptr<C>& source, double maxDistance,
                                                      int sameCamp) {
        return Search<C>(source, maxDistance, sameCamp, Side::Back).back;
    }
    // The front is preferred whatever frontFirst says, as the one caller expects.
    template <class C>
    static std::shared_ptr<C> SelectNearestTarget(const std::shared_ptr<C>& source, double maxDistance,
                                                  bool /*frontFirst*/, int sameCamp) {
        auto found = Search<C>(source, maxDistance, sameCamp, Side::Both);
        return found.front ? found.front : found.back;
    }

private:
    enum class Side { Front, Back, Both };
    template <class C>
    struct Found {
        std::shared_ptr<C> front, back;
    };
    template <class C>
    static Found<C> Search(const std::shared_ptr<C>& source, double maxDistance, int sameCamp, Side side) {
        Found<C> found;
        if (!source) return found;
        if (maxDistance <= 0) maxDistance = std::numeric_limits<double>::max();
        double bestFront = std::numeric_limits<double>::max(), bestBack = bestFront;
        core::ObjectManager::Foreach<C>([&](const std::shared_ptr<C>& c) {
            if (c == source) return true;
            const bool front = source->TargetInFront(*c);
            if ((side == Side::Front && !front) || (side == Side::Back && front)) return true;
            const double d = (c->position_ - source->position_).magnitude();
            double& best = front ? bestFront : bestBack;
            if (!(d < maxDistance) || d > best) return true;
            if (sameCamp == 1 && source->SameCampWith(*c)) return true;
            if (sameCamp != 0 && sameCamp != 1 && !source->SameCampWith(*c)) return true;
            best = d;
            (front ? found.front : found.back) = c;
            return true;
        });
        return found;
    }
};

}  // namespace util
