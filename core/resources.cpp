/*
 * Reads the build-generated table of embedded resources, matching type and name without regard to
 * ASCII letter case; findResource returns the first match of a linear scan, and listResources
 * collects one type and sorts it with nameBefore.
 */
#include "core/resources.h"

#include "core/resource_table.h"
#include "core/ustring.h"

#include <algorithm>

namespace qorva {

namespace {

ResourceEntry entryAt(std::size_t i) {
    const detail::EmbeddedResource& r = detail::kEmbeddedResources[i];
    return {r.type, r.name, {reinterpret_cast<const char*>(r.data), r.size}};
}

bool nameBefore(const ResourceEntry& a, const ResourceEntry& b) {
    const bool lower =
        std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                     [](char x, char y) { return asciiLower(x) < asciiLower(y); });
    // Names equal in lower case fall back to byte order, so "Abc" comes before "abc" because 'A'
    // is 65 and 'a' is 97; names that differ in lower case keep the lower-case result.
    if (lower || !equalsNoCase(a.name, b.name))
        return lower;
    return a.name < b.name;
}

} // namespace

std::optional<std::string_view> findResource(std::string_view type, std::string_view name) {
    for (std::size_t i = 0; i < detail::kEmbeddedResourceCount; ++i) {
        const ResourceEntry e = entryAt(i);
        if (equalsNoCase(e.type, type) && equalsNoCase(e.name, name))
            return e.data;
    }
    return std::nullopt;
}

std::vector<ResourceEntry> listResources(std::string_view type) {
    std::vector<ResourceEntry> out;
    for (std::size_t i = 0; i < detail::kEmbeddedResourceCount; ++i) {
        ResourceEntry e = entryAt(i);
        if (equalsNoCase(e.type, type))
            out.push_back(e);
    }
    // The generated table is sorted already; sorting here keeps the order a promise of this
    // function rather than of the build script.
    std::sort(out.begin(), out.end(), nameBefore);
    return out;
}

} // namespace qorva
