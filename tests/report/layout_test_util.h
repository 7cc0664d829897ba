#pragma once

// Shared pieces of the layout tests: the shipped layout files, a layout made from text with a
// few keys changed, and page rendering.

#include "core/files.h"
#include "core/string_table.h"
#include "report/font_substitutions.h"
#include "report/icr_layout.h"
#include "report/layout_registry.h"

#include <QImage>
#include <QPainter>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qorva::test {

inline std::string shippedLayoutDir() {
    return (std::filesystem::path(QORVA_TEST_DATA_DIR).parent_path().parent_path() / "res" /
            "layout")
        .string();
}

inline std::string shippedLayoutText(const char* file) {
    return readWholeFile(shippedLayoutDir() + "/" + file).value_or("");
}

// The shipped layout text with the given keys replaced (or added) and then registered, so the
// result is the class the registry would make.
inline std::unique_ptr<ICRLayout> layoutFrom(const char* file,
                                             const std::map<std::string, std::string>& keys = {}) {
    setUpFontSubstitutions();
    StringTable table;
    table.parse(shippedLayoutText(file));
    for (const auto& [name, value] : keys) {
        table.add(name, value, true);
    }
    ICRLayout probe;
    probe.readText(table.toText(), file);
    return LayoutRegistry::make(probe);
}

inline QImage page(const ICRLayout& layout) {
    QImage image(layout.toDevice(layout.intProperty("draw.size.x")),
                 layout.toDevice(layout.intProperty("draw.size.y")), QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Draws pages from 0 until the layout says there are no more; returns how many.
inline int drawAll(ICRLayout& layout, bool mono = false, std::vector<QImage>* pages = nullptr) {
    int n = 0;
    for (bool more = true; more && n < 100; ++n) {
        QImage image = page(layout);
        QPainter painter(&image);
        more = layout.drawPage(&painter, n, mono);
        painter.end();
        if (pages != nullptr) {
            pages->push_back(image);
        }
    }
    return n;
}

} // namespace qorva::test
