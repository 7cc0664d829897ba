/*
 * Checks that start-up registers every entry of the named font table with its size and style, that
 * unknown names give null, and which installed families the faces resolve to.
 */
#include "app_fixture.h"
#include "ui/named_fonts.h"

#include <QFontInfo>

using namespace qorva;
using qorva::test::AppFixture;

using NamedFonts = AppFixture;

TEST_F(NamedFonts, WholeTableIsRegisteredAtStartUp) {
    start();
    for (const NamedFont& f : namedFonts()) {
        SCOPED_TRACE(std::string(f.name));
        const QFont* font = app_->font(f.name);
        ASSERT_NE(font, nullptr);
        // The table stores heights as negative numbers, so a height of −13 means 13 pixels.
        EXPECT_EQ(font->pixelSize(), -f.height);
        EXPECT_EQ(font->bold(), f.weight >= 700);
        EXPECT_EQ(font->italic(), f.italic);
        EXPECT_EQ(font->underline(), f.underline);
    }
    // Pins the table at 44 entries.
    EXPECT_EQ(namedFonts().size(), 44u);
    EXPECT_NE(app_->font("semi"), nullptr);
    EXPECT_EQ(app_->font("no.such.font"), nullptr);

    // The faces of another platform land on installed ones with their metrics.
    EXPECT_EQ(QFontInfo(*app_->font("normal")).family(), "Tahoma");
    EXPECT_EQ(QFontInfo(*app_->font("text")).family(), "Carlito");
    EXPECT_EQ(QFontInfo(*app_->font("note")).family(), "Caladea");
    EXPECT_EQ(QFontInfo(*app_->font("body")).family(), "Liberation Mono");
}
