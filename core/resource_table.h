#pragma once

// The table of embedded resources as the build generates it (cmake/embed_resources.cmake).
// Only core/resources.cpp reads it; everyone else uses core/resources.h.

#include <cstddef>

namespace qorva::detail {

struct EmbeddedResource {
    const char* type;
    const char* name;
    const unsigned char* data;
    std::size_t size;
};

// Sorted by type, then name, both compared in lower case.
extern const EmbeddedResource kEmbeddedResources[];
extern const std::size_t kEmbeddedResourceCount;

} // namespace qorva::detail
