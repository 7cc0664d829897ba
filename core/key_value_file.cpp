#include "core/key_value_file.h"

#include "core/files.h"
#include "core/paths.h"
#include "core/text.h"

namespace qorva {

int KeyValueFile::readFile(std::string_view path) {
    path_ = UString(path);
    if (pathKind(path) != PathKind::File)
        return 0;
    const auto bytes = readWholeFile(path);
    table_.parse(bytes ? std::string_view(*bytes) : std::string_view());
    modified_ = false;
    return static_cast<int>(table_.size());
}

int KeyValueFile::writeFile(bool force) {
    if (path_.empty())
        return kWriteFailed;
    if (!force && !modified_)
        return kNothingToWrite;
    if (!writeFileAtomically(path_, table_.toText())) {
        lastError_ = format("Cannot save settings to file %s", path_.c_str());
        return kWriteFailed;
    }
    modified_ = false;
    lastError_.clear();
    return kWritten;
}

void KeyValueFile::set(std::string_view name, std::string_view value, bool saveNow) {
    if (table_.value(name) == value)
        return;
    table_.add(name, value, true);
    modified_ = true;
    if (saveNow)
        writeFile(false);
}

} // namespace qorva
