#pragma once

// The CRC-32 of the program's change detection and cache keys. It uses the reflected table of
// polynomial 0xEDB88320 and starts from all ones, but skips the final inversion, and each byte
// enters as the magnitude of its value read as a signed 8-bit number (0x80 enters as 128, 0xFF
// as 1). The results are compared in memory only and never stored, so these quirks only have to
// stay the same within one run.

#include "core/ustring.h"

#include <cstdint>
#include <string_view>

namespace qorva {

class DProps;
class SProps;

constexpr std::uint32_t kCrc32Start = 0xFFFFFFFFu;

// Continues crc over bytes; start with kCrc32Start.
std::uint32_t crc32Update(std::uint32_t crc, std::string_view bytes) noexcept;

// CRC-32 of one text.
inline std::uint32_t crc32(std::string_view bytes) noexcept {
    return crc32Update(kCrc32Start, bytes);
}

// CRC-32 over key, value and tag of every entry in order, as one concatenated text.
std::uint32_t checksum(const SProps& list) noexcept;
std::uint32_t checksum(const DProps& list);

} // namespace qorva
