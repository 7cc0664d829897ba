// Project files are chosen by the user and may come from anywhere: any bytes must load (or be
// refused) without a crash, a hang or unbounded memory, and a project that loaded must save
// and load again as the same project: the same buffers in the same order with the same keys
// and values (as far as the settings format keeps them), every buffer named. The one exception is
// a value holding "<!--" where a file cannot carry it; then saving is refused instead of writing
// a file that would read back garbled.

#include "core/dsettings.h"
#include "core/ustring.h"
#include "project/dcs_solution.h"
#include "project/project_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using qorva::DProps;
using qorva::PropEntry;
using qorva::SProps;

void check(bool ok) {
    if (!ok)
        std::abort();
}

bool holdsMarkerStart(const DProps& list) {
    const SProps entries = list.snapshot();
    for (const PropEntry& e : entries.entries()) {
        if (e.value.find("<!--") != UString::npos || e.key.find("<!--") != UString::npos)
            return true;
    }
    return false;
}

// Every entry of a (the keys not starting with "buffer.") is in b with the same value, in the
// same order.
bool sameOwnKeys(const DProps& a, const DProps& b, bool ignoreSaveKeys) {
    const SProps x = a.snapshot();
    const SProps y = b.snapshot();
    std::size_t j = 0;
    for (const PropEntry& p : x.entries()) {
        if (qorva::startsWithNoCase(p.key, "buffer."))
            continue;
        if (ignoreSaveKeys) {
            bool saveKey = false;
            for (const char* key : {"file", "time.last", "app", "projects", "version"})
                saveKey = saveKey || qorva::equalsNoCase(p.key, key);
            if (saveKey)
                continue;
        }
        while (j < y.entries().size() && y.entries()[j].key != p.key)
            ++j;
        if (j == y.entries().size())
            return false;
        // A comment line's value is not written (settings format).
        if (p.key != qorva::DSettings::kCommentMarker && y.entries()[j].value != p.value)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    qorva::DCSSolution doc;
    if (!qorva::ProjectFile::loadText(doc, bytes, "/fuzz.buff"))
        return 0;
    check(!doc.isModified());
    (void)doc.fingerprint();

    const UString text = qorva::ProjectFile::saveText(doc, "/fuzz.buff");
    if (text.empty()) {
        bool explained = holdsMarkerStart(doc.props());
        for (const qorva::DCSProject& entry : doc.entries())
            explained = explained || holdsMarkerStart(entry.props());
        check(explained);
        return 0;
    }

    qorva::DCSSolution again;
    check(qorva::ProjectFile::loadText(again, text, "/fuzz.buff"));
    check(sameOwnKeys(doc.props(), again.props(), true));
    check(again.count() == doc.count());
    int index = 0;
    for (const qorva::DCSProject& entry : doc.entries()) {
        check(!entry.name().empty());
        const qorva::DCSProject* back = again.entryAt(index++);
        check(back != nullptr);
        check(back->name() == entry.name());
        check(back->isActive() == entry.isActive());
        check(back->record().systemIndex() == entry.record().systemIndex());
        check(sameOwnKeys(entry.props(), back->props(), false));
    }
    return 0;
}
