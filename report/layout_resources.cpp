/*
 * Reads layout files out of the resources the program carries under the INSTALL type.
 */
#include "report/layout_resources.h"

#include "core/resources.h"

namespace qorva {

namespace {

constexpr std::string_view kType = "INSTALL";
constexpr std::string_view kLayoutSuffix = ".sol.scl";

} // namespace

UString layoutResourceText(std::string_view name) {
    return UString(findResource(kType, name).value_or(std::string_view()));
}

std::vector<std::pair<UString, UString>> builtInLayoutFiles() {
    std::vector<std::pair<UString, UString>> files;
    for (const ResourceEntry& entry : listResources(kType)) {
        // The suffix test ignores letter case and needs something before the suffix, so an entry
        // named just ".sol.scl" is skipped.
        if (entry.name.size() > kLayoutSuffix.size() &&
            equalsNoCase(entry.name.substr(entry.name.size() - kLayoutSuffix.size()),
                         kLayoutSuffix)) {
            files.emplace_back(UString(entry.name), UString(entry.data));
        }
    }
    return files;
}

} // namespace qorva
