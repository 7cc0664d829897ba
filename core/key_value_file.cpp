/*
 * Keeps a StringTable mirrored in a file and tracks the names this copy set since the last read or
 * write. A shared file is saved under a lock file by reading it again in combineWithFile. There,
 * other copies' values win for untouched names, and changed names with a merge are combined
 * against base_, the snapshot rememberBase takes after each read, write or shareFile.
 */
#include "core/key_value_file.h"

#include "core/file_lock.h"
#include "core/files.h"
#include "core/paths.h"
#include "core/text.h"

#include <algorithm>

namespace qorva {

namespace {

// Another copy holds the lock only for one read and write of a small file.
constexpr long kLockWaitMs = 3000;

} // namespace

int KeyValueFile::readFile(std::string_view path) {
    // The path is kept even when no file exists yet, so a later writeFile creates it.
    path_ = UString(path);
    if (pathKind(path) != PathKind::File)
        return 0;
    const auto bytes = readWholeFile(path);
    // An empty or unreadable file parses as empty text and so empties the table.
    table_.parse(bytes ? std::string_view(*bytes) : std::string_view());
    modified_ = false;
    changed_.clear();
    rememberBase();
    return static_cast<int>(table_.size());
}

void KeyValueFile::shareFile(Merges merges) {
    shared_ = true;
    merges_ = std::move(merges);
    rememberBase();
}

bool KeyValueFile::changedHere(std::string_view name) const {
    return std::any_of(changed_.begin(), changed_.end(),
                       [name](const UString& changed) { return equalsNoCase(changed, name); });
}

const KeyValueFile::Merge* KeyValueFile::mergeFor(std::string_view name) const {
    for (const auto& [key, merge] : merges_) {
        if (equalsNoCase(key, name))
            return &merge;
    }
    return nullptr;
}

void KeyValueFile::rememberBase() {
    base_.clear();
    for (const auto& [key, merge] : merges_) {
        // Only names that have a merge and are present get a base value.
        if (table_.find(key) >= 0)
            base_.add(key, table_.value(key));
    }
}

StringTable KeyValueFile::combineWithFile() {
    StringTable out = table_;
    const auto bytes = readWholeFile(path_);
    if (!bytes)
        return out;
    StringTable file;
    file.setCommentMarker(table_.commentMarker());
    file.parse(*bytes);
    for (const StringTable::Entry& entry : file.entries()) {
        // Comment entries and names changed here are skipped, so those keep this copy's value
        // unless merged below.
        if (equalsNoCase(entry.name, file.commentMarker()) || changedHere(entry.name))
            continue;
        out.add(entry.name, entry.value, true);
        // Unchanged names without a merge take the file's value here as well; merged names keep
        // this copy's value in the table.
        if (mergeFor(entry.name) == nullptr)
            table_.add(entry.name, entry.value, true);
    }
    for (const UString& name : changed_) {
        if (const Merge* merge = mergeFor(name))
            out.add(name, (*merge)(table_.value(name), base_.value(name), file.value(name)), true);
    }
    return out;
}

int KeyValueFile::writeFile(bool force) {
    if (path_.empty())
        return kWriteFailed;
    if (!force && !modified_)
        return kNothingToWrite;
    FileLock lock;
    // Without the lock (a folder that takes no lock file) the save still goes ahead: losing this
    // copy's settings would be worse than the rare overlap with another copy's save.
    if (shared_)
        (void)lock.acquire(path_ + ".lock", true, kLockWaitMs);
    const UString text = shared_ ? combineWithFile().toText() : table_.toText();
    if (!writeFileAtomically(path_, text)) {
        lastError_ = format("Cannot save settings to file %s", path_.c_str());
        return kWriteFailed;
    }
    modified_ = false;
    changed_.clear();
    rememberBase();
    lastError_.clear();
    return kWritten;
}

void KeyValueFile::set(std::string_view name, std::string_view value, bool saveNow) {
    // Setting the same value does nothing, leaving the modified flag and the changed names as they
    // are.
    if (table_.value(name) == value)
        return;
    table_.add(name, value, true);
    modified_ = true;
    if (!changedHere(name))
        changed_.emplace_back(name);
    // The result is dropped; a failed save keeps modified set and lastError filled.
    if (saveNow)
        writeFile(false);
}

} // namespace qorva
