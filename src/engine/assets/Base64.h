#pragma once
// Base64 (RFC 4648, with padding) for binary assets inside packed bundles.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::string EncodeBase64(std::span<const uint8_t> bytes);
// Whitespace is skipped; none on any other character outside the alphabet or a bad length.
std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text);

}  // namespace engine
