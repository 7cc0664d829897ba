/*
 * Picks an image format from a file's extension and encodes a page image in it. encodeImage hands
 * JPEG, PNG, BMP and TIFF to a QImageWriter over an in-memory buffer and routes GIF to encodeGif.
 * encodeGif reduces the image to an 8-bit palette and streams it through giflib into a QByteArray
 * via appendBytes. Failures come back as an empty optional, never as partial bytes.
 */
#include "report/image_file.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <algorithm>
#include <cctype>
#include <gif_lib.h>

namespace qorva {

namespace {

// Write callback for giflib: UserData is the QByteArray passed to EGifOpen, and returning length
// tells giflib that every byte was taken.
int appendBytes(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<QByteArray*>(gif->UserData);
    out->append(reinterpret_cast<const char*>(data), length);
    return length;
}

std::optional<QByteArray> encodeGif(const QImage& image) {
    // Threshold dithering maps each pixel to a palette colour without spreading the error to its
    // neighbours.
    const QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    if (indexed.isNull() || indexed.colorCount() > 256)
        return std::nullopt;
    // A GIF colour map has a power-of-two size; the unused entries stay black.
    ColorMapObject* map = GifMakeMapObject(256, nullptr);
    if (map == nullptr)
        return std::nullopt;
    const QList<QRgb> table = indexed.colorTable();
    for (int i = 0; i < table.size(); ++i) {
        map->Colors[i].Red = static_cast<GifByteType>(qRed(table[i]));
        map->Colors[i].Green = static_cast<GifByteType>(qGreen(table[i]));
        map->Colors[i].Blue = static_cast<GifByteType>(qBlue(table[i]));
    }
    QByteArray bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, appendBytes, &error);
    bool ok = gif != nullptr;
    if (ok) {
        const int w = indexed.width();
        const int h = indexed.height();
        // Colour resolution 8 and background index 0. The image descriptor covers the whole
        // screen, is not interlaced and has no local map, so the screen map above applies to it.
        ok = EGifPutScreenDesc(gif, w, h, 8, 0, map) == GIF_OK &&
             EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
        for (int y = 0; ok && y < h; ++y) {
            // giflib does not write through the line, the cast only drops the const.
            auto* line = const_cast<GifPixelType*>(indexed.constScanLine(y));
            ok = EGifPutLine(gif, line, w) == GIF_OK;
        }
        // The file is closed even after a failed line so that giflib frees its handle. The earlier
        // ok is kept, so a failed line still fails the encode.
        ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    }
    GifFreeMapObject(map);
    if (!ok)
        return std::nullopt;
    return bytes;
}

} // namespace

UString imageFormatOfPath(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder: "out.v2/page" gives empty, while
    // "out/Page.JPG" gives "jpeg".
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    UString ext(path.substr(dot + 1));
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == "jpg")
        return "jpeg";
    if (ext == "tif")
        return "tiff";
    if (ext == "jpeg" || ext == "png" || ext == "bmp" || ext == "tiff" || ext == "gif")
        return ext;
    return {};
}

std::optional<QByteArray> encodeImage(const QImage& image, std::string_view format, int quality) {
    if (image.isNull())
        return std::nullopt;
    if (format == "gif")
        return encodeGif(image);
    if (format != "jpeg" && format != "png" && format != "bmp" && format != "tiff")
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, QByteArray(format.data(), static_cast<qsizetype>(format.size())));
    // A negative quality leaves the writer's default. Other values are clamped, so 150 becomes
    // 100.
    if (format == "jpeg" && quality >= 0)
        writer.setQuality(std::clamp(quality, 0, 100));
    // LZW: an uncompressed A4 page would take 19 MB.
    if (format == "tiff")
        writer.setCompression(1);
    if (!writer.write(image))
        return std::nullopt;
    return bytes;
}

} // namespace qorva
