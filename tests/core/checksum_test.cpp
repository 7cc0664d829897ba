#include "core/checksum.h"
#include "core/dprops.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

using namespace qorva;

namespace {

// Bit by bit, without a table: CRC-32 over the magnitudes of the bytes read as signed, no final
// inversion.
std::uint32_t referenceCrc(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        int v = static_cast<signed char>(c);
        crc ^= static_cast<std::uint32_t>(v < 0 ? -v : v);
        for (int k = 0; k < 8; ++k) {
            crc = (crc >> 1) ^ ((crc & 1u) ? 0xEDB88320u : 0u);
        }
    }
    return crc;
}

} // namespace

TEST(Checksum, MatchesTheBitwiseDefinition) {
    const std::string inputs[] = {
        "",
        "a",
        "123456789",
        "buffer.inp.ph7.4",
        std::string("\0\x7F\x80\x81\xFF", 5),
        "\xC3\xA9t\xC3\xA9",
        std::string(1000, 'z'),
    };
    for (const auto& input : inputs) {
        EXPECT_EQ(crc32(input), referenceCrc(input)) << input;
    }
    // Plain CRC-32 of "123456789" is CBF43926; without the final inversion:
    EXPECT_EQ(crc32("123456789"), 0x340BC6D9u);
    EXPECT_EQ(crc32(""), 0xFFFFFFFFu);
    // High bytes enter by magnitude: 0xFF as 1, 0x81 as 127, 0x80 as itself.
    EXPECT_EQ(crc32("\xFF"), crc32("\x01"));
    EXPECT_EQ(crc32("\x81"), crc32("\x7F"));
    EXPECT_NE(crc32("\x80"), crc32("\x7F"));
}

TEST(Checksum, ListIsItsEntriesConcatenated) {
    DProps list;
    list.set("name", "Tris", "hint");
    list.set("inp.ph", "7.4");
    EXPECT_EQ(checksum(list), crc32("nameTrishintinp.ph7.4"));
    EXPECT_EQ(checksum(list.snapshot()), checksum(list));
    EXPECT_EQ(checksum(DProps()), 0xFFFFFFFFu);

    const std::uint32_t before = checksum(list);
    list.set("inp.ph", "7.5");
    EXPECT_NE(checksum(list), before);
}
