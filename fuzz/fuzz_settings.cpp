// Settings texts come from the translation override in the user's data folder and from project
// files: any bytes must parse without a crash, a hang or unbounded memory, and what was read
// must write out and read back as the same document. Entries made by the program itself (any
// bytes in key, value, tag and section name) must come back as documented: trimmed, line breaks
// as blanks, ";" of a tag as ",", unwritable keys left out, and never an entry more.

#include "core/dsettings.h"
#include "core/text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using qorva::DProps;
using qorva::DSettings;
using qorva::PropEntry;
using qorva::SProps;

void check(bool ok) {
    if (!ok)
        std::abort();
}

bool sameEntries(const DProps& a, const DProps& b, bool commentValues) {
    const SProps x = a.snapshot();
    const SProps y = b.snapshot();
    if (x.count() != y.count())
        return false;
    for (int i = 0; i < x.count(); ++i) {
        const PropEntry& p = x.entries()[static_cast<std::size_t>(i)];
        const PropEntry& q = y.entries()[static_cast<std::size_t>(i)];
        const bool comment = p.key == DSettings::kCommentMarker;
        if (p.key != q.key || p.tag != q.tag || ((commentValues || !comment) && p.value != q.value))
            return false;
    }
    return true;
}

bool sameDocuments(const DSettings& a, const DSettings& b, bool commentValues) {
    if (a.sectionCount() != b.sectionCount())
        return false;
    for (int i = 0; i < a.sectionCount(); ++i) {
        if (a.sectionAt(i)->name() != b.sectionAt(i)->name() ||
            !sameEntries(*a.sectionAt(i), *b.sectionAt(i), commentValues))
            return false;
    }
    return true;
}

// The bytes as a text document.
void roundTripText(std::string_view text) {
    DSettings first;
    check(first.read(text) == !text.empty());
    int altered = -1;
    const UString written = first.write(&altered);
    check(altered == 0); // everything read is writable as it stands

    DSettings second;
    second.read(written);
    check(sameDocuments(first, second, false));
    check(second.write() == written);

    for (int i = 0; i < first.sectionCount(); ++i) {
        const UString name = first.sectionAt(i)->name();
        DProps out;
        check(first.getSection(name, out) == !name.empty());
    }
}

UString oneLine(std::string_view text) {
    UString out(text);
    for (char& c : out)
        c = (c == '\r' || c == '\n') ? ' ' : c;
    return out;
}

// The bytes cut at NUL into a section name and (key, value, tag) triples.
void roundTripEntries(std::string_view data) {
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        const std::size_t end = data.find('\0', start);
        pieces.push_back(data.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    DProps list;
    for (std::size_t i = 1; i + 2 < pieces.size(); i += 3)
        list.set(pieces[i], pieces[i + 1], pieces[i + 2]);
    DSettings doc;
    DProps section = list;
    doc.putSection(pieces[0], section);

    // What the reader must give back.
    DProps expected;
    const SProps held = list.snapshot();
    for (const PropEntry& e : held.entries()) {
        UString tag = oneLine(e.tag);
        qorva::replaceAll(tag, ";", ",");
        if (e.key == DSettings::kCommentMarker) {
            expected.set(e.key, "", qorva::trim(tag), false);
            continue;
        }
        const UString key = qorva::trim(oneLine(e.key));
        if (key.empty() || key == DSettings::kCommentMarker || key.front() == '[' ||
            key.find('=') != UString::npos)
            continue;
        expected.set(key, qorva::trim(oneLine(e.value)), qorva::trim(tag), false);
    }
    const UString name = oneLine(pieces[0]);
    expected.name(name.substr(0, name.find(']')));

    DSettings back;
    back.read(doc.write());
    if (expected.count() == 0) {
        check(back.sectionCount() == 0);
        return;
    }
    check(back.sectionCount() == 1);
    check(back.sectionAt(0)->name() == expected.name());
    check(sameEntries(*back.sectionAt(0), expected, true));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    roundTripText(bytes);
    roundTripEntries(bytes);
    return 0;
}
