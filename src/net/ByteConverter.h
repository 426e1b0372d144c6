#pragma once
// Big-endian conversions between values and bytes: the byte order of every number on the wire.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace net {

namespace ByteConverter {

template <class T>
concept WireNumber = std::is_arithmetic_v<T> && !std::is_same_v<T, long double>;

// The unsigned integer of T's width that carries T's bits.
template <class T>
using BitsOf = std::conditional_t<
    sizeof(T) == 1, uint8_t,
    std::conditional_t<sizeof(T) == 2, uint16_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;

// The bits with their byte order reversed on a little-endian machine: big-endian either way.
template <class U>
inline U ToBigEndian(U bits) {
    if constexpr (std::endian::native == std::endian::big || sizeof(U) == 1) return bits;
    else if constexpr (sizeof(U) == 2) return static_cast<U>(__builtin_bswap16(bits));
    else if constexpr (sizeof(U) == 4) return static_cast<U>(__builtin_bswap32(bits));
    else return static_cast<U>(__builtin_bswap64(bits));
}

// Writes v's bytes, most significant first, at out (sizeof(T) bytes; bool is 1 or 0).
template <WireNumber T>
inline void Store(uint8_t* out, T v) {
    if constexpr (std::is_same_v<T, bool>) {
        out[0] = v ? 1 : 0;
    } else {
        const auto bits = ToBigEndian(std::bit_cast<BitsOf<T>>(v));
        std::memcpy(out, &bits, sizeof(T));
    }
}

// Reads a T from sizeof(T) bytes at in, most significant first (bool: any non-zero byte).
template <WireNumber T>
inline T Load(const uint8_t* in) {
    if constexpr (std::is_same_v<T, bool>) {
        return in[0] != 0;
    } else {
        BitsOf<T> bits;
        std::memcpy(&bits, in, sizeof(T));
        return std::bit_cast<T>(ToBigEndian(bits));
    }
}

template <WireNumber T>
std::vector<uint8_t> GetBytes(T v) {
    std::vector<uint8_t> out(sizeof(T));
    Store(out.data(), v);
    return out;
}
inline std::vector<uint8_t> GetBytes(char16_t v) { return GetBytes(static_cast<uint16_t>(v)); }

// Readers over an array or a byte list; the caller makes sure the bytes are there.
inline int16_t ToInt16(const std::vector<uint8_t>& b, std::size_t i) { return Load<int16_t>(b.data() + i); }
inline uint16_t ToUInt16(const std::vector<uint8_t>& b, std::size_t i) { return Load<uint16_t>(b.data() + i); }
inline char16_t ToChar(const std::vector<uint8_t>& b, std::size_t i) { return static_cast<char16_t>(ToUInt16(b, i)); }
inline int32_t ToInt32(const std::vector<uint8_t>& b, std::size_t i) { return Load<int32_t>(b.data() + i); }
inline uint32_t ToUInt32(const std::vector<uint8_t>& b, std::size_t i) { return Load<uint32_t>(b.data() + i); }
inline int64_t ToInt64(const std::vector<uint8_t>& b, std::size_t i) { return Load<int64_t>(b.data() + i); }
inline uint64_t ToUInt64(const std::vector<uint8_t>& b, std::size_t i) { return Load<uint64_t>(b.data() + i); }
inline float ToSingle(const std::vector<uint8_t>& b, std::size_t i) { return Load<float>(b.data() + i); }
inline double ToDouble(const std::vector<uint8_t>& b, std::size_t i) { return Load<double>(b.data() + i); }
inline bool ToBoolean(const std::vector<uint8_t>& b, std::size_t i) { return Load<bool>(b.data() + i); }

inline int64_t DoubleToInt64Bits(double v) { return std::bit_cast<int64_t>(v); }
inline double Int64BitsToDouble(int64_t v) { return std::bit_cast<double>(v); }
inline int32_t SingleToInt32Bits(float v) { return std::bit_cast<int32_t>(v); }
inline float Int32BitsToSingle(int32_t v) { return std::bit_cast<float>(v); }

// Appends v's bytes to the end of a byte list, most significant first.
template <WireNumber T>
void WriteBytes(std::vector<uint8_t>& list, T v) {
    std::size_t at = list.size();
    list.resize(at + sizeof(T));
    Store(list.data() + at, v);
}

// "0A-FF-10": upper-case hexadecimal pairs separated by "-".
std::string ToString(const std::vector<uint8_t>& bytes, std::size_t startIndex = 0);
std::string ToString(const std::vector<uint8_t>& bytes, std::size_t startIndex, std::size_t length);

}  // namespace ByteConverter

}  // namespace net
