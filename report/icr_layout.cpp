/*
 * Loads a report layout as a property table, from a file or from text held in memory. prepare then
 * fits it to a target: it computes the scales, builds the named fonts, takes the report texts and
 * expands the drawing order into items_. drawPage draws one page per call onto a QPainter.
 * Progress carries from call to call in next_, the index of the next item, and in
 * descriptionLine_, the next line of a long project description. writeHtml walks the same items
 * and writes them as HTML. prepare and setProject must come first, and logging and report texts
 * come from one process-wide hook store.
 */
#include "report/icr_layout.h"

#include "core/diagnostics.h"
#include "core/key_value_file.h"
#include "core/text.h"
#include "report/fonts.h"
#include "report/layout_resources.h"
#include "report/mtable.h"
#include "report/tcell.h"

#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace qorva {

namespace {

// Numbers of layout files are read as C conversions read them, but a value beyond the range of
// an int is held at its end instead of overflowing.
int readInt(const UString& text) {
    // strtol stops at the first non-digit, so "12abc" reads 12 and "" reads 0. It saturates at the
    // long range, and the clamp then holds the value to int.
    const long n = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(n, INT_MIN, INT_MAX));
}

// Device lengths are held to ten million units (a kilometre at 0.1 mm), so that sums of a few of
// them, as the page flow makes, cannot overflow whatever a layout file says.
constexpr double kMaxLength = 1e7;
// Scales beyond this are typing errors; held there, they still give a (useless) page.
constexpr double kMaxScale = 1000.0;
// Fonts beyond this many pixels are no text a page can show, and glyphs that large cost memory.
constexpr int kMaxFontPixels = 2000;

// Non-finite values give 0. Clamping before lround keeps the int cast in range.
int roundToInt(double x) {
    if (!std::isfinite(x)) {
        return 0;
    }
    return static_cast<int>(std::lround(std::clamp(x, -kMaxLength, kMaxLength)));
}

int bottomOf(const QRect& r) {
    return r.y() + r.height();
}

int rightOf(const QRect& r) {
    return r.x() + r.width();
}

struct FontDefault {
    const char* name;
    const char* key;
    const char* face;
    int height;
    bool bold;
    bool italic;
};

// Each entry gives the name font() looks up, the property holding its specification and the
// defaults for it. Heights are negated in makeFonts, so they are character heights.
constexpr FontDefault kFonts[] = {
    {"h1", "font.h1", "Consolas", 17, true, false},
    {"h2", "font.h2", "Consolas", 15, true, false},
    {"h3", "font.h3", "Consolas", 14, false, false},
    {"normal", "font.normal", "Calibri", 13, false, false},
    {"italic", "font.italic", "Calibri", 13, false, true},
    {"tiny", "font.tiny", "Calibri", 9, false, false},
    {"bold", "font.bold", "Calibri", 13, true, false},
    {"small", "font.small", "Calibri", 11, false, false},
    {"calc", "calc", "Calibri", 13, false, false},
};

// A function-local static, so every layout shares one set of hooks.
LayoutHooks& hookStore() {
    static LayoutHooks hooks;
    return hooks;
}

UString itemKey(std::string_view item, std::string_view word) {
    UString key(item);
    key += '.';
    key += word;
    return key;
}

} // namespace

bool isTableItem(std::string_view item) {
    return item.starts_with("table");
}

bool isGraphItem(std::string_view item) {
    return item.starts_with("graph");
}

bool isCommandItem(std::string_view item) {
    return item.starts_with("command");
}

// A lone CR, a lone LF and a CR LF pair each become one CR LF; "a\rb\nc\r\nd" becomes
// "a\r\nb\r\nc\r\nd".
UString withCrLf(std::string_view text) {
    UString out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += "\r\n";
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            out += text[i];
        }
    }
    return out;
}

UString htmlText(std::string_view text) {
    return escapeHtml(withCrLf(text)); // the escaping writes CR LF as a line break
}

// Only the source path, the text and the properties are copied. Fonts, items and progress start
// empty, so the copy needs its own prepare.
ICRLayout::ICRLayout(const ICRLayout& other)
    : path_(other.path_)
    , text_(other.text_)
    , properties_(other.properties_) {
    properties_.setParent(nullptr);
}

void ICRLayout::setHooks(LayoutHooks hooks) {
    hookStore() = std::move(hooks);
}

const LayoutHooks& ICRLayout::hooks() {
    return hookStore();
}

// text_ is cleared so that prepare reads the file again rather than parsing text.
int ICRLayout::readFile(std::string_view path) {
    path_ = UString(path);
    text_.clear();
    properties_.clear();
    KeyValueFile file;
    const int n = file.readFile(path);
    properties_ = file.table();
    return n;
}

int ICRLayout::readText(std::string_view text, std::string_view path) {
    path_ = UString(path);
    text_ = UString(text);
    properties_.parse(text);
    return static_cast<int>(properties_.size());
}

// %.*s is used because a string_view need not end in a NUL.
void ICRLayout::log(std::string_view line) const {
    if (hooks().log) {
        hooks().log(line);
    } else {
        debugPrint("%.*s", static_cast<int>(line.size()), line.data());
    }
}

// path_ and text_ are kept so that prepare can load the layout again.
void ICRLayout::clear() {
    fonts_.clear();
    properties_.clear();
    working_.clear();
    items_.clear();
    next_ = 0;
    project_ = nullptr;
}

bool ICRLayout::prepare(const StringTable& target) {
    clear();
    // The layout is loaded again from its source, so keys added for an earlier target or page do
    // not carry over. Text held in memory wins over the path.
    if (!text_.empty() || path_.empty()) { // a layout from memory is parsed again
        properties_.parse(text_);
    } else {
        KeyValueFile file;
        file.readFile(path_);
        properties_ = file.table();
    }

    const double sizeX = readInt(properties_.value("draw.size.x"));
    const double sizeY = readInt(properties_.value("draw.size.y"));
    // Example: a size of 2100 by 2970 gives 2100 / 1050 = 2.0. A size of 1000 by 1000 (0.95) or a
    // missing size (0) is held at 1.0.
    baseScale_ = std::clamp(std::min(sizeX, sizeY) / 1050.0, 1.0, 6.0);
    const auto readScale = [this](std::string_view key) {
        if (properties_.find(key) < 0) {
            return 1.0;
        }
        // Text that atof cannot read gives 0, which falls below 1e-7 and is reported like an
        // explicit 0. A missing key gives 1.0 with no warning, and negative scales are kept.
        const double x = std::atof(properties_.value(key).c_str());
        if (std::isfinite(x) && std::fabs(x) >= 1e-7) {
            return std::clamp(x, -kMaxScale, kMaxScale);
        }
        log(format("WRN >> Incorrect parameter '%.*s' in file %s", static_cast<int>(key.size()),
                   key.data(), path_.c_str()));
        return 1.0;
    };
    // The font and table scales include the page-size factor. drawScale_ does not, because
    // toDevice applies it to layout units directly.
    fontScale_ = readScale("scale.font") * baseScale_;
    drawScale_ = readScale("scale.draw");
    tableScale_ = drawScale_ * baseScale_;

    for (const StringTable::Entry& entry : target.entries()) {
        properties_.add(entry.name, entry.value, true);
    }
    properties_.add("scale", format("%f", tableScale_));
    properties_.add("drawScale", format("%f", drawScale_));
    properties_.add("fontScale", format("%f", fontScale_));

    // makeFonts needs fontScale_, and the draw order is expanded after the target's entries are
    // in, because expandTable may read them.
    makeFonts();
    takeReportTexts();
    expandDrawOrder();
    return hasName();
}

void ICRLayout::makeFonts() {
    fonts_.clear();
    for (const FontDefault& f : kFonts) {
        const FontDefaults defaults{f.face, -f.height, f.bold, f.italic, false};
        std::optional<QFont> font = fontFromSpec(properties_.value(f.key), defaults);
        if (!font) {
            font = createFont(f.face, -f.height, f.bold ? 700 : 400, f.italic);
        }
        // Example: the 13 px "normal" font with a fontScale_ of 2.0 becomes 26 px, and only then
        // is it held to kMaxFontPixels.
        QFont scaled = scaledFont(*font, fontScale_);
        if (scaled.pixelSize() > kMaxFontPixels) {
            scaled.setPixelSize(kMaxFontPixels);
        }
        fonts_.setFont(f.name, scaled);
    }
}

const QFont& ICRLayout::font(std::string_view name) const {
    // Built once and returned when the table yields no font.
    static const QFont fallback = createFont("Calibri", -13);
    const QFont* f = fonts_.fontOrFirst(name);
    return f != nullptr ? *f : fallback;
}

bool ICRLayout::hasOptions() const {
    // Only a value that reads as exactly 1 counts; "1x" also counts, because readInt stops at the
    // x.
    return readInt(properties_.value("options")) == 1;
}

bool ICRLayout::hidesHtml() const {
    return readInt(properties_.value("hide.html")) == 1;
}

void ICRLayout::setProject(const ReportProject* project) {
    project_ = project;
    // The project count is published as the property "projects". A null project leaves any earlier
    // value in place.
    if (project_ != nullptr) {
        properties_.add("projects", format("%d", project_->count()));
    }
}

int ICRLayout::intProperty(std::string_view name) const {
    return readInt(properties_.value(name));
}

void ICRLayout::setProperty(std::string_view name, std::string_view value) {
    properties_.add(name, value, true);
}

// Example: 250 layout units at a drawScale_ of 1.5 give 375 device units.
int ICRLayout::toDevice(double length) const {
    return roundToInt(length * drawScale_);
}

double ICRLayout::fromDevice(int length) const {
    return drawScale_ == 0.0 ? 0.0 : length * (1.0 / drawScale_);
}

int ICRLayout::deviceProperty(std::string_view name) const {
    return toDevice(readInt(properties_.value(name)));
}

int ICRLayout::drawWidth() const {
    // An explicit draw.width wins. Otherwise the margin is taken off both sides: size.x 2100 with
    // offset.x 100 at scale 1 gives 1900.
    if (!properties_.value("draw.width").empty()) {
        return deviceProperty("draw.width");
    }
    return toDevice(readInt(properties_.value("draw.size.x")) -
                    2 * readInt(properties_.value("draw.offset.x")));
}

// Report texts.

void ICRLayout::setReportTexts(const DProps& section, std::string_view language) {
    // reportTextsTaken_ lets refreshReportTexts tell whether any texts were ever set.
    reportTexts_ = section;
    reportTextsLanguage_ = UString(language);
    reportTextsTaken_ = true;
}

void ICRLayout::takeReportTexts() {
    if (!hooks().reportTexts) {
        return; // texts handed in with setReportTexts (or none: the built-in ones) stay
    }
    DProps section;
    const UString language = hooks().reportTexts(section);
    setReportTexts(section, language);
}

void ICRLayout::refreshReportTexts() {
    if (!hooks().reportTexts) {
        return;
    }
    DProps section;
    const UString language = hooks().reportTexts(section);
    if (!reportTextsTaken_ || language != reportTextsLanguage_) {
        setReportTexts(section, language);
    }
}

UString ICRLayout::reportText(std::string_view key, std::string_view def) const {
    UString text = reportTexts_.get(key);
    // An empty value counts as missing, just like a missing key.
    return text.empty() ? UString(def) : text;
}

// The drawing order.

void ICRLayout::appendItem(std::string_view item) {
    // Items past kMaxItems are dropped without a message.
    if (items_.size() < kMaxItems) {
        items_.emplace_back(item);
    }
}

void ICRLayout::appendGroup(std::string_view value) {
    std::string_view body = value;
    int repeat = 1;
    // Example: "(table1,graph1)3" has body "table1,graph1" and repeat 3, so six items. The count
    // is expanded first, so it may name another property. A value without "(" is added once as it
    // stands.
    if (value.starts_with("(")) {
        const std::size_t close = value.find(')');
        if (close == std::string_view::npos) {
            body = value.substr(1);
            repeat = 0; // a group without its count draws nothing
        } else {
            body = value.substr(1, close - 1);
            repeat = readInt(expandTable(value.substr(close + 1), properties_, false, true));
        }
    }
    std::vector<UString> fields;
    for (const UString& field : split(body, ",")) {
        UString item = trim(field);
        if (item.empty()) {
            // The first empty field ends the list, so "a,,b" yields only "a".
            break;
        }
        fields.push_back(std::move(item));
    }
    if (fields.empty()) {
        return;
    }
    for (int r = 0; r < repeat && items_.size() < kMaxItems; ++r) {
        for (const UString& item : fields) {
            appendItem(item);
        }
    }
}

void ICRLayout::expandDrawOrder() {
    items_.clear();
    UString key = "draw.order";
    // draw.order.read names the property that holds the order. When that property is empty,
    // draw.order is used.
    if (properties_.find("draw.order.read") >= 0) {
        key = properties_.value("draw.order.read");
    }
    UString order = properties_.value(key);
    if (order.empty()) {
        order = properties_.value("draw.order");
    }
    order = expandTable(order, properties_, false, true);
    for (const UString& field : split(order, ",")) {
        const UString item = trim(field);
        if (item.empty()) {
            break;
        }
        // Groups are matched in any case and replaced by their property's value. The group text
        // itself is not expanded with expandTable, only its count.
        if (startsWithNoCase(item, "draw.group.")) {
            appendGroup(properties_.value(item));
        } else {
            appendItem(item);
        }
    }
}

// Drawing.

StringTable ICRLayout::tableAttributes(std::uint32_t headColour) const {
    StringTable attributes;
    attributes.add("scale", format("%f", tableScale_));
    // In mono mode no head colour is given; otherwise the colour goes in as a decimal number.
    if (mono_) {
        attributes.add("mono", "1");
    } else {
        attributes.add("color.head", format("%u", headColour));
    }
    return attributes;
}

UString ICRLayout::projectText(std::string_view key) const {
    return project_ != nullptr ? project_->props.get(key) : UString();
}

namespace {

// A cell of one text over the whole width, with the metrics a report table of the layout's
// scale would give it.
struct TextBlock {
    MTable table;
    TCell cell;

    TextBlock(const StringTable& attributes, int width, const QFont& font, std::string_view text,
              int halign = 0) {
        // The table gets a width of at least 1. The cell's attributes chain to the table's, so the
        // cell takes the table's scale and colours.
        table.setUp(attributes, format("%d", std::max(width, 1)), font);
        cell.clear();
        cell.attributes().setParent(&table.attributes());
        cell.setWidth(width);
        if (halign != 0) {
            cell.setAttribute("halign", format("%d", halign));
        }
        cell.addText(TText(text, font), true);
    }
};

} // namespace

QRect ICRLayout::drawTitle(UDraw& target, int x, int y) {
    UString title = property("title");
    if (title.empty()) {
        // format("%s") keeps only the text up to the first NUL of the project name.
        title = format("%s", projectText("name").c_str());
    }
    if (title.empty()) {
        title = reportText("title", "Project");
    }
    QRect box = drawHeading(target, font("h1"), x, y, title);
    if (intProperty("hide.desc") == 1) {
        return box;
    }
    // The description starts again from its first line each time the title is drawn.
    descriptionLine_ = 0;
    const QRect desc = drawDescription(target, x, y);
    return desc.isEmpty() ? box : box | desc;
}

QRect ICRLayout::drawHeading(UDraw& target, const QFont& font, int x, int baseline,
                             std::string_view text) {
    // baseline is the baseline of the text, so the returned box runs from baseline minus the text
    // height down to baseline.
    const QSize size = target.measureText(font, text);
    if (size.width() <= drawWidth()) {
        target.drawText(font, x, baseline, text);
        return QRect(x, baseline - size.height(), size.width(), size.height());
    }
    // Too wide for the page: wrapped at its blanks, and a word wider than the page broken at
    // its edge, the first line where the one line would have been.
    TextBlock block(tableAttributes(0xFFFFFF), drawWidth(), font, text);
    const QRect cell = block.cell.measure(target, &font);
    const int top = baseline - block.cell.linesHeight(0, 1);
    block.cell.draw(target, x, top, &font);
    return cell.translated(x, top);
}

QRect ICRLayout::drawDescription(UDraw& target, int x, int y) {
    UString desc = projectText("desc");
    if (desc.empty()) {
        // An empty description becomes one blank, so a line of the h3 font is still laid out.
        desc = " ";
    }
    // The two characters "\n" in the stored text become a real line break.
    replaceAll(desc, "\\n", "\r\n");
    return drawFlowingText(target, x, y, font("h3"), desc, descriptionLine_);
}

QRect ICRLayout::drawFlowingText(UDraw& target, int x, int y, const QFont& font,
                                 std::string_view text, int& next) {
    TextBlock block(tableAttributes(0xFFFFFF), drawWidth(), font, text);
    block.cell.measure(target, &font);
    const int lines = block.cell.lineCount();
    const int first = std::clamp(next, 0, lines);
    const int room = target.pageHeight() - y;
    int last = first;
    while (last < lines && block.cell.linesHeight(first, last + 1) <= room) {
        ++last;
    }
    if (last == first && first < lines) {
        return QRect(x, y, 0, 0); // not even one line fits here
    }
    block.cell.drawLines(target, x, y, first, last, &font);
    next = last < lines ? last : 0;
    return QRect(x, y, block.cell.box().width(), block.cell.linesHeight(first, last));
}

int ICRLayout::firstLineHeight(UDraw& target, const QFont& font, std::string_view text) const {
    TextBlock block(tableAttributes(0xFFFFFF), drawWidth(), font, text);
    block.cell.measure(target, &font);
    return block.cell.linesHeight(0, 1);
}

QRect ICRLayout::drawComment(UDraw& target, int x, int y, std::string_view text) {
    TextBlock block(tableAttributes(0xFFFFFF), drawWidth(), font("normal"), text);
    QRect cell = block.cell.measure(target, &font("normal"));
    block.cell.draw(target, x, y, &font("normal"));
    cell.translate(x, y);
    cell.setHeight(cell.height() + deviceProperty("draw.spacing"));
    return cell;
}

QRect ICRLayout::drawContinuationNote(UDraw& target) {
    const QFont& small = font("small");
    TextBlock block(tableAttributes(0xFFFFFF), drawWidth(), small,
                    reportText("2bc", "Continued on the next page..."), 2);
    const QRect cell = block.cell.measure(target, &small);
    const int x = deviceProperty("draw.offset.x");
    // The note is aligned with halign 2, starts at the left margin and ends 10 scaled units above
    // the page's bottom edge.
    const int y = deviceProperty("draw.size.y") - roundToInt(10 * tableScale_) - cell.height();
    block.cell.draw(target, x, y, &small);
    return cell.translated(x, y);
}

UString ICRLayout::pageNumberText() const {
    const UString page = reportText("page", "Page");
    const long pages = intProperty("pages");
    // page_ counts from 0. "pages" is set only after the last page is drawn, so a second pass
    // prints "Page 2 of 3" where the first printed "Page 2".
    if (pages != 0) {
        return format("%s %ld %s %ld", page.c_str(), static_cast<long>(page_) + 1,
                      reportText("of", "of").c_str(), pages);
    }
    return format("%s %ld", page.c_str(), static_cast<long>(page_) + 1);
}

QRect ICRLayout::drawPageNumber(UDraw& target) {
    // The x position is half the page width less 10 scaled units, and y is the baseline at 20
    // scaled units.
    const int x = target.page().width() / 2 - roundToInt(10 * tableScale_);
    const int y = roundToInt(20 * tableScale_);
    const QSize size = target.drawText(font("normal"), x, y, pageNumberText());
    return QRect(x, y - size.height(), size.width(), size.height());
}

// These versions draw nothing and report that the item fits.
bool ICRLayout::drawGraphItem(UDraw&, std::string_view, const QRect&, QRect&) {
    return false;
}

bool ICRLayout::drawTableItem(UDraw&, std::string_view, int, int, QRect&) {
    return false;
}

bool ICRLayout::drawCommandItem(UDraw&, std::string_view, int, int, QRect&) {
    return false;
}

void ICRLayout::rewind() {}

bool ICRLayout::drawPage(QPainter* painter, int page, bool mono) {
    // Without a painter or a project, no page is drawn and false means there is no further page.
    if (painter == nullptr || project_ == nullptr) {
        return false;
    }
    // working_ starts from the layout each page and records where each item was placed.
    working_ = properties_;
    // Page 0 restarts the order, so the pages of a document must be asked for from page 0 on.
    if (page == 0) {
        expandDrawOrder();
        next_ = 0;
        rewind();
    }
    mono_ = mono;
    page_ = page;

    const int sizeX = deviceProperty("draw.size.x");
    const int sizeY = deviceProperty("draw.size.y");
    const int offsetX = deviceProperty("draw.offset.x");
    const int offsetY = deviceProperty("draw.offset.y");
    if (!canDraw()) {
        return false;
    }
    // Items may fill the page down to a bottom margin as wide as the top one; the continuation
    // note sits in that margin.
    UDraw target(painter, QRect(0, 0, sizeX, std::max(sizeY - offsetY, 1)), drawScale_);

    // Later pages keep the top margin too: starting them at the page's edge put the first
    // item against the page number.
    int y = offsetY;
    if (page == 0) {
        descriptionLine_ = 0;
        const QRect title = drawTitle(target, offsetX, offsetY);
        y = title.isEmpty() ? offsetY : bottomOf(title);
    } else if (descriptionLine_ > 0) {
        // A project description longer than a page goes on before the first item.
        const QRect rest = drawDescription(target, offsetX, offsetY);
        if (rest.isEmpty()) {
            log("WRN >> The project description does not fit on a page");
            descriptionLine_ = 0;
        } else {
            y = bottomOf(rest);
        }
    }
    const int spacing = deviceProperty("draw.spacing");
    int flowX = offsetX;
    int flowY = y + spacing / 2 + spacing / 2;

    // The items start when the description is done.
    bool endedEarly = descriptionLine_ > 0;
    bool drewItem = false;
    while (!endedEarly && next_ < items_.size()) {
        const UString item = items_[next_];
        // The pagebreak is consumed, so the next page starts with the item after it.
        if (item == "pagebreak") {
            ++next_;
            endedEarly = true;
            break;
        }
        // An item whose mode is 0 or missing is skipped.
        if (readInt(properties_.value(itemKey(item, "mode"))) == 0) {
            ++next_;
            continue;
        }
        // Positions come from the layout itself: the working set records where each item went,
        // and an item repeated for the next buffer must follow the flow again, not land there.
        const int layoutX = readInt(properties_.value(itemKey(item, "offset.x")));
        const int layoutY = readInt(properties_.value(itemKey(item, "offset.y")));
        // A negative layout offset puts the item in the flow; a non-negative one is a fixed
        // position in layout units.
        const int x = layoutX < 0 ? flowX : toDevice(layoutX);
        const int itemY = layoutY < 0 ? flowY : toDevice(layoutY);
        firstOnPage_ = !drewItem;

        QRect box;
        bool notFit = false;
        itemContinues_ = false;
        if (isTableItem(item)) {
            notFit = drawTableItem(target, item, x, itemY, box);
        } else if (isGraphItem(item)) {
            const auto size = [this, &item](std::string_view word) {
                const UString value = properties_.value(itemKey(item, word));
                return toDevice(value.empty() ? 800 : readInt(value));
            };
            notFit =
                drawGraphItem(target, item, QRect(x, itemY, size("size.x"), size("size.y")), box);
        } else if (isCommandItem(item)) {
            notFit = drawCommandItem(target, item, x, itemY, box);
        } else {
            // Names that are not tables, graphs or commands are skipped.
            ++next_;
            continue;
        }

        if (notFit && firstOnPage_ && page > 0 && !itemContinues_) {
            // Nothing is above it and it still does not fit: no later page has more room, so
            // it is given up rather than pushed on from page to page for ever.
            log(format("WRN >> Report item '%s' does not fit on a page", item.c_str()));
            ++next_;
            continue;
        }
        // The position is stored back in layout units; an empty box records the intended top-left
        // corner.
        const QRect placed = box.isEmpty() ? QRect(x, itemY, 0, 0) : box;
        working_.add(itemKey(item, "offset.x"), format("%d", roundToInt(fromDevice(placed.x()))));
        working_.add(itemKey(item, "offset.y"), format("%d", roundToInt(fromDevice(placed.y()))));
        // next_ is not advanced, so the same item is tried again at the top of the next page.
        if (notFit) {
            endedEarly = true;
            break;
        }
        if (!box.isEmpty()) {
            // Both flow coordinates move, so the next flowing item starts to the right of and
            // below the last drawn box, each by one spacing.
            flowX = rightOf(box) + spacing;
            flowY = bottomOf(box) + spacing;
            drewItem = true;
        }
        ++next_;
    }

    // Every item is done: the page number is drawn only on pages after the first, "pages" records
    // the count, and false tells the caller that no page follows.
    if (!endedEarly) {
        if (page > 0) {
            drawPageNumber(target);
        }
        next_ = 0;
        setProperty("pages", format("%d", page + 1));
        return false;
    }
    // true means another page is needed; next_ and descriptionLine_ say where it resumes.
    drawPageNumber(target);
    drawContinuationNote(target);
    return true;
}

// HTML.

bool ICRLayout::writeHtml(UString& out, const DProps& options) {
    if (project_ == nullptr) {
        return false;
    }
    // Any non-zero "mono" option selects the mono style and leaves out head colours.
    mono_ = readInt(options.get("mono")) != 0;
    page_ = 0;
    expandDrawOrder();
    next_ = 0;
    rewind();

    out += "<!DOCTYPE html>\r\n<html><head>";
    out += "\r\n<style>";
    out += layoutResourceText(mono_ ? "STYLE.MONO.TXT" : "STYLE.TXT");
    out += "</style>\r\n";
    out += layoutResourceText("META.TXT");
    out += "<meta charset=\"utf-8\" />";
    out += "</head>\r\n<body>\r\n";

    UString name = format("%s", projectText("name").c_str());
    if (name.empty()) {
        name = reportText("title", "Project");
    }
    // Project texts are the user's own; they are escaped like every other text of the page.
    out += "<h2>";
    out += escapeHtml(name);
    out += "</h2>\r\n";
    UString desc = projectText("desc");
    replaceAll(desc, "\\n", "\r\n"); // the line breaks the page title shows
    // The description is left out when empty or when hide.desc is 1, as on the drawn page.
    if (!desc.empty() && intProperty("hide.desc") != 1) {
        out += "<h3>";
        out += htmlText(desc);
        out += "</h3>\r\n";
    }

    // Item methods append to html_ while it points at out; the earlier target is put back
    // afterwards.
    UString* const saved = html_;
    html_ = &out;
    UDraw none; // measuring only: nothing is drawn while HTML is written
    for (const UString& item : items_) {
        // Page breaks and items with mode 0 are skipped, and only table and command items are
        // written.
        if (item == "pagebreak" || readInt(properties_.value(itemKey(item, "mode"))) == 0) {
            continue;
        }
        QRect box;
        if (isTableItem(item)) {
            const std::size_t before = out.size();
            drawTableItem(none, item, 0, 0, box);
            // A line break follows a table only if it actually wrote something.
            if (out.size() != before) {
                out += "<br/>";
            }
        } else if (isCommandItem(item)) {
            drawCommandItem(none, item, 0, 0, box);
        }
    }
    html_ = saved;
    setProperty("pages", "1");
    out += "\r\n</body></html>\r\n";
    return true;
}

} // namespace qorva
