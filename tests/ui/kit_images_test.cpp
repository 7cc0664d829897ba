// The button images the program carries, and the transparency rule of bitmaps. With
// QORVA_GRAB_DIR set, a panel with every kind of kit control is saved there as kit.png to look at.

#include "ui/kit/ic_back.h"
#include "ui/kit/ic_button.h"
#include "ui/kit/ic_list.h"
#include "ui/kit/ic_panel.h"
#include "ui/kit/ic_static.h"
#include "ui/kit/ic_tab.h"
#include "ui/kit/kit_images.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace qorva;

namespace {

// Pixels of image that are not fully transparent.
int inkedPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // A pixel counts as inked when its alpha is above zero, so even faint antialiased
            // edges add to the count.
            n += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        }
    }
    return n;
}

TEST(KitImages, TheSetLoadsByNameAndAlias) {
    for (const char* name : {"BNEW24", "BOPEN24", "BRECENT24", "BSAVE24", "BPLUS24", "BMINUS24",
                             "BADD16", "BREMOVE24", "BEDIT24", "BUP24", "BDOWN24", "BREPORT24"}) {
        // At scale 2.0 an image keeps its logical size but carries twice as many pixels per side,
        // so it stays sharp on a 200 % screen.
        const KitImage image = loadKitImage(name, 2.0);
        ASSERT_FALSE(image.isNull()) << name;
        EXPECT_FALSE(image.icon) << name;
        // The side follows the name's suffix: "BADD16" gives 16 and the rest 24, so a 24 image has
        // 48 × 48 pixels.
        const int side = std::string_view(name).ends_with("16") ? 16 : 24;
        EXPECT_EQ(image.size, QSize(side, side)) << name;
        EXPECT_EQ(image.image.size(), QSize(2 * side, 2 * side)) << name; // sharp at 200 %
        // The threshold is half of the logical area, 288 pixels for a 24 image, so a blank image
        // fails.
        EXPECT_GT(inkedPixels(image.image), side * side / 2) << name;
    }
    EXPECT_TRUE(loadKitImage("BNOSUCH24").isNull());
    EXPECT_TRUE(loadKitImage("").isNull());
    // Without a scale argument, "IREPORT" loads as an icon of 32 × 32.
    const KitImage icon = loadKitImage("IREPORT");
    EXPECT_TRUE(icon.icon);
    EXPECT_EQ(icon.size, QSize(32, 32));
}

TEST(KitImages, BitmapTopLeftPixelIsTransparent) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage bitmap(8, 8, QImage::Format_RGB32);
    // Magenta fills the whole bitmap except one black dot, so the top-left pixel is magenta.
    bitmap.fill(QColor(255, 0, 255));
    bitmap.setPixelColor(4, 4, QColor(0, 0, 0));
    const QString path = dir.filePath("dot.bmp");
    ASSERT_TRUE(bitmap.save(path));

    const KitImage image = loadKitImage(path.toStdString());
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.transparent, QColor(255, 0, 255));
    // Loading the .bmp makes the top-left colour transparent, so of 64 pixels only the dot stays
    // inked.
    EXPECT_EQ(inkedPixels(image.image), 1);

    // On a button, the panel shows through everything but the dot.
    ICPanel panel(1);
    panel.setBackground(QColor(0, 200, 0));
    // A path between the # marks loads a file instead of a named image; the button is set flat
    // here.
    auto* button = panel.addControl(new ICButton(1, "#" + path.toStdString() + "#", &panel));
    button->options().set("flat", "1");
    button->setGeometry(0, 0, 20, 20);
    const QImage face = button->grab().toImage();
    const QRect r = button->imageRect();
    // The image is drawn at imageRect's top-left: pixel (1,1) shows the panel's green through the
    // transparent area, and (4,4) is the black dot.
    EXPECT_EQ(face.pixelColor(r.left() + 1, r.top() + 1), QColor(0, 200, 0));
    EXPECT_EQ(face.pixelColor(r.left() + 4, r.top() + 4), QColor(0, 0, 0));
}

TEST(KitImages, Gallery) {
    ICPanel panel(1);
    panel.resize(460, 250);
    panel.setBottomBorder(true);
    auto* tabs = panel.addControl(new ICTab(1, &panel));
    tabs->setGeometry(0, 0, 460, 30);
    tabs->addTab("Data");
    tabs->addTab("Info");
    int x = 8;
    for (const char* text :
         {"Create#BNEW24#", "Open#BOPEN24#", "#BRECENT24#Recent projects", "Save#BSAVE24#"}) {
        // Identifiers are 100 + x with x starting at 8, so control(108) below is the first button,
        // "Create".
        auto* b = panel.addControl(new ICButton(100 + x, text, &panel));
        b->setGeometry(x, 40, b->sizeHint().width() + 8, 34);
        x += b->width() + 6;
    }
    panel.control(100 + 8)->setEnabled(false);
    x = 8;
    for (const char* text : {"#BPLUS24#Add", "#BMINUS24#Remove", "#BEDIT24#Edit", "#BUP24#Up",
                             "#BDOWN24#Down", "#BREPORT24#Report"}) {
        auto* b = panel.addControl(new ICButton(200 + x, text, &panel));
        b->setGeometry(x, 84, 34, 34);
        x += 40;
    }
    // The second row also starts at x 8 and steps by 40, so 248 is the second button, "Remove".
    static_cast<ICButton*>(panel.control(200 + 48))->setHighlight(true);
    auto* label = panel.addControl(new ICStatic(3, "Buffers#BREPORT24#", &panel));
    label->setGeometry(8, 128, 200, 28);
    auto* list = panel.addControl(new ICList(4, &panel));
    list->setGeometry(8, 160, 300, 80);
    list->view()->setHeaderLabels({"Buffer", "pH"});
    list->view()->addTopLevelItem(new QTreeWidgetItem(QStringList{"Tris 50 mM", "7.40"}));
    // The background draws the BREPORT24 image in its tile mode across its 120 × 100 area.
    auto* back = panel.addControl(new ICBack(5, "${rsrc:BREPORT24}${mode:tile}", &panel));
    back->setGeometry(320, 128, 120, 100);

    const QImage face = panel.grab().toImage();
    // The grab's device-independent size must equal the panel size, so on a high-density screen
    // the extra pixels only sharpen the image.
    EXPECT_EQ(face.deviceIndependentSize().toSize(), panel.size());
    if (const QByteArray dir = qgetenv("QORVA_GRAB_DIR"); !dir.isEmpty()) {
        // The file is written only when QORVA_GRAB_DIR is set and not empty; otherwise the test
        // only checks the size.
        face.save(QDir(QString::fromLocal8Bit(dir)).filePath("kit.png"));
    }
}

} // namespace
