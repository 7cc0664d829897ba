/*
 * Tests the buffer-system catalogue through its lookups. bufferSystem returns a row pointer for
 * indexes 0 to kSystemCount - 1 and nullptr otherwise, systemName falls back to the caller's text
 * for an unknown index, and systemDescription returns an empty string there. The tests cover row
 * order, the agreement of each row's name with its components, charge and roles, and the
 * description text.
 */
#include "chem/catalogue.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>

namespace qorva {
namespace {

TEST(Catalogue, RowsAreStoredByIndexNotByPka) {
    ASSERT_EQ(kBufferSystems.size(), 21u);
    EXPECT_EQ(systemName(8, ""), "ACES, free acid / sodium hydroxide");
    EXPECT_EQ(systemName(9, ""), "ADA, disodium salt / ADA, hydrogen sodium salt");
    // Row 9 is stored after row 8 but has the lower pKa, so lookups go by position and not by
    // sorted pKa.
    EXPECT_LT(bufferSystem(9)->pKa, bufferSystem(8)->pKa);
    EXPECT_EQ(systemName(0, ""), "Maleic acid / sodium hydrogen maleate");
    EXPECT_EQ(systemName(15, ""), "Tris, free base / Tris hydrochloride");
    EXPECT_EQ(systemName(20, ""), "CAPS, free acid / sodium hydroxide");

    // Apart from rows 9, 11 and 12, whose revised pKa fell below their predecessors', the rows
    // rise in pKa; a row slipped out of place breaks this.
    for (int i = 1; i < kSystemCount; ++i) {
        if (i != 9 && i != 11 && i != 12) {
            EXPECT_LE(bufferSystem(i - 1)->pKa, bufferSystem(i)->pKa) << "row " << i;
        }
    }
    // The skipped rows are still bounded: row 10 lies above rows 8 and 11, and row 12 lies below
    // row 11.
    EXPECT_LT(bufferSystem(8)->pKa, bufferSystem(10)->pKa);
    EXPECT_LT(bufferSystem(12)->pKa, bufferSystem(11)->pKa);
    EXPECT_LT(bufferSystem(11)->pKa, bufferSystem(10)->pKa);
}

TEST(Catalogue, EveryRowIsConsistentWithItsComponents) {
    int hydroxideRows = 0;
    for (int i = 0; i < kSystemCount; ++i) {
        const BufferSystem& row = *bufferSystem(i);
        SCOPED_TRACE(row.name);
        // The pair's name is its two components; a typo in either text shows up here.
        const std::string joined =
            std::string(row.firstComponent) + " / " + std::string(row.secondComponent);
        // The comparison ignores case because names lowercase the second component, as in "sodium
        // hydroxide" against "Sodium hydroxide".
        EXPECT_TRUE(equalsNoCase(row.name, joined)) << joined;
        EXPECT_GE(row.charge, -1);
        EXPECT_LE(row.charge, 1);

        const bool hydroxide = row.secondComponent == "Sodium hydroxide";
        hydroxideRows += hydroxide ? 1 : 0;
        // The role must follow exactly from the second component's text: a hydroxide titrant means
        // weak acid with strong base, and hydrochloric acid means weak base with strong acid.
        EXPECT_EQ(hydroxide, row.roles == ComponentRoles::WeakAcidStrongBase);
        EXPECT_EQ(row.secondComponent == "Hydrochloric acid",
                  row.roles == ComponentRoles::WeakBaseStrongAcid);
        if (hydroxide) {
            EXPECT_EQ(row.charge, 0); // a neutral free acid titrated to its anion
        }
    }
    EXPECT_EQ(hydroxideRows, 5);
}

TEST(Catalogue, DescriptionsTrimThePkaAndEndOutsideTheCatalogue) {
    const struct {
        int index;
        const char* description;
    } cases[] = {
        {0, "Maleic acid / sodium hydrogen maleate with pKa 2"},
        {4, "Benzoic acid / sodium benzoate with pKa 4.2"},
        {5, "Acetic acid / sodium acetate with pKa 4.76"},
        {20, "CAPS, free acid / sodium hydroxide with pKa 10.51"},
        {21, ""},
        {-1, ""},
        {INT_MIN, ""},
        {INT_MAX, ""},
    };
    // Each description is the name plus " with pKa " and the trimmed pKa. Any index outside the
    // rows, including INT_MIN and INT_MAX, gives an empty text.
    for (const auto& c : cases) {
        EXPECT_EQ(systemDescription(c.index), c.description) << "index " << c.index;
    }

    // List builders read descriptions until the first empty one.
    int listed = 0;
    while (!systemDescription(listed).empty()) {
        ++listed;
    }
    // A row with an empty description would cut such lists short, so the count must reach every
    // row.
    EXPECT_EQ(listed, kSystemCount);
}

TEST(Catalogue, UnknownIndexFallsBackToTheCallersName) {
    EXPECT_EQ(systemName(-1, "My own buffer"), "My own buffer");
    EXPECT_EQ(systemName(21, ""), "");
    // The fallback text is used only when the index has no row.
    EXPECT_EQ(systemName(5, "ignored"), "Acetic acid / sodium acetate");
    EXPECT_EQ(bufferSystem(-1), nullptr);
    EXPECT_EQ(bufferSystem(kSystemCount), nullptr);
}

} // namespace
} // namespace qorva
