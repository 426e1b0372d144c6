#pragma once
// The utilities' shortcuts over message records (util::PacketCopyMethods), kept with the message
// layer they need rather than in util/ExtendedMethods: the copy of record arrays (the target's old
// records go back to their pools and it then holds fresh copies) and engine positions as protocol
// positions.
#include <memory>
#include <optional>
#include <vector>

#include "net/messages/Records.h"
#include "net/messages/RecordHelpers.h"

namespace util {

struct PacketCopyMethods {
    template <class T>
    static void CopyTo(const std::vector<std::shared_ptr<T>>& arr,
                       std::optional<std::vector<std::shared_ptr<T>>>& tar) {
        if (tar) {
            net::PacketObject::BackArray(*tar);
            tar->resize(arr.size());
        } else {
            tar.emplace(arr.size());
        }
        for (std::size_t i = 0; i < arr.size(); ++i) (*tar)[i] = arr[i] ? arr[i]->Clone() : nullptr;
    }
    template <class T>
    static void CopyTo(const std::vector<std::shared_ptr<T>>& arr, std::vector<std::shared_ptr<T>>& tar) {
        std::optional<std::vector<std::shared_ptr<T>>> held(std::move(tar));
        CopyTo(arr, held);
        tar = std::move(*held);
    }

    // A pooled position record in hundredths of a unit (halves to even); the caller owns it.
    static std::shared_ptr<net::Position> ToPPostion(const engine::Vector3& v) { return net::ToPPostion(v); }
    static engine::Vector3 ToVector3(const std::shared_ptr<net::Position>& pos) {
        return pos ? net::ToVector3(*pos) : engine::Vector3::zero();
    }
};

}  // namespace util
