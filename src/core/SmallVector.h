/*
 * Keeps the values in one of two places that share the same bytes, an inline array or a heap
 * block, and capacity_ alone tells which one is live. Adding values goes through Reserve, which
 * copies them to a larger block when the room runs out, leaving earlier pointers and iterators
 * dangling. Removing values just lowers size_, so a list that has reached the heap stays there
 * until it is moved from, move-assigned or destroyed. Copies duplicate the values, while a move
 * hands over the heap block or copies the inline bytes.
 */
#pragma once
// A list of plain values that keeps its first few inside itself and goes to the heap only past them.
//
// Config records hold hundreds of thousands of short number lists (rewards, ids, ranges); as std::vector each one was
// an allocation at load and a free at the next, most of what making the records cost. SmallVector<T> is the size of
// a std::vector and holds up to 16 bytes of values in place. It reads like a vector (size, [], range-for, data) and
// converts to and from std::vector<T> where code wants one.
#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace core {

template <class T>
class SmallVector {
    // Values are copied with memcpy and memmove and dropped without a destructor call, which only
    // trivial types allow.
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_default_constructible_v<T>,
                  "SmallVector holds plain values only");
    // The size limit keeps kInline at 1 or more; the alignment limit keeps T from raising the
    // union's alignment above a pointer's.
    static_assert(sizeof(T) <= 16 && alignof(T) <= alignof(T*));

public:
    // Rounds down: four 4-byte values, two 8-byte ones, or a single 12-byte one with 4 bytes left
    // unused.
    static constexpr std::size_t kInline = 16 / sizeof(T);

    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T&;
    using const_reference = const T&;
    using pointer = T*;
    using const_pointer = const T*;
    using iterator = T*;
    using const_iterator = const T*;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    SmallVector() noexcept {}
    explicit SmallVector(std::size_t n, const T& value = T{}) { assign(n, value); }
    SmallVector(std::initializer_list<T> values) { assign(values.begin(), values.end()); }
    // The iterator constraint keeps integers out, so SmallVector<int>(3, 7) reaches the count
    // constructor and holds 7, 7, 7.
    template <std::input_iterator It>
    SmallVector(It first, It last) {
        assign(first, last);
    }
    SmallVector(const std::vector<T>& values) { assign(values.data(), values.data() + values.size()); }
    SmallVector(const SmallVector& other) { assign(other.begin(), other.end()); }
    SmallVector(SmallVector&& other) noexcept { Take(other); }
    ~SmallVector() { Free(); }

    SmallVector& operator=(const SmallVector& other) {
        if (this != &other) assign(other.begin(), other.end());
        return *this;
    }
    SmallVector& operator=(SmallVector&& other) noexcept {
        if (this != &other) {
            // Take overwrites heap_ without releasing it, so the old block has to go first.
            Free();
            Take(other);
        }
        return *this;
    }
    SmallVector& operator=(std::initializer_list<T> values) {
        assign(values.begin(), values.end());
        return *this;
    }
    SmallVector& operator=(const std::vector<T>& values) {
        assign(values.data(), values.data() + values.size());
        return *this;
    }

    operator std::vector<T>() const { return std::vector<T>(begin(), end()); }

    void assign(std::size_t n, const T& value) {
        size_ = 0;
        Reserve(n);
        std::fill_n(data(), n, value);
        size_ = static_cast<uint32_t>(n);
    }
    template <std::input_iterator It>
    void assign(It first, It last) {
        if constexpr (std::contiguous_iterator<It> && std::is_same_v<std::remove_cv_t<std::iter_value_t<It>>, T>) {
            const auto n = static_cast<std::size_t>(last - first);
            // With size_ at 0, Reserve has no old values to copy. A part of this list is never
            // longer than its capacity, so for such a source Reserve keeps the block and first
            // stays valid.
            size_ = 0;
            Reserve(n);
            // memmove: the values may be this list's own (a part of it assigned to it).
            if (n > 0) std::memmove(data(), std::to_address(first), n * sizeof(T));
            size_ = static_cast<uint32_t>(n);
        } else {
            clear();
            // Values of another type, or from storage that is not contiguous, are converted and
            // appended one by one, growing on the way.
            for (; first != last; ++first) push_back(static_cast<T>(*first));
        }
    }
    void assign(std::initializer_list<T> values) { assign(values.begin(), values.end()); }
    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    std::size_t capacity() const noexcept { return capacity_; }
    static constexpr std::size_t max_size() noexcept { return std::numeric_limits<uint32_t>::max(); }

    T* data() noexcept { return OnHeap() ? heap_ : inline_; }
    const T* data() const noexcept { return OnHeap() ? heap_ : inline_; }
    iterator begin() noexcept { return data(); }
    iterator end() noexcept { return data() + size_; }
    const_iterator begin() const noexcept { return data(); }
    const_iterator end() const noexcept { return data() + size_; }
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }
    reverse_iterator rbegin() noexcept { return reverse_iterator(end()); }
    reverse_iterator rend() noexcept { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const noexcept { return const_reverse_iterator(begin()); }

    T& operator[](std::size_t i) noexcept { return data()[i]; }
    const T& operator[](std::size_t i) const noexcept { return data()[i]; }
    T& at(std::size_t i) {
        if (i >= size_) throw std::out_of_range("SmallVector::at");
        return data()[i];
    }
    const T& at(std::size_t i) const {
        if (i >= size_) throw std::out_of_range("SmallVector::at");
        return data()[i];
    }
    T& front() noexcept { return data()[0]; }
    const T& front() const noexcept { return data()[0]; }
    // Needs a non-empty list, as front and pop_back do: size_ is unsigned, so taking 1 from 0
    // wraps around.
    T& back() noexcept { return data()[size_ - 1]; }
    const T& back() const noexcept { return data()[size_ - 1]; }

    void reserve(std::size_t n) { Reserve(n); }
    void clear() noexcept { size_ = 0; }
    void resize(std::size_t n, const T& value = T{}) {
        if (n > size_) {
            // value may refer to an element of this list, in a block that Reserve is about to
            // free.
            const T copy = value;
            Reserve(n);
            std::fill(data() + size_, data() + n, copy);
        }
        size_ = static_cast<uint32_t>(n);
    }
    void push_back(const T& value) {
        const T copy = value;  // value may be one of ours, moved by the growth
        if (size_ == capacity_) Reserve(Grown(size_ + 1));
        data()[size_++] = copy;
    }
    T& emplace_back(const T& value = T{}) {
        push_back(value);
        return back();
    }
    void pop_back() noexcept { --size_; }
    iterator insert(const_iterator pos, const T& value) {
        // Kept as an index because a reallocation below makes pos dangle.
        const auto at = static_cast<std::size_t>(pos - begin());
        const T copy = value;
        if (size_ == capacity_) Reserve(Grown(size_ + 1));
        T* d = data();
        // Opens a gap from the end side: with 3 values and at = 1, the 2 values at indexes 1 and 2
        // move to 2 and 3. Inserting at end() moves nothing.
        std::memmove(d + at + 1, d + at, (size_ - at) * sizeof(T));
        d[at] = copy;
        ++size_;
        return d + at;
    }
    iterator erase(const_iterator pos) { return erase(pos, pos + 1); }
    iterator erase(const_iterator first, const_iterator last) {
        const auto from = static_cast<std::size_t>(first - begin());
        const auto to = static_cast<std::size_t>(last - begin());
        T* d = data();
        // Closes the gap: erasing indexes 1 to 3 (exclusive) of 1, 2, 3, 4, 5 moves 5 - 3 = 2
        // values down and leaves 1, 4, 5. The result points at the value after the removed ones,
        // or at end().
        std::memmove(d + from, d + to, (size_ - to) * sizeof(T));
        size_ -= static_cast<uint32_t>(to - from);
        return d + from;
    }

    friend bool operator==(const SmallVector& a, const SmallVector& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend auto operator<=>(const SmallVector& a, const SmallVector& b) {
        // A list that is a prefix of another sorts before it, so 1, 2 is less than 1, 2, 0.
        // Capacity plays no part.
        return std::lexicographical_compare_three_way(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    bool OnHeap() const noexcept { return capacity_ > kInline; }

    // Makes the first heap block at least twice the inline room: for 4-byte values the fifth push
    // asks for max(5, 8) = 8. The ninth asks for 9, and the doubling in Reserve gives 16.
    static std::size_t Grown(std::size_t needed) { return std::max(needed, std::size_t{2} * kInline); }

    // Room for n values, the first size_ kept.
    void Reserve(std::size_t n) {
        if (n <= capacity_) return;
        if (n > max_size()) throw std::length_error("SmallVector: too many values");
        // Doubles so that repeated appends reallocate rarely, capped at what the 32-bit capacity_
        // can hold. The result exceeds kInline, which is what marks the storage as heap.
        const std::size_t grown =
            std::max<std::size_t>(n, std::min<std::size_t>(max_size(), 2 * std::size_t{capacity_}));
        T* fresh = static_cast<T*>(::operator new(grown * sizeof(T)));
        // The copy must come before Free and before heap_ is written, since heap_ overlays the
        // first inline values. If the allocation above throws, the old storage is still intact.
        if (size_ > 0) std::memcpy(fresh, data(), size_ * sizeof(T));
        Free();
        heap_ = fresh;
        capacity_ = static_cast<uint32_t>(grown);
    }
    // Leaves size_ alone: Reserve relies on it surviving, and Take sets it anew.
    void Free() noexcept {
        if (OnHeap()) ::operator delete(heap_);
        capacity_ = kInline;
    }
    // Takes other's values and leaves it empty; this holds nothing.
    void Take(SmallVector& other) noexcept {
        size_ = other.size_;
        capacity_ = other.capacity_;
        if (other.OnHeap()) heap_ = other.heap_;
        else std::memcpy(inline_, other.inline_, size_ * sizeof(T));
        other.size_ = 0;
        // Back to inline capacity, so that other's destructor does not delete the block now owned
        // here.
        other.capacity_ = kInline;
    }

    uint32_t size_ = 0;
    // Either exactly kInline (inline_ is live) or greater (heap_ is live); it must change together
    // with heap_.
    uint32_t capacity_ = kInline;
    union {
        T inline_[kInline];
        T* heap_;
    };
};

}  // namespace core
