#pragma once

// A report layout: a layout file (key-value format, extension ".SOL.SCL") that gives the page
// geometry in 0.1 mm, the fonts and the ordered list of drawing items, and the code that draws
// those items page by page. The concrete layouts (the recipe report and the labels) supply the
// items; this class owns the scales, the fonts, the expansion of the drawing order and the page
// loop with its page numbers and continuation notes.
//
// Use: prepare, set the project, then drawPage(0), drawPage(1), ... until it returns false. The
// first run of pages learns the page count ("pages"); a second run prints "Page n of m".

#include "core/dprops.h"
#include "core/string_table.h"
#include "core/ustring.h"
#include "report/report_project.h"
#include "report/tgdi_map.h"
#include "report/udraw.h"

#include <QFont>
#include <QRect>
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

class QPainter;

namespace qorva {

// Services of the application that layouts use when they are there: the current "reports"
// section of the translation table and the log. Without them a layout uses its built-in texts
// and logs to the developer diagnostics.
struct LayoutHooks {
    // Fills section with the "reports" texts and returns the language they are in.
    std::function<UString(DProps& section)> reportTexts;
    // One line for the program's log, prefix included ("WRN >> ...").
    std::function<void(std::string_view line)> log;
};

class ICRLayout {
public:
    static constexpr std::string_view kClassBuffers = "solution.buffers";
    static constexpr std::string_view kClassLabels = "solution.labels";
    // Beyond this many items an expanded drawing order is cut: a layout file must not be able to
    // make the program allocate without bound.
    static constexpr std::size_t kMaxItems = 100000;

    ICRLayout() = default;
    // A copy of the file path and the properties; nothing prepared.
    ICRLayout(const ICRLayout& other);
    ICRLayout& operator=(const ICRLayout&) = delete;
    virtual ~ICRLayout() = default;

    static void setHooks(LayoutHooks hooks);
    static const LayoutHooks& hooks();

    // Reads the layout file into the properties and remembers its path; the number of entries
    // read (0 for a missing or empty file). readText does the same from text in memory, which
    // is kept for prepare to read again; path then only names the layout in messages.
    int readFile(std::string_view path);
    int readText(std::string_view text, std::string_view path = {});
    const UString& path() const { return path_; }

    // Reads the file again, derives the scales, copies the target properties over the file's
    // (they win), makes the fonts, takes the report texts and expands the drawing order.
    virtual bool prepare(const StringTable& target = {});
    // Releases the fonts, removes all properties and forgets the project.
    virtual void clear();
    bool hasName() const { return !name().empty(); }
    UString name() const { return properties_.value("name"); }
    UString layoutClass() const { return properties_.value("class"); }
    bool hasOptions() const;
    // "hide.html" = 1: the layout offers no HTML output.
    bool hidesHtml() const;

    // The project being reported; not owned, it must outlive its use here. Also stores its
    // number of buffers as "projects", the repeat count of the buffer groups.
    virtual void setProject(const ReportProject* project);
    const ReportProject* project() const { return project_; }

    // Buffer headers are printed only while this is set (the reports window sets it).
    void setDescriptionFlag(bool on) { descriptionFlag_ = on; }
    bool descriptionFlag() const { return descriptionFlag_; }

    // Draws page p onto the painter's device (in device units: layout units x drawing scale).
    // True when more pages follow. Without a painter or a project nothing is drawn.
    virtual bool drawPage(QPainter* painter, int page, bool mono);

    // Appends the report as one HTML document (options: "mono" = 1 for the mono style sheet).
    // False, with nothing written, without a project.
    virtual bool writeHtml(UString& out, const DProps& options);

    virtual bool canDraw() { return true; }

    // Item operations of the page loop. Each gets the item's position in device units, gives
    // back the box it drew (empty when it drew nothing) and returns true when the item did not
    // fit on the page (nothing drawn then). While htmlOut() is set they append HTML instead.
    virtual QRect drawTitle(UDraw& target, int x, int y);
    virtual QRect drawComment(UDraw& target, int x, int y, std::string_view text);
    // A text over the drawing width that goes on over the next pages when the room left is too
    // short: draws its lines from line next on as far as they fit below y and returns their box
    // (empty when not one line fits). next becomes the first line left over, 0 when none is.
    QRect drawFlowingText(UDraw& target, int x, int y, const QFont& font, std::string_view text,
                          int& next);
    // A heading with its bottom at baseline; one wider than the drawing width is wrapped below.
    QRect drawHeading(UDraw& target, const QFont& font, int x, int baseline, std::string_view text);
    // The height the first line of the text takes in such a block.
    int firstLineHeight(UDraw& target, const QFont& font, std::string_view text) const;
    virtual QRect drawContinuationNote(UDraw& target);
    virtual bool drawGraphItem(UDraw& target, std::string_view item, const QRect& rect, QRect& box);
    virtual bool drawTableItem(UDraw& target, std::string_view item, int x, int y, QRect& box);
    virtual bool drawCommandItem(UDraw& target, std::string_view item, int x, int y, QRect& box);
    virtual QRect drawPageNumber(UDraw& target);
    virtual void expandDrawOrder();
    // Takes the report texts again when the application's language changed.
    virtual void refreshReportTexts();

    // Properties: the file's keys, the target's and what the layout stores ("pages", "scale",
    // "drawScale", "fontScale", "projects", ...).
    const StringTable& properties() const { return properties_; }
    UString property(std::string_view name, std::string_view def = {}) const {
        return properties_.value(name, def);
    }
    int intProperty(std::string_view name) const;
    void setProperty(std::string_view name, std::string_view value);

    // The report texts ("reports" section): the text under key, def when it is absent or empty.
    void setReportTexts(const DProps& section, std::string_view language);
    UString reportText(std::string_view key, std::string_view def) const;

    const std::vector<UString>& items() const { return items_; }
    std::size_t nextItem() const { return next_; }

    double baseScale() const { return baseScale_; }
    double drawScale() const { return drawScale_; }
    double fontScale() const { return fontScale_; }
    double tableScale() const { return tableScale_; }

    // Layout units to device units, rounding half away from zero, and back.
    int toDevice(double length) const;
    double fromDevice(int length) const;
    // A layout length property converted to device units.
    int deviceProperty(std::string_view name) const;
    // The width of free text blocks in device units: "draw.width", else the page width less
    // both side margins.
    int drawWidth() const;

    // The named font; the first font when the name is unknown; a default font before prepare.
    const QFont& font(std::string_view name) const;

    int pageIndex() const { return page_; }
    bool mono() const { return mono_; }
    bool firstOnPage() const { return firstOnPage_; }

protected:
    // Called when a report starts over (page 0, HTML): the layout returns to the first buffer.
    virtual void rewind();
    // Set while writeHtml runs: the item operations append to it.
    UString* htmlOut() const { return html_; }
    // The table attributes every report table of this layout starts from.
    StringTable tableAttributes(std::uint32_t headColour) const;
    // A text of the project (escaped for HTML by the caller) or the buffer at index.
    UString projectText(std::string_view key) const;

    // The "Page n" text.
    UString pageNumberText() const;
    // An item that returns "did not fit" after drawing part of itself calls this: it goes on
    // first on the next page, and is not given up there for failing to fit a page.
    void setItemContinues() { itemContinues_ = true; }

private:
    // The project description below the title, from descriptionLine_ on as far as it fits.
    QRect drawDescription(UDraw& target, int x, int y);
    void makeFonts();
    void takeReportTexts();
    void log(std::string_view line) const;
    // Expands one group value into the item list.
    void appendGroup(std::string_view value);
    void appendItem(std::string_view item);

    UString path_;
    UString text_; // the layout text when it came from memory
    StringTable properties_;
    StringTable working_;
    TGDIMap fonts_;
    double baseScale_ = 1.0;
    double drawScale_ = 1.0;
    double fontScale_ = 1.0;
    double tableScale_ = 1.0;
    int page_ = 0;
    std::vector<UString> items_;
    std::size_t next_ = 0;
    bool firstOnPage_ = false;
    bool mono_ = false;
    bool itemContinues_ = false;
    int descriptionLine_ = 0; // the first line of the description not yet printed
    bool descriptionFlag_ = true;
    DProps reportTexts_;
    UString reportTextsLanguage_;
    bool reportTextsTaken_ = false;
    const ReportProject* project_ = nullptr;
    UString* html_ = nullptr;
};

// Item kinds by name prefix, checked in this order.
bool isTableItem(std::string_view item);
bool isGraphItem(std::string_view item);
bool isCommandItem(std::string_view item);

// The text with every line break (CR LF, a lone CR, a lone LF) written as CR LF.
UString withCrLf(std::string_view text);
// The user's text for an HTML page: escaped, its line breaks kept as line breaks.
UString htmlText(std::string_view text);

} // namespace qorva
