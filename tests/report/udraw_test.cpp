/*
 * Checks the report drawing layer against real pixels: building and scaling fonts, converting
 * colour references, measuring text, and UDraw drawing text, rotated text, fills and lines onto a
 * white 400 by 300 image. Painting tests use PageTest, which binds a QPainter to the image and
 * passes it to UDraw. finish() ends the painter before the image is read. inkBox then finds the
 * box around the dark pixels, which is compared with the sizes UDraw returns. Measuring and
 * shortening tests use a default UDraw with no painter, so those calls work without one.
 */
#include "report/fonts.h"
#include "report/udraw.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <memory>

using namespace qorva;

namespace {

// Metrics must not depend on which faces the machine happens to resolve.
QFont testFont(int height = 16) {
    // The height is passed negative; CreateMapsHeightWeightAndDefaultFace shows that -17 still
    // gives a 17-pixel font, so testFont(16) yields pixel size 16.
    return createFont("DejaVu Sans", -height);
}

bool isInk(QRgb p) {
    // Only pixels darker than mid-grey count, so faint antialiased fringes are left out of the
    // box. A black stroke counts; a pixel of grey 200 does not.
    return qGray(p) < 128;
}

// The smallest rectangle holding every dark pixel, or an empty one.
QRect inkBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isInk(image.pixel(x, y))) {
                // Uniting with an empty QRect returns the other rectangle, so the first ink pixel
                // starts the box and each later one only widens it.
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

class PageTest : public testing::Test {
protected:
    PageTest()
        : image(400, 300, QImage::Format_RGB32) {
        // Every pixel starts white and so is not ink; any ink found later was drawn by the test.
        image.fill(Qt::white);
        // The painter sits on the heap so finish() can end it while the fixture still holds it.
        painter = std::make_unique<QPainter>(&image);
        draw = UDraw(painter.get(), QRect(0, 0, 400, 300));
    }
    QImage finish() {
        // The painter is ended before the pixels are read, so everything drawn has reached the
        // image.
        painter->end();
        return image;
    }

    QImage image;
    std::unique_ptr<QPainter> painter;
    UDraw draw;
};

} // namespace

TEST(Fonts, CreateMapsHeightWeightAndDefaultFace) {
    // An empty face gives Tahoma. -17 becomes pixel size 17, weight 700 reads as bold, and the two
    // flags set italic and underline.
    const QFont f = createFont("", -17, 700, true, true);
    EXPECT_EQ(f.family(), "Tahoma");
    EXPECT_EQ(f.pixelSize(), 17);
    EXPECT_TRUE(f.bold());
    EXPECT_TRUE(f.italic());
    EXPECT_TRUE(f.underline());
    // A positive height gives the same pixel size as a negative one, and weight 400 is not bold.
    EXPECT_EQ(createFont("Calibri", 13).pixelSize(), 13);
    EXPECT_FALSE(createFont("Calibri", 13, 400).bold());
}

TEST(Fonts, FromSpecification) {
    // The fields in order: face, height, bold, italic, underline. In the cases below, an empty
    // face or a size of 0 or "x" falls back to Calibri and 13 pixels. Spaces around fields are
    // ignored, and "bold italic" in one field sets both styles.
    const FontDefaults defaults{"Calibri", -13, false, false, false};
    struct Case {
        const char* spec;
        const char* face;
        int pixels;
        bool bold, italic, underline;
    } cases[] = {
        {"Consolas,17,bold", "Consolas", 17, true, false, false},
        {"Consolas, 15 , italic,underline", "Consolas", 15, false, true, true},
        {",0", "Calibri", 13, false, false, false},
        {"", "Calibri", 13, false, false, false},
        {"Arial,x,bold italic", "Arial", 13, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec);
        const auto font = fontFromSpec(c.spec, defaults);
        ASSERT_TRUE(font.has_value());
        EXPECT_EQ(font->family(), c.face);
        EXPECT_EQ(font->pixelSize(), c.pixels);
        EXPECT_EQ(font->bold(), c.bold);
        EXPECT_EQ(font->italic(), c.italic);
        EXPECT_EQ(font->underline(), c.underline);
    }
    // A bold default makes the font bold even though the spec names no style.
    const auto bolder = fontFromSpec("Arial,12", FontDefaults{"", 0, true, false, false});
    ASSERT_TRUE(bolder.has_value());
    EXPECT_TRUE(bolder->bold());
    // With no face in the spec or in value-initialised defaults, no font is returned.
    EXPECT_FALSE(fontFromSpec(",12,bold", FontDefaults{}).has_value());
}

TEST(Fonts, ScaledRoundsHalfAwayFromZero) {
    EXPECT_EQ(scaledFont(testFont(13), 1.5).pixelSize(), 20); // 19.5
    EXPECT_EQ(scaledFont(testFont(11), 0.5).pixelSize(), 6);  // 5.5
    EXPECT_EQ(scaledFont(testFont(17), 2.0).pixelSize(), 34);
    // Scaling changes only the size; the face stays.
    EXPECT_EQ(scaledFont(testFont(17), 2.0).family(), "DejaVu Sans");
}

TEST(Colours, RefHoldsRedInTheLowestByte) {
    // The reference holds red in the low byte: 0xEACD86 splits into red 0x86, green 0xCD and blue
    // 0xEA.
    EXPECT_EQ(colourFromRef(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(colourFromRef(0xEACD86), QColor(0x86, 0xCD, 0xEA));
    // Converting back gives the same reference, so the two functions are inverses for these
    // values.
    EXPECT_EQ(refFromColour(QColor(0x86, 0xCD, 0xEA)), 0xEACD86u);
}

TEST(UDrawMeasure, LinesStackAndNeedNoPainter) {
    const UDraw none;
    const QSize one = none.measureText(testFont(), "Buffer");
    EXPECT_GT(one.width(), 0);
    EXPECT_GT(one.height(), 0);
    // CR LF, LF and CR each count as one break, so two lines are exactly twice as tall. The width
    // is that of "Buffer" alone, the wider line.
    for (const char* two : {"Buffer\r\nTris", "Buffer\nTris", "Buffer\rTris"}) {
        const QSize size = none.measureText(testFont(), two);
        EXPECT_EQ(size.height(), 2 * one.height()) << two;
        EXPECT_EQ(size.width(), one.width()) << two;
    }
    EXPECT_EQ(none.measureText(testFont(), "").width(), 0);
}

TEST_F(PageTest, TextSitsOnItsBottomEdge) {
    // The given y is the text's bottom edge and x its left edge. Ink must fall inside the returned
    // size, above row 100.
    const QSize size = draw.drawText(testFont(20), 50, 100, "Hg Tris");
    const QRect ink = inkBox(finish());
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), 50);
    EXPECT_LT(ink.bottom(), 100);
    EXPECT_GE(ink.top(), 100 - size.height());
    EXPECT_LE(ink.right(), 50 + size.width());
}

TEST_F(PageTest, RotatedTextTurnsItsBoxAboutTheCentre) {
    const QString text = QStringLiteral("Temperature");
    const QSize size = draw.measureText(testFont(), text);
    // The trailing true asks for the box only, with nothing drawn, as
    // BoxOnlyAndNoPainterDrawNothing confirms. At angle 0 the box is the measured size centred on
    // (200, 150).
    const QRect flat = draw.drawRotatedText(testFont(), text, QPoint(200, 150), 0, true);
    EXPECT_EQ(flat.size(), size);
    EXPECT_EQ(flat.center(),
              QRect(QPoint(200 - size.width() / 2, 150 - size.height() / 2), size).center());
    // 88 degrees is drawn as 90: the box stands upright.
    const QRect upright = draw.drawRotatedText(testFont(), text, QPoint(200, 150), 88);
    // Turned upright, the width and height swap, give or take one pixel.
    EXPECT_NEAR(upright.width(), size.height(), 1);
    EXPECT_NEAR(upright.height(), size.width(), 1);
    // Only the 88-degree call left ink, because the first call drew no text. That ink must lie
    // within the returned box plus one pixel, and be taller than wide.
    const QRect ink = inkBox(finish());
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_TRUE(upright.adjusted(-1, -1, 1, 1).contains(ink));
    EXPECT_GT(ink.height(), ink.width());
}

TEST_F(PageTest, BoxOnlyAndNoPainterDrawNothing) {
    draw.drawRotatedText(testFont(), QStringLiteral("pH 7.40"), QPoint(100, 100), 0, true);
    // A UDraw with a null painter accepts every drawing call without touching the page.
    UDraw detached(nullptr, QRect(0, 0, 400, 300));
    detached.drawText(testFont(), 10, 50, "Tris");
    detached.fillRect(QRect(0, 0, 50, 50), Qt::black);
    detached.drawLine(QPoint(0, 0), QPoint(100, 0), 3);
    EXPECT_TRUE(inkBox(finish()).isEmpty());
}

TEST_F(PageTest, FillAndLinesCoverTheirPixels) {
    // QRect(10, 10, 20, 5) covers x 10 to 29 and y 10 to 14, so (30, 14) and (29, 15) lie just
    // outside it.
    draw.fillRect(QRect(10, 10, 20, 5), QColor(Qt::black));
    draw.drawLine(QPoint(50, 100), QPoint(150, 100), 1);
    // A 3-wide vertical line at x 200 must ink exactly three of the eleven columns from 195 to 205
    // in row 50.
    draw.drawLine(QPoint(200, 20), QPoint(200, 80), 3);
    const QImage page = finish();
    EXPECT_TRUE(isInk(page.pixel(10, 10)));
    EXPECT_TRUE(isInk(page.pixel(29, 14)));
    EXPECT_FALSE(isInk(page.pixel(30, 14)));
    EXPECT_FALSE(isInk(page.pixel(29, 15)));
    for (int x : {50, 100, 149}) {
        EXPECT_TRUE(isInk(page.pixel(x, 100))) << x;
    }
    EXPECT_FALSE(isInk(page.pixel(100, 99)));
    EXPECT_FALSE(isInk(page.pixel(100, 101)));
    int thick = 0;
    for (int x = 195; x <= 205; ++x) {
        thick += isInk(page.pixel(x, 50)) ? 1 : 0;
    }
    EXPECT_EQ(thick, 3);
}

TEST(UDrawText, ShortenKeepsShortTextsAndEndsWithDots) {
    const UDraw none;
    const QFont font = testFont();
    // Even at a 5-pixel width this name comes back unchanged.
    EXPECT_EQ(none.shortenText(font, "Phosphate", 5), "Phosphate"); // 9 characters stay
    EXPECT_EQ(none.shortenText(font, "Tris hydrochloride", 1000), "Tris hydrochloride");
    const UString shortened = none.shortenText(font, "Tris hydrochloride", 80);
    ASSERT_GE(shortened.size(), 3u);
    EXPECT_EQ(shortened.substr(shortened.size() - 3), "...");
    EXPECT_LE(none.measureText(font, shortened).width(), 80);
    // The result is the longest that fits: one more character before the dots would exceed 80
    // pixels.
    EXPECT_GT(none.measureText(font, shortened.substr(0, shortened.size() - 3) + "x...").width(),
              80);
    // Multi-byte characters are removed whole.
    const UString degrees = none.shortenText(font, "Temperature (C\u00B0\u00B0\u00B0\u00B0)", 120);
    // A round trip through QString returns the same bytes only if no UTF-8 sequence was cut,
    // because a broken sequence would decode as a replacement character.
    EXPECT_EQ(QString::fromUtf8(degrees.c_str()).toUtf8().toStdString(), degrees);
}

TEST_F(PageTest, RectangleTextDropsWordsFromTheChosenEnd) {
    const QFont font = testFont();
    // The rectangle is 2 pixels wider than "alpha beta", so "gamma" cannot fit on the line as
    // well.
    const int width = draw.measureText(font, "alpha beta").width() + 2;
    const QRect rect(0, 0, width, 40);
    // By default words are dropped from the end; the return value is the text actually drawn.
    EXPECT_EQ(draw.drawTextInRect(font, rect, "alpha beta gamma delta"), "alpha beta");
    const int tail = draw.measureText(font, "gamma delta").width() + 2;
    EXPECT_EQ(draw.drawTextInRect(font, QRect(0, 50, tail, 40), "alpha beta gamma delta",
                                  UDraw::WordDrop::Leading),
              "gamma delta");
    // A single word wider than the rectangle is kept whole.
    EXPECT_EQ(draw.drawTextInRect(font, QRect(0, 100, 5, 40), "unbreakable"), "unbreakable");
    const QImage page = finish();
    // Only the first call drew in rows 0 to 39. Its ink stays inside the width and centres near
    // row 20, half of the 40-pixel height.
    const QRect ink = inkBox(page.copy(0, 0, 400, 40));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_LT(ink.right(), width);
    EXPECT_NEAR(ink.center().y(), 20, 4); // vertically centred
}
