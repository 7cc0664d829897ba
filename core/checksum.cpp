/*
 * Computes the program's CRC-32 variant. A 256-entry table built at compile time drives a
 * byte-at-a-time update, and the property-list checksums chain that update over each entry's key,
 * value and tag.
 */
#include "core/checksum.h"

#include "core/dprops.h"
#include "core/sprops.h"

#include <array>
#include <cstdlib>

namespace qorva {

namespace {

constexpr std::array<std::uint32_t, 256> makeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kTable = makeTable();

} // namespace

std::uint32_t crc32Update(std::uint32_t crc, std::string_view bytes) noexcept {
    for (const char c : bytes) {
        // Each char is read as signed and its absolute value is used; for example, byte 0xFE reads
        // as -2 and enters as 2.
        const auto magnitude =
            static_cast<std::uint32_t>(std::abs(static_cast<int>(static_cast<signed char>(c))));
        crc = kTable[(crc ^ magnitude) & 0xFFu] ^ (crc >> 8);
    }
    return crc;
}

std::uint32_t checksum(const SProps& list) noexcept {
    std::uint32_t crc = kCrc32Start;
    for (const PropEntry& e : list.entries()) {
        crc = crc32Update(crc, e.key);
        crc = crc32Update(crc, e.value);
        crc = crc32Update(crc, e.tag);
    }
    return crc;
}

std::uint32_t checksum(const DProps& list) {
    // A DProps is hashed through its snapshot, so both overloads agree for the same entries.
    return checksum(list.snapshot());
}

} // namespace qorva
