/*
 * Turns a project and a layout into page image files and exports them. build derives a cache key
 * and a content string from the project, layout, colour mode and label data, and reuses an earlier
 * build's files when both match and the files still exist. Otherwise drawPasses draws every page
 * twice, first onto a one-pixel image to lay out, then onto two alternating bitmaps that
 * PageWriter writes on a second thread into the builder's own folder. saveImages, saveHtml and
 * writeHtml work from those pages or the layout, and fail records each error in error_ and
 * result_.
 */
#include "report/icr_report.h"

#include "core/checksum.h"
#include "core/dparser.h"
#include "core/files.h"
#include "core/paths.h"
#include "core/text.h"
#include "report/icr_layout.h"
#include "report/image_file.h"
#include "report/layout_registry.h"
#include "report/page_file.h"

#include <QDir>
#include <QPainter>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace qorva {

namespace {

// Earlier builds kept for switching back; the oldest ones' files go first.
constexpr std::size_t kCacheSize = 8;
// Page bitmaps beyond this side length are refused rather than allocated.
constexpr int kMaxPageSide = 20000;

// Uses the ASCII separators: 0x1F between key and value, 0x1E after each pair, 0x1D closing the
// set, so data shifted between sets still compares unequal.
void appendProps(std::string& out, const DProps& props) {
    for (int i = 0; i < props.count(); ++i) {
        out += *props.keyAt(i);
        out += '\x1F';
        out += *props.valueAt(i);
        out += '\x1E';
    }
    out += '\x1D';
}

// The error_code overload keeps a missing or unreadable path from throwing; either gives false.
bool fileExists(const UString& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(path.c_str()), ec);
}

// Errors from unlink are ignored, so files already gone do not stop the rest.
void removeFiles(const std::vector<UString>& files) {
    for (const UString& file : files)
        ::unlink(file.c_str());
}

} // namespace

// One earlier build. The content text is compared as well as the key, so that a checksum that
// happens to match never shows another project's pages.
struct ICRReport::CacheEntry {
    UString key;
    std::string content;
    std::vector<UString> files;
};

// Only 1 and 2 name a mode; 0 and every other value are automatic.
ColourMode colourModeFrom(long value) {
    switch (value) {
    case 1:
        return ColourMode::Colour;
    case 2:
        return ColourMode::Mono;
    default:
        return ColourMode::Automatic;
    }
}

// Text atol cannot read gives 0, hence automatic; "2" gives mono.
ColourMode colourModeFrom(std::string_view setting) {
    return colourModeFrom(std::atol(UString(setting).c_str()));
}

ICRReport::ICRReport(std::string_view tempFolder)
    : tempRoot_(tempFolder.empty() ? UString(QDir::tempPath().toStdString())
                                   : UString(tempFolder)) {}

// Removing the whole folder takes the page files of every cached build with it.
ICRReport::~ICRReport() {
    if (!folder_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(std::filesystem::path(folder_.c_str()), ec);
    }
}

UString ICRReport::imageFormatOf(std::string_view path) {
    return imageFormatOfPath(path);
}

// An empty translation falls back to the built-in text too.
UString ICRReport::text(std::string_view key, std::string_view def) const {
    const UString value = messages_.get(key);
    return value.empty() ? UString(def) : value;
}

void ICRReport::log(std::string_view line) const {
    if (log_)
        log_(line);
}

void ICRReport::progress(const UString& status) const {
    if (progress_)
        progress_(status);
}

// The message goes to both error() and result(); builds and saves clear both first.
void ICRReport::fail(std::string_view message) {
    error_ = UString(message);
    result_.set("error", message);
}

// A folder made earlier is reused while it still exists as a folder.
bool ICRReport::ensureFolder() {
    if (!folder_.empty() && pathKind(folder_) == PathKind::Folder)
        return true;
    makeFolders(tempRoot_);
    // A folder of this builder's own: another copy of the program empties the shared temporary
    // folder when it starts, and two builders must never hand out each other's page names.
    std::string pattern = joinPath(tempRoot_, "report-XXXXXX");
    // mkdtemp replaces the XXXXXX in place, which needs the writable buffer of a std::string, and
    // makes the folder for its owner only.
    if (::mkdtemp(pattern.data()) == nullptr) {
        folder_.clear();
        return false;
    }
    folder_ = UString(pattern);
    return true;
}

// The pointer is stored before the check, so a null layout also drops the previous one.
bool ICRReport::setLayout(ICRLayout* layout, bool build) {
    layout_ = layout;
    if (layout_ == nullptr || !layout_->hasName())
        return false;
    prepareLayout();
    return build ? this->build() : true;
}

bool ICRReport::setLayout(const LayoutRegistry& registry, std::string_view name, bool build) {
    if (name.empty()) {
        layout_ = nullptr;
        return false;
    }
    return setLayout(registry.byName(name), build);
}

void ICRReport::prepareLayout() {
    layout_->prepare();
    layout_->setDescriptionFlag(description_);
}

// The project checksum is chained with each buffer's checksum in order, so reordered buffers give
// another key; the label data and description flag get a checksum of their own. The result has the
// form NAME.LAYOUT.COLOR.xxxxxxxx.xxxxxxxx.
UString ICRReport::cacheKey() const {
    if (layout_ == nullptr || project_ == nullptr)
        return {};
    std::uint32_t data = checksum(project_->props);
    for (const DProps& buffer : project_->buffers)
        data = crc32Update(data, format("%08x", checksum(buffer)));
    const std::uint32_t labels =
        crc32(labels_.author + "\n" + labels_.date + (description_ ? "\nD" : "\n-"));
    return format("%s.%s.%s.%08x.%08x", project_->props.get("name").c_str(),
                  layout_->name().c_str(), screenMono() ? "MONO" : "COLOR", data, labels);
}

// The previous result is cleared first, so any failure below leaves no pages.
bool ICRReport::build() {
    built_ = false;
    error_.clear();
    result_.clear();
    pages_.clear();
    pagesKey_.clear();
    if (layout_ == nullptr) {
        fail("No layout specified");
        return false;
    }
    if (project_ == nullptr) {
        fail("No project to report");
        return false;
    }
    progress(text("report.prepare", "Preparing report..."));
    result_.setInt("projects", project_->count());
    // Set again because the flag may have changed since setLayout.
    layout_->setDescriptionFlag(description_);

    // Sizes become device pixels and are checked before any bitmap is allocated: A4 at 2100 x 2970
    // passes, a side of 0 or 30000 fails.
    const int width = layout_->toDevice(layout_->intProperty("draw.size.x"));
    const int height = layout_->toDevice(layout_->intProperty("draw.size.y"));
    if (width <= 0 || height <= 0 || width > kMaxPageSide || height > kMaxPageSide) {
        fail(format("The layout '%s' has an unusable page size %d x %d", layout_->name().c_str(),
                    width, height));
        log("ERR >> " + error_);
        return false;
    }
    pageSize_ = QSize(width, height);

    const UString key = cacheKey();
    // The content holds the full data behind the checksums, so a hit needs equal text, not just an
    // equal key.
    std::string content = key;
    appendProps(content, project_->props);
    for (const DProps& buffer : project_->buffers)
        appendProps(content, buffer);
    content += labels_.author + '\x1F' + labels_.date;
    result_.set("id", key);

    // A hit keeps its place in the cache, so eviction follows build order, not use.
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
        CacheEntry& entry = **it;
        if (entry.key != key || entry.content != content)
            continue;
        if (std::all_of(entry.files.begin(), entry.files.end(), fileExists)) {
            pages_ = entry.files;
            pagesKey_ = key;
            built_ = true;
            return true;
        }
        // Something emptied the temporary folder under us: draw again.
        removeFiles(entry.files);
        // Erasing invalidates the iterator, hence the break.
        cache_.erase(it);
        break;
    }

    // The label layout fills ${author} and ${date} from these.
    layout_->setProperty("author", labels_.author);
    layout_->setProperty("date", labels_.date);
    std::vector<UString> files;
    if (!drawPasses(files)) {
        removeFiles(files);
        return false;
    }
    pages_ = files;
    pagesKey_ = key;
    built_ = true;
    auto entry = std::make_unique<CacheEntry>();
    entry->key = key;
    entry->content = std::move(content);
    entry->files = std::move(files);
    cache_.push_back(std::move(entry));
    // Beyond eight entries the oldest builds lose their files and entries, front first.
    while (cache_.size() > kCacheSize) {
        removeFiles(cache_.front()->files);
        cache_.erase(cache_.begin());
    }
    return true;
}

namespace {

// The page files of the second pass are compressed and written on another thread while the next
// page is drawn; at most one write runs, and its page is kept apart from the one being drawn.
class PageWriter {
public:
    // A path joins the caller's files only after its write succeeds, so the list holds complete
    // pages in order.
    explicit PageWriter(std::vector<UString>& files)
        : files_(files) {}
    PageWriter(const PageWriter&) = delete;
    PageWriter& operator=(const PageWriter&) = delete;
    // A build that stops early still hands the file being written to the caller's clean-up.
    ~PageWriter() { finish(); }

    // The task reads page by reference, so that bitmap must stay untouched until finish;
    // drawPasses draws the next page into the other one. Callers finish before starting, so one
    // write at most runs.
    void start(const QImage& page, UString path) {
        path_ = std::move(path);
        pending_ = std::async(std::launch::async, [&page, file = path_] {
            std::string why;
            return writePageFile(file, page, &why) ? std::string() : why;
        });
    }

    // Waits for the write under way: "" when it succeeded (or none ran), else why it failed.
    std::string finish() {
        // Invalid means no write started or its result was taken; get invalidates the future, so a
        // second finish returns empty.
        if (!pending_.valid())
            return {};
        std::string why = pending_.get();
        if (why.empty())
            files_.push_back(path_);
        else
            why = "Cannot write the page file " + path_ + ": " + why;
        return why;
    }

private:
    std::vector<UString>& files_;
    UString path_;
    std::future<std::string> pending_;
};

} // namespace

// The writer is declared after the bitmaps, so on any return it is destroyed first and waits for
// its write before the bitmap it reads is freed.
bool ICRReport::drawPasses(std::vector<UString>& files) {
    // Two page bitmaps: one is drawn while the other is written.
    std::array<QImage, 2> pages;
    for (QImage& page : pages) {
        page = QImage(pageSize_, QImage::Format_RGB32);
        if (page.isNull()) {
            // A failed allocation may be passing; one more try before giving up.
            log(format("ERR >> GDI error = %d", errno));
            page = QImage(pageSize_, QImage::Format_RGB32);
            if (page.isNull()) {
                fail(format("Cannot make a page bitmap of %d x %d", pageSize_.width(),
                            pageSize_.height()));
                return false;
            }
        }
    }
    if (!ensureFolder()) {
        fail("Cannot create a folder for the report pages in " + tempRoot_);
        log("ERR >> Internal error during creation the report");
        return false;
    }
    QImage probe(1, 1, QImage::Format_RGB32);
    const bool mono = screenMono();
    DProps variables;
    PageWriter writer(files);
    const auto writeFailed = [this](const std::string& why) {
        fail(why);
        log("ERR >> Internal error during creation the report");
        return false;
    };
    for (int pass = 1; pass <= 2; ++pass) {
        // Each pass restarts the layout at the project's beginning.
        layout_->setProject(project_);
        bool more = true;
        for (int p = 0; more; ++p) {
            // Counted per pass, so a layout that never ends stops in pass one before any file is
            // written.
            if (p >= kMaxPages) {
                variables.setInt("limit", kMaxPages);
                fail(expandWith(text("report.toolong",
                                     "The report has more than ${limit} pages: the layout never "
                                     "ends."),
                                variables));
                log("ERR >> " + error_);
                return false;
            }
            variables.setInt("pass", pass);
            variables.setInt("page", p + 1);
            progress(
                expandWith(text("report.progress", "Pass ${pass}, page ${page}..."), variables));
            // The first pass only lays the pages out: drawn onto a single pixel it measures
            // everything as on the page and paints next to nothing.
            QImage& target = pass == 1 ? probe : pages[static_cast<std::size_t>(p % 2)];
            target.fill(Qt::white);
            {
                // Scoped so painting ends before the bitmap goes to the writer thread.
                QPainter painter(&target);
                more = layout_->drawPage(&painter, p, mono);
            }
            if (pass == 2) {
                // Waits for the previous page's write before starting this one: page 3 is drawn
                // into bitmap 0 while page 2 is written from bitmap 1.
                if (const std::string why = writer.finish(); !why.empty())
                    return writeFailed(why);
                // fileCounter_ grows across builds, so new names never clash with a cached build's
                // files.
                writer.start(target, joinPath(folder_, format("r%llu.page", ++fileCounter_)));
            }
        }
    }
    // The loop waits only for the write before each page, so the last one is awaited here.
    if (const std::string why = writer.finish(); !why.empty())
        return writeFailed(why);
    return true;
}

// With 3 pages, indexes 0 to 2 give paths; 3 or -1 give an empty string.
UString ICRReport::pagePath(int index) const {
    return index >= 0 && index < pageCount() ? pages_[static_cast<std::size_t>(index)] : UString();
}

QImage ICRReport::pageImage(int index) const {
    const UString path = pagePath(index);
    if (path.empty())
        return {};
    return readPageFile(path);
}

bool ICRReport::saveImages(const DProps& options) {
    result_.clear();
    error_.clear();
    const UString file = options.get("file");
    const UString format = imageFormatOf(file);
    if (pages_.empty()) {
        fail("The report has no pages");
        return false;
    }
    // The layout, the colours or the data changed since the pages were made.
    if (cacheKey() != pagesKey_ && !build())
        return false;
    if (file.empty() || format.empty()) {
        fail("Unknown image type: " + file);
        log("ERR >> Cannot save report file");
        return false;
    }
    // atoi gives 0 for unreadable text.
    const int quality = std::atoi(options.get("quality", "85").c_str());
    const std::size_t slash = file.find_last_of('/');
    const std::size_t dot = file.find_last_of('.');
    // Later pages put .pageN before the extension: r.tif gives r.page2.tif for the second page.
    const UString stem = file.substr(0, dot);
    const UString extension = file.substr(dot + 1);
    for (int n = 0; n < pageCount(); ++n) {
        const UString name =
            n == 0 ? file : stem + qorva::format(".page%d.%s", n + 1, extension.c_str());
        // The user named the first file; the names of the others are made up here, in a
        // folder where a link may have been planted under one of them.
        const QImage page = pageImage(n);
        const std::optional<QByteArray> bytes = encodeImage(page, format, quality);
        int error = 0;
        // The first name follows links as the user chose it; made-up names replace a link rather
        // than writing through it.
        if (!bytes ||
            !writeFileAtomically(
                name, std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())),
                &error, n == 0 ? Links::Follow : Links::Replace)) {
            // The local format string hides the function, hence the qualified calls.
            fail(bytes ? qorva::format("Cannot write %s: %s", name.c_str(),
                                       describeWriteError(error).c_str())
                       : "Cannot encode page " + std::to_string(n + 1) + " as " + format);
            log("ERR >> Cannot save report file");
            // The first failure stops the loop; pages already written stay listed in result(), and
            // error_ being set makes the return false.
            break;
        }
        result_.set(qorva::format("file.%d", n + 1), name);
        if (pageCount() == 1)
            log("Report saved to file " + name);
        else
            log(qorva::format("Page %d of the Report saved to file %s", n + 1, name.c_str()));
    }
    result_.set("file", file);
    // The folder part of file, empty when it has no slash.
    result_.set("path", slash == UString::npos ? UString() : file.substr(0, slash));
    return error_.empty();
}

bool ICRReport::writeHtml(UString& out) {
    if (layout_ == nullptr || project_ == nullptr)
        return false;
    // Restarts the layout so the HTML covers the whole project.
    layout_->setProject(project_);
    DProps options;
    options.set("format", "html");
    options.set("mono", screenMono() ? "1" : "0");
    return layout_->writeHtml(out, options);
}

bool ICRReport::saveHtml(const DProps& options) {
    result_.clear();
    error_.clear();
    const UString file = options.get("file");
    if (layout_ != nullptr && layout_->hidesHtml()) {
        fail("The layout '" + layout_->name() + "' has no HTML output");
        return false;
    }
    UString html;
    // A null layout or project also ends here.
    if (!writeHtml(html)) {
        fail("Nothing to write");
        return false;
    }
    result_.setInt("projects", project_->count());
    int error = 0;
    // A return of 0 is a failure; an empty file name fails the same way with error 0.
    if (file.empty() || writeTextFile(file, html, "utf-8", &error) == 0) {
        fail(format("Cannot create file %s (err=%d)", file.c_str(), error));
        // The log gets the message before the error description is appended; result() then gets
        // the longer text.
        log(error_);
        error_ += ": " + describeWriteError(error);
        result_.set("error", error_);
        return false;
    }
    result_.set("file", file);
    result_.set("file.1", file);
    return true;
}

} // namespace qorva
