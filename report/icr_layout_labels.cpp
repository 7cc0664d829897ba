#include "report/icr_layout_labels.h"

#include "core/text.h"
#include "report/mtable.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <span>

namespace qorva {

struct ICRLayoutLabels::Field {
    std::string_view captionKey; // empty: the field has no caption
    std::string_view caption;
    std::string_view value; // a key of the buffer, or a text with ${placeholders}
    const char* format;     // null: the value is text
    int row;
    double position; // fraction of the label width
    std::string_view font;
};

namespace {

using Field = ICRLayoutLabels::Field;

// The main label, in drawing order. Values are in the proportional bold face: the buffer's name
// and system must fit half a label, and a monospaced face cuts most of them.
constexpr std::array<Field, 7> kMainFields{{
    {"label1.buffer", "BUFFER", "name", nullptr, 0, 0.03, "bold"},
    {"label1.volume", "VOL (ml)", "buffer.inp.vol", "%.1f", 0, 0.55, "bold"},
    {"", "", "buffer.name", nullptr, 1, 0.03, "bold"},
    {"label1.conc", "CONC (mol/l)", "buffer.inp.conc", "%.3f", 2, 0.03, "bold"},
    {"label1.pH", "pH", "buffer.inp.ph", "%0.2f", 2, 0.55, "bold"},
    {"label1.author", "MIXED BY", "${author}", nullptr, 3, 0.03, "italic"},
    {"label1.date", "DATE", "${date}", nullptr, 3, 0.55, "italic"},
}};

constexpr std::array<Field, 4> kSecondFields{{
    {"label2.conc", "Concentration (mol/l)", "buffer.inp.conc", "%0.3f", 0, 0.03, "bold"},
    {"label2.pH", "pH", "buffer.inp.ph", "%0.2f", 1, 0.03, "bold"},
    {"label2.temp", "Temperature of usage (C\u00B0)", "buffer.inp.temp", "%0.1f", 2, 0.03, "bold"},
    {"label2.strength", "Ionic strength", "buffer.out.strength", "%0.04f", 3, 0.03, "bold"},
}};

constexpr int kRows = 4;
constexpr std::string_view kLabelColour = "0xF9EEF0";

int fieldLeft(const QRect& label, double position) {
    return label.x() + static_cast<int>(std::lround(position * label.width()));
}

} // namespace

int ICRLayoutLabels::labelWidth() const {
    const int width = static_cast<int>(std::lround(drawWidth() / 2.5));
    return width < 601 ? 600 : width;
}

void ICRLayoutLabels::drawLabel(UDraw& target, const QRect& label, int rowHeight) const {
    if (!mono()) {
        target.fillRect(label, colourFromRef(parseColour(kLabelColour, 0xFFFFFF)));
    }
    const int right = label.x() + label.width();
    for (int row = 0; row < kRows; ++row) {
        const int top = label.y() + row * rowHeight;
        target.drawLine(QPoint(label.x(), top), QPoint(right, top), 1);
    }
    const int bottom = label.y() + label.height();
    target.drawLine(QPoint(label.x(), label.y()), QPoint(right, label.y()), 2);
    target.drawLine(QPoint(right, label.y()), QPoint(right, bottom), 2);
    target.drawLine(QPoint(right, bottom), QPoint(label.x(), bottom), 2);
    target.drawLine(QPoint(label.x(), bottom), QPoint(label.x(), label.y()), 2);
}

void ICRLayoutLabels::drawField(UDraw& target, const Field& field, const DProps& buffer,
                                const QRect& label, int rowHeight, int right) const {
    const int top = label.y() + field.row * rowHeight;
    const int left = fieldLeft(label, field.position);
    const int gap = static_cast<int>(std::lround(4 * tableScale()));

    // The caption sits small in the row's top left corner; the value follows it on the right,
    // centred in the row's height.
    int valueLeft = left;
    if (!field.captionKey.empty()) {
        const QFont& small = font("tiny");
        const UString caption = reportText(field.captionKey, field.caption);
        const QSize size = target.measureText(small, caption);
        target.drawText(small, left, top + gap / 2 + size.height(), caption);
        valueLeft = left + size.width() + gap;
    }

    UString value;
    if (field.value.starts_with("$")) {
        value = expandTable(field.value, properties(), false, true);
    } else if (field.format != nullptr) {
        value = format(field.format, std::atof(buffer.get(field.value).c_str()));
    } else {
        value = buffer.get(field.value);
    }
    const QFont& valueFont = font(field.font);
    const int width = right - gap - valueLeft;
    if (width > 0 && !value.empty()) {
        target.drawTextInRect(valueFont, QRect(valueLeft, top, width, rowHeight),
                              target.shortenText(valueFont, value, width));
    }
}

bool ICRLayoutLabels::drawTableItem(UDraw& target, std::string_view item, int x, int y,
                                    QRect& box) {
    // The figures the recipe was computed with, not the numbers as typed.
    const PrintedBuffer* printed = printedBuffer();
    if (item != "table.label" || printed == nullptr || htmlOut() != nullptr) {
        return false;
    }
    const DProps* buffer = &printed->figures;

    // A row is as high as a table cell of one line would be.
    const QFont& h3 = font("h3");
    MTable metrics;
    metrics.setUp(tableAttributes(headColour()), "1", h3);
    TCell probe("XXXXXXX");
    probe.attributes().setParent(&metrics.attributes());
    const int rowHeight = probe.measure(target, &h3).height();
    const int height = kRows * rowHeight;
    if (target.pageHeight() - y < height) {
        box = QRect(x, y, 0, 0);
        return true;
    }

    const int width = labelWidth();
    const int spacing = deviceProperty("draw.spacing");
    const QRect main(x, y, width, height);
    const QRect second(x + width + spacing / 2, y, width, height);

    const auto drawFields = [&](std::span<const Field> fields, const QRect& label) {
        drawLabel(target, label, rowHeight);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // A field ends where the next one of its row begins.
            int right = label.x() + label.width();
            if (i + 1 < fields.size() && fields[i + 1].row == fields[i].row) {
                right = fieldLeft(label, fields[i + 1].position);
            }
            drawField(target, fields[i], *buffer, label, rowHeight, right);
        }
    };
    drawFields(kMainFields, main);
    drawFields(kSecondFields, second);
    box = main | second;
    return false;
}

} // namespace qorva
