/*
 * Formats a byte range as hexadecimal text, with out-of-range requests shortened instead of
 * failing.
 */
#include "net/ByteConverter.h"

#include <algorithm>

namespace net::ByteConverter {

std::string ToString(const std::vector<uint8_t>& bytes, std::size_t startIndex) {
    return ToString(bytes, startIndex, bytes.size() > startIndex ? bytes.size() - startIndex : 0);
}

std::string ToString(const std::vector<uint8_t>& bytes, std::size_t startIndex, std::size_t length) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    if (startIndex >= bytes.size()) return text;
    // Subtracting from the size avoids an overflow of startIndex + length: for three bytes, start
    // 1 and length 10 leave 2, as in "FF-10".
    length = std::min(length, bytes.size() - startIndex);
    text.reserve(length * 3);
    for (std::size_t i = 0; i < length; ++i) {
        if (i) text += '-';
        uint8_t b = bytes[startIndex + i];
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

}  // namespace net::ByteConverter
