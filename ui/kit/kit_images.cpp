/*
 * Finds and loads kit images from the program's resources by name. loadKitImage works out a draw
 * size from the name and builds candidate paths, or takes a literal path. It keeps the first
 * existing file that yields an image: SVGs are rendered at the requested pixel ratio, and raster
 * files without alpha get their top-left colour keyed out. loadKitIcon repeats the load at four
 * pixel ratios to build one QIcon.
 */
#include "ui/kit/kit_images.h"

#include "core/ustring.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <array>
#include <cctype>
#include <cmath>
#include <utility>
#include <vector>

namespace qorva {

namespace {

constexpr int kIconSize = 32;

// Names the panels' texts use for images whose files are named after what they do.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kAliases{{
    {"plus", "add"},
    {"minus", "remove"},
    {"delete", "remove"},
    {"del", "remove"},
    {"print", "report"},
    {"create", "new"},
}};

UString lower(std::string_view s) {
    UString out(s);
    for (char& c : out) {
        c = asciiLower(c);
    }
    return out;
}

std::vector<UString> fileCandidates(std::string_view name) {
    // Needs a non-empty name, because substr(1) on an empty view throws; loadKitImage returns
    // before calling it then. For "BPLUS24" the whole name gives "bplus24", and the core "PLUS"
    // gives "plus", then "add", so the paths are bplus24.svg, bplus24.png, add.svg and add.png.
    std::vector<UString> bases{lower(name)};
    std::string_view core = name.substr(1);
    while (!core.empty() && std::isdigit(static_cast<unsigned char>(core.back()))) {
        core.remove_suffix(1);
    }
    if (!core.empty()) {
        UString base = lower(core);
        // The loop continues after a match, but no alias target is itself an alias, so at most one
        // replacement happens.
        for (const auto& [alias, file] : kAliases) {
            if (base == alias) {
                base = UString(file);
            }
        }
        bases.push_back(base);
    }
    std::vector<UString> paths;
    for (const UString& base : bases) {
        // For each base the SVG is tried before the PNG.
        paths.push_back(":/qorva/images/" + base + ".svg");
        paths.push_back(":/qorva/images/" + base + ".png");
    }
    return paths;
}

// Only one to three trailing digits count: "BNEW24" gives 24, while "BNEW" and "B1234" both give
// 0, meaning natural size.
int trailingSize(std::string_view name) {
    std::size_t i = name.size();
    while (i > 0 && std::isdigit(static_cast<unsigned char>(name[i - 1]))) {
        --i;
    }
    if (i == name.size() || name.size() - i > 3) {
        return 0;
    }
    return std::atoi(UString(name.substr(i)).c_str());
}

QImage renderSvg(const QString& path, QSize size, qreal dpr) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        return {};
    }
    if (size.isEmpty()) {
        size = renderer.defaultSize();
    }
    // Pixels round up: 24 at ratio 1.5 is 36, and at 1.25 it is 30. The ratio is set on the image
    // so it draws at its logical size.
    const QSize pixels(static_cast<int>(std::ceil(size.width() * dpr)),
                       static_cast<int>(std::ceil(size.height() * dpr)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    renderer.render(&p);
    p.end();
    image.setDevicePixelRatio(dpr);
    return image;
}

} // namespace

KitImage loadKitImage(std::string_view name, qreal dpr) {
    KitImage out;
    if (name.empty()) {
        return out;
    }
    // An 'I' name always gets 32, whatever digits it ends with.
    out.icon = name.front() == 'I';
    const int n = out.icon ? kIconSize : trailingSize(name);
    QSize size = n > 0 ? QSize(n, n) : QSize();

    std::vector<UString> paths;
    // A name beginning with ':' or '/' is its own and only candidate.
    if (name.front() == ':' || name.front() == '/') {
        paths.emplace_back(name);
    } else {
        paths = fileCandidates(name);
    }
    for (const UString& p : paths) {
        const QString path = QString::fromUtf8(p.data(), static_cast<qsizetype>(p.size()));
        // A missing file moves on to the next candidate; so does an SVG that fails to render,
        // through the null check below.
        if (!QFile::exists(path)) {
            continue;
        }
        if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
            out.image = renderSvg(path, size, dpr);
        } else {
            QImage image(path);
            if (image.isNull()) {
                continue;
            }
            if (!image.hasAlphaChannel()) {
                out.transparent = image.pixelColor(0, 0);
                // Converted to 32-bit ARGB so each scan line can be walked as QRgb values. Pixels
                // whose RGB matches the key, ignoring alpha, become fully transparent.
                image = image.convertToFormat(QImage::Format_ARGB32);
                const QRgb key = out.transparent.rgb();
                for (int y = 0; y < image.height(); ++y) {
                    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                    for (int x = 0; x < image.width(); ++x) {
                        if ((line[x] & 0xffffff) == (key & 0xffffff)) {
                            line[x] = 0;
                        }
                    }
                }
            }
            // Raster images are not scaled; a size from the name only sets out.size.
            if (size.isEmpty()) {
                size = image.size();
            }
            out.image = image;
        }
        if (!out.image.isNull()) {
            // Without a named size, an SVG reports its default size, because deviceIndependentSize
            // divides its pixels by the ratio.
            out.size = size.isEmpty() ? out.image.deviceIndependentSize().toSize() : size;
            return out;
        }
    }
    return out;
}

QIcon loadKitIcon(std::string_view name) {
    QIcon icon;
    // Any failed ratio returns a null icon, so the icon has all four pixmaps or none.
    for (const qreal dpr : {1.0, 1.5, 2.0, 3.0}) {
        KitImage image = loadKitImage(name, dpr);
        if (image.isNull()) {
            return {};
        }
        QPixmap pixmap = QPixmap::fromImage(image.image);
        pixmap.setDevicePixelRatio(dpr);
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace qorva
