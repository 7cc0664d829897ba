#include "project/recent_projects.h"

#include "core/paths.h"
#include "core/text.h"

#include <algorithm>

namespace qorva {

UString RecentProjects::normalise(std::string_view path) {
    const PathParts parts = splitPath(path);
    return joinPath(parts.folder, parts.name + parts.extension);
}

bool RecentProjects::add(std::string_view path) {
    if (trim(path).empty() || path.find_first_of("|\r\n") != std::string_view::npos) {
        return false;
    }
    const UString normal = normalise(path);
    if (!paths_.empty() && paths_.front() == normal) {
        return true;
    }
    std::erase(paths_, normal);
    paths_.insert(paths_.begin(), normal);
    if (paths_.size() > static_cast<std::size_t>(kMaxCount)) {
        paths_.resize(kMaxCount);
    }
    return true;
}

bool RecentProjects::remove(std::string_view path) {
    const UString normal = normalise(path);
    return std::erase(paths_, normal) > 0 || std::erase(paths_, UString(path)) > 0;
}

void RecentProjects::read(std::string_view text, bool checkExists) {
    paths_.clear();
    for (UString& entry : split(text, std::string_view(&kSeparator, 1))) {
        if (trim(entry).empty() || (checkExists && pathKind(entry) != PathKind::File)) {
            continue;
        }
        paths_.push_back(std::move(entry));
        if (paths_.size() == static_cast<std::size_t>(kMaxCount)) {
            break;
        }
    }
}

UString RecentProjects::text() const {
    return join(paths_, std::string_view(&kSeparator, 1));
}

} // namespace qorva
