#include "project/project_file.h"

#include "core/file_time.h"
#include "core/files.h"
#include "core/paths.h"
#include "core/text.h"
#include "project/value_escape.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <unordered_set>
#include <utility>

namespace qorva {

namespace {

constexpr std::string_view kBlockStart = "<!--block:";
constexpr std::string_view kNameEnd = "-->";
constexpr std::string_view kDocumentSection = "solution";
constexpr std::string_view kEntrySection = "properties";

// The free texts that may hold line breaks; they are escaped to one line in the file.
constexpr std::string_view kEntryTexts[] = {"comment", "notes"};
constexpr std::string_view kDocumentText = "desc";

UString endMarker(std::string_view name) {
    UString marker = "<!--";
    marker += name;
    marker += ":block-->";
    return marker;
}

// The first occurrence of pattern in text at or after from, in time linear in the sizes: block
// names come from the file, and a naive search for a long name repeated with one byte changed
// would take quadratic time.
std::size_t findFrom(std::string_view text, std::string_view pattern, std::size_t from) {
    if (from > text.size()) {
        return std::string_view::npos;
    }
    if (pattern.size() <= 16) {
        return text.find(pattern, from);
    }
    std::vector<std::size_t> border(pattern.size(), 0);
    for (std::size_t i = 1, k = 0; i < pattern.size(); ++i) {
        while (k > 0 && pattern[i] != pattern[k])
            k = border[k - 1];
        if (pattern[i] == pattern[k])
            ++k;
        border[i] = k;
    }
    for (std::size_t i = from, k = 0; i < text.size(); ++i) {
        while (k > 0 && text[i] != pattern[k])
            k = border[k - 1];
        if (text[i] == pattern[k])
            ++k;
        if (k == pattern.size())
            return i + 1 - k;
    }
    return std::string_view::npos;
}

// The content between the end of a start marker and the character before the end marker at
// endPos (npos: the end of the text). That character is the LF of the content's last line in a
// file this program wrote; in any other it is taken whole, so no UTF-8 sequence is cut in two.
std::string_view contentUpTo(std::string_view text, std::size_t contentStart, std::size_t endPos) {
    std::size_t end = endPos == std::string_view::npos ? text.size() : endPos;
    if (end <= contentStart) {
        return {};
    }
    --end;
    for (int i = 0;
         i < 3 && end > contentStart && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80;
         ++i) {
        --end;
    }
    if (static_cast<unsigned char>(text[end]) < 0xC0) {
        // Not the start of a sequence (a lone continuation byte): only the last byte goes.
        end = (endPos == std::string_view::npos ? text.size() : endPos) - 1;
    }
    return text.substr(contentStart, end - contentStart);
}

// Files of older versions are in the Windows-1252 code page and are converted as a whole. A
// file that is mostly UTF-8 (at least as many valid sequences as stray bytes) is one of ours
// with a few damaged bytes: its letters are kept and only the stray bytes are converted.
UString asUtf8(std::string_view bytes) {
    const Utf8Census census = utf8Census(bytes);
    if (census.invalid == 0) {
        return UString(bytes);
    }
    if (census.sequences > 0 && census.sequences >= census.invalid) {
        return toValidUtf8(bytes);
    }
    static const std::array<UString, 128> high = [] {
        std::array<UString, 128> table;
        for (std::size_t b = 0; b < table.size(); ++b)
            table[b] = toValidUtf8(UString(1, static_cast<char>(0x80 + b)));
        return table;
    }();
    UString out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            out += c;
        else
            out += high[b - 0x80];
    }
    return out;
}

// A free text as the user wrote it. A line of a hand-written file such as
// "comment=50 mM Tris; 300 mM NaCl; 10 mM imidazole" reads with the text after the last ";" as
// the tag; it belongs to the text, which is written back whole (a text holding ";" is saved so
// that it reads back without a tag).
UString freeText(const DProps& list, std::string_view key) {
    UString text = list.get(key);
    const UString tag = list.getTag(key);
    if (!tag.empty()) {
        text += "; ";
        text += tag;
    }
    return unescapeValue(text);
}

// name without line breaks (each becomes a blank) and with every "<!--" and "-->" taken out,
// also those that only form once others are gone ("<!<!---->--" holds one more): each byte is
// appended once and dropped at most once, so a file of nothing but markers stays linear.
UString withoutMarkers(std::string_view name) {
    static constexpr std::string_view kMarkers[] = {"<!--", "-->"};
    UString out;
    out.reserve(name.size());
    for (char c : name) {
        out += (c == '\r' || c == '\n') ? ' ' : c;
        for (const std::string_view marker : kMarkers) {
            if (std::string_view(out).ends_with(marker)) {
                out.resize(out.size() - marker.size());
                break;
            }
        }
    }
    return out;
}

// A name read from a file that the model would refuse is made valid rather than dropped: the
// block name when that one is valid, else the name with the offending pieces taken out. Empty
// when nothing of either is left.
UString usableName(const UString& name, const UString& blockName) {
    if (DCSProject::isValidName(name)) {
        return name;
    }
    if (DCSProject::isValidName(blockName)) {
        return blockName;
    }
    return trim(withoutMarkers(name));
}

// Gives every entry without a usable name the first of "Buffer", "Buffer 2", "Buffer 3", ... that
// no other entry bears: a save writes each entry as a block named after it and has no block for an
// entry without a name.
void nameTheNameless(DCSSolution& doc) {
    std::unordered_set<UString> taken;
    for (const DCSProject& entry : doc.entries()) {
        taken.insert(entry.name());
    }
    int next = 1;
    for (DCSProject& entry : doc.entries()) {
        if (DCSProject::isValidName(entry.name())) {
            continue;
        }
        UString name;
        do {
            name = next == 1 ? UString("Buffer") : format("Buffer %d", next);
            ++next;
        } while (taken.contains(name));
        taken.insert(name);
        entry.setName(name);
        entry.markSaved();
    }
}

} // namespace

std::vector<ProjectFile::Block> ProjectFile::blocks(std::string_view text) {
    std::vector<Block> out;
    std::size_t pos = 0;
    while (true) {
        const std::size_t start = text.find(kBlockStart, pos);
        if (start == std::string_view::npos) {
            break;
        }
        const std::size_t nameStart = start + kBlockStart.size();
        const std::size_t nameEnd = text.find(kNameEnd, nameStart);
        if (nameEnd == std::string_view::npos) {
            break;
        }
        Block block;
        block.name = UString(text.substr(nameStart, nameEnd - nameStart));
        const std::size_t contentStart = nameEnd + kNameEnd.size();
        const UString marker = endMarker(block.name);
        const std::size_t endPos = findFrom(text, marker, contentStart);
        block.content = contentUpTo(text, contentStart, endPos);
        out.push_back(std::move(block));
        if (endPos == std::string_view::npos) {
            break;
        }
        pos = endPos + marker.size();
    }
    return out;
}

UString ProjectFile::wrapBlock(std::string_view content, std::string_view name) {
    if (name.empty()) {
        return {};
    }
    UString out;
    out.reserve(content.size() + 2 * name.size() + 32);
    out += kBlockStart;
    out += name;
    out += kNameEnd;
    out += "\r\n";
    out += content;
    out += endMarker(name);
    out += "\r\n";
    return out;
}

UString ProjectFile::blockByName(std::string_view text, std::string_view name) {
    UString start(kBlockStart);
    start += name;
    start += kNameEnd;
    const std::size_t found = findFrom(text, start, 0);
    if (found == std::string_view::npos) {
        return {};
    }
    const std::size_t contentStart = found + start.size();
    return UString(contentUpTo(text, contentStart, findFrom(text, endMarker(name), contentStart)));
}

UString ProjectFile::blockAt(std::string_view text, int index, UString* name) {
    if (name) {
        name->clear();
    }
    if (index < 0) {
        return {};
    }
    const std::vector<Block> all = blocks(text);
    if (all.empty()) {
        return index == 0 ? UString(text) : UString();
    }
    if (static_cast<std::size_t>(index) >= all.size()) {
        return {};
    }
    const Block& block = all[static_cast<std::size_t>(index)];
    if (name) {
        *name = block.name;
    }
    return UString(block.content);
}

bool ProjectFile::saveEntry(const DCSProject& entry, DSettings& settings) {
    const DProps& own = entry.props();
    DProps list;
    // The record's values first, under their "buffer." keys.
    if (entry.record().record().count() > 0) {
        list.copyFrom(entry.record().record());
        list.renamePrefix("", DCSProject::kBufferPrefix);
    }
    // "buffer." keys the record does not hold are kept: keys of a newer version, or all of
    // them when the record could not be restored (a buffer system this version lacks).
    const SProps snapshot = own.snapshot();
    for (const PropEntry& e : snapshot.entries()) {
        if (startsWithNoCase(e.key, DCSProject::kBufferPrefix)) {
            list.set(e.key, e.value, e.tag, false);
        }
    }
    for (const PropEntry& e : snapshot.entries()) {
        if (!startsWithNoCase(e.key, DCSProject::kBufferPrefix)) {
            list.set(e.key, e.value, e.tag, true);
        }
    }
    for (const std::string_view key : kEntryTexts) {
        if (list.find(key) >= 0) {
            list.set(key, escapeValue(list.get(key)));
        }
    }
    settings.putSection(kEntrySection, list);
    return settings.sectionCount() > 0;
}

bool ProjectFile::loadEntry(const DSettings& settings, DCSProject& entry) {
    if (settings.sectionCount() == 0) {
        return false;
    }
    entry.resetEntry();
    DProps& props = entry.props();
    settings.getSection(kEntrySection, props);
    if (props.find("active") < 0) {
        props.set("active", "1");
    }
    for (const std::string_view key : kEntryTexts) {
        if (props.find(key) >= 0) {
            props.set(key, freeText(props, key));
        }
    }
    DProps record;
    const SProps snapshot = props.snapshot();
    for (const PropEntry& e : snapshot.entries()) {
        if (startsWithNoCase(e.key, DCSProject::kBufferPrefix)) {
            record.set(std::string_view(e.key).substr(DCSProject::kBufferPrefix.size()), e.value);
        }
    }
    // A record that does not load (a system this version lacks) stays empty; the entry keeps
    // its "buffer." keys and writes them back unchanged.
    entry.record().load(record);
    entry.markSaved();
    return true;
}

namespace {

// The header keys a save puts into the document.
void putSaveKeys(DProps& header, int entries, std::string_view path, std::int64_t now) {
    header.set("version", "1");
    header.set("app", ProjectFile::kAppVersion);
    header.setInt("projects", entries);
    header.set("file", path);
    header.setInt64("time.last", now);
}

UString composeText(const DCSSolution& doc, std::string_view path, std::int64_t now) {
    DProps header(doc.props());
    putSaveKeys(header, doc.count(), path, now);
    header.set(kDocumentText, escapeValue(header.get(kDocumentText)));

    DSettings settings("ansi");
    settings.putSection(kDocumentSection, header);
    // The file must be valid UTF-8 throughout: one stray byte would make the next load read the
    // whole file as Windows-1252 and change every other non-ASCII letter in it.
    const UString documentContent = toValidUtf8(settings.write());
    UString text = ProjectFile::wrapBlock(documentContent, ProjectFile::kDocumentBlock);

    std::vector<std::pair<UString, UString>> expected{
        {UString(ProjectFile::kDocumentBlock), documentContent}};
    for (const DCSProject& entry : doc.entries()) {
        const UString name = entry.name();
        if (name.empty()) {
            continue; // a block needs a name; the model never makes such an entry
        }
        if (!DCSProject::isValidName(name)) {
            return {}; // set behind the model's back; it would cut the block markers
        }
        DSettings entrySettings;
        ProjectFile::saveEntry(entry, entrySettings);
        const UString content = toValidUtf8(entrySettings.write());
        const UString blockName = toValidUtf8(name);
        text += ProjectFile::wrapBlock(content, blockName);
        expected.emplace_back(blockName, content);
    }

    // The file must read back as the blocks just written, or a value holding an end marker
    // would cut its block and garble every buffer after it.
    const std::vector<ProjectFile::Block> written = ProjectFile::blocks(text);
    bool intact = written.size() == expected.size();
    for (std::size_t i = 0; intact && i < expected.size(); ++i) {
        // A block's content starts with the line end of its start marker and ends before the
        // LF of its last line.
        const UString& content = expected[i].second;
        const std::string_view found = written[i].content;
        intact = written[i].name == expected[i].first && found.starts_with("\r\n") &&
                 found.substr(2) == std::string_view(content).substr(0, content.size() - 1);
    }
    return intact ? text : UString();
}

} // namespace

UString ProjectFile::saveText(const DCSSolution& doc, std::string_view path) {
    return composeText(doc, path, nowFileTime());
}

bool ProjectFile::save(DCSSolution& doc, std::string_view path, int* error) {
    if (path.empty()) {
        if (error)
            *error = ENOENT;
        return false;
    }
    const std::int64_t now = nowFileTime();
    const UString text = composeText(doc, path, now);
    if (text.empty()) {
        if (error)
            *error = EINVAL;
        return false;
    }
    if (!writeFileAtomically(path, text, error)) {
        return false;
    }
    putSaveKeys(doc.props(), doc.count(), path, now);
    doc.markSaved();
    return true;
}

bool ProjectFile::loadText(DCSSolution& doc, std::string_view bytes, std::string_view path) {
    if (bytes.empty()) {
        return false;
    }
    // No text of a project holds a NUL byte; one that a damaged file holds would only cut
    // texts short wherever they are handed on as C strings.
    UString text = asUtf8(bytes);
    std::erase(text, '\0');
    const std::vector<Block> all = blocks(text);

    DCSSolution loaded;
    loaded.setGlobals(doc.globals());
    loaded.variables().variables() = doc.variables().variables();

    // The document block is found by name anywhere among the blocks; a text without blocks is
    // read as a whole.
    std::size_t documentIndex = all.size();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].name == kDocumentBlock) {
            documentIndex = i;
            break;
        }
    }
    const std::string_view documentText =
        documentIndex < all.size() ? all[documentIndex].content : std::string_view(text);
    DSettings settings;
    settings.read(documentText);
    DProps header;
    const bool hasDocument =
        settings.getSection(kDocumentSection, header) && documentIndex < all.size();
    if (header.count() > 0) {
        header.set(kDocumentText, freeText(header, kDocumentText));
        loaded.props() = header;
    }

    // Without any block the whole text is the one entry block. A text that has neither a
    // "solution" nor a "properties" section is no project at all (a file chosen by mistake):
    // read as one, it would be overwritten by the next save.
    std::vector<Block> entryBlocks;
    if (all.empty()) {
        DProps probe;
        if (!settings.getSection(kDocumentSection, probe) &&
            !settings.getSection(kEntrySection, probe)) {
            return false;
        }
        entryBlocks.push_back({UString(), text});
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (i != documentIndex) {
            entryBlocks.push_back(all[i]);
        }
    }
    for (const Block& block : entryBlocks) {
        if (block.content.empty()) {
            continue; // an empty block holds no buffer, but the ones after it count
        }
        DSettings entrySettings;
        entrySettings.read(block.content);
        DCSProject entry;
        if (!loadEntry(entrySettings, entry)) {
            continue;
        }
        const UString name = entry.name();
        const UString fixed = usableName(name, block.name);
        if (fixed != name && !fixed.empty()) {
            entry.setName(fixed);
            entry.markSaved();
        }
        loaded.appendEntry(std::move(entry));
    }
    nameTheNameless(loaded);
    if (loaded.count() == 0 && !hasDocument) {
        return false;
    }
    loaded.select(0);
    loaded.props().set("file", path);
    loaded.markSaved();
    doc = std::move(loaded);
    return true;
}

bool ProjectFile::load(DCSSolution& doc, std::string_view path) {
    if (pathKind(path) != PathKind::File) {
        return false;
    }
    const std::optional<std::string> bytes = readWholeFile(path);
    return bytes && loadText(doc, *bytes, path);
}

} // namespace qorva
