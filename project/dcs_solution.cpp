/*
 * Keeps a project document made of a property list, an ordered vector of DCSProject entries, a
 * selected index and a copy of the globals. Edits change props_ and entries_ directly. markSaved
 * stores length-prefixed texts of the header fields and of the entry names. isModified compares
 * fresh texts with those stored copies and then asks each entry whether it changed. globals_ is
 * copied from globalsSource_ at every reset, so setGlobals must run before reset or create for new
 * projects to get the loaded globals.
 */
#include "project/dcs_solution.h"

#include "core/checksum.h"
#include "core/file_time.h"
#include "core/text.h"

#include <utility>

namespace qorva {

namespace {

// Appends a field so that no two different field lists give the same text.
void appendField(UString& out, std::string_view text) {
    // The length prefix keeps field boundaries apart: ("ab","c") gives "2:ab1:c" while ("a","bc")
    // gives "1:a2:bc".
    out += std::to_string(text.size());
    out += ':';
    out += text;
}

// A name is shown on one line and written on one settings line.
UString oneLine(std::string_view text) {
    UString out = trim(text);
    // CR LF is replaced first so a Windows line break becomes one blank rather than two.
    replaceAll(out, "\r\n", " ");
    for (char& c : out) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    return out;
}

} // namespace

DCSSolution::DCSSolution() {
    reset();
}

void DCSSolution::reset() {
    props_.reset();
    props_.set("name", "");
    props_.set("desc", "");
    props_.set("time", "0");
    props_.set("version", "1");
    entries_.clear();
    selected_ = 0;
    // The working globals are restored from the source set last, discarding edits made to the
    // copy.
    globals_ = globalsSource_;
    // Stores the reset header and names as saved, so a fresh document reports no changes.
    markSaved();
}

bool DCSSolution::create(std::string_view name, std::string_view desc) {
    reset();
    props_.set("file", "");
    props_.set("name", oneLine(name));
    props_.set("desc", trim(desc));
    // "time.created" is not part of headerContent, so setting it here does not count as a
    // modification.
    props_.setInt64("time.created", nowFileTime());
    markSaved();
    return true;
}

void DCSSolution::setName(std::string_view text) {
    props_.set("name", oneLine(text));
}

void DCSSolution::setDesc(std::string_view text) {
    props_.set("desc", trim(text));
}

UString DCSSolution::name() const {
    return props_.get("name");
}

UString DCSSolution::desc() const {
    return props_.get("desc");
}

UString DCSSolution::filePath() const {
    return props_.get("file");
}

bool DCSSolution::addEntry(std::string_view name, int bufferSystem) {
    DCSProject entry;
    // The entry gets the globals before initEntry runs, so the globals are available while the
    // entry is set up.
    entry.setGlobals(globals_);
    if (!entry.initEntry(name, bufferSystem)) {
        return false;
    }
    // The new entry itself starts unchanged; the document still reads as modified because the
    // count and names now differ from the saved texts.
    entry.markSaved();
    entries_.push_back(std::move(entry));
    return true;
}

void DCSSolution::appendEntry(DCSProject entry) {
    entry.setGlobals(globals_);
    entries_.push_back(std::move(entry));
}

bool DCSSolution::renameEntry(int index, std::string_view name) {
    DCSProject* entry = entryAt(index);
    return entry && entry->setName(name);
}

bool DCSSolution::removeSelected() {
    if (selected_ < 0 || selected_ >= count()) {
        return false;
    }
    entries_.erase(entries_.begin() + selected_);
    // Example: with 3 entries and index 2 removed, count becomes 2 and the selection moves to 1;
    // removing the only entry leaves -1.
    if (selected_ >= count()) {
        selected_ = count() - 1;
    }
    return true;
}

bool DCSSolution::canMove(bool up) const {
    if (count() < 2 || selected_ < 0 || selected_ >= count()) {
        return false;
    }
    // Example: with 3 entries, selection 0 can only move down and selection 2 can only move up.
    return up ? selected_ > 0 : selected_ < count() - 1;
}

bool DCSSolution::moveSelected(bool up) {
    if (!canMove(up)) {
        return false;
    }
    const int other = up ? selected_ - 1 : selected_ + 1;
    std::swap(entries_[static_cast<std::size_t>(selected_)],
              entries_[static_cast<std::size_t>(other)]);
    selected_ = other;
    return true;
}

bool DCSSolution::select(int index) {
    if (index < 0 || index >= count()) {
        return false;
    }
    selected_ = index;
    return true;
}

DCSProject* DCSSolution::entryByName(std::string_view name) {
    // Both overloads share one search; the const is cast away only on the result of a call made on
    // a non-const object.
    return const_cast<DCSProject*>(std::as_const(*this).entryByName(name));
}

const DCSProject* DCSSolution::entryByName(std::string_view name) const {
    if (name.empty()) {
        return nullptr;
    }
    for (const DCSProject& entry : entries_) {
        if (entry.name() == name) {
            return &entry;
        }
    }
    return nullptr;
}

DCSProject* DCSSolution::entryAt(int index, bool activeOnly) {
    return const_cast<DCSProject*>(std::as_const(*this).entryAt(index, activeOnly));
}

const DCSProject* DCSSolution::entryAt(int index, bool activeOnly) const {
    if (index < 0) {
        if (selected_ < 0 || selected_ >= count()) {
            return nullptr;
        }
        const DCSProject& entry = entries_[static_cast<std::size_t>(selected_)];
        return !activeOnly || entry.isActive() ? &entry : nullptr;
    }
    if (!activeOnly) {
        return index < count() ? &entries_[static_cast<std::size_t>(index)] : nullptr;
    }
    for (const DCSProject& entry : entries_) {
        // index counts down over active entries only. Example: for active, inactive, active with
        // index 1, the third element is returned.
        if (entry.isActive() && index-- == 0) {
            return &entry;
        }
    }
    return nullptr;
}

int DCSSolution::count(bool activeOnly) const {
    if (!activeOnly) {
        return static_cast<int>(entries_.size());
    }
    int n = 0;
    for (const DCSProject& entry : entries_) {
        n += entry.isActive() ? 1 : 0;
    }
    return n;
}

UString DCSSolution::headerContent() const {
    UString out;
    appendField(out, props_.get("time"));
    appendField(out, props_.get("name"));
    appendField(out, props_.get("desc"));
    // The entry count is in the header, so adding or removing an entry changes it even when the
    // names text happens to match.
    appendField(out, std::to_string(count()));
    return out;
}

UString DCSSolution::namesContent() const {
    UString out;
    for (const DCSProject& entry : entries_) {
        appendField(out, entry.name());
    }
    return out;
}

bool DCSSolution::isModified() {
    // Cheap text comparisons run first; the entries are asked only when the header and names are
    // unchanged.
    if (headerContent() != savedHeader_ || namesContent() != savedNames_) {
        return true;
    }
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->isChanged()) {
            return true;
        }
    }
    return false;
}

void DCSSolution::markSaved() {
    savedHeader_ = headerContent();
    savedNames_ = namesContent();
    for (DCSProject& entry : entries_) {
        entry.markSaved();
    }
}

UString DCSSolution::fingerprint() const {
    UString text;
    appendField(text, props_.get("name"));
    appendField(text, props_.get("desc"));
    for (const DCSProject& entry : entries_) {
        if (entry.isActive()) {
            text += entry.fingerprint();
        }
    }
    // Only active entries contribute, so toggling or editing an inactive entry leaves the crc32
    // unchanged.
    return hex8(crc32(text));
}

UString DCSSolution::windowTitle() {
    UString title(kAppTitle);
    const UString path = filePath();
    if (!path.empty()) {
        title += "  ";
        title += path;
    }
    // windowTitle is non-const only because isModified is non-const.
    if (isModified()) {
        title += " *";
    }
    return title;
}

void DCSSolution::setGlobals(const DProps& globals) {
    globalsSource_ = globals;
    globals_ = globals;
    // Existing entries get the new copy immediately; later additions get it through addEntry or
    // appendEntry.
    for (DCSProject& entry : entries_) {
        entry.setGlobals(globals_);
    }
}

} // namespace qorva
