#include "core/dsettings.h"

#include "core/files.h"
#include "core/text.h"

namespace qorva {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kTagGap = "    ";

bool isLineBreak(char c) {
    return c == '\r' || c == '\n';
}

bool isControl(char c) {
    return static_cast<unsigned char>(c) < 32;
}

// One trimmed, non-empty line of text at a time.
class LineReader {
public:
    explicit LineReader(std::string_view text)
        : text_(text) {}

    bool next(UString& line) {
        while (pos_ < text_.size()) {
            const std::size_t start = pos_;
            while (pos_ < text_.size() && !isLineBreak(text_[pos_]))
                ++pos_;
            const std::string_view raw = text_.substr(start, pos_ - start);
            // Blank-line remainders and the tabs that start the next line go with the line end.
            while (pos_ < text_.size() && isControl(text_[pos_]))
                ++pos_;
            line = trim(raw);
            if (!line.empty())
                return true;
        }
        return false;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// text with every CR and LF turned into a blank; true in changed when there was one.
UString oneLine(std::string_view text, bool& changed) {
    UString out(text);
    for (char& c : out) {
        if (isLineBreak(c)) {
            c = ' ';
            changed = true;
        }
    }
    return out;
}

// A key is written only when the reader will take it back as this entry's own key.
bool keyReadsBack(std::string_view key) {
    const UString k = trim(key);
    return !k.empty() && k != DSettings::kCommentMarker && k.front() != '[' &&
           k.find('=') == std::string_view::npos;
}

void writeSection(const DProps& section, bool first, UString& out, int& altered) {
    const UString name = section.name();
    // A nameless section after the first needs a header, or its entries would join the previous.
    if (!name.empty() || !first) {
        bool changed = false;
        const UString header = oneLine(name, changed);
        if (changed || header.find(']') != UString::npos)
            ++altered;
        if (!first)
            out += kLineEnd;
        out += '[';
        out += header;
        out += ']';
        out += kLineEnd;
    }

    const SProps entries = section.snapshot();
    for (const PropEntry& e : entries.entries()) {
        bool changed = false;
        UString tag = oneLine(e.tag, changed);
        changed = replaceAll(tag, ";", ",") > 0 || changed;

        if (e.key == DSettings::kCommentMarker) {
            // An empty comment still needs its ";", or the line would vanish on reading.
            out += DSettings::kCommentMarker;
            if (!tag.empty()) {
                out += ' ';
                out += tag;
            }
            out += kLineEnd;
            altered += changed ? 1 : 0;
            continue;
        }

        const UString key = oneLine(e.key, changed);
        if (!keyReadsBack(key)) {
            ++altered;
            continue;
        }
        const UString value = oneLine(e.value, changed);
        out += key;
        out += '=';
        out += value;
        if (!tag.empty()) {
            if (!value.empty())
                out += kTagGap;
            out += "; ";
            out += tag;
        } else if (key.find(';') != UString::npos || value.find(';') != UString::npos) {
            // Without a comment the last ";" inside the text would start one: end the line with
            // an empty comment instead.
            if (!value.empty())
                out += kTagGap;
            out += DSettings::kCommentMarker;
        }
        out += kLineEnd;
        altered += changed ? 1 : 0;
    }
}

} // namespace

DSettings::DSettings(std::string_view encodingLabel)
    : encoding_(encodingLabel) {}

bool DSettings::read(std::string_view text) {
    sections_.clear();
    if (text.empty())
        return false;

    encoding_.clear();
    if (text.size() > kByteOrderMark.size() && text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
        encoding_ = "utf-8";
    }

    DProps current;
    current.encoding(encoding_);
    auto closeSection = [this, &current] {
        if (current.count() > 0)
            sections_.push_back(current);
    };

    LineReader lines(text);
    UString lineText;
    while (lines.next(lineText)) {
        const std::string_view line = lineText;
        if (line.front() == '[') {
            closeSection();
            const std::string_view rest = line.substr(1);
            current.clear();
            current.name(rest.substr(0, rest.find(']')));
            current.encoding(encoding_);
            continue;
        }

        std::string_view assignment = line;
        std::string_view comment;
        if (const std::size_t semi = line.rfind(';'); semi != std::string_view::npos) {
            assignment = line.substr(0, semi);
            comment = line.substr(semi + 1);
        }
        std::string_view key = assignment;
        std::string_view value;
        if (const std::size_t eq = assignment.find('='); eq != std::string_view::npos) {
            key = assignment.substr(0, eq);
            value = assignment.substr(eq + 1);
        }
        UString k = trim(key);
        if (k.empty())
            k = kCommentMarker;
        current.setEntry({k, trim(value), trim(comment), false});
    }
    closeSection();
    return true;
}

bool DSettings::readFile(std::string_view path) {
    path_.clear();
    const std::optional<std::string> text = readWholeFile(path);
    if (!text || !read(*text))
        return false;
    path_ = path;
    return true;
}

UString DSettings::write(int* altered) const {
    UString out;
    int changes = 0;
    for (std::size_t i = 0; i < sections_.size(); ++i)
        writeSection(sections_[i], i == 0, out, changes);
    // A first key that begins with the byte-order mark would lose it on reading; a blank line
    // in front keeps it a key.
    if (out.starts_with(kByteOrderMark))
        out.insert(0, kLineEnd);
    if (altered != nullptr)
        *altered = changes;
    return out;
}

bool DSettings::writeFile(std::string_view path, int* altered) const {
    return writeFileAtomically(path, write(altered));
}

bool DSettings::getSection(std::string_view name, DProps& out) const {
    const int i = findSection(name);
    if (i < 0)
        return false;
    out.assign(sections_[static_cast<std::size_t>(i)]);
    return true;
}

bool DSettings::putSection(std::string_view name, DProps& list) {
    const int i = findSection(name);
    if (i < 0) {
        list.name(name);
        sections_.push_back(list);
    } else {
        sections_[static_cast<std::size_t>(i)].copyFrom(list);
    }
    return true;
}

const DProps* DSettings::sectionAt(int i) const {
    if (i < 0 || i >= sectionCount())
        return nullptr;
    return &sections_[static_cast<std::size_t>(i)];
}

int DSettings::findSection(std::string_view name) const {
    if (name.empty())
        return -1;
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        const UString own = sections_[i].name();
        if (!own.empty() && equalsNoCase(own, name))
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace qorva
