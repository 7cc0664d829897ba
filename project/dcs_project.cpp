/*
 * Keeps one buffer entry as a property list of the user's fields plus a copy of its buffer record
 * under "buffer." keys. synchronise builds that mirror, content() refreshes it and encodes every
 * key and value, and saved_ holds that text so isChanged can compare it. fingerprint instead
 * hashes only the values and the change counter with CRC-32.
 */
#include "project/dcs_project.h"

#include "chem/catalogue.h"
#include "core/checksum.h"
#include "core/text.h"

#include <cstdlib>

namespace qorva {

namespace {

// Appends a field so that no two different lists give the same text: its length, ":", itself.
void appendField(UString& out, std::string_view text) {
    // The length prefix keeps field borders fixed: "ab" then "c" gives "2:ab1:c", while "a" then
    // "bc" gives "1:a2:bc".
    out += std::to_string(text.size());
    out += ':';
    out += text;
}

UString contentOf(const DProps& list) {
    UString out;
    const SProps entries = list.snapshot();
    for (const PropEntry& e : entries.entries()) {
        appendField(out, e.key);
        appendField(out, e.value);
    }
    return out;
}

bool readsAsOne(const UString& text) {
    // strtol reads the leading number, so "1", " 1" and "1x" count as one; "", "yes" and "0" give
    // 0.
    return std::strtol(text.c_str(), nullptr, 10) == 1;
}

} // namespace

DCSProject::DCSProject() {
    resetEntry();
}

void DCSProject::resetEntry() {
    props_.reset();
    props_.set("comment", "");
    props_.set("comment.active", "0");
    props_.set("notes", "");
    props_.set("notes.active", "0");
    props_.set("name", "");
    counter_ = 0;
    saved_ = content();
}

bool DCSProject::initEntry(std::string_view name, int bufferSystem) {
    const UString trimmed = trim(name);
    // Checked before resetEntry, so a refused call leaves the entry untouched.
    if (!isValidName(trimmed) || bufferSystem < 0 || bufferSystem >= kSystemCount) {
        return false;
    }
    resetEntry();
    props_.set("name", trimmed);
    props_.set("active", "1");
    record_.selectSystem(bufferSystem);
    // A new buffer carries its recipe at once, so a project saved before the buffer was ever
    // shown already holds real results.
    record_.recalculate(true);
    synchronise();
    // Stored after the recipe is mirrored, so a fresh entry reads as unchanged.
    saved_ = content();
    return true;
}

int DCSProject::synchronise(DProps& target) const {
    // When target is props_ itself, the self-copy is skipped.
    if (&target != &props_) {
        target.copyFrom(props_);
    }
    // An unnamed entry or an empty record adds no "buffer." keys.
    if (!props_.get("name").empty() && record_.record().count() > 0) {
        DProps prefixed(record_.record());
        prefixed.renamePrefix("", kBufferPrefix);
        target.copyFrom(prefixed);
    }
    return target.count();
}

int DCSProject::synchronise() {
    return synchronise(props_);
}

bool DCSProject::isValidName(std::string_view name) {
    if (name.empty() || trim(name).size() != name.size()) {
        return false;
    }
    return name.find_first_of("\r\n") == std::string_view::npos &&
           name.find("<!--") == std::string_view::npos &&
           name.find("-->") == std::string_view::npos;
}

bool DCSProject::setName(std::string_view name) {
    const UString trimmed = trim(name);
    if (!isValidName(trimmed)) {
        return false;
    }
    props_.set("name", trimmed);
    return true;
}

UString DCSProject::name() const {
    return props_.get("name");
}

bool DCSProject::isActive() const {
    return readsAsOne(props_.get("active"));
}

void DCSProject::setActive(bool active) {
    props_.set("active", active ? "1" : "0");
}

UString DCSProject::fingerprint() const {
    DProps synchronised;
    synchronise(synchronised);
    UString text;
    const SProps entries = synchronised.snapshot();
    for (const PropEntry& e : entries.entries()) {
        appendField(text, e.value);
        text += '-';
    }
    // Keys are left out; the counter makes noteChange alter the fingerprint when no value changes.
    text += hex8(counter_);
    return hex8(crc32(text));
}

UString DCSProject::content() {
    synchronise();
    return contentOf(props_);
}

bool DCSProject::isChanged() {
    const UString now = content();
    // The counter catches changes the content cannot show.
    return counter_ != 0 || saved_ != now;
}

void DCSProject::markSaved() {
    saved_ = content();
    counter_ = 0;
}

void DCSProject::noteChange() {
    ++counter_;
}

} // namespace qorva
