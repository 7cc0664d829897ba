/*
 * Tests writePageFile and readPageFile on page images. A page must read back pixel for pixel in
 * both 32-bit colour and 8-bit grey, and a large page of random pixels must survive too. Writing
 * to an existing path fails with an error message. A damaged or missing file reads back as a null
 * QImage. ScratchDir supplies a throwaway directory whose / operator builds file paths.
 */
#include "../core/scratch_dir.h"
#include "core/files.h"
#include "report/page_file.h"

#include <QImage>
#include <QPainter>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>

using namespace qorva;

namespace {

// A flat filled area plus text gives the page both uniform and detailed regions.
QImage samplePage(QImage::Format format) {
    QImage image(301, 97, format); // odd sizes: rows are padded in memory
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(10, 10, 120, 40, QColor(0xE7, 0xBF, 0xC8));
    painter.drawText(20, 80, QStringLiteral("Tris 0.050 mol/l"));
    return image;
}

} // namespace

TEST(PageFile, ReadsBackWhatWasWrittenAndRefusesDamagedFiles) {
    test::ScratchDir dir;
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_Grayscale8}) {
        const QImage page = samplePage(format);
        // The format's enum value goes into the file name, so the two formats write separate
        // files.
        const std::string path = dir / ("p" + std::to_string(format));
        ASSERT_TRUE(writePageFile(path, page));
        EXPECT_EQ(readPageFile(path), page);
        // An existing file is never overwritten.
        std::string error;
        EXPECT_FALSE(writePageFile(path, samplePage(format), &error));
        EXPECT_FALSE(error.empty());
    }

    // A page larger than one chunk whose noise does not compress: such chunks are stored as
    // they are.
    QImage noise(700, 500, QImage::Format_RGB32);
    // The fixed seed makes the noise the same on every run; each pixel takes a random value in the
    // low 24 bits.
    std::mt19937 random(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random() & 0xFFFFFFu);
    ASSERT_TRUE(writePageFile(dir / "noise", noise));
    EXPECT_EQ(readPageFile(dir / "noise"), noise);

    const std::string path = dir / "whole";
    ASSERT_TRUE(writePageFile(path, samplePage(QImage::Format_RGB32)));
    const std::string bytes = readWholeFile(path).value_or("");
    // Each damaged variant is cut from or built onto a good file, or is a different image format;
    // "huge size" replaces only the four bytes at offset 8.
    const std::pair<const char*, std::string> damaged[] = {
        {"truncated", bytes.substr(0, bytes.size() / 2)},
        {"header only", bytes.substr(0, 24)},
        {"not a page", "P6\n301 97\n255\n" + std::string(100, 'x')},
        {"huge size", bytes.substr(0, 8) + std::string("\xFF\xFF\xFF\x7F", 4) + bytes.substr(12)},
        {"bytes after the page", bytes + "x"},
        {"chunk longer than the file", bytes.substr(0, 24) + std::string("\x00\x00\x10\x00", 4)},
    };
    for (const auto& [what, content] : damaged) {
        const std::string file = dir / what;
        // writeFileAtomically puts the damaged bytes on disk without going through writePageFile's
        // own checks.
        ASSERT_TRUE(writeFileAtomically(file, content));
        EXPECT_TRUE(readPageFile(file).isNull()) << what;
    }
    EXPECT_TRUE(readPageFile(dir / "missing").isNull());
}
