#pragma once
// Lists that a running walk must not see move: a removal leaves a hole (a null entry) and the
// holes are dropped later, in one pass, when no walk is running.
#include <cstddef>
#include <utility>

namespace core {

// Drops the null entries of a list of pointers, keeping the order, and tells each kept
// entry its new position: place(entry, position).
template <class List, class Place>
void DropHoles(List& list, Place place) {
    std::size_t out = 0;
    for (auto& entry : list) {
        if (!entry) continue;
        place(*entry, out);
        if (&list[out] != &entry) list[out] = std::move(entry);
        ++out;
    }
    list.resize(out);
}

}  // namespace core
