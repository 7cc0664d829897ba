// Kit buttons: the "caption#image#hint" text, the layout of image and caption, the grey and the
// wash of a disabled button as the user sees them, and the keyboard.

#include "ui/kit/ic_button.h"
#include "ui/kit/ic_panel.h"

#include <QDialog>
#include <QFontMetrics>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <cctype>
#include <gtest/gtest.h>
#include <string>

using namespace qorva;

namespace {

// One raw button text and the parts it must split into.
struct CaptionCase {
    const char* text;
    const char* caption;
    const char* image;
    const char* hint;
    bool imageOnly;    // the image alone, centred
    bool found = true; // the image exists
};

class ButtonText : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(ButtonText, SplitsAndLaysOut) {
    const CaptionCase& c = GetParam();
    // The text splits at '#' into caption, image name and hint. A fourth field, as in the "Open"
    // case, is dropped.
    ICButton button(1, c.text);
    button.resize(120, 32);
    EXPECT_EQ(button.caption(), c.caption);
    EXPECT_EQ(button.imageName(), c.image);
    EXPECT_EQ(button.hint(), c.hint);
    // The button has an image only when one is named and that image exists.
    EXPECT_EQ(button.hasImage(), *c.image != '\0' && c.found);
    EXPECT_EQ(button.captionRect().isEmpty(), *c.caption == '\0');
    if (c.imageOnly) {
        // For a 24-wide image centred in 120 pixels, the rect spans x 48 to 71, and QRect's centre
        // is (48 + 71) / 2 = 59, which is 60 - 1 + 0.
        EXPECT_EQ(button.imageRect().center().x(), 60 - 1 + button.imageRect().width() % 2);
        EXPECT_EQ(button.imageRect().size(), QSize(24, 24));
    }
    if (button.hasImage() && !button.captionRect().isEmpty()) {
        // The caption starts 2 pixels past the image's right edge and keeps a 4-pixel margin on
        // the right.
        EXPECT_EQ(button.captionRect().left(), button.imageRect().right() + 1 + 2);
        EXPECT_LE(button.captionRect().right(), 120 - 4);
    }
    DProps hint;
    // A hint is offered only when the hint part is not empty.
    EXPECT_EQ(button.hintInfo(QPoint(5, 5), hint), *c.hint != '\0');
    // Screen readers hear the caption, else the hint.
    EXPECT_EQ(button.accessibleName().toStdString(), *c.caption ? c.caption : c.hint);
}

// Test names allow only letters, digits and underscores, so "#BPLUS24#Add Buffer" becomes
// "_BPLUS24_Add_Buffer".
std::string caseName(const ::testing::TestParamInfo<CaptionCase>& info) {
    std::string name;
    for (const char* p = info.param.text; *p; ++p) {
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(
    Kit, ButtonText,
    ::testing::Values(CaptionCase{"#BPLUS24#Add Buffer", "", "BPLUS24", "Add Buffer", true},
                      CaptionCase{"Create#BNEW24#", "Create", "BNEW24", "", false},
                      CaptionCase{"Save", "Save", "", "", false},
                      CaptionCase{"Open#BOPEN24#Open a project#extra", "Open", "BOPEN24",
                                  "Open a project", false},
                      // A missing image leaves the caption alone.
                      CaptionCase{"Report#BNOSUCH24#", "Report", "BNOSUCH24", "", false, false}),
    caseName);

TEST(KitButton, LongTextsAreKeptWhole) {
    const std::string hint(3000, 'h');
    ICButton button(1, "Go#BUP24#" + hint);
    EXPECT_EQ(button.hint(), hint);
    // "Go#BUP24#" is 9 characters, so the stored text is the 3000-character hint plus 9.
    EXPECT_EQ(button.storedText().size(), hint.size() + 9);
}

TEST(KitButton, LongCaptionMovesLeftToKeepItsRightMargin) {
    ICButton button(1, "Recalculate everything#BSAVE24#");
    // The content is the 24-pixel image, the 2-pixel gap and the caption's advance.
    const int content =
        24 + 2 + QFontMetrics(button.font()).horizontalAdvance("Recalculate everything");
    // Centred, the pair would end 3 pixels before the right edge: it moves left by one.
    button.resize(content + 5, 32);
    // QRect's right edge is inclusive, hence the extra 1 after the 4-pixel margin.
    EXPECT_EQ(button.captionRect().right(), content + 5 - 4 - 1);
    EXPECT_EQ(button.imageRect().left(), 1);
    button.resize(content, 32); // no room at all: the pair starts at the left edge
    EXPECT_EQ(button.imageRect().left(), 0);
}

// The darkest pixel inside r: the core of the caption's strokes.
QColor darkest(const QImage& image, QRect r) {
    // Starting from white, an empty rect gives white.
    QColor best(Qt::white);
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.lightness() < best.lightness()) {
                best = c;
            }
        }
    }
    return best;
}

TEST(KitButton, DisabledCaptionIsWashedGrey) {
    ICPanel panel(1);
    panel.resize(200, 60);
    auto* button = panel.addControl(new ICButton(7, "Delete", &panel));
    QFont f = button->font();
    f.setPixelSize(28);
    f.setBold(true);
    button->setFont(f);
    button->setGeometry(10, 10, 180, 40);
    // "flat" is set so the grabs hold the button's plain face behind the caption.
    button->options().set("flat", "1");

    const QRect caption = button->captionRect();
    const QColor enabled = darkest(button->grab().toImage(), caption);
    EXPECT_LE(enabled.red(), 10); // black text

    button->setEnabled(false);
    const QColor disabled = darkest(button->grab().toImage(), caption);
    // Grey 128 under a white wash of strength 144: 128 + (255 - 128) * 144 / 255.
    const int expected = 128 + (255 - 128) * ICButton::kDisabledWash / 255;
    EXPECT_NEAR(disabled.red(), expected, 3);
    EXPECT_NEAR(disabled.green(), expected, 3);
    EXPECT_NEAR(disabled.blue(), expected, 3);
}

TEST(KitButton, KeyboardAndMouseClick) {
    ICPanel panel(3);
    panel.resize(200, 60);
    auto* button = panel.addControl(new ICButton(42, "Save#BSAVE24#", &panel));
    button->setGeometry(10, 10, 100, 32);
    panel.show();
    QSignalSpy clicked(button, &ICControl::clicked);
    QSignalSpy command(&panel, &ICPanel::command);
    button->setFocus();

    QTest::keyClick(button, Qt::Key_Return);
    QTest::keyClick(button, Qt::Key_Enter);
    QTest::keyClick(button, Qt::Key_Space);
    QTest::mouseClick(button, Qt::LeftButton);
    // Return, Enter, Space and the mouse each give one click. clicked carries the button id, 42,
    // and the panel's command signal carries the panel id, 3, then the button id.
    ASSERT_EQ(clicked.count(), 4);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 42);
    ASSERT_EQ(command.count(), 4);
    EXPECT_EQ(command.at(0).at(0).toInt(), 3);
    EXPECT_EQ(command.at(0).at(1).toInt(), 42);

    // A press that leaves the button before the release is no click; a disabled one never is.
    QTest::mousePress(button, Qt::LeftButton);
    // The release at x 150 falls outside the 100-pixel-wide button.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(150, 5));
    button->setEnabled(false);
    button->click();
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(clicked.count(), 4);
}

TEST(KitButton, EnterOnAFocusedButtonInADialogClicksItNotTheDefault) {
    QDialog dialog;
    auto* ok = new QPushButton("OK", &dialog);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    auto* button = new ICButton(5, "Edit#BEDIT24#", &dialog);
    button->setGeometry(10, 40, 90, 32);
    dialog.show();
    QSignalSpy clicked(button, &ICControl::clicked);
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    // The focused ICButton takes Return itself, so the default OK is not pressed, the dialog stays
    // open, and its result stays Rejected.
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(KitButton, HighlightBlendsWithItsColour) {
    ICPanel panel(1);
    panel.setBackground(QColor(40, 80, 160));
    auto* button = panel.addControl(new ICButton(1, "", &panel));
    button->options().set("flat", "1");
    button->setGeometry(0, 0, 40, 30);
    const QPoint inside(20, 15);
    // Without a highlight, the flat button shows the panel's background.
    EXPECT_EQ(button->grab().toImage().pixelColor(inside), QColor(40, 80, 160));

    button->setHighlight(true);
    const int s = ICButton::kHighlightStrength;
    // The highlight moves each channel toward white by the strength: red becomes 40 + 215 * s /
    // 255.
    const auto towardWhite = [s](int c) {
        return c + (255 - c) * s / 255;
    };
    const QColor lit = button->grab().toImage().pixelColor(inside);
    EXPECT_NEAR(lit.red(), towardWhite(40), 1);
    EXPECT_NEAR(lit.green(), towardWhite(80), 1);
    EXPECT_NEAR(lit.blue(), towardWhite(160), 1);

    button->setHighlightColour(QColor(255, 0, 0), 255);
    // A red highlight at full strength 255 covers the background completely.
    EXPECT_EQ(button->grab().toImage().pixelColor(inside), QColor(255, 0, 0));
    button->setEnabled(false); // a disabled button is washed, never highlighted
    EXPECT_NE(button->grab().toImage().pixelColor(inside), QColor(255, 0, 0));
}

} // namespace
